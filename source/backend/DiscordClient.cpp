/*
 * Publishes a presence record through the Discord library and keeps the connection served from a
 * worker thread. check and start look at the player's setting, initialize launches the worker, and
 * the worker initializes the library and runs its call-backs until the generation or the
 * application id changes. changePresence stores the record and sends it at once, while onReady
 * sends the stored one when a connection becomes ready. Everything shared sits in one lock-guarded
 * object, and that lock must be free when shutdown waits for the workers.
 */
#include "backend/DiscordClient.h"

#include "vortalua/FunctionTable.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "backend/Mods.h"
#include "backend/Records.h"
#include "backend/ClientPrefs.h"
#include "discord/DiscordRpc.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "states/MainMenuState.h"

// The built-in application id is a build setting (CMake VORTA_DISCORD_APP_ID).
#ifndef VORTA_DISCORD_APP_ID
#error "VORTA_DISCORD_APP_ID is not set by the build"
#endif

namespace backend {

using runtime::Dynamic;

namespace {

// The id, the options, the generation, the workers and the listener count are read and written
// only with the lock held.
struct Shared {
  // Recursive: the library runs the ready handler inside runCallbacks, on the worker
  // that holds the lock, and the handler sends the record.
  std::recursive_mutex lock;
  // The plain std::condition_variable accepts only a std::unique_lock<std::mutex>, so the
  // recursive mutex needs the _any form.
  std::condition_variable_any wake;
  std::string clientID = DiscordClient::_defaultID;
  DiscordClient::Options options;
  // Bumped by every shutdown, so the workers of earlier starts leave their loops.
  unsigned generation = 0;
  std::vector<std::thread> workers;
  // Counts the starts since the window was last reported closed; start raises it and windowClosed
  // sets it back to 0.
  int closeListeners = 0;

  // Destroying a std::thread that is still joinable terminates the program, so the workers are
  // stopped before the vector goes.
  ~Shared() { stopWorkers(); }

