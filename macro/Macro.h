#pragma once
// Build-time knowledge handed to script hosts at run time: where the compile-defines
// file lies and which compile-time library classes a script may never hold.
#include <map>
#include <string>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace macro {

class Macro {
 public:
  // The system name starts with "win" (any case).
  static bool& isWindows();
  // The eight compile-time classes, as class values; scripts may replace the list.
  static runtime::Ref<runtime::Array>& macroClasses();
  // "defines.thk" in the home folder (USERPROFILE on Windows, else HOME), with exactly
  // one separator before it; empty when the home variable is not set.
  static std::string get_definePath();
  // Whether v is one of macroClasses (by identity).
  static bool isMacroClass(const runtime::Dynamic& v);

  // Reads the defines file into the table and deletes it (that file only). A missing
  // file (or home folder) gives the four built-in defines. A file that cannot be deleted
  // is still read, and the failure is a trace line.
  static void loadDefines(std::map<std::string, std::string>& table);
  // The table made of a defines file's text.
  static void parseDefines(const std::string& text, std::map<std::string, std::string>& table);
};

}  // namespace macro
