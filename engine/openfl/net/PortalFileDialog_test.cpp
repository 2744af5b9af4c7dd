// The desktop portal's file chooser, stood in for by a small service on a session bus of
// the test's own: its answers (a file chosen, cancelled, failed) reach the file reference
// on the main thread, and a chosen file is written.
#include "openfl/net/PortalFileDialog.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <mutex>
#include <thread>

#include "openfl/events/IOErrorEvent.h"
#include "openfl/net/FileReference.h"

namespace {

namespace fs = std::filesystem;

// GDBus checks incoming calls against this description before onCall sees them, so the argument
// types must match what ask sends: two strings and a dictionary in, an object path out.
constexpr const char* kInterface = R"(<node>
  <interface name="org.freedesktop.portal.FileChooser">
    <method name="OpenFile"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
    <method name="SaveFile"><arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/></method>
  </interface>
</node>)";

// The portal as the test scripts it: the response code and the file it answers with.
struct Script {
  // Atomic because the test's thread writes it while the portal's thread reads it.
  std::atomic<unsigned> response{0};
  std::atomic<int> asked{0};
  // Set by the test, read by the portal's thread: the bus between them is no lock.
  void setUri(std::string to) {
    std::lock_guard<std::mutex> g(lock);
    uri = std::move(to);
  }
  // Returns a copy, so the caller's text stays unchanged if setUri runs later.
  std::string getUri() {
    std::lock_guard<std::mutex> g(lock);
    return uri;
  }

 private:
  std::mutex lock;
  std::string uri;
};

// Serves OpenFile and SaveFile alike. It rebuilds the request path from the caller's bus name and
// token by the same rule as ask, replies with it, and sends the scripted Response straight after,
// with no pause for a user.
void onCall(GDBusConnection* bus, const char* sender, const char*, const char*, const char*, GVariant* parameters,
            GDBusMethodInvocation* invocation, gpointer data) {
  auto* script = static_cast<Script*>(data);
  ++script->asked;
  const char *parent = nullptr, *title = nullptr;
  GVariant* options = nullptr;
  g_variant_get(parameters, "(&s&s@a{sv})", &parent, &title, &options);
  // Kept when the caller sent no handle_token.
  const char* token = "t";
  g_variant_lookup(options, "handle_token", "&s", &token);
  std::string name = sender + 1;
  for (char& c : name)
    if (c == '.') c = '_';
  const std::string path = std::string("/org/freedesktop/portal/desktop/request/") + name + "/" + token;
  // The reply leaves before the signal, and the invocation is used up by this call.
  g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", path.c_str()));
  GVariantBuilder results;
  g_variant_builder_init(&results, G_VARIANT_TYPE_VARDICT);
  const std::string uri = script->getUri();
  // Codes other than 0 answer with an empty dictionary, as there is no file to name.
  if (script->response == 0) {
    const char* uris[] = {uri.c_str(), nullptr};
    g_variant_builder_add(&results, "{sv}", "uris", g_variant_new_strv(uris, 1));
  }
  // Addressed to sender, so the signal goes to the asking connection and is not broadcast.
  g_dbus_connection_emit_signal(bus, sender, path.c_str(), "org.freedesktop.portal.Request", "Response",
                                g_variant_new("(u@a{sv})", script->response.load(), g_variant_builder_end(&results)),
                                nullptr);
  // token points into options, so this has to wait until path has been built.
  g_variant_unref(options);
}

