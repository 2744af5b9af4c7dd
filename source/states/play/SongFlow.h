#pragma once
// The song's run on the play state: its start, the music clock and the vocals kept in step,
// a cutscene video, the end of the song with the score saved and the next screen, the
// death check, and the pause and editor screens opened from the song.
#include <string>

namespace states {

class PlayState;

class SongFlow {
 public:
  static void startSong(PlayState& p);
  static void startAndEnd(PlayState& p);
  static void startVideo(PlayState& p, const std::string& name);
  static void setSongTime(PlayState& p, double time);
  static void resyncVocals(PlayState& p);
  static void finishSong(PlayState& p, bool ignoreNoteOffset);
  static bool endSong(PlayState& p);
  // The last song of a story week is over: back to the story menu, the week marked done.
  static void finishWeek(PlayState& p);
  static bool doDeathCheck(PlayState& p, bool skipHealthCheck);
  static void openPauseMenu(PlayState& p);
  static void openChartEditor(PlayState& p);
  static void openCharacterEditor(PlayState& p);
  // Pauses or resumes the song's own timers and tweens and those scripts made, while a
  // sub-state covers the song.
  static void setTimedActive(PlayState& p, bool active);
};

}  // namespace states
