#pragma once
// The value every script, binding and data file passes around: Null, Bool, Int (32-bit),
// Float (double), String or Object. Int and Float stay distinct kinds.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "runtime/String.h"

namespace runtime {

class Dynamic {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, Object };

  Dynamic() noexcept : kind_(Kind::Null), f_(0) {}
  Dynamic(std::nullptr_t) noexcept : Dynamic() {}
  // Booleans and Ints are written as the whole 8-byte payload: copies and moves read it
  // whole, and a narrower write just before such a read stalls the processor.
  Dynamic(bool b) noexcept : kind_(Kind::Bool) { setPayload(std::uint64_t(b)); }
  Dynamic(int i) noexcept : kind_(Kind::Int) { setPayload(std::uint32_t(i)); }
  Dynamic(int64_t i) noexcept;  // Int when it fits 32 bits, else Float
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int> && !std::is_same_v<T, int64_t>)
      Dynamic(T i)
  noexcept : Dynamic(static_cast<int64_t>(i)) {}
  Dynamic(double f) noexcept : kind_(Kind::Float), f_(f) {}
  Dynamic(float f) noexcept : Dynamic(static_cast<double>(f)) {}
  Dynamic(const String& s) : kind_(Kind::String) { new (&s_) String(s); }
  Dynamic(String&& s) : kind_(Kind::String) { new (&s_) String(std::move(s)); }
  Dynamic(const char* s) : Dynamic(String(s)) {}
  Dynamic(std::string_view s) : Dynamic(String(s)) {}
  Dynamic(const std::string& s) : Dynamic(String(s)) {}
  Dynamic(std::string&& s) : Dynamic(String(std::move(s))) {}
  Dynamic(Object* o) noexcept : kind_(o ? Kind::Object : Kind::Null), o_(o) {
    if (o) o->retain();
  }
  template <class T>
  Dynamic(const Ref<T>& r) noexcept : Dynamic(static_cast<Object*>(r.get())) {}

  Dynamic(const Dynamic& o) noexcept : kind_(o.kind_) { copyFrom(o); }
  Dynamic(Dynamic&& o) noexcept : kind_(o.kind_) { moveFrom(o); }
  ~Dynamic() { clear(); }
  Dynamic& operator=(const Dynamic& o) noexcept {
    // Between values holding no reference (the usual numbers), a copy of the bits.
    if (kind_ < Kind::String && o.kind_ < Kind::String) {
      kind_ = o.kind_;
      std::memcpy(static_cast<void*>(&f_), &o.f_, sizeof f_);
      return *this;
    }
    if (this != &o) {
      Dynamic t(o);
      swap(t);
    }
    return *this;
  }
  Dynamic& operator=(Dynamic&& o) noexcept {
    if (this != &o) {
      clear();
      kind_ = o.kind_;
      moveFrom(o);
    }
    return *this;
  }
  void swap(Dynamic& o) noexcept {
    Dynamic t(std::move(o));
    o = std::move(*this);
    *this = std::move(t);
  }

  Kind kind() const noexcept { return kind_; }
  bool isNull() const noexcept { return kind_ == Kind::Null; }
  bool isBool() const noexcept { return kind_ == Kind::Bool; }
  bool isInt() const noexcept { return kind_ == Kind::Int; }
  bool isFloat() const noexcept { return kind_ == Kind::Float; }
  bool isNumber() const noexcept { return kind_ == Kind::Int || kind_ == Kind::Float; }
  bool isString() const noexcept { return kind_ == Kind::String; }
  bool isObject() const noexcept { return kind_ == Kind::Object; }

  // Raw access (caller checked the kind).
  bool asBool() const noexcept { return b_; }
  int asInt() const noexcept { return i_; }
  double asFloat() const noexcept { return f_; }
  const String& asString() const noexcept { return s_; }
  // The string held, to append to in place (null for other kinds).
  String* mutableString() noexcept { return kind_ == Kind::String ? &s_ : nullptr; }
  Object* asObject() const noexcept { return kind_ == Kind::Object ? o_ : nullptr; }
  template <class T>
  T* as() const noexcept {
    return kind_ == Kind::Object ? dynamic_cast<T*>(o_) : nullptr;
  }

  // Conversions with the language's rules.
  double toFloat() const noexcept;  // Int/Float as number, Bool 1/0, anything else 0
  int toInt() const noexcept;       // truncates Float (NaN and out of range give 0)
  bool truthy() const noexcept;     // null/false/0 are false, everything else true
  std::string toString() const;     // Std.string form
  String toStringValue() const;

  // Strict identity-or-value equality as the language's == does on Dynamic.
  bool equals(const Dynamic& o) const noexcept;
  bool operator==(const Dynamic& o) const noexcept { return equals(o); }

  // By-name member access (fields of objects, "length" of strings). Null raises a
  // catchable ScriptError.
  Dynamic get(std::string_view name) const;
  void set(std::string_view name, const Dynamic& value) const;
  Dynamic call(std::string_view name, Args args) const;
  // Calls this value as a function.
  Dynamic operator()(Args args) const;

  // The language's type name of the kind ("Null", "Bool", "Int", "Float", "String", or
  // the object's class name).
  std::string typeName() const;

 private:
  // Strings and objects, the two kinds holding a reference, come last: one test tells
  // every other kind apart.
  void clear() noexcept {
    if (kind_ >= Kind::String) {
      if (kind_ == Kind::String)
        s_.~String();
      else
        o_->release();
    }
    kind_ = Kind::Null;
  }
  void setPayload(std::uint64_t bits) noexcept { std::memcpy(static_cast<void*>(&f_), &bits, sizeof bits); }
  // Numbers, booleans and null are copied as raw bits; strings and objects are shared.
  void copyFrom(const Dynamic& o) noexcept {
    if (o.kind_ == Kind::String) {
      new (&s_) String(o.s_);
      return;
    }
    std::memcpy(static_cast<void*>(&f_), &o.f_, sizeof f_);
    if (o.kind_ == Kind::Object) o_->retain();
  }
  // Every payload moves as raw bits (a string is one pointer to its shared text), which
  // spares the reference counts; the source is left a plain null.
  void moveFrom(Dynamic& o) noexcept {
    std::memcpy(static_cast<void*>(&f_), &o.f_, sizeof f_);
    o.kind_ = Kind::Null;
    o.f_ = 0;
  }

  Kind kind_;
  union {
    bool b_;
    int32_t i_;
    double f_;
    String s_;
    Object* o_;
  };
  static_assert(sizeof(String) <= sizeof(double) && sizeof(Object*) <= sizeof(double));
};

// The number text form scripts see: Ints in decimal; Floats in the shortest general form
// with at most 15 significant digits and no trailing zeros ("1", "0.35"), "NaN",
// "Infinity", "-Infinity".
std::string numberToString(double v);

}  // namespace runtime
