#pragma once
// A picture with a position: one frame of its frames collection, drawn to each of its
// cameras with offset, origin, scale, rotation, flips, alpha, colour tint or colour
// transform, blend mode, clip rectangle and an optional shader, and animated by its
// animation controller.
//
// Drawing order of the transform: the frame's own placement (trim offset, sheet
// rotation, flips), minus origin, scale, rotation by angle, then plus the position on
// screen (x, y less the camera scroll times scrollFactor, less offset) plus origin; the
// camera then applies its zoom and angle about its centre.
#include <string>

#include "flixel/FlxObject.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "openfl/display/BlendMode.h"
#include "openfl/display/Shader.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"
#include "openfl/render/QuadBatch.h"

namespace flixel {

class FlxCamera;

class FlxSprite : public FlxObject {
  VORTA_CLASS(FlxSprite)

  // simpleGraphic: a path, BitmapData or FlxGraphic loaded as one frame (null: none).
  explicit FlxSprite(double x = 0, double y = 0, const runtime::Dynamic& simpleGraphic = runtime::Dynamic());
  ~FlxSprite() override;

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;
  void prefetch() const override;
  // As FlxObject::renew: no frames, no animations, no shader, the colours untouched.
  void renew();

  // Loads a picture: whole, or (animated) cut in frameWidth x frameHeight cells (0: a
  // square cell of the picture's height, or its width for a tall picture). A missing
  // picture leaves a placeholder and a trace line.
  FlxSprite* loadGraphic(const runtime::Dynamic& graphic, bool animated = false, int frameWidth = 0,
                         int frameHeight = 0, bool unique = false, const std::string& key = "");
  // A plain rectangle of a colour (straight ARGB).
  FlxSprite* makeGraphic(int width, int height, int color = int(0xFFFFFFFF), bool unique = false,
                         const std::string& key = "");
  FlxSprite* loadGraphicFromSprite(FlxSprite* sprite);

  graphics::frames::FlxFramesCollection* getFrames() const { return frames_.get(); }
  // Takes the collection (counting a use of its graphic), shows its first frame and
  // sizes the sprite to it; the animations are cleared.
  void setFrames(const runtime::Ref<graphics::frames::FlxFramesCollection>& frames);
  graphics::frames::FlxFrame* getFrame() const { return frame_.get(); }
  void setFrame(graphics::frames::FlxFrame* frame);
  graphics::FlxGraphic* getGraphic() const { return graphic_.get(); }
  void setGraphic(const runtime::Ref<graphics::FlxGraphic>& graphic);
  int numFrames() const { return frames_ ? frames_->numFrames() : 0; }
  // Shows frame `index` of the collection (used by the animation controller).
  void showFrameIndex(int index);
  int frameIndex() const { return frameIndex_; }

  double getAlpha() const { return alpha_; }
  virtual void setAlpha(double a);
  int getColor() const { return color_; }
  virtual void setColor(int rgb);
  void setColorTransform(double rm = 1, double gm = 1, double bm = 1, double am = 1, double ro = 0, double go = 0,
                         double bo = 0, double ao = 0);
  bool useColorTransform() const { return colorTransform->hasRGBMultipliers() || colorTransform->hasOffsets(); }
  math::FlxRect* getClipRect() const { return clipRect_.get(); }
  void setClipRect(math::FlxRect* rect);
  openfl::display::BitmapData* getPixels() const;
  void setPixels(openfl::display::BitmapData* bitmap);

  void updateHitbox();
  void centerOffsets(bool adjustPosition = false);
  void centerOrigin();
  // Scales to the size; 0 for one side keeps the aspect ratio.
  void setGraphicSize(double width = 0, double height = 0);
  runtime::Ref<math::FlxPoint> getGraphicMidpoint(math::FlxPoint* point = nullptr) const;
  // Whether the sprite shows on the camera (null: its first camera), judged by the
  // bounds it is drawn with (offset, origin, scale, rotation, flips, clip rectangle, the
  // camera's zoom and angle), as the camera culls; without a frame, by the hit box.
  virtual bool isOnScreen(FlxCamera* camera = nullptr) const;
  // Called once a picture is loaded (subclasses react to new frames).
  virtual void graphicLoaded() {}

  // The frame-space to view-space matrix for a camera (before the camera's zoom).
  void drawMatrix(const FlxCamera& camera, openfl::geom::Matrix& out) const;
  // Draws the current frame to one camera.
  virtual void drawTo(FlxCamera& camera);
  // The current frame's quad for a camera, in view space; false when nothing shows.
  struct Quad {
    openfl::render::BatchKey key;
    float corners[8], uv[8];
    float alpha = 1;
    float multiplier[4], offset[4];
  };
  bool quadFor(const FlxCamera& camera, Quad& out);
  // The current frame's corners and texture coordinates as drawn, in view space; false
  // when nothing shows.
  bool viewCorners(const FlxCamera& camera, float corners[8], float uv[8]) const;
  // A cheap bound of the frame as drawn: true only when it surely misses the camera, so
  // sprites far off screen (a dense chart's notes ahead) skip building their quad.
  bool surelyOffCamera(const FlxCamera& camera) const;
  bool checkFlipX() const;
  bool checkFlipY() const;

  static bool defaultAntialiasing;

  int frameWidth = 0;
  int frameHeight = 0;
  // Beside the object's own points, in their room.
  runtime::Ref<math::FlxPoint> scale{pointRoom_->make(1, 1)};
  runtime::Ref<math::FlxPoint> origin{pointRoom_->make()};
  runtime::Ref<math::FlxPoint> offset{pointRoom_->make()};
  runtime::Ref<openfl::geom::ColorTransform> colorTransform = runtime::make<openfl::geom::ColorTransform>();
  openfl::display::BlendMode blend = openfl::display::BlendMode::NORMAL;
  runtime::Ref<openfl::display::Shader> shader;
  runtime::Ref<animation::FlxAnimationController> animation;
  bool antialiasing = defaultAntialiasing;
  bool flipX = false;
  bool flipY = false;
  bool dirty = true;

 protected:
  void resetFrameSize();
  void releaseFrames();

  runtime::Ref<graphics::frames::FlxFramesCollection> frames_;
  runtime::Ref<graphics::frames::FlxFrame> frame_;
  runtime::Ref<graphics::FlxGraphic> graphic_;
  runtime::Ref<math::FlxRect> clipRect_;
  int frameIndex_ = 0;
  double alpha_ = 1;
  int color_ = 0xFFFFFF;
  // Whether the last quad drawn (to any camera) reached its camera.
  bool shownLastDraw_ = false;
};

}  // namespace flixel
