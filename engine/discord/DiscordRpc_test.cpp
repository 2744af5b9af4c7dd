/*
 * Drives the rich-presence calls against a real Unix socket in a temporary folder. A small server
 * thread plays the chat client, while the tests pump runCallbacks on their own thread until a
 * condition holds. Environment variables are pointed at the folder so that the connection finds
 * the server's socket there. The library's state is shared by the whole process, so each test
 * shuts it down before the next one starts.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "discord/DiscordRpc.h"

namespace {

namespace fs = std::filesystem;

// Points a variable elsewhere for one test: the folder it names is gone afterwards, and
// later tests must not look for their temporary files there.
class ScopedEnv {
 public:
  // Keeps the pointer to the name, not a copy, so the name must outlive the object; string
  // literals do.
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    ::setenv(name, value.c_str(), 1);
  }
  // A variable that was not set before is removed again, which differs from setting it to an empty
  // text.
  ~ScopedEnv() {
    if (was_)
      ::setenv(name_, was_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// A stand-in for the chat client: accepts one connection, answers the handshake with
// READY and records the frames it receives.
class FakeChatClient {
 public:
  // The socket is bound and listening before the thread starts, so a connect made right after
  // construction is queued by the system even if accept has not run yet.
  explicit FakeChatClient(const fs::path& dir) {
    path_ = (dir / "discord-ipc-0").string();
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The address starts zeroed and the copy stops one byte short, so the path stays terminated.
    std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd_, 1), 0);
    thread_ = std::thread([this] { serve(); });
  }
  ~FakeChatClient() {
    stop_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    // A test that failed half-way left the game's end open: the server stops reading anyway.
    if (const int c = client_.load(); c >= 0) ::shutdown(c, SHUT_RDWR);
    ::close(fd_);
    // The thread uses this object's members, so it has to end before they are destroyed.
    if (thread_.joinable()) thread_.join();
    ::unlink(path_.c_str());
  }
  // The getters return copies made under the lock, because the server thread may be storing a
  // frame at the same moment.
  std::string handshake() {
    std::lock_guard<std::mutex> g(m_);
    return handshake_;
  }
  // Gives the newest activity, or an empty text when none has come, which the tests use as "not
  // yet".
  std::string activity() {
    std::lock_guard<std::mutex> g(m_);
    return activities_.empty() ? std::string() : activities_.back();
  }
  std::vector<std::string> activities() {
    std::lock_guard<std::mutex> g(m_);
    return activities_;
  }

 private:
  // A stream socket may hand over fewer bytes than asked for, so this loops until n bytes are in.
  // A closed connection or an error gives false; n = 0 gives true without reading.
  static bool readAll(int fd, void* buf, size_t n) {
    auto* p = static_cast<char*>(buf);
    while (n) {
      ssize_t r = ::recv(fd, p, n, 0);
      if (r <= 0) return false;
      p += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }
  static void sendFrame(int fd, uint32_t op, const std::string& body) {
    uint32_t hdr[2] = {op, static_cast<uint32_t>(body.size())};  // this machine is little-endian
    ::send(fd, hdr, sizeof hdr, MSG_NOSIGNAL);
    ::send(fd, body.data(), body.size(), MSG_NOSIGNAL);
  }
  void serve() {
    int c = ::accept(fd_, nullptr, nullptr);
    if (c < 0) return;
    // Published so that the destructor can shut this socket and wake a blocked recv.
    client_ = c;
    for (;;) {
      uint32_t hdr[2];
      if (!readAll(c, hdr, sizeof hdr)) break;
      std::string body(hdr[1], '\0');
      if (!readAll(c, body.data(), body.size())) break;
      // Locked only once the whole frame is in; holding the lock during a blocking read would
      // stall the getters.
      std::lock_guard<std::mutex> g(m_);
      // Opcode 0 is the handshake and 1 an ordinary frame; others are read and ignored.
      if (hdr[0] == 0) {
        handshake_ = body;
        sendFrame(c, 1, R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1}})");
      } else if (hdr[0] == 1) {
        activities_.push_back(body);
      }
    }
    ::close(c);
  }
  std::string path_;
  int fd_ = -1;
  std::atomic<int> client_{-1};
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex m_;
  std::string handshake_;
  std::vector<std::string> activities_;
};

// Pumps the library up to 200 times with 10 ms between, about two seconds, so a test fails instead
// of hanging. Handlers run inside this loop, on the test's thread.
template <class F>
bool waitFor(F done) {
  for (int i = 0; i < 200; ++i) {
    discord::DiscordRpc::runCallbacks();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(DiscordRpc, HandshakeReadyThenActivityFrame) {
  fs::path dir = fs::temp_directory_path() / ("vorta-ipc-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ScopedEnv runtimeDir("XDG_RUNTIME_DIR", dir.string());
  FakeChatClient server(dir);

  std::atomic<int> ready{0};
  discord::Handlers h;
  // Calls back into the library from inside a handler. The session is already marked ready by
  // then, so updatePresence can write the frame straight away.
  h.ready = [&] {
    ++ready;
    discord::Presence p;
    p.details = "In the Menus";
    p.largeImageKey = "icon";
    p.startTimestamp = 1767225600;  // past 2038 needs 64 bits too
    // Above 2147483647, so a signed 32-bit field on the way would spoil the value checked below.
    p.endTimestamp = 4102444800;
    discord::DiscordRpc::updatePresence(p);
  };
  discord::DiscordRpc::initialize("123456789012345678", h);
  ASSERT_TRUE(waitFor([&] { return ready > 0 && !server.activity().empty(); }));
  auto hello = nlohmann::json::parse(server.handshake());
  EXPECT_EQ(hello["v"], 1);
  EXPECT_EQ(hello["client_id"], "123456789012345678");
  auto act = nlohmann::json::parse(server.activity());
  EXPECT_EQ(act["cmd"], "SET_ACTIVITY");
  EXPECT_EQ(act["args"]["activity"]["details"], "In the Menus");
  EXPECT_EQ(act["args"]["activity"]["assets"]["large_image"], "icon");
  EXPECT_EQ(act["args"]["activity"]["timestamps"]["end"].get<int64_t>(), 4102444800);
  EXPECT_EQ(act["args"]["pid"].get<int>(), static_cast<int>(::getpid()));
  discord::DiscordRpc::shutdown();
  fs::remove_all(dir);
}

TEST(DiscordRpc, NoChatClientReportsDisconnectedOnce) {
  fs::path dir = fs::temp_directory_path() / ("vorta-ipc-none-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ScopedEnv runtimeDir("XDG_RUNTIME_DIR", dir.string());
  ScopedEnv tmpDir("TMPDIR", dir.string());
  std::atomic<int> down{0};
  discord::Handlers h;
  h.disconnected = [&](int, const std::string&) { ++down; };
  discord::DiscordRpc::initialize("1", h);
  // The first call fails to connect and reports it; the next two come within the five-second wait
  // and return without another attempt.
  for (int i = 0; i < 3; ++i) discord::DiscordRpc::runCallbacks();
  discord::DiscordRpc::updatePresence(discord::Presence{});  // harmless while disconnected
  EXPECT_EQ(down.load(), 1);
  EXPECT_FALSE(discord::DiscordRpc::connected());
  discord::DiscordRpc::shutdown();
  fs::remove_all(dir);
}

// A presence asked for while no chat client ran is dropped when rich presence is shut:
// turned on again, the new session shows only what is asked for then.
TEST(DiscordRpc, APresenceLeftUnsentIsNotShownByTheNextSession) {
  fs::path dir = fs::temp_directory_path() / ("vorta-ipc-stale-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  ScopedEnv runtimeDir("XDG_RUNTIME_DIR", dir.string());
  ScopedEnv tmpDir("TMPDIR", dir.string());
  discord::DiscordRpc::initialize("1", {});
  discord::DiscordRpc::runCallbacks();
  discord::Presence old;
  old.details = "Left Over";
  // No session is ready, so this presence is only stored as pending; the shutdown on the next line
  // must drop it.
  discord::DiscordRpc::updatePresence(old);
  discord::DiscordRpc::shutdown();

  // The server appears only now, after the first session has failed to connect and ended.
  FakeChatClient server(dir);
  bool ready = false;
  discord::Handlers h;
  h.ready = [&] { ready = true; };
  // Initializing again clears the retry time. Without that the earlier failed attempt would hold
  // off the next one for five seconds, longer than waitFor lasts.
  discord::DiscordRpc::initialize("1", h);
  ASSERT_TRUE(waitFor([&] { return ready; }));
  discord::Presence now;
  now.details = "In the Menus";
  discord::DiscordRpc::updatePresence(now);
  ASSERT_TRUE(waitFor([&] { return server.activity().find("In the Menus") != std::string::npos; }));
  const auto shown = server.activities();
  // A left-over presence would have been sent on READY, ahead of the new one, and the count would
  // be two.
  ASSERT_EQ(shown.size(), 1u) << shown.front();
  EXPECT_EQ(nlohmann::json::parse(shown[0])["args"]["activity"]["details"], "In the Menus");
  discord::DiscordRpc::shutdown();
  fs::remove_all(dir);
}

}  // namespace
