/*
 * Turns a frame's stored rectangle into the corner positions and texture coordinates needed to
 * draw it, undoing trim and rotation on the way. Clipping comes first, in unmirrored source-box
 * space; texture coordinates are then taken from the clipped corners, and mirroring moves just the
 * positions. The registrations at the end expose the frame and its angle constants by name.
 */
#include "flixel/graphics/frames/FlxFrame.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"

namespace flixel::graphics::frames {

FlxFrame::FlxFrame(const runtime::Ref<FlxGraphic>& parent, int angle, bool flipX, bool flipY)
    : parent(parent), angle(angle), flipX(flipX), flipY(flipY) {}

bool FlxFrame::quad(bool mirrorX, bool mirrorY, const math::FlxRect* clip, float positions[8], float uvs[8]) const {
  // The parent's size divides the texture coordinates below, so a zero size must stop here.
  if (isEmpty() || !parent || parent->width() <= 0 || parent->height() <= 0) return false;
  double left = offset->x, top = offset->y;
  double right = left + shownWidth(), bottom = top + shownHeight();
  if (clip) {
    left = std::max(left, clip->x);
    top = std::max(top, clip->y);
    right = std::min(right, clip->x + clip->width);
    bottom = std::min(bottom, clip->y + clip->height);
    if (right <= left || bottom <= top) return false;
  }
  const double tw = parent->width(), th = parent->height();
  const double cx[4] = {left, right, right, left}, cy[4] = {top, top, bottom, bottom};
  // A mirror asked for by the caller and the frame's own flip cancel each other out.
  const bool fx = mirrorX != flipX, fy = mirrorY != flipY;
  for (int i = 0; i < 4; ++i) {
    // Shown content coordinates, then the stored pixel they come from.
    double lx = cx[i] - offset->x, ly = cy[i] - offset->y, sx = lx, sy = ly;
    // For a 4 x 6 rectangle at (10, 2), the shown top-right corner (6, 0) gives stored (4, 6),
    // which is sheet pixel (14, 8).
    if (angle == -90) {
      sx = frame->width - ly;
      sy = lx;
    } else if (angle == 90) {
      sx = ly;
      sy = frame->height - lx;
    }
    uvs[i * 2] = float((frame->x + sx) / tw);
    uvs[i * 2 + 1] = float((frame->y + sy) / th);
    positions[i * 2] = float(fx ? sourceSize->x - cx[i] : cx[i]);
    positions[i * 2 + 1] = float(fy ? sourceSize->y - cy[i] : cy[i]);
  }
  return true;
}

runtime::Ref<FlxFrame> FlxFrame::copy() const {
  // The copy shares the graphic but gets its own rectangle and points, so moving one frame's
  // offset leaves the other alone.
  auto f = runtime::make<FlxFrame>(parent, angle, flipX, flipY);
  f->name = name;
  f->frame->copyFrom(*frame);
  f->sourceSize->set(sourceSize->x, sourceSize->y);
  f->offset->set(offset->x, offset->y);
  f->duration = duration;
  return f;
}

}  // namespace flixel::graphics::frames

VORTA_REGISTER(flixel::graphics::frames::FlxFrame, "flixel.graphics.frames.FlxFrame", runtime::Object) {
  using flixel::graphics::frames::FlxFrame;
  // The quad code reads frame, sourceSize and offset without a null test, so those three must stay
  // set; a null parent just means nothing is drawn.
  b.field("name", &FlxFrame::name)
      .field("parent", &FlxFrame::parent)
      .neededField("frame", &FlxFrame::frame)
      .neededField("sourceSize", &FlxFrame::sourceSize)
      .neededField("offset", &FlxFrame::offset)
      .field("angle", &FlxFrame::angle)
      .field("flipX", &FlxFrame::flipX)
      .field("flipY", &FlxFrame::flipY)
      .field("duration", &FlxFrame::duration)
      .method("copyTo", [](FlxFrame& f) { return f.copy(); });
}

// 270 and -90 are the same turn and share the value -90, which is the one quad tests for.
VORTA_REGISTER_STATIC(flixel::graphics::frames::FlxFrameAngle, "flixel.graphics.frames.FlxFrameAngle") {
  b.constant("ANGLE_0", runtime::Dynamic(0))
      .constant("ANGLE_90", runtime::Dynamic(90))
      .constant("ANGLE_NEG_90", runtime::Dynamic(-90))
      .constant("ANGLE_270", runtime::Dynamic(-90));
}
