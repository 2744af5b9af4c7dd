#pragma once
// The generic free-play list: every song of the unlocked weeks not hidden from free
// play, one row each with its icon over a background in the song's colour, with a
// difficulty selector showing the saved score and accuracy, a preview of the song,
// the modifiers menu and the score reset. Only the rows near the scrolled place are
// drawn and updated. An empty list (no weeks, or all locked or hidden) is an empty
// screen that back still leaves.
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "objects/Alphabet.h"
#include "objects/HealthIcon.h"
#include "runtime/TypedArray.h"
#include "states/SongMetadata.h"

namespace states {

class FreeplayState : public backend::MusicBeatState {
  VORTA_CLASS(FreeplayState)

  FreeplayState() = default;

  void create() override;
  void update(double elapsed) override;
  void closeSubState() override;

  void addSong(const std::string& songName, int weekNum, const std::string& songCharacter, int color);
  bool weekIsLocked(const std::string& name) const;
  void changeSelection(int change = 0, bool playSound = true);
  void changeDiff(int change = 0);
  void _updateSongLastDifficulty();
  void positionHighscore();
  void updateTexts(double elapsed = 0);

  // Stops and frees the preview's voices, when there are any.
  static void destroyFreeplayVocals();

  static int curSelected;
  static std::string lastDifficultyName;
  static runtime::Ref<flixel::sound::FlxSound> vocals;

  runtime::Ref<runtime::TypedArray<runtime::Ref<SongMetadata>>> songs =
      runtime::make<runtime::TypedArray<runtime::Ref<SongMetadata>>>();
  runtime::Ref<flixel::text::FlxText> selector;
  double lerpSelected = 0;
  int curDifficulty = -1;
  runtime::Ref<flixel::FlxSprite> scoreBG;
  runtime::Ref<flixel::text::FlxText> scoreText;
  runtime::Ref<flixel::text::FlxText> diffText;
  int lerpScore = 0;
  double lerpRating = 0;
  int intendedScore = 0;
  double intendedRating = 0;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::Alphabet>> grpSongs;
  bool curPlaying = false;
  runtime::Ref<runtime::TypedArray<runtime::Ref<objects::HealthIcon>>> iconArray =
      runtime::make<runtime::TypedArray<runtime::Ref<objects::HealthIcon>>>();
  runtime::Ref<flixel::FlxSprite> bg;
  int intendedColor = 0;
  runtime::Ref<flixel::tweens::FlxTween> colorTween;
  runtime::Ref<flixel::FlxSprite> missingTextBG;
  runtime::Ref<flixel::text::FlxText> missingText;
  int instPlaying = -1;
  double holdTime = 0;
  int _drawDistance = 4;
  runtime::Ref<runtime::TypedArray<int>> _lastVisibles = runtime::make<runtime::TypedArray<int>>();

 private:
  SongMetadata* selected() const;
  objects::HealthIcon* iconAt(int index) const;
  int difficultyCount() const;
  std::string difficultyAt(int index) const;
  int difficultyIndex(const std::string& name, const runtime::ArrayBase* list) const;
  void preview();
  bool loadAndPlay(double elapsed);
  void openByName(const char* className, runtime::Args args = {});
};

}  // namespace states
