#pragma once
// The receptors and the countdown before the song: the two rows of receptors fading in,
// then five beats of ticks with their pictures and sounds.
#include <string>

#include "runtime/Ref.h"

namespace flixel {
class FlxSprite;
}  // namespace flixel

namespace states {

class PlayState;

class Countdown {
 public:
  static void generateStaticArrows(PlayState& p, int player);
  static bool startCountdown(PlayState& p);
  static void countdownTick(PlayState& p, int counter, int loopsLeft);
  static runtime::Ref<flixel::FlxSprite> createCountdownSprite(PlayState& p, const std::string& image, bool antialias);
};

}  // namespace states
