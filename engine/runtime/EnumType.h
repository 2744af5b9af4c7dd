#pragma once
// A registered enumeration seen as a value: its constructors are its fields. Constructors
// without parameters give one shared value each, so `==` on them works by identity, as
// the language expects; constructors with parameters read as functions making values.
#include <vector>

#include "runtime/EnumValue.h"

namespace runtime {

class EnumType : public Object {
 public:
  static Ref<EnumType> of(const EnumInfo* info);
  static Ref<EnumType> find(std::string_view dotted);
  const EnumInfo* info() const { return info_; }

  // The value of constructor `index` with those parameters; the shared one when the
  // constructor takes none. Raises a ScriptError on a bad index or parameter count.
  Ref<EnumValue> make(int index, std::vector<Dynamic> params = {});
  Ref<EnumValue> make(std::string_view ctor, std::vector<Dynamic> params = {});

  // The constructor index a value names: one of this enum's values (or a same-named
  // constructor of another), a constructor name, or a plain index; -1 for anything else
  // or an index out of range. C++ enums mirrored for scripts read their setters with it.
  static int indexOf(const EnumInfo* info, const Dynamic& value);

  // A direct constructor call (`E.Ctor(a)`): like make, with the optional trailing
  // parameters that were left out given as null.
  Ref<EnumValue> call(int index, Args args);

  Dynamic getField(std::string_view name) override;
  bool hasField(std::string_view name) const override;
  Dynamic callMethod(std::string_view name, Args args) override;
  void fieldNames(std::vector<std::string>& out) const override;
  std::string toString() const override { return info_->name; }

 private:
  explicit EnumType(const EnumInfo* info) : info_(info) {}
  const EnumInfo* info_;
  std::vector<Ref<EnumValue>> shared_;
};

}  // namespace runtime
