/*
 * Builds a page of gameplay options, each row tied by name to a stored preference. The constructor
 * adds the rows through two local helpers, one for the row itself and one for numeric limits, and
 * calls build() once all of them are configured. Two rows also carry a callback that acts on the
 * new value at once: one updates the engine's auto-pause flag, the other plays a sound.
 */
#include "options/GameplaySettingsSubState.h"

#include "backend/ClientPrefs.h"
#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"

namespace options {

using runtime::Dynamic;

GameplaySettingsSubState::GameplaySettingsSubState() {
  title = Dynamic("Gameplay Settings");
  rpcTitle = Dynamic("Gameplay Settings Menu");
  // Returns the added option, so limits, decimals and callbacks can still be set on it before
  // build().
  auto row = [this](const char* name, const char* description, const char* variable, const char* type) {
    return addOption(runtime::make<Option>(name, Dynamic(description), variable, Dynamic(type)));
  };
  // Numbers: bounds, step, hold speed and value text.
  auto number = [](Option* option, double min, double max, Dynamic step, double speed, const char* format) {
    // The bounds are stored as doubles even for "int" rows, while the step keeps the type the
    // caller gave it.
    option->minValue = Dynamic(min);
    option->maxValue = Dynamic(max);
    option->changeValue = step;
    option->scrollSpeed = speed;
    option->displayFormat = format;
    return option;
  };

  row("Downscroll", "If checked, notes go Down instead of Up, simple enough.", "downScroll", "bool");
  row("Middlescroll", "If checked, your notes get centered.", "middleScroll", "bool");
  row("Opponent Notes", "If unchecked, opponent notes get hidden.", "opponentStrums", "bool");
  row("Ghost Tapping", "If checked, you won't get misses from pressing keys\nwhile there are no notes able to be hit.",
      "ghostTapping", "bool");
  Option* autoPause =
      row("Auto Pause", "If checked, the game automatically pauses if the screen isn't on focus.", "autoPause", "bool");
  autoPause->onChange = states::MenuKit::callback([this] { onChangeAutoPause(); });
  row("Disable Reset Button", "If checked, pressing Reset won't do anything.", "noReset", "bool");

  // A percent row stores a fraction: 0 to 1 in steps of 0.1 gives ten steps from silent to full
  // volume, and one decimal is enough to hold each of them.
  Option* hitsound =
      number(row("Hitsound Volume", "Funny notes does \"Tick!\" when you hit them.\"", "hitsoundVolume", "percent"), 0,
             1, Dynamic(0.1), 1.6, "%v%");
  hitsound->decimals = 1;
  hitsound->onChange = states::MenuKit::callback([this] { onChangeHitsoundVolume(); });

  // The one range here that goes below zero, since the offset can shift either way.
  number(row("Rating Offset",
             "Changes how late/early you have to hit for a \"Sick!\"\nHigher values mean you have to hit later.",
             "ratingOffset", "int"),
         -30, 30, Dynamic(1), 20, "%vms");
  // The three hit windows share a lower bound of 15, and their upper bounds rise by 45 each time:
  // 45, 90, 135.
  number(row("Sick! Hit Window", "Changes the amount of time you have\nfor hitting a \"Sick!\" in milliseconds.",
             "sickWindow", "int"),
         15, 45, Dynamic(1), 15, "%vms");
  number(row("Good Hit Window", "Changes the amount of time you have\nfor hitting a \"Good\" in milliseconds.",
             "goodWindow", "int"),
         15, 90, Dynamic(1), 30, "%vms");
  number(row("Bad Hit Window", "Changes the amount of time you have\nfor hitting a \"Bad\" in milliseconds.",
             "badWindow", "int"),
         15, 135, Dynamic(1), 60, "%vms");
  Option* safeFrames =
      number(row("Safe Frames", "Changes how many frames you have for\nhitting a note earlier or late.", "safeFrames",
                 "float"),
             2, 10, Dynamic(0.1), 5, "%v");
  safeFrames->decimals = 1;
  build();
}

// Takes the value from the preferences, not from an argument, so the option must have stored it
// before this callback runs. The engine reads its own flag, hence the copy.
void GameplaySettingsSubState::onChangeAutoPause() { flixel::FlxG::autoPause = backend::ClientPrefs::data->autoPause; }

void GameplaySettingsSubState::onChangeHitsoundVolume() {
  states::MenuKit::sound("hitsound", backend::ClientPrefs::data->hitsoundVolume);
}

}  // namespace options

// Registers the page under its dotted name with BaseOptionsMenu as parent, and exposes both
// callbacks by name.
VORTA_REGISTER(options::GameplaySettingsSubState, "options.GameplaySettingsSubState", options::BaseOptionsMenu) {
  using options::GameplaySettingsSubState;
  b.ctor<>()
      .method("onChangeAutoPause", &GameplaySettingsSubState::onChangeAutoPause)
      .method("onChangeHitsoundVolume", &GameplaySettingsSubState::onChangeHitsoundVolume);
}
