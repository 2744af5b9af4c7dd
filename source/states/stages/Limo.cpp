/*
 * Builds the stage's props in create and createPost, then runs two independent motions on them.
 * Beats make the dancers dance and may send off the car, whose timer brings it back after two
 * seconds. The kill event starts a state machine that update steps through killStep, driven by
 * limoKillingState and the positions of the pole and bgLimo. Low quality leaves out all but the
 * sunset, the car and the front limousine, so the other props are checked for before use.
 */
#include "states/stages/Limo.h"

#include <algorithm>
#include <cmath>

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"
#include "states/stages/PropKit.h"

namespace states::stages {

using runtime::Dynamic;

namespace {
constexpr double kDancerGap = 370;
}

void Limo::create() {
  add(PropKit::prop("limo/limoSunset", -120, -50, 0.1, 0.1).get());
  if (!PropKit::lowQuality()) {
    limoMetalPole = PropKit::prop("gore/metalPole", -500, 220, 0.4, 0.4);
    add(limoMetalPole.get());
    bgLimo = PropKit::prop("limo/bgLimo", -150, 480, 0.4, 0.4, {"background limo pink"}, true);
    add(bgLimo.get());
    limoCorpse = PropKit::prop("gore/noooooo", -500, limoMetalPole->y - 130, 0.4, 0.4, {"Henchmen on rail"}, true);
    add(limoCorpse.get());
    limoCorpseTwo = PropKit::prop("gore/noooooo", -500, limoMetalPole->y, 0.4, 0.4, {"henchmen death"}, true);
    add(limoCorpseTwo.get());
    grpLimoDancers = runtime::make<flixel::group::FlxTypedGroup<objects::BackgroundDancer>>();
    add(grpLimoDancers.get());
    for (int i = 0; i < 5; ++i) {
      // With dancersDiff at 320 and bgLimo at -150, the dancers stand at 170, 540, 910, 1280 and
      // 1650; dancersParenting repeats this sum.
      auto dancer = runtime::make<objects::BackgroundDancer>(kDancerGap * i + dancersDiff + bgLimo->x, bgLimo->y - 400);
      dancer->scrollFactor->set(0.4, 0.4);
      grpLimoDancers->add(dancer.get());
    }
    limoLight = PropKit::prop("gore/coldHeartKiller", limoMetalPole->x - 180, limoMetalPole->y - 80, 0.4, 0.4);
    add(limoLight.get());
    grpLimoParticles = runtime::make<flixel::group::FlxTypedGroup<::objects::BGSprite>>();
    add(grpLimoParticles.get());
    auto blood = PropKit::prop("gore/stupidBlood", -400, -400, 0.4, 0.4, {"blood"});
    blood->setAlpha(0.01);
    grpLimoParticles->add(blood.get());
    // Hides the pole, the light and both corpses until an event; it has to follow their creation,
    // because it skips null props.
    resetLimoKill();
    precache("dancerdeath", "sound");
    setDefaultGF("gf-car");
  }
  fastCar = PropKit::prop("limo/fastCarLol", -300, 160);
  fastCar->active = true;
}

void Limo::createPost() {
  resetFastCar();
  addBehindGF(fastCar.get());
  auto limo = PropKit::prop("limo/limoDrive", -120, 550, 1, 1, {"Limo stage"}, true);
  addBehindGF(limo.get());
}

void Limo::beatHit() {
  if (!PropKit::lowQuality() && grpLimoDancers)
    grpLimoDancers->forEachOf([](objects::BackgroundDancer* d) { d->dance(); });
  // About one beat in ten passes. The number is drawn before the flag is looked at, so beats draw
  // one even while the car is out.
  if (flixel::FlxG::random->floatRange(0, 100) < 10 && fastCarCanDrive) fastCarDrive();
}

void Limo::resetFastCar() {
  if (!fastCar) return;
  fastCar->x = -12600;
  fastCar->y = flixel::FlxG::random->intRange(140, 250);
  fastCar->velocity->x = 0;
  fastCarCanDrive = true;
}

void Limo::fastCarDrive() {
  if (!fastCar) return;
  MenuKit::sound("carPass" + std::to_string(flixel::FlxG::random->intRange(0, 1)), 0.7);
  // The speed is given per frame: a frame of no time (the first one, or a paused clock)
  // counts as a sixtieth of a second instead of dividing by zero.
  const double frame = flixel::FlxG::elapsed > 0 ? flixel::FlxG::elapsed : 1.0 / 60;
  // At 60 frames a second this gives 30600 to 39600 pixels a second, so the car covers the 12600
  // pixels to x = 0 in under half a second, well before the timer fires.
  fastCar->velocity->x = (flixel::FlxG::random->intRange(170, 220) / frame) * 3;
  fastCarCanDrive = false;
  carTimer = runtime::make<flixel::util::FlxTimer>();
  Limo* self = this;
  carTimer->start(2, [self](flixel::util::FlxTimer&) {
    self->resetFastCar();
    self->carTimer = nullptr;
  });
}

void Limo::openSubState(flixel::FlxSubState*) {
  if (member("paused").truthy() && carTimer) carTimer->active = false;
}

// Relies on the paused flag still being set while the substate closes; if it were cleared earlier,
// the timer would stay stopped and the car would not be brought back.
void Limo::closeSubState() {
  if (member("paused").truthy() && carTimer) carTimer->active = true;
}

void Limo::eventCalled(const std::string& name, const std::string&, const std::string&, std::optional<double>,
                       std::optional<double>, double) {
  if (name == "Kill Henchmen") killHenchmen();
}

bool Limo::hasKillProps() const {
  return limoMetalPole && limoLight && limoCorpse && limoCorpseTwo && bgLimo && grpLimoDancers && grpLimoParticles;
}

void Limo::killHenchmen() {
  // An event during a running sequence is ignored, so the pole cannot jump back halfway.
  if (PropKit::lowQuality() || !hasKillProps() || limoKillingState != HenchmenKillState::WAIT) return;
  limoMetalPole->x = -400;
  limoMetalPole->visible = limoLight->visible = true;
  limoCorpse->visible = limoCorpseTwo->visible = false;
  limoKillingState = HenchmenKillState::KILLING;
}

void Limo::resetLimoKill() {
  for (auto* prop : {limoMetalPole.get(), limoLight.get(), limoCorpse.get(), limoCorpseTwo.get()})
    if (prop) {
      prop->x = -500;
      prop->visible = false;
    }
}

void Limo::dancersParenting() {
  if (!grpLimoDancers || !bgLimo) return;
  for (int i = 0; i < grpLimoDancers->length(); ++i)
    if (auto* dancer = grpLimoDancers->member(i)) dancer->x = kDancerGap * i + dancersDiff + bgLimo->x;
}

void Limo::update(double elapsed) {
  if (PropKit::lowQuality() || !hasKillProps()) return;
  auto& items = grpLimoParticles->members->items;
  // Walks backwards because remove with true closes the gap, which would make a forward walk skip
  // the next particle.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    auto* particle = grpLimoParticles->member(i);
    if (!particle || !particle->animation->curAnim() || !particle->animation->getFinished()) continue;
    // Holds the particle alive after the group drops its reference, so destroy still has an object
    // to work on.
    runtime::Ref<::objects::BGSprite> keep(particle);
    particle->kill();
    grpLimoParticles->remove(particle, true);
    particle->destroy();
  }
  killStep(elapsed);
}

