#pragma once
// The overlay in which the player rebinds the game's actions, on a keyboard page and a
// gamepad page, two bindings per action. It reads the keyboard and the gamepads
// directly, never the action map, so its own keys stay fixed whatever is bound; it
// edits the live binding maps, which the options hub saves when it closes.
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/tweens/FlxTween.h"
#include "objects/Alphabet.h"
#include "objects/AttachedSprite.h"
#include "runtime/Array.h"
#include "runtime/TypedArray.h"

namespace options {

class ControlsSubState : public backend::MusicBeatSubstate {
  VORTA_CLASS(ControlsSubState)

  ControlsSubState();

  void update(double elapsed) override;

  void createTexts();
  void addCenteredText(objects::Alphabet& text, const runtime::Dynamic& row, int position);
  void addKeyText(objects::Alphabet& text, const runtime::Dynamic& row, int position);
  void updateText(int move = 0);
  void updateAlt(bool doSwap = false);
  void updateBind(int num, const std::string& text);
  void swapMode();
  void playstationCheck(objects::Alphabet& alpha);
  void closeBinding();

  static std::string defaultKey;

  int curSelected = 0;
  bool curAlt = false;
  runtime::Ref<runtime::Array> options;
  runtime::Ref<runtime::TypedArray<int>> curOptions = runtime::make<runtime::TypedArray<int>>();
  runtime::Ref<runtime::TypedArray<int>> curOptionsValid = runtime::make<runtime::TypedArray<int>>();
  runtime::Ref<flixel::FlxSprite> bg;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::Alphabet>> grpDisplay;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::AttachedSprite>> grpBlacks;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::Alphabet>> grpOptions;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::Alphabet>> grpBinds;
  runtime::Ref<objects::AttachedSprite> selectSpr;
  int gamepadColor = static_cast<int>(0xFFFF4C79);
  int keyboardColor = static_cast<int>(0xFFFF9A4C);
  bool onKeyboardMode = true;
  runtime::Ref<flixel::FlxSprite> controllerSpr;
  int lastID = 0;
  bool binding = false;
  double holdingEsc = 0;
  runtime::Ref<flixel::FlxSprite> bindingBlack;
  runtime::Ref<objects::Alphabet> bindingText;
  runtime::Ref<objects::Alphabet> bindingText2;
  double timeForMoving = 0.1;
  runtime::Ref<flixel::tweens::FlxTween> colorTween;

 private:
  void acceptRow();
  void bindingFrame(double elapsed);
  // The code the rebind takes this frame, or NONE.
  int takenKey() const;
  int takenButton() const;
  // The action's list in the map of the page shown.
  runtime::ArrayBase* pageList(const std::string& action) const;
  std::string nameOf(int code) const;
  // The selected row of the table.
  runtime::Dynamic selectedRow() const;
  runtime::Ref<objects::Alphabet> bindText(double x, const std::string& text, int targetY);
};

}  // namespace options
