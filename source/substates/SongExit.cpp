/*
 * Chooses a class name, turns it into a screen through MenuKit and hands the result to
 * switchState, so both menus are reached by name and only the main menu fallback is built directly
 * here.
 */
#include "substates/SongExit.h"

#include <string>

#include "backend/MusicBeatState.h"
#include "runtime/Trace.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace substates {

void SongExit::toMenu(std::string_view freeplayClass) {
  const std::string_view target =
      states::PlayState::isStoryMode ? std::string_view("states.StoryMenuState") : freeplayClass;
  runtime::Ref<flixel::FlxState> next = states::MenuKit::screenNamed(target);
  if (!next) {
    runtime::trace("no screen " + std::string(target) + " in this build; going to the main menu");
    next = runtime::make<states::MainMenuState>();
  }
  backend::MusicBeatState::switchState(next);
}

}  // namespace substates
