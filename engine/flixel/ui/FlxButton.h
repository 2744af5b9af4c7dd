#pragma once
// A push button: a picture with three looks (normal, highlighted under the pointer,
// pressed) and a text label on it. The click callback runs when the left button is
// released over the button after being pressed on it. The button's colour tints its
// picture; the label has its own colour, and an offset and alpha for each look.
#include <string>

#include "flixel/FlxSprite.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/text/FlxText.h"
#include "runtime/TypedArray.h"

namespace flixel::ui {

class FlxButton : public FlxSprite {
  VORTA_CLASS(FlxButton)

  static constexpr int NORMAL = 0;
  static constexpr int HIGHLIGHT = 1;
  static constexpr int PRESSED = 2;
  static constexpr int DEFAULT_WIDTH = 80;
  static constexpr int DEFAULT_HEIGHT = 20;

  explicit FlxButton(double x = 0, double y = 0, const std::string& text = "",
                     const runtime::Dynamic& onClick = runtime::Dynamic());

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;

  std::string getText() const { return label ? label->getText() : std::string(); }
  void setText(const std::string& text);
  // The look shown: NORMAL, HIGHLIGHT or PRESSED.
  int getStatus() const { return status_; }
  void setStatus(int status);
  // Places the label as the current look wants it (also done before every draw).
  void updateLabelPosition();

  runtime::Ref<text::FlxText> label;
  runtime::Ref<runtime::TypedArray<runtime::Ref<math::FlxPoint>>> labelOffsets =
      runtime::make<runtime::TypedArray<runtime::Ref<math::FlxPoint>>>();
  runtime::Ref<runtime::TypedArray<double>> labelAlphas = runtime::make<runtime::TypedArray<double>>();
  // A function taking no arguments (null: none).
  runtime::Dynamic onClick;

 private:
  int status_ = NORMAL;
  bool pressedHere_ = false;
};

}  // namespace flixel::ui
