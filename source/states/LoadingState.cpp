/*
 * Shows a picture and a progress bar while a song's sounds and the asset libraries load, then
 * switches to the target screen. Once built, the screen opens the song library, and whether that
 * works or not it starts the loads. Each load and a minimum-time timer hold an entry in one shared
 * counter, and the switch happens when the last entry has fired, so a failed load must fire its
 * entry too. The frame update only animates the picture and the bar from that counter. The static
 * functions set the asset folder and hand the target back or switch to it directly, without
 * showing this screen.
 */
#include "states/LoadingState.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/StageData.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"
#include "lime/utils/Assets.h"
#include "openfl/utils/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace states {

using runtime::Dynamic;

namespace {
// The song "Gribble Jig" with the part "Inst" gives "gribble-jig/Inst".
std::string songKey(const Dynamic& chart, const char* part) {
  return backend::Paths::formatToSongPath(backend::Records::text(chart, "song")) + "/" + part;
}

// Gives null when no song is set, so callers can ask at any time.
Dynamic currentSongSound(const char* part) {
  if (!PlayState::SONG.asObject()) return {};
  return backend::Paths::returnSound("songs", songKey(PlayState::SONG, part));
}

// The file a chart's sound is read from, mods first, as the sound cache knows it; empty
// when there is none, since a load that cannot start would keep the screen up for good.
std::string songFile(const Dynamic& chart, const char* part) {
  const std::string relative = "songs/" + songKey(chart, part) + "." + backend::Paths::SOUND_EXT;
  // The mod's file is tried first and the first one that exists wins, so a mod can replace a
  // song's sound.
  for (const std::string& file : {backend::Paths::modFolders(relative), backend::Paths::getPath(relative, "SOUND")})
    if (openfl::utils::Assets::exists(file)) return openfl::utils::Assets::getPath(file);
  runtime::trace("There is no " + relative + " to load");
  return {};
}

// Wraps a C++ function as a value the futures can call: it passes on the first argument and
// answers null.
Dynamic call(std::function<void(const Dynamic&)> fn) {
  return Dynamic(runtime::makeFunction([fn = std::move(fn)](runtime::Args a) {
    fn(runtime::detail::argAt(a, 0));
    return Dynamic();
  }));
}
}  // namespace

// Only stores its arguments; nothing loads until create runs.
LoadingState::LoadingState(runtime::Ref<flixel::FlxState> target, bool stopMusic, Dynamic directory)
    : target(std::move(target)), stopMusic(stopMusic), directory(std::move(directory)) {}

void LoadingState::create() {
  using flixel::FlxG;
  const bool smooth = backend::ClientPrefs::smoothing();
  auto background = MenuKit::solid(0, 0, FlxG::width, FlxG::height, static_cast<int>(0xFFCAFF4D));
  background->antialiasing = smooth;
  add(background.get());

  // Straight from the game's own folder: a mod cannot replace this picture.
  bopkay = runtime::make<flixel::FlxSprite>(0, 0);
  bopkay->loadGraphic(Dynamic(backend::Paths::getPath("images/bopkay.png", "IMAGE")));
  // A width of zero keeps the picture's proportions while it is fitted to the screen's height. The
  // hitbox has to be updated before centring, which works from the hitbox size.
  bopkay->setGraphicSize(0, FlxG::height);
  bopkay->updateHitbox();
  add(bopkay.get());
  bopkay->antialiasing = smooth;
  bopkay->scrollFactor->set(0, 0);
  bopkay->screenCenter();

  loadBar = MenuKit::solid(0, FlxG::height - 20, FlxG::width, 10, static_cast<int>(0xFFFF16D2));
  loadBar->screenCenter(0x01);
  add(loadBar.get());

  // The callbacks hold a reference to the screen and not a bare pointer, as the library may finish
  // opening after create has returned.
  runtime::Ref<LoadingState> self(this);
  initSongsManifest()
      ->onComplete(call([self](const Dynamic&) { self->startLoading(); }))
      ->onError(call([self](const Dynamic& error) {
        // Without the song library the sounds still load from their files.
        runtime::trace(error.toString());
        self->startLoading();
      }));
}

