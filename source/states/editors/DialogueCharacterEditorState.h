#pragma once
// The dialogue portrait editor: a portrait placed as the dialogue box places it, with
// the speech bubble and a sample line typed beside it, or, for tuning each expression's
// offsets, two tinted ghosts of it (red talking, blue idle). Panels edit the portrait's
// side, sheet, scale, position, smoothing and expressions; the file goes through the
// platform's open and save dialogs.
#include <string>

#include "backend/MusicBeatState.h"
#include "cutscenes/DialogueCharacter.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIDropDownMenu.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/text/FlxText.h"
#include "objects/TypedAlphabet.h"
#include "runtime/TypedArray.h"
#include "states/editors/EditorFileExchange.h"
#include "states/editors/EditorKit.h"

namespace states::editors {

class DialogueCharacterEditorState : public backend::MusicBeatState {
  VORTA_CLASS(DialogueCharacterEditorState)

  DialogueCharacterEditorState() = default;

  void create() override;
  void update(double elapsed) override;
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override;

  void addEditorBox();
  void addTypeUI();
  void addAnimationsUI();
  void addCharacterUI();
  void reloadCharacter();
  void reloadAnimationsDropDown();
  void updateCharTypeBox();
  void updateTextBox();
  // The drop-down's pick, "Add/Update" and "Remove".
  void pickAnimation(const std::string& id);
  void addOrUpdateAnimation();
  void removeAnimation();
  void loadCharacter();
  void saveCharacter();
  // The prefix (less one final "v") followed by the clipboard's text without line feeds.
  static std::string ClipboardAdd(const std::string& prefix = "");
  // The name the save dialog offers for the image field's text: its first "_" piece,
  // lower case, without spaces, + ".json".
  static std::string defaultFileName(const std::string& imageField);
  static bool isPortraitFile(const runtime::Dynamic& record);

  static std::string DEFAULT_TEXT;
  static std::string TIP_TEXT_MAIN;
  static std::string TIP_TEXT_OFFSET;

  runtime::Ref<flixel::FlxSprite> box;
  runtime::Ref<objects::TypedAlphabet> daText;
  runtime::Ref<flixel::text::FlxText> tipText;
  runtime::Ref<flixel::text::FlxText> offsetLoopText;
  runtime::Ref<flixel::text::FlxText> offsetIdleText;
  runtime::Ref<flixel::text::FlxText> animText;
  runtime::Ref<flixel::FlxCamera> camGame;
  runtime::Ref<flixel::FlxCamera> camHUD;
  runtime::Ref<flixel::group::FlxSpriteGroup> mainGroup;
  runtime::Ref<flixel::group::FlxSpriteGroup> hudGroup;
  runtime::Ref<cutscenes::DialogueCharacter> character;
  runtime::Ref<cutscenes::DialogueCharacter> ghostLoop;
  runtime::Ref<cutscenes::DialogueCharacter> ghostIdle;
  int curAnim = 0;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_typebox;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_mainbox;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> leftCheckbox;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> centerCheckbox;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> rightCheckbox;
  std::string curSelectedAnim;
  runtime::Ref<runtime::TypedArray<std::string>> animationArray = runtime::make<runtime::TypedArray<std::string>>();
  runtime::Ref<flixel::addons::ui::FlxUIDropDownMenu> animationDropDown;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> animationInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> loopInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> idleInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> imageInputText;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> scaleStepper;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> xStepper;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> yStepper;
  runtime::Ref<EditorKit::Fields> blockPressWhileTypingOn = runtime::make<EditorKit::Fields>();
  int currentGhosts = 0;
  std::string lastTab = "Character";
  bool transitioning = false;
  // The open or save under way (its file reference is the editor's `_file`).
  EditorFileExchange exchange;

 private:
  const runtime::Dynamic& record() const { return character->jsonFile; }
  runtime::ArrayBase* animations() const;
  std::string animName(int index) const;
  void writeAnimText();
  void showOffsets(const runtime::Dynamic& entry);
  void reloadAllAnimations();
  bool inOffsetMode() const;
  void switchMode();
  void showGhosts();
  // Moves one offset of the selected expression: list "loop_offsets" or "idle_offsets".
  void nudge(const char* list, int axis, int amount);
  void previewKeys();
};

}  // namespace states::editors
