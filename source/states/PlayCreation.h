#pragma once
// The play state's creation, step by step in the order the screen is built: settings and
// cameras, the chart, the stage, the characters, the HUD, the notes, the camera target,
// the start and the assets the song needs. Also the character preloading it shares with
// the events.
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Ref.h"

namespace objects {
class Character;
class Note;
}  // namespace objects
namespace flixel {
class FlxSprite;
}  // namespace flixel

namespace states {

class EventNote;
class PlayState;

class PlayCreation {
 public:
  static void create(PlayState& p);
  static void buildHud(PlayState& p);
  static void startCharacterPos(PlayState& p, objects::Character* c, bool gfCheck);
  static void addCharacterToList(PlayState& p, const std::string& name, int type);
  static void cacheCountdown(PlayState& p);
  static void cachePopUpScore(PlayState& p);
};

}  // namespace states
