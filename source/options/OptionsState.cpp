/*
 * Runs a menu whose label texts are also its keys: the constructor lists them, create makes one
 * text per label, and openSelectedSubstate turns the chosen label into a screen or overlay. The
 * selection and the way back are static, so they outlast a single hub. Settings are saved on entry
 * and after each overlay closes, then loaded again when the hub is destroyed, so a change that was
 * never saved does not survive leaving.
 */
#include "options/OptionsState.h"

#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "backend/StageData.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace options {

using flixel::FlxG;
using runtime::Dynamic;
using states::MenuKit;

int OptionsState::curSelected = 0;
bool OptionsState::onPlayState = false;

// A fresh launch opens the options from the menus, on the first entry.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  // Statics would otherwise carry the previous run's row and way back into the new one.
  OptionsState::curSelected = 0;
  OptionsState::onPlayState = false;
});
runtime::Ref<flixel::FlxSprite> OptionsState::menuBG;

namespace {

// The overlay of each category; the calibration is a screen of its own.
const char* overlayOf(const std::string& label) {
  // These texts must match the constructor's labels exactly; a label that matches none gives null,
  // and accepting it does nothing.
  if (label == "Note Colors") return "options.NotesSubState";
  if (label == "Controls") return "options.ControlsSubState";
  if (label == "Graphics") return "options.GraphicsSettingsSubState";
  if (label == "Visuals and UI") return "options.VisualsUISubState";
  if (label == "Gameplay") return "options.GameplaySettingsSubState";
  return nullptr;
}

// Milliseconds, or 0 when no music is loaded.
double musicTime() { return FlxG::sound->music ? FlxG::sound->music->getTime() : 0; }

}  // namespace

OptionsState::OptionsState() {
  // The order fixes each category's index, which curSelected and the texts' IDs refer to.
  options->items = {"Note Colors", "Controls", "Adjust Delay and Combo", "Graphics", "Visuals and UI", "Gameplay"};
}

