#pragma once
// The options hub: six categories over the options picture. Accept opens a category's
// menu as an overlay, or switches to the calibration screen. The hub swaps the options
// music while its overlays come and go, saves the settings whenever one closes, and on
// back returns to the main menu or, when a pause menu opened it, into the song.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "objects/Alphabet.h"
#include "runtime/TypedArray.h"

namespace options {

class OptionsState : public backend::MusicBeatState {
  VORTA_CLASS(OptionsState)

  OptionsState();

  void destroy() override;
  void update(double elapsed) override;
  void create() override;
  void closeSubState() override;

  void changeSelection(int change = 0);
  void openSelectedSubstate(const std::string& label);
  // Another options track, continuing at the current track's position.
  void changeRandomSetMusic();

  runtime::Ref<runtime::TypedArray<std::string>> options = runtime::make<runtime::TypedArray<std::string>>();
  runtime::Ref<flixel::group::FlxTypedGroup<flixel::text::FlxText>> grpOptions;
  double prevMusTime = 0;
  runtime::Ref<objects::Alphabet> selectorLeft;
  runtime::Ref<objects::Alphabet> selectorRight;

  static int curSelected;
  static bool onPlayState;
  static runtime::Ref<flixel::FlxSprite> menuBG;

 private:
  // Plays an options track, looping, from the given position.
  static void playTrackAt(const std::string& track, double position);
};

}  // namespace options
