#include "states/FreeplayState.h"

#include "runtime/ClassBuilder.h"

namespace states {

int FreeplayState::curSelected = 0;
// The default difficulty's name; read from the difficulty list at start-up would depend on
// the order statics are made in.
std::string FreeplayState::lastDifficultyName = "Normal";
runtime::Ref<flixel::sound::FlxSound> FreeplayState::vocals;

void FreeplayState::destroyFreeplayVocals() {
  if (vocals) {
    vocals->stop();
    vocals->destroy();
  }
  vocals.reset();
}

}  // namespace states

VORTA_REGISTER(states::FreeplayState, "states.FreeplayState", backend::MusicBeatState) {
  using states::FreeplayState;
  b.staticField("curSelected", &FreeplayState::curSelected)
      .staticField("lastDifficultyName", &FreeplayState::lastDifficultyName)
      .staticField("vocals", &FreeplayState::vocals)
      .staticMethod("destroyFreeplayVocals", [] { FreeplayState::destroyFreeplayVocals(); });
}
