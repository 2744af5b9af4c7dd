/*
 * Shows one line of text per screen and reuses it for every later message. post() looks for a
 * notice in the current state, adds one if there is none, and show() fills it in and restarts its
 * age; update() then fades and hides it. The notice draws on its own camera, which show() creates
 * when needed and destroy() takes away again.
 */
#include "states/editors/EditorNotice.h"

#include <algorithm>

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/FlxState.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace states::editors {

using flixel::FlxG;

namespace {

// Compares by identity, telling whether the camera is still one the game draws.
bool listed(flixel::FlxCamera* camera) {
  for (const auto& c : FlxG::cameras().list->items)
    if (c.get() == camera) return true;
  return false;
}

}  // namespace

EditorNotice::EditorNotice() : FlxText(0, FlxG::height - 44, FlxG::width, "", 16) {
  setFormat(backend::Paths::font("vcr.ttf"), 16, int(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE,
            0xFF000000);
  scrollFactor->set(0, 0);
  visible = false;
}

EditorNotice* EditorNotice::current() {
  flixel::FlxState* state = FlxG::state();
  if (!state) return nullptr;
  EditorNotice* found = nullptr;
  state->forEach([&found](flixel::FlxBasic* b) {
    // Keeps the first match; the loop itself runs on through the remaining members.
    if (!found) found = dynamic_cast<EditorNotice*>(b);
  });
  return found;
}

EditorNotice* EditorNotice::post(const std::string& text, bool failure) {
  flixel::FlxState* state = FlxG::state();
  if (!state) return nullptr;
  EditorNotice* notice = current();
  if (!notice) {
    auto made = runtime::make<EditorNotice>();
    state->add(made.get());
    notice = made.get();
  }
  notice->show(text, failure);
  return notice;
}

void EditorNotice::show(const std::string& text, bool failure) {
  // A camera above the screen's own, added again if the screen reset its cameras.
  if (!camera_ || !listed(camera_.get())) {
    camera_ = runtime::make<flixel::FlxCamera>(0, 0, 0, 0, 1);
    // A fully transparent background, so the editor stays visible beneath this camera.
    camera_->bgColor = 0;
    // The false keeps other sprites from drawing on this camera by default.
    FlxG::cameras().add(camera_.get(), false);
    auto cams = runtime::make<runtime::Array>();
    cams->push(runtime::Dynamic(camera_.get()));
    setCameras(cams);
  }
  setText(text);
  setColor(failure ? 0xFF7070 : 0xFFFFFF);
  // Undoes an earlier fade, so a message posted while the last one is vanishing gets its full
  // time.
  setAlpha(1);
  age_ = 0;
  visible = true;
}

void EditorNotice::update(double elapsed) {
  FlxText::update(elapsed);
  if (!visible) return;
  age_ += elapsed;
  if (age_ >= kShown + kFade) {
    visible = false;
    return;
  }
  // Opacity falls in a straight line after kShown: at age 4.25 it is 1 - 0.25 / 1 = 0.75, and from
  // age 5 the branch above hides the line.
  if (age_ > kShown) setAlpha(std::clamp(1 - (age_ - kShown) / kFade, 0.0, 1.0));
}

void EditorNotice::destroy() {
  if (camera_) {
    // The screen may have reset its cameras already, so only one still in the list is removed.
    if (listed(camera_.get())) FlxG::cameras().remove(camera_.get(), true);
    camera_.reset();
  }
  FlxText::destroy();
}

}  // namespace states::editors

VORTA_REGISTER(states::editors::EditorNotice, "states.editors.EditorNotice", flixel::text::FlxText) {
  using T = states::editors::EditorNotice;
  b.ctor<>().staticMethod("post", [](const std::string& text, bool failure) { return T::post(text, failure); });
}
