#pragma once
// The character editor: a character file tuned against a live preview. The character
// stands on a stage backdrop with a translucent ghost of itself behind it, its
// animations are stepped through with W/S and replayed with Space, each pose's offset
// is nudged with the arrow keys, the camera moves (IJKL) and zooms (E/Q), and a cross
// marks where the game camera would centre on it. Two tab boxes edit the file (image,
// icon, timing, scale, flip, position, camera, health colour, the animation list) and
// save it through the platform's save dialog.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIDropDownMenu.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "objects/Character.h"
#include "objects/HealthBar.h"
#include "objects/HealthIcon.h"
#include "runtime/TypedArray.h"
#include "states/editors/EditorFileExchange.h"

namespace states::editors {

class CharacterEditorState : public backend::MusicBeatState {
  VORTA_CLASS(CharacterEditorState)

  using SpriteGroup = flixel::group::FlxTypedGroup<flixel::FlxSprite>;
  using CharacterGroup = flixel::group::FlxTypedGroup<objects::Character>;
  using TextGroup = flixel::group::FlxTypedGroup<flixel::text::FlxText>;

  explicit CharacterEditorState(const std::string& daAnim = "murkle", bool goToPlayState = true);

  void create() override;
  void update(double elapsed) override;
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override;

  void updatePointerPos();
  void updatePresence();
  // The first entry of the character's animation list named `name`; null when none.
  runtime::Dynamic findAnimationByName(const std::string& name) const;
  static std::string ClipboardAdd(const std::string& prefix = "");

  void loadChar(bool isDad, bool blahBlahBlah = true);
  void reloadCharacterImage();
  void reloadCharacterOptions();
  void reloadAnimationDropDown();
  void reloadCharacterDropDown();
  void resetHealthBarColor();
  void genBoyOffsets();

  void addSettingsUI();
  void addCharacterUI();
  void addAnimationsUI();
  void reloadBGs();
  void reloadGhost();

  void saveCharacter();
  void onSaveComplete(openfl::events::Event* e = nullptr) { exchange_.onSaveComplete(e); }
  void onSaveCancel(openfl::events::Event* e = nullptr) { exchange_.onSaveCancel(e); }
  void onSaveError(openfl::events::Event* e = nullptr) { exchange_.onSaveError(e); }

  // The character file as the save writes it.
  runtime::Dynamic characterRecord() const;
  const EditorFileExchange& fileExchange() const { return exchange_; }

  // The widget actions, as their call-backs run them.
  void selectCharacter(const std::string& id);
  void togglePlayable();
  void reloadCharacter();
  void loadTemplate();
  void reloadImage();
  void getIconColor();
  void toggleFlipX();
  void toggleAntialiasing();
  void selectAnimation(const std::string& id);
  void selectGhostAnimation(const std::string& id);
  void addOrUpdateAnimation();
  void removeAnimation();

  // "char" is a keyword here; scripts reach it as char.
  runtime::Ref<objects::Character> character;
  runtime::Ref<objects::Character> ghostChar;
  runtime::Ref<flixel::text::FlxText> textAnim;
  runtime::Ref<SpriteGroup> bgLayer;
  runtime::Ref<CharacterGroup> charLayer;
  runtime::Ref<TextGroup> dumbTexts;
  int curAnim = 0;
  std::string daAnim = "murkle";
  bool goToPlayState = true;
  runtime::Ref<flixel::FlxObject> camFollow;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_box;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_characterbox;
  runtime::Ref<flixel::FlxCamera> camEditor;
  runtime::Ref<flixel::FlxCamera> camHUD;
  runtime::Ref<flixel::FlxCamera> camMenu;
  runtime::Ref<flixel::ui::FlxButton> changeBGbutton;
  runtime::Ref<objects::HealthIcon> leHealthIcon;
  runtime::Ref<runtime::TypedArray<std::string>> characterList = runtime::make<runtime::TypedArray<std::string>>();
  runtime::Ref<flixel::FlxSprite> cameraFollowPointer;
  runtime::Ref<objects::HealthBar> healthBar;
  bool onPixelBG = false;
  double OFFSET_X = 300;
  static const std::string TemplateCharacter;

  runtime::Ref<flixel::addons::ui::FlxUIDropDownMenu> charDropDown;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_player;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> imageInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> healthIconInputText;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> singDurationStepper;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> scaleStepper;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> positionXStepper;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> positionYStepper;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> positionCameraXStepper;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> positionCameraYStepper;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> flipXCheckBox;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> noAntialiasingCheckBox;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> healthColorStepperR;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> healthColorStepperG;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> healthColorStepperB;
  runtime::Ref<flixel::addons::ui::FlxUIDropDownMenu> ghostDropDown;
  runtime::Ref<flixel::addons::ui::FlxUIDropDownMenu> animationDropDown;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> animationInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> animationNameInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> animationIndicesInputText;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> animationNameFramerate;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> animationLoopCheckBox;

 private:
  // Escape: back to the song or the editors menu.
  void leave();
  // The keys of the frame while no text field has the focus.
  void readKeys(double elapsed);
  void moveOffset(int dx, int dy);
  // The text fields, in the order the panels build them.
  bool typing() const;
  // The character's animation entry at an index of its list; null outside it.
  runtime::Dynamic entryAt(int index) const;
  int animationCount() const;
  // Sets the character's place from its position list.
  void placeCharacter(objects::Character& c) const;
  void applyHealthColor();
  // One channel (0 red, 1 green, 2 blue) of the health bar colour, as its stepper gives it.
  void setHealthChannel(int channel, double value);

  EditorFileExchange exchange_;
};

}  // namespace states::editors
