#pragma once
// What the rich presence shows of the song: the details line of the moment with the
// song's title and the opponent's icon, for playing, paused and lost focus; the chart
// and character editors take the presence back to the default application.
#include <string>

namespace states {

class PlayState;

class PlayPresence {
 public:
  // The details with "<song> (Normal)" and the opponent's icon; with the time shown, the
  // client counts down what is left of the song.
  static void send(PlayState& p, const std::string& details, bool showTime = false);
  static void onFocus(PlayState& p);
  static void onFocusLost(PlayState& p);
  static void chartEditor();
  static void characterEditor();
};

}  // namespace states
