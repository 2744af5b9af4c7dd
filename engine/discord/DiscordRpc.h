#pragma once
// The rich-presence library's four calls: initialise with an application id and
// handlers, update the presence, run the pending call-backs, shut down. Connection and
// socket work happens inside runCallbacks; every call is safe from any thread.
#include <cstdint>
#include <functional>
#include <string>

namespace discord {

struct Presence {
  std::string details;
  std::string state;
  std::string largeImageKey;
  std::string largeImageText;
  std::string smallImageKey;
  int64_t startTimestamp = 0;  // seconds since 1970; 0 = none
  int64_t endTimestamp = 0;
};

struct Handlers {
  std::function<void()> ready;
  std::function<void(int code, const std::string& message)> disconnected;
  std::function<void(int code, const std::string& message)> errored;
};

class DiscordRpc {
 public:
  static void initialize(const std::string& applicationId, Handlers handlers);
  static void updatePresence(const Presence& presence);
  static void runCallbacks();
  static void shutdown();
  static bool connected();
  // The JSON of a SET_ACTIVITY command (shared with the tests' fake chat client).
  static std::string activityCommand(const Presence& presence, int pid, int nonce);
};

}  // namespace discord
