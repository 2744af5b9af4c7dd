/*
 * Builds the war stage from back to front, keeps its watchtower and front row dancing, and hands
 * story songs over to an intro scene. create() adds the scenery behind the singers, fills the
 * front row without showing it and picks the start callback. createPost() runs later, puts that
 * row over the singers and spawns the runners. New beats and even countdown ticks both end in
 * everyoneDance(), which relies on create() having filled the front row.
 */
#include "states/stages/Tank.h"

#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "states/stages/PropKit.h"
#include "states/stages/objects/BackgroundTank.h"
#include "states/PlayState.h"

namespace states::stages {

using ::objects::BGSprite;
using runtime::Dynamic;

// Null when onPlayState is false or no play state is set, so callers test the result before using
// it.
PlayState* Tank::play() const { return onPlayState ? PlayState::instance : nullptr; }

void Tank::create() {
  const bool low = PropKit::lowQuality();
  // The order of the add() calls is the drawing order: each prop covers the ones added before it.
  add(PropKit::prop("tankSky", -400, -400, 0, 0).get());
  if (!low) {
    auto clouds = PropKit::prop("tankClouds", flixel::FlxG::random->intRange(-700, -100),
                                flixel::FlxG::random->intRange(-20, 20), 0.1, 0.1);
    // Flixel applies velocity in a sprite's update, which an inactive sprite doesn't get, so the
    // drift needs this flag.
    clouds->active = true;
    clouds->velocity->x = flixel::FlxG::random->floatRange(5, 15);
    add(clouds.get());
    auto mountains = PropKit::prop("tankMountains", -300, -20, 0.2, 0.2);
    PropKit::widen(*mountains, 1.2);
    add(mountains.get());
    auto buildings = PropKit::prop("tankBuildings", -200, 0, 0.3, 0.3);
    PropKit::widen(*buildings, 1.1);
    add(buildings.get());
  }
  auto ruins = PropKit::prop("tankRuins", -200, 0, 0.35, 0.35);
  PropKit::widen(*ruins, 1.1);
  add(ruins.get());
  if (!low) {
    add(PropKit::prop("smokeLeft", -200, -100, 0.4, 0.4, {"SmokeBlurLeft"}, true).get());
    add(PropKit::prop("smokeRight", 1100, -100, 0.4, 0.4, {"SmokeRight"}, true).get());
    // In low quality this field stays null, so other code must test it before use.
    tankWatchtower = PropKit::prop("tankWatchtower", 100, 50, 0.5, 0.5, {"watchtower gradient color"});
    add(tankWatchtower.get());
  }
  tankGround = runtime::make<objects::BackgroundTank>();
  add(tankGround.get());
  brumboRun = runtime::make<RunnerGroup>();
  add(brumboRun.get());
  auto ground = PropKit::prop("tankGround", -420, -150, 1, 1);
  PropKit::widen(*ground, 1.15);
  add(ground.get());

  // The row is filled here but added only in createPost(); added here it would be drawn behind the
  // singers.
  foregroundSprites = runtime::make<PropGroup>();
  struct Front {
    const char* image;
    double x, y, sx, sy;
    const char* anim;
    bool always;
  };
  // Low quality keeps only the rows marked true: tank0, tank2 and tank5, three of the six. Row
  // order is drawing order, so tank3 ends up in front.
  static const Front kFront[] = {
      {"tank0", -500, 650, 1.7, 1.5, "fg", true},        {"tank1", -300, 750, 2, 0.2, "fg", false},
      {"tank2", 450, 940, 1.5, 1.5, "foreground", true}, {"tank4", 1300, 900, 1.5, 1.5, "fg", false},
      {"tank5", 1620, 700, 1.5, 1.5, "fg", true},        {"tank3", 1300, 1200, 3.5, 2.5, "fg", false},
  };
  for (const Front& f : kFront)
    if (f.always || !low) foregroundSprites->add(PropKit::prop(f.image, f.x, f.y, f.sx, f.sy, {f.anim}).get());

  const std::string song = member("songName").toString();
  // This is only a default: a chart that names its own third character keeps it. The speaker
  // chosen here is also what spawnRunners() looks for.
  setDefaultGF(song == "strain" ? "tazzo-speaker" : "gf-brumbos");
  // Outside story mode, or once the scene has been seen, no start callback is set and the song
  // opens with the plain countdown.
  if (!PlayState::isStoryMode || PlayState::seenCutscene) return;
  Tank* self = this;
  // Wraps an intro method as a runtime function. It captures the bare stage pointer, so the stage
  // has to live until the callback has run.
  auto intro = [self](void (Tank::*fn)()) {
    return Dynamic(runtime::makeFunction([self, fn](runtime::Args) {
      (self->*fn)();
      return Dynamic();
    }));
  };
  if (song == "grumble")
    setStartCallback(intro(&Tank::grumbleIntro));
  else if (song == "volley")
    setStartCallback(intro(&Tank::volleyIntro));
  else if (song == "strain")
    setStartCallback(intro(&Tank::strainIntro));
}

void Tank::createPost() {
  add(foregroundSprites.get());
  if (!PropKit::lowQuality()) spawnRunners();
}

// Fills the field with runners timed by the speaker's notes. Nothing is spawned unless a member of
// gfGroup is the speaker character.
void Tank::spawnRunners() {
  PlayState* p = play();
  if (!p || !p->gfGroup) return;
  bool speaker = false;
  p->gfGroup->forEachMember([&speaker](flixel::FlxSprite& s) {
    if (auto* c = dynamic_cast<::objects::Character*>(&s); c && c->curCharacter == "tazzo-speaker") speaker = true;
  });
  if (!speaker) return;
  // This runner doesn't depend on the notes, so even an empty list leaves one in the group.
  auto first = runtime::make<objects::BrumbosBG>(20, 500, true);
  first->resetShit(20, 600, true);
  first->strumTime = 10;
  brumboRun->add(first.get());
  auto* notes = objects::BrumbosBG::animationNotes.get();
  for (int i = 0; notes && i < notes->length(); ++i) {
    // Draws below 16 out of 100 pass, so about one note in six gets a runner: 200 notes give 32 on
    // average.
    if (flixel::FlxG::random->floatRange(0, 100) >= 16) continue;
    auto* note = notes->at(i).as<runtime::ArrayBase>();
    if (!note) continue;
    // recycle() can return a runner that is already in the group, hence the contains() test before
    // adding it below.
    objects::BrumbosBG* runner = brumboRun->recycle([] { return runtime::make<objects::BrumbosBG>(); });
    runner->strumTime = note->at(0).toFloat();
    // Element 1 picks the side: a note [3050, 1, 0] gives strumTime 3050 and true, while 2 or 3
    // there gives false. The height lands between 250 and 300.
    runner->resetShit(500, 200 + flixel::FlxG::random->intRange(50, 100), note->at(1).toInt() < 2);
    if (!brumboRun->contains(runner)) brumboRun->add(runner);
  }
}

void Tank::everyoneDance() {
  if (!PropKit::lowQuality() && tankWatchtower) tankWatchtower->dance();
  foregroundSprites->forEachOf([](BGSprite* s) { s->dance(); });
}

void Tank::beatHit() { everyoneDance(); }

// Ticks 0, 2 and 4 dance and odd ones don't, so the props already move before the song's beats
// arrive.
void Tank::countdownTick(backend::Countdown, int counter) {
  if (counter % 2 == 0) everyoneDance();
}

}  // namespace states::stages

