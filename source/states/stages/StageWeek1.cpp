/*
 * Builds the scenery in create and drives the spotlight in two stages. eventPushed makes the
 * darkness, light and fog hidden, and eventCalled switches them by a rounded value: 1 turns the
 * effect on and lights the opponent, 2 and 3 only move the light, and other values turn it off.
 * The resting camera zoom is changed through the play state's member, so it carries over from one
 * event to the next.
 */
#include "states/stages/StageWeek1.h"

#include "flixel/tweens/FlxEase.h"
#include "objects/Character.h"
#include "runtime/ClassBuilder.h"
#include "states/play/EventNote.h"
#include "states/MenuKit.h"
#include "states/stages/PropKit.h"

namespace states::stages {

namespace {
constexpr const char* kSpotlight = "Skirmel Spotlight";
// Used both when the light is made and when it returns after its short blank, so the two always
// agree.
constexpr double kLightAlpha = 0.375;
constexpr double kZoom = 0.12;
}  // namespace

void StageWeek1::create() {
  add(PropKit::prop("stageback", -600, -200, 0.9, 0.9).get());
  auto front = PropKit::prop("stagefront", -650, 600, 0.9, 0.9);
  PropKit::widen(*front, 1.1);
  add(front.get());
  if (PropKit::lowQuality()) return;
  // Side 0 stands at -125 and side 1 at 1225, mirrored so that the pair is symmetrical.
  for (int side = 0; side < 2; ++side) {
    auto light = PropKit::prop("stage_light", side == 0 ? -125 : 1225, -100, 0.9, 0.9);
    PropKit::widen(*light, 1.1);
    light->flipX = side == 1;
    add(light.get());
  }
  auto curtains = PropKit::prop("stagecurtains", -500, -300, 1.3, 1.3);
  PropKit::widen(*curtains, 0.9);
  add(curtains.get());
}

void StageWeek1::eventPushed(states::EventNote* event) {
  if (!event || event->event != kSpotlight) return;
  // The order of adding is the order of drawing: the light must come after the darkness to shine
  // over it, and the fog lies on top.
  skirmelBlack = PropKit::prop("", -800, -400, 0, 0);
  PropKit::cover(*skirmelBlack, int(0xFF000000));
  skirmelBlack->setAlpha(0.25);
  skirmelBlack->visible = false;
  add(skirmelBlack.get());
  skirmelLight = PropKit::prop("spotlight", 400, -400);
  skirmelLight->setAlpha(kLightAlpha);
  skirmelLight->blend = openfl::display::BlendMode::ADD;
  skirmelLight->visible = false;
  add(skirmelLight.get());
  skirmelFog = runtime::make<objects::SkirmelFog>();
  skirmelFog->visible = false;
  add(skirmelFog.get());
}

void StageWeek1::eventCalled(const std::string& name, const std::string&, const std::string&,
                             std::optional<double> number1, std::optional<double>, double) {
  if (name != kSpotlight) return;
  // A script may fire the event on a chart that never pushed it: there is nothing to light.
  if (!skirmelBlack || !skirmelLight || !skirmelFog) return;
  const int value = PropKit::eventValue(number1);
  if (value >= 1 && value <= 3) {
    if (value == 1) {
      skirmelBlack->visible = skirmelLight->visible = skirmelFog->visible = true;
      // Added on each value of 1, even if the light is already on; values 2 and 3 leave the zoom
      // alone.
      setMember("defaultCamZoom", runtime::Dynamic(member("defaultCamZoom").toFloat() + kZoom));
    }
    auto* target = member(value == 3 ? "boyfriend" : "dad").as<::objects::Character>();
    skirmelLight->setAlpha(0);
    ::objects::BGSprite* light = skirmelLight.get();
    // The counted reference keeps the light alive until the delayed call has run.
    runtime::Ref<::objects::BGSprite> keep(skirmelLight);
    MenuKit::after(0.12, [keep] { keep->setAlpha(kLightAlpha); });
    if (target) {
      light->x = target->getGraphicMidpoint()->x - light->getWidth() * 0.5;
      // Sets the light's lower edge 50 pixels below the target's feet: a target at y 100 with
      // height 400 and a light 600 high give 100 + 400 - 600 + 50 = -50.
      light->y = target->y + target->getHeight() - light->getHeight() + 50;
    }
    MenuKit::tween(skirmelFog.get(), {{"alpha", 0.7}}, 1.5, &flixel::tweens::FlxEase::quadInOut);
    return;
  }
  skirmelBlack->visible = skirmelLight->visible = false;
  setMember("defaultCamZoom", runtime::Dynamic(member("defaultCamZoom").toFloat() - kZoom));
  runtime::Ref<objects::SkirmelFog> fog(skirmelFog);
  // The fog stays visible while it fades and is hidden only at the end; hiding it with the others
  // would cut the fade off.
  MenuKit::tween(skirmelFog.get(), {{"alpha", 0}}, 0.7, nullptr, [fog] { fog->visible = false; });
}

}  // namespace states::stages

VORTA_REGISTER(states::stages::StageWeek1, "states.stages.StageWeek1", backend::BaseStage) {
  using states::stages::StageWeek1;
  b.ctor([] { return backend::BaseStage::make<StageWeek1>(); })
      .field("skirmelBlack", &StageWeek1::skirmelBlack)
      .field("skirmelLight", &StageWeek1::skirmelLight)
      .field("skirmelFog", &StageWeek1::skirmelFog)
      .method("create", &StageWeek1::create)
      .method("eventPushed", &StageWeek1::eventPushed)
      .method("eventCalled", &StageWeek1::eventCalled);
}
