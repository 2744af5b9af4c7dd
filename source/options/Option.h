#pragma once
// One row of an option list: a settings field named by `variable`, with the label,
// description, value type, step, bounds and choices the list needs to show and edit
// it. The row keeps no copy of the value; it reads and writes the live settings record
// by field name, so one row class serves every setting. It never saves.
#include <string>

#include "objects/Alphabet.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"
#include "runtime/TypedArray.h"

namespace options {

class Option : public runtime::Object {
  VORTA_CLASS(Option)

  using Choices = runtime::TypedArray<std::string>;

  Option(const std::string& name, const runtime::Dynamic& description, const std::string& variable,
         const runtime::Dynamic& type = {}, const runtime::Ref<Choices>& options = {});

  runtime::Dynamic getValue() const;
  runtime::Dynamic setValue(const runtime::Dynamic& value);
  void change();

  runtime::Dynamic get_text() const;
  runtime::Dynamic set_text(const runtime::Dynamic& value);
  // The type, normalised: aliases become their type name, anything unknown "bool".
  std::string get_type();
  // The kind a stored type text names, read trimmed and in any case: "int", "float",
  // "percent", "string" (with the aliases "integer", "fl" and "str"), else "bool".
  static std::string kindOf(std::string_view text);
  // The value text by `displayFormat`: "%v" the value (times 100 for a percent row),
  // "%d" the default.
  std::string displayText() const;

  runtime::Ref<objects::Alphabet> child;
  runtime::Dynamic onChange;
  std::string type = "bool";
  double scrollSpeed = 50;
  std::string variable;
  runtime::Dynamic defaultValue;
  int curOption = 0;
  runtime::Ref<Choices> options;
  runtime::Dynamic changeValue = runtime::Dynamic(1);
  runtime::Dynamic minValue;
  runtime::Dynamic maxValue;
  int decimals = 1;
  std::string displayFormat = "%v";
  std::string description;
  std::string name;
};

}  // namespace options
