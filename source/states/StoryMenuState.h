#pragma once
// The story-mode screen: the list of week titles, the selected week's background and
// three characters on a yellow band, its track list, a difficulty picker, the week score
// counting up to its saved value and locks on weeks whose previous week isn't done yet.
// Accepting a week fills the play state's story values and starts its first song.
#include <string>

#include "backend/MusicBeatState.h"
#include "backend/WeekData.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "objects/MenuCharacter.h"
#include "objects/MenuItem.h"
#include "runtime/TypedArray.h"
#include "runtime/haxe/ds/StringMap.h"

namespace states {

class StoryMenuState : public backend::MusicBeatState {
  VORTA_CLASS(StoryMenuState)

  StoryMenuState() = default;

  void create() override;
  void update(double elapsed) override;
  void closeSubState() override;

  void changeWeek(int change = 0);
  void changeDifficulty(int change = 0);
  void updateText();
  void selectWeek();
  // A week is locked while the week it names as coming before it isn't completed.
  static bool weekIsLocked(const std::string& name);

  static int curWeek;
  static runtime::Ref<runtime::haxe::ds::StringMap> weekCompleted;
  static std::string lastDifficultyName;

  runtime::Ref<flixel::text::FlxText> scoreText;
  int curDifficulty = 1;
  runtime::Ref<flixel::text::FlxText> txtWeekTitle;
  runtime::Ref<flixel::FlxSprite> bgSprite;
  runtime::Ref<flixel::text::FlxText> txtTracklist;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::MenuItem>> grpWeekText;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::MenuCharacter>> grpWeekCharacters;
  runtime::Ref<flixel::group::FlxTypedGroup<flixel::FlxSprite>> grpLocks;
  runtime::Ref<flixel::group::FlxTypedGroup<flixel::FlxSprite>> difficultySelectors;
  runtime::Ref<flixel::FlxSprite> sprDifficulty;
  runtime::Ref<flixel::FlxSprite> leftArrow;
  runtime::Ref<flixel::FlxSprite> rightArrow;
  runtime::Ref<runtime::TypedArray<runtime::Ref<backend::WeekData>>> loadedWeeks =
      runtime::make<runtime::TypedArray<runtime::Ref<backend::WeekData>>>();
  bool movedBack = false;
  bool selectedWeek = false;
  bool stopspamming = false;
  runtime::Ref<flixel::tweens::FlxTween> tweenDifficulty;
  int lerpScore = 0;
  int intendedScore = 0;

 private:
  backend::WeekData* week() const;
  runtime::Ref<flixel::FlxSprite> uiSprite(double x, double y);
  void showMessage(const std::string& text);
  // Opens a sub-screen known by name; a build without it only traces.
  void openNamed(const char* className, runtime::Args args = {});
  // Which lock belongs to which shown week (locked weeks only), by index.
  std::vector<int> lockOwners_;
  runtime::Ref<flixel::text::FlxText> message_;
};

}  // namespace states
