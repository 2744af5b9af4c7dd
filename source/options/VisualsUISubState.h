#pragma once
// The "Visuals and UI" list: note and splash skins (choices gathered from the skin list
// files of the game and the mods), opacities, what the HUD and time bar show, flashing
// lights, zooms, the frame-rate counter, the pause song, rich presence and combo
// stacking. The four receptors slide in to preview the note skin while its row is
// selected, and the pause-song row plays its choice at once.
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/tweens/FlxTween.h"
#include "objects/StrumNote.h"
#include "options/BaseOptionsMenu.h"

namespace options {

class VisualsUISubState : public BaseOptionsMenu {
  VORTA_CLASS(VisualsUISubState)

  using TweenList = runtime::TypedArray<runtime::Ref<flixel::tweens::FlxTween>>;

  VisualsUISubState();

  void changeSelection(int change = 0) override;
  void destroy() override;

  void onChangePauseMusic();
  void onChangeNoteSkin();
  void changeNoteSkin(objects::StrumNote& note);
  void onChangeFPSCounter();

  int noteOptionID = -1;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::StrumNote>> notes =
      runtime::make<flixel::group::FlxTypedGroup<objects::StrumNote>>();
  runtime::Ref<TweenList> notesTween = runtime::make<TweenList>();
  double noteY = 90;
  bool changedMusic = false;

 private:
  // A skin row from a list file, when the file names any skin; its index, else -1.
  int addSkinRow(const char* file, const char* label, const char* description, const char* variable);
};

}  // namespace options
