/*
 * Owns the ordered camera list, the subset that is drawn to by default, and the main camera, and
 * runs their work for each frame. The game loop reaches it through the hooks in FlxG: update, then
 * beginDraw, then endDraw, which sizes the frame and renders. The per-frame loops go through
 * working(), which applies the camera cap, while colour and effect calls go to the entire list. An
 * empty list is refilled by reset when a frame begins or the default cameras are asked for.
 */
#include "flixel/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "lime/app/Backend.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace flixel::system::frontEnds {

using openfl::render::RenderContext;

CameraFrontEnd& CameraFrontEnd::instance() {
  static runtime::Ref<CameraFrontEnd> front = runtime::make<CameraFrontEnd>();
  return *front;
}

void CameraFrontEnd::installHooks() {
  FlxG::Hooks& h = FlxG::hooks;
  // The hooks call instance() when they run, not when they are installed, so filling them at load
  // time does not yet build a camera list. This one hands out the shared defaults array itself,
  // not a copy.
  h.defaultCameras = [] {
    CameraFrontEnd& c = instance();
    if (c.list->items.empty()) c.reset();
    return runtime::Ref<runtime::ArrayBase>(c.defaults);
  };
  h.resetCameras = [] { instance().reset(); };
  h.updateCameras = [](double elapsed) { instance().update(elapsed); };
  h.beginDraw = [] { instance().beginDraw(); };
  h.endDraw = [] { instance().endDraw(); };
}

namespace {
// The game loop's hooks are filled when the library loads (FlxG's own definitions come
// earlier in the same library, so they are constructed by then).
const bool hooksInstalled = (CameraFrontEnd::installHooks(), true);
}  // namespace

// Read again each frame by working(), so lowering it stops the surplus cameras without touching
// the list.
int CameraFrontEnd::maxCameras = 64;

FlxCamera* CameraFrontEnd::add(FlxCamera* camera, bool defaultDrawTarget) {
  if (!camera) return nullptr;
  runtime::Ref<FlxCamera> keep(camera);
  auto& items = list->items;
  // Only a camera not yet listed counts against the cap. A listed one passes straight on to the
  // default-target step, so adding it again with false takes it out of the defaults.
  if (std::find(items.begin(), items.end(), keep) == items.end()) {
    if (static_cast<int>(items.size()) >= maxCameras) {
      // One line for each script that meets the cap (and one for the game itself).
      const std::string& script = runtime::WorkBudget::script();
      // insert reports true only the first time a script name is seen, which keeps a script that
      // retries every frame from flooding the trace.
      if (told_.insert(script).second)
        runtime::trace((script.empty() ? std::string() : script + ": ") +
                       "FlxG.cameras.add refused: the game draws at most " + std::to_string(maxCameras) + " cameras");
      return nullptr;
    }
    items.push_back(keep);
  }
  setDefaultDrawTarget(camera, defaultDrawTarget);
  if (!main_) main_ = keep;
  return camera;
}

void CameraFrontEnd::remove(FlxCamera* camera, bool destroy) {
  if (!camera) return;
  // Holds the camera through the erasures below, which may drop the last other references before
  // destroy is called.
  runtime::Ref<FlxCamera> keep(camera);
  auto drop = [&](std::vector<runtime::Ref<FlxCamera>>& v) { v.erase(std::remove(v.begin(), v.end(), keep), v.end()); };
  drop(list->items);
  drop(defaults->items);
  // The main role passes to the first camera left, or to none. FlxG::camera() then makes a new one
  // on demand.
  if (main_ == keep) main_ = list->items.empty() ? nullptr : list->items.front();
  if (destroy) camera->destroy();
}

void CameraFrontEnd::reset(FlxCamera* newCamera) {
  told_.clear();
  // The old cameras move into a local vector and the members are emptied before any is destroyed,
  // so code run by destroy sees no half-dead list. The vector also keeps newCamera alive if it was
  // listed until a reference of its own is taken below.
  std::vector<runtime::Ref<FlxCamera>> old = std::move(list->items);
  list->items.clear();
  defaults->items.clear();
  main_.reset();
  for (auto& c : old)
    if (c && c.get() != newCamera) c->destroy();
  runtime::Ref<FlxCamera> first = newCamera ? runtime::Ref<FlxCamera>(newCamera) : runtime::make<FlxCamera>();
  add(first.get(), true);
  main_ = first;
}

void CameraFrontEnd::setDefaultDrawTarget(FlxCamera* camera, bool value) {
  if (!camera) return;
  runtime::Ref<FlxCamera> keep(camera);
  auto& d = defaults->items;
  auto it = std::find(d.begin(), d.end(), keep);
  // Setting the same value twice changes nothing, and a camera that is already a default keeps its
  // place in the order.
  if (value && it == d.end()) d.push_back(keep);
  if (!value && it != d.end()) d.erase(it);
}

int CameraFrontEnd::getBgColor() const { return main_ ? main_->bgColor : int(0xFF000000); }

void CameraFrontEnd::setBgColor(int color) {
  for (auto& c : list->items)
    if (c) c->bgColor = color;
}

