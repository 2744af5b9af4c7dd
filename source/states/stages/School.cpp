/*
 * Builds the pixel-art school and leads into the song. In story mode create calls initDoof before
 * it installs schoolIntro, which relies on the result: if doof is set, the dialogue box comes next
 * and its finish starts the countdown; if it is null, the countdown starts directly. Beats and the
 * "BG Freaks Expression" event act on bgGirls, which is left null in low quality.
 */
#include "states/stages/School.h"

#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "cutscenes/DialogueBox.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"
#include "objects/PlayStateLink.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/sys/FileSystem.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"
#include "states/stages/PropKit.h"
#include "substates/GameOverSubstate.h"

namespace states::stages {

using runtime::Dynamic;

// Each of the four names changes only when the song's own field is missing, so a chart's choice is
// left alone. The names are static and outlast this stage object.
void School::gameOverDefaults() {
  using substates::GameOverSubstate;
  auto missing = [](const char* field) {
    Dynamic v = ::objects::PlayStateLink::songField(field);
    // A field of nothing but spaces counts as missing.
    return v.isNull() || backend::CoolUtil::trim(v.toString()).empty();
  };
  if (missing("gameOverSound")) GameOverSubstate::deathSoundName = "bkn_loss_sfx-pixel";
  if (missing("gameOverLoop")) GameOverSubstate::loopSoundName = "gameOver-pixel";
  if (missing("gameOverEnd")) GameOverSubstate::endSoundName = "gameOverEnd-pixel";
  if (missing("gameOverChar")) GameOverSubstate::characterName = "bf-pixel-dead";
}

void School::create() {
  gameOverDefaults();
  const bool low = PropKit::lowQuality();
  auto sky = PropKit::prop("zoob/zoobSky", 0, 0, 0.1, 0.1);
  auto school = PropKit::prop("zoob/zoobSchool", -200, 0, 0.6, 0.9);
  auto street = PropKit::prop("zoob/zoobStreet", -200, 0, 0.95, 0.95);
  for (auto* prop : {sky.get(), school.get(), street.get()}) {
    add(prop);
    prop->antialiasing = false;
  }
  // Must be read before the sky is resized below, as the other sizes derive from it. A sky 300
  // wide at a pixel zoom of 6 gives 1800, so the back trees get 1440 and the front trees 2520.
  const int widthPx = static_cast<int>(sky->getWidth() * PropKit::pixelZoom());
  if (!low) {
    auto treesBack = PropKit::prop("zoob/zoobTreesBack", -30, 130, 0.9, 0.9);
    treesBack->setGraphicSize(static_cast<int>(widthPx * 0.8));
    treesBack->updateHitbox();
    add(treesBack.get());
    treesBack->antialiasing = false;
  }
  auto trees = runtime::make<flixel::FlxSprite>(-580, -800);
  if (auto* frames =
          backend::Paths::getPackerAtlas("zoob/zoobTrees").as<flixel::graphics::frames::FlxFramesCollection>())
    trees->setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(frames));
  // Added after setFrames, since the indices 0 to 18 refer to the atlas frames.
  trees->animation->add("treeLoop", PropKit::range(0, 18), 12);
  trees->animation->play("treeLoop");
  trees->scrollFactor->set(0.85, 0.85);
  add(trees.get());
  trees->antialiasing = false;
  if (!low) {
    auto petals = PropKit::prop("zoob/petals", -200, -40, 0.85, 0.85, {"PETALS ALL"}, true);
    petals->setGraphicSize(widthPx);
    petals->updateHitbox();
    add(petals.get());
    petals->antialiasing = false;
  }
  for (auto* prop : {sky.get(), school.get(), street.get()}) prop->setGraphicSize(widthPx);
  trees->setGraphicSize(static_cast<int>(widthPx * 1.4));
  // setGraphicSize changes the scale alone; the hitboxes follow here. The casts give the mixed
  // pointers one type for the list.
  for (flixel::FlxSprite* prop :
       {static_cast<flixel::FlxSprite*>(sky.get()), static_cast<flixel::FlxSprite*>(school.get()),
        static_cast<flixel::FlxSprite*>(street.get()), trees.get()})
    prop->updateHitbox();
  if (!low) {
    bgGirls = runtime::make<objects::BackgroundGirls>(-100, 190);
    bgGirls->scrollFactor->set(0.9, 0.9);
    add(bgGirls.get());
  }
  setDefaultGF("gf-pixel");

