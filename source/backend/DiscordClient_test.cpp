/*
 * Runs the presence client against a small chat client that listens on a local socket, so the
 * handshakes and presence frames checked here really travel through the library. The fixture
 * points the library at a temporary folder, shortens the call-back interval and collects trace
 * lines. Worker and chat client run on their own threads, so tests poll for a result instead of
 * expecting it at once. Client state is static, which is why the fixture stops the client both
 * before and after each test.
 */
#include "backend/DiscordClient.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "backend/ClientPrefs.h"
#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"
#include "vortalua/BopkinLua.h"
#include "tests/support/ContentFolder.h"

namespace {

namespace fs = std::filesystem;
using backend::DiscordClient;
using nlohmann::json;

// The local chat client: takes any number of connections one after another, answers
// each handshake with READY and keeps every frame it is sent.
class ChatClient {
 public:
  explicit ChatClient(const fs::path& dir) : path_((dir / "discord-ipc-0").string()) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most one byte less than the field holds; the zeroed address then always ends in a
    // terminator.
    std::strncpy(addr.sun_path, path_.c_str(), sizeof(addr.sun_path) - 1);
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // The socket listens before the constructor returns, so a client started right afterwards
    // finds it.
    EXPECT_EQ(::listen(fd_, 4), 0);
    // Started in the body rather than among the initializers, because m_ and frames_ are declared
    // after thread_ and must exist before serve uses them. Connections are served one at a time,
    // and the loop ends when accept fails.
    thread_ = std::thread([this] {
      for (int c; (c = ::accept(fd_, nullptr, nullptr)) >= 0;) serve(c);
    });
  }
  // Two calls can be blocking the thread: recv on a connection and accept on the listening socket.
  // Shutting both down releases it, and only then can the join return.
  ~ChatClient() {
    {
      std::lock_guard<std::mutex> g(m_);
      stopping_ = true;
      if (connection_ >= 0) ::shutdown(connection_, SHUT_RDWR);
    }
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    thread_.join();
    ::unlink(path_.c_str());
  }
  // Returns parsed copies, so the caller can inspect them while the thread goes on recording.
  // Opcode 0 is the handshake, 1 an ordinary message.
  std::vector<json> frames(uint32_t op) {
    std::lock_guard<std::mutex> g(m_);
    std::vector<json> out;
    for (const auto& [o, body] : frames_)
      if (o == op) out.push_back(json::parse(body));
    return out;
  }

 private:
  // A stream may deliver fewer bytes than asked for, so reading goes on until n bytes are there.
  // False means that the other side closed or the read failed.
  static bool readAll(int fd, void* buf, size_t n) {
    for (auto* p = static_cast<char*>(buf); n;) {
      ssize_t r = ::recv(fd, p, n, 0);
      if (r <= 0) return false;
      p += r;
      n -= static_cast<size_t>(r);
    }
    return true;
  }
  void serve(int c) {
    {
      std::lock_guard<std::mutex> g(m_);
      // Covers a connection accepted just as the destructor ran: it found no connection_ to shut
      // down, so this one is shut here and the first read fails.
      if (stopping_) ::shutdown(c, SHUT_RDWR);
      connection_ = c;
    }
    // A frame starts with two 32-bit numbers, the opcode and the length of the body in bytes.
    for (uint32_t hdr[2]; readAll(c, hdr, sizeof hdr);) {
      std::string body(hdr[1], '\0');
      if (!readAll(c, body.data(), body.size())) break;
      {
        std::lock_guard<std::mutex> g(m_);
        frames_.emplace_back(hdr[0], body);
      }
      // The READY answer is itself an ordinary message with opcode 1; it is what makes the library
      // call onReady.
      if (hdr[0] == 0) {
        std::string ready = R"({"cmd":"DISPATCH","evt":"READY","data":{"v":1}})";
        uint32_t out[2] = {1, static_cast<uint32_t>(ready.size())};
        ::send(c, out, sizeof out, MSG_NOSIGNAL);
        ::send(c, ready.data(), ready.size(), MSG_NOSIGNAL);
      }
    }
    // Cleared and closed under the lock, so the destructor cannot shut down a descriptor number
    // that has already been closed and perhaps reused.
    std::lock_guard<std::mutex> g(m_);
    connection_ = -1;
    ::close(c);
  }
  std::string path_;
  int connection_ = -1;
  bool stopping_ = false;
  int fd_ = -1;
  std::thread thread_;
  std::mutex m_;
  std::vector<std::pair<uint32_t, std::string>> frames_;
};

