/*
 * Binds one settings field to one menu row, going to the live settings record by field name
 * whenever the value is read or written. The constructor looks up the default, fills a setting
 * that is still null, and then derives the choice index or the percent limits from the stored
 * value. Writing a value and announcing it are separate steps: setValue stores it, and change runs
 * the callback. The registration at the end lets scripts build and edit the same rows by name.
 */
#include "options/Option.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "backend/ClientPrefs.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/StringTools.h"

namespace options {

using backend::ClientPrefs;
using runtime::Dynamic;

namespace {

// A missing record reads as null, the same as a null field, so callers need only one check.
Dynamic fieldOf(runtime::Object* record, const std::string& name) {
  return record ? record->getField(name) : Dynamic();
}

// The search resumes after the inserted text, so a replacement that itself contains the searched
// text cannot loop. The searched text must not be empty.
void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

Option::Option(const std::string& name, const Dynamic& description, const std::string& variable, const Dynamic& type,
               const runtime::Ref<Choices>& options)
    : type(type.isNull() ? std::string("bool") : type.toString()),
      variable(variable),
      options(options),
      description(description.isNull() ? std::string() : description.toString()),
      name(name) {
  defaultValue = fieldOf(ClientPrefs::defaultData.get(), variable);
  // A default that never got a value stands in for its type's plain value.
  if (!defaultValue.isNull() && defaultValue.toString() == "null variable value") {
    // A percent row falls back to 1, which displays as 100; a string row takes its first choice,
    // or empty text when it has none.
    if (this->type == "bool")
      defaultValue = Dynamic(false);
    else if (this->type == "int" || this->type == "float")
      defaultValue = Dynamic(0);
    else if (this->type == "percent")
      defaultValue = Dynamic(1);
    else if (this->type == "string")
      defaultValue = Dynamic(options && options->length() > 0 ? options->items[0] : std::string());
  }
  // This must come before the choice lookup below, which reads the setting back and would
  // otherwise search for a null value.
  if (getValue().isNull()) setValue(defaultValue);

  if (this->type == "string") {
    const std::string current = getValue().toString();
    if (options) {
      // A stored value that is not among the choices leaves curOption at 0.
      auto at = std::find(options->items.begin(), options->items.end(), current);
      if (at != options->items.end()) curOption = static_cast<int>(at - options->items.begin());
    }
  } else if (this->type == "percent") {
    // The value is stored as a fraction from 0 to 1 and shown times 100: a stored 0.5 reads "50%",
    // and one step of 0.01 moves it by one point.
    displayFormat = "%v%";
    changeValue = Dynamic(0.01);
    minValue = Dynamic(0);
    maxValue = Dynamic(1);
    scrollSpeed = 0.5;
    decimals = 2;
  }
}

Dynamic Option::getValue() const { return fieldOf(ClientPrefs::data.get(), variable); }

// Returns the given value even when there is no settings record to write to. It does not run
// onChange.
Dynamic Option::setValue(const Dynamic& value) {
  if (ClientPrefs::data) ClientPrefs::data->setField(variable, value);
  return value;
}

// Callbacks that read the setting from the record need setValue to have run first.
void Option::change() {
  if (!onChange.isNull()) runtime::invoke(onChange);
}

Dynamic Option::get_text() const { return child ? Dynamic(child->text) : Dynamic(); }

Dynamic Option::set_text(const Dynamic& value) {
  if (child) child->set_text(value.isNull() ? std::string() : value.toString());
  return Dynamic();
}

// " FL " becomes "fl" and then "float". The text "bool" has no test of its own and comes out
// through the fallback.
std::string Option::kindOf(std::string_view text) {
  std::string t = runtime::StringTools::lower(runtime::StringTools::trim(runtime::String(text)).view());
  if (t == "fl") return "float";
  if (t == "integer") return "int";
  if (t == "str") return "string";
  if (t != "float" && t != "int" && t != "percent" && t != "string") return "bool";
  return t;
}

// Writes the normalised name back into the field, so an alias is gone after the first call.
std::string Option::get_type() {
  type = kindOf(type);
  return type;
}

std::string Option::displayText() const {
  Dynamic value = getValue();
  // get_type may rewrite the type field, hence the cast in a const method. An integer value stays
  // an integer when scaled, so 1 becomes 100.
  if (const_cast<Option*>(this)->get_type() == "percent")
    value = value.isInt() ? Dynamic(value.toInt() * 100) : Dynamic(value.toFloat() * 100);
  std::string text = displayFormat;
  replaceAll(text, "%v", value.toString());
  replaceAll(text, "%d", defaultValue.toString());
  return text;
}

}  // namespace options

VORTA_REGISTER(options::Option, "options.Option", runtime::Object) {
  using options::Option;
  using runtime::arg;
  using runtime::Dynamic;
  // A script's list arrives as a plain vector and is moved into a new Choices object; a null or
  // omitted list leaves the row without choices.
  b.ctor(
       [](const std::string& name, const Dynamic& description, const std::string& variable, const Dynamic& type,
          std::optional<std::vector<std::string>> options) {
         return runtime::make<Option>(name, description, variable, type,
                                      options ? Option::Choices::of(std::move(*options)) : nullptr);
       },
       arg("name"), arg("description"), arg("variable"), arg("type") = nullptr, arg("options") = nullptr)
      .field("child", &Option::child)
      .prop("text", &Option::get_text, &Option::set_text)
      .field("onChange", &Option::onChange)
      .prop("type", &Option::get_type, [](Option& o, const std::string& t) { o.type = t; })
      .field("scrollSpeed", &Option::scrollSpeed)
      .field("variable", &Option::variable)
      .field("defaultValue", &Option::defaultValue)
      .field("curOption", &Option::curOption)
      .field("options", &Option::options)
      .field("changeValue", &Option::changeValue)
      .field("minValue", &Option::minValue)
      .field("maxValue", &Option::maxValue)
      .field("decimals", &Option::decimals)
      .field("displayFormat", &Option::displayFormat)
      .field("description", &Option::description)
      .field("name", &Option::name)
      .method("getValue", &Option::getValue)
      .method("setValue", &Option::setValue)
      .method("change", &Option::change)
      .method("get_text", &Option::get_text)
      .method("set_text", &Option::set_text)
      .method("get_type", &Option::get_type);
}
