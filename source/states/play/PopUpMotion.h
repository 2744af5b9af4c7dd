#pragma once
// How the pieces of a hit's score pop-up are thrown: where the judgement, the "combo"
// word and each combo digit start, and how they fly and fall, at the song's playback
// rate. The play state and the chart play-test throw them alike.
#include <vector>

#include "flixel/FlxSprite.h"
#include "runtime/Array.h"

namespace states {

class PopUpMotion {
 public:
  // offsets: the comboOffset setting (judgement x, y, digits x, y; missing ones are 0).
  static void judgement(flixel::FlxSprite& sprite, double rate, const runtime::ArrayBase* offsets);
  static void combo(flixel::FlxSprite& sprite, double rate, const runtime::ArrayBase* offsets);
  static void digit(flixel::FlxSprite& sprite, int index, double rate, const runtime::ArrayBase* offsets);
  // The digits shown for a combo: three, four from 1000 on (7 gives 0, 0, 7).
  static std::vector<int> digits(int combo);
};

}  // namespace states
