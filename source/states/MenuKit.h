#pragma once
// What every menu screen does the same way: pictures loaded and laid over the whole
// screen, solid boxes, menu sounds, one-shot timers and tweens of a few fields, all
// run by the engine's global managers inside the frame loop.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"

namespace states {

class MenuKit {
 public:
  using Done = std::function<void()>;

  // The saved flashing-lights setting (on before the settings are loaded).
  static bool flashingLights();

  static runtime::Ref<flixel::FlxSprite> picture(const std::string& key, double x = 0, double y = 0);
  // A picture scaled to the screen's width and centred on it.
  static runtime::Ref<flixel::FlxSprite> screenWide(const std::string& key);
  // The same, fixed to the screen.
  static runtime::Ref<flixel::FlxSprite> fullScreen(const std::string& key);
  // Replaces a sprite's picture, keeping its place and scale.
  static void show(flixel::FlxSprite& sprite, const std::string& key);
  static runtime::Ref<flixel::FlxSprite> solid(double x, double y, int width, int height, int color);
  // A notice screen's black cover and its centred text, both added to the screen; the
  // text is returned for the screen to fade or flicker.
  static runtime::Ref<flixel::text::FlxText> notice(flixel::FlxState& screen, const std::string& text);

  // A new screen (or sub-screen) of a class known only by name (built elsewhere), made
  // with the given arguments; null when this build has none, so a menu entry can stay
  // where it is instead of switching to nothing.
  static runtime::Ref<flixel::FlxState> screenNamed(std::string_view className, runtime::Args args = {});

  static void sound(const std::string& key, double volume = 1);
  static void after(double seconds, Done done);
  static runtime::Dynamic callback(Done done);
  static void tween(runtime::Object* target, std::initializer_list<std::pair<const char*, double>> values,
                    double duration, flixel::tweens::EaseFunction ease = nullptr, Done done = {},
                    double startDelay = 0);
};

}  // namespace states
