/*
 * Makes each menu row a thin view on the settings' gameplay map. The constructor settles a
 * default, stores it if the key is absent and adjusts the step and bounds to the kind; from then
 * on getValue and setValue go to the map each time, so two rows with one key share one value.
 * Writing a value neither refreshes the child text nor calls onChange: the caller does both. The
 * registration at the end offers the same members to scripts.
 */
#include "substates/GameplayOption.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "backend/ClientPrefs.h"
#include "options/Option.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringTools.h"

namespace substates {

using runtime::Dynamic;

namespace {

// Null while no settings are loaded; reads then give null and writes are dropped. The pointer is
// fetched anew for each call because the settings object can be replaced.
runtime::haxe::ds::StringMap* gameplayMap() {
  return backend::ClientPrefs::data ? backend::ClientPrefs::data->gameplaySettings.get() : nullptr;
}

}  // namespace

// The parameters hide the members of the same name, hence this-> wherever the settled default is
// meant. A null default counts as none given.
GameplayOption::GameplayOption(const std::string& name, const std::string& variable, const std::string& type,
                               const Dynamic& defaultValue, const runtime::Ref<StringList>& options)
    : type(type),
      variable(variable),
      defaultValue(defaultValue.isNull() ? Dynamic(kNoDefault) : defaultValue),
      options(options),
      name(name) {
  // The marker text stands for "no default". A percent row then gets 1, a number 0, and a string
  // row the first of its options. Kinds are compared here as the caller spelled them, before
  // get_type resolves aliases.
  if (this->defaultValue.isString() && this->defaultValue.toString() == kNoDefault) {
    if (type == "bool")
      this->defaultValue = Dynamic(false);
    else if (type == "float" || type == "int")
      this->defaultValue = Dynamic(0);
    else if (type == "percent")
      this->defaultValue = Dynamic(1);
    else if (type == "string")
      this->defaultValue = Dynamic(options && options->length() > 0 ? options->items.front() : std::string());
  }
  // A stored value wins over the default. This has to come before the option lookup below, which
  // reads the value back.
  if (getValue().isNull()) setValue(this->defaultValue);
  // The value is kept as a fraction from 0 to 1 and moves by 0.01, which is one percent on screen.
  if (type == "percent") {
    displayFormat = "%v%";
    changeValue = Dynamic(0.01);
    minValue = Dynamic(0);
    maxValue = Dynamic(1);
    scrollSpeed = 0.5;
    decimals = 2;
  } else if (type == "string" && options) {
    const std::string current = getValue().toString();
    // Points curOption at the stored choice: with "one" and "two" listed and "two" stored it
    // becomes 1. A stored text that is not listed leaves it at 0.
    auto at = std::find(options->items.begin(), options->items.end(), current);
    if (at != options->items.end()) curOption = static_cast<int>(at - options->items.begin());
  }
}

Dynamic GameplayOption::getValue() const {
  auto* map = gameplayMap();
  return map ? map->get(Dynamic(variable)) : Dynamic();
}

// Stores the value as given; minValue and maxValue are not applied here.
void GameplayOption::setValue(const Dynamic& value) {
  if (auto* map = gameplayMap()) map->set(Dynamic(variable), value);
}

void GameplayOption::change() {
  if (!onChange.isNull()) runtime::invoke(onChange);
}

void GameplayOption::setChild(objects::Alphabet* text) { child = runtime::Ref<objects::Alphabet>(text); }

Dynamic GameplayOption::get_text() const { return child ? Dynamic(child->text) : Dynamic(); }

Dynamic GameplayOption::set_text(const std::string& text) {
  if (child) child->set_text(text);
  return Dynamic();
}

// Not const, because it can write the resolved kind back: " str " trims to "str", differs from
// "string" and is replaced by it.
std::string GameplayOption::get_type() {
  std::string kind = options::Option::kindOf(type);
  // The four plain kinds keep the text as it was stored; aliases and unknown texts are
  // rewritten to their kind.
  std::string spelled = runtime::StringTools::lower(runtime::StringTools::trim(runtime::String(type)).view());
  if (kind == "bool" || spelled != kind) type = kind;
  return type;
}

}  // namespace substates

VORTA_REGISTER(substates::GameplayOption, "substates.GameplayOption", runtime::Object) {
  using runtime::arg;
  using substates::GameplayOption;
  // Omitted options become a null list, not an empty one, so the constructor skips the choice
  // lookup.
  b.ctor(
       [](const std::string& name, const std::string& variable, const std::string& type,
          const runtime::Dynamic& defaultValue, std::optional<std::vector<std::string>> options) {
         return runtime::make<GameplayOption>(name, variable, type, defaultValue,
                                              options ? GameplayOption::StringList::of(std::move(*options)) : nullptr);
       },
       arg("name"), arg("variable"), arg("type") = "bool", arg("defaultValue") = nullptr, arg("options") = nullptr)
      .field("child", &GameplayOption::child)
      .field("onChange", &GameplayOption::onChange)
      .prop("text", &GameplayOption::get_text, &GameplayOption::set_text)
      .prop("type", &GameplayOption::get_type, [](GameplayOption& o, std::string t) { o.type = t; })
      .field("showBoyfriend", &GameplayOption::showBoyfriend)
      .field("scrollSpeed", &GameplayOption::scrollSpeed)
      .field("variable", &GameplayOption::variable)
      .field("defaultValue", &GameplayOption::defaultValue)
      .field("curOption", &GameplayOption::curOption)
      .field("options", &GameplayOption::options)
      .field("changeValue", &GameplayOption::changeValue)
      .field("minValue", &GameplayOption::minValue)
      .field("maxValue", &GameplayOption::maxValue)
      .field("decimals", &GameplayOption::decimals)
      .field("displayFormat", &GameplayOption::displayFormat)
      .field("name", &GameplayOption::name)
      .method("getValue", &GameplayOption::getValue)
      .method("setValue", &GameplayOption::setValue)
      .method("change", &GameplayOption::change)
      .method("setChild", [](GameplayOption& o, objects::Alphabet* text) { o.setChild(text); })
      .method("get_text", &GameplayOption::get_text)
      .method("set_text",
              [](GameplayOption& o, runtime::Dynamic t) { return o.set_text(t.isNull() ? "" : t.toString()); })
      .method("get_type", &GameplayOption::get_type);
}
