#pragma once
// The chart of one song at one difficulty, and its loader. The loader returns the open
// record read from the file (every key stays readable by name); this class is the shape
// scripts can create by name.
#include <string>
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace backend {

class Song : public runtime::Object {
  VORTA_CLASS(Song)
  Song(std::string song, runtime::Dynamic notes, double bpm);

  std::string song;
  runtime::Dynamic notes;
  runtime::Dynamic events;
  double bpm = 0;
  bool needsVoices = true;
  runtime::Dynamic arrowSkin;
  runtime::Dynamic splashSkin;
  runtime::Dynamic gameOverChar;
  runtime::Dynamic gameOverSound;
  runtime::Dynamic gameOverLoop;
  runtime::Dynamic gameOverEnd;
  bool disableNoteRGB = false;
  double speed = 1;
  runtime::Dynamic stage;
  std::string player1 = "bf";
  std::string player2 = "dad";
  std::string gfVersion = "gf";

  // Finds "data/<folder>/<name>.json" (mods first), parses it, records the stage's
  // asset folder (unless the name is "events") and converts the older form. A missing
  // or broken chart raises its error to the caller.
  static runtime::Dynamic loadFromJson(std::string_view name, std::string_view folder);
  // The value of the top-level "song" key of a chart text.
  static runtime::Dynamic parseJSONshit(std::string_view text);
  // Converts a chart of the older form in place: "player3" becomes "gfVersion", and
  // event notes (negative lanes) become "events" entries.
  static void onLoadJson(const runtime::Dynamic& chart);
};

}  // namespace backend
