/*
 * Implements the script array methods once, on the length, at, setAt, insertAt and removeAt
 * primitives, so they work on typed lists as well as on the untyped Array. Methods that return a
 * list build a vector of Dynamic and wrap it in a new Array. The untyped storage charges the work
 * budget before it grows, and the registration at the end gives scripts the methods by name, with
 * lambdas where the script call differs from the C++ one.
 */
#include "runtime/Array.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/Iterator.h"
#include "runtime/WorkBudget.h"

namespace runtime {

Dynamic ArrayBase::pop() {
  int n = length();
  if (n == 0) return Dynamic();
  // Read before removal: afterwards the index no longer holds this item.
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
  // A negative start counts from the end and stops at 0: in a list of 3, -1 starts at 2 and -5 at
  // 0. A start past the end skips the loop and gives -1.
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
  // Brings any position into 0..n: with 3 items, -1 becomes 2, so the new item lands before the
  // last one, and 99 becomes 3, which appends.
  if (pos < 0) pos = std::max(0, n + pos);
  if (pos > n) pos = n;
  insertAt(pos, v);
}

void ArrayBase::reverse() {
  int n = length();
  // Swaps pairs from the outside in through the primitives. With an odd length the middle item
  // stays: 3 items need one swap.
  for (int i = 0; i < n / 2; ++i) {
    Dynamic a = at(i);
    setAt(i, at(n - 1 - i));
    setAt(n - 1 - i, a);
  }
}

std::string ArrayBase::join(std::string_view sep) const {
  std::string out;
  for (int i = 0, n = length(); i < n; ++i) {
    const std::string piece = at(i).toString();
    // Claimed piece by piece before the result grows, counting the separator for every item but
    // the first: joining 1, 2, 3 with "-" claims 1, 2 and 2 bytes.
    WorkBudget::claim(piece.size() + (i ? sep.size() : 0));
    if (i) out += sep;
    out += piece;
  }
  return out;
}

std::string ArrayBase::toString() const { return "[" + join(",") + "]"; }

std::vector<Dynamic> ArrayBase::toVector() const {
  std::vector<Dynamic> out;
  int n = length();
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back(at(i));
  return out;
}

// A null other adds nothing, so the result is then a plain copy. This list is read into out first,
// so joining a list to itself gives its items twice.
Ref<ArrayBase> ArrayBase::concat(const ArrayBase* other) const {
  WorkBudget::charge((static_cast<size_t>(length()) + (other ? other->length() : 0)) * sizeof(Dynamic));
  std::vector<Dynamic> out = toVector();
  if (other)
    for (int i = 0, n = other->length(); i < n; ++i) out.push_back(other->at(i));
  return make<Array>(std::move(out));
}

Ref<ArrayBase> ArrayBase::copy() const { return make<Array>(toVector()); }

Ref<ArrayBase> ArrayBase::slice(int pos, int end) const {
  int n = length();
  // Negative ends are resolved before the upper cut: on [1,2,3], (-2, -1) becomes 1 to 2 and gives
  // [2]. A start at or past the end gives an empty list.
  if (pos < 0) pos = std::max(0, n + pos);
  if (end < 0) end = std::max(0, n + end);
  end = std::min(end, n);
  std::vector<Dynamic> out;
  for (int i = pos; i < end; ++i) out.push_back(at(i));
  return make<Array>(std::move(out));
}

Ref<ArrayBase> ArrayBase::splice(int pos, int len) {
  int n = length();
  if (pos < 0) pos = std::max(0, n + pos);
  // A negative length or a start past the end removes nothing and returns an empty list.
  if (len < 0 || pos >= n) return make<Array>();
  len = std::min(len, n - pos);
  std::vector<Dynamic> out;
  // Reads and removes at the same pos each time, since the later items move down by one. On
  // [1,2,3], (-1, 5) becomes pos 2 and len 1, taking just the 3.
  for (int i = 0; i < len; ++i) {
    out.push_back(at(pos));
    removeAt(pos);
  }
  return make<Array>(std::move(out));
}

void ArrayBase::sort(const std::function<int(const Dynamic&, const Dynamic&)>& compare) {
  // Bottom-up merge sort on a copy: stable, and it only ever reads inside its buffers,
  // whatever the comparator answers.
  std::vector<Dynamic> a = toVector();
  std::vector<Dynamic> tmp(a.size());
  size_t n = a.size();
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      // Both bounds are cut to n for the last, shorter run. With 6 items and width 2, the pair at
      // lo 4 has mid and hi 6: its right run is empty and the left one is copied across. That copy
      // is needed because the swap below makes all of tmp the new a.
      size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) tmp[k++] = compare(a[j], a[i]) < 0 ? a[j++] : a[i++];
      while (i < mid) tmp[k++] = a[i++];
      while (j < hi) tmp[k++] = a[j++];
    }
    a.swap(tmp);
  }
  // The list is written only here, after the last comparison, which is why a throwing comparator
  // changes nothing.
  for (size_t i = 0; i < n; ++i) setAt(static_cast<int>(i), a[i]);
}

