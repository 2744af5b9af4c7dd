#pragma once
// A one-line text field: a click gives it the focus (and places the caret), a click
// elsewhere takes it away. While focused it takes the typed text (UTF-8, from the
// platform's text input), Backspace, Delete, Left, Right, Home, End, Ctrl+V (paste from
// the clipboard, line breaks dropped) and Enter. Every edit calls callback(text, action)
// with the action "input", "backspace", "delete" or "enter". Setting `text` from code
// calls nothing. Text longer than the field scrolls so the caret stays in view.
#include <algorithm>
#include <string>

#include "flixel/text/FlxText.h"
#include "flixel/util/FlxSignal.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::ui {

class FlxInputText : public text::FlxText {
  VORTA_CLASS(FlxInputText)

  static constexpr const char* INPUT_ACTION = "input";
  static constexpr const char* BACKSPACE_ACTION = "backspace";
  static constexpr const char* DELETE_ACTION = "delete";
  static constexpr const char* ENTER_ACTION = "enter";

  FlxInputText(double x = 0, double y = 0, double width = 150, const std::string& text = "", int size = 8,
               int textColor = int(0xFF000000), int backgroundColor = int(0xFFFFFFFF), bool embeddedFont = true);
  ~FlxInputText() override;

  // Binds the constructor's script arguments, in its order, for a field class T.
  template <class T>
  static void bindConstructor(runtime::ClassBuilder<T>& b) {
    using runtime::arg;
    b.template ctor<double, double, double, const std::string&, int, int, int, bool>(
        arg("X") = 0, arg("Y") = 0, arg("Width") = 150, arg("Text") = "", arg("size") = 8,
        arg("TextColor") = int(0xFF000000), arg("BackgroundColor") = int(0xFFFFFFFF), arg("EmbeddedFont") = true);
  }

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;
  double getWidth() const override { return fieldWidth_; }
  double getHeight() const override;
  // The text's own frame sizes the sprite on every change; the field keeps its width.
  void setWidth(double) override {}
  double getFieldWidth() const { return fieldWidth_; }
  void setFieldWidth(double width) { fieldWidth_ = std::max(1.0, width); }

  bool getHasFocus() const { return hasFocus_; }
  void setHasFocus(bool on);
  // The caret as the scripts count text: UTF-16 code units from the start.
  int getCaretIndex() const;
  void setCaretIndex(int index);
  // Text set from code keeps the caret inside it and raises nothing.
  void setInputText(const std::string& text);

  // callback(text, action); focusGained() and focusLost() take no arguments.
  runtime::Dynamic callback;
  runtime::Dynamic focusGained;
  runtime::Dynamic focusLost;
  // Longest text in characters (0: no limit).
  int maxLength = 0;
  int backgroundColor = int(0xFFFFFFFF);
  int borderColor = int(0xFF5A5F6E);
  int caretColor = int(0xFF000000);
  bool background = true;

 protected:
  // After every edit made by the user.
  virtual void onChange(const std::string& action);

 private:
  void insertText(std::string typed);
  void eraseBackward();
  void eraseForward();
  void moveCaret(int direction);
  void pressKey(int code);
  double caretPixel(size_t byteIndex);
  void placeCaretAt(double localX);
  void keepCaretInView();
  void syncDecor(FlxSprite& sprite, double px, double py);

  double fieldWidth_ = 150;
  bool hasFocus_ = false;
  size_t caret_ = 0;  // byte offset, always at a character boundary
  double scrollX_ = 0;
  double blink_ = 0;
  std::string measuredText_;  // the last prefix measured for the caret, and its width
  double measuredWidth_ = 0;
  runtime::Ref<FlxSprite> back_;
  runtime::Ref<FlxSprite> caretSprite_;
  std::string backLook_;  // the size and colours the background was drawn for
};

}  // namespace flixel::addons::ui
