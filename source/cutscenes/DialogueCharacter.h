#pragma once
// The animated portrait of one speaker of the speech-bubble dialogue, read from its file
// under "images/dialogue/". Each expression has a talk loop, shown while a line is typed,
// and an idle form ("-IDLE") shown once the line is complete.
#include <string>

#include "flixel/FlxSprite.h"
#include "runtime/haxe/ds/StringMap.h"

namespace cutscenes {

class DialogueCharacter : public flixel::FlxSprite {
  VORTA_CLASS(DialogueCharacter)

  DialogueCharacter(double x = 0, double y = 0, const runtime::Dynamic& character = {});

  void reloadCharacterJson(const std::string& character);
  void reloadAnimations();
  // No name, or one the file does not have: one of the file's expressions at random.
  void playAnim(const runtime::Dynamic& animName = {}, bool playIdle = false);
  bool animationIsLoop() const;

  static std::string IDLE_SUFFIX;
  static double DEFAULT_SCALE;
  static std::string DEFAULT_CHARACTER;

  runtime::Dynamic jsonFile;
  runtime::Ref<runtime::haxe::ds::StringMap> dialogueAnimations = runtime::make<runtime::haxe::ds::StringMap>();
  double startingPos = 0;
  bool isGhost = false;
  std::string curCharacter = "bf";
  int skiptimer = 0;
  int skipping = 0;

 private:
  // A fault of the files is shown in red on the play state's debug list, and traced.
  static void report(const std::string& message);
};

}  // namespace cutscenes