void LoadingState::startLoading() {
  runtime::Ref<LoadingState> self(this);
  callbacks = runtime::make<MultiCallback>(MenuKit::callback([self] { self->onLoad(); }));
  // Added before any load starts and fired only by the timer below. A sound that finishes at once
  // therefore cannot bring the count to zero while other loads are still being added.
  Dynamic introComplete = callbacks->add("introComplete");
  Dynamic chart = PlayState::SONG;
  if (chart.asObject()) {
    if (std::string inst = songFile(chart, "Inst"); !inst.empty()) checkLoadSong(inst);
    // Voices are looked for only when the chart asks for them, so a song without them leaves no
    // message about a missing file.
    if (backend::Records::flag(chart.asObject()->getField("needsVoices")))
      if (std::string voices = songFile(chart, "Voices"); !voices.empty()) checkLoadSong(voices);
  }
  checkLibrary("shared");
  const std::string folder = directory.isNull() ? std::string() : directory.toString();
  // Any folder other than the shared one stands for the same library, week_assets; its own name is
  // not used here.
  if (!folder.empty() && folder != "shared") checkLibrary("week_assets");

  flixel::FlxG::camera()->fade(flixel::FlxG::camera()->bgColor, 0.5, true);
  // The fade takes the first 0.5 s, so the screen stays in full view for at least MIN_TIME even
  // when everything is already loaded.
  runtime::make<flixel::util::FlxTimer>()->start(
      0.5 + MIN_TIME, [introComplete](flixel::util::FlxTimer&) { runtime::invoke(introComplete); });
}

void LoadingState::checkLibrary(const std::string& name) {
  const bool registered = openfl::utils::Assets::hasLibrary(name);
  runtime::trace("Library " + name + " registered: " + (registered ? "true" : "false"));
  // A library that is already there gets no entry, so it neither delays the switch nor counts in
  // the bar.
  if (registered) return;
  // Thrown before an entry is added: an unknown name must not leave one behind that nothing would
  // ever fire.
  if (!lime::utils::Assets::libraryPaths->exists(Dynamic(name))) throw runtime::ScriptError("Missing library: " + name);
  Dynamic fire = counter().add("library:" + name);
  // A library that cannot be opened is reported and counted as done: the target then
  // finds its files missing one by one instead of the screen staying up for good.
  openfl::utils::Assets::loadLibrary(name)
      ->onComplete(call([fire](const Dynamic&) { runtime::invoke(fire); }))
      ->onError(call([fire](const Dynamic& error) {
        runtime::trace(error.toString());
        runtime::invoke(fire);
      }));
}

void LoadingState::checkLoadSong(const std::string& id) {
  // A cached sound needs no entry either. The id is the file path found by songFile, the name the
  // cache knows the sound by.
  if (openfl::utils::Assets::hasCachedSound(id)) return;
  Dynamic fire = counter().add("song:" + id);
  // A sound that fails to load counts as done too, or the screen would wait for good.
  openfl::utils::Assets::loadSound(id)
      ->onComplete(call([fire](const Dynamic&) { runtime::invoke(fire); }))
      ->onError(call([fire](const Dynamic& error) {
        runtime::trace(error.toString());
        runtime::invoke(fire);
      }));
}

// The counter exists only from startLoading until destroy; outside that time this throws instead
// of following a null reference.
MultiCallback& LoadingState::counter() const {
  // Scripts may call the checks on a screen that has not started loading yet.
  if (!callbacks) throw runtime::ScriptError("The loading screen has no loads to count before it is created");
  return *callbacks;
}

void LoadingState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  // A script may update the screen before it is built, or take its parts away.
  if (bopkay) {
    const double aim = flixel::FlxG::width * 0.88;
    // Each update keeps 0.9 of the distance to the aimed width. On a screen 1280 wide the aim is
    // 1126.4, so a picture 1226 wide becomes 1216. The next update reads the width from the
    // hitbox, which is why it is refreshed after every resize.
    bopkay->setGraphicSize(std::trunc(aim + 0.9 * (bopkay->getWidth() - aim)));
    bopkay->updateHitbox();
    if (get_controls()->ACCEPT()) {
      // A press widens the picture by 60 px, and the easing above then draws it back in.
      bopkay->setGraphicSize(std::trunc(bopkay->getWidth() + 60));
      bopkay->updateHitbox();
    }
  }
  if (callbacks && loadBar) {
    // With four entries and three still open this is 1 - 3 / 4 = 0.25; the cast keeps the division
    // from being done in whole numbers. The length is not zero, since startLoading adds the
    // timer's entry right after making the counter.
    targetShit = 1 - static_cast<double>(callbacks->numRemaining) / callbacks->length;
    loadBar->scale->x += 0.5 * (targetShit - loadBar->scale->x);
  }
}

