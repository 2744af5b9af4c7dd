#pragma once
// The score of the play state: the judgement of a hit with its score and accuracy, the
// pop-up of the judgement and combo digits, the score line and the rating.

namespace objects {
class Note;
}  // namespace objects

namespace states {

class PlayState;

class ScorePopUp {
 public:
  static void popUpScore(PlayState& p, objects::Note* note);
  static void updateScore(PlayState& p, bool miss);
  static void RecalculateRating(PlayState& p, bool badHit);
  static void fullComboUpdate(PlayState& p);
};

}  // namespace states
