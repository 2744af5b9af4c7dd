#pragma once
// The mods menu: one row per mod folder of the mod list (icon and bold title) over a
// background tinted with the selected mod's colour; under the selected row its
// description and six buttons (on/off, up, down, top, disable all, enable all). The
// edits stay in a working copy until the player leaves, which writes "modsList.txt".
#include <string>
#include <utility>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/ui/FlxButton.h"
#include "objects/AttachedSprite.h"
#include "runtime/TypedArray.h"
#include "states/ModMetadata.h"

namespace states {

class ModsMenuState : public backend::MusicBeatState {
  VORTA_CLASS(ModsMenuState)

  using Button = flixel::ui::FlxButton;

  ModsMenuState() = default;

  void create() override;
  void update(double elapsed) override;

  void changeSelection(int change = 0);
  void updatePosition(double elapsed = -1);
  void makeSelectorGraphic();
  void drawCircleCornerOnSelector(bool flipX, bool flipY);
  static void setAllLabelsOffset(Button& button, double x, double y);
  void moveMod(int change, bool skipResetCheck = false);
  void updateButtonToggle();
  // Writes the working list; false (with a trace line) when the file can't be written.
  bool saveTxt();
  // The working list as "modsList.txt" holds it.
  std::string listText() const;

  static int curSelected;
  static int defaultColor;

  runtime::Ref<runtime::TypedArray<runtime::Ref<ModMetadata>>> mods =
      runtime::make<runtime::TypedArray<runtime::Ref<ModMetadata>>>();
  runtime::Ref<flixel::FlxSprite> bg;
  int intendedColor = 0;
  runtime::Ref<flixel::tweens::FlxTween> colorTween;
  runtime::Ref<flixel::text::FlxText> noModsTxt;
  runtime::Ref<objects::AttachedSprite> selector;
  runtime::Ref<flixel::text::FlxText> descriptionTxt;
  bool needaReset = false;
  runtime::Ref<Button> buttonDown, buttonTop, buttonDisableAll, buttonEnableAll, buttonUp, buttonToggle;
  runtime::Ref<runtime::TypedArray<runtime::Ref<Button>>> buttonsArray =
      runtime::make<runtime::TypedArray<runtime::Ref<Button>>>();
  // Folder name and enabled flag, parallel to `mods`.
  runtime::Ref<runtime::Array> modsList = runtime::make<runtime::Array>();
  runtime::Ref<runtime::TypedArray<runtime::Ref<flixel::FlxBasic>>> visibleWhenNoMods =
      runtime::make<runtime::TypedArray<runtime::Ref<flixel::FlxBasic>>>();
  runtime::Ref<runtime::TypedArray<runtime::Ref<flixel::FlxBasic>>> visibleWhenHasMods =
      runtime::make<runtime::TypedArray<runtime::Ref<flixel::FlxBasic>>>();
  double noModsSine = 0;
  bool canExit = true;
  int cornerSize = 11;

 private:
  int rows() const { return mods->length(); }
  runtime::ArrayBase* pair(int i) const;
  bool enabled(int i) const;
  void setEnabled(int i, bool on);
  bool anyRestart() const;
  runtime::Ref<Button> makeButton(double x, const std::string& label, int width, int labelColor, double offsetX,
                                  std::function<void()> action, int labelWidth = 0);
  void leave();
  void toFront(flixel::FlxBasic* object);
  bool leaving_ = false;
};

}  // namespace states
