#pragma once
// A list of short rows of plain values (numbers, text, booleans, nulls), as a data file
// writes a chart's notes: [[time, lane, length], ...]. A long chart holds a million such
// rows, and as real lists each would be a list object and a block of items: the rows are
// kept packed, one run of values, until anyone takes a row itself (reads an item of this
// list, or changes the list). Then every row becomes a real list at once, the same object
// on each later read, and the list behaves as any other from there on. Readers that only
// need the values (the play state making its notes) read them in place through `cell`.
#include <cstdint>
#include <vector>

#include "runtime/Array.h"

namespace runtime {

class RowList final : public ArrayBase {
 public:
  // Rows of at most this many values are packed; a list holds packed rows only from this
  // many on, as a short list gains nothing.
  static constexpr int kMaxRowLength = 8;
  static constexpr int kMinRows = 16;

  // `rows` as a packed list when every item is a short row of plain values and there are
  // enough of them; else null, and `rows` stays as it is.
  static Ref<RowList> pack(const Array& rows);

  int length() const override;
  Dynamic at(int index) const override;
  void setAt(int index, const Dynamic& v) override;
  void insertAt(int index, const Dynamic& v) override;
  void removeAt(int index) override;
  void clearAll() override;

  // Whether the rows are still packed (tests and memory figures read it).
  bool packed() const { return packed_; }

  // Item `col` of row `row` of any list, without unpacking a packed one: null when the
  // row is missing, is no list or is shorter.
  static Dynamic cell(const ArrayBase& list, int row, int col);
  // The length of row `row` of any list, likewise; -1 when that item is no list.
  static int rowLength(const ArrayBase& list, int row);

 private:
  // Every row made a real list, once.
  void unpack() const;

  mutable bool packed_ = true;
  mutable std::vector<Dynamic> cells_;
  // Where each row's values end in `cells_`.
  mutable std::vector<std::uint32_t> ends_;
  // The rows as real lists, once unpacked: the list's items from then on.
  mutable Ref<Array> items_;
};

}  // namespace runtime
