#pragma once
// A small box that asks to confirm an action: a grey box with rounded corners and a thin
// black rim, a message and two buttons ("OK" and "CANCEL" unless named). Each button
// runs its callback, if any, and closes the box; the box can also accept at once without
// showing itself, for callers that let the player skip the question.
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxSprite.h"
#include "flixel/ui/FlxButton.h"

namespace substates {

class Prompt : public backend::MusicBeatSubstate {
  VORTA_CLASS(Prompt)

  explicit Prompt(const std::string& message = "", int defaultSelected = 0, const runtime::Dynamic& okCallback = {},
                  const runtime::Dynamic& cancelCallback = {}, bool acceptOnDefault = false,
                  const runtime::Dynamic& option1 = {}, const runtime::Dynamic& option2 = {});

  void create() override;

  // A plain rectangle of the size and colour with its four corners rounded.
  void makeSelectorGraphic(flixel::FlxSprite* panel, int w, int h, int color);
  // Draws one rounded corner into the sprite's pixels, mirrored as asked.
  void drawCircleCornerOnSelector(flixel::FlxSprite* panel, bool flipX, bool flipY, int color);

  int selected = 0;
  runtime::Dynamic okc;
  runtime::Dynamic cancelc;
  runtime::Ref<flixel::FlxSprite> buttons;
  std::string theText;
  bool goAnyway = false;
  runtime::Dynamic UI_box;
  runtime::Ref<flixel::FlxSprite> panel;
  runtime::Ref<flixel::FlxSprite> panelbg;
  runtime::Ref<flixel::ui::FlxButton> buttonAccept;
  runtime::Ref<flixel::ui::FlxButton> buttonNo;
  int cornerSize = 10;

 private:
  // A button's click: its callback when given, then the box closes.
  runtime::Dynamic answer(bool accept);
};

}  // namespace substates
