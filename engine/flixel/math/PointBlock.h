#pragma once
// Room for the few points an object makes together (a sprite's velocity, scale, origin...),
// in one allocation: they lie side by side, and a walk over thousands of sprites finds
// them in a few lines of memory instead of one allocation each. Each point still lives
// as long as its references do (a script may keep `sprite.scale` after the sprite is
// gone); the room is freed with the last point made in it.
#include <cstddef>

namespace flixel::math {

class FlxPoint;

class alignas(16) PointBlock {
 public:
  // Room for `capacity` points, freed once every point made in it is gone: at least one
  // must be made.
  static PointBlock* create(int capacity);
  // The next point of the room, or an allocation of its own once the room is full.
  FlxPoint* make(double x = 0, double y = 0);
  // Called as a point made here is deleted.
  void release();
  // Before every point: the room it lives in, null for a point allocated alone.
  struct Header {
    PointBlock* room;
  };
  static constexpr std::size_t kSlotBytes = 48;

 private:
  PointBlock() = default;
  char* slot(int i);

  int live_ = 0, used_ = 0, capacity_ = 0;
};

}  // namespace flixel::math
