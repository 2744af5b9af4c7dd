#pragma once
// The speech-bubble dialogue a song's scripts show before the countdown or at the end:
// a white backdrop fades in, each line's portrait slides in from its side, the line is
// typed into the bubble, and accept completes the typing or moves on; after the last
// line the bubble folds shut, everything fades and the finish call-back runs.
#include <string>
#include <vector>

#include "cutscenes/DialogueCharacter.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "objects/TypedAlphabet.h"
#include "runtime/TypedArray.h"

namespace cutscenes {

class DialogueBoxVorta : public flixel::group::FlxSpriteGroup {
  VORTA_CLASS(DialogueBoxVorta)
  using CharacterList = runtime::TypedArray<runtime::Ref<DialogueCharacter>>;

  // Builds everything and shows the first line; a song name starts that music.
  explicit DialogueBoxVorta(const runtime::Dynamic& dialogueList, const runtime::Dynamic& song = {});

  // The dialogue file at a path (on disk, else in the asset libraries). A file without a
  // "dialogue" list reads as one with no lines; a malformed text raises the reader's error.
  static runtime::Dynamic parseDialogue(const std::string& path);
  // The bubble's hitbox and drawing offset for its current animation.
  static void updateBoxOffsets(flixel::FlxSprite* box);

  void spawnCharacters();
  void startNextDialog();
  void update(double elapsed) override;

  static int DEFAULT_TEXT_X;
  static int DEFAULT_TEXT_Y;
  static int LONG_TEXT_ADD;
  static double LEFT_CHAR_X;
  static double RIGHT_CHAR_X;
  static double DEFAULT_CHAR_Y;

  runtime::Dynamic dialogueList;
  int currentText = 0;
  runtime::Ref<CharacterList> arrayCharacters = runtime::make<CharacterList>();
  runtime::Ref<flixel::FlxSprite> bgFade;
  runtime::Ref<flixel::FlxSprite> box;
  runtime::Ref<objects::TypedAlphabet> daText;
  runtime::Ref<runtime::TypedArray<std::string>> textBoxTypes = runtime::make<runtime::TypedArray<std::string>>();
  int scrollSpeed = 4000;
  double offsetPos = -600;
  int lastCharacter = -1;
  std::string lastBoxType;
  bool dialogueEnded = false;
  bool ignoreThisFrame = true;
  std::string closeSound = "dialogueClose";
  double closeVolume = 1;
  runtime::Dynamic finishThing;
  runtime::Dynamic nextDialogueThing;
  runtime::Dynamic skipDialogueThing;
  // Reachable by name only; the box itself does not use them.
  runtime::Dynamic dialogue;
  std::string textToType;
  std::string curCharacter;
  bool dialogueStarted = false;

 private:
  runtime::ArrayBase* lines() const;
  std::string sideOf(int character) const;
  void beginClosing();
  // Plays `suffix` form ("" or "Open") of whichever bubble kind the bubble shows now.
  void replayBubbleKind(const std::string& suffix, bool reversed);
  void slidePortraits(double elapsed);
  void closeStep(double elapsed);
  bool finished_ = false;
};

}  // namespace cutscenes
