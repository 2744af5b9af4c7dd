/*
 * Runs the stage from set-up to countdown as a chain of callbacks. create loads the dialogue with
 * initDoof and hands schoolIntro to setStartCallback only if that produced a box, so the normal
 * start is untouched otherwise. schoolIntro then waits on a timer, revealFigure fades the figure
 * in and plays the sound, the sound's end starts a camera fade, and the end of that fade adds
 * doof, whose finishThing starts the countdown. The event figures take their own path: eventPushed
 * prepares them hidden and eventCalled shows them. bgGhouls and doof may both stay null, and the
 * code tests for that before using them.
 */
#include "states/stages/SchoolEvil.h"

#include <algorithm>

#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "flixel/FlxG.h"
#include "flixel/addons/effects/FlxTrail.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/StringTools.h"
#include "states/play/EventNote.h"
#include "states/PlayState.h"
#include "states/stages/PropKit.h"
#include "substates/GameOverSubstate.h"

namespace states::stages {

using ::objects::BGSprite;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// The same text names the animation given to the prop and is compared in its finish callback; if
// the two differed, the figures would never be hidden again.
const char* const kGhouls = "BG freaks glitch instance";

}  // namespace

// Null when the stage is not running inside a play state, so callers test the result before using
// it.
PlayState* SchoolEvil::play() const { return onPlayState ? PlayState::instance : nullptr; }

void SchoolEvil::create() {
  struct Default {
    const char* chartKey;
    std::string* target;
    const char* value;
  };
  // Each row ties a chart key to the static name it governs. The names are static, so a value
  // written here outlives this stage.
  const Default defaults[] = {
      {"gameOverSound", &substates::GameOverSubstate::deathSoundName, "bkn_loss_sfx-pixel"},
      {"gameOverLoop", &substates::GameOverSubstate::loopSoundName, "gameOver-pixel"},
      {"gameOverEnd", &substates::GameOverSubstate::endSoundName, "gameOverEnd-pixel"},
      {"gameOverChar", &substates::GameOverSubstate::characterName, "bf-pixel-dead"},
  };
  for (const Default& d : defaults) {
    const Dynamic value = backend::Records::get(PlayState::SONG, d.chartKey);
    // Only writes the default; a name given by the chart leaves the target as it already stands. A
    // value of three spaces trims to nothing and counts as missing, while "bf" does not.
    if (value.isNull() || runtime::StringTools::trim(value.toString()).empty()) *d.target = d.value;
  }

  const bool low = PropKit::lowQuality();
  auto bg = low ? PropKit::prop("zoob/animatedEvilSchool_low", 400, 200, 0.8, 0.9)
                : PropKit::prop("zoob/animatedEvilSchool", 400, 200, 0.8, 0.9, {"background 2"}, true);
  bg->scale->set(PropKit::pixelZoom(), PropKit::pixelZoom());
  bg->antialiasing = false;
  add(bg.get());
  setDefaultGF("gf-pixel");

  // Started at volume 0 so that nothing is heard before the fade, which takes one second to reach
  // 0.8.
  flixel::FlxG::sound->playMusic(backend::Paths::music("BentotinScary"), 0, true);
  if (auto& music = flixel::FlxG::sound->music) music->fadeIn(1, 0, 0.8);

  // Everything above applies to each mode of play; only the intro below is limited to an unseen
  // story cutscene.
  if (!PlayState::isStoryMode || PlayState::seenCutscene) return;
  initDoof();
  // Without the song's dialogue the intro would hide the HUD for good: the plain
  // countdown stays.
  if (!doof) return;
  SchoolEvil* self = this;
  setStartCallback(Dynamic(runtime::makeFunction([self](runtime::Args) {
    self->schoolIntro();
    return Dynamic();
  })));
}

// The trail needs the opponent as its target. It has four ghosts whose opacity starts at 0.3 and
// drops by 0.069 each: 0.3, 0.231, 0.162 and 0.093.
void SchoolEvil::createPost() {
  PlayState* p = play();
  if (!p || !p->dad) return;
  auto trail = runtime::make<flixel::addons::effects::FlxTrail>(p->dad.get(), Dynamic(), 4, 24, 0.3, 0.069);
  addBehindDad(trail.get());
}