  // Raises the generation and takes the threads out under the lock, then joins them without it. A
  // worker needs the lock to wake from its wait and see the new generation, so a caller that still
  // holds it would wait forever. Swapping the vector also means that two callers never join the
  // same thread.
  void stopWorkers() {
    std::vector<std::thread> done;
    {
      std::lock_guard<std::recursive_mutex> g(lock);
      ++generation;
      done.swap(workers);
    }
    wake.notify_all();
    // A thread cannot join itself. If a worker gets here, for example out of a library handler, it
    // is detached and leaves its loop by the generation check.
    for (auto& t : done)
      if (t.joinable() && t.get_id() != std::this_thread::get_id())
        t.join();
      else if (t.joinable())
        t.detach();
  }
};

Shared& shared() {
  static Shared s;
  return s;
}

std::string textOf(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }

discord::Presence presenceOf(const DiscordClient::Options& o) {
  discord::Presence p;
  p.details = o.details;
  p.state = textOf(o.state);
  p.largeImageKey = o.largeImageKey;
  p.largeImageText = o.largeImageText;
  p.smallImageKey = textOf(o.smallImageKey);
  p.startTimestamp = o.startTimestamp;
  p.endTimestamp = o.endTimestamp;
  return p;
}

void worker(unsigned generation) {
  Shared& s = shared();
  runtime::trace("Discord Client starting...");
  std::string workerID;
  {
    std::lock_guard<std::recursive_mutex> g(s.lock);
    if (s.generation != generation) return;  // shut down before this worker began
    discord::Handlers handlers;
    handlers.ready = &DiscordClient::onReady;
    handlers.errored = &DiscordClient::onError;
    handlers.disconnected = &DiscordClient::onDisconnected;
    discord::DiscordRpc::initialize(s.clientID, handlers);
    // The id is copied under the same lock that passed it to the library. If it changes before the
    // lock is taken again below, the loop sees the difference and does not run once.
    workerID = s.clientID;
  }
  runtime::trace("Discord Client started.");
  std::unique_lock<std::recursive_mutex> g(s.lock);
  auto current = [&] { return s.generation == generation && s.clientID == workerID; };
  while (current()) {
    discord::DiscordRpc::runCallbacks();
    auto interval = std::chrono::duration<double>(DiscordClient::callbackInterval);
    // Waiting gives up the lock, so other threads can update the presence between two runs. It
    // undoes a single level of locking, so this thread must hold the recursive lock exactly once
    // here. The condition ends the wait early on a shutdown or a new id instead of after the full
    // interval.
    s.wake.wait_for(g, interval, [&] { return !current(); });
  }
}

int64_t nowMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string engineVersion() { return states::MainMenuState::vortaEngineVersion; }

// Script functions of every Lua script.
}  // namespace

bool DiscordClient::isInitialized = false;
const std::string DiscordClient::_defaultID = VORTA_DISCORD_APP_ID;
double DiscordClient::callbackInterval = 2.0;

std::string DiscordClient::clientID() {
  std::lock_guard<std::recursive_mutex> g(shared().lock);
  return shared().clientID;
}

DiscordClient::Options DiscordClient::options() {
  std::lock_guard<std::recursive_mutex> g(shared().lock);
  return shared().options;
}

std::string DiscordClient::set_clientID(const std::string& id) {
  std::string previous;
  {
    std::lock_guard<std::recursive_mutex> g(shared().lock);
    previous = shared().clientID;
    shared().clientID = id;
  }
  shared().wake.notify_all();
  // Without a running client the id is only stored, and the next worker picks it up. Otherwise the
  // client is restarted, because a worker hands the id to the library once, when it begins. The
  // flag must be cleared in between, since start returns at once while it is set.
  if (previous != id && isInitialized) {
    shutdown();
    isInitialized = false;
    start();
    std::lock_guard<std::recursive_mutex> g(shared().lock);
    discord::DiscordRpc::runCallbacks();
  }
  return id;
}

void DiscordClient::resetClientID() { set_clientID(_defaultID); }

// Brings the client in line with the setting: on starts it unless it already runs, off stops it.
// Missing preferences count as off.
void DiscordClient::check() {
  if (ClientPrefs::data && ClientPrefs::data->discordRPC) {
    start();
    return;
  }
  if (isInitialized) shutdown();
  isInitialized = false;
}

void DiscordClient::start() {
  if (isInitialized || !ClientPrefs::data || !ClientPrefs::data->discordRPC) return;
  initialize();
  std::lock_guard<std::recursive_mutex> g(shared().lock);
  // Only this path counts a listener; a direct call of initialize launches a worker without one
  // and without asking the setting.
  ++shared().closeListeners;
}

void DiscordClient::initialize() {
  Shared& s = shared();
  {
    std::lock_guard<std::recursive_mutex> g(s.lock);
    // The worker gets the generation as it is now. If a shutdown comes before the thread has
    // begun, the numbers differ and it returns without touching the library.
    s.workers.emplace_back(worker, s.generation);
  }
  runtime::trace("Discord Client initialized");
  // Tells that a worker was launched, not that a connection exists.
  isInitialized = true;
}

// Leaves isInitialized as it is; check and set_clientID clear it themselves. The lock is released
// before stopWorkers, which joins threads that need it.
void DiscordClient::shutdown() {
  {
    std::lock_guard<std::recursive_mutex> g(shared().lock);
    discord::DiscordRpc::shutdown();
  }
  // The workers end with the client, so none is left behind once it is shut down.
  shared().stopWorkers();
}

void DiscordClient::windowClosed() {
  int listeners;
  {
    std::lock_guard<std::recursive_mutex> g(shared().lock);
    listeners = shared().closeListeners;
    shared().closeListeners = 0;
  }
  // The count is only compared with 0, so three starts still lead to one shutdown here.
  if (listeners > 0) shutdown();
}

void DiscordClient::onReady() {
  std::lock_guard<std::recursive_mutex> g(shared().lock);
  // A presence set before the connection was ready goes out at this point.
  discord::DiscordRpc::updatePresence(presenceOf(shared().options));
}

void DiscordClient::onError(int code, const std::string& message) {
  runtime::trace("Error! " + std::to_string(code) + " : " + message);
}

void DiscordClient::onDisconnected(int code, const std::string& message) {
  runtime::trace("Disconnected! " + std::to_string(code) + " : " + message);
}

void DiscordClient::changePresence(const std::string& details, const Dynamic& state, const Dynamic& smallImageKey,
                                   bool hasStartTimestamp, double endOffset) {
  // Times are computed in milliseconds and stored as whole seconds. A start of 1700000000500 with
  // an offset of 60000 gives 1700000000 and 1700000060. Without a start time the offset counts
  // from 0, so 90000 becomes 90.
  const int64_t start = hasStartTimestamp ? nowMilliseconds() : 0;
  const double end = endOffset > 0 ? static_cast<double>(start) + endOffset : endOffset;
  // One lock covers both filling and sending, so onReady cannot send a half-written record from
  // the worker.
  std::lock_guard<std::recursive_mutex> g(shared().lock);
  Options& o = shared().options;
  o.details = details;
  o.state = state;
  o.largeImageKey = "icon";
  o.largeImageText = "Engine Version: " + engineVersion();
  o.smallImageKey = smallImageKey;
  o.startTimestamp = start / 1000;
  o.endTimestamp = static_cast<int64_t>(end / 1000);
  discord::DiscordRpc::updatePresence(presenceOf(o));
}

void DiscordClient::loadModRPC() {
  Dynamic id = Records::get(Mods::getPack(), "discordRPC");
  // A pack without an id keeps the current one, even one set by another pack; resetClientID is
  // what brings the built-in id back.
  if (id.isNull()) return;
  std::string text = id.toString();
  // An id written as a bare number reads as a float; its text form would be "5.55e+17".
  // Whole numbers are written out in full (past 2^53 a pack must quote the id to keep
  // every digit).
  if (id.isFloat() && std::isfinite(id.asFloat()) && std::floor(id.asFloat()) == id.asFloat()) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", id.asFloat());
    text = digits;
  }
  if (text != clientID()) set_clientID(text);
}

