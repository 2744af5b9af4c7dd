#pragma once
// A bitmap-font text that reveals its letters one at a time with a typing sound, and
// can be made to show all of them at once (a dialogue line skipped early).
#include "objects/Alphabet.h"
#include "runtime/Function.h"

namespace objects {

class TypedAlphabet : public Alphabet {
  VORTA_CLASS(TypedAlphabet)

  explicit TypedAlphabet(double x = 0, double y = 0, const std::string& text = "", double delay = 0.05,
                         bool bold = false);

  void update(double elapsed) override;
  std::string set_text(const std::string& text) override;

  void resetDialogue();
  void showCharacterUpTo(int upTo);
  void finishText();

  runtime::Dynamic onFinish;
  bool finishedText = false;
  double delay = 0.05;
  std::string sound = "dialogue";
  double volume = 1;
  int _curLetter = -1;
  double _timeToUpdate = 0;

 private:
  void playTypingSound();
  void finished();
};

}  // namespace objects