template <class F>
bool eventually(F done) {
  // 300 tries with 10 ms between them give the other threads about 3 seconds.
  for (int i = 0; i < 300; ++i) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class Presence : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ends workers an earlier test may have left. shutdown does not clear the flag, and with it
    // set the next check would launch nothing.
    DiscordClient::shutdown();
    DiscordClient::isInitialized = false;
    dir_ = fs::temp_directory_path() / ("vorta-presence-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    // The folder where the library looks for the chat client's socket, so a real client on the
    // machine is not contacted.
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    backend::ClientPrefs::data = runtime::make<backend::SaveVariables>();
    DiscordClient::callbackInterval = 0.02;
    runtime::setTraceSink([this](std::string_view line) { traces_.emplace_back(line); });
  }
  void TearDown() override {
    // The client is stopped and its flag cleared before the id is reset; otherwise set_clientID
    // would start it again.
    DiscordClient::shutdown();
    DiscordClient::isInitialized = false;
    DiscordClient::set_clientID(DiscordClient::_defaultID);
    DiscordClient::callbackInterval = 2.0;
    // The sink captures this fixture and must be gone before the fixture is destroyed.
    runtime::setTraceSink({});
    backend::ClientPrefs::data.reset();
    fs::remove_all(dir_);
  }
  // The worker's lines reach the sink on this thread.
  bool traced(const std::string& line) {
    // Lines traced on the worker wait until they are delivered here, so traces_ is touched by the
    // test's thread alone.
    runtime::deliverTraces();
    return std::find(traces_.begin(), traces_.end(), line) != traces_.end();
  }
  static bool hasActivity(ChatClient& chat, const std::string& details) {
    for (const json& f : chat.frames(1))
      if (f.value("cmd", "") == "SET_ACTIVITY" && f["args"]["activity"].value("details", "") == details) return true;
    return false;
  }
  fs::path dir_;
  std::vector<std::string> traces_;
};

TEST_F(Presence, TheChatClientSeesTheHandshakeAndEveryPresence) {
  ChatClient chat(dir_);
  // What was set before the connection is sent once the chat client is ready.
  DiscordClient::changePresence("In the Menus", runtime::Dynamic());
  DiscordClient::check();
  EXPECT_TRUE(DiscordClient::isInitialized);
  ASSERT_TRUE(eventually([&] { return hasActivity(chat, "In the Menus"); }));
  EXPECT_EQ(chat.frames(0).at(0)["client_id"], DiscordClient::_defaultID);
  EXPECT_TRUE(traced("Discord Client initialized"));
  EXPECT_TRUE(traced("Discord Client started."));

  DiscordClient::changePresence("Playing Plushmire", runtime::Dynamic("Hard"), runtime::Dynamic("bf"), true, 60000);
  ASSERT_TRUE(eventually([&] { return hasActivity(chat, "Playing Plushmire"); }));
  // The newest message is the presence just set, since nothing else changes it in between.
  json activity = chat.frames(1).back()["args"]["activity"];
  EXPECT_EQ(activity["state"], "Hard");
  EXPECT_EQ(activity["assets"]["large_image"], "icon");
  EXPECT_EQ(activity["assets"]["large_text"], "Engine Version: 0.7.1h");
  EXPECT_EQ(activity["assets"]["small_image"], "bf");
  const int64_t start = activity["timestamps"]["start"].get<int64_t>();
  // The offset of 60000 ms must appear as 60 whole seconds.
  EXPECT_EQ(activity["timestamps"]["end"].get<int64_t>(), start + 60);
  EXPECT_NEAR(static_cast<double>(start), static_cast<double>(std::time(nullptr)), 5);
}

TEST_F(Presence, ANewIdRestartsTheClientWithIt) {
  ChatClient chat(dir_);
  DiscordClient::check();
  // The first handshake has to arrive before the id changes. A worker shut down before it began
  // would send none, and the count of 2 below would not be reached.
  ASSERT_TRUE(eventually([&] { return chat.frames(0).size() == 1; }));
  DiscordClient::set_clientID("123456789012345678");
  EXPECT_TRUE(DiscordClient::isInitialized);
  ASSERT_TRUE(eventually([&] { return chat.frames(0).size() == 2; }));
  EXPECT_EQ(chat.frames(0).at(1)["client_id"], "123456789012345678");
  // The same id again changes nothing.
  DiscordClient::set_clientID("123456789012345678");
  // At 20 ms per interval this spans several call-back runs, long enough for an unwanted restart
  // to show up.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(chat.frames(0).size(), 2u);
}

