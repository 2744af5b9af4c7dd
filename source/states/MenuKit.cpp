/*
 * Builds the sprites, texts, sounds, timers and tweens that menu screens share, as static
 * functions without any state of their own. The picture builders stack on each other: fullScreen
 * extends screenWide, which extends picture. Delayed work is handed over as a plain function,
 * which may be empty.
 */
#include "states/MenuKit.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxTimer.h"
#include "runtime/Anon.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"

namespace states {

using runtime::Dynamic;

bool MenuKit::flashingLights() { return !backend::ClientPrefs::data || backend::ClientPrefs::data->flashing; }

runtime::Ref<flixel::FlxSprite> MenuKit::picture(const std::string& key, double x, double y) {
  auto sprite = runtime::make<flixel::FlxSprite>(x, y);
  sprite->loadGraphic(backend::Paths::image(key));
  sprite->antialiasing = backend::ClientPrefs::smoothing();
  return sprite;
}

runtime::Ref<flixel::FlxSprite> MenuKit::screenWide(const std::string& key) {
  auto sprite = picture(key);
  // Only the width is given, so the height follows in proportion. The hitbox must be updated
  // before centring, because screenCenter works from the sprite's current size.
  sprite->setGraphicSize(flixel::FlxG::width);
  sprite->updateHitbox();
  sprite->screenCenter();
  return sprite;
}

runtime::Ref<flixel::FlxSprite> MenuKit::fullScreen(const std::string& key) {
  auto sprite = screenWide(key);
  sprite->scrollFactor->set(0, 0);
  return sprite;
}

void MenuKit::show(flixel::FlxSprite& sprite, const std::string& key) {
  // The scale is copied out before loading and put back after it, so the new picture appears at
  // the old one's scale whatever loading does to it.
  const double sx = sprite.scale->x, sy = sprite.scale->y;
  sprite.loadGraphic(backend::Paths::image(key));
  sprite.scale->set(sx, sy);
}

runtime::Ref<flixel::FlxSprite> MenuKit::solid(double x, double y, int width, int height, int color) {
  auto sprite = runtime::make<flixel::FlxSprite>(x, y);
  sprite->makeGraphic(width, height, color);
  return sprite;
}

runtime::Ref<flixel::text::FlxText> MenuKit::notice(flixel::FlxState& screen, const std::string& text) {
  // The cover goes in before the words, since later members are drawn on top.
  screen.add(solid(0, 0, flixel::FlxG::width, flixel::FlxG::height, static_cast<int>(0xFF000000)).get());
  auto words = runtime::make<flixel::text::FlxText>(0, 0, flixel::FlxG::width, text, 32);
  words->setFormat("VCR OSD Mono", 32, static_cast<int>(0xFFFFFFFF), "center");
  // The text is already as wide as the screen and centre-aligned, so it is centred on the vertical
  // axis only.
  words->screenCenter(0x10);
  screen.add(words.get());
  return words;
}

runtime::Ref<flixel::FlxState> MenuKit::screenNamed(std::string_view className, runtime::Args args) {
  const auto* cls = runtime::Registry::instance().findClass(className);
  // Covers both an unknown name and a class that is registered but cannot be constructed.
  if (!cls || !cls->canCreate()) return {};
  Dynamic made = cls->create(args);
  return runtime::Ref<flixel::FlxState>(made.as<flixel::FlxState>());
}

void MenuKit::sound(const std::string& key, double volume) {
  flixel::FlxG::sound->play(backend::Paths::sound(key), volume);
}

// Wraps a function for engine callbacks that expect a dynamic value. Arguments are ignored, the
// result is null, and an empty function is accepted and does nothing.
runtime::Dynamic MenuKit::callback(Done done) {
  return Dynamic(runtime::makeFunction([done = std::move(done)](runtime::Args) {
    if (done) done();
    return Dynamic();
  }));
}

void MenuKit::after(double seconds, Done done) {
  runtime::make<flixel::util::FlxTimer>()->start(seconds, [done = std::move(done)](flixel::util::FlxTimer&) {
    if (done) done();
  });
}

void MenuKit::tween(runtime::Object* target, std::initializer_list<std::pair<const char*, double>> values,
                    double duration, flixel::tweens::EaseFunction ease, Done done, double startDelay) {
  // The tween takes its goals as an object of named fields, so each name given must be a field of
  // the target.
  auto fields = runtime::make<runtime::Anon>();
  for (const auto& [name, value] : values) fields->setField(name, Dynamic(value));
  flixel::tweens::TweenOptions options;
  options.ease = ease;
  options.startDelay = startDelay;
  // Without a function to run, onComplete keeps its default instead of holding a callback that
  // does nothing.
  if (done) options.onComplete = callback(std::move(done));
  flixel::tweens::FlxTween::tween(target, Dynamic(fields), duration, options);
}

}  // namespace states