// The strings are the names the runtime knows the members by, so they must stay in step with the
// code that looks them up. countdownTick(), spawnRunners(), finishCutscene() and play() are not
// registered.
VORTA_REGISTER(states::stages::Tank, "states.stages.Tank", backend::BaseStage) {
  using states::stages::Tank;
  b.ctor([] { return backend::BaseStage::make<Tank>(); })
      .field("tankWatchtower", &Tank::tankWatchtower)
      .field("tankGround", &Tank::tankGround)
      .field("brumboRun", &Tank::brumboRun)
      .field("foregroundSprites", &Tank::foregroundSprites)
      .field("cutsceneHandler", &Tank::cutsceneHandler)
      .field("brumbo", &Tank::brumbo)
      .field("brumbo2", &Tank::brumbo2)
      .field("gfDance", &Tank::gfDance)
      .field("gfCutscene", &Tank::gfCutscene)
      .field("tazzoCutscene", &Tank::tazzoCutscene)
      .field("boyfriendCutscene", &Tank::boyfriendCutscene)
      .method("create", &Tank::create)
      .method("createPost", &Tank::createPost)
      .method("beatHit", &Tank::beatHit)
      .method("everyoneDance", &Tank::everyoneDance)
      .method("prepareCutscene", &Tank::prepareCutscene)
      .method("grumbleIntro", &Tank::grumbleIntro)
      .method("volleyIntro", &Tank::volleyIntro)
      .method("strainIntro", &Tank::strainIntro)
      .method("zoomBack", &Tank::zoomBack);
}