void SchoolEvil::eventPushed(states::EventNote* event) {
  if (!event || event->event != "Trigger BG Ghouls" || PropKit::lowQuality()) return;
  bgGhouls = PropKit::prop("zoob/bgGhouls", -100, 190, 0.9, 0.9, {kGhouls});
  // Scaling alone leaves the hitbox at the old size, so updateHitbox has to follow it.
  bgGhouls->setGraphicSize(int(bgGhouls->getWidth() * PropKit::pixelZoom()));
  bgGhouls->updateHitbox();
  bgGhouls->visible = false;
  bgGhouls->antialiasing = false;
  // The callback is held by the sprite's own animation, so it captures a plain pointer; a counted
  // reference would make the sprite keep itself alive.
  BGSprite* ghouls = bgGhouls.get();
  ghouls->animation->finishCallback = [ghouls](const std::string& name) {
    if (name == kGhouls) ghouls->visible = false;
  };
  addBehindGF(bgGhouls.get());
}

void SchoolEvil::eventCalled(const std::string& name, const std::string&, const std::string&, std::optional<double>,
                             std::optional<double>, double) {
  // A script may fire the event without the chart holding it: then there are no figures.
  if (name != "Trigger BG Ghouls" || PropKit::lowQuality() || !bgGhouls) return;
  // The finish callback hid the figures at the end of the last run, so each firing has to restart
  // them and show them again.
  bgGhouls->dance(true);
  bgGhouls->visible = true;
}

// Every early return leaves doof as it was, normally null, and create reads that as "no intro".
void SchoolEvil::initDoof() {
  const std::string song = member("songName").toString();
  // The song "spooky" gives data/spooky/spookyDialogue.txt. As the song name becomes part of a
  // path, the key must pass the check before any lookup.
  const std::string key = "data/" + song + "/" + song + "Dialogue.txt";
  if (!backend::SafePath::check(key, "song dialogue")) return;
  // The game's own songs live in a mod folder too, so the mods are looked in first.
  std::string file = backend::Paths::modFolders(key);
  if (!backend::GameFiles::exists(file)) {
    // The path may carry a library prefix, and only what follows the last colon is a file name:
    // "shared:assets/a.txt" becomes "assets/a.txt", and a path without a colon is kept whole.
    const std::string path = backend::Paths::getPath(key, "TEXT");
    file = path.substr(path.rfind(':') == std::string::npos ? 0 : path.rfind(':') + 1);
  }
  if (!backend::GameFiles::exists(file)) return;
  // A dialogue that cannot be read (a folder, a pipe) is told and left out, as a missing one.
  const std::optional<std::string> read = backend::GameFiles::tryReadText(file);
  if (!read) return;
  auto lines = runtime::make<runtime::Array>();
  // Trimming the whole text first stops a final newline from adding an empty line: "a\nb\n" gives
  // two lines. Blank lines in the middle are kept.
  const std::string text = runtime::StringTools::trim(*read).str();
  size_t start = 0;
  // With "<=" an empty text still yields one empty line, so the array never reaches the box
  // without an entry.
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    lines->push(Dynamic(runtime::StringTools::trim(text.substr(start, end == std::string::npos ? end : end - start))));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The box is only built here. It joins the stage at the end of the intro, in revealFigure.
  doof = runtime::make<cutscenes::DialogueBox>(false, lines);
  PlayState* p = play();
  if (p)
    doof->setCameras(
        runtime::Ref<runtime::ArrayBase>(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(p->camHUD)})));
  doof->scrollFactor->set(0, 0);
  SchoolEvil* self = this;
  // Starts the countdown that the start callback held back. The two hooks below call the play
  // state directly, so they are set only when there is one.
  doof->finishThing = Dynamic(runtime::makeFunction([self](runtime::Args) { return Dynamic(self->startCountdown()); }));
  if (p) {
    doof->nextDialogueThing = Dynamic(runtime::makeFunction([p](runtime::Args) {
      p->startNextDialogue();
      return Dynamic();
    }));
    doof->skipDialogueThing = Dynamic(runtime::makeFunction([p](runtime::Args) {
      p->skipDialogue();
      return Dynamic();
    }));
  }
}

