#pragma once
// A check box with a label to its right (wrapped at the label width). A click on the box
// or the label flips `checked`, then runs the callback, then reports "click_check_box"
// with the new state. Setting `checked` from code does neither.
#include <string>

#include "flixel/addons/ui/IFlxUIWidget.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/text/FlxText.h"

namespace flixel::addons::ui {

class FlxUICheckBox : public group::FlxSpriteGroup, public IFlxUIWidget {
  VORTA_CLASS(FlxUICheckBox)

  static constexpr const char* CLICK_EVENT = "click_check_box";
  static constexpr int BOX_SIZE = 16;

  // box, check: pictures (path, bitmap or graphic) in place of the drawn ones; null for
  // the engine's own.
  FlxUICheckBox(double x = 0, double y = 0, const runtime::Dynamic& box = runtime::Dynamic(),
                const runtime::Dynamic& check = runtime::Dynamic(), const std::string& label = "", int labelWidth = 100,
                const runtime::Dynamic& params = runtime::Dynamic(),
                const runtime::Dynamic& callback = runtime::Dynamic());

  void update(double elapsed) override;
  void draw() override;

  bool getChecked() const { return checked_; }
  void setChecked(bool on);
  text::FlxText* getLabel() const { return label_.get(); }
  std::string getText() const { return label_->getText(); }
  void setText(const std::string& text) { label_->setText(text); }

  // A function taking no arguments, run after a click changed the state.
  runtime::Dynamic callback;
  runtime::Ref<FlxSprite> box;
  runtime::Ref<FlxSprite> mark;

 private:
  runtime::Ref<text::FlxText> label_;
  bool checked_ = false;
};

}  // namespace flixel::addons::ui
