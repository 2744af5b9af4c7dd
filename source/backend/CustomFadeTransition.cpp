#include "backend/CustomFadeTransition.h"

#include <algorithm>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxGradient.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"

namespace backend {

using flixel::FlxG;
using runtime::Dynamic;

runtime::Ref<flixel::FlxCamera> CustomFadeTransition::nextCamera;
Dynamic CustomFadeTransition::finishCallback_;
CustomFadeTransition* CustomFadeTransition::callbackOwner_ = nullptr;
CustomFadeTransition* CustomFadeTransition::newestOutgoing_ = nullptr;

namespace {

void widen(flixel::FlxSprite& sprite, int width) {
  sprite.scale->x = width;
  sprite.updateHitbox();
  sprite.scrollFactor->set(0, 0);
}

}  // namespace

CustomFadeTransition::CustomFadeTransition(double duration, bool transIn) : isTransIn(transIn) {
  const double zoom = std::clamp(FlxG::camera()->getZoom(), 0.05, 1.0);
  const int width = static_cast<int>(FlxG::width / zoom);
  const int height = static_cast<int>(FlxG::height / zoom);

  const std::vector<int> colours = transIn ? std::vector<int>{0x00000000, static_cast<int>(0xFF000000)}
                                           : std::vector<int>{static_cast<int>(0xFF000000), 0x00000000};
  transGradient = flixel::util::FlxGradient::createGradientFlxSprite(1, height, colours, 1, 90);
  widen(*transGradient, width);
  add(transGradient.get());

  transBlack = runtime::make<flixel::FlxSprite>();
  transBlack->makeGraphic(1, height + 400, static_cast<int>(0xFF000000));
  widen(*transBlack, width);
  add(transBlack.get());

  transGradient->x -= (width - FlxG::width) / 2.0;
  transBlack->x = transGradient->x;

  flixel::tweens::TweenOptions options;
  options.ease = &flixel::tweens::FlxEase::linear;
  auto values = runtime::make<runtime::Anon>();
  values->setField("y", Dynamic(transGradient->getHeight() + 50));
  runtime::Ref<CustomFadeTransition> self(this);
  if (transIn) {
    transGradient->y = transBlack->y - transBlack->getHeight();
    options.onComplete = runtime::makeFunction([self](runtime::Args) {
      self->close();
      return Dynamic();
    });
    inTween_ = flixel::tweens::FlxTween::tween(transGradient.get(), Dynamic(values), duration, options);
  } else {
    newestOutgoing_ = this;
    transGradient->y = -transGradient->getHeight();
    transBlack->y = transGradient->y - transBlack->getHeight() + 50;
    options.onComplete = runtime::makeFunction([self](runtime::Args) {
      self->finish();
      return Dynamic();
    });
    leTween = flixel::tweens::FlxTween::tween(transGradient.get(), Dynamic(values), duration, options);
  }

  if (nextCamera) {
    auto cameras = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(nextCamera)});
    transGradient->setCameras(cameras);
    transBlack->setCameras(cameras);
  }
  nextCamera.reset();
}

void CustomFadeTransition::setFinishCallback(const Dynamic& callback) {
  finishCallback_ = callback;
  callbackOwner_ = newestOutgoing_;
}

void CustomFadeTransition::placeBlock() {
  if (isTransIn)
    transBlack->y = transGradient->y + transGradient->getHeight();
  else
    transBlack->y = transGradient->y - transBlack->getHeight();
}

void CustomFadeTransition::update(double elapsed) {
  placeBlock();
  MusicBeatSubstate::update(elapsed);
  placeBlock();
}

void CustomFadeTransition::finish() {
  if (finished_) return;
  finished_ = true;
  if (callbackOwner_ != this) return;
  callbackOwner_ = nullptr;
  Dynamic callback = finishCallback_;
  runtime::invoke(callback);
}

void CustomFadeTransition::destroy() {
  if (destroyed_) return;
  if (leTween) {
    finish();
    leTween->cancel();
  }
  if (inTween_) inTween_->cancel();
  // The tweens' completions hold this wipe; let them go with it.
  leTween.reset();
  inTween_.reset();
  if (newestOutgoing_ == this) newestOutgoing_ = nullptr;
  if (callbackOwner_ == this) callbackOwner_ = nullptr;
  MusicBeatSubstate::destroy();
}

}  // namespace backend

VORTA_REGISTER(backend::CustomFadeTransition, "backend.CustomFadeTransition", backend::MusicBeatSubstate) {
  using backend::CustomFadeTransition;
  b.ctor<double, bool>()
      .field("leTween", &CustomFadeTransition::leTween)
      .field("isTransIn", &CustomFadeTransition::isTransIn)
      .field("transBlack", &CustomFadeTransition::transBlack)
      .field("transGradient", &CustomFadeTransition::transGradient)
      .method("update", &CustomFadeTransition::update)
      .method("destroy", &CustomFadeTransition::destroy)
      .staticField("nextCamera", &CustomFadeTransition::nextCamera)
      .staticProp("finishCallback", &CustomFadeTransition::getFinishCallback, &CustomFadeTransition::setFinishCallback);
}
