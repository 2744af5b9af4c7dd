#pragma once
// How the dialogue and dialogue portrait editors show a portrait the way the dialogue
// box shows it in play: the speech bubble, the portrait sized and placed for its side,
// and the bubble's form, mirroring and offsets for that side.
#include <string>

#include "cutscenes/DialogueCharacter.h"
#include "flixel/FlxSprite.h"

namespace states::editors {

class PortraitPreview {
 public:
  // The dialogue box's speech bubble at its place in the box, with its plain and centre
  // forms (and their angry ones when asked for).
  static runtime::Ref<flixel::FlxSprite> speechBubble(bool angryForms);
  // Takes the sheet of the portrait's record, builds its expressions and sizes it by the
  // record's scale (none, or one that leaves nothing to draw, keeps the size it had).
  static void reload(cutscenes::DialogueCharacter& portrait, const runtime::Dynamic& record);
  // Puts the portrait where the box puts one of its side, moved by the record's position.
  static void place(cutscenes::DialogueCharacter& portrait, const runtime::Dynamic& record);
  // The bubble's form for the record's side: mirrored for the left, the centre form for
  // the centre, angry when asked.
  static void showBubble(flixel::FlxSprite& box, const runtime::Dynamic& record, bool angry);
};

}  // namespace states::editors
