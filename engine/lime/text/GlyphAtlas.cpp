/*
 * Packs bitmaps left to right on shelves, stacked downwards within a page. insert() asks place()
 * for a spot on the newest page only and starts another page when that fails, so space left on
 * older pages stays unused. The returned slot is what at() turns back into a pointer.
 */
#include "lime/text/GlyphAtlas.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace lime::text {

namespace {
// One empty pixel between glyphs, so no glyph ever reads a neighbour's coverage.
constexpr int kSpacing = 1;
}  // namespace

bool GlyphAtlas::place(Page& page, int width, int height, int& x, int& y) {
  if (page.shelfX + width > page.width) {  // the shelf is full: open the next one below
    page.shelfY += page.shelfHeight + kSpacing;
    page.shelfX = 0;
    page.shelfHeight = 0;
  }
  if (page.shelfY + height > page.height || width > page.width) return false;
  x = page.shelfX;
  y = page.shelfY;
  page.shelfX += width + kSpacing;
  // Nothing lies below the open shelf yet, so a taller glyph can still deepen it.
  page.shelfHeight = std::max(page.shelfHeight, height);
  return true;
}

GlyphAtlas::Slot GlyphAtlas::insert(int width, int height, const uint8_t* pixels, int pitch) {
  Slot slot;
  // An empty bitmap takes no space and keeps page -1, which must not reach at().
  if (width <= 0 || height <= 0) return slot;
  int x = 0, y = 0;
  int index = -1;
  if (!pages_.empty() && place(pages_.back(), width, height, x, y)) index = static_cast<int>(pages_.size()) - 1;
  if (index < 0) {
    Page page;
    page.width = std::max(kPageSize, width);
    page.height = std::max(kPageSize, height);
    page.pixels.assign(static_cast<size_t>(page.width) * page.height, 0);
    pages_.push_back(std::move(page));
    index = static_cast<int>(pages_.size()) - 1;
    // Cannot fail: the new page is at least as large as the bitmap.
    place(pages_.back(), width, height, x, y);
  }
  Page& page = pages_[index];
  // The signed row offset also allows a negative pitch, for bitmaps stored bottom-up.
  for (int row = 0; row < height; ++row)
    std::memcpy(&page.pixels[static_cast<size_t>(y + row) * page.width + x],
                pixels + static_cast<ptrdiff_t>(row) * pitch, width);
  slot.page = index;
  slot.x = x;
  slot.y = y;
  return slot;
}

const uint8_t* GlyphAtlas::at(const Slot& slot) const {
  const Page& page = pages_[slot.page];
  return &page.pixels[static_cast<size_t>(slot.y) * page.width + slot.x];
}

}  // namespace lime::text
