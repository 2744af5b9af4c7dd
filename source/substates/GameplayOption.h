#pragma once
// One row of the gameplay-modifiers menu: which modifier it is (name, key, kind,
// default, bounds, step, display format, hold speed) and the text that shows its value.
// It keeps no value of its own: reads and writes go straight to the settings' gameplay
// map under its key.
#include <string>

#include "objects/Alphabet.h"
#include "runtime/Object.h"
#include "runtime/TypedArray.h"

namespace substates {

class GameplayOption : public runtime::Object {
  VORTA_CLASS(GameplayOption)

  using StringList = runtime::TypedArray<std::string>;

  // The default a row is given when the caller gives none.
  static constexpr const char* kNoDefault = "null variable value";

  GameplayOption(const std::string& name, const std::string& variable, const std::string& type = "bool",
                 const runtime::Dynamic& defaultValue = runtime::Dynamic(kNoDefault),
                 const runtime::Ref<StringList>& options = {});

  runtime::Dynamic getValue() const;
  void setValue(const runtime::Dynamic& value);
  void change();
  void setChild(objects::Alphabet* text);
  runtime::Dynamic get_text() const;
  runtime::Dynamic set_text(const std::string& text);
  // The kind, lower-cased and trimmed with its aliases resolved, stored back.
  std::string get_type();

  runtime::Ref<objects::Alphabet> child;
  runtime::Dynamic onChange;
  std::string type = "bool";
  bool showBoyfriend = false;
  double scrollSpeed = 50;
  std::string variable;
  runtime::Dynamic defaultValue;
  int curOption = 0;
  runtime::Ref<StringList> options;
  runtime::Dynamic changeValue = runtime::Dynamic(1);
  runtime::Dynamic minValue;
  runtime::Dynamic maxValue;
  int decimals = 1;
  std::string displayFormat = "%v";
  std::string name = "Unknown";
};

}  // namespace substates
