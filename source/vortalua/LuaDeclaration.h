#pragma once
// The parameters of a game function for Lua scripts, written once beside its body as the
// signature the function reference shows: "tag: text, x: number = 0, loop: flag = false".
// Each parameter has a name, a kind and maybe a default. A default written as a literal
// of its kind ("text" in quotes, a number, true/false, {} for a list) is what a read of a
// missing or nil argument gives; any other words ("this song", "none") describe what the
// body does when the argument is left out, and the read gives the kind's empty value.
#include <string>
#include <string_view>
#include <vector>

namespace vortalua {

class LuaDeclaration {
 public:
  // text: any value's text form; number, integer (fraction dropped); flag; list: a Lua
  // table used as a list; table: a Lua table used as a map; any: passed on as it is.
  enum class Kind { Text, Number, Integer, Flag, List, Table, Any };

  // What a read needs comes first, then the texts.
  struct Param {
    Kind kind = Kind::Any;
    bool literal = false;  // the default is a value, not a description
    bool flag = false;     // the value of a literal default, by kind
    int integer = 0;
    double number = 0;
    std::string text;
    std::string name;
    std::string defaultText;  // as written after "= ", empty when none is written
  };

  // Parses a declaration; throws std::invalid_argument naming what is wrong.
  explicit LuaDeclaration(std::string_view text);
  // The parsed declaration of a literal, parsed once for the program's whole run: the
  // same text's address gives the same object, which is never freed.
  static const LuaDeclaration& of(const char* text);

  const std::string& text() const { return text_; }
  const std::vector<Param>& params() const { return params_; }
  static const char* kindName(Kind kind);

 private:
  std::string text_;
  std::vector<Param> params_;
};

}  // namespace vortalua
