#include "runtime/Array.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"

namespace runtime {

Dynamic ArrayBase::pop() {
  int n = length();
  if (n == 0) return Dynamic();
  Dynamic v = at(n - 1);
  removeAt(n - 1);
  return v;
}

Dynamic ArrayBase::shift() {
  if (length() == 0) return Dynamic();
  Dynamic v = at(0);
  removeAt(0);
  return v;
}

int ArrayBase::indexOf(const Dynamic& v, int from) const {
  int n = length();
  if (from < 0) from = std::max(0, n + from);
  for (int i = from; i < n; ++i)
    if (at(i).equals(v)) return i;
  return -1;
}

int ArrayBase::lastIndexOf(const Dynamic& v) const {
  for (int i = length() - 1; i >= 0; --i)
    if (at(i).equals(v)) return i;
  return -1;
}

bool ArrayBase::remove(const Dynamic& v) {
  int i = indexOf(v);
  if (i < 0) return false;
  removeAt(i);
  return true;
}

void ArrayBase::insert(int pos, const Dynamic& v) {
  int n = length();
  if (pos < 0) pos = std::max(0, n + pos);
  if (pos > n) pos = n;
  insertAt(pos, v);
}

void ArrayBase::reverse() {
  int n = length();
  for (int i = 0; i < n / 2; ++i) {
    Dynamic a = at(i);
    setAt(i, at(n - 1 - i));
    setAt(n - 1 - i, a);
  }
}

std::string ArrayBase::join(std::string_view sep) const {
  std::string out;
  for (int i = 0, n = length(); i < n; ++i) {
    if (i) out += sep;
    out += at(i).toString();
  }
  return out;
}

std::string ArrayBase::toString() const { return "[" + join(",") + "]"; }

void Array::setAt(int index, const Dynamic& v) {
  if (index < 0) return;
  if (index >= length()) items.resize(index + 1);
  items[index] = v;
}

void Array::insertAt(int index, const Dynamic& v) {
  index = std::clamp(index, 0, length());
  items.insert(items.begin() + index, v);
}

void Array::removeAt(int index) {
  if (index >= 0 && index < length()) items.erase(items.begin() + index);
}

VORTA_REGISTER(ArrayBase, "Array", Object) {
  b.ctor([](Args) { return Dynamic(new Array()); })
      .prop("length", &ArrayBase::length)
      .method("push", [](ArrayBase& a, const Dynamic& v) { a.push(v); return a.length(); })
      .method("pop", &ArrayBase::pop)
      .method("shift", &ArrayBase::shift)
      .method("unshift", &ArrayBase::unshift)
      .method("indexOf", [](ArrayBase& a, Args args) {
        return Dynamic(a.indexOf(detail::argAt(args, 0), detail::argAt(args, 1).toInt()));
      })
      .method("lastIndexOf", [](ArrayBase& a, const Dynamic& v) { return a.lastIndexOf(v); })
      .method("contains", [](ArrayBase& a, const Dynamic& v) { return a.contains(v); })
      .method("remove", &ArrayBase::remove)
      .method("insert", &ArrayBase::insert)
      .method("reverse", &ArrayBase::reverse)
      .method("join", [](ArrayBase& a, const std::string& sep) { return a.join(sep); })
      .method("toString", [](ArrayBase& a) { return a.toString(); });
}

}  // namespace runtime
