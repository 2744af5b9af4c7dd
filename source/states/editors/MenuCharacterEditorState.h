#pragma once
// The menu character editor: the story menu's yellow band with the week's three
// character slots, one of which previews the edited story-menu character file (the
// other two show their default characters, dimmed). The arrow keys move its offset; the
// panels edit its sheet, prefixes, scale and mirroring; the file goes through the
// platform's open and save dialogs.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "objects/MenuCharacter.h"
#include "runtime/TypedArray.h"
#include "states/editors/EditorFileExchange.h"
#include "states/editors/EditorKit.h"

namespace states::editors {

class MenuCharacterEditorState : public backend::MusicBeatState {
  VORTA_CLASS(MenuCharacterEditorState)

  MenuCharacterEditorState();

  void create() override;
  void update(double elapsed) override;
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override;

  void addEditorBox();
  void addTypeUI();
  void addCharacterUI();
  void updateCharTypeBox();
  void updateCharacters();
  void reloadSelectedCharacter();
  void updateOffset();
  void loadCharacter();
  void saveCharacter();

  // The record a visit starts with, in the key order it is saved in.
  static runtime::Dynamic defaultCharacterFile();
  // The name the save dialog offers for the image field's text: its last "_" piece,
  // lower case, without spaces, + ".json".
  static std::string defaultFileName(const std::string& imageField);
  static bool isMenuCharacterFile(const runtime::Dynamic& record);

  runtime::Ref<flixel::group::FlxTypedGroup<objects::MenuCharacter>> grpWeekCharacters;
  runtime::Dynamic characterFile;
  runtime::Ref<flixel::text::FlxText> txtOffsets;
  runtime::Ref<runtime::TypedArray<std::string>> defaultCharacters = runtime::make<runtime::TypedArray<std::string>>();
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_typebox;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_mainbox;
  runtime::Ref<EditorKit::Fields> blockPressWhileTypingOn = runtime::make<EditorKit::Fields>();
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> opponentCheckbox;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> boyfriendCheckbox;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> girlfriendCheckbox;
  int curTypeSelected = 0;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> imageInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> idleInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> confirmInputText;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> scaleStepper;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> flipXCheckbox;
  // The open or save under way (its file reference is the editor's `_file`).
  EditorFileExchange exchange;

 private:
  objects::MenuCharacter* chosen() const;
  // Moves the offset by the arrow keys' step, in whole pixels.
  void nudge(int axis, int amount);
};

}  // namespace states::editors
