// The war stage's story intros: a talking soldier in the opponent's place, voice lines
// and music, animations and camera moves at fixed times of a cutscene timeline, and one
// shared finish that restores the scene and starts the countdown.
#include "animateatlas/AtlasFrameMaker.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "runtime/Anon.h"
#include "states/PlayState.h"
#include "states/stages/PropKit.h"
#include "states/stages/Tank.h"

namespace states::stages {

using flixel::FlxSprite;
using flixel::tweens::EaseFunction;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// Call this before adding animations: Flixel resolves prefixes against the current frames and
// drops existing animations when the frames change. If the atlas doesn't load as a frame
// collection, the sprite keeps the frames it had.
void sheet(FlxSprite& sprite, const std::string& key) {
  Dynamic frames = backend::Paths::getSparrowAtlas(key);
  if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
    sprite.setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
}

// The sprite is not in the scene yet; the caller gives it frames and adds it at the right depth.
Ref<FlxSprite> sprite(double x, double y) {
  auto s = runtime::make<FlxSprite>(x, y);
  s->antialiasing = backend::ClientPrefs::data->antialiasing;
  return s;
}

// A sound the scene plays later, loaded now and kept in the engine's sound list.
Ref<flixel::sound::FlxSound> voice(const std::string& key) {
  // The callbacks that play the sound capture this reference, which keeps it alive until their
  // moment comes, and they test it for null first.
  return Ref<flixel::sound::FlxSound>(flixel::FlxG::sound->load(backend::Paths::sound(key)));
}

// Moves the named numeric fields of an object to new values, for example {"x", 650} and {"y", 300}
// on the camera target. A null target is skipped, so callers can pass an optional object directly.
// The tween is handed to the play state through trackTween().
void tweenTo(PlayState& p, runtime::Object* target, std::initializer_list<std::pair<const char*, double>> fields,
             double duration, EaseFunction ease, double delay = 0) {
  if (!target) return;
  auto values = runtime::make<runtime::Anon>();
  for (const auto& [name, value] : fields) values->setField(name, Dynamic(value));
  flixel::tweens::TweenOptions options;
  options.ease = ease;
  options.startDelay = delay;
  p.trackTween(flixel::tweens::FlxTween::tween(target, Dynamic(values), duration, options));
}

// Two zooms running at once would both write the same field, so a chain of them needs delays that
// start each one where the last ends.
void zoomTo(PlayState& p, double zoom, double duration, EaseFunction ease, double delay = 0) {
  tweenTo(p, flixel::FlxG::camera(), {{"zoom", zoom}}, duration, ease, delay);
}

void setAlpha(flixel::FlxSprite* s, double alpha) {
  if (s) s->setAlpha(alpha);
}

}  // namespace

void Tank::prepareCutscene() {
  PlayState* p = play();
  if (!p) return;
  cutsceneHandler = runtime::make<cutscenes::CutsceneHandler>();
  // Nearly invisible but not zero: Flixel skips drawing a sprite whose alpha is exactly 0.
  setAlpha(p->dadGroup.get(), 0.00001);
  if (p->camHUD) p->camHUD->visible = false;

  brumbo = sprite(-20, 320);
  // The sheet is found by song name, so "grumble" reads cutscenes/grumble. The second soldier
  // below gets neither a sheet nor a place in the scene here; only strainIntro() gives it both.
  sheet(*brumbo, "cutscenes/" + p->songName);
  addBehindDad(brumbo.get());
  brumbo2 = sprite(16, 312);
  brumbo2->setAlpha(0.000001);
  // A song without a third character has no one for these to stand in for.
  if (p->gf) {
    // These positions are offsets from the third character, so the three sprites line up with it
    // wherever the stage puts it. Without one they stay null, and later code has to test them.
    gfDance = sprite(p->gf->x - 107, p->gf->y + 140);
    gfCutscene = sprite(p->gf->x - 104, p->gf->y + 122);
    tazzoCutscene = sprite(p->gf->x - 849, p->gf->y - 264);
  }
  if (p->boyfriend) boyfriendCutscene = sprite(p->boyfriend->x + 5, p->boyfriend->y + 20);
  // The list can contain nulls when a character is missing. The handler destroys the sprites when
  // the scene ends, although the stage's fields still refer to them.
  for (FlxSprite* s :
       {brumbo.get(), brumbo2.get(), gfDance.get(), gfCutscene.get(), tazzoCutscene.get(), boyfriendCutscene.get()})
    cutsceneHandler->push(s);
  Tank* self = this;
  cutsceneHandler->finishCallback = Dynamic(runtime::makeFunction([self](runtime::Args) {
    self->finishCutscene();
    return Dynamic();
  }));
  if (p->camFollow && p->dad) p->camFollow->setPosition(p->dad->x + 280, p->dad->y + 170);
}

