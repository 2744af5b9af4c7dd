#include "openfl/net/PortalFileDialog.h"

#include <gio/gio.h>

#include <atomic>
#include <thread>

namespace openfl::net {

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kObject = "/org/freedesktop/portal/desktop";

struct Wait {
  bool answered = false;
  FileDialog::Result result;
  std::string requestPath;
};

void onResponse(GDBusConnection*, const char*, const char* path, const char*, const char*, GVariant* parameters,
                gpointer data) {
  auto* wait = static_cast<Wait*>(data);
  if (wait->requestPath != path) return;
  guint32 response = 2;
  GVariant* results = nullptr;
  g_variant_get(parameters, "(u@a{sv})", &response, &results);
  wait->answered = true;
  if (response == 1) {
    wait->result.kind = FileDialog::Result::Kind::Cancelled;
  } else if (response != 0) {
    wait->result.kind = FileDialog::Result::Kind::Failed;
    wait->result.error = "the file chooser failed";
  } else {
    const char** uris = nullptr;
    wait->result.kind = FileDialog::Result::Kind::Cancelled;
    if (results && g_variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
      if (char* file = g_filename_from_uri(uris[0], nullptr, nullptr)) {
        wait->result.kind = FileDialog::Result::Kind::Chosen;
        wait->result.path = file;
        g_free(file);
      }
    }
    g_free(uris);
  }
  if (results) g_variant_unref(results);
}

GVariant* options(const FileDialog::Request& r, const std::string& token) {
  GVariantBuilder opts;
  g_variant_builder_init(&opts, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&opts, "{sv}", "handle_token", g_variant_new_string(token.c_str()));
  g_variant_builder_add(&opts, "{sv}", "modal", g_variant_new_boolean(TRUE));
  if (r.save) g_variant_builder_add(&opts, "{sv}", "current_name", g_variant_new_string(r.defaultName.c_str()));
  if (!r.extensions.empty()) {
    GVariantBuilder patterns;
    g_variant_builder_init(&patterns, G_VARIANT_TYPE("a(us)"));
    for (const auto& e : r.extensions) g_variant_builder_add(&patterns, "(us)", 0u, ("*." + e).c_str());
    GVariantBuilder filters;
    g_variant_builder_init(&filters, G_VARIANT_TYPE("a(sa(us))"));
    const std::string label = r.filterDescription.empty() ? r.extensions.front() : r.filterDescription;
    g_variant_builder_add(&filters, "(sa(us))", label.c_str(), &patterns);
    g_variant_builder_add(&opts, "{sv}", "filters", g_variant_builder_end(&filters));
  }
  return g_variant_builder_end(&opts);
}

FileDialog::Result ask(const FileDialog::Request& r, int serial) {
  // A bus or portal that does not answer the request leaves the engine's own dialog.
  FileDialog::Result failed;
  failed.kind = FileDialog::Result::Kind::Unavailable;
  GError* error = nullptr;
  GMainContext* context = g_main_context_new();
  g_main_context_push_thread_default(context);
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  Wait wait;
  if (bus) {
    // The portal answers on a request object whose path is known in advance from our bus
    // name and a token, so the signal is heard even if it comes at once.
    std::string sender = g_dbus_connection_get_unique_name(bus) + 1;
    for (char& c : sender)
      if (c == '.') c = '_';
    const std::string token = "vorta" + std::to_string(serial);
    wait.requestPath = std::string(kObject) + "/request/" + sender + "/" + token;
    guint subscription =
        g_dbus_connection_signal_subscribe(bus, kService, "org.freedesktop.portal.Request", "Response", nullptr,
                                           nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &wait, nullptr);
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kService, kObject, "org.freedesktop.portal.FileChooser", r.save ? "SaveFile" : "OpenFile",
        g_variant_new("(ss@a{sv})", "", r.save ? "Save" : "Open", options(r, token)), G_VARIANT_TYPE("(o)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (reply) {
      const char* handle = nullptr;
      g_variant_get(reply, "(&o)", &handle);
      wait.requestPath = handle;  // older portals choose their own path
      while (!wait.answered) g_main_context_iteration(context, TRUE);
      g_variant_unref(reply);
    }
    g_dbus_connection_signal_unsubscribe(bus, subscription);
    g_object_unref(bus);
  }
  if (error) {
    failed.error = error->message;
    g_error_free(error);
  }
  g_main_context_pop_thread_default(context);
  g_main_context_unref(context);
  return wait.answered ? wait.result : failed;
}

}  // namespace

bool PortalFileDialog::available() {
  static const bool found = [] {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", kService), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
      g_variant_get(reply, "(b)", &owned);
      g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned == TRUE;
  }();
  return found;
}

void PortalFileDialog::show(const Request& request, Done done) {
  static std::atomic<int> serial{0};
  const int mine = ++serial;
  std::thread([request, mine, done = std::move(done)] { done(ask(request, mine)); }).detach();
}

}  // namespace openfl::net
