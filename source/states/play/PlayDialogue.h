#pragma once
// The speech-bubble dialogue a script starts on the play state: the box on the HUD
// camera, and the countdown or the song's end once it has closed; each line advanced and
// each skipped typing is announced to the scripts.
namespace runtime {
class Dynamic;
}

namespace states {

class PlayState;

class PlayDialogue {
 public:
  static void startDialogue(PlayState& p, const runtime::Dynamic& file, const runtime::Dynamic& song);
  static void startNextDialogue(PlayState& p);
  static void skipDialogue(PlayState& p);
};

}  // namespace states
