#pragma once
// FlxG.keys: every key's state by engine key code, with the by-name lists scripts read
// (FlxG.keys.justPressed.ENTER) and the queries over lists of keys.
#include <array>
#include <string>
#include <vector>

#include "flixel/input/FlxInput.h"
#include "flixel/input/FlxInputList.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/util/FlxSignal.h"
#include "runtime/Dynamic.h"
#include "runtime/TypedArray.h"

namespace flixel::input::keyboard {

class FlxKeyboard : public runtime::Object {
  VORTA_CLASS(FlxKeyboard)

  FlxKeyboard();

  // A press of a key (code) or a piece of typed text (code 0, UTF-8 text).
  struct Typed {
    int code = 0;
    std::string text;
  };

  // Platform events (engine key codes). Ignored while disabled.
  void keyDown(int code);
  void keyUp(int code);
  // Typed text (UTF-8) for input fields, passed on through onTextInput(text).
  void textInput(const std::string& text);
  // Once per game update, before the state's update.
  void update();
  // Every key press (the platform's repeats of a held key among them) and typed text that
  // arrived before this update, in arrival order: text fields take each of them, also
  // several presses of one key between two updates, which the key's state counts as one.
  const std::vector<Typed>& frameInput() const { return frame_; }
  void reset();

  // ANY: some key is in the state; NONE: no key is.
  bool checkStatus(int code, int status) const;
  bool pressed(int code) const { return checkStatus(code, FlxInput::PRESSED); }
  bool justPressed(int code) const { return checkStatus(code, FlxInput::JUST_PRESSED); }
  bool justReleased(int code) const { return checkStatus(code, FlxInput::JUST_RELEASED); }
  bool anyPressed(const std::vector<int>& codes) const { return anyHasState(codes, FlxInput::PRESSED); }
  bool anyJustPressed(const std::vector<int>& codes) const { return anyHasState(codes, FlxInput::JUST_PRESSED); }
  bool anyJustReleased(const std::vector<int>& codes) const { return anyHasState(codes, FlxInput::JUST_RELEASED); }
  bool anyHasState(const std::vector<int>& codes, int status) const;
  // The lowest code in that state, or NONE.
  int firstPressed() const { return firstWith(FlxInput::PRESSED); }
  int firstJustPressed() const { return firstWith(FlxInput::JUST_PRESSED); }
  int firstJustReleased() const { return firstWith(FlxInput::JUST_RELEASED); }
  // Codes from a script list of codes or names; unknown names are traced and skipped.
  static std::vector<int> codesOf(const runtime::Dynamic& list);

  bool enabled = true;
  // Keys whose system action (a browser's focus change on TAB, say) the game keeps to
  // itself. The desktop platform binds no action to a key, so it is a setting only.
  runtime::Ref<runtime::TypedArray<int>> preventDefaultKeys = runtime::make<runtime::TypedArray<int>>();
  runtime::Ref<FlxInputList> pressedList;
  runtime::Ref<FlxInputList> justPressedList;
  runtime::Ref<FlxInputList> justReleasedList;
  runtime::Ref<util::FlxSignal> onTextInput = runtime::make<util::FlxSignal>();

 private:
  int firstWith(int status) const;
  std::array<FlxInput, FlxKey::CODE_LIMIT> keys_;
  std::vector<Typed> arriving_;
  std::vector<Typed> frame_;
};

}  // namespace flixel::input::keyboard
