#pragma once
// The built-in chart events of the play state, as a table from the event's name to its
// handler; the handlers read their text values through EventValues.
#include <string>
#include <string_view>

namespace objects {
class Character;
}  // namespace objects

namespace states {

class PlayState;

class PlayEvents {
 public:
  static objects::Character* eventCharacter(PlayState& p, const std::string& who, double number, bool byNumber);
  static void changeCharacter(PlayState& p, int kind, const std::string& name);
  // Whether the name is one of the events the play state runs itself.
  static bool isBuiltIn(std::string_view name);
  // Whose character a "Change Character" event (and its preloading) means: "gf" or
  // "girlfriend" the third character (2), "dad" or "opponent" the opponent (1), else the
  // leading number: 0 the player, 1 the opponent, 2 the third character (0 without one).
  static int characterKind(const std::string& who);
  // Runs a built-in event by its name from the table, then tells the stages and scripts.
  static void triggerEvent(PlayState& p, const std::string& name, const std::string& value1, const std::string& value2,
                           double strumTime);
};

}  // namespace states
