/*
 * Shrinks the band a little in each update, taking the current hitbox height as its starting
 * point, and bop() restores size, place and alpha together.
 */
#include "states/stages/objects/UptownGlowGradient.h"

#include <cmath>

#include "backend/Paths.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"

namespace states::stages::objects {

namespace {
constexpr double kWidth = 2000;
}

UptownGlowGradient::UptownGlowGradient(double x, double y) : FlxSprite(x, y) {
  originalY = y;
  loadGraphic(backend::Paths::image("uptown/gradient"));
  scrollFactor->set(0, 0.75);
  setGraphicSize(kWidth, originalHeight);
  updateHitbox();
  antialiasing = ::objects::PlayStateLink::setting("antialiasing").truthy();
}

void UptownGlowGradient::update(double elapsed) {
  // Rounded to whole pixels: from 400 with a frame of 1/60 second, 383.3 becomes 383.
  const double height = std::floor(getHeight() - 1000 * elapsed + 0.5);
  // A height of zero must not reach setGraphicSize, which would then scale the height along with
  // the width.
  if (height > 0) {
    setAlpha(intendedAlpha);
    setGraphicSize(kWidth, height);
    updateHitbox();
    // Moving down by the lost height keeps the lower edge still: at height 383, y is originalY +
    // 17.
    y = originalY + (originalHeight - height);
  } else {
    setAlpha(0);
    y = -5000;
  }
  FlxSprite::update(elapsed);
}

void UptownGlowGradient::bop() {
  setGraphicSize(kWidth, originalHeight);
  updateHitbox();
  y = originalY;
  setAlpha(intendedAlpha);
}

}  // namespace states::stages::objects

VORTA_REGISTER(states::stages::objects::UptownGlowGradient, "states.stages.objects.UptownGlowGradient",
               flixel::FlxSprite) {
  using states::stages::objects::UptownGlowGradient;
  b.ctor<double, double>(runtime::arg("x") = 0, runtime::arg("y") = 0)
      .field("originalY", &UptownGlowGradient::originalY)
      .field("originalHeight", &UptownGlowGradient::originalHeight)
      .field("intendedAlpha", &UptownGlowGradient::intendedAlpha)
      .method("bop", &UptownGlowGradient::bop);
}
