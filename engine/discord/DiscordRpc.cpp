/*
 * Keeps one process-wide rich-presence session behind a lock and moves it forward when the game
 * calls runCallbacks. That call connects if needed, sends the handshake, reads the waiting frames
 * and, once READY has arrived, sends the presence that was held back. updatePresence writes at
 * once when the session is ready and otherwise leaves the presence pending. Handler calls are
 * collected as events while the lock is held and run after it is released.
 */
#include "discord/DiscordRpc.h"

#include <unistd.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "discord/IpcConnection.h"

namespace discord {

namespace {

// Everything below the lock is read and written only with it held.
struct State {
  std::recursive_mutex lock;
  bool initialized = false;
  std::string appId;
  Handlers handlers;
  IpcConnection ipc;
  bool handshaken = false;  // READY received
  bool reportedDown = false;
  // Holds just the newest unsent presence; a later one replaces it.
  std::optional<Presence> pending;
  int nonce = 0;
  std::chrono::steady_clock::time_point nextAttempt{};
};

State& state() {
  static State* s = new State();  // outlives every thread that may still call in
  return *s;
}

// Handlers are called without the lock held, so they may call back in.
using Event = std::function<void()>;

// The caller holds the lock. Events are only appended here, for the caller to run later.
void connectIfNeeded(State& s, std::vector<Event>& events) {
  if (s.ipc.isOpen()) return;
  auto now = std::chrono::steady_clock::now();
  if (now < s.nextAttempt) return;
  // Set before the attempt, so a failed one also waits: with calls at 0, 1 and 5 seconds, the
  // first and the last try to connect.
  s.nextAttempt = now + std::chrono::seconds(5);
  s.handshaken = false;
  if (!s.ipc.open()) {
    if (!s.reportedDown) {
      s.reportedDown = true;
      // The handler is copied into the event, because the stored one may be replaced or cleared
      // before the event runs.
      if (auto h = s.handlers.disconnected) events.push_back([h] { h(0, "no chat client is running"); });
    }
    return;
  }
  // Sending this doesn't make the session ready; handshaken stays false until the client answers
  // READY.
  nlohmann::json hello = {{"v", 1}, {"client_id", s.appId}};
  s.ipc.write(IpcConnection::Handshake, hello.dump());
}

}  // namespace

// Empty texts and zero timestamps are left out of the JSON, and so are the assets and timestamps
// objects when nothing went into them.
std::string DiscordRpc::activityCommand(const Presence& p, int pid, int nonce) {
  nlohmann::json activity = nlohmann::json::object();
  if (!p.details.empty()) activity["details"] = p.details;
  if (!p.state.empty()) activity["state"] = p.state;
  nlohmann::json assets = nlohmann::json::object();
  if (!p.largeImageKey.empty()) assets["large_image"] = p.largeImageKey;
  if (!p.largeImageText.empty()) assets["large_text"] = p.largeImageText;
  if (!p.smallImageKey.empty()) assets["small_image"] = p.smallImageKey;
  if (!assets.empty()) activity["assets"] = assets;
  nlohmann::json times = nlohmann::json::object();
  if (p.startTimestamp) times["start"] = p.startTimestamp;
  if (p.endTimestamp) times["end"] = p.endTimestamp;
  if (!times.empty()) activity["timestamps"] = times;
  nlohmann::json cmd = {
      {"cmd", "SET_ACTIVITY"}, {"args", {{"pid", pid}, {"activity", activity}}}, {"nonce", std::to_string(nonce)}};
  return cmd.dump();
}

// Opens no socket itself: it drops the old connection and clears the retry time, so the next
// runCallbacks tries at once. A pending presence is kept, so one set before this call is still
// sent after READY.
void DiscordRpc::initialize(const std::string& applicationId, Handlers handlers) {
  State& s = state();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  s.ipc.close();
  s.initialized = true;
  s.appId = applicationId;
  s.handlers = std::move(handlers);
  s.handshaken = false;
  s.reportedDown = false;
  s.nextAttempt = {};
}

void DiscordRpc::updatePresence(const Presence& presence) {
  State& s = state();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  s.pending = presence;
  if (s.initialized && s.handshaken && s.ipc.isOpen()) {
    s.ipc.write(IpcConnection::Frame, activityCommand(presence, static_cast<int>(::getpid()), ++s.nonce));
    s.pending.reset();
  }
}

void DiscordRpc::runCallbacks() {
  std::vector<Event> events;
  State& s = state();
  {
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (!s.initialized) return;
    connectIfNeeded(s, events);
    IpcConnection::Opcode op;
    std::string body;
    // Takes all complete frames that have arrived; a partial one stays in the connection for a
    // later call.
    while (s.ipc.read(op, body)) {
      if (op == IpcConnection::Ping) {
        s.ipc.write(IpcConnection::Pong, body);
        continue;
      }
      if (op == IpcConnection::Close) {
        s.ipc.close();
        break;
      }
      // With the last argument false a parse error gives a discarded value instead of an
      // exception, and such a frame is skipped.
      auto msg = nlohmann::json::parse(body, nullptr, false);
      if (msg.is_discarded() || !msg.is_object()) continue;
      std::string evt = msg.value("evt", "");
      if (evt == "READY") {
        s.handshaken = true;
        s.reportedDown = false;
        if (auto h = s.handlers.ready) events.push_back([h] { h(); });
      } else if (evt == "ERROR") {
        int code = 0;
        std::string text;
        if (msg.contains("data") && msg["data"].is_object()) {
          code = msg["data"].value("code", 0);
          text = msg["data"].value("message", "");
        }
        if (auto h = s.handlers.errored) events.push_back([h, code, text] { h(code, text); });
      }
    }
    // Reached after a failed read or write, or after a Close frame ended a ready session.
    // reportedDown keeps repeated failures to one disconnected event until READY or initialize
    // clears it.
    if (!s.ipc.isOpen() && (s.ipc.broken() || s.handshaken)) {
      s.handshaken = false;
      if (!s.reportedDown) {
        s.reportedDown = true;
        if (auto h = s.handlers.disconnected) events.push_back([h] { h(1, "the chat client closed the connection"); });
      }
    }
    // Placed after the read loop so that a READY read in this call lets the waiting presence go
    // out in the same call.
    if (s.pending && s.handshaken && s.ipc.isOpen()) {
      s.ipc.write(IpcConnection::Frame, activityCommand(*s.pending, static_cast<int>(::getpid()), ++s.nonce));
      s.pending.reset();
    }
  }
  // The events live in this call's own list, so a handler may call updatePresence or shutdown
  // without disturbing the loop.
  for (auto& e : events) e();
}

void DiscordRpc::shutdown() {
  State& s = state();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  if (s.ipc.isOpen()) s.ipc.write(IpcConnection::Close, "{}");
  s.ipc.close();
  s.initialized = false;
  s.handshaken = false;
  s.handlers = {};
  s.pending.reset();  // a presence left unsent is not shown by the next session
}

bool DiscordRpc::connected() {
  State& s = state();
  std::lock_guard<std::recursive_mutex> g(s.lock);
  return s.handshaken && s.ipc.isOpen();
}

}  // namespace discord
