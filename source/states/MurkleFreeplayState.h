#pragma once
// The game's own free play: two songs as two full-screen character pictures over one
// background, a side bar for the chosen song that slides in from the right, and a go
// button. Left or right picks the other song, accept plays its default chart from the
// mod folder "revel", back returns to the main menu.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "runtime/TypedArray.h"

namespace states {

class MurkleFreeplayState : public backend::MusicBeatState {
  VORTA_CLASS(MurkleFreeplayState)

  using Bar = flixel::group::FlxSpriteGroup;

  MurkleFreeplayState();

  void create() override;
  void update(double elapsed) override;
  void changeSelection();

  int selectState = 0;
  double globalTweenCompleteTime = 1;
  runtime::Ref<flixel::FlxSprite> bg;
  runtime::Ref<flixel::FlxSprite> item1;
  runtime::Ref<flixel::FlxSprite> item2;
  runtime::Ref<flixel::group::FlxTypedGroup<flixel::FlxSprite>> menuItems;
  runtime::Ref<flixel::group::FlxTypedGroup<Bar>> menuBars;
  runtime::Ref<Bar> sidebar1Group;
  runtime::Ref<Bar> sidebar2Group;
  runtime::Ref<flixel::FlxSprite> sidebar1;
  runtime::Ref<flixel::FlxSprite> sidebar2;
  runtime::Ref<flixel::text::FlxText> sidebar1scoreText;
  runtime::Ref<flixel::text::FlxText> sidebar2scoreText;
  double sidebar1InitX = 0;
  double sidebar2InitX = 0;
  runtime::Ref<flixel::FlxSprite> butt;
  runtime::Ref<flixel::FlxSprite> selectButt;
  bool controlsEnabled = false;
  runtime::Ref<runtime::TypedArray<std::string>> songList = runtime::make<runtime::TypedArray<std::string>>();

 private:
  runtime::Ref<flixel::FlxSprite> sideBar(const std::string& key, double& initX);
  runtime::Ref<flixel::text::FlxText> scoreText(const flixel::FlxSprite& bar, const std::string& title);
  void accept();
  void startSong(const std::string& key);
  void failed(const std::string& error);
};

}  // namespace states