void LoadingState::onLoad() {
  // Music is stopped only now, so it plays on through the loading.
  if (stopMusic && flixel::FlxG::sound->music) flixel::FlxG::sound->music->stop();
  MusicBeatState::switchState(target);
}

void LoadingState::destroy() {
  MusicBeatState::destroy();
  // The counter's callback refers to this screen and the screen to the counter; letting go here
  // breaks that ring.
  callbacks = nullptr;
}

runtime::Ref<lime::app::Future> LoadingState::initSongsManifest() { return lime::utils::Assets::openLibrary("songs"); }

runtime::Ref<flixel::FlxState> LoadingState::getNextState(const runtime::Ref<flixel::FlxState>& target,
                                                          bool stopMusic) {
  std::string folder = "shared";
  std::optional<std::string> pending = std::move(backend::StageData::forceNextDirectory);
  // Moving out of an optional leaves it holding a value, so it must be reset as well. The forced
  // folder then applies to one switch only, and the next falls back to "shared", as an empty name
  // does.
  backend::StageData::forceNextDirectory.reset();
  if (pending && !pending->empty()) folder = *pending;
  backend::Paths::setCurrentLevel(folder);
  runtime::trace("Setting asset folder to " + folder);
  if (stopMusic && flixel::FlxG::sound->music) flixel::FlxG::sound->music->stop();
  return target;
}

void LoadingState::loadAndSwitchState(const runtime::Ref<flixel::FlxState>& target, bool stopMusic) {
  MusicBeatState::switchState(getNextState(target, stopMusic));
}

Dynamic LoadingState::getSongPath() { return currentSongSound("Inst"); }
Dynamic LoadingState::getVocalPath() { return currentSongSound("Voices"); }

}  // namespace states

// Makes the screen available to scripts by name. startLoading is not listed, so a script that
// calls the checks too early can meet the error thrown by counter.
VORTA_REGISTER(states::LoadingState, "states.LoadingState", backend::MusicBeatState) {
  using runtime::arg;
  using runtime::Dynamic;
  using states::LoadingState;
  // Made by name from a list, a target that is no screen is none and the music flag is
  // the value's truth.
  b.ctor(
       [](const Dynamic& target, const Dynamic& stopMusic, const Dynamic& directory) {
         return runtime::make<LoadingState>(runtime::Ref<flixel::FlxState>(target.as<flixel::FlxState>()),
                                            stopMusic.truthy(), directory);
       },
       arg("target") = nullptr, arg("stopMusic") = false, arg("directory") = nullptr)
      .field("target", &LoadingState::target)
      .field("stopMusic", &LoadingState::stopMusic)
      .field("directory", &LoadingState::directory)
      .field("callbacks", &LoadingState::callbacks)
      .field("targetShit", &LoadingState::targetShit)
      .field("bopkay", &LoadingState::bopkay)
      .field("loadBar", &LoadingState::loadBar)
      .method("create", [](LoadingState& s) { s.create(); })
      .method("checkLoadSong", [](LoadingState& s, const std::string& id) { s.checkLoadSong(id); })
      .method("checkLibrary", [](LoadingState& s, const std::string& name) { s.checkLibrary(name); })
      .method("update", [](LoadingState& s, double e) { s.update(e); })
      .method("onLoad", [](LoadingState& s) { s.onLoad(); })
      .method("destroy", [](LoadingState& s) { s.destroy(); })
      .staticMethod("initSongsManifest", [] { return LoadingState::initSongsManifest(); })
      .staticMethod("getNextState", &LoadingState::getNextState, arg("target"), arg("stopMusic") = false)
      .staticMethod("loadAndSwitchState", &LoadingState::loadAndSwitchState, arg("target"), arg("stopMusic") = false)
      .staticMethod("getSongPath", [] { return LoadingState::getSongPath(); })
      .staticMethod("getVocalPath", [] { return LoadingState::getVocalPath(); });
}