TEST_F(Presence, TheSettingSwitchesItOffAndOnAgain) {
  backend::ClientPrefs::data->discordRPC = false;
  DiscordClient::start();
  EXPECT_FALSE(DiscordClient::isInitialized);
  // Without a client the presence is only recorded; times are whole seconds in 64 bits.
  DiscordClient::changePresence("Alone", runtime::Dynamic(), runtime::Dynamic(), false, 4102444800000.0);
  EXPECT_EQ(DiscordClient::options().details, "Alone");
  EXPECT_EQ(DiscordClient::options().startTimestamp, 0);
  EXPECT_EQ(DiscordClient::options().endTimestamp, 4102444800LL);

  ChatClient chat(dir_);
  backend::ClientPrefs::data->discordRPC = true;
  DiscordClient::check();
  EXPECT_TRUE(DiscordClient::isInitialized);
  // The presence recorded while the setting was off is sent once the new connection is ready.
  ASSERT_TRUE(eventually([&] { return hasActivity(chat, "Alone"); }));
  backend::ClientPrefs::data->discordRPC = false;
  DiscordClient::check();
  EXPECT_FALSE(DiscordClient::isInitialized);
  backend::ClientPrefs::data->discordRPC = true;
  DiscordClient::check();
  // Switching back on must make a new connection, visible as a second handshake.
  ASSERT_TRUE(eventually([&] { return chat.frames(0).size() == 2; }));
}

// No ChatClient is created here, so the folder holds no socket to connect to.
TEST_F(Presence, NoChatClientIsReportedAndTheGameGoesOn) {
  DiscordClient::check();
  ASSERT_TRUE(eventually([&] { return traced("Disconnected! 0 : no chat client is running"); }));
  DiscordClient::changePresence("Still here", runtime::Dynamic());
  EXPECT_EQ(DiscordClient::options().details, "Still here");
}

TEST_F(Presence, LuaScriptsChangeThePresenceAndTheId) {
  const auto script =
      std::filesystem::temp_directory_path() / ("vorta-presence-" + std::to_string(::getpid()) + ".lua");
  // A script reads only inside its game folder, which is the temporary folder here.
  const std::filesystem::path root = runtime::sys::Sandbox::root();
  runtime::sys::Sandbox::setRoot(script.parent_path());
  // The inner braces close the file before the script object is made, so the whole text is on disk
  // when it is read.
  auto run = [&](const std::string& text) {
    { std::ofstream(script) << text; }
    runtime::make<vortalua::BopkinLua>(runtime::Dynamic(script.string()));
  };
  run("changeDiscordPresence('From Lua', 'a state', nil, false, 90000)");
  EXPECT_EQ(DiscordClient::options().details, "From Lua");
  EXPECT_EQ(DiscordClient::options().state.toString(), "a state");
  EXPECT_TRUE(DiscordClient::options().smallImageKey.isNull());
  EXPECT_EQ(DiscordClient::options().endTimestamp, 90);
  // The client was never started in this test, so the id is only stored and no restart follows.
  run("changeDiscordClientID('999')");
  EXPECT_EQ(DiscordClient::clientID(), "999");
  run("changeDiscordClientID()");
  EXPECT_EQ(DiscordClient::clientID(), DiscordClient::_defaultID);
  runtime::sys::Sandbox::setRoot(root);
  std::filesystem::remove(script);
}

}  // namespace

namespace {

using ModPresence = ContentFolder;

TEST_F(ModPresence, AModPackBringsItsOwnApplicationId) {
  // The id is static and may come from an earlier test, so it is set to a known value first.
  backend::DiscordClient::set_clientID(backend::DiscordClient::_defaultID);
  backend::Mods::currentModDirectory = "goodmod";
  backend::DiscordClient::loadModRPC();  // no "discordRPC": the id stays
  EXPECT_EQ(backend::DiscordClient::clientID(), backend::DiscordClient::_defaultID);
  // The id is unquoted on purpose: it is read as a number and must come back with all 18 digits,
  // not in exponent form.
  write("mods/goodmod/pack.json", R"({"name": "Good Mod", "discordRPC": 555000000000000000})");
  backend::DiscordClient::loadModRPC();
  EXPECT_EQ(backend::DiscordClient::clientID(), "555000000000000000");
  backend::DiscordClient::resetClientID();
  EXPECT_EQ(backend::DiscordClient::clientID(), backend::DiscordClient::_defaultID);
}

}  // namespace