void OptionsState::create() {
  backend::DiscordClient::changePresence("Options Menu", Dynamic());
  add(MenuKit::screenWide("murkleMenus/options/options_bg").get());

  grpOptions = runtime::make<flixel::group::FlxTypedGroup<flixel::text::FlxText>>();
  add(grpOptions.get());
  const int count = options->length();
  for (int i = 0; i < count; ++i) {
    auto text = runtime::make<flixel::text::FlxText>(0, 0, FlxG::width, options->items[i], 50);
    text->setFormat("Komika Hand", 65, static_cast<int>(0xFFFFFFFF), "center",
                    flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
    text->antialiasing = backend::ClientPrefs::smoothing();
    text->ID = i;
    text->screenCenter();
    // Added after screenCenter, which sets y itself. With six rows the halved count is 3, so the
    // first row is shifted by -3 * 80 + 50 = -190 and the last by 2 * 80 + 50 = 210.
    text->y += (i - count / 2) * 80 + 50;
    grpOptions->add(text.get());
  }
  // A step of 0 marks the kept row and also brings an index beyond the list back to 0. The texts
  // must already be in the group.
  changeSelection(0);
  // Stores the settings as they are on entry, since destroy reads them back from the save.
  backend::ClientPrefs::saveSettings();
  MusicBeatState::create();
}

// Passing either end lands on the opposite one, whatever the step: from 0 a step of -1 gives 5,
// and from 5 a step of 1 or 3 gives 0.
void OptionsState::changeSelection(int change) {
  const int count = options->length();
  curSelected += change;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  grpOptions->forEachOf([&](flixel::text::FlxText* text) {
    text->setBorderSize(5);
    text->setBorderColor(0xFF000000);
    text->setColor(static_cast<int>(0xFFFFFFFF));
    const std::string label = text->ID >= 0 && text->ID < count ? options->items[text->ID] : std::string();
    text->setText(text->ID == curSelected ? "> " + label + " <" : label);
  });
  MenuKit::sound("scrollMenu");
}

void OptionsState::update(double elapsed) {
  MusicBeatState::update(elapsed);
  auto* controls = get_controls();
  if (controls->UI_UP_P()) changeSelection(-1);
  if (controls->UI_DOWN_P()) changeSelection(1);
  if (controls->BACK()) {
    MenuKit::sound("cancelMenu");
    if (onPlayState) {
      // The song's stage directory is set before the new PlayState is made and loaded.
      backend::StageData::loadDirectory(states::PlayState::SONG);
      states::LoadingState::loadAndSwitchState(runtime::make<states::PlayState>(), false);
      if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
    } else {
      FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
      MusicBeatState::switchState(runtime::make<states::MainMenuState>());
    }
  } else if (controls->ACCEPT()) {
    // An empty list leaves curSelected at 0, which this check rejects.
    if (curSelected >= 0 && curSelected < options->length()) openSelectedSubstate(options->items[curSelected]);
  }
}

void OptionsState::openSelectedSubstate(const std::string& label) {
  if (label == "Adjust Delay and Combo") {
    // The calibration replaces the hub, so the track is left alone here.
    if (auto screen = MenuKit::screenNamed("options.NoteOffsetState")) MusicBeatState::switchState(screen);
    return;
  }
  const char* overlay = overlayOf(label);
  if (!overlay) return;
  changeRandomSetMusic();
  runtime::Ref<flixel::FlxState> made = MenuKit::screenNamed(overlay);
  // A made screen that is not a substate is dropped without opening anything.
  if (auto* sub = dynamic_cast<flixel::FlxSubState*>(made.get())) openSubState(sub);
}

void OptionsState::changeRandomSetMusic() {
  // The position has to be read before playMusic replaces the current track.
  prevMusTime = musicTime();
  playTrackAt("murkleSettings" + std::to_string(FlxG::random->intRange(2, 4)), prevMusTime);
}

// The track is swapped back at the position the overlay's music had reached, not the one it
// started from.
void OptionsState::closeSubState() {
  MusicBeatState::closeSubState();
  prevMusTime = musicTime();
  playTrackAt("murkleSettings1", prevMusTime);
  backend::ClientPrefs::saveSettings();
}

void OptionsState::playTrackAt(const std::string& track, double position) {
  FlxG::sound->playMusic(backend::Paths::music(track));
  if (FlxG::sound->music) FlxG::sound->music->setTime(position);
}

void OptionsState::destroy() {
  // Only the first destroy reloads; a repeated call must not overwrite settings changed since.
  if (!isDestroyed()) backend::ClientPrefs::loadPrefs();
  MusicBeatState::destroy();
}

}  // namespace options

VORTA_REGISTER(options::OptionsState, "options.OptionsState", backend::MusicBeatState) {
  using options::OptionsState;
  b.ctor<>()
      .field("options", &OptionsState::options)
      .field("grpOptions", &OptionsState::grpOptions)
      .field("prevMusTime", &OptionsState::prevMusTime)
      .field("selectorLeft", &OptionsState::selectorLeft)
      .field("selectorRight", &OptionsState::selectorRight)
      .staticField("curSelected", &OptionsState::curSelected)
      .staticField("onPlayState", &OptionsState::onPlayState)
      .staticField("menuBG", &OptionsState::menuBG)
      .method("create", [](OptionsState& s) { s.create(); })
      .method("update", [](OptionsState& s, double elapsed) { s.update(elapsed); })
      .method("destroy", [](OptionsState& s) { s.destroy(); })
      .method("closeSubState", [](OptionsState& s) { s.closeSubState(); })
      .method("changeSelection", [](OptionsState& s, int change) { s.changeSelection(change); })
      .method("openSelectedSubstate", &OptionsState::openSelectedSubstate)
      .method("changeRandomSetMusic", &OptionsState::changeRandomSetMusic);
}
