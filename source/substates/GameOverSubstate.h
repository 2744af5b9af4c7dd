#pragma once
// The screen a lost song opens over itself: the player's dead form where the living one
// stood, a death sound and animation, the camera turning onto the body, then the
// game-over loop until the player retries (accept) or leaves (back). The song and its
// scripts stay alive underneath and hear the screen's moments through their hooks.
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxObject.h"
#include "flixel/util/FlxTimer.h"
#include "objects/Character.h"

namespace substates {

class GameOverSubstate : public backend::MusicBeatSubstate {
  VORTA_CLASS(GameOverSubstate)

  // x, y: where the dead character stands; the camera pair is accepted and not used.
  GameOverSubstate(double x, double y, double camX = 0, double camY = 0);
  ~GameOverSubstate() override;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;

  void coolStartDeath(double volume = 1);
  void endBullshit();

  // The four names back to their defaults, then to the chart's values where it has them.
  static void resetVariables();

  static GameOverSubstate* instance;
  static std::string characterName;
  static std::string deathSoundName;
  static std::string loopSoundName;
  static std::string endSoundName;

  runtime::Ref<objects::Character> boyfriend;
  runtime::Ref<flixel::FlxObject> camFollow;
  bool updateCamera = false;
  bool playingDeathSound = false;
  std::string stageSuffix;
  bool startedDeath = false;
  bool isFollowingAlready = false;
  bool isEnding = false;

 private:
  void exit();
  void warVoiceLine();
  // Calls a hook on the song's scripts, when a song is underneath.
  static void hook(const std::string& name, const runtime::Dynamic& argument = {}, bool withArgument = false);

  runtime::Ref<flixel::util::FlxTimer> retryTimer_;
};

}  // namespace substates
