#pragma once
// The pixel-art dialogue before a song of the school stages: a speech bubble that opens
// with an animation, a portrait on each side that enters when its speaker first talks,
// lines (":speaker:text") typed one character at a time, a hand once a line is complete,
// and a pale background; after the last line everything fades and the owner is called.
// The bubble's look follows the running song's title.
#include <string>

#include "flixel/FlxSprite.h"
#include "flixel/addons/text/FlxTypeText.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "runtime/TypedArray.h"

namespace cutscenes {

class DialogueBox : public flixel::group::FlxSpriteGroup {
  VORTA_CLASS(DialogueBox)
  using Lines = runtime::TypedArray<std::string>;

  // The flag is not used (owners pass false).
  DialogueBox(bool talkingRight = true, const runtime::Ref<runtime::ArrayBase>& dialogueList = {});

  void update(double elapsed) override;
  void startDialogue();
  void cleanDialog();

  runtime::Ref<flixel::FlxSprite> box;
  runtime::Dynamic curCharacter = runtime::Dynamic("");
  runtime::Ref<Lines> dialogueList = runtime::make<Lines>();
  runtime::Ref<flixel::addons::text::FlxTypeText> swagDialogue;
  runtime::Ref<flixel::text::FlxText> dropText;
  runtime::Dynamic finishThing;
  runtime::Dynamic nextDialogueThing;
  runtime::Dynamic skipDialogueThing;
  runtime::Ref<flixel::FlxSprite> portraitLeft;
  runtime::Ref<flixel::FlxSprite> portraitRight;
  runtime::Ref<flixel::FlxSprite> handSelect;
  runtime::Ref<flixel::FlxSprite> bgFade;
  bool dialogueOpened = false;
  bool dialogueStarted = false;
  bool dialogueEnded = false;
  bool isEnding = false;

 private:
  void close();
  std::string song_;
};

}  // namespace cutscenes
