#pragma once
// The arguments a script-callable function receives, read by position as its
// declaration lists them: a missing or nil argument gives the declared default (or the
// kind's empty value: "", 0, false); numbers reach integers with the fraction dropped
// (saturating); a Boolean is true when it is true or a number whose integer form is not 0;
// text takes any value's text form. value() and missing() see an argument as it came.
//
// A body must read each argument as the kind its declaration gives it. Test programs set
// VORTA_LUA_ARG_KINDS=strict, and then a read of another kind, or of an argument the
// declaration does not list, stops the program with a message naming the function.
#include <string>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "vortalua/LuaDeclaration.h"
#include "vortalua/LuaValue.h"

namespace vortalua {

class LuaArgs {
 public:
  using Kind = LuaDeclaration::Kind;

  explicit LuaArgs(runtime::Args args, const LuaDeclaration* declaration = nullptr, const char* function = nullptr)
      : args_(args),
        params_(declaration ? declaration->params().data() : nullptr),
        declared_(declaration ? declaration->params().size() : 0),
        declaration_(declaration),
        function_(function),
        checked_(declaration && strict()) {}

  size_t size() const { return args_.size(); }
  const runtime::Dynamic& value(size_t i) const {
    static const runtime::Dynamic null;
    return i < args_.size() ? args_[i] : null;
  }
  bool missing(size_t i) const { return value(i).isNull(); }
  // Null stays null (as a Dynamic) unless a text is declared as the default; for plain
  // text use text().
  runtime::Dynamic textValue(size_t i) const {
    const auto& v = read(i, Kind::Text);
    if (v.isNull()) return literal(i) ? runtime::Dynamic(missingText(i)) : v;
    return v.isString() ? v : runtime::Dynamic(v.toString());
  }
  std::string text(size_t i) const {
    const auto& v = read(i, Kind::Text);
    if (v.isNull()) return missingText(i);
    return v.isString() ? std::string(v.asString().view()) : v.toString();
  }
  double number(size_t i) const {
    const auto& v = read(i, Kind::Number);
    return v.isNull() ? (literal(i) ? param(i)->number : 0.0) : v.toFloat();
  }
  int integer(size_t i) const {
    const auto& v = read(i, Kind::Integer);
    if (v.isNull()) return literal(i) ? param(i)->integer : 0;
    return toInteger(v);
  }
  bool flag(size_t i) const {
    const auto& v = read(i, Kind::Flag);
    if (v.isNull()) return literal(i) && param(i)->flag;
    if (v.isBool()) return v.asBool();
    if (v.isNumber()) return toInteger(v) != 0;
    return v.truthy();
  }
  // A present value as an integer argument reads: for a body that takes either kind.
  static int toInteger(const runtime::Dynamic& v) { return v.isFloat() ? LuaValue::toInt(v.asFloat()) : v.toInt(); }
  runtime::ArrayBase* list(size_t i) const { return read(i, Kind::List).as<runtime::ArrayBase>(); }
  // A list argument, or a new empty list.
  runtime::Ref<runtime::ArrayBase> listOrEmpty(size_t i) const {
    if (auto* l = list(i)) return runtime::Ref<runtime::ArrayBase>(l);
    return runtime::make<runtime::Array>();
  }

  const LuaDeclaration* declaration() const { return declaration_; }
  // Whether reads are checked against the declaration (VORTA_LUA_ARG_KINDS=strict).
  static bool strict() {
    static const bool on = readStrict();  // read at the first call, after main has set it
    return on;
  }

 private:
  const LuaDeclaration::Param* param(size_t i) const { return i < declared_ ? params_ + i : nullptr; }
  bool literal(size_t i) const {
    const auto* p = param(i);
    return p && p->literal;
  }
  const runtime::Dynamic& read(size_t i, Kind kind) const {
    if (checked_) check(i, kind);
    return value(i);
  }
  // The declared default of a text, out of the way of the reads of given values.
  std::string missingText(size_t i) const;
  void check(size_t i, Kind kind) const;
  static bool readStrict();

  runtime::Args args_;
  const LuaDeclaration::Param* params_;
  size_t declared_;
  const LuaDeclaration* declaration_;
  const char* function_;
  bool checked_;
};

}  // namespace vortalua
