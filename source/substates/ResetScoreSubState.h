#pragma once
// The prompt that asks whether to reset a saved score: a song's (with its character's
// icon) or a week's, at one difficulty. Left and right pick the answer, accept carries
// it out, back leaves without change.
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxSprite.h"
#include "objects/Alphabet.h"
#include "objects/HealthIcon.h"
#include "runtime/TypedArray.h"

namespace substates {

class ResetScoreSubState : public backend::MusicBeatSubstate {
  VORTA_CLASS(ResetScoreSubState)

  // A week of -1 asks about the song; otherwise about the week at that place in the list.
  ResetScoreSubState(const std::string& song, int difficulty, const std::string& character, int week = -1);

  void update(double elapsed) override;
  void updateOptions();

  runtime::Ref<flixel::FlxSprite> bg;
  runtime::Ref<runtime::TypedArray<runtime::Ref<objects::Alphabet>>> alphabetArray =
      runtime::make<runtime::TypedArray<runtime::Ref<objects::Alphabet>>>();
  runtime::Ref<objects::HealthIcon> icon;
  bool onYes = false;
  runtime::Ref<objects::Alphabet> yesText;
  runtime::Ref<objects::Alphabet> noText;
  std::string song;
  int difficulty = 0;
  int week = -1;

 private:
  // The week's file name at the list place `week`; empty (and traced) when the list has
  // changed under the prompt.
  std::string weekFile() const;
};

}  // namespace substates
