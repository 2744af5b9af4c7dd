#pragma once
// What the two pause menus share: the looping pause track, the menu lists, the
// per-frame input and every action a row can name (resume, restart, difficulty,
// charting tests, options, leaving the song), and the chart error shown over the menu.
// Each menu draws its own rows and says where "Exit to menu" leads outside story mode.
#include <string>

#include "backend/MusicBeatSubstate.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TypedArray.h"

namespace substates {

class PauseMenu : public backend::MusicBeatSubstate {
 public:
  using StringList = runtime::TypedArray<std::string>;
  using Rows = flixel::group::FlxTypedGroup<flixel::FlxSprite>;

  void update(double elapsed) override;
  void destroy() override;

  virtual void regenMenu() = 0;
  virtual void changeSelection(int change = 0) = 0;

  void deleteSkipTimeText();
  void updateSkipTimeText();
  void updateSkipTextStuff();

  // Restarts the current song; without the transition the reload shows no wipe.
  static void restartSong(bool noTrans = false);

  // The members both menus show scripts, bound on a menu's class.
  template <class T>
  static void bind(runtime::ClassBuilder<T>& b);

  runtime::Ref<Rows> grpMenuShit;
  runtime::Ref<StringList> menuItems = runtime::make<StringList>();
  runtime::Ref<StringList> menuItemsOG = runtime::make<StringList>();
  runtime::Ref<StringList> difficultyChoices = runtime::make<StringList>();
  int curSelected = 0;
  runtime::Ref<flixel::sound::FlxSound> pauseMusic;
  runtime::Ref<flixel::text::FlxText> practiceText;
  runtime::Ref<flixel::text::FlxText> skipTimeText;
  runtime::Ref<flixel::FlxSprite> skipTimeTracker;
  double curTime = 0;
  runtime::Ref<flixel::FlxSprite> missingTextBG;
  runtime::Ref<flixel::text::FlxText> missingText;
  double holdTime = 0;
  double cantUnpause = 0.1;

 protected:
  PauseMenu();

  // The class whose "Exit to menu" leaves a free-play song for it.
  virtual const char* freeplayClass() const = 0;
  // The pause track by this menu's own songName, else the pause-music setting.
  void startPauseTrack(const runtime::Dynamic& songName);
  void fillDifficulties();
  // The dimming sprite, added at alpha 0.
  runtime::Ref<flixel::FlxSprite> addDimmer();
  // The row group and the hidden chart-error message in the given font.
  void addRowsAndMessage(const std::string& font);
  // Draws this overlay on the last camera, above the song's HUD.
  void onTopCamera();
  // The highlighted row is shown; rows wrap at both ends.
  void wrapSelection(int change);
  // The text of the highlighted row ("" when the list is empty).
  std::string highlighted() const;

 private:
  void skipTimeControl(double elapsed);
  void act(const std::string& item);
  void changeDifficulty(int index);
  void showChartError(const std::string& error);
  void options();
  void exitToMenu();
};

template <class T>
void PauseMenu::bind(runtime::ClassBuilder<T>& b) {
  b.field("grpMenuShit", &PauseMenu::grpMenuShit)
      .field("menuItems", &PauseMenu::menuItems)
      .field("menuItemsOG", &PauseMenu::menuItemsOG)
      .field("difficultyChoices", &PauseMenu::difficultyChoices)
      .field("curSelected", &PauseMenu::curSelected)
      .field("pauseMusic", &PauseMenu::pauseMusic)
      .field("practiceText", &PauseMenu::practiceText)
      .field("skipTimeText", &PauseMenu::skipTimeText)
      .field("skipTimeTracker", &PauseMenu::skipTimeTracker)
      .field("curTime", &PauseMenu::curTime)
      .field("missingTextBG", &PauseMenu::missingTextBG)
      .field("missingText", &PauseMenu::missingText)
      .field("holdTime", &PauseMenu::holdTime)
      .field("cantUnpause", &PauseMenu::cantUnpause)
      .method("update", [](T& s, double elapsed) { s.update(elapsed); })
      .method("destroy", [](T& s) { s.destroy(); })
      .method("regenMenu", [](T& s) { s.regenMenu(); })
      .method("changeSelection", [](T& s, int change) { s.changeSelection(change); })
      .method("deleteSkipTimeText", &PauseMenu::deleteSkipTimeText)
      .method("updateSkipTimeText", &PauseMenu::updateSkipTimeText)
      .method("updateSkipTextStuff", &PauseMenu::updateSkipTextStuff)
      .staticField("songName", &T::songName)
      .staticMethod("restartSong", [](bool noTrans) { PauseMenu::restartSong(noTrans); });
}

}  // namespace substates
