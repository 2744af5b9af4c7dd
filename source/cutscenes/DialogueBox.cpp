/*
 * Shows a list of ":speaker:text" lines in a speech bubble, one at a time. The constructor builds
 * all sprites and copies the lines; update then waits for the opening animation, calls
 * startDialogue for the first line and afterwards reacts to the accept key. The line on show stays
 * at index 0 of dialogueList until the player moves past it, and dialogueEnded tells whether it is
 * fully typed. After the last line close fades everything in timer steps, calls finishThing and
 * kills the box.
 */
#include "cutscenes/DialogueBox.h"

#include <algorithm>

#include "backend/Controls.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxTimer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/StringTools.h"
#include "states/PlayState.h"

namespace cutscenes {

using runtime::Dynamic;
using runtime::Ref;

namespace {

// One look of the bubble: the lower-case title it belongs to, its sheet, the prefix of the opening
// animation, and the prefix and single frame index of the open bubble at rest.
struct Bubble {
  const char* song;
  const char* image;
  const char* openPrefix;
  const char* normalPrefix;
  int normalFrame;
};

// The three looks; any other title gets the first, so the box works in every song.
const Bubble kBubbles[] = {
    {"dovrin", "zoob/pixelUI/dialogueBox-pixel", "Text Box Appear", "Text Box Appear instance 1", 4},
    {"bramble", "zoob/pixelUI/dialogueBox-dovrinMad", "DOVRIN ANGRY IMPACT SPEECH",
     "DOVRIN ANGRY IMPACT SPEECH instance 1", 4},
    {"nettles", "zoob/pixelUI/dialogueBox-evil", "Wraith Textbox spawn", "Wraith Textbox spawn instance 1", 11},
};

// When no atlas is found the sprite keeps no frames from it; update has a branch for a bubble in
// that state.
void sheet(flixel::FlxSprite& sprite, const std::string& key) {
  Dynamic frames = backend::Paths::getSparrowAtlas(key);
  if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
    sprite.setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
}

// Pixel art is drawn at the pixel zoom and a little under it.
void pixelScale(flixel::FlxSprite& sprite) {
  // With a zoom of 6, a sprite 100 wide becomes 540 wide. The hitbox is refreshed next so that
  // later centring works with the new width.
  sprite.setGraphicSize(int(sprite.getWidth() * states::PlayState::daPixelZoom * 0.9));
  sprite.updateHitbox();
  sprite.antialiasing = false;
}

}  // namespace

// The order of the add calls is the drawing order: background, portraits, bubble, hand, shadow
// text, and the typed text on top.
DialogueBox::DialogueBox(bool, const Ref<runtime::ArrayBase>& lines) {
  song_ = runtime::StringTools::lower(backend::Records::text(states::PlayState::SONG, "song"));
  const int w = flixel::FlxG::width, h = flixel::FlxG::height;
  bgFade = runtime::make<flixel::FlxSprite>(-200, -200);
  // Larger than the screen to cover it from the negative corner: at 1280 by 720 it is 1664 by 936
  // and reaches 1464 and 736.
  bgFade->makeGraphic(int(w * 1.3), int(h * 1.3), int(0xFFB3DFD8));
  bgFade->scrollFactor->set(0, 0);
  bgFade->setAlpha(0);
  add(bgFade.get());
  // The timer holds the box until it has run, so a box dropped early stays whole for it.
  Ref<DialogueBox> self(this);
  auto fadeIn = runtime::make<flixel::util::FlxTimer>();
  // Five steps of 0.14 bring the background to 0.7 after 5 * 0.83 = 4.15 seconds.
  fadeIn->start(
      0.83, [self](flixel::util::FlxTimer&) { self->bgFade->setAlpha(std::min(self->bgFade->getAlpha() + 0.14, 0.7)); },
      5);

  box = runtime::make<flixel::FlxSprite>(-20, 45);
  const Bubble* look = &kBubbles[0];
  for (const Bubble& b : kBubbles)
    if (song_ == b.song) look = &b;
  sheet(*box, look->image);
  box->animation->addByPrefix("normalOpen", look->openPrefix, 24, false);
  // A single index makes this a still picture, the bubble at rest once it has opened.
  box->animation->addByIndices("normal", look->normalPrefix, {look->normalFrame}, "", 24);
  if (song_ == "nettles") {
    auto face = runtime::make<flixel::FlxSprite>(320, 170);
    face->loadGraphic(backend::Paths::image("zoob/wraithFaceForward"));
    face->setGraphicSize(int(face->getWidth() * 6));
    face->antialiasing = false;
    add(face.get());
  }
  // The lines are copied as strings, so the edits made by cleanDialog do not reach the caller's
  // list.
  if (lines)
    for (int i = 0; i < lines->length(); ++i) dialogueList->items.push_back(lines->at(i).toString());

  portraitLeft = runtime::make<flixel::FlxSprite>(-20, 40);
  sheet(*portraitLeft, "zoob/dovrinPortrait");
  portraitLeft->animation->addByPrefix("enter", "Dovrin Portrait Enter", 24, false);
  pixelScale(*portraitLeft);
  portraitLeft->scrollFactor->set(0, 0);
  portraitLeft->visible = false;
  add(portraitLeft.get());

  portraitRight = runtime::make<flixel::FlxSprite>(0, 40);
  sheet(*portraitRight, "zoob/bfPortrait");
  portraitRight->animation->addByPrefix("enter", "Boyfriend portrait enter", 24, false);
  pixelScale(*portraitRight);
  portraitRight->scrollFactor->set(0, 0);
  portraitRight->visible = false;
  add(portraitRight.get());

  box->animation->play("normalOpen");
  pixelScale(*box);
  // 0x01 is the x axis alone, so y stays as given. Centring uses the width and therefore follows
  // the scaling.
  box->screenCenter(0x01);
  portraitLeft->screenCenter(0x01);
  add(box.get());

  handSelect = runtime::make<flixel::FlxSprite>(1042, 590);
  handSelect->loadGraphic(backend::Paths::image("zoob/pixelUI/hand_textbox"));
  pixelScale(*handSelect);
  handSelect->visible = false;
  add(handSelect.get());

  // The shadow of the typed text: two pixels to the right and below it, and added first so that it
  // lies behind.
  dropText = runtime::make<flixel::text::FlxText>(242, 502, int(w * 0.6), "", 32);
  dropText->setFont("Pixel Arial 11 Bold");
  dropText->setColor(int(0xFFD89494));
  add(dropText.get());

  swagDialogue = runtime::make<flixel::addons::text::FlxTypeText>(240, 500, int(w * 0.6), "", 32);
  swagDialogue->setFont("Pixel Arial 11 Bold");
  swagDialogue->setColor(int(0xFF3F2021));
  auto typing = runtime::make<flixel::sound::FlxSound>();
  typing->loadEmbedded(backend::Paths::sound("pixelText"));
  typing->setVolume(0.6);
  swagDialogue->sounds->items = {typing};
  add(swagDialogue.get());
}

void DialogueBox::update(double elapsed) {
  // Callbacks run below may drop the last outside reference to the box.
  Ref<DialogueBox> keep(this);
  if (song_ == "bramble") portraitLeft->visible = false;
  if (song_ == "nettles") {
    portraitLeft->visible = false;
    swagDialogue->setColor(int(0xFFFFFFFF));
    dropText->setColor(int(0xFF000000));
  }
  // The typed text advances in the group update at the end, so the shadow shows what was typed up
  // to the previous frame.
  dropText->setText(swagDialogue->getText());
  // A bubble without its sheet has nothing to open: the lines start at once.
  const bool noBubble = !box->animation->curAnim();
  if (!dialogueOpened && (noBubble || (box->animation->getName() == "normalOpen" && box->animation->getFinished()))) {
    box->animation->play("normal");
    dialogueOpened = true;
  }
  if (dialogueOpened && !dialogueStarted) {
    startDialogue();
    dialogueStarted = true;
  }
  if (backend::Controls::instance && backend::Controls::instance->ACCEPT()) {
    if (dialogueEnded) {
      // The line on show is still in the list, so a length of 1 means that it was the last.
      if (dialogueList->length() <= 1) {
        // isEnding keeps further presses during the fade from starting a second close.
        if (!isEnding) close();
      } else {
        dialogueList->items.erase(dialogueList->items.begin());
        startDialogue();
        flixel::FlxG::sound->play(backend::Paths::sound("clickText"), 0.8);
      }
    } else if (dialogueStarted) {
      flixel::FlxG::sound->play(backend::Paths::sound("clickText"), 0.8);
      // The completion callback given in startDialogue sets dialogueEnded, so a later press moves
      // on to the next line.
      swagDialogue->skip();
      runtime::invoke(skipDialogueThing);
    }
  }
  FlxSpriteGroup::update(elapsed);
}

void DialogueBox::close() {
  isEnding = true;
  flixel::FlxG::sound->play(backend::Paths::sound("clickText"), 0.8);
  if ((song_ == "dovrin" || song_ == "nettles") && flixel::FlxG::sound->music)
    flixel::FlxG::sound->music->fadeOut(1.5, 0);
  Ref<DialogueBox> self(this);
  // Five steps of 0.2 take one second and bring an alpha of 1 to 0; the background loses 5 * 0.14
  // = 0.7, its full value.
  runtime::make<flixel::util::FlxTimer>()->start(
      0.2,
      [self](flixel::util::FlxTimer&) {
        DialogueBox& b = *self;
        b.box->setAlpha(b.box->getAlpha() - 0.2);
        b.bgFade->setAlpha(b.bgFade->getAlpha() - 0.14);
        b.portraitLeft->visible = false;
        b.portraitRight->visible = false;
        b.swagDialogue->setAlpha(b.swagDialogue->getAlpha() - 0.2);
        b.handSelect->setAlpha(b.handSelect->getAlpha() - 0.2);
        // Copies the alpha just lowered above, so text and shadow fade together.
        b.dropText->setAlpha(b.swagDialogue->getAlpha());
      },
      5);
  // Runs half a second after the last fade step. The captured reference keeps the box alive until
  // then.
  runtime::make<flixel::util::FlxTimer>()->start(1.5, [self](flixel::util::FlxTimer&) {
    // Owners that set no call-back get a box that simply goes away.
    runtime::invoke(self->finishThing);
    self->kill();
  });
}

void DialogueBox::startDialogue() {
  // Must come first: it sets curCharacter and strips the speaker from the line, and both are read
  // below.
  cleanDialog();
  const std::string line = dialogueList->length() > 0 ? dialogueList->items[0] : std::string();
  swagDialogue->resetText(line);
  // A plain pointer, since a Ref stored in the box's own text would make the box hold itself.
  DialogueBox* self = this;
  swagDialogue->start(0.04, true, false, nullptr, Dynamic(runtime::makeFunction([self](runtime::Args) {
                        self->handSelect->visible = true;
                        self->dialogueEnded = true;
                        return Dynamic();
                      })));
  handSelect->visible = false;
  dialogueEnded = false;
  // Nothing to type (an empty list or line): the line is complete at once.
  if (line.empty()) {
    // Has to follow the two resets above, which would otherwise undo it.
    handSelect->visible = true;
    dialogueEnded = true;
  }
  const std::string speaker = curCharacter.isNull() ? std::string() : curCharacter.toString();
  // A portrait plays its entrance only while hidden, so a visible one does not enter again on the
  // speaker's next line. Any other speaker leaves both portraits as they are.
  if (speaker == "dad") {
    portraitRight->visible = false;
    if (!portraitLeft->visible) {
      if (song_ == "dovrin") portraitLeft->visible = true;
      portraitLeft->animation->play("enter");
    }
  } else if (speaker == "bf") {
    portraitLeft->visible = false;
    if (!portraitRight->visible) {
      portraitRight->visible = true;
      portraitRight->animation->play("enter");
    }
  }
  runtime::invoke(nextDialogueThing);
}

// Splits the first line in place into curCharacter and text. For ":dad:Hello" the colons are at 0
// and 4, the speaker is "dad", the cut is 3 + 2 = 5 and "Hello" remains. It must run once per
// line, as a second call would strip the text again.
void DialogueBox::cleanDialog() {
  if (dialogueList->length() == 0) {
    curCharacter = Dynamic();
    return;
  }
  std::string& line = dialogueList->items[0];
  const auto first = line.find(':');
  if (first == std::string::npos) {
    // No speaker: the line loses its first two characters, as the format expects ":x:".
    curCharacter = Dynamic();
    line = runtime::StringTools::trim(line.size() > 2 ? line.substr(2) : std::string()).str();
    return;
  }
  // Without a second colon the rest is all speaker: ":dad" gives "dad" and an empty text.
  const auto second = line.find(':', first + 1);
  const std::string speaker =
      line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  curCharacter = Dynamic(speaker);
  // The 2 stands for both colons, which presumes that the line begins with the first one.
  const size_t cut = speaker.size() + 2;
  line = runtime::StringTools::trim(cut < line.size() ? line.substr(cut) : std::string()).str();
}

}  // namespace cutscenes

