/*
 * Builds a script's text piece by piece under two limits. Every add goes through append, which
 * claims work for the bytes copied and, when the text must grow, has the larger room charged
 * before it is reserved. The unit count is kept beside the text, so length never rescans it.
 */
#include "runtime/StringBuf.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "runtime/StringMethods.h"
#include "runtime/WorkBudget.h"

namespace runtime {

void StringBuf::append(const String& s) {
  const std::size_t size = text_.size() + s.view().size();
  WorkBudget::claim(s.view().size());
  if (size > text_.capacity()) {
    // The room the text will take once it grows (it doubles), claimed before it is taken.
    const std::size_t room = std::max(size, 2 * text_.capacity());
    // The comparison keeps the unsigned subtraction from wrapping. With capacity 100, charge 100
    // and size 101, room is 200 and 100 more bytes are claimed; a refusal throws with the text and
    // count unchanged.
    if (room > charge_.bytes() && !charge_.claim(room - charge_.bytes(), "text buffer"))
      throw WorkBudget::Exceeded("StringBuf: the text was not added");
    text_.reserve(room);
    charge_.reduceTo(text_.capacity());
  }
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
