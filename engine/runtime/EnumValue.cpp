/*
 * Looks up constructors by name, compares enum values by content and writes them as text.
 */
#include "runtime/EnumValue.h"

namespace runtime {

int EnumInfo::indexOf(std::string_view ctor) const {
  for (size_t i = 0; i < constructors.size(); ++i)
    if (constructors[i].name == ctor) return static_cast<int>(i);
  return -1;
}

bool EnumValue::sameAs(const EnumValue& o) const {
  if (type != o.type || index != o.index || params.size() != o.params.size()) return false;
  for (size_t i = 0; i < params.size(); ++i) {
    const Dynamic& a = params[i];
    const Dynamic& b = o.params[i];
    auto* ea = a.as<EnumValue>();
    auto* eb = b.as<EnumValue>();
    // Nested enum values are compared by content as well, so two separately made values with equal
    // parameters are the same at any depth.
    if (ea && eb ? !ea->sameAs(*eb) : !a.equals(b)) return false;
  }
  return true;
}

std::string EnumValue::toString() const {
  std::string out = type->textPrefix + name();
  if (!params.empty()) {
    out += "(";
    // Commas have no space after them: a constructor Move with 1 and 2 prints as "Move(1,2)" after
    // any prefix.
    for (size_t i = 0; i < params.size(); ++i) {
      if (i) out += ",";
      out += params[i].toString();
    }
    out += ")";
  }
  return out;
}

const ClassInfo* EnumValue::classInfo() const { return nullptr; }

}  // namespace runtime
