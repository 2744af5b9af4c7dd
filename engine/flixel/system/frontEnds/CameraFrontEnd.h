#pragma once
// FlxG.cameras: the list of cameras in drawing order, which of them objects without
// cameras of their own draw to, and the per-frame work: update, begin (clear), render
// into the window's letterboxed game area.
#include <string>
#include <unordered_set>

#include "flixel/FlxCamera.h"
#include "runtime/TypedArray.h"

namespace flixel::system::frontEnds {

class CameraFrontEnd : public runtime::Object {
  VORTA_CLASS(CameraFrontEnd)
  using CameraList = runtime::TypedArray<runtime::Ref<FlxCamera>>;

  static CameraFrontEnd& instance();
  // Puts the camera work into the game loop's hooks (done when the library loads).
  static void installHooks();

  // Every camera is drawn over the whole game each frame: past this many, a new one is
  // refused with a line (null), and cameras put into the list by hand past it are not
  // updated or drawn.
  static int maxCameras;
  // Appends a camera (an already listed one stays where it is).
  FlxCamera* add(FlxCamera* camera, bool defaultDrawTarget = true);
  void remove(FlxCamera* camera, bool destroy = true);
  // Drops every camera and starts again with one (a new game-sized camera when null).
  void reset(FlxCamera* newCamera = nullptr);
  void setDefaultDrawTarget(FlxCamera* camera, bool value);
  FlxCamera* main() const { return main_.get(); }
  void setMain(FlxCamera* camera) { main_ = runtime::Ref<FlxCamera>(camera); }

  int getBgColor() const;
  void setBgColor(int color);
  void flash(int color, double duration, const runtime::Dynamic& onComplete, bool force);
  void fade(int color, double duration, bool fadeIn, const runtime::Dynamic& onComplete, bool force);
  void shake(double intensity, double duration, const runtime::Dynamic& onComplete, bool force, int axes);

  void update(double elapsed);
  // background false: the cameras' colours are already in a cached picture under them.
  void beginDraw(bool background = true);
  // Starts the window's frame and renders every camera into it.
  void endDraw();
  // Renders every camera into `into` (the window when null; else a target of the
  // drawable's size), the flash and fade with effects.
  void renderCameras(openfl::render::RenderTarget* into, bool effects);
  // The window's drawable size (the game size without a window).
  static void drawableSize(int& width, int& height);
  // The game area inside a drawable: scale and top-left, keeping the aspect ratio.
  static void letterbox(int drawableWidth, int drawableHeight, double& scale, double& left, double& top);

  runtime::Ref<CameraList> list = runtime::make<CameraList>();
  runtime::Ref<CameraList> defaults = runtime::make<CameraList>();

 private:
  // The first maxCameras of the list, the ones the frame works on.
  std::vector<runtime::Ref<FlxCamera>> working() const;

  runtime::Ref<FlxCamera> main_;
  // Who was told of the camera cap since the last reset ("" for the game itself).
  std::unordered_set<std::string> told_;
};

}  // namespace flixel::system::frontEnds
