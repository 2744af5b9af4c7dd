/*
 * Asks the desktop portal for a file over D-Bus, calling GLib through function pointers loaded at
 * run time, so a machine without the library gets an Unavailable result. show starts a thread for
 * the request; on it, ask subscribes to the Response signal, sends the call, then turns a main
 * context of its own until onResponse has filled the Wait on its stack. Requests share the
 * function table, the session bus connection and the serial counter. gio may be used once openGio
 * has returned a table, which ask and available test first.
 */
#include "openfl/net/PortalFileDialog.h"

#include <gio/gio.h>

#include <atomic>
#include <thread>

#include "runtime/sys/SharedLibrary.h"

namespace openfl::net {

namespace {

// GLib, opened the first time a portal is looked for.
struct Gio {
  // decltype takes the signature from the header without referring to the symbol, so the program
  // needs no link against GLib. A new entry also needs its take in openGio, or the pointer stays
  // null.
  decltype(&::g_bus_get_sync) bus_get_sync;
  decltype(&::g_dbus_connection_call_sync) dbus_connection_call_sync;
  decltype(&::g_dbus_connection_get_unique_name) dbus_connection_get_unique_name;
  decltype(&::g_dbus_connection_signal_subscribe) dbus_connection_signal_subscribe;
  decltype(&::g_dbus_connection_signal_unsubscribe) dbus_connection_signal_unsubscribe;
  decltype(&::g_error_free) error_free;
  decltype(&::g_filename_from_uri) filename_from_uri;
  decltype(&::g_free) free;
  decltype(&::g_main_context_iteration) main_context_iteration;
  decltype(&::g_main_context_new) main_context_new;
  decltype(&::g_main_context_pop_thread_default) main_context_pop_thread_default;
  decltype(&::g_main_context_push_thread_default) main_context_push_thread_default;
  decltype(&::g_main_context_unref) main_context_unref;
  decltype(&::g_object_unref) object_unref;
  decltype(&::g_variant_builder_add) variant_builder_add;
  decltype(&::g_variant_builder_end) variant_builder_end;
  decltype(&::g_variant_builder_init) variant_builder_init;
  decltype(&::g_variant_get) variant_get;
  decltype(&::g_variant_lookup) variant_lookup;
  decltype(&::g_variant_new) variant_new;
  decltype(&::g_variant_new_boolean) variant_new_boolean;
  decltype(&::g_variant_new_string) variant_new_string;
  decltype(&::g_variant_unref) variant_unref;
};

// The library, or null when it cannot be opened (the chooser is then unavailable).
const Gio* openGio() {
  // A function-local static is initialised once even when several request threads arrive together,
  // and a failed load is remembered as null too.
  static const Gio* opened = []() -> const Gio* {
    static runtime::sys::SharedLibrary library("libgio-2.0.so.0");
    static Gio g;
    library.take(g.bus_get_sync, "g_bus_get_sync");
    library.take(g.dbus_connection_call_sync, "g_dbus_connection_call_sync");
    library.take(g.dbus_connection_get_unique_name, "g_dbus_connection_get_unique_name");
    library.take(g.dbus_connection_signal_subscribe, "g_dbus_connection_signal_subscribe");
    library.take(g.dbus_connection_signal_unsubscribe, "g_dbus_connection_signal_unsubscribe");
    library.take(g.error_free, "g_error_free");
    library.take(g.filename_from_uri, "g_filename_from_uri");
    library.take(g.free, "g_free");
    library.take(g.main_context_iteration, "g_main_context_iteration");
    library.take(g.main_context_new, "g_main_context_new");
    library.take(g.main_context_pop_thread_default, "g_main_context_pop_thread_default");
    library.take(g.main_context_push_thread_default, "g_main_context_push_thread_default");
    library.take(g.main_context_unref, "g_main_context_unref");
    library.take(g.object_unref, "g_object_unref");
    library.take(g.variant_builder_add, "g_variant_builder_add");
    library.take(g.variant_builder_end, "g_variant_builder_end");
    library.take(g.variant_builder_init, "g_variant_builder_init");
    library.take(g.variant_get, "g_variant_get");
    library.take(g.variant_lookup, "g_variant_lookup");
    library.take(g.variant_new, "g_variant_new");
    library.take(g.variant_new_boolean, "g_variant_new_boolean");
    library.take(g.variant_new_string, "g_variant_new_string");
    library.take(g.variant_unref, "g_variant_unref");
    return library.complete() ? &g : nullptr;
  }();
  return opened;
}

// Dereferences without a test, so openGio must have returned non-null beforehand.
const Gio& gio() { return *openGio(); }

// A GVariantType pointer is a type string under another name, so a cast is enough. Nothing checks
// the text: it has to be a valid type such as "(o)".
const GVariantType* variantType(const char* text) { return reinterpret_cast<const GVariantType*>(text); }

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kObject = "/org/freedesktop/portal/desktop";

// Shared by ask and onResponse. The callback runs on ask's own thread, while that turns its
// context, so no lock is needed.
struct Wait {
  bool answered = false;
  FileDialog::Result result;
  std::string requestPath;
};

void onResponse(GDBusConnection*, const char*, const char* path, const char*, const char*, GVariant* parameters,
                gpointer data) {
  auto* wait = static_cast<Wait*>(data);
  // The subscription names no object path, so answers to other requests on the same connection
  // arrive here as well and are dropped.
  if (wait->requestPath != path) return;
  guint32 response = 2;
  GVariant* results = nullptr;
  // The "@" format hands back a reference of our own to the dictionary, which is why it is
  // released at the end.
  gio().variant_get(parameters, "(u@a{sv})", &response, &results);
  wait->answered = true;
  if (response == 1) {
    wait->result.kind = FileDialog::Result::Kind::Cancelled;
  } else if (response != 0) {
    wait->result.kind = FileDialog::Result::Kind::Failed;
    wait->result.error = "the file chooser failed";
  } else {
    const char** uris = nullptr;
    // Stays Cancelled when the answer has no URI, or one that does not convert to a local file
    // name.
    wait->result.kind = FileDialog::Result::Kind::Cancelled;
    // "^a&s" allocates the array but borrows its strings from results: the array is freed below,
    // the strings are not, and results must outlive both uses. Just the first URI is taken.
    if (results && gio().variant_lookup(results, "uris", "^a&s", &uris) && uris && uris[0]) {
      if (char* file = gio().filename_from_uri(uris[0], nullptr, nullptr)) {
        wait->result.kind = FileDialog::Result::Kind::Chosen;
        wait->result.path = file;
        gio().free(file);
      }
    }
    gio().free(uris);
  }
  if (results) gio().variant_unref(results);
}

// Returns a floating variant, which the variant_new in ask takes over, so neither side releases
// it.
GVariant* options(const FileDialog::Request& r, const std::string& token) {
  GVariantBuilder opts;
  gio().variant_builder_init(&opts, G_VARIANT_TYPE_VARDICT);
  gio().variant_builder_add(&opts, "{sv}", "handle_token", gio().variant_new_string(token.c_str()));
  gio().variant_builder_add(&opts, "{sv}", "modal", gio().variant_new_boolean(TRUE));
  if (r.save) gio().variant_builder_add(&opts, "{sv}", "current_name", gio().variant_new_string(r.defaultName.c_str()));
  if (!r.extensions.empty()) {
    GVariantBuilder patterns;
    gio().variant_builder_init(&patterns, variantType("a(us)"));
    // An extension "json" becomes the pattern "*.json".
    for (const auto& e : r.extensions) gio().variant_builder_add(&patterns, "(us)", 0u, ("*." + e).c_str());
    GVariantBuilder filters;
    gio().variant_builder_init(&filters, variantType("a(sa(us))"));
    const std::string label = r.filterDescription.empty() ? r.extensions.front() : r.filterDescription;
    // The "a(us)" part of the format takes the builder itself and ends it, so patterns needs no
    // variant_builder_end of its own.
    gio().variant_builder_add(&filters, "(sa(us))", label.c_str(), &patterns);
    gio().variant_builder_add(&opts, "{sv}", "filters", gio().variant_builder_end(&filters));
  }
  return gio().variant_builder_end(&opts);
}

FileDialog::Result ask(const FileDialog::Request& r, int serial) {
  // A bus or portal that does not answer the request leaves the engine's own dialog.
  FileDialog::Result failed;
  failed.kind = FileDialog::Result::Kind::Unavailable;
  if (!openGio()) {
    failed.error = "GLib could not be opened";
    return failed;
  }
  GError* error = nullptr;
  GMainContext* context = gio().main_context_new();
  // Has to come before the subscription: GDBus delivers a signal to the context that was the
  // thread's default when it was subscribed.
  gio().main_context_push_thread_default(context);
  GDBusConnection* bus = gio().bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  Wait wait;
  if (bus) {
    // The portal answers on a request object whose path is known in advance from our bus
    // name and a token, so the signal is heard even if it comes at once.
    std::string sender = gio().dbus_connection_get_unique_name(bus) + 1;
    // A unique name ":1.42" has lost its colon above and becomes "1_42" here, since an object path
    // element cannot hold a dot.
    for (char& c : sender)
      if (c == '.') c = '_';
    const std::string token = "vorta" + std::to_string(serial);
    wait.requestPath = std::string(kObject) + "/request/" + sender + "/" + token;
    guint subscription =
        gio().dbus_connection_signal_subscribe(bus, kService, "org.freedesktop.portal.Request", "Response", nullptr,
                                               nullptr, G_DBUS_SIGNAL_FLAGS_NONE, onResponse, &wait, nullptr);
    // This call does not turn our context, so a Response that arrives meanwhile stays queued until
    // the loop below, when requestPath is final.
    GVariant* reply = gio().dbus_connection_call_sync(
        bus, kService, kObject, "org.freedesktop.portal.FileChooser", r.save ? "SaveFile" : "OpenFile",
        gio().variant_new("(ss@a{sv})", "", r.save ? "Save" : "Open", options(r, token)), variantType("(o)"),
        G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (reply) {
      const char* handle = nullptr;
      gio().variant_get(reply, "(&o)", &handle);
      // handle points into reply, so it is copied before reply is released.
      wait.requestPath = handle;  // older portals choose their own path
      while (!wait.answered) gio().main_context_iteration(context, TRUE);
      gio().variant_unref(reply);
    }
    // Must happen before wait goes out of scope, as the subscription holds its address.
    gio().dbus_connection_signal_unsubscribe(bus, subscription);
    gio().object_unref(bus);
  }
  // One error serves both calls: the second is made only if the first gave a bus and so left it
  // null.
  if (error) {
    failed.error = error->message;
    gio().error_free(error);
  }
  gio().main_context_pop_thread_default(context);
  gio().main_context_unref(context);
  return wait.answered ? wait.result : failed;
}

}  // namespace

bool PortalFileDialog::available() {
  static const bool found = [] {
    if (!openGio()) return false;
    GDBusConnection* bus = gio().bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (!bus) return false;
    // The question goes to the bus itself, with a limit of 1000 ms, and opens no dialog.
    GVariant* reply = gio().dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        gio().variant_new("(s)", kService), variantType("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply) {
      gio().variant_get(reply, "(b)", &owned);
      gio().variant_unref(reply);
    }
    gio().object_unref(bus);
    return owned == TRUE;
  }();
  return found;
}

void PortalFileDialog::show(const Request& request, Done done) {
  static std::atomic<int> serial{0};
  // Gives each request its own token, so two open dialogs wait on different paths.
  const int mine = ++serial;
  // The request is copied into the thread, as the caller's may be gone by the time it is read.
  // done runs on that thread, not on the caller's.
  std::thread([request, mine, done = std::move(done)] { done(ask(request, mine)); }).detach();
}

}  // namespace openfl::net