namespace {
Function& requireFunction(const Dynamic& fn, const char* what) {
  Function* f = fn.as<Function>();
  if (!f) throw ScriptError(std::string(what) + ": expected a function, got " + fn.toString());
  return *f;
}
}  // namespace

Ref<ArrayBase> ArrayBase::map(const Dynamic& fn) const {
  Function& f = requireFunction(fn, "Array.map");
  // Holds the function for the whole loop, even if the script it runs drops its other references.
  // The length is read again each round, so items the function appends are visited too.
  Ref<Function> keep(&f);
  std::vector<Dynamic> out;
  for (int i = 0; i < length(); ++i) out.push_back(f(at(i)));
  return make<Array>(std::move(out));
}

Ref<ArrayBase> ArrayBase::filter(const Dynamic& fn) const {
  Function& f = requireFunction(fn, "Array.filter");
  Ref<Function> keep(&f);
  std::vector<Dynamic> out;
  for (int i = 0; i < length(); ++i) {
    // The value tested is also the value kept, even if the function writes to this slot meanwhile.
    Dynamic v = at(i);
    if (f(v).truthy()) out.push_back(v);
  }
  return make<Array>(std::move(out));
}

void ArrayBase::resize(int len) {
  len = std::max(0, len);
  while (length() > len) removeAt(length() - 1);
  // Writing null to the last wanted slot makes the list fill the gap: 3 items resized to 5 write
  // index 4.
  if (length() < len) setAt(len - 1, Dynamic());
}

void ArrayBase::checkGrowth(int index) const {
  // Widened to 64 bits so the subtraction is not done in int. On an empty list, index 1048576 is
  // still accepted and 1048577 throws.
  if (static_cast<int64_t>(index) - length() > kMaxGrowth)
    throw ScriptError("Index " + std::to_string(index) + " is too far past the end of an array of " +
                      std::to_string(length()));
}

// Negative indexes are ignored. The growth check comes first, so a refused write neither charges
// the budget nor changes the list.
void Array::setAt(int index, const Dynamic& v) {
  if (index < 0) return;
  checkGrowth(index);
  if (index >= length()) {
    // Charges only the new slots: index 4 on 3 items adds 2.
    WorkBudget::charge((static_cast<size_t>(index) + 1 - items.size()) * sizeof(Dynamic));
    items.resize(static_cast<size_t>(index) + 1);
  }
  items[index] = v;
}

void Array::insertAt(int index, const Dynamic& v) {
  // Keeps the iterator below within the vector.
  index = std::clamp(index, 0, length());
  WorkBudget::charge(sizeof(Dynamic));
  items.insert(items.begin() + index, v);
}

void Array::removeAt(int index) {
  if (index >= 0 && index < length()) items.erase(items.begin() + index);
}

// In this table, slice reads a null end as the length at the time of the call, and concat treats
// an argument that is not a list as nothing to add.
VORTA_REGISTER(ArrayBase, "Array", Object) {
  b.ctor([] { return make<Array>(); })
      .prop("length", &ArrayBase::length)
      .method("push",
              [](ArrayBase& a, const Dynamic& v) {
                a.push(v);
                return a.length();
              })
      .method("pop", &ArrayBase::pop)
      .method("shift", &ArrayBase::shift)
      .method("unshift", &ArrayBase::unshift)
      .method("indexOf", &ArrayBase::indexOf, arg("x"), arg("fromIndex") = 0)
      .method("lastIndexOf", [](ArrayBase& a, const Dynamic& v) { return a.lastIndexOf(v); })
      .method("contains", [](ArrayBase& a, const Dynamic& v) { return a.contains(v); })
      .method("remove", &ArrayBase::remove)
      .method("insert", &ArrayBase::insert)
      .method("reverse", &ArrayBase::reverse)
      .method("join", [](ArrayBase& a, const std::string& sep) { return a.join(sep); })
      .method("toString", [](ArrayBase& a) { return a.toString(); })
      .method("concat", [](ArrayBase& a, const Dynamic& other) { return a.concat(other.as<ArrayBase>()); })
      .method("copy", &ArrayBase::copy)
      .method(
          "slice", [](ArrayBase& a, int pos, std::optional<int> end) { return a.slice(pos, end.value_or(a.length())); },
          arg("pos"), arg("end") = nullptr)
      .method("splice", &ArrayBase::splice)
      .method("sort",
              [](ArrayBase& a, const Dynamic& fn) {
                Function& f = requireFunction(fn, "Array.sort");
                // The comparator lambda captures f by reference, so this must outlive the sort
                // call.
                Ref<Function> keep(&f);
                a.sort([&f](const Dynamic& x, const Dynamic& y) { return f(x, y).toInt(); });
              })
      .method("map", &ArrayBase::map)
      .method("filter", &ArrayBase::filter)
      .method("resize", &ArrayBase::resize)
      .method("iterator", [](ArrayBase& a) { return Iterator::over(Ref<ArrayBase>(&a)); })
      .method("keyValueIterator", [](ArrayBase& a) { return Iterator::keyValueOver(Ref<ArrayBase>(&a)); });
}

}  // namespace runtime
