#pragma once
// Glyph coverage packed into shared 8-bit pages, so a font keeps a few large blocks of
// memory instead of one allocation per glyph, and a line of text reads its glyphs from
// the same pages.
#include <cstdint>
#include <vector>

namespace lime::text {

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 512;

  struct Slot {
    int page = -1;
    int x = 0, y = 0;
  };

  // Copies a width x height coverage bitmap (rows `pitch` bytes apart) into a page.
  // Bitmaps larger than a page get a page of their own size.
  Slot insert(int width, int height, const uint8_t* pixels, int pitch);
  // The first byte of a slot; rows are stride(page) bytes apart.
  const uint8_t* at(const Slot& slot) const;
  int stride(int page) const { return pages_[page].width; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  void clear() { pages_.clear(); }

 private:
  struct Page {
    int width = kPageSize, height = kPageSize;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;  // the open shelf
    std::vector<uint8_t> pixels;
  };
  bool place(Page& page, int width, int height, int& x, int& y);

  std::vector<Page> pages_;
};

}  // namespace lime::text
