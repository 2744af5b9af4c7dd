/*
 * Shows the warning text and waits for one answer, then hands over to a new title screen once the
 * text's closing effect is done. The static leftState is the gate: update reads the keys only
 * while it is false, and a fresh launch clears it.
 */
#include "states/FlashingState.h"

#include "backend/ClientPrefs.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/effects/FlxFlicker.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "states/MenuKit.h"
#include "states/TitleState.h"

namespace states {

using Transitions = flixel::addons::transition::FlxTransitionableState;

const char* const FlashingState::warning =
    "Hey, watch out!\n\n\t\t\tThis Mod contains some flashing lights!\n\n\t\t\tPress ENTER to disable them now or go "
    "to Options Menu.\n\n\t\t\tPress ESCAPE to ignore this message.\n\n\t\t\tYou've been warned!";
bool FlashingState::leftState = false;

// A fresh launch has not left the warning.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { FlashingState::leftState = false; });

void FlashingState::create() {
  MusicBeatState::create();
  warnText = MenuKit::notice(*this, warning);
}

void FlashingState::update(double elapsed) {
  if (!leftState) {
    const bool back = get_controls()->BACK();
    const bool accept = get_controls()->ACCEPT();
    if (back || accept) {
      // Set before the effects start, so a key pressed during the flicker or fade can't answer
      // again or queue a second switch.
      leftState = true;
      Transitions::skipNextTransIn = true;
      Transitions::skipNextTransOut = true;
      // Back wins when both keys arrive in one frame, so the setting stays as it was.
      if (!back) {
        backend::ClientPrefs::data->flashing = false;
        backend::ClientPrefs::saveSettings();
        MenuKit::sound("confirmMenu");
        flixel::effects::FlxFlicker::flicker(
            warnText.get(), 1, 0.1, false, true, MenuKit::callback([] {
              // The one-second flicker leaves the text hidden; with this pause the title follows
              // about 1.5 seconds after accept, against one second after back.
              MenuKit::after(0.5, [] { MusicBeatState::switchState(runtime::make<TitleState>()); });
            }));
      } else {
        MenuKit::sound("cancelMenu");
        MenuKit::tween(warnText.get(), {{"alpha", 0}}, 1, nullptr,
                       [] { MusicBeatState::switchState(runtime::make<TitleState>()); });
      }
    }
  }
  // Runs in every case, answered or not, so the base screen keeps updating during the effects.
  MusicBeatState::update(elapsed);
}

}  // namespace states

VORTA_REGISTER(states::FlashingState, "states.FlashingState", backend::MusicBeatState) {
  using states::FlashingState;
  b.ctor<>()
      .field("warnText", &FlashingState::warnText)
      .method("create", [](FlashingState& s) { s.create(); })
      .method("update", [](FlashingState& s, double e) { s.update(e); })
      .staticField("leftState", &FlashingState::leftState);
}
