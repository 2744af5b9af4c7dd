/*
 * Implements the operations of Dynamic that depend on its kind: conversion to numbers, truth and
 * text, equality, and access to members by name. The kind decides which union member may be read,
 * so it is tested before the payload is touched. Objects answer through their virtual methods and
 * strings through the string helpers, while a member access or call on null raises a ScriptError.
 * Text for objects passes through objectText(), which tracks nesting per thread.
 */
#include "runtime/Dynamic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "runtime/ClassInfo.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/StringMethods.h"

namespace runtime {

Dynamic::Dynamic(int64_t i) noexcept {
  if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max()) {
    kind_ = Kind::Int;
    i_ = static_cast<int32_t>(i);
  } else {
    // 2147483648 is the first positive value to land here. A double holds integers exactly up to
    // 2^53; larger ones may be rounded.
    kind_ = Kind::Float;
    f_ = static_cast<double>(i);
  }
}

std::string numberToString(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return "0";  // also -0
  char buf[40];
  // Fifteen digits hide the usual binary rounding noise: 0.1 + 0.2 prints as 0.3. Two different
  // Floats can therefore share the same text.
  std::snprintf(buf, sizeof buf, "%.15g", v);
  return buf;
}

double Dynamic::toFloat() const noexcept {
  switch (kind_) {
    case Kind::Int:
      return i_;
    case Kind::Float:
      return f_;
    case Kind::Bool:
      return b_ ? 1 : 0;
    default:
      return 0;
  }
}

int Dynamic::toInt() const noexcept {
  switch (kind_) {
    case Kind::Int:
      return i_;
    case Kind::Float: {
      if (!std::isfinite(f_)) return 0;
      double t = std::trunc(f_);
      // Out-of-range floats wrap like a 32-bit integer conversion does.
      if (t >= 2147483648.0 || t < -2147483648.0) {
        // Casting a double that doesn't fit is undefined, so the value is first reduced modulo
        // 2^32. fmod keeps the sign, hence the shift of negative remainders into the unsigned
        // range. 4294967301 gives 5, 2147483648 gives -2147483648, and -2147483649 gives
        // 2147483647.
        double m = std::fmod(t, 4294967296.0);
        if (m < 0) m += 4294967296.0;
        return static_cast<int32_t>(static_cast<uint32_t>(m));
      }
      return static_cast<int>(t);
    }
    case Kind::Bool:
      return b_ ? 1 : 0;
    default:
      return 0;
  }
}

bool Dynamic::truthy() const noexcept {
  switch (kind_) {
    case Kind::Null:
      return false;
    case Kind::Bool:
      return b_;
    case Kind::Int:
      return i_ != 0;
    case Kind::Float:
      // NaN differs from 0, so it needs its own test to count as false.
      return f_ != 0 && !std::isnan(f_);
    default:
      return true;
  }
}

namespace {
// The objects being turned into text on this thread, outermost first. A structure that
// holds itself (an array pushed into itself, a field pointing back) prints "<...>" at
// the repeat instead of recursing until the stack runs out; so does absurd nesting.
thread_local std::vector<const Object*> printing;
constexpr size_t kMaxPrintDepth = 512;

std::string objectText(const Object* o) {
  if (printing.size() >= kMaxPrintDepth || std::find(printing.begin(), printing.end(), o) != printing.end())
    return "<...>";
  printing.push_back(o);
  // The destructor pops the entry even when toString() throws; a leftover entry would make later
  // prints of this object give "<...>".
  struct Pop {
    ~Pop() { printing.pop_back(); }
  } pop;
  return o->toString();
}
}  // namespace

std::string Dynamic::toString() const {
  switch (kind_) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return b_ ? "true" : "false";
    case Kind::Int:
      return std::to_string(i_);
    case Kind::Float:
      return numberToString(f_);
    case Kind::String:
      return s_.str();
    case Kind::Object:
      return objectText(o_);
  }
  return "null";
}

String Dynamic::toStringValue() const {
  if (kind_ == Kind::String) return s_;
  return String(toString());
}

bool Dynamic::equals(const Dynamic& o) const noexcept {
  // Int and Float compare by value, so 1 equals 1.0, and NaN equals nothing, itself included. A
  // Bool isn't a number here: true and 1 differ in kind and are unequal.
  if (isNumber() && o.isNumber()) {
    if (kind_ == Kind::Int && o.kind_ == Kind::Int) return i_ == o.i_;
    return toFloat() == o.toFloat();
  }
  if (kind_ != o.kind_) return false;
  switch (kind_) {
    case Kind::Null:
      return true;
    case Kind::Bool:
      return b_ == o.b_;
    case Kind::String:
      return s_ == o.s_;
    case Kind::Object:
      // Objects are equal only when they are the same instance; their contents aren't compared.
      return o_ == o.o_;
    default:
      return false;
  }
}

Dynamic Dynamic::get(std::string_view name) const {
  switch (kind_) {
    case Kind::Object:
      return o_->getField(name);
    case Kind::String:
      return stringGetField(s_, name);
    case Kind::Null:
      throw ScriptError("Null Object Reference");
    default:
      // Reading a field of a Bool or number quietly gives null, whereas set() and call() throw for
      // these kinds.
      return Dynamic();
  }
}

void Dynamic::set(std::string_view name, const Dynamic& value) const {
  if (kind_ == Kind::Object) return o_->setField(name, value);
  if (kind_ == Kind::Null) throw ScriptError("Null Object Reference");
  throw ScriptError("Invalid field:" + std::string(name));
}

Dynamic Dynamic::call(std::string_view name, Args args) const {
  switch (kind_) {
    case Kind::Object:
      return o_->callMethod(name, args);
    case Kind::String:
      return stringCallMethod(s_, name, args);
    case Kind::Null:
      throw ScriptError("Null Object Reference");
    default:
      throw ScriptError("Invalid call: " + std::string(name));
  }
}

Dynamic Dynamic::operator()(Args args) const {
  // as() gives null for a non-object as well as for an object of another class, so the two errors
  // below cover whatever can't be called.
  if (Function* f = as<Function>()) return f->call(args);
  if (kind_ == Kind::Null) throw ScriptError("Null Object Reference");
  throw ScriptError("Cannot call " + toString());
}

std::string Dynamic::typeName() const {
  switch (kind_) {
    case Kind::Null:
      return "Null";
    case Kind::Bool:
      return "Bool";
    case Kind::Int:
      return "Int";
    case Kind::Float:
      return "Float";
    case Kind::String:
      return "String";
    case Kind::Object: {
      const ClassInfo* c = o_->classInfo();
      // An object without class information still gets a name.
      return c ? c->name() : "Object";
    }
  }
  return "Null";
}

}  // namespace runtime
