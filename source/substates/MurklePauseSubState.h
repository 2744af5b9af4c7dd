#pragma once
// The game's own pause menu, the one a song opens by default: a picture backdrop, the
// song's characters, an information box and three picture rows that swap to their
// highlighted pictures, every piece sliding in from a side of the screen as it opens.
#include <string>

#include "flixel/group/FlxSpriteGroup.h"
#include "substates/PauseMenu.h"

namespace substates {

class MurklePauseSubState : public PauseMenu {
  VORTA_CLASS(MurklePauseSubState)

  // The position is the player's on screen; the menu does not use it.
  explicit MurklePauseSubState(double x = 0, double y = 0);

  void regenMenu() override;
  void changeSelection(int change = 0) override;

  // Slides an object in from off-screen on side "L" or "R" (any other side stays put)
  // back to where it stands, in `time` seconds.
  static void tweenPoop(flixel::FlxSprite* object, const std::string& side, double time);

  runtime::Ref<StringList> unselectButts = runtime::make<StringList>();
  runtime::Ref<StringList> selectButts = runtime::make<StringList>();
  runtime::Ref<flixel::group::FlxSpriteGroup> infoBoxStuff;
  bool tweenMenuContents = true;
  int tweenPoopTime = 1;
  double tweenPoopModifier1 = 0.15;
  double tweenPoopModifier2 = 0.15;

  // The pause track's music key when not null (scripts may set it).
  static runtime::Dynamic songName;

 protected:
  const char* freeplayClass() const override { return "states.MurkleFreeplayState"; }

 private:
  // The row picture of index i from one of the two lists.
  std::string rowPicture(const StringList& list, int i) const;
  void slideIn(flixel::FlxSprite* object, const char* side, double time);
};

}  // namespace substates