VORTA_REGISTER(cutscenes::DialogueBox, "cutscenes.DialogueBox", flixel::group::FlxSpriteGroup) {
  using cutscenes::DialogueBox;
  // Both arguments have defaults, so a script can create a box without lines.
  b.ctor<bool, const runtime::Ref<runtime::ArrayBase>&>(runtime::arg("talkingRight") = true,
                                                        runtime::arg("dialogueList") = nullptr)
      .field("box", &DialogueBox::box)
      .field("curCharacter", &DialogueBox::curCharacter)
      .field("dialogueList", &DialogueBox::dialogueList)
      .field("swagDialogue", &DialogueBox::swagDialogue)
      .field("dropText", &DialogueBox::dropText)
      .field("finishThing", &DialogueBox::finishThing)
      .field("nextDialogueThing", &DialogueBox::nextDialogueThing)
      .field("skipDialogueThing", &DialogueBox::skipDialogueThing)
      .field("portraitLeft", &DialogueBox::portraitLeft)
      .field("portraitRight", &DialogueBox::portraitRight)
      .field("handSelect", &DialogueBox::handSelect)
      .field("bgFade", &DialogueBox::bgFade)
      .field("dialogueOpened", &DialogueBox::dialogueOpened)
      .field("dialogueStarted", &DialogueBox::dialogueStarted)
      .field("dialogueEnded", &DialogueBox::dialogueEnded)
      .field("isEnding", &DialogueBox::isEnding)
      .method("startDialogue", &DialogueBox::startDialogue)
      .method("cleanDialog", &DialogueBox::cleanDialog);
}
