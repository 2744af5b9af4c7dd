#pragma once
// The arguments a script-callable function receives, by position, read the way the
// script functions take them: a missing or nil argument gives the default; numbers
// reach integers with the fraction dropped (saturating); a Boolean is true when it is
// true or a number whose integer form is not 0; text takes any value's text form.
#include <string>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "vortalua/LuaValue.h"

namespace vortalua {

class LuaArgs {
 public:
  explicit LuaArgs(runtime::Args args) : args_(args) {}

  size_t size() const { return args_.size(); }
  const runtime::Dynamic& value(size_t i) const {
    static const runtime::Dynamic null;
    return i < args_.size() ? args_[i] : null;
  }
  bool missing(size_t i) const { return value(i).isNull(); }
  // Null stays null (as a Dynamic); for plain text use text().
  runtime::Dynamic textValue(size_t i) const {
    const auto& v = value(i);
    return v.isNull() || v.isString() ? v : runtime::Dynamic(v.toString());
  }
  std::string text(size_t i, const std::string& def = "") const {
    const auto& v = value(i);
    return v.isNull() ? def : v.isString() ? std::string(v.asString().view()) : v.toString();
  }
  double number(size_t i, double def = 0) const {
    const auto& v = value(i);
    return v.isNull() ? def : v.toFloat();
  }
  int integer(size_t i, int def = 0) const {
    const auto& v = value(i);
    if (v.isNull()) return def;
    return v.isFloat() ? LuaValue::toInt(v.asFloat()) : v.toInt();
  }
  bool flag(size_t i, bool def = false) const {
    const auto& v = value(i);
    if (v.isNull()) return def;
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return integer(i) != 0;
    return v.truthy();
  }
  runtime::ArrayBase* list(size_t i) const { return value(i).as<runtime::ArrayBase>(); }
  // A list argument, or a new empty list.
  runtime::Ref<runtime::ArrayBase> listOrEmpty(size_t i) const {
    if (auto* l = list(i)) return runtime::Ref<runtime::ArrayBase>(l);
    return runtime::make<runtime::Array>();
  }

 private:
  runtime::Args args_;
};

}  // namespace vortalua