// Runs when the timeline ends. It has to undo whatever any of the intros changed on the
// characters, the HUD and the camera zoom, because the three share it.
void Tank::finishCutscene() {
  PlayState* p = play();
  if (!p) return;
  // Four and a half beats in seconds: at 120 beats per minute crochet is 500, which gives 2.25.
  // The music fade and the zoom both last this long, alongside the countdown.
  const double d = backend::Conductor::crochet / 1000 * 4.5;
  if (auto& music = flixel::FlxG::sound->music) music->fadeOut(d, 0);
  zoomTo(*p, p->defaultCamZoom, d, flixel::tweens::FlxEase::quadInOut);
  startCountdown();
  // Every character comes back, whatever point the scene's own chain had reached.
  for (auto* group : {p->dadGroup.get(), p->gfGroup.get(), p->boyfriendGroup.get()}) setAlpha(group, 1);
  if (p->camHUD) p->camHUD->visible = true;
  // The intros leave callbacks that replay a pose when an animation ends. Left in place, they
  // would go on forcing "sad" or "idle" during the song.
  if (p->boyfriend) p->boyfriend->animation->finishCallback = nullptr;
  if (p->gf) {
    p->gf->animation->finishCallback = nullptr;
    // Leaves the last cutscene pose at once instead of holding it until the next dance.
    p->gf->dance();
  }
}

// A twelve-second scene: the first line at 0.1, the camera over to the player at 3, his beep at
// 4.5, then back to the soldier for the second line at 6.
void Tank::grumbleIntro() {
  prepareCutscene();
  PlayState* p = play();
  if (!p || !cutsceneHandler) return;
  cutsceneHandler->endTime = 12;
  cutsceneHandler->music = Dynamic("WARBLEX");
  for (const char* s : {"wellWellWell", "killYou", "bfBeep"}) precache(s, "sound");
  auto wellWell = voice("wellWellWell");
  brumbo->animation->addByPrefix("wellWell", "TANK TALK 1 P1", 24, false);
  brumbo->animation->addByPrefix("killYou", "TANK TALK 1 P2", 24, false);
  brumbo->animation->play("wellWell", true);
  // The zoom jumps here without a tween; finishCutscene() later eases it back to the stage's
  // default.
  if (auto* camera = flixel::FlxG::camera()) camera->setZoom(camera->getZoom() * 1.2);

  cutsceneHandler->timer(0.1, [wellWell] {
    if (wellWell) wellWell->play(true);
  });
  // A relative move, taken back by the same amounts at 6 seconds. Change one and the other must
  // follow, or the camera ends up off the soldier.
  cutsceneHandler->timer(3, [p] {
    if (p->camFollow) p->camFollow->setPosition(p->camFollow->x + 750, p->camFollow->y + 100);
  });
  cutsceneHandler->timer(4.5, [p] {
    if (p->boyfriend) {
      p->boyfriend->playAnim("singUP", true);
      p->boyfriend->specialAnim = true;
    }
    flixel::FlxG::sound->play(backend::Paths::sound("bfBeep"));
  });
  Tank* self = this;
  cutsceneHandler->timer(6, [p, self] {
    if (p->camFollow) p->camFollow->setPosition(p->camFollow->x - 750, p->camFollow->y - 100);
    if (self->brumbo) self->brumbo->animation->play("killYou", true);
    flixel::FlxG::sound->play(backend::Paths::sound("killYou"));
  });
}

