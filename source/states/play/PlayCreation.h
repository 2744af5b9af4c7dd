#pragma once
// The play state's creation, step by step in the order the screen is built: settings and
// cameras, the chart, the stage, the characters, the HUD, the notes, the camera target,
// the start and the assets the song needs. Also the character preloading it shares with
// the events.
#include <string>
#include <utility>

#include "runtime/Dynamic.h"

namespace objects {
class Character;
}  // namespace objects

namespace states {

class PlayState;

class PlayCreation {
 public:
  // The screen built in this order: scripts see exactly what was made before them, and
  // the layering follows the order of the additions.
  static void create(PlayState& p);
  static void buildHud(PlayState& p);
  static void startCharacterPos(PlayState& p, objects::Character* c, bool gfCheck);
  static void addCharacterToList(PlayState& p, const std::string& name, int type);
  static void cacheCountdown(PlayState& p);
  static void cachePopUpScore(PlayState& p);

 private:
  // Caches cleared, the call-backs bound, the gameplay modifiers read.
  static void resetAndBind(PlayState& p);
  // The game, HUD and overlay cameras; the state keeps updating under a sub-state.
  static void makeCameras(PlayState& p);
  // The chart (the tutorial when none is set), its tempo and the descriptive texts.
  static void readChart(PlayState& p);
  // The stage file's zoom, UI style, positions and camera offsets, the built-in stage class
  // and the three character layers; gives the stage file.
  static runtime::Dynamic buildStage(PlayState& p);
  // The three characters, placed; gives the starting camera point.
  static std::pair<double, double> makeCharacters(PlayState& p, const runtime::Dynamic& stageFile);
  // The stages' own finishing work, and the song clock before the countdown.
  static void completeStage(PlayState& p);
  // The camera target at the starting point (or the previous story song's), followed.
  static void aimCamera(PlayState& p, std::pair<double, double> start);
  // The health bar, the icons, the score line and the bot-play label, all on the HUD camera.
  static void buildHealthHud(PlayState& p);
  // The event queue moved earlier by each event's early trigger, in time order.
  static void queueEvents(PlayState& p);
  // The sounds and pictures the song will need, the key listeners, "onCreatePost".
  static void loadAssets(PlayState& p);
};

}  // namespace states
