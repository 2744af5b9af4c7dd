#pragma once
// The picture under a frozen overlay. While a sub-state is open that stops the state
// under it updating (and lets it be drawn), nothing under the overlay changes, so the
// state's cameras are rendered once into a window-sized framebuffer and that picture
// goes down each frame before the sub-state's own quads. The picture is taken again
// when a camera looks different (scroll, zoom, effects, the camera list), the window
// resizes or another overlay opens, and dropped as soon as the frame is drawn live.
#include <vector>

#include "flixel/FlxState.h"
#include "flixel/group/FlxGroup.h"
#include "openfl/render/RenderTarget.h"

namespace flixel::system {

class UnderlayCache {
 public:
  // Draws the frame of `state` (plugins under it) through the cached picture and returns
  // true, or returns false (and drops the picture) when the frame must be drawn live.
  bool draw(FlxState& state, group::FlxGroup& plugins);
  void drop();
  bool holding() const { return target_ != nullptr; }
  // Times the picture was taken since the game started.
  int taken() const { return taken_; }

  // Off: every frame is drawn live (to compare the two).
  static bool enabled;

 private:
  // Whether the state's part under the sub-state is frozen and drawn.
  static bool frozen(const FlxState& state);
  void look(const FlxState& state, int drawableWidth, int drawableHeight, std::vector<double>& out) const;

  runtime::Ref<openfl::render::RenderTarget> target_;
  std::vector<double> look_;
  std::vector<double> scratch_;
  int taken_ = 0;
};

}  // namespace flixel::system
