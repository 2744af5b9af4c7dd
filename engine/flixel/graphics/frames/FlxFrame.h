#pragma once
// One picture of a sheet: its rectangle in the bitmap, the size of the untrimmed
// original (sourceSize), where the trimmed rectangle sits inside it (offset), and how
// it is turned in the sheet (angle 0, or -90 for "rotated" sprite-sheet entries: stored
// pixel (x, y) shows at (y, w - x)).
#include <string>

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"

namespace flixel::graphics::frames {

enum class FlxFrameAngle { ANGLE_0 = 0, ANGLE_90 = 90, ANGLE_NEG_90 = -90, ANGLE_270 = -90 };

class FlxFrame : public runtime::Object {
  VORTA_CLASS(FlxFrame)

  explicit FlxFrame(const runtime::Ref<FlxGraphic>& parent = nullptr, int angle = 0, bool flipX = false,
                    bool flipY = false);

  // The quad of this frame in frame space (sourceSize box), clipped to `clip` (frame
  // space, may be null), mirrored over the source box when flipX / flipY: corner
  // positions and texture coordinates (0..1) in the order top-left, top-right,
  // bottom-right, bottom-left. False when nothing is left to draw.
  bool quad(bool flipX, bool flipY, const math::FlxRect* clip, float positions[8], float uvs[8]) const;
  // Size of the trimmed picture as shown (the rectangle turned back).
  double shownWidth() const { return angle == 0 ? frame->width : frame->height; }
  double shownHeight() const { return angle == 0 ? frame->height : frame->width; }
  // The frame with nothing (a frame for missing pictures).
  bool isEmpty() const { return frame->width <= 0 || frame->height <= 0; }
  runtime::Ref<FlxFrame> copy() const;

  std::string name;
  runtime::Ref<FlxGraphic> parent;
  runtime::Ref<math::FlxRect> frame = runtime::make<math::FlxRect>();
  runtime::Ref<math::FlxPoint> sourceSize = runtime::make<math::FlxPoint>();
  runtime::Ref<math::FlxPoint> offset = runtime::make<math::FlxPoint>();
  int angle = 0;
  bool flipX = false;
  bool flipY = false;
  double duration = 0;
};

}  // namespace flixel::graphics::frames
