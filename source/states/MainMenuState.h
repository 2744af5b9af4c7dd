#pragma once
// The main menu: three full-screen picture entries (free play, options, credits) over a
// background and a picture that drifts with the camera, and two version lines. The
// selection is remembered between visits; accept fades the others and flickers the
// chosen entry before its screen follows.
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "runtime/TypedArray.h"

namespace states {

class MainMenuState : public backend::MusicBeatState {
  VORTA_CLASS(MainMenuState)

  using TextList = runtime::TypedArray<std::string>;
  using NumberList = runtime::TypedArray<double>;

  MainMenuState();

  void create() override;
  void update(double elapsed) override;
  void changeItem(int change = 0);

  static int curSelected;
  static std::string vortaEngineVersion;

  runtime::Ref<flixel::group::FlxTypedGroup<flixel::FlxSprite>> menuItems;
  runtime::Ref<flixel::FlxCamera> camGame;
  runtime::Ref<flixel::FlxCamera> camAchievement;
  runtime::Ref<TextList> optionShit = runtime::make<TextList>();
  runtime::Ref<TextList> unselectButts = runtime::make<TextList>();
  runtime::Ref<TextList> selectButts = runtime::make<TextList>();
  runtime::Ref<NumberList> buttYs = runtime::make<NumberList>();
  runtime::Ref<flixel::FlxSprite> magenta;
  runtime::Ref<flixel::FlxObject> camFollow;
  runtime::Ref<NumberList> camFollowPoses = runtime::make<NumberList>();
  bool selectedSomethin = false;

 private:
  void confirm();
  void open(const std::string& entry);
};

}  // namespace states
