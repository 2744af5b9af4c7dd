#pragma once
// The overlay that shows one titled list of option rows over the options picture, with
// a description box near the bottom. Up and down move between rows, accept toggles a
// yes/no row, left and right step numbers and choices (numbers also while held), reset
// puts the selected row back to its default, back closes. Every change goes into the
// live settings at once; the options hub saves them when the list closes.
//
// A list is a subclass that sets its titles and adds its rows in its constructor, then
// calls build().
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "objects/Alphabet.h"
#include "objects/AttachedText.h"
#include "objects/CheckboxThingie.h"
#include "options/Option.h"

namespace options {

class BaseOptionsMenu : public backend::MusicBeatSubstate {
  VORTA_CLASS(BaseOptionsMenu)

  using OptionList = runtime::TypedArray<runtime::Ref<Option>>;

  BaseOptionsMenu() = default;

  void update(double elapsed) override;
  virtual void changeSelection(int change = 0);

  Option* addOption(const runtime::Ref<Option>& option);
  void updateTextFrom(Option& option);
  void clearHold();
  void reloadCheckboxes();

  runtime::Ref<Option> curOption;
  int curSelected = 0;
  runtime::Ref<OptionList> optionsArray = runtime::make<OptionList>();
  runtime::Ref<flixel::group::FlxTypedGroup<objects::Alphabet>> grpOptions;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::CheckboxThingie>> checkboxGroup;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::AttachedText>> grpTexts;
  runtime::Ref<flixel::FlxSprite> descBox;
  runtime::Ref<flixel::text::FlxText> descText;
  runtime::Dynamic title;
  runtime::Dynamic rpcTitle;
  int nextAccept = 5;
  double holdTime = 0;
  double holdValue = 0;

 protected:
  // Builds the screen from the rows added so far and selects the first one.
  void build();

 private:
  void stepValue(Option& option, double elapsed);
  double clamped(const Option& option, double value) const;
  double rounded(Option& option, double value);
};

}  // namespace options
