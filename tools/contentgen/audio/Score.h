#pragma once
#include <vector>

#include "audio/SongSheet.h"

namespace contentgen::audio {

struct ScoreNote {
  int section = 0;
  int unit = 0;       // grid unit within the section where the note starts
  int units = 1;      // written length in grid units
  double start = 0;   // seconds from the start of the song
  double length = 0;  // written length in seconds
  int pitch = 60;
  Singer singer = Singer::None;
  int phrase = -1;  // consecutive sections of one singer form one phrase
};

// A song sheet laid out in time: section starts under the tempo map, and every melody note
// with its time. The voices track and the charts are both made from this, so the charted
// notes are exactly the sung ones.
class Score {
 public:
  explicit Score(const SongSheet& sheet);

  const SongSheet& sheet() const { return sheet_; }
  int sectionCount() const { return int(sheet_.sections.size()); }
  double sectionStart(int section) const { return starts_[section]; }
  double sectionBpm(int section) const { return bpms_[section]; }
  int unitsPerSection() const { return sheet_.beatsPerSection * sheet_.unitsPerBeat; }
  // Time of a grid unit of a section (swing applied to odd units); unit may equal the
  // section's unit count, which is the start of the next section.
  double unitTime(int section, int unit) const;
  double musicEnd() const { return starts_.back(); }
  double length() const { return musicEnd() + sheet_.tail; }

  const std::vector<ScoreNote>& vocals() const { return vocals_; }
  const std::vector<ScoreNote>& leads() const { return leads_; }

 private:
  void readMelody(int section, const std::string& text, Singer singer, int phrase, std::vector<ScoreNote>& out);

  SongSheet sheet_;
  std::vector<double> starts_;  // one more than the sections: the end
  std::vector<double> bpms_;
  std::vector<ScoreNote> vocals_;
  std::vector<ScoreNote> leads_;
};

}  // namespace contentgen::audio
