/*
 * Builds and arranges a dialogue portrait and its speech bubble from a character record. The
 * functions keep no state between calls; the sprites and the record come from the caller. Call
 * reload before place, since right and center positions depend on the portrait's final width. The
 * record's dialogue_pos steers both place and showBubble.
 */
#include "states/editors/PortraitPreview.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "cutscenes/DialogueBoxVorta.h"
#include "flixel/FlxG.h"
#include "states/editors/EditorKit.h"
#include "states/editors/EditorRecord.h"

namespace states::editors {

using cutscenes::DialogueBoxVorta;
using runtime::Dynamic;
using R = EditorRecord;

// Pass true when showBubble may be asked for an angry form; otherwise those animations are never
// added.
runtime::Ref<flixel::FlxSprite> PortraitPreview::speechBubble(bool angryForms) {
  auto box = runtime::make<flixel::FlxSprite>(70, 370);
  box->antialiasing = backend::ClientPrefs::smoothing();
  box->setFrames(EditorKit::sheet("speech_bubble"));
  box->scrollFactor->set(0, 0);
  box->animation->addByPrefix("normal", "speech bubble normal", 24);
  if (angryForms) box->animation->addByPrefix("angry", "AHH speech bubble", 24);
  box->animation->addByPrefix("center", "speech bubble middle", 24);
  if (angryForms) box->animation->addByPrefix("center-angry", "AHH Speech Bubble middle", 24);
  box->animation->play("normal", true);
  box->setGraphicSize(std::floor(box->getWidth() * 0.9));
  box->updateHitbox();
  return box;
}

void PortraitPreview::reload(cutscenes::DialogueCharacter& portrait, const Dynamic& record) {
  // The sheet key comes from a file the user picked; the kit reads none outside the game.
  portrait.setFrames(EditorKit::sheet("dialogue/" + R::text(record, "image")));
  portrait.jsonFile = record;
  portrait.reloadAnimations();
  const double width =
      std::floor(portrait.getWidth() * cutscenes::DialogueCharacter::DEFAULT_SCALE * R::number(record, "scale", 0));
  // A record without a scale counts as 0, which gives width 0 and leaves the portrait's size
  // alone.
  if (width > 0) portrait.setGraphicSize(width);
  portrait.updateHitbox();
}

void PortraitPreview::place(cutscenes::DialogueCharacter& portrait, const Dynamic& record) {
  // The left spot is the default, kept for any side other than right or center. On a 1280 wide
  // screen, a centered portrait 400 wide starts at 640 - 200 = 440. The record's own position is
  // then added on top.
  portrait.x = DialogueBoxVorta::LEFT_CHAR_X;
  portrait.y = DialogueBoxVorta::DEFAULT_CHAR_Y;
  const std::string side = R::text(record, "dialogue_pos");
  if (side == "right")
    portrait.x = flixel::FlxG::width - portrait.getWidth() + DialogueBoxVorta::RIGHT_CHAR_X;
  else if (side == "center")
    portrait.x = flixel::FlxG::width / 2.0 - portrait.getWidth() / 2;
  auto* position = R::list(record, "position");
  portrait.x += R::numberAt(position, 0);
  portrait.y += R::numberAt(position, 1);
}

void PortraitPreview::showBubble(flixel::FlxSprite& box, const Dynamic& record, bool angry) {
  const std::string side = R::text(record, "dialogue_pos");
  box.flipX = side == "left";
  std::string form = angry ? "angry" : "normal";
  // Center replaces the form chosen above but keeps the mood.
  if (side == "center") form = angry ? "center-angry" : "center";
  box.animation->play(form, true);
  DialogueBoxVorta::updateBoxOffsets(&box);
}

}  // namespace states::editors
