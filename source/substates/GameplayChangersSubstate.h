#pragma once
// The gameplay-modifiers menu, opened from the song lists: one row per modifier in the
// bitmap font with its value beside it or a check box. Up and down choose, left and
// right change a value (faster while held), accept flips a switch, reset puts every
// modifier back, back closes the menu and saves the settings.
#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "objects/Alphabet.h"
#include "objects/AttachedText.h"
#include "objects/CheckboxThingie.h"
#include "runtime/TypedArray.h"
#include "substates/GameplayOption.h"

namespace substates {

class GameplayChangersSubstate : public backend::MusicBeatSubstate {
  VORTA_CLASS(GameplayChangersSubstate)

  GameplayChangersSubstate();

  void update(double elapsed) override;
  void getOptions();
  void changeSelection(int change = 0);
  void clearHold();
  GameplayOption* getOptionByName(const std::string& name) const;
  void reloadCheckboxes();
  void updateTextFrom(GameplayOption* option);

  runtime::Ref<GameplayOption> curOption;
  int curSelected = 0;
  runtime::Ref<runtime::TypedArray<runtime::Ref<GameplayOption>>> optionsArray =
      runtime::make<runtime::TypedArray<runtime::Ref<GameplayOption>>>();
  runtime::Ref<flixel::group::FlxTypedGroup<objects::Alphabet>> grpOptions;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::CheckboxThingie>> checkboxGroup;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::AttachedText>> grpTexts;
  int nextAccept = 5;
  double holdTime = 0;
  double holdValue = 0;

 private:
  void addRow(int index, GameplayOption* option);
  void stepValue(GameplayOption* option, bool left);
  void holdValueOn(GameplayOption* option, bool left, double elapsed);
  void pickChoice(GameplayOption* option, bool left);
  void resetAll();
  // Ties the scroll-speed row's format and bound to the scroll type.
  void fitScrollSpeed(bool constant);
};

}  // namespace substates
