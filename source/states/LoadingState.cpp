#include "states/LoadingState.h"

#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/StageData.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace states {

using runtime::Dynamic;

namespace {
Dynamic currentSongSound(const char* part) {
  Dynamic chart = backend::Records::classStatic("states.PlayState", "SONG");
  if (!chart.asObject()) return {};
  const std::string song = backend::Paths::formatToSongPath(backend::Records::text(chart, "song"));
  return backend::Paths::returnSound("songs", song + "/" + part);
}
}  // namespace

runtime::Ref<flixel::FlxState> LoadingState::getNextState(const runtime::Ref<flixel::FlxState>& target,
                                                          bool stopMusic) {
  std::string folder = "shared";
  std::optional<std::string> pending = std::move(backend::StageData::forceNextDirectory);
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

VORTA_REGISTER(states::LoadingState, "states.LoadingState", backend::MusicBeatState) {
  using states::LoadingState;
  using runtime::Dynamic;
  auto screenOf = [](const Dynamic& v) { return runtime::Ref<flixel::FlxState>(v.as<flixel::FlxState>()); };
  b.staticMethod("getNextState",
                 [screenOf](Dynamic target, Dynamic stopMusic) {
                   return Dynamic(static_cast<runtime::Object*>(
                       LoadingState::getNextState(screenOf(target), stopMusic.truthy()).get()));
                 })
      .staticMethod("loadAndSwitchState",
                    [screenOf](Dynamic target, Dynamic stopMusic) {
                      LoadingState::loadAndSwitchState(screenOf(target), stopMusic.truthy());
                    })
      .staticMethod("getSongPath", [] { return LoadingState::getSongPath(); })
      .staticMethod("getVocalPath", [] { return LoadingState::getVocalPath(); });
}
