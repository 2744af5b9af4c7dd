#pragma once
// The rules of the game's own saves, applied each time one is written: "bopkin" (the
// settings, scores, story progress and achievements) and "controls_v3" (the bindings).
// - Every field the game keeps keeps its kind. A value of another kind, however it got
//   there (a script's assignment by name, a record put in place of the data, a text
//   entry in a score table), is refused with a line naming the running script and the
//   field, and the value the file holds stays, in the file and in the data; the rest of
//   the save is written.
// - What another copy of the game wrote since this one last read or wrote the file is
//   kept. The tables of results (song and week scores, ratings, weeks completed,
//   achievements) merge per entry: an entry only one copy changed takes that copy's
//   value, and when both changed it the higher score (a week completed, an achievement
//   unlocked) wins, a song's rating going with the score it was set with. Elsewhere this
//   copy's values win; a field only the file has stays.
#include "runtime/Dynamic.h"

namespace backend {

class SaveKeeper {
 public:
  // The record to write for the main save and for the bindings save (FlxSave rules).
  static runtime::Dynamic keepMain(const runtime::Dynamic& mine, const runtime::Dynamic& onDisk,
                                   const runtime::Dynamic& lastSynced);
  static runtime::Dynamic keepControls(const runtime::Dynamic& mine, const runtime::Dynamic& onDisk,
                                       const runtime::Dynamic& lastSynced);
};

}  // namespace backend