void SchoolEvil::schoolIntro() {
  PlayState* p = play();
  if (!p) return;
  p->inCutscene = true;
  auto red = runtime::make<flixel::FlxSprite>(-100, -100);
  PropKit::cover(*red, int(0xFFFF1B31));
  add(red.get());
  auto figure = runtime::make<flixel::FlxSprite>();
  Dynamic frames = backend::Paths::getSparrowAtlas("zoob/dovrinCrazy");
  if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
    figure->setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
  figure->animation->addByPrefix("idle", "Dovrin Pre Explosion", 24, false);
  // The order matters: screenCenter uses the hitbox size, which is right only after scaling and
  // updateHitbox. The shift of 300 then places the figure right of the centre.
  figure->setGraphicSize(int(figure->getWidth() * PropKit::pixelZoom()));
  figure->scrollFactor->set(0, 0);
  figure->updateHitbox();
  figure->screenCenter();
  figure->x += 300;
  figure->antialiasing = false;
  // Made visible again in revealFigure, by the same callback that adds the dialogue box.
  if (p->camHUD) p->camHUD->visible = false;
  // The screen owns the red screen and, once added, the figure; the timers reach them by
  // plain pointers (a switch cancels the timers first).
  SchoolEvil* self = this;
  auto wait = runtime::make<flixel::util::FlxTimer>();
  p->trackTimer(wait);
  // Until this fires nothing but the captured references keeps the figure alive, as it has not
  // been added yet.
  wait->start(2.1, [self, figure, red](flixel::util::FlxTimer&) {
    if (!self->doof) return;
    self->add(figure.get());
    figure->setAlpha(0);
    self->revealFigure(figure, red);
  });
}

void SchoolEvil::revealFigure(const Ref<flixel::FlxSprite>& figure, const Ref<flixel::FlxSprite>& red) {
  PlayState* p = play();
  if (!p) return;
  SchoolEvil* self = this;
  auto step = runtime::make<flixel::util::FlxTimer>();
  p->trackTimer(step);
  step->start(0.3, [self, p, figure, red](flixel::util::FlxTimer& timer) {
    // Steps of 0.15 give 0.15, 0.3 and so on to 0.9; the seventh would be 1.05 and is capped at 1.
    // The fade therefore takes about 7 × 0.3 = 2.1 seconds.
    figure->setAlpha(std::min(figure->getAlpha() + 0.15, 1.0));
    if (figure->getAlpha() < 1) {
      // The same timer is armed again, and the return keeps the sound and the white-out from
      // starting before the last step.
      timer.reset(0.3);
      return;
    }
    figure->animation->play("idle");
    auto afterScream = Dynamic(runtime::makeFunction([self, p, figure, red](runtime::Args) {
      // The scream may end after the song was left.
      if (PlayState::instance != p) return Dynamic();
      // Each sprite leaves the stage before it is destroyed, so the stage never holds a destroyed
      // one.
      self->remove(figure.get());
      figure->destroy();
      self->remove(red.get());
      red->destroy();
      // Clears the white almost at once. The final true forces this fade to replace a white-out
      // that is still running.
      if (auto* camera = flixel::FlxG::camera())
        camera->fade(int(0xFFFFFFFF), 0.01, true, Dynamic(runtime::makeFunction([self, p](runtime::Args) {
                       if (self->doof) self->add(self->doof.get());
                       if (p->camHUD) p->camHUD->visible = true;
                       return Dynamic();
                     })),
                     true);
      return Dynamic();
    }));
    flixel::FlxG::sound->play(backend::Paths::sound("Dovrin_Dies"), 1, false, nullptr, true, afterScream);
    auto whiteOut = runtime::make<flixel::util::FlxTimer>();
    p->trackTimer(whiteOut);
    // Begins 3.2 seconds into the sound and takes 1.6, so the picture is fully white after 4.8
    // seconds.
    whiteOut->start(3.2, [](flixel::util::FlxTimer&) {
      if (auto* camera = flixel::FlxG::camera()) camera->fade(int(0xFFFFFFFF), 1.6, false);
    });
  });
}

}  // namespace states::stages

// Scripts and reflection find members by these strings, so renaming a C++ member does not rename
// what they look up.
VORTA_REGISTER(states::stages::SchoolEvil, "states.stages.SchoolEvil", backend::BaseStage) {
  using states::stages::SchoolEvil;
  b.ctor([] { return backend::BaseStage::make<SchoolEvil>(); })
      .field("bgGhouls", &SchoolEvil::bgGhouls)
      .field("doof", &SchoolEvil::doof)
      .method("create", &SchoolEvil::create)
      .method("createPost", &SchoolEvil::createPost)
      .method("initDoof", &SchoolEvil::initDoof)
      .method("schoolIntro", &SchoolEvil::schoolIntro);
}
