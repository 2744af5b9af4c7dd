#pragma once
// The dialogue editor: one dialogue file's lines, the selected one shown as the dialogue
// box shows it in play (portrait, speech bubble, text typed letter by letter), a panel
// with the line's portrait, sound, speed, bubble and text, and keys that move through
// the lines and expressions and add or remove lines.
#include <string>

#include "backend/MusicBeatState.h"
#include "cutscenes/DialogueCharacter.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "objects/TypedAlphabet.h"
#include "states/editors/EditorFileExchange.h"
#include "states/editors/EditorKit.h"

namespace states::editors {

class DialogueEditorState : public backend::MusicBeatState {
  VORTA_CLASS(DialogueEditorState)

  DialogueEditorState() = default;

  void create() override;
  void update(double elapsed) override;
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override;

  void addEditorBox();
  void addDialogueLineUI();
  void changeText(int add = 0);
  void characterAnimSpeed();
  runtime::Dynamic copyDefaultLine() const;
  void reloadCharacter();
  void reloadText(bool skipDialogue);
  void updateTextBox();
  void loadDialogue();
  void saveDialogue();

  static bool isDialogueFile(const runtime::Dynamic& record);
  // The portrait's frame rate for a typing speed: faster typing, faster mouth.
  static double animationSpeedFor(double secondsPerLetter);

  static std::string DEFAULT_TEXT;
  static double DEFAULT_SPEED;
  static std::string DEFAULT_BUBBLETYPE;

  runtime::Ref<cutscenes::DialogueCharacter> character;
  runtime::Ref<flixel::FlxSprite> box;
  runtime::Ref<objects::TypedAlphabet> daText;
  runtime::Ref<flixel::text::FlxText> selectedText;
  runtime::Ref<flixel::text::FlxText> animText;
  runtime::Dynamic defaultLine;
  runtime::Dynamic dialogueFile;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_box;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> characterInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> lineInputText;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> angryCheckbox;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> speedStepper;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> soundInputText;
  int curSelected = 0;
  int curAnim = 0;
  runtime::Ref<EditorKit::Fields> blockPressWhileTypingOn = runtime::make<EditorKit::Fields>();
  bool transitioning = false;
  // The open or save under way (its file reference is the editor's `_file`).
  EditorFileExchange exchange;

 private:
  // The dialogue's list of lines (made when missing) and the selected line as found.
  runtime::ArrayBase* lines() const;
  runtime::Dynamic selectedLine() const;
  // The selected line to write into: an opened file's entry that is no line at all
  // becomes an empty line when the user first edits it.
  runtime::Dynamic editedLine();
  runtime::ArrayBase* animations() const;
  std::string animName(int index) const;
  void showExpressionLine();
  // Enter in the text field: the line-break marker goes at the end, and the line takes
  // the field's text as it now stands.
  bool appendLineBreak(flixel::addons::ui::FlxUIInputText& field);
  void applyLineText();
  void setTypingSound(const std::string& name);
  void keys();
};

}  // namespace states::editors
