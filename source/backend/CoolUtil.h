#pragma once
// Small text, number and colour helpers used all over the game.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace backend {

class CoolUtil {
 public:
  // Whitespace for these helpers: codes 9 to 13 and the space.
  static std::string trim(std::string_view text);
  // The same part of the text without copying it.
  static std::string_view trimmed(std::string_view text);
  // Splits at every occurrence of the separator (an empty text gives one empty piece).
  static std::vector<std::string> split(std::string_view text, std::string_view separator);

  // The file's lines, trimmed; a library prefix ("shared:") is dropped. A missing or
  // unreadable file gives no lines. `scriptAction` as for GameFiles::readText.
  static std::vector<std::string> coolTextFile(std::string_view path, std::string_view scriptAction = {});
  static std::vector<std::string> listFromString(std::string_view text);
  static std::string capitalize(std::string_view text);
  static double floorDecimal(double value, int decimals);
  static double quantize(double value, double snap);
  static std::vector<int> numberArray(int max, int min = 0);
  // A 32-bit ARGB colour read from text, opaque white when it cannot be read.
  static uint32_t colorFromString(std::string_view text);
  // The most frequent colour of the frame-sized rectangle at the top left of a sprite's
  // graphic (opaque black never counts). Opaque black for anything that is no sprite.
  static uint32_t dominantColor(const runtime::Dynamic& sprite);
  // "<company>/<file as a save name>" from the build meta.
  static std::string getSavePath();
  // Opens the link (with "http://" put in front when it has no scheme) in the browser.
  static void browserLoad(std::string_view link);
  // browserLoad asked by the running script: each start of a browser is a program, so
  // after a script's first link its next opens only scriptLinkGap seconds later, and a
  // link longer than maxScriptLink bytes never; a refusal is one line. The game's own
  // calls (menus, links outside script work) go straight to browserLoad.
  static void scriptBrowserLoad(std::string_view link);
  static double scriptLinkGap;
  static std::size_t maxScriptLink;

  // The platform's "open this link in a new browser window". By default the engine's
  // lime.system.System.openURL, else xdg-open started directly (no shell, so the link
  // cannot become a command).
  static std::function<void(const std::string& link)> openLink;
};

}  // namespace backend
