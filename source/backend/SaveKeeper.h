#pragma once
// The rules of the game's own saves, applied each time one is written: "bopkin" (the
// settings, scores, story progress and achievements) and "controls_v3" (the bindings).
// - Every field the game keeps keeps its kind. A value of another kind, however it got
//   there (a script's assignment by name, a record put in place of the data, a text
//   entry in a score table), is refused with a line naming the running script and the
//   field, and the value the file holds stays, in the file and in the data; the rest of
//   the save is written. A value of another kind that the file itself held (a save
//   edited by hand) is told as the file's, and the game's default takes its place.
// - What another copy of the game wrote since this one last read or wrote the file is
//   kept. Every field merges three ways: one this copy left as it last read or wrote it
//   takes the file's value, one this copy changed keeps this copy's. The tables of
//   results (song and week scores, ratings, weeks completed, achievements) merge so per
//   entry, and when both copies changed an entry the higher score (a week completed, an
//   achievement unlocked) wins, a song's rating going with the score it was set with.
//   A field only the file has stays.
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