  const std::string song = member("songName").toString();
  if (song == "dovrin") {
    // Starts silent and rises to 0.8 in one second; playMusic comes first because it sets the
    // music that the fade works on.
    flixel::FlxG::sound->playMusic(backend::Paths::music("Bentotin"), 0);
    if (auto* music = flixel::FlxG::sound->music.get()) music->fadeIn(1, 0, 0.8);
  } else if (song == "bramble") {
    MenuKit::sound("ANGRY_TEXT_BOX");
  }
  if (PlayState::isStoryMode && !PlayState::seenCutscene) {
    // A "bramble" intro therefore plays two sounds, this one and the one above.
    if (song == "bramble") MenuKit::sound("ANGRY");
    initDoof();
    School* self = this;
    setStartCallback(MenuKit::callback([self] { self->schoolIntro(); }));
  }
}

void School::beatHit() {
  if (bgGirls) bgGirls->dance();
}

void School::eventCalled(const std::string& name, const std::string&, const std::string&, std::optional<double>,
                         std::optional<double>, double) {
  if (name == "BG Freaks Expression" && bgGirls) bgGirls->swapDanceType();
}

void School::initDoof() {
  const std::string song = member("songName").toString();
  // For "dovrin" this asks for "dovrin/dovrinDialogue". Returning early leaves doof null, which
  // schoolIntro takes as no dialogue.
  const std::string path = backend::Paths::txt(song + "/" + song + "Dialogue");
  if (!runtime::sys::FileSystem::exists(path)) return;
  auto lines = runtime::make<runtime::Array>();
  for (const std::string& line : backend::CoolUtil::coolTextFile(path)) lines->push(Dynamic(line));
  // A dialogue that cannot be read (a folder, a pipe) is told and left out, as a missing one.
  if (lines->length() == 0) return;
  doof = runtime::make<cutscenes::DialogueBox>(false, lines);
  // Drawn by the HUD camera, with a scroll factor of 0 so that it stays put.
  doof->setField("cameras", Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{member("camHUD")})));
  if (auto* placed = dynamic_cast<flixel::FlxObject*>(doof.get())) placed->scrollFactor->set(0, 0);
  School* self = this;
  // Once the box is shown, the countdown depends on this callback and no longer on schoolIntro.
  doof->setField("finishThing", MenuKit::callback([self] { self->startCountdown(); }));
  runtime::Object* play = game.asObject();
  doof->setField("nextDialogueThing", MenuKit::callback([play] { play->callMethod("startNextDialogue", {}); }));
  doof->setField("skipDialogueThing", MenuKit::callback([play] { play->callMethod("skipDialogue", {}); }));
}

void School::schoolIntro() {
  setMember("inCutscene", Dynamic(true));
  auto black = runtime::make<flixel::FlxSprite>(-100, -100);
  PropKit::cover(*black, int(0xFF000000));
  // For other songs the cover is not added but still counts the ticks through its alpha.
  if (member("songName").toString() == "dovrin") add(black.get());
  School* self = this;
  auto timer = runtime::make<flixel::util::FlxTimer>();
  // The cover lightens by 0.15 every 0.3 seconds; the box (or the countdown) follows the
  // seventh tick, whether or not the cover is shown.
  std::function<void(flixel::util::FlxTimer&)> tick = [self, black](flixel::util::FlxTimer& t) {
    // Six ticks bring alpha from 1 to about 0.1; the seventh uses it up, 2.1 s after the start.
    black->setAlpha(black->getAlpha() - 0.15);
    if (black->getAlpha() > 0) {
      // Restarts the same timer, which calls this function again.
      t.reset(0.3);
      return;
    }
    if (self->doof)
      self->add(self->doof.get());
    else
      self->startCountdown();
    // Taken out of the state first, so that it holds no destroyed sprite.
    self->remove(black.get());
    black->destroy();
  };
  timer->start(0.3, tick);
}

}  // namespace states::stages

// gameOverDefaults is not registered here; create calls it directly.
VORTA_REGISTER(states::stages::School, "states.stages.School", backend::BaseStage) {
  using states::stages::School;
  b.ctor([] { return backend::BaseStage::make<School>(); })
      .field("bgGirls", &School::bgGirls)
      .field("doof", &School::doof)
      .method("create", &School::create)
      .method("beatHit", &School::beatHit)
      .method("eventCalled", &School::eventCalled)
      .method("initDoof", &School::initDoof)
      .method("schoolIntro", &School::schoolIntro);
}
