#pragma once
// The credits: one full-screen card per contributor (bar, portrait, name, role and a
// few lines), one at a time. Up slides the card out at the top and brings the next one
// in from below, down goes back; accept opens the contributor's link after a flash.
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/text/FlxText.h"
#include "runtime/TypedArray.h"

namespace states {

class MurkleCreditsState : public backend::MusicBeatState {
  VORTA_CLASS(MurkleCreditsState)

  using Card = flixel::group::FlxSpriteGroup;
  using CardList = runtime::TypedArray<runtime::Ref<Card>>;

  MurkleCreditsState() = default;

  void create() override;
  void update(double elapsed) override;
  void animateArrow(const std::string& direction);

  // One list of five texts per contributor: portrait number, name, role, description,
  // link ("none" for no link). Any list a script puts here is read as it is.
  static runtime::Ref<runtime::ArrayBase> creditsPoop;

  runtime::Ref<CardList> tops;
  runtime::Ref<Card> selected;
  runtime::Ref<CardList> bottoms;
  runtime::Ref<flixel::FlxSprite> bg;
  runtime::Ref<flixel::FlxSprite> downArrow;
  runtime::Ref<flixel::FlxSprite> upArrow;
  runtime::Ref<flixel::FlxSprite> bar;
  runtime::Ref<flixel::FlxSprite> barSelect;
  runtime::Ref<Card> creditPoop;
  runtime::Ref<flixel::FlxSprite> port;
  int listLength = 0;
  int selectInt = 0;
  runtime::Ref<flixel::text::FlxText> nameText;
  runtime::Ref<flixel::text::FlxText> roleText;
  runtime::Ref<flixel::text::FlxText> bodyText;
  bool controlsEnabled = false;

 private:
  static std::string entryText(int entry, int element);
  runtime::Ref<flixel::text::FlxText> cardText(double x, double y, const std::string& text, int size, int color);
  // Slides the card on screen away and the last card of `from` in; the card that left
  // joins `to`.
  void move(CardList& from, CardList& to, double away, flixel::FlxSprite& fading, flixel::FlxSprite& appearing,
            int change, int lastIndex, const std::string& arrow);
};

}  // namespace states
