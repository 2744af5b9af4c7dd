#pragma once
// The song's notes and events on the play state: made from the chart (through ChartNotes)
// with the song's sounds, the event queue with its early triggers, spawning notes into view,
// the per-frame walk of the shown notes, and removing them.
#include <cstddef>
#include <string>

#include "runtime/Dynamic.h"

namespace objects {
class Note;
}  // namespace objects

namespace states {

class EventNote;
class PlayState;

class SongNotes {
 public:
  // The most notes a frame makes from the chart ahead of their spawning (a hold is made
  // whole); what a script reaches past them is made at once.
  static constexpr std::size_t kMakePerFrame = 256;

  static void generateSong(PlayState& p, const std::string&);
  static void makeEvent(PlayState& p, const runtime::Dynamic& entryValue, int index);
  static void eventPushed(PlayState& p, EventNote* e);
  static void eventPushedUnique(PlayState& p, EventNote* e);
  static double eventEarlyTrigger(PlayState& p, EventNote* e);
  static void KillNotes(PlayState& p);
  static void clearNotesBefore(PlayState& p, double time);
  static void removeNote(PlayState& p, objects::Note* note);
  static double chartEndTime(const PlayState& p);
  static void spawnNotes(PlayState& p);
  static void noteWalk(PlayState& p);
  static void checkEventNote(PlayState& p);
};

}  // namespace states