// Adds three body parts and a blood sprite around a dancer; update removes each one when its
// animation ends. The spin text carries its own spaces: " 2 " gives "hench leg spin 2 PINK" and "
// " gives "hench leg spin PINK".
void Limo::burst(const flixel::FlxSprite& dancer, const std::string& spin) {
  const double dx = dancer.x, dy = dancer.y;
  struct Part {
    const char* key;
    double x, y;
    std::string anim;
  };
  const Part parts[] = {{"gore/noooooo", dx + 200, dy, "hench leg spin" + spin + "PINK"},
                        {"gore/noooooo", dx + 160, dy + 200, "hench arm spin" + spin + "PINK"},
                        {"gore/noooooo", dx, dy + 50, "hench head spin" + spin + "PINK"},
                        {"gore/stupidBlood", dx - 110, dy + 20, "blood"}};
  for (const Part& part : parts) {
    auto particle = runtime::make<::objects::BGSprite>(Dynamic(part.key), part.x, part.y, 0.4, 0.4,
                                                       PropKit::names({part.anim.c_str()}), false);
    if (part.anim == "blood") {
      particle->flipX = true;
      particle->angle = -57.5;
    }
    grpLimoParticles->add(particle.get());
  }
}

void Limo::killStep(double elapsed) {
  const double w = flixel::FlxG::width;
  switch (limoKillingState) {
    case HenchmenKillState::WAIT:
      break;
    case HenchmenKillState::KILLING: {
      limoMetalPole->x += 5000 * elapsed;
      limoLight->x = limoMetalPole->x - 180;
      limoCorpse->x = limoLight->x - 50;
      limoCorpseTwo->x = limoLight->x + 35;
      for (int i = 0; i < grpLimoDancers->length(); ++i) {
        auto* dancer = grpLimoDancers->member(i);
        // The light must have passed the dancer's mark: 170 for the first, 910 for the third. The
        // x test prevents a second hit, since a hit moves the dancer two screen widths right: with
        // a width of 1280, from 170 to 2730, past the limit of 1920.
        if (!dancer || !(dancer->x < 1.5 * w && limoLight->x > kDancerGap * i + 170)) continue;
        if (i == 0 || i == 3) {
          if (i == 0) MenuKit::sound("dancerdeath", 0.5);
          burst(*dancer, i == 3 ? " 2 " : " ");
        } else if (i == 1) {
          limoCorpse->visible = true;
        } else if (i == 2) {
          limoCorpseTwo->visible = true;
        }
        dancer->x += 2 * w;
      }
      if (limoMetalPole->x > 2 * w) {
        resetLimoKill();
        limoSpeed = 800;
        limoKillingState = HenchmenKillState::SPEEDING_OFFSCREEN;
      }
      break;
    }
    case HenchmenKillState::SPEEDING_OFFSCREEN:
      // Starting from 800, the speed passes zero after 0.2 seconds and turns negative, so the
      // limousine first drifts left by about 80 pixels and then races off to the right.
      limoSpeed -= 4000 * elapsed;
      bgLimo->x -= limoSpeed * elapsed;
      if (bgLimo->x > 1.5 * w) {
        limoSpeed = 3000;
        limoKillingState = HenchmenKillState::SPEEDING;
      }
      break;
    case HenchmenKillState::SPEEDING:
      limoSpeed -= 2000 * elapsed;
      if (limoSpeed < 1000) limoSpeed = 1000;
      bgLimo->x -= limoSpeed * elapsed;
      if (bgLimo->x < -275) {
        limoKillingState = HenchmenKillState::STOPPING;
        limoSpeed = 800;
      }
      // Puts the dancers back on the limousine, undoing the shift from the hit; the step before
      // leaves them where they are.
      dancersParenting();
      break;
    case HenchmenKillState::STOPPING: {
      // Covers a share of the remaining way each frame: 0.15 at 60 frames a second, so -275
      // becomes -256.25. The cap at 1 keeps a long frame from overshooting.
      const double t = std::clamp(9 * elapsed, 0.0, 1.0);
      bgLimo->x = bgLimo->x + (-150 - bgLimo->x) * t;
      // Easing alone would only creep nearer, so an x from -150.5 up to just below -149.5 counts
      // as arrived, and a new event can start.
      if (std::floor(bgLimo->x + 0.5) == -150) {
        bgLimo->x = -150;
        limoKillingState = HenchmenKillState::WAIT;
      }
      dancersParenting();
      break;
    }
  }
}

}  // namespace states::stages

