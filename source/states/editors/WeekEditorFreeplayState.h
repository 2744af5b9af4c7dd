#pragma once
// The week editor's free-play page: the week's songs as the free-play list shows them
// (names in the bitmap font with their icons, the background tinted with the selected
// song's colour), and a panel that edits the selected song's icon and colour and whether
// the week is left out of free play.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/group/FlxTypedGroup.h"
#include "objects/Alphabet.h"
#include "objects/HealthIcon.h"
#include "runtime/TypedArray.h"

namespace states::editors {

class WeekEditorFreeplayState : public backend::MusicBeatState {
  VORTA_CLASS(WeekEditorFreeplayState)

  explicit WeekEditorFreeplayState(const runtime::Dynamic& weekFile = runtime::Dynamic());

  void create() override;
  void update(double elapsed) override;
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override;

  void addEditorBox();
  void addFreeplayUI();
  void changeSelection(int change = 0);
  void updateBG();
  // The clipboard's "r,g,b" read as a colour: false (and nothing changed) for fewer
  // than three values.
  bool pasteColor(const std::string& clipboard);
  std::string copyColor() const;

  runtime::Dynamic weekFile;
  runtime::Ref<flixel::FlxSprite> bg;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::Alphabet>> grpSongs;
  runtime::Ref<runtime::TypedArray<runtime::Ref<objects::HealthIcon>>> iconArray =
      runtime::make<runtime::TypedArray<runtime::Ref<objects::HealthIcon>>>();
  int curSelected = 0;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_box;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> bgColorStepperR;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> bgColorStepperG;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> bgColorStepperB;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> iconInputText;

 private:
  // The selected song's entry, null when the week has none (the panel then edits
  // nothing).
  runtime::ArrayBase* selectedEntry() const;
  // Tints the background with the steppers' colour.
  void tint();
};

}  // namespace states::editors