// An 11.5-second scene built around one voice line, with a push of the camera and the third
// character's reaction at 4 seconds.
void Tank::volleyIntro() {
  prepareCutscene();
  PlayState* p = play();
  if (!p || !cutsceneHandler) return;
  cutsceneHandler->endTime = 11.5;
  cutsceneHandler->music = Dynamic("WARBLEX");
  // Shifts the soldier from the common spot (-20, 320) to (20, 330) for this song's sheet.
  brumbo->x += 40;
  brumbo->y += 10;
  precache("tankSong2", "sound");
  auto tightBars = voice("tankSong2");
  brumbo->animation->addByPrefix("tightBars", "TANK TALK 2", 24, false);
  brumbo->animation->play("tightBars", true);
  // Jumps to the last frame of his current animation, so he stands still while the soldier talks.
  if (p->boyfriend) p->boyfriend->animation->finish();
  // Voice and zooms wait for the timeline to start instead of running from setup, which keeps them
  // in step with the timers.
  cutsceneHandler->onStart = Dynamic(runtime::makeFunction([p, tightBars](runtime::Args) {
    if (tightBars) tightBars->play(true);
    // With a default zoom of 0.9 this goes to 1.08 over 4 seconds, to 1.296 by 4.5, and back to
    // 1.08 by 5.5. Each delay equals the end of the zoom before it, so they never overlap.
    const double zoom = p->defaultCamZoom * 1.2;
    zoomTo(*p, zoom, 4, flixel::tweens::FlxEase::quadInOut);
    zoomTo(*p, zoom * 1.2, 0.5, flixel::tweens::FlxEase::quadInOut, 4);
    zoomTo(*p, zoom, 1, flixel::tweens::FlxEase::quadInOut, 4.5);
    return Dynamic();
  }));
  cutsceneHandler->timer(4, [p] {
    ::objects::Character* gf = p->gf.get();
    if (!gf) return;
    gf->playAnim("sad", true);
    // Each end of the animation starts it again, which loops the pose until finishCutscene()
    // clears the callback.
    gf->animation->finishCallback = [gf](const std::string&) { gf->playAnim("sad", true); };
  });
}