void CameraFrontEnd::flash(int color, double duration, const runtime::Dynamic& onComplete, bool force) {
  // Each camera gets the same onComplete, as in fade and shake, so the callback is not tied to one
  // camera.
  for (auto& c : list->items)
    if (c) c->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(int color, double duration, bool fadeIn, const runtime::Dynamic& onComplete, bool force) {
  for (auto& c : list->items)
    if (c) c->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, const runtime::Dynamic& onComplete, bool force,
                           int axes) {
  for (auto& c : list->items)
    if (c) c->shake(intensity, duration, onComplete, force, axes);
}

std::vector<runtime::Ref<FlxCamera>> CameraFrontEnd::working() const {
  const auto& items = list->items;
  // Returns a copy holding references, so a camera's update may add or remove cameras without
  // upsetting the loop over it. With 70 listed and a cap of 64 it gives the first 64; a negative
  // cap counts as zero.
  return {items.begin(), items.begin() + std::min<std::ptrdiff_t>(items.size(), std::max(0, maxCameras))};
}

void CameraFrontEnd::update(double elapsed) {
  for (auto& c : working())
    if (c && c->exists && c->active) c->update(elapsed);
}

void CameraFrontEnd::beginDraw(bool background) {
  if (list->items.empty()) reset();
  for (auto& c : working())
    if (c) c->beginFrame(background);
}

void CameraFrontEnd::letterbox(int dw, int dh, double& scale, double& left, double& top) {
  const double gw = std::max(1, FlxG::width), gh = std::max(1, FlxG::height);
  // The smaller ratio makes the whole game fit. A 1280x720 game in a 1920x1200 drawable has ratios
  // 1.5 and about 1.67, so scale is 1.5, left is 0 and top is (1200 - 1080) / 2 = 60. The floors
  // keep the corner on whole pixels.
  scale = std::min(dw / gw, dh / gh);
  if (scale <= 0) scale = 1;
  left = std::floor((dw - gw * scale) / 2);
  top = std::floor((dh - gh * scale) / 2);
}

void CameraFrontEnd::drawableSize(int& dw, int& dh) {
  dw = dh = 0;
  lime::app::Backend& backend = lime::app::Backend::instance();
  if (!RenderContext::instance().isNull() && backend.hasWindow()) backend.drawableSize(dw, dh);
  // One unusable dimension replaces both, so the size never mixes window and game measures.
  if (dw <= 0 || dh <= 0) {
    dw = FlxG::width;
    dh = FlxG::height;
  }
}

void CameraFrontEnd::endDraw() {
  int dw, dh;
  drawableSize(dw, dh);
  // Has to come before renderCameras, which reads the frame's size back from the context to place
  // the game area.
  RenderContext::instance().beginFrame(dw, dh);
  renderCameras(nullptr, true);
}

void CameraFrontEnd::renderCameras(openfl::render::RenderTarget* into, bool effects) {
  RenderContext& context = RenderContext::instance();
  double scale, left, top;
  // The placement comes from the frame and not from the target, so a picture rendered into a
  // target of the frame's size lines up with the window.
  letterbox(context.frameWidth(), context.frameHeight(), scale, left, top);
  for (auto& c : working())
    if (c) c->render(context, scale, left, top, into, effects);
}

}  // namespace flixel::system::frontEnds

namespace flixel {

FlxCamera* FlxG::camera() {
  auto& c = system::frontEnds::CameraFrontEnd::instance();
  // reset also destroys whatever cameras are still listed, so a missing main camera means a fresh
  // start.
  if (!c.main()) c.reset();
  return c.main();
}

system::frontEnds::CameraFrontEnd& FlxG::cameras() { return system::frontEnds::CameraFrontEnd::instance(); }

}  // namespace flixel

VORTA_REGISTER(flixel::system::frontEnds::CameraFrontEnd, "flixel.system.frontEnds.CameraFrontEnd", runtime::Object) {
  using flixel::FlxCamera;
  using flixel::system::frontEnds::CameraFrontEnd;
  using runtime::arg;
  // The bgColor setter goes through int64_t because a script's 0xFF000000 arrives as 4278190080,
  // beyond the range of int; narrowing the 64-bit value keeps its low 32 bits, the colour's ARGB
  // bytes.
  b.readonly("list", &CameraFrontEnd::list)
      .prop("defaults", [](CameraFrontEnd& c) { return c.defaults; })
      .prop("bgColor", &CameraFrontEnd::getBgColor, [](CameraFrontEnd& c, double v) { c.setBgColor(int(int64_t(v))); })
      .method("add", &CameraFrontEnd::add, arg("newCamera"), arg("defaultDrawTarget") = true)
      .method("remove", &CameraFrontEnd::remove, arg("camera"), arg("destroy") = true)
      .method("reset", &CameraFrontEnd::reset, arg("newCamera") = nullptr)
      .method("setDefaultDrawTarget", &CameraFrontEnd::setDefaultDrawTarget, arg("camera"), arg("value"))
      .method("flash", &CameraFrontEnd::flash, arg("color") = 0xFFFFFFFF, arg("duration") = 1,
              arg("onComplete") = nullptr, arg("force") = false)
      .method("fade", &CameraFrontEnd::fade, arg("color") = 0xFF000000, arg("duration") = 1, arg("fadeIn") = false,
              arg("onComplete") = nullptr, arg("force") = false)
      .method("shake", &CameraFrontEnd::shake, arg("intensity") = 0.05, arg("duration") = 0.5,
              arg("onComplete") = nullptr, arg("force") = true, arg("axes") = 0x11);
}

VORTA_REGISTER_STATIC(flixel::FlxG, "flixel.FlxG") {
  using flixel::FlxG;
  b.staticProp("cameras", [] { return runtime::Dynamic(&FlxG::cameras()); })
      .staticProp(
          "camera", [] { return runtime::Dynamic(FlxG::camera()); },
          [](flixel::FlxCamera* c) {
            // Changes only the main camera: the one assigned is not added to the list, and null is
            // ignored.
            if (c) FlxG::cameras().setMain(c);
          });
}