// Runs a private dbus-daemon as a child process and the scripted portal on a thread, while the
// test body acts as the application. TearDown also runs after a skipped or failed SetUp, so it
// tests what was really started.
class Portal : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    folder = fs::temp_directory_path() / ("vorta-portal-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The daemon inherits the write end and prints its address there.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    daemon = ::fork();
    if (daemon == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      ::close(fds[0]);
      const std::string print = "--print-address=" + std::to_string(fds[1]);
      ::execlp("dbus-daemon", "dbus-daemon", "--session", "--nofork", print.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // Read up to the newline. If the daemon cannot be started the child exits, the pipe closes,
    // and the address stays empty, which skips the test.
    std::string address;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') address += c;
    ::close(fds[0]);
    if (address.empty()) GTEST_SKIP() << "no dbus-daemon to stand a portal on";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    ::setenv("VORTA_FILE_DIALOG", "portal", 1);
    service = std::thread([this, address] { serve(address); });
    // Waits at most about 5 seconds: 500 rounds of 10 ms.
    for (int i = 0; i < 500 && !ready; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(ready) << "the stand-in portal did not start";
  }
  void TearDown() override {
    if (loop) g_main_loop_quit(loop);
    // The thread is joined before the daemon is stopped, so the portal shuts down while its bus
    // still exists.
    if (service.joinable()) service.join();
    // Guards against 0 (never forked) and -1 (fork failed), which kill would take as a whole group
    // of processes.
    if (daemon > 0) {
      ::kill(daemon, SIGTERM);
      ::waitpid(daemon, nullptr, 0);
    }
    ::unsetenv("VORTA_FILE_DIALOG");
    std::error_code ec;
    // With an error code given, a failed removal does not throw out of TearDown.
    fs::remove_all(folder, ec);
  }
  void serve(const std::string& address) {
    GMainContext* context = g_main_context_new();
    // Pushed before the object is registered, so that onCall runs in this thread's loop.
    g_main_context_push_thread_default(context);
    // A connection of its own rather than the process's shared one, so portal and application have
    // different bus names, as two programs would.
    GDBusConnection* bus =
        g_dbus_connection_new_for_address_sync(address.c_str(),
                                               GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                    G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                               nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kInterface, nullptr);
    static const GDBusInterfaceVTable vtable = {onCall, nullptr, nullptr, {}};
    g_dbus_connection_register_object(bus, "/org/freedesktop/portal/desktop", node->interfaces[0], &vtable, &script,
                                      nullptr, nullptr);
    // The name is requested before ready is set, so a lookup made by the test body finds an owner.
    GVariant* owned =
        g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "RequestName", g_variant_new("(su)", "org.freedesktop.portal.Desktop", 4u),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (owned) g_variant_unref(owned);
    loop = g_main_loop_new(context, FALSE);
    // Set after loop: a thread that sees ready also sees the pointer TearDown needs.
    ready = true;
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    g_dbus_node_info_unref(node);
    g_object_unref(bus);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }
  // Delivers answers as frames would, until an event came or a few seconds passed.
  static void waitFor(const std::vector<std::string>& log) {
    // log is filled by listeners that deliverAnswers runs on this thread. The loop ends at the
    // first event, so a test expecting two, such as select and complete, relies on one call
    // delivering both.
    for (int i = 0; i < 500 && log.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      openfl::net::FileReference::deliverAnswers();
    }
  }

  fs::path folder;
  pid_t daemon = 0;
  Script script;
  std::thread service;
  std::atomic<bool> ready{false};
  GMainLoop* loop = nullptr;
};

// Saves a file first, with the script's default response 0, then browses twice with the codes 1
// and 2.
TEST_F(Portal, EachAnswerReachesTheFileReference) {
  auto file = runtime::make<openfl::net::FileReference>();
  std::vector<std::string> log;
  const auto mainThread = std::this_thread::get_id();
  for (const char* type : {"select", "complete", "cancel", "ioError"})
    file->listen(type, [&](openfl::events::Event& e) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      std::string line = e.type;
      // An error event's text joins its type, giving "ioError the file chooser failed", the
      // message set in onResponse.
      if (auto* io = dynamic_cast<openfl::events::IOErrorEvent*>(&e)) line += " " + io->text;
      log.push_back(line);
    });
  const fs::path target = folder / "week1.json";
  script.setUri("file://" + target.string());
  file->save(runtime::Dynamic("{\"weekName\": \"x\"}"), "week1.json");
  waitFor(log);
  EXPECT_EQ(log, (std::vector<std::string>{"select", "complete"}));
  std::stringstream text;
  text << std::ifstream(target).rdbuf();
  EXPECT_EQ(text.str(), "{\"weekName\": \"x\"}");

  const struct {
    unsigned response;
    const char* event;
  } others[] = {{1, "cancel"}, {2, "ioError the file chooser failed"}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.event);
    script.response = other.response;
    // Emptied before browsing, or waitFor would return at once on the previous events.
    log.clear();
    ASSERT_TRUE(file->browse()) << "the dialog before is over";
    waitFor(log);
    EXPECT_EQ(log, std::vector<std::string>{other.event});
  }
  // One save and two browses, so no dialog bypassed the portal.
  EXPECT_EQ(script.asked, 3);
}

}  // namespace
