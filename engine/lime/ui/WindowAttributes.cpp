/*
 * Turns window settings given as text into fields of WindowAttributes. applyArguments strips the
 * prefix and splits each argument at its equals sign, then apply looks the name up as the title,
 * in the integer table and in the boolean table. The parse helpers write their result only on
 * success, so a refused setting keeps its earlier value. Arguments are taken in order, and the
 * last valid one for a field wins.
 */
#include "lime/ui/WindowAttributes.h"

#include <cctype>
#include <charconv>

#include "runtime/Trace.h"
#include "runtime/StringTools.h"

namespace lime::ui {

namespace {

bool parseInt(std::string_view v, int& out) {
  int n = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  // The whole text must be the number: "12px" stops early, and an empty or overflowing text sets
  // ec. from_chars also refuses leading spaces and a plus sign.
  if (ec != std::errc() || end != v.data() + v.size()) return false;
  out = n;
  return true;
}

bool parseBool(std::string_view v, bool& out) {
  if (v == "true" || v == "1") {
    out = true;
    return true;
  }
  if (v == "false" || v == "0") {
    out = false;
    return true;
  }
  return false;
}

}  // namespace

bool WindowAttributes::apply(std::string_view rawName, std::string_view value) {
  // The view below points into this string, so it must live as long as the lookups do.
  const std::string lowered = runtime::StringTools::lower(rawName);
  std::string_view name(lowered);
  if (name == "title") {
    title = std::string(value);
    return true;
  }
  struct IntSetting {
    const char* name;
    int WindowAttributes::*field;
    int min;
  };
  // The last column is the lowest value accepted: height -5 is refused, while x and y may be
  // negative for screens left of or above the main one. "fps" and "framerate" set the same field.
  // Numbers are decimal, so a red background is 16711680.
  static const IntSetting ints[] = {{"width", &WindowAttributes::width, 1},
                                    {"height", &WindowAttributes::height, 1},
                                    {"x", &WindowAttributes::x, -100000},
                                    {"y", &WindowAttributes::y, -100000},
                                    {"fps", &WindowAttributes::frameRate, 1},
                                    {"framerate", &WindowAttributes::frameRate, 1},
                                    {"background", &WindowAttributes::background, 0},
                                    {"antialiasing", &WindowAttributes::antialiasing, 0}};
  for (const auto& s : ints) {
    if (name != s.name) continue;
    // Parsed into a local first, because the range check can still refuse a number that parsed
    // well.
    int n = 0;
    if (!parseInt(value, n) || n < s.min) return false;
    this->*s.field = n;
    return true;
  }
  struct BoolSetting {
    const char* name;
    bool WindowAttributes::*field;
  };
  static const BoolSetting bools[] = {{"fullscreen", &WindowAttributes::fullscreen},
                                      {"resizable", &WindowAttributes::resizable},
                                      {"borderless", &WindowAttributes::borderless},
                                      {"vsync", &WindowAttributes::vsync},
                                      {"hidden", &WindowAttributes::hidden},
                                      {"maximized", &WindowAttributes::maximized},
                                      {"alwaysontop", &WindowAttributes::alwaysOnTop},
                                      {"minimized", &WindowAttributes::minimized},
                                      {"allowhighdpi", &WindowAttributes::allowHighDPI}};
  for (const auto& s : bools)
    if (name == s.name) return parseBool(value, this->*s.field);
  return false;
}

void WindowAttributes::applyArguments(const std::vector<std::string>& args) {
  static constexpr std::string_view prefix = "--window-";
  for (const std::string& arg : args) {
    std::string_view a(arg);
    // substr clamps to the text's length, so an argument shorter than the prefix simply fails to
    // match.
    if (a.substr(0, prefix.size()) != prefix) continue;
    a.remove_prefix(prefix.size());
    auto eq = a.find('=');
    std::string_view name = a.substr(0, eq);
    // Without an equals sign the whole rest is the name, so "--window-fullscreen" means true,
    // while "--window-width" is refused because "true" is no number. Only the first equals sign
    // splits, so a title may contain more of them.
    std::string_view value = eq == std::string_view::npos ? std::string_view("true") : a.substr(eq + 1);
    if (!apply(name, value)) runtime::trace("ignored window argument " + arg);
  }
}

}  // namespace lime::ui