void DiscordClient::addLuaCallbacks(vortalua::FunctionTable& table) {
  table
      .global("changeDiscordPresence",
              "details: text, state: text = none, smallImageKey: text = none, hasStartTimestamp: flag = false, "
              "endTimestamp: number = 0",
              [](const vortalua::LuaArgs& a) {
                changePresence(a.text(0), a.textValue(1), a.textValue(2), a.flag(3), a.number(4));
                return Dynamic();
              })
      .global("changeDiscordClientID", "id: text = the game's", [](const vortalua::LuaArgs& a) {
        // A call without an argument arrives as an empty text and restores the built-in id.
        const std::string id = a.text(0);
        set_clientID(id.empty() ? _defaultID : id);
        return Dynamic();
      });
}

}  // namespace backend

VORTA_REGISTER_STATIC(backend::DiscordClient, "backend.DiscordClient") {
  using backend::DiscordClient;
  using runtime::Dynamic;
  b.staticField("isInitialized", &DiscordClient::isInitialized)
      .staticField("_defaultID", &DiscordClient::_defaultID)
      .staticProp("clientID", &DiscordClient::clientID, &DiscordClient::set_clientID)
      .staticProp("_options",
                  [] {
                    // Each read builds a new record from a copy taken under the lock, so assigning
                    // to its fields does not change the presence.
                    DiscordClient::Options o = DiscordClient::options();
                    auto record = runtime::make<runtime::Anon>();
                    record->setField("details", Dynamic(o.details));
                    record->setField("state", o.state);
                    record->setField("largeImageKey", Dynamic(o.largeImageKey));
                    record->setField("largeImageText", Dynamic(o.largeImageText));
                    record->setField("smallImageKey", o.smallImageKey);
                    record->setField("startTimestamp", Dynamic(o.startTimestamp));
                    record->setField("endTimestamp", Dynamic(o.endTimestamp));
                    return Dynamic(record);
                  })
      .staticMethod("check", &DiscordClient::check)
      .staticMethod("start", &DiscordClient::start)
      .staticMethod("shutdown", &DiscordClient::shutdown)
      .staticMethod("initialize", &DiscordClient::initialize)
      .staticMethod("onReady", &DiscordClient::onReady)
      .staticMethod("onError", [](int code, std::string message) { DiscordClient::onError(code, message); })
      .staticMethod("onDisconnected",
                    [](int code, std::string message) { DiscordClient::onDisconnected(code, message); })
      .staticMethod("changePresence",
                    [](std::string details, Dynamic state, Dynamic small, bool start, double end) {
                      DiscordClient::changePresence(details, state, small, start, end);
                    })
      .staticMethod("loadModRPC", &DiscordClient::loadModRPC)
      .staticMethod("set_clientID", [](std::string id) { return DiscordClient::set_clientID(id); })
      .staticMethod("resetClientID", &DiscordClient::resetClientID)
      .staticMethod("addLuaCallbacks", [](const Dynamic& lua) {
        vortalua::FunctionTable table(vortalua::FunctionTable::scriptOf(lua, "DiscordClient.addLuaCallbacks"));
        DiscordClient::addLuaCallbacks(table);
      });
}
