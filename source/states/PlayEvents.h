#pragma once
// The built-in chart events of the play state, as a table from the event's name to its
// handler; the handlers read their text values through EventValues.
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

class PlayEvents {
 public:
  static objects::Character* eventCharacter(PlayState& p, const std::string& who, double number, bool byNumber);
  static void changeCharacter(PlayState& p, int kind, const std::string& name);
  static void triggerEvent(PlayState& p, const std::string& name, const std::string& value1, const std::string& value2,
                           double strumTime);
};

}  // namespace states
