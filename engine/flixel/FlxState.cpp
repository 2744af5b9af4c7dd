/*
 * Runs a screen and the one overlay it may show above itself. Opening and closing only record a
 * request, a flag plus a reference, where a set flag with an empty reference means close.
 * tryUpdate applies the request after the screen's own update and before the overlay's, and
 * resetSubState does the swap: the old overlay goes through its callback and destruction before
 * the new one is linked, created and called back.
 */
#include "flixel/FlxState.h"

#include <cstdlib>
#include <string_view>

#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "runtime/ClassInfo.h"
#include "runtime/Trace.h"
#include "runtime/ClassBuilder.h"

namespace flixel {

FlxState::FlxState(int maxSize) : FlxGroup(maxSize) {}

FlxState::~FlxState() = default;

void FlxState::draw() {
  if (drawPart != DrawPart::Over && (persistentDraw || !subState_)) FlxGroup::draw();
  if (drawPart != DrawPart::Under && subState_) {
    // This reference keeps the overlay alive if its own draw leads to subState_ being replaced.
    runtime::Ref<FlxSubState> keep = subState_;
    keep->draw();
  }
}

void FlxState::destroy() {
  if (destroyed_) return;
  if (subState_) {
    runtime::Ref<FlxSubState> sub = std::move(subState_);
    // Unlinked first, so a close() made while the overlay is being destroyed finds no parent and
    // does nothing.
    sub->parent_ = nullptr;
    sub->destroy();
  }
  requestedSubState_.reset();
  FlxGroup::destroy();
}

void FlxState::tryUpdate(double elapsed) {
  runtime::Ref<FlxState> keep(this);
  if (persistentUpdate || !subState_) update(elapsed);
  // Checked after update, so an overlay requested there opens and gets its first tryUpdate within
  // this same call.
  if (requestSubStateReset_) {
    requestSubStateReset_ = false;
    resetSubState();
  }
  if (subState_) {
    runtime::Ref<FlxSubState> sub = subState_;
    sub->tryUpdate(elapsed);
  }
}

void FlxState::openSubState(FlxSubState* sub) {
  requestSubStateReset_ = true;
  // A second request made before the swap replaces the first.
  requestedSubState_ = runtime::Ref<FlxSubState>(sub);
}

void FlxState::traceOpening() const {
  const char* wanted = std::getenv("VORTA_TRACE_SCREENS");
  if (!wanted || !*wanted || std::string_view(wanted) == "0") return;
  const runtime::ClassInfo* c = classInfo();
  runtime::trace("screen: " + (c ? c->name() : std::string("?")));
}

void FlxState::closeSubState() {
  requestSubStateReset_ = true;
  requestedSubState_.reset();
}

void FlxState::resetSubState() {
  requestSubStateReset_ = false;
  if (destroyed_) return;
  if (subState_) {
    runtime::Ref<FlxSubState> old = std::move(subState_);
    runtime::invoke(old->closeCallback);
    // Destroying an overlay clears its closeCallback, so the callback has to run before this.
    if (destroySubStates) old->destroy();
    old->parent_ = nullptr;
  }
  subState_ = std::move(requestedSubState_);
  requestedSubState_.reset();
  if (!subState_) return;
  runtime::Ref<FlxSubState> sub = subState_;
  // Keys held when the overlay opens must not count as fresh presses inside it.
  if (!persistentUpdate) FlxG::resetInput();
  sub->parent_ = this;
  sub->traceOpening();
  // An overlay closed with destroySubStates off keeps created_ set, so opening it again skips
  // create and shows it as it was left.
  if (!sub->created_) {
    sub->created_ = true;
    sub->create();
  }
  runtime::invoke(sub->openCallback);
}

void FlxState::startOutro(const std::function<void()>& onOutroComplete) {
  if (onOutroComplete) onOutroComplete();
}

FlxSubState* FlxState::getSubState() const { return subState_.get(); }

FlxSubState::FlxSubState() = default;

void FlxSubState::destroy() {
  if (destroyed_) return;
  openCallback = runtime::Dynamic();
  closeCallback = runtime::Dynamic();
  parent_ = nullptr;
  FlxState::destroy();
}

void FlxSubState::close() {
  // An overlay still waiting to open has no parent yet, and one already swapped out is no longer
  // the parent's current overlay; in both cases this does nothing.
  if (parent_ && parent_->subState_.get() == this) parent_->closeSubState();
}

}  // namespace flixel

VORTA_REGISTER(flixel::FlxState, "flixel.FlxState", flixel::group::FlxGroup) {
  using flixel::FlxState;
  b.ctor<int>()
      .field("persistentUpdate", &FlxState::persistentUpdate)
      .field("persistentDraw", &FlxState::persistentDraw)
      .field("destroySubStates", &FlxState::destroySubStates)
      .prop("subState", &FlxState::getSubState)
      .method("create", &FlxState::create)
      .method("tryUpdate", &FlxState::tryUpdate)
      .method("openSubState", [](FlxState& s, flixel::FlxSubState* sub) { s.openSubState(sub); })
      .method("closeSubState", &FlxState::closeSubState)
      .method("resetSubState", &FlxState::resetSubState)
      .method("onFocus", &FlxState::onFocus)
      .method("onFocusLost", &FlxState::onFocusLost)
      .method("onResize", &FlxState::onResize)
      .method("startOutro", [](FlxState& s, runtime::Dynamic fn) { s.startOutro([fn] { runtime::invoke(fn); }); });
}

VORTA_REGISTER(flixel::FlxSubState, "flixel.FlxSubState", flixel::FlxState) {
  using flixel::FlxSubState;
  b.ctor<>()
      .field("openCallback", &FlxSubState::openCallback)
      .field("closeCallback", &FlxSubState::closeCallback)
      .prop("_parentState", &FlxSubState::parentState)
      .method("close", &FlxSubState::close);
}
