/*
 * Builds a shape from an example value and tests other values against it. Building and testing
 * both recurse through lists and maps, and the describing methods word the expected and the actual
 * side alike for messages. A shape is not altered once it is built, so copies can share the
 * element shape through a pointer to const.
 */
#include "backend/SaveShape.h"

#include <cmath>

#include "backend/GameSave.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/haxe/IMap.h"

namespace backend {

using runtime::Dynamic;

namespace {
// A number that cannot be a score or a setting (NaN, infinity) is not a number here.
bool finiteNumber(const Dynamic& v) { return v.isNumber() && std::isfinite(v.toFloat()); }
}  // namespace

SaveShape SaveShape::of(const Dynamic& example) {
  if (example.isBool()) return SaveShape(Kind::Bool);
  if (example.isNumber()) return SaveShape(Kind::Number);
  if (example.isString()) return SaveShape(Kind::Text);
  if (auto* list = example.as<runtime::ArrayBase>()) {
    SaveShape shape(Kind::List);
    // The first element alone decides: [1, "a"] gives a list of numbers, which the example itself
    // would not fit. An empty list leaves each_ null, so a list with elements of every kind fits.
    if (list->length() > 0) shape.each_ = std::make_shared<const SaveShape>(of(list->at(0)));
    return shape;
  }
  if (isTable(example)) {
    SaveShape shape(Kind::Map);
    GameSave::forEachEntry(example, [&](const Dynamic& key, const Dynamic& value) {
      shape.entries_.emplace_back(key.toString(), of(value));
    });
    return shape;
  }
  // Whatever is no flag, number, text, list or table, such as a function, becomes Any and so puts
  // no limit on the value.
  return SaveShape();
}

SaveShape SaveShape::mapOf(const SaveShape& entry) {
  SaveShape shape(Kind::Map);
  shape.each_ = std::make_shared<const SaveShape>(entry);
  return shape;
}

bool SaveShape::isTable(const Dynamic& value) {
  return value.asObject() && !value.as<runtime::ArrayBase>() && !value.as<runtime::Function>();
}

bool SaveShape::fits(const Dynamic& value) const {
  switch (kind_) {
    case Kind::Any:
      return true;
    case Kind::Bool:
      return value.isBool();
    case Kind::Number:
      return finiteNumber(value);
    case Kind::Text:
      return value.isString();
    case Kind::List: {
      auto* list = value.as<runtime::ArrayBase>();
      if (!list) return false;
      for (int i = 0; each_ && i < list->length(); ++i)
        if (!each_->fits(list->at(i))) return false;
      return true;
    }
    case Kind::Map:
      break;
  }
  if (!isTable(value)) return false;
  bool fit = true;
  // The callback cannot stop the walk, so fit carries a mismatch to the end and the && skips
  // further tests.
  GameSave::forEachEntry(value, [&](const Dynamic& key, const Dynamic& entry) {
    if (each_) {
      fit = fit && each_->fits(entry);
      return;
    }
    // Named entries are checked only when the value has them. For the example {"a": 1}, {"b": "x"}
    // fits and {"a": "x"} does not.
    for (const auto& [name, shape] : entries_)
      if (name == key.toString()) fit = fit && shape.fits(entry);
  });
  return fit;
}

std::string SaveShape::describe() const {
  switch (kind_) {
    case Kind::Any:
      return "any value";
    case Kind::Bool:
      return "a flag";
    case Kind::Number:
      return "a number";
    case Kind::Text:
      return "text";
    case Kind::List:
      return each_ ? "a list of " + each_->plural() : "a list";
    case Kind::Map:
      break;
  }
  return each_ ? "a map of " + each_->plural() : "a map";
}

std::string SaveShape::plural() const {
  // Indexed by Kind, so the words must stay in the order of the enum.
  static constexpr const char* names[] = {"values", "flags", "numbers", "texts", "lists", "maps"};
  return names[static_cast<int>(kind_)];
}

std::string SaveShape::describeValue(const Dynamic& value) {
  if (value.isNull()) return "null";
  if (value.isBool()) return "a flag";
  if (value.isNumber()) return finiteNumber(value) ? "a number" : "a number that is not finite";
  if (value.isString()) return "text";
  if (value.as<runtime::ArrayBase>()) return "a list";
  if (value.as<runtime::Function>()) return "a function";
  return value.as<runtime::haxe::IMap>() ? "a map" : "a record";
}

}  // namespace backend