void Tank::strainIntro() {
  prepareCutscene();
  PlayState* p = play();
  if (!p || !cutsceneHandler) return;
  const bool low = PropKit::lowQuality();
  cutsceneHandler->endTime = 35.5;
  brumbo->x -= 54;
  brumbo->y -= 14;
  setAlpha(p->gfGroup.get(), 0.00001);
  setAlpha(p->boyfriendGroup.get(), 0.00001);
  if (p->camFollow && p->dad) p->camFollow->setPosition(p->dad->x + 400, p->dad->y + 170);
  zoomTo(*p, 1.08, 1, flixel::tweens::FlxEase::quadInOut);
  // The front row is not moved back afterwards; it stays 100 lower for the rest of the song.
  foregroundSprites->forEachOf([](::objects::BGSprite* s) { s->y += 100; });
  precache("strainCutscene", "sound");

  sheet(*brumbo2, "cutscenes/strain2");
  addBehindDad(brumbo2.get());
  // In low quality the dancer gets no frames and is never added, though the sprite still exists.
  if (!low && gfDance) {
    sheet(*gfDance, "characters/gfBrumbos");
    gfDance->animation->addByPrefix("dance", "GF Dancing at Gunpoint", 24, true);
    gfDance->animation->play("dance", true);
    addBehindGF(gfDance.get());
  }
  if (gfCutscene) {
    sheet(*gfCutscene, "cutscenes/strainGF");
    gfCutscene->animation->addByPrefix("dieBitch", "GF STARTS TO TURN PART 1", 24, false);
    gfCutscene->animation->addByPrefix("getRektLmao", "GF STARTS TO TURN PART 2", 24, false);
    // Started and paused at once, so the turn waits on its first frame until the 15.2 timer plays
    // it from the beginning.
    gfCutscene->animation->play("dieBitch", true);
    gfCutscene->animation->pause();
    addBehindGF(gfCutscene.get());
    // In low quality the held turn takes the dancing third character's place.
    if (!low) gfCutscene->setAlpha(0.00001);
  }
  if (tazzoCutscene) {
    // This sprite comes from a texture atlas, unlike the others, which use sheet(). If the atlas
    // can't be built it keeps the frames it had.
    if (auto frames = animateatlas::AtlasFrameMaker::construct("cutscenes/strainTazzo"))
      tazzoCutscene->setFrames(frames);
    tazzoCutscene->animation->addByPrefix("anim", "Tazzo Badass", 24, false);
    addBehindGF(tazzoCutscene.get());
    tazzoCutscene->setAlpha(0.00001);
  }
  if (boyfriendCutscene) {
    sheet(*boyfriendCutscene, "characters/BOYFRIEND");
    boyfriendCutscene->animation->addByPrefix("idle", "BF idle dance", 24, false);
    boyfriendCutscene->animation->play("idle", true);
    boyfriendCutscene->animation->finish();
    addBehindBF(boyfriendCutscene.get());
  }
  auto voiceLine = voice("strainCutscene");
  brumbo->animation->addByPrefix("godEffingDamnIt", "TANK TALK 3", 24, false);
  brumbo->animation->play("godEffingDamnIt", true);
  cutsceneHandler->onStart = Dynamic(runtime::makeFunction([voiceLine](runtime::Args) {
    if (voiceLine) voiceLine->play(true);
    return Dynamic();
  }));

  Tank* self = this;
  cutsceneHandler->timer(15.2, [p, self] {
    tweenTo(*p, p->camFollow.get(), {{"x", 650}, {"y", 300}}, 1, flixel::tweens::FlxEase::sineOut);
    zoomTo(*p, 1.296, 2.25, flixel::tweens::FlxEase::quadInOut);
    if (self->gfDance) self->gfDance->visible = false;
    FlxSprite* turn = self->gfCutscene.get();
    // Without a third character the chain stops here, and the player's group stays hidden until
    // finishCutscene().
    if (!turn) return;
    turn->setAlpha(1);
    turn->animation->play("dieBitch", true);
    // One callback serves both halves of the turn and tells them apart by name. The end of the
    // first starts the second; the end of the second hides the turn, starts the catcher and brings
    // the player back.
    turn->animation->finishCallback = [p, self, turn](const std::string& name) {
      if (name == "dieBitch") {
        turn->animation->play("getRektLmao", true);
        // Flixel subtracts the offset when drawing, so the second half appears 224 further left
        // and 445 higher, while the sprite's position stays the same.
        turn->offset->set(224, 445);
        return;
      }
      turn->visible = false;
      if (FlxSprite* tazzo = self->tazzoCutscene.get()) {
        tazzo->setAlpha(1);
        tazzo->animation->play("anim", true);
        tazzo->animation->finishCallback = [p, tazzo](const std::string&) {
          tazzo->visible = false;
          // The real third character returns only once the catcher's animation is over, so the two
          // are not seen together.
          setAlpha(p->gfGroup.get(), 1);
          tazzo->animation->finishCallback = nullptr;
        };
      }
      setAlpha(p->boyfriendGroup.get(), 1);
      if (self->boyfriendCutscene) self->boyfriendCutscene->visible = false;
      if (::objects::Character* bf = p->boyfriend.get()) {
        bf->playAnim("bfCatch", true);
        bf->animation->finishCallback = [bf](const std::string& finished) {
          // The callback itself plays and finishes "idle", so this return keeps the end of that
          // animation from starting it again.
          if (finished == "idle") return;
          bf->playAnim("idle", true);
          bf->animation->finish();
        };
      }
      // Assigning here may destroy the running callback and its captures, so it has to be the last
      // statement.
      turn->animation->finishCallback = nullptr;
    };
  });
  // The zoom begun at 15.2 lasts 2.25 seconds and ends at 17.45, just before this, so it can't
  // overwrite the value set here.
  cutsceneHandler->timer(17.5, [self] { self->zoomBack(); });
  // Swaps the first soldier for the second, whose own sheet holds the rest of the talk. The
  // animation prefix is the same as the first one's.
  cutsceneHandler->timer(19.5, [self] {
    if (!self->brumbo2) return;
    self->brumbo2->animation->addByPrefix("lookWhoItIs", "TANK TALK 3", 24, false);
    self->brumbo2->animation->play("lookWhoItIs", true);
    self->brumbo2->setAlpha(1);
    if (self->brumbo) self->brumbo->visible = false;
  });
  cutsceneHandler->timer(20, [p] {
    if (p->camFollow && p->dad) p->camFollow->setPosition(p->dad->x + 500, p->dad->y + 170);
  });
  cutsceneHandler->timer(31.2, [p] {
    if (::objects::Character* bf = p->boyfriend.get()) {
      bf->playAnim("singUPmiss", true);
      // Replaces the callback left from the catch. Finishing "idle" inside it does nothing more,
      // because only the end of "singUPmiss" passes the test.
      bf->animation->finishCallback = [bf](const std::string& finished) {
        if (finished != "singUPmiss") return;
        bf->playAnim("idle", true);
        bf->animation->finish();
      };
      if (p->camFollow) p->camFollow->setPosition(bf->x + 280, bf->y + 200);
    }
    // Jumps straight to the player, and the raised camera speed keeps it quick until zoomBack()
    // resets it a second later.
    if (auto* camera = flixel::FlxG::camera()) camera->snapToTarget();
    p->cameraSpeed = 12;
    zoomTo(*p, 1.296, 0.25, flixel::tweens::FlxEase::elasticOut);
  });
  cutsceneHandler->timer(32.2, [self] { self->zoomBack(); });
}

// Returns to a fixed wide view of the stage. The target must be placed before snapToTarget(),
// which jumps to wherever it is. The zoom of 0.8 is temporary, as finishCutscene() eases to the
// stage's default at the end.
void Tank::zoomBack() {
  PlayState* p = play();
  if (!p) return;
  if (p->camFollow) p->camFollow->setPosition(630, 425);
  if (auto* camera = flixel::FlxG::camera()) {
    camera->snapToTarget();
    camera->setZoom(0.8);
  }
  p->cameraSpeed = 1;
}

}  // namespace states::stages
