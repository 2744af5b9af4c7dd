#include "runtime/StringBuf.h"

#include "runtime/ClassBuilder.h"
#include "runtime/StringMethods.h"
#include "runtime/WorkBudget.h"

namespace runtime {

void StringBuf::append(const String& s) {
  WorkBudget::claim(s.view().size());
  text_ += s.view();
  units_ += s.length();
}

void StringBuf::add(const Dynamic& v) { append(v.toStringValue()); }

void StringBuf::addChar(int code) { append(String::fromCharCode(code)); }

void StringBuf::addSub(const String& s, int pos, std::optional<int> len) { append(stringSubstr(s, pos, len)); }

}  // namespace runtime

VORTA_REGISTER(runtime::StringBuf, "StringBuf", runtime::Object) {
  using runtime::StringBuf;
  b.ctor<>()
      .prop("length", &StringBuf::length)
      .method("add", &StringBuf::add)
      .method("addChar", &StringBuf::addChar)
      .method("addSub", &StringBuf::addSub, runtime::arg("s"), runtime::arg("pos"), runtime::arg("len") = nullptr)
      .method("toString", [](StringBuf& sb) { return sb.toString(); });
}
