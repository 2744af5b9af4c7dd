#pragma once
// Script functions for the scripts' own text labels: made under a tag (hidden until
// added), changed and read back by tag, shown on the screen and removed.
#include <string>

namespace flixel::text {
class FlxText;
}

namespace vortalua {

class FunctionTable;

class TextFunctions {
 public:
  static void implement(FunctionTable& table);
  // The text a tag names (a script text, else a text member of the play state), or null
  // with the function's "doesn't exist" report.
  static flixel::text::FlxText* find(const char* function, const std::string& tag);
};

}  // namespace vortalua
