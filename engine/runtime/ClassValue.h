#pragma once
// A registered class seen as a value (what `Std`, `Math` or `Type.resolveClass("a.B")`
// give a script): its statics are its fields. One value per class, so classes compare
// by identity.
#include "runtime/ClassInfo.h"
#include "runtime/Dynamic.h"

namespace runtime {

class ClassValue : public Object {
 public:
  // The value of a class; null for a null class.
  static Ref<ClassValue> of(const ClassInfo* info);
  // The value of the class registered under that dotted name, or null.
  static Ref<ClassValue> find(std::string_view dotted);
  const ClassInfo* info() const { return info_; }

  Dynamic getField(std::string_view name) override;
  void setField(std::string_view name, const Dynamic& value) override;
  bool hasField(std::string_view name) const override;
  Dynamic callMethod(std::string_view name, Args args) override;
  void fieldNames(std::vector<std::string>& out) const override;
  std::string toString() const override;

 private:
  explicit ClassValue(const ClassInfo* info) : info_(info) {}
  const ClassInfo* info_;
};

}  // namespace runtime
