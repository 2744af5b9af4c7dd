#pragma once
// The door into a song (and into the options and editors): the asset folder the last
// loaded chart asked for (else "shared") becomes current, the music stops when asked,
// and the very screen given is handed on to the switch.
//
// An instance is a preloading screen that scripts may put in between: a picture over a
// yellow-green ground and a pink bar, shown until the song library, the current chart's
// sounds and the asset libraries the target needs are ready, and for at least 1.5 s.
// No screen of the game itself makes one.
#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "lime/app/Future.h"
#include "states/MultiCallback.h"

namespace states {

class LoadingState : public backend::MusicBeatState {
  VORTA_CLASS(LoadingState)

  explicit LoadingState(runtime::Ref<flixel::FlxState> target = nullptr, bool stopMusic = false,
                        runtime::Dynamic directory = {});

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  // Counts the load of a library that is not yet registered; raises "Missing library: "
  // for one no manifest is known for.
  void checkLibrary(const std::string& name);
  // Counts the load of a sound file (by its path) not yet in the sound cache.
  void checkLoadSong(const std::string& id);
  // Every entry fired: on to the target, in the asset folder already current.
  void onLoad();

  // The song library, opened from its manifest when it is not registered yet.
  static runtime::Ref<lime::app::Future> initSongsManifest();

  static runtime::Ref<flixel::FlxState> getNextState(const runtime::Ref<flixel::FlxState>& target,
                                                     bool stopMusic = false);
  static void loadAndSwitchState(const runtime::Ref<flixel::FlxState>& target, bool stopMusic = false);
  // The current chart's instrumental and voices, loaded and cached on the spot.
  static runtime::Dynamic getSongPath();
  static runtime::Dynamic getVocalPath();

  // Seconds the screen stays after its 0.5 s fade-in.
  static constexpr double MIN_TIME = 1.0;

  runtime::Ref<flixel::FlxState> target;
  bool stopMusic = false;
  runtime::Dynamic directory;
  runtime::Ref<MultiCallback> callbacks;
  double targetShit = 0;
  runtime::Ref<flixel::FlxSprite> bopkay;
  runtime::Ref<flixel::FlxSprite> loadBar;

 private:
  void startLoading();
  MultiCallback& counter() const;
};

}  // namespace states
