#pragma once
// Tests of the overlays over a song on the headless backend: a song of the game's own
// mod with its music, key taps, frames until a new screen, and what plays as music.
#include <algorithm>
#include <string>
#include <string_view>

#include "openfl/media/Sound.h"
#include "tests/support/PlayFixture.h"

namespace states::testing {

class SongOverlays : public PlayFixture {
 protected:
  // "Gribble Jig" of the mod "revel", played up to the given song time.
  runtime::Ref<PlayState> revelSong(double upTo) {
    backend::Mods::currentModDirectory = "revel";
    runtime::Ref<PlayState> p = play("gribble-jig");
    until(upTo);
    return p;
  }
  void tap(int key) {
    keyDown(key);
    frame();
    keyUp(key);
    frame();
  }
  // Frames until the current screen is a new one of the class; null when it never came.
  template <class T>
  T* untilScreen(const flixel::FlxState* old = nullptr, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      auto* s = dynamic_cast<T*>(flixel::FlxG::state());
      if (s && s != old) return s;
      frame();
    }
    return nullptr;
  }
  static std::string musicFile() {
    auto* music = flixel::FlxG::sound->music.get();
    return music && music->getSound() ? music->getSound()->path() : std::string();
  }
  bool traced(std::string_view part) const {
    return std::any_of(traces.begin(), traces.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

}  // namespace states::testing
