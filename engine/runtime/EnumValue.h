#pragma once
// Enumerations that scripts see by dotted name, and their values (a constructor with
// optional parameters).
#include <string>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

struct EnumInfo {
  std::string name;  // dotted
  struct Constructor {
    std::string name;
    int params = 0;
    // Trailing parameters a direct call may leave out (they read as null), as the
    // language's optional constructor arguments; creation by reflection still wants all.
    int optional = 0;
  };
  std::vector<Constructor> constructors;
  // Put before a value's name in its text form, for enums whose values print as
  // "Type.VALUE" (empty: the name alone).
  std::string textPrefix;
  int indexOf(std::string_view ctor) const;
};

class EnumValue : public Object {
 public:
  EnumValue(const EnumInfo* type, int index, std::vector<Dynamic> params = {})
      : type(type), index(index), params(std::move(params)) {}
  const EnumInfo* type;
  int index;
  std::vector<Dynamic> params;

  std::string name() const { return type->constructors.at(index).name; }
  bool sameAs(const EnumValue& o) const;
  std::string toString() const override;
  const ClassInfo* classInfo() const override;
};

}  // namespace runtime