VORTA_REGISTER(states::stages::Limo, "states.stages.Limo", backend::BaseStage) {
  using states::stages::HenchmenKillState;
  using states::stages::Limo;
  b.ctor([] { return backend::BaseStage::make<Limo>(); })
      .field("grpLimoDancers", &Limo::grpLimoDancers)
      .field("fastCar", &Limo::fastCar)
      .field("fastCarCanDrive", &Limo::fastCarCanDrive)
      .prop(
          "limoKillingState", [](Limo& s) { return states::stages::henchmenKillStateToDynamic(s.limoKillingState); },
          [](Limo& s, const runtime::Dynamic& v) {
            // An unknown value becomes WAIT, which stops the sequence with the props where they
            // are.
            s.limoKillingState = states::stages::henchmenKillStateFromDynamic(v);
          })
      .field("limoMetalPole", &Limo::limoMetalPole)
      .field("limoLight", &Limo::limoLight)
      .field("limoCorpse", &Limo::limoCorpse)
      .field("limoCorpseTwo", &Limo::limoCorpseTwo)
      .field("bgLimo", &Limo::bgLimo)
      .field("grpLimoParticles", &Limo::grpLimoParticles)
      .field("dancersDiff", &Limo::dancersDiff)
      .field("limoSpeed", &Limo::limoSpeed)
      .field("carTimer", &Limo::carTimer)
      .method("fastCarDrive", &Limo::fastCarDrive)
      .method("resetFastCar", &Limo::resetFastCar)
      .method("killHenchmen", &Limo::killHenchmen)
      .method("resetLimoKill", &Limo::resetLimoKill)
      .method("dancersParenting", &Limo::dancersParenting)
      .method("create", &Limo::create)
      .method("createPost", &Limo::createPost)
      .method("update", &Limo::update)
      .method("beatHit", &Limo::beatHit)
      .method("eventCalled", &Limo::eventCalled)
      .method("openSubState", &Limo::openSubState)
      .method("closeSubState", &Limo::closeSubState);
}
