#pragma once
// The language's StringBuf: appends text; `length` counts UTF-16 units. A buffer a script
// made is charged to it for the room its text takes.
#include <optional>
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/NativeCharge.h"

namespace runtime {

class StringBuf : public Object {
  VORTA_CLASS(StringBuf)
  StringBuf() = default;

  void add(const Dynamic& v);
  void addChar(int code);
  void addSub(const String& s, int pos, std::optional<int> len = std::nullopt);
  int length() const { return units_; }
  std::string toString() const override { return text_; }

 private:
  void append(const String& s);
  std::string text_;
  int units_ = 0;
  NativeCharge charge_;
};

}  // namespace runtime
