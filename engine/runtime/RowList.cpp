/*
 * Stores a list of short rows as one flat run of cells plus the end position of each row, in place
 * of an array per row. The static cell and rowLength read that form directly and fall back to
 * ordinary array access for other lists. Handing out a row or changing the list calls unpack
 * first, which builds real arrays once; after that items_ does the work and the list is not packed
 * again.
 */
#include "runtime/RowList.h"

#include <typeinfo>

namespace runtime {

Ref<RowList> RowList::pack(const Array& rows) {
  // A null result means the rows can't be packed; the list passed in is left as it was.
  if (rows.items.size() < size_t(kMinRows)) return Ref<RowList>();
  size_t cells = 0;
  for (const Dynamic& row : rows.items) {
    // Only a plain list (no list kind of a class's own) of plain values is taken apart.
    auto* list = row.as<Array>();
    if (!list || typeid(*list) != typeid(Array) || list->items.size() > size_t(kMaxRowLength)) return Ref<RowList>();
    for (const Dynamic& v : list->items)
      if (v.isObject()) return Ref<RowList>();
    cells += list->items.size();
  }
  auto out = make<RowList>();
  out->cells_.reserve(cells);
  out->ends_.reserve(rows.items.size());
  for (const Dynamic& row : rows.items) {
    for (const Dynamic& v : row.as<Array>()->items) out->cells_.push_back(v);
    // Ends are running totals: rows [1, 2] and [3] give cells 1, 2, 3 and ends 2, 3. An empty row
    // repeats the end before it.
    out->ends_.push_back(static_cast<std::uint32_t>(out->cells_.size()));
  }
  return out;
}

// Const because reading a row needs it too; the contents stay the same and only their form
// changes.
void RowList::unpack() const {
  if (!packed_) return;
  std::vector<Dynamic> items;
  items.reserve(ends_.size());
  std::uint32_t begin = 0;
  for (std::uint32_t end : ends_) {
    items.emplace_back(make<Array>(std::vector<Dynamic>(cells_.begin() + begin, cells_.begin() + end)));
    begin = end;
  }
  items_ = make<Array>(std::move(items));
  cells_ = {};
  ends_ = {};
  packed_ = false;
}

int RowList::length() const { return packed_ ? static_cast<int>(ends_.size()) : items_->length(); }

Dynamic RowList::at(int index) const {
  // Checked before unpacking, so an index out of range gives null and leaves the list packed.
  if (index < 0 || index >= length()) return Dynamic();
  // The caller gets a row it may keep and change, so it must be a real array that later reads
  // return again.
  unpack();
  return items_->at(index);
}

void RowList::setAt(int index, const Dynamic& v) {
  unpack();
  items_->setAt(index, v);
}

void RowList::insertAt(int index, const Dynamic& v) {
  unpack();
  items_->insertAt(index, v);
}

void RowList::removeAt(int index) {
  unpack();
  items_->removeAt(index);
}

void RowList::clearAll() {
  unpack();
  items_->clearAll();
}

namespace {

// By the type's identity: the class is final, and a cast by name per value would cost more
// than the reading.
const RowList* packedRows(const ArrayBase& list) {
  auto* rows = &typeid(list) == &typeid(RowList) ? static_cast<const RowList*>(&list) : nullptr;
  return rows && rows->packed() ? rows : nullptr;
}

}  // namespace

Dynamic RowList::cell(const ArrayBase& list, int row, int col) {
  if (const RowList* rows = packedRows(list)) {
    if (row < 0 || row >= rows->length() || col < 0) return Dynamic();
    const std::uint32_t begin = row > 0 ? rows->ends_[size_t(row) - 1] : 0;
    // The bound is the row's own end: with ends 2 and 3, column 2 of row 0 gives null and not the
    // first cell of row 1.
    return begin + std::uint32_t(col) < rows->ends_[size_t(row)] ? rows->cells_[begin + size_t(col)] : Dynamic();
  }
  auto* items = list.at(row).as<ArrayBase>();
  return items ? items->at(col) : Dynamic();
}

int RowList::rowLength(const ArrayBase& list, int row) {
  if (const RowList* rows = packedRows(list)) {
    // -1 marks a missing row, which keeps it apart from an empty one of length 0.
    if (row < 0 || row >= rows->length()) return -1;
    return static_cast<int>(rows->ends_[size_t(row)] - (row > 0 ? rows->ends_[size_t(row) - 1] : 0));
  }
  auto* items = list.at(row).as<ArrayBase>();
  return items ? items->length() : -1;
}

}  // namespace runtime
