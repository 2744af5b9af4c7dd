/*
 * Shows a box with the icon, name and description of one achievement, fades it in, holds it, fades
 * it out and then tells its owner. The constructor builds the pieces, assigns their cameras and
 * starts a chain of tweens in which the end of one calls the next step: fadeOut, then finished.
 * alphaTween holds the tween now running, so that destroy can stop the chain at any point.
 */
#include "objects/AchievementPopup.h"

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/misc/VarTween.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"

namespace objects {

using runtime::Dynamic;

namespace {

// The zero scroll factor keeps the text in place on screen while the camera moves.
runtime::Ref<flixel::text::FlxText> popupText(double x, double y, const std::string& text) {
  auto field = runtime::make<flixel::text::FlxText>(x, y, 280, text, 16);
  field->setFormat(backend::Paths::font("vcr.ttf"), 16, static_cast<int>(0xFFFFFFFF), "left");
  field->scrollFactor->set(0, 0);
  return field;
}

// Gives an empty text when the list, the entry or the element is absent. The index must not be
// negative, which the constructor checks first.
std::string entryText(int index, int element) {
  auto* list = backend::Achievements::achievementsStuff.get();
  auto* entry = list ? list->at(index).as<runtime::ArrayBase>() : nullptr;
  Dynamic value = entry ? entry->at(element) : Dynamic();
  return value.isNull() ? std::string() : value.toString();
}

// Moves the pop-up's alpha to `to` after `delay`, then runs `then` on the pop-up.
runtime::Ref<flixel::tweens::FlxTween> fade(AchievementPopup& popup, double to, double delay,
                                            void (AchievementPopup::*then)()) {
  auto values = runtime::make<runtime::Anon>();
  values->setField("alpha", Dynamic(to));
  flixel::tweens::TweenOptions options;
  options.startDelay = delay;
  // The tween holds its target, so the pop-up outlives every call of this.
  AchievementPopup* self = &popup;
  options.onComplete = Dynamic(runtime::makeFunction([self, then](runtime::Args) {
    ((*self).*then)();
    return Dynamic();
  }));
  return flixel::tweens::FlxTween::tween(&popup, Dynamic(values), AchievementPopup::FADE_SECONDS, options);
}

}  // namespace

AchievementPopup::AchievementPopup(const std::string& tag, const runtime::Ref<flixel::FlxCamera>& camera)
    : FlxSpriteGroup(0, 0) {
  backend::ClientPrefs::saveSettings();
  const int index = backend::Achievements::getAchievementIndex(tag);
  // A tag missing from the list still gets a box that names it.
  std::string name = tag, description;
  if (index < 0) {
    runtime::trace("Achievement pop-up for an unknown tag: " + tag);
  } else {
    name = entryText(index, 0);
    description = entryText(index, 1);
  }

  auto background = runtime::make<flixel::FlxSprite>(60, 50);
  background->makeGraphic(420, 120, static_cast<int>(0xFF000000));
  background->scrollFactor->set(0, 0);

  auto icon = runtime::make<flixel::FlxSprite>(background->x + 10, background->y + 10);
  icon->loadGraphic(backend::Paths::image("achievements/" + tag));
  icon->antialiasing = backend::ClientPrefs::smoothing();
  icon->scrollFactor->set(0, 0);
  // Two thirds of the width, cut to a whole number: 160 becomes 106. The height follows in
  // proportion.
  icon->setGraphicSize(static_cast<int>(icon->getWidth() * (2.0 / 3)));
  // Brings the width up to date with the new scale; the text position below depends on it. An icon
  // 106 wide at x 70 puts the text at 196, and its 280 pixels end at 476, inside the box edge at
  // 480.
  icon->updateHitbox();

  auto nameText = popupText(icon->x + icon->getWidth() + 20, icon->y + 16, name);
  auto descText = popupText(nameText->x, nameText->y + 32, description);

  // Pieces are drawn in the order they are added, so the background comes first.
  runtime::Ref<flixel::FlxSprite> pieces[] = {background, nameText, descText, icon};
  for (auto& piece : pieces) add(piece.get());

  auto cameraList = runtime::make<flixel::system::frontEnds::CameraFrontEnd::CameraList>();
  if (camera)
    cameraList->items.push_back(camera);
  else
    cameraList->items = flixel::FlxG::cameras().defaults->items;
  for (auto& piece : pieces) piece->setCameras(cameraList);

  setAlpha(0);
  alphaTween = fade(*this, 1, 0, &AchievementPopup::fadeOut);
}

// The hold time is the start delay of the second fade, so no separate timer is needed.
void AchievementPopup::fadeOut() { alphaTween = fade(*this, 0, SHOWN_SECONDS, &AchievementPopup::finished); }

void AchievementPopup::finished() {
  // Released before the callback, so an owner that destroys the pop-up from onFinish finds no
  // tween left to cancel.
  alphaTween.reset();
  // The pop-up stays where it is, invisible; its owner takes it out, usually from here.
  runtime::invoke(onFinish);
}

// Without the cancel, a running tween would go on changing the destroyed pop-up and start the next
// step on it. The reset lets a second call skip this part.
void AchievementPopup::destroy() {
  if (alphaTween) {
    alphaTween->cancel();
    alphaTween.reset();
  }
  FlxSpriteGroup::destroy();
}

}  // namespace objects

VORTA_REGISTER(objects::AchievementPopup, "objects.AchievementPopup", flixel::group::FlxSpriteGroup) {
  using objects::AchievementPopup;
  b.ctor<const std::string&, const runtime::Ref<flixel::FlxCamera>&>(runtime::arg("achieve") = "",
                                                                     runtime::arg("camera") = nullptr)
      .field("onFinish", &AchievementPopup::onFinish)
      .field("alphaTween", &AchievementPopup::alphaTween)
      .method("destroy", [](AchievementPopup& p) { p.destroy(); });
}
