/*
 * Places several points in one malloc block and counts the live ones, freeing the block with the
 * last.
 */
#include "flixel/math/PointBlock.h"

#include <cstdlib>
#include <new>

#include "flixel/math/FlxPoint.h"

namespace flixel::math {

// Slots start right after the block object, so these checks keep each header and point within its
// slot and aligned.
static_assert(sizeof(PointBlock::Header) + sizeof(FlxPoint) <= PointBlock::kSlotBytes);
static_assert(alignof(FlxPoint) <= alignof(PointBlock::Header));
static_assert(sizeof(PointBlock) % alignof(PointBlock::Header) == 0);

PointBlock* PointBlock::create(int capacity) {
  void* memory = std::malloc(sizeof(PointBlock) + std::size_t(capacity) * kSlotBytes);
  if (!memory) throw std::bad_alloc();
  auto* room = ::new (memory) PointBlock();
  room->capacity_ = capacity;
  return room;
}

char* PointBlock::slot(int i) { return reinterpret_cast<char*>(this + 1) + std::size_t(i) * kSlotBytes; }

FlxPoint* PointBlock::make(double x, double y) {
  // used_ only grows: the slot of a deleted point is not filled again, and later points get their
  // own allocation.
  if (used_ >= capacity_) return new FlxPoint(x, y);
  char* at = slot(used_++);
  ::new (at) Header{this};
  ++live_;
  return ::new (at + sizeof(Header)) FlxPoint(x, y);
}

void PointBlock::release() {
  // The block must not be touched after this.
  if (--live_ == 0) std::free(this);
}

}  // namespace flixel::math
