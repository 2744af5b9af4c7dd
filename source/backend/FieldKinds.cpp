/*
 * Compares the fields of a loaded record with the kinds expected of them and reports those that do
 * not match. mismatches walks the expected fields, asks fits about each value and collects the
 * wording from wanted; check traces the result. Nothing is converted, removed or thrown.
 */
#include "backend/FieldKinds.h"

#include "runtime/Array.h"
#include "runtime/Object.h"
#include "runtime/Trace.h"

namespace backend {

using runtime::Dynamic;

namespace {

bool fits(const Dynamic& v, FieldKinds::Kind kind) {
  using Kind = FieldKinds::Kind;
  switch (kind) {
    case Kind::Text: return v.isString();
    case Kind::Number: return v.isNumber();
    case Kind::Bool: return v.isBool();
    // Unlike Bool, a Flag may also be written as a number, such as 0 or 1.
    case Kind::Flag: return v.isBool() || v.isNumber();
    case Kind::List: return v.as<runtime::ArrayBase>() != nullptr;
    case Kind::NumberList: {
      auto* list = v.as<runtime::ArrayBase>();
      if (!list) return false;
      // An empty list passes, since it holds nothing that is not a number.
      for (int i = 0; i < list->length(); ++i)
        if (!list->at(i).isNumber()) return false;
      return true;
    }
    case Kind::NumberPair: {
      auto* list = v.as<runtime::ArrayBase>();
      // Only the first two entries count, so [10, 20, "x"] passes.
      return list && list->length() >= 2 && list->at(0).isNumber() && list->at(1).isNumber();
    }
  }
  return false;
}

const char* wanted(FieldKinds::Kind kind) {
  using Kind = FieldKinds::Kind;
  switch (kind) {
    case Kind::Text: return "a text";
    case Kind::Number: return "a number";
    case Kind::Bool:
    case Kind::Flag: return "true or false";
    case Kind::List: return "a list";
    case Kind::NumberList: return "a list of numbers";
    case Kind::NumberPair: return "two numbers";
  }
  return "";
}

}  // namespace

std::string FieldKinds::mismatches(const Dynamic& record, std::initializer_list<Field> fields) {
  runtime::Object* object = record.asObject();
  // A list is an object too, so it has to be ruled out separately.
  if (!object || record.as<runtime::ArrayBase>()) return "the whole file (a record)";
  std::string out;
  for (const auto& [name, kind] : fields) {
    if (!object->hasField(name)) continue;
    Dynamic value = object->getField(name);
    // Absent and null fields are both accepted. A text in a Number field named "speed" adds "speed
    // (a number)".
    if (value.isNull() || fits(value, kind)) continue;
    if (!out.empty()) out += ", ";
    out += std::string(name) + " (" + wanted(kind) + ")";
  }
  return out;
}

void FieldKinds::check(const Dynamic& record, std::string_view what, std::string_view file,
                       std::initializer_list<Field> fields) {
  std::string wrong = mismatches(record, fields);
  if (!wrong.empty())
    runtime::trace(std::string(what) + " " + std::string(file) + " has wrong fields: " + wrong);
}

}  // namespace backend
