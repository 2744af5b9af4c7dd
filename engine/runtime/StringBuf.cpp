#include "runtime/StringBuf.h"

#include "runtime/ClassBuilder.h"
#include "runtime/StringMethods.h"

namespace runtime {

void StringBuf::append(const String& s) {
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
      .method("addSub", [](StringBuf& sb, runtime::Args a) {
        const runtime::Dynamic& len = runtime::detail::argAt(a, 2);
        sb.addSub(runtime::fromDynamic<runtime::String>(runtime::detail::argAt(a, 0)),
                  runtime::detail::argAt(a, 1).toInt(), len.isNull() ? std::nullopt : std::optional<int>(len.toInt()));
        return runtime::Dynamic();
      })
      .method("toString", [](StringBuf& sb) { return sb.toString(); });
}
