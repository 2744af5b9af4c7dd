/*
 * Throws each piece of a pop-up from an anchor at 35% of the screen's width, with random spread so
 * repeated hits differ. Velocities scale with the rate and accelerations with its square, so at
 * rate 2 a piece follows the same arc in half the time. Most values are added to what the sprite
 * holds, so it must arrive already centred and at rest.
 */
#include "states/play/PopUpMotion.h"

#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "states/play/PlayKit.h"

namespace states {

namespace {

// The pieces line up from here, a little left of the screen's middle.
double anchor() { return flixel::FlxG::width * 0.35; }

}  // namespace

void PopUpMotion::judgement(flixel::FlxSprite& s, double rate, const runtime::ArrayBase* offsets) {
  auto& random = *flixel::FlxG::random;
  s.x = anchor() - 40;
  s.y -= 60;
  s.acceleration->y = 550 * rate * rate;
  s.velocity->y -= random.intRange(140, 175) * rate;
  s.velocity->x -= random.intRange(0, 10) * rate;
  s.x += PlayKit::element(offsets, 0);
  s.y -= PlayKit::element(offsets, 1);
}

void PopUpMotion::combo(flixel::FlxSprite& s, double rate, const runtime::ArrayBase* offsets) {
  auto& random = *flixel::FlxG::random;
  s.x = anchor();
  s.acceleration->y = random.intRange(200, 300) * rate * rate;
  s.velocity->y -= random.intRange(140, 160) * rate;
  s.x += PlayKit::element(offsets, 0);
  // Taking away (offset - 60) moves the word down by 60 less the offset: an offset of 10 gives y +
  // 50.
  s.y -= PlayKit::element(offsets, 1) - 60;
  s.velocity->x += random.intRange(1, 10) * rate;
}

void PopUpMotion::digit(flixel::FlxSprite& s, int index, double rate, const runtime::ArrayBase* offsets) {
  auto& random = *flixel::FlxG::random;
  // With no offset, digits 0, 1 and 2 start at anchor - 90, - 47 and - 4.
  s.x = anchor() + 43 * double(index) - 90 + PlayKit::element(offsets, 2);
  s.y += 80 - PlayKit::element(offsets, 3);
  s.acceleration->y = random.intRange(200, 300) * rate * rate;
  s.velocity->y -= random.intRange(140, 160) * rate;
  s.velocity->x = random.floatRange(-5, 5) * rate;
}

std::vector<int> PopUpMotion::digits(int combo) {
  std::vector<int> out;
  if (combo >= 1000) out.push_back((combo / 1000) % 10);
  out.push_back((combo / 100) % 10);
  out.push_back((combo / 10) % 10);
  out.push_back(combo % 10);
  return out;
}

}  // namespace states
