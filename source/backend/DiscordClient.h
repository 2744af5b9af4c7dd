#pragma once
// Rich presence: what the player is doing, shown by the local chat client. A worker
// thread connects and runs the library's call-backs every 2 seconds while the
// application id stays the same; every screen updates the presence record. The record,
// the id and the library calls are shared with the worker and guarded by one lock.
#include <cstdint>
#include <string>

#include "runtime/Dynamic.h"

namespace vortalua {
class FunctionTable;
}

namespace backend {

class DiscordClient {
 public:
  struct Options {
    std::string details = "In the Menus";
    runtime::Dynamic state;
    std::string largeImageKey = "icon";
    std::string largeImageText = "Vorta Engine";
    runtime::Dynamic smallImageKey;
    int64_t startTimestamp = 0;  // seconds since 1970
    int64_t endTimestamp = 0;
  };

  static bool isInitialized;
  static const std::string _defaultID;

  static std::string clientID();
  static std::string set_clientID(const std::string& id);
  static Options options();

  static void check();
  static void start();
  static void shutdown();
  static void initialize();
  static void onReady();
  static void onError(int code, const std::string& message);
  static void onDisconnected(int code, const std::string& message);
  // endOffset: milliseconds after the start time; 0 or less is taken as the end time.
  static void changePresence(const std::string& details, const runtime::Dynamic& state,
                             const runtime::Dynamic& smallImageKey = {}, bool hasStartTimestamp = false,
                             double endOffset = 0);
  static void loadModRPC();
  static void resetClientID();
  static void addLuaCallbacks(vortalua::FunctionTable& table);

  // Called when the window closes: shuts the library down once per start that asked.
  static void windowClosed();
  // Seconds between two runs of the call-backs (2; tests shorten it).
  static double callbackInterval;
};

}  // namespace backend
