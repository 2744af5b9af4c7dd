/*
 * Holds two process-wide settings, the Windows flag and the macro class list, as function-local
 * statics handed out by reference, so the registered properties can replace them. The rest handles
 * the defines file: get_definePath works out its place, loadDefines reads and deletes it, and
 * parseDefines turns its lines into entries. Once the file has been deleted, a later load gives
 * the built-in names unless a new file has been written.
 */
#include "macro/Macro.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/EReg.h"
#include "runtime/Registry.h"
#include "runtime/Sys.h"
#include "runtime/Trace.h"
#include "runtime/sys/RegularFile.h"

namespace macro {

using runtime::Dynamic;

// The system name is matched once, on the first call; after that the value changes only through
// the returned reference. Setting it also changes the home variable and separator that
// get_definePath uses.
bool& Macro::isWindows() {
  static bool value = runtime::make<runtime::EReg>("^win", "i")->match(runtime::String(runtime::Sys::systemName()));
  return value;
}

runtime::Ref<runtime::Array>& Macro::macroClasses() {
  static runtime::Ref<runtime::Array> list = [] {
    // The compile-time classes exist as empty classes, so that they have an identity
    // scripts could reach and the hosts can refuse.
    auto out = runtime::make<runtime::Array>();
    for (const char* name :
         {"haxe.macro.Compiler", "haxe.macro.Context", "haxe.macro.MacroStringTools", "haxe.macro.Printer",
          "haxe.macro.ComplexTypeTools", "haxe.macro.TypedExprTools", "haxe.macro.ExprTools", "haxe.macro.TypeTools"}) {
      const runtime::ClassInfo* c = runtime::Registry::instance().declareClass(name, nullptr);
      out->items.push_back(Dynamic(runtime::ClassValue::of(c)));
    }
    return out;
  }();
  return list;
}

bool Macro::isMacroClass(const Dynamic& v) {
  runtime::Object* o = v.asObject();
  // The registered setter can replace the list, so the list is tested as well; without one,
  // nothing matches.
  if (!o || !macroClasses()) return false;
  for (const Dynamic& c : macroClasses()->items)
    if (c.asObject() == o) return true;
  return false;
}

std::string Macro::get_definePath() {
  bool win = isWindows();
  const char* home = std::getenv(win ? "USERPROFILE" : "HOME");
  if (!home) return {};
  std::string path = home;
  char sep = win ? '\\' : '/';
  // "/home/u" and "/home/u/" both lead to "/home/u/defines.thk". empty() is tested first because
  // back() on an empty string is undefined.
  if (path.empty() || path.back() != sep) path += sep;
  return path + "defines.thk";
}

namespace {
// Codes 9 to 13 include the tab and the carriage return, so a line ending in "\r\n" leaves no
// stray character behind.
bool isTrimmed(char c) { return c == ' ' || (c >= 9 && c <= 13); }
}  // namespace

void Macro::parseDefines(const std::string& text, std::map<std::string, std::string>& table) {
  std::size_t start = 0;
  // The comparison is <= so that the text after the last newline counts as a line even when it is
  // empty: "mobile\n" gives "mobile" and "", and an empty text gives "" alone.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    std::size_t a = 0, b = line.size();
    while (a < b && isTrimmed(line[a])) ++a;
    while (b > a && isTrimmed(line[b - 1])) --b;
    // Only the ends of the whole line are trimmed; " n | v " gives the key "n " and the value "
    // v".
    line = line.substr(a, b - a);
    std::size_t bar = line.find('|');
    // A line without a bar is a flag with the value "1", and one bar splits name from value. With
    // two or more bars, as in "a|b|c", the line adds nothing. A repeated name keeps its last
    // value.
    if (bar == std::string::npos) {
      table[line] = "1";
    } else if (line.find('|', bar + 1) == std::string::npos) {
      table[line.substr(0, bar)] = line.substr(bar + 1);
    }
    start = end + 1;
  }
}

void Macro::loadDefines(std::map<std::string, std::string>& table) {
  std::string path = get_definePath();
  std::error_code ec;
  // With an error code the test answers false instead of throwing, so a folder of that name or an
  // unreachable path also leads to the built-in names.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
    for (const char* name : {"true", "haxe", "sys", "hscriptPos"}) table[name] = "1";
    return;
  }
  std::string why;
  std::optional<std::string> text = runtime::sys::RegularFile::read(path, why);
  // A file that is there but can't be read leaves the table as it was: no built-in names, and no
  // deletion.
  if (!text) {
    runtime::trace("Could not read the defines file " + path + ": " + why);
    return;
  }
  // Only the defines file itself is removed, never what a link might point to.
  if (!std::filesystem::remove(path, ec) || ec)
    runtime::trace("Could not delete the defines file " + path + ": " + (ec ? ec.message() : "not removed"));
  // Works on the text already in memory, so the outcome of the deletion doesn't matter here.
  parseDefines(*text, table);
}

}  // namespace macro

VORTA_REGISTER_STATIC(macro::Macro, "macro.Macro") {
  b.staticProp(
       "isWindows", [] { return macro::Macro::isWindows(); }, [](bool v) { macro::Macro::isWindows() = v; })
      .staticProp(
          "macroClasses", [] { return macro::Macro::macroClasses(); },
          [](runtime::Ref<runtime::Array> v) { macro::Macro::macroClasses() = v; })
      .staticProp("definePath", [] { return macro::Macro::get_definePath(); })
      .staticMethod("get_definePath", [] { return macro::Macro::get_definePath(); });
}
