#pragma once
// What a hit or a miss does on the play state: health, the singers' animations, the
// receptors, the splashes and the script hooks of each note.

#include "runtime/Dynamic.h"

namespace objects {
class Note;
}  // namespace objects

namespace states {

class PlayState;

class NoteHits {
 public:
  static void noteHitHooks(PlayState& p, const char* hook, objects::Note* note, const runtime::Dynamic& lane);
  static void goodNoteHit(PlayState& p, objects::Note* note);
  static void opponentNoteHit(PlayState& p, objects::Note* note);
  static void noteMiss(PlayState& p, objects::Note* note);
  static void noteMissPress(PlayState& p, int direction);
  static void noteMissCommon(PlayState& p, int direction, objects::Note* note);
  static void spawnNoteSplashOnNote(PlayState& p, objects::Note* note);
  static void spawnNoteSplash(PlayState& p, double x, double y, int lane, objects::Note* note);
};

}  // namespace states
