/*
 * Shows a notice that names the running and the newer engine version, then waits for one accept or
 * back press. The first press sets a static flag that shuts out later input, plays a sound and
 * starts a one-second fade, and the end of the fade switches to the main menu.
 */
#include "states/OutdatedState.h"

#include "backend/CoolUtil.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/TitleState.h"

namespace states {

const char* const OutdatedState::releasePage = "https://vorta-engine.example.org/releases";
bool OutdatedState::leftState = false;

// A fresh launch has not left the notice.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { OutdatedState::leftState = false; });

// Built anew on each call, so the text holds updateVersion as it stands when create runs.
std::string OutdatedState::noticeText() {
  return "Sup bro, looks like you're running an   \n\n\t\t\toutdated version of Vorta Engine (" +
         MainMenuState::vortaEngineVersion + "),\n\n\t\t\tplease update to " + TitleState::updateVersion +
         "!\n\n\t\t\tPress ESCAPE to proceed anyway.\n\n\t\t\t\n\n\t\t\tThank you for using the Engine!";
}

void OutdatedState::create() {
  MusicBeatState::create();
  // Shown again in the same run, the notice must still answer its keys.
  leftState = false;
  warnText = MenuKit::notice(*this, noticeText());
}

void OutdatedState::update(double elapsed) {
  if (!leftState) {
    // Accept is tested first, so with both keys pressed in one frame the page opens.
    if (get_controls()->ACCEPT()) {
      leftState = true;
      backend::CoolUtil::browserLoad(releasePage);
    } else if (get_controls()->BACK()) {
      leftState = true;
    }
    // Reached only in the frame whose press set the flag, so there is one sound and one tween.
    if (leftState) {
      MenuKit::sound("cancelMenu");
      MenuKit::tween(warnText.get(), {{"alpha", 0}}, 1, nullptr,
                     [] { MusicBeatState::switchState(runtime::make<MainMenuState>()); });
    }
  }
  MusicBeatState::update(elapsed);
}

}  // namespace states

VORTA_REGISTER(states::OutdatedState, "states.OutdatedState", backend::MusicBeatState) {
  using states::OutdatedState;
  b.ctor<>()
      .field("warnText", &OutdatedState::warnText)
      .method("create", [](OutdatedState& s) { s.create(); })
      .method("update", [](OutdatedState& s, double e) { s.update(e); })
      .staticField("leftState", &OutdatedState::leftState);
}
