#pragma once
// A view of the game world: a rectangle of the game area showing the world from
// `scroll`, zoomed and turned about its centre, with a background colour, follow
// (lock-on, platformer, top-down, screen by screen, no dead zone) with lerp and dead
// zones, shake, flash and fade effects, and screen filters (shaders the rendered view is
// drawn through, via a framebuffer). Sprites add their quads to the camera during the
// state's draw; the camera front end then renders every camera to the window.
#include <string>
#include <vector>

#include "flixel/FlxBasic.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRect.h"
#include "openfl/geom/Matrix.h"
#include "openfl/render/QuadBatch.h"
#include "openfl/render/RenderContext.h"
#include "openfl/render/RenderTarget.h"
#include "runtime/Anon.h"
#include "runtime/Dynamic.h"

namespace flixel {

enum class FlxCameraFollowStyle { LOCKON = 0, PLATFORMER, TOPDOWN, TOPDOWN_TIGHT, SCREEN_BY_SCREEN, NO_DEAD_ZONE };

class FlxCamera : public FlxBasic {
  VORTA_CLASS(FlxCamera)

  // width / height 0: the game area's; zoom 0: defaultZoom.
  FlxCamera(double x = 0, double y = 0, int width = 0, int height = 0, double zoom = 0);
  ~FlxCamera() override;

  void update(double elapsed) override;
  void destroy() override;

  void follow(FlxObject* target, FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON, double lerp = 1);
  void snapToTarget();
  // Centres the view on a world point.
  void focusOn(double px, double py);
  void updateFollow();
  void updateScroll();
  void shake(double intensity = 0.05, double duration = 0.5, const runtime::Dynamic& onComplete = {}, bool force = true,
             int axes = 0x11);
  void flash(int color = int(0xFFFFFFFF), double duration = 1, const runtime::Dynamic& onComplete = {},
             bool force = false);
  void fade(int color = int(0xFF000000), double duration = 1, bool fadeIn = false,
            const runtime::Dynamic& onComplete = {}, bool force = false);
  void stopFX();
  void setScrollBounds(double minX, double maxX, double minY, double maxY);
  void setScrollBoundsRect(double bx, double by, double bw, double bh, bool updateWorld = false);
  void setPosition(double nx = 0, double ny = 0) {
    x = nx;
    y = ny;
  }
  void setSize(int w, int h);
  int getWidth() const { return width_; }
  void setWidth(int w) { setSize(w, height_); }
  int getHeight() const { return height_; }
  void setHeight(int h) { setSize(width_, h); }
  double getZoom() const { return zoom_; }
  void setZoom(double z);
  // The screen filters (ShaderFilter objects); null: never set.
  runtime::ArrayBase* getFilters() const { return filters_.get(); }
  void setFilters(const runtime::Ref<runtime::ArrayBase>& filters) { filters_ = filters; }
  // The view's world rectangle (scroll, sized by zoom).
  double viewLeft() const;
  double viewTop() const;
  double viewWidth() const { return width_ / zoom_; }
  double viewHeight() const { return height_ / zoom_; }

  // Renderer side. View space (the world less scroll) to camera pixels: zoom and angle
  // about the centre, plus the shake offset.
  void viewMatrix(openfl::geom::Matrix& out) const;
  // The same matrix, kept between calls while zoom, angle, size and shake stay as they
  // were: every sprite drawn reads it, and it only changes between frames.
  const openfl::geom::Matrix& view() const;
  // Adds one quad in view space (corners top-left, top-right, bottom-right, bottom-left);
  // false when it falls wholly outside the camera and is dropped.
  bool drawQuad(const openfl::render::BatchKey& key, const float viewCorners[8], const float uvs[8], float alpha,
                const float multiplier[4], const float offset[4]);
  // A rectangle of colour (straight ARGB) over the whole camera, in camera pixels.
  void fillCamera(int color, double alpha);
  // Starts the frame: empties the quads and lays down the background colour (unless the
  // background is already in a cached picture under the camera).
  void beginFrame(bool background = true);
  // Draws the frame's quads (and, with effects, the flash and fade) into the game area
  // rectangle of the window, or of `into` (a target of the drawable's size): scale and
  // left/top of the area in drawable pixels.
  void render(openfl::render::RenderContext& context, double areaScale, double areaX, double areaY,
              openfl::render::RenderTarget* into = nullptr, bool effects = true);
  // Appends everything beside its quads that changes how the camera's picture looks, so
  // a cached picture of it can tell it went stale.
  void appendLook(std::vector<double>& out) const;
  const openfl::render::QuadBatch& batch() const { return batch_; }

  static double defaultZoom;

  double x = 0;
  double y = 0;
  double angle = 0;
  double alpha = 1;
  double initialZoom = 1;
  int bgColor = int(0xFF000000);
  bool antialiasing = false;
  bool pixelPerfectRender = false;
  bool filtersEnabled = true;
  runtime::Ref<math::FlxPoint> scroll = runtime::make<math::FlxPoint>();
  runtime::Ref<math::FlxPoint> targetOffset = runtime::make<math::FlxPoint>();
  runtime::Ref<math::FlxPoint> followLead = runtime::make<math::FlxPoint>();
  runtime::Ref<FlxObject> target;
  FlxCameraFollowStyle style = FlxCameraFollowStyle::LOCKON;
  double followLerp = 1;
  runtime::Ref<math::FlxRect> deadzone;
  // Scroll bounds; NaN: unbounded.
  double minScrollX, maxScrollX, minScrollY, maxScrollY;
  // The display object scripts reach as the camera's sprite (its cached-bitmap fields
  // are cleared on resize; the camera rebuilds its framebuffers whenever sizes change).
  runtime::Ref<runtime::Anon> flashSprite = runtime::make<runtime::Anon>();

 private:
  struct Effect {
    int color = 0;
    double duration = 0;
    double alpha = 0;
    bool active = false;
    bool fadeIn = false;
    runtime::Dynamic onComplete;
  };
  void updateEffects(double elapsed);
  void drawOverlay(const Effect& fx);
  // Draws a target's texture as one quad through a shader (null: the default one).
  void blit(openfl::render::RenderContext& context, openfl::render::RenderTarget& source,
            openfl::display::Shader* shader, const openfl::geom::Matrix& toTarget, openfl::render::RenderTarget* target,
            const openfl::geom::Rectangle* scissor, float opacity);

  int width_ = 0;
  int height_ = 0;
  double zoom_ = 1;
  bool inFrame_ = false;  // between beginFrame and render
  runtime::Ref<math::FlxPoint> scrollTarget_ = runtime::make<math::FlxPoint>();
  runtime::Ref<math::FlxPoint> lastTarget_ = runtime::make<math::FlxPoint>();
  bool hasLastTarget_ = false;
  runtime::Ref<runtime::ArrayBase> filters_;
  openfl::render::QuadBatch batch_;
  openfl::render::QuadBatch overlay_;
  runtime::Ref<openfl::render::RenderTarget> targets_[2];
  // Shake.
  double shakeIntensity_ = 0, shakeDuration_ = 0, shakeX_ = 0, shakeY_ = 0;
  // view()'s matrix and what it was worked out from (zoom, angle, width, height, shake).
  mutable openfl::geom::Matrix view_;
  mutable double viewFrom_[6] = {};
  mutable bool viewKnown_ = false;
  int shakeAxes_ = 0x11;
  runtime::Dynamic shakeComplete_;
  Effect flash_, fade_;
};

}  // namespace flixel
