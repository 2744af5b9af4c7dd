#pragma once
#include <string>
#include <vector>

#include "audio/SongSheet.h"

namespace contentgen::audio {

// One song of the game's own for each built-in stage: its sheet, the stage it is charted
// on, its story week, and the stage's own chart events.
class StageSongs {
 public:
  struct Event {
    int section;  // fired at the start of this section
    std::string name, value1, value2;
  };
  struct Entry {
    std::string folder;  // the song's file-name form
    std::string stage;
    std::string gf;  // the chart's third character ("" leaves it to the stage)
    std::string player = "bf", opponent = "dad";
    SongSheet sheet;
    std::vector<Event> events;
    // The chart of the speaker character's shots ("tazzospeaker"), for the war stage.
    bool speakerChart = false;
  };
  static std::vector<Entry> songs();
  // Sections of the shared layout where the singers trade quick phrases; hard charts
  // double their strong beats into chords.
  static bool busy(const SongSheet& sheet, int section);
};

}  // namespace contentgen::audio
