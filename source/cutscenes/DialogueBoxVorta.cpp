/*
 * Plays a dialogue from a record whose "dialogue" list holds one record per line, with portrait,
 * expression, text, bubble state, speed and sound. parseDialogue makes such a record from a file;
 * the constructor builds background, portraits, bubble and text and then shows the first line.
 * startNextDialog shows the line at currentText and steps the index past it, while update handles
 * the accept key, animations and sliding portraits. Once dialogueEnded is set, closeStep takes the
 * scene apart over several frames and finally calls finishThing.
 */
#include "cutscenes/DialogueBoxVorta.h"

#include <algorithm>

#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "backend/ContentFile.h"
#include "backend/FieldKinds.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace cutscenes {

using backend::Records;
using runtime::Dynamic;
using runtime::Ref;

// These values are registered as static fields, so scripts can change them. The text position is
// read again for each line, the portrait positions only when portraits are spawned.
int DialogueBoxVorta::DEFAULT_TEXT_X = 175;
int DialogueBoxVorta::DEFAULT_TEXT_Y = 460;
int DialogueBoxVorta::LONG_TEXT_ADD = 24;
double DialogueBoxVorta::LEFT_CHAR_X = -60;
// Added to the screen width less the portrait width, so a negative value moves the portrait
// inwards from the right edge.
double DialogueBoxVorta::RIGHT_CHAR_X = -100;
double DialogueBoxVorta::DEFAULT_CHAR_Y = 60;

namespace {

// Animation names are built as prefix, kind and an optional "Open"; a speaker in the centre uses
// the second prefix.
const char* const kPrefixes[] = {"", "center-"};

bool isBlank(const Dynamic& v) { return v.isNull() || runtime::StringTools::trim(v.toString()).empty(); }

// A line is a keyed record; a list, text, number or null in its place is no line.
runtime::Anon* lineRecord(const Dynamic& entry) { return entry.as<runtime::Anon>(); }

}  // namespace

DialogueBoxVorta::DialogueBoxVorta(const Dynamic& file, const Dynamic& song) : FlxSpriteGroup(0, 0) {
  // Each kind needs its four animations in kAnims below. The first kind is the fallback for an
  // unknown boxState.
  textBoxTypes->items = {"normal", "angry"};
  if (!song.isNull() && !song.toString().empty()) {
    // Starts silent; the fade brings it to full volume in two seconds.
    flixel::FlxG::sound->playMusic(backend::Paths::music(song.toString()), 0);
    if (auto& music = flixel::FlxG::sound->music) music->fadeIn(2, 0, 1);
  }
  const int w = flixel::FlxG::width, h = flixel::FlxG::height;
  bgFade = runtime::make<flixel::FlxSprite>(-500, -500);
  bgFade->makeGraphic(w * 2, h * 2, int(0xFFFFFFFF));
  bgFade->scrollFactor->set(0, 0);
  bgFade->visible = true;
  bgFade->setAlpha(0);
  add(bgFade.get());

  dialogueList = file;
  // Reads dialogueList, so the assignment comes first. Portraits are added before the bubble and
  // are drawn behind it.
  spawnCharacters();

  box = runtime::make<flixel::FlxSprite>(70, 370);
  box->antialiasing = backend::ClientPrefs::data->antialiasing;
  Dynamic frames = backend::Paths::getSparrowAtlas("speech_bubble");
  if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
    box->setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
  box->scrollFactor->set(0, 0);
  // The resting animations loop and the opening ones play once, which lets update notice a
  // finished opening and switch to the resting one.
  struct Anim {
    const char* name;
    const char* prefix;
    bool loop;
  };
  static const Anim kAnims[] = {
      {"normal", "speech bubble normal", true},
      {"normalOpen", "Speech Bubble Normal Open", false},
      {"angry", "AHH speech bubble", true},
      {"angryOpen", "speech bubble loud open", false},
      {"center-normal", "speech bubble middle", true},
      {"center-normalOpen", "Speech Bubble Middle Open", false},
      {"center-angry", "AHH Speech Bubble middle", true},
      {"center-angryOpen", "speech bubble Middle loud open", false},
  };
  for (const Anim& a : kAnims) box->animation->addByPrefix(a.name, a.prefix, 24, a.loop);
  box->animation->play("normal", true);
  // Hidden until startNextDialog has a line to show.
  box->visible = false;
  box->setGraphicSize(int(box->getWidth() * 0.9));
  box->updateHitbox();
  add(box.get());

  daText = runtime::make<objects::TypedAlphabet>(DEFAULT_TEXT_X, DEFAULT_TEXT_Y, "");
  daText->setScale(0.7);
  add(daText.get());

  // Comes last because startNextDialog returns at once while the bubble or the text is missing. An
  // empty dialogue begins to close right here.
  startNextDialog();
}

namespace {

void tellWrongLines(const std::string& path, runtime::ArrayBase& lines) {
  // Lines are shown as they are (a list as its text, no portrait): one line names the
  // file, how many lines hold a field of another kind, and the first of them.
  using Kind = backend::FieldKinds::Kind;
  int wrong = 0;
  std::string first;
  for (int i = 0; i < lines.length(); ++i) {
    const Dynamic line = lines.at(i);
    if (!line.isObject() || line.as<runtime::ArrayBase>()) continue;  // told when shown
    const std::string fields = backend::FieldKinds::mismatches(
        line, {{"portrait", Kind::Text}, {"expression", Kind::Text}, {"text", Kind::Text}, {"boxState", Kind::Text},
               {"speed", Kind::Number}, {"sound", Kind::Text}});
    if (!fields.empty() && !wrong++) first = "line " + std::to_string(i) + ": " + fields;
  }
  // The message is empty when no line is wrong.
  backend::ContentFile::tellOnce(
      path, wrong ? std::to_string(wrong) + (wrong == 1 ? " dialogue line has" : " dialogue lines have") +
                        " fields of another kind (the first, " + first + ")"
                  : std::string());
}

}  // namespace

// The result is always a record whose "dialogue" is a list, possibly empty, so callers need not
// check for either.
Dynamic DialogueBoxVorta::parseDialogue(const std::string& path) {
  // A file that cannot be read (a folder, a pipe) or holds no record (cut short, junk)
  // is an empty dialogue, after a line naming it.
  std::optional<std::string> text;
  // A script's path is refused with a line naming the function it called.
  if (backend::GameFiles::exists(path))
    text =
        backend::GameFiles::tryReadText(path, runtime::WorkBudget::running() ? "DialogueBoxVorta.parseDialogue" : "");
  else
    text = backend::Paths::assetText(path);
  // Stays null when no text could be read; the check further down then puts an empty record in its
  // place.
  Dynamic file;
  if (text) {
    const std::string problem = backend::ContentFile::parseRecord(*text, {}, file);
    if (!problem.empty())
      runtime::traceDamagedFile(path, problem);
    else
      backend::FieldKinds::check(file, "Dialogue file", path, {{"dialogue", backend::FieldKinds::Kind::List}});
  }
  if (!file.isObject()) file = Dynamic(runtime::make<runtime::Anon>());
  // Needs the record made sure of above, and in turn gives tellWrongLines a list to walk.
  if (!Records::get(file, "dialogue").as<runtime::ArrayBase>())
    file.asObject()->setField("dialogue", Dynamic(runtime::make<runtime::Array>()));
  tellWrongLines(path, *Records::get(file, "dialogue").as<runtime::ArrayBase>());
  return file;
}

// Looked up afresh on each call because scripts may replace dialogueList. Null means that it holds
// no list, which callers have to check.
runtime::ArrayBase* DialogueBoxVorta::lines() const {
  return Records::get(dialogueList, "dialogue").as<runtime::ArrayBase>();
}

// An index out of range, such as -1 for no speaker, and a position that is not text both count as
// "left". Other text is returned unchanged, so an unknown word matches none of the sides and that
// portrait does not slide.
std::string DialogueBoxVorta::sideOf(int character) const {
  if (character < 0 || character >= arrayCharacters->length()) return "left";
  const Dynamic pos = Records::get(arrayCharacters->items[size_t(character)]->jsonFile, "dialogue_pos");
  return pos.isString() ? pos.toString() : "left";
}

// Makes one portrait for each distinct name, in order of first appearance. Each starts away from
// its resting place and nearly invisible; slidePortraits brings it in when its character speaks.
void DialogueBoxVorta::spawnCharacters() {
  std::vector<std::string> names;
  auto* list = lines();
  for (int i = 0; list && i < list->length(); ++i) {
    auto* line = lineRecord(list->at(i));
    if (!line) continue;
    const Dynamic portrait = line->getField("portrait");
    if (!portrait.isString()) continue;
    if (std::find(names.begin(), names.end(), portrait.toString()) == names.end()) names.push_back(portrait.toString());
  }
  const double w = flixel::FlxG::width, h = flixel::FlxG::height;
  for (const std::string& name : names) {
    double x = LEFT_CHAR_X, y = DEFAULT_CHAR_Y;
    auto portrait = runtime::make<DialogueCharacter>(x + offsetPos, y, Dynamic(name));
    const double scale = Records::get(portrait->jsonFile, "scale").toFloat();
    // A scale that is zero or negative leaves the portrait at its loaded size.
    if (scale > 0) portrait->setGraphicSize(int(portrait->getWidth() * DialogueCharacter::DEFAULT_SCALE * scale));
    portrait->updateHitbox();
    portrait->scrollFactor->set(0, 0);
    // Almost invisible but not 0, the same floor that slidePortraits uses for silent characters.
    portrait->setAlpha(0.00001);
    add(portrait.get());
    const Dynamic side = Records::get(portrait->jsonFile, "dialogue_pos");
    const std::string pos = side.isString() ? side.toString() : "left";
    // A centred portrait slides vertically: x is final at once, and it waits 50 pixels below the
    // screen. At a width of 1280 a portrait 400 wide gets x = 640 - 200 = 440.
    if (pos == "center") {
      x = w / 2 - portrait->getWidth() / 2;
      portrait->x = x;
      y = portrait->y;
      portrait->y = h + 50;
    } else if (pos == "right") {
      // With the same sizes and RIGHT_CHAR_X at -100 the resting x is 1280 - 400 - 100 = 780.
      x = w - portrait->getWidth() + RIGHT_CHAR_X;
      portrait->x = x - offsetPos;
    }
    // The shift from the character file moves both the resting place and the present one, so the
    // sliding distance stays the same.
    if (auto* shift = Records::get(portrait->jsonFile, "position").as<runtime::ArrayBase>()) {
      const double dx = shift->at(0).toFloat(), dy = shift->at(1).toFloat();
      x += dx;
      y += dy;
      portrait->x += dx;
      portrait->y += dy;
    }
    // One number is enough, as a portrait slides along one axis: y in the centre, x at the sides.
    portrait->startingPos = pos == "center" ? y : x;
    arrayCharacters->items.push_back(portrait);
  }
}

void DialogueBoxVorta::startNextDialog() {
  // After closing has begun there is no text object left to fill.
  if (dialogueEnded || !box || !daText) return;
  auto* list = lines();
  // Entries that are not lines (a stray null or list in the file) are passed over.
  while (list && currentText < list->length() && !lineRecord(list->at(currentText))) {
    runtime::trace("Dialogue line " + std::to_string(currentText) + " is not a record, skipped");
    ++currentText;
  }
  // Reached with no list, an empty one, or nothing but skipped entries up to the end.
  if (!list || currentText >= list->length()) {
    beginClosing();
    return;
  }
  runtime::Anon* line = lineRecord(list->at(currentText));
  const Dynamic text = line->getField("text");
  // The defaults are written into the record itself, so dialogueList holds them afterwards. Empty
  // text becomes a single space.
  if (text.isNull() || text.toString().empty()) line->setField("text", Dynamic(" "));
  if (line->getField("boxState").isNull()) line->setField("boxState", Dynamic("normal"));
  if (!line->getField("speed").isNumber()) line->setField("speed", Dynamic(0.05));

  std::string kind = textBoxTypes->length() > 0 ? textBoxTypes->items[0] : "normal";
  const std::string boxState = line->getField("boxState").toString();
  for (const std::string& t : textBoxTypes->items)
    if (t == boxState) kind = t;

  // A line whose portrait is missing or unknown is given to the first character, or to -1 when
  // there are no portraits.
  int speaker = arrayCharacters->length() > 0 ? 0 : -1;
  const Dynamic portraitName = line->getField("portrait");
  for (int i = 0; i < arrayCharacters->length(); ++i)
    if (portraitName.isString() && arrayCharacters->items[size_t(i)]->curCharacter == portraitName.toString()) {
      speaker = i;
      break;
    }
  box->visible = true;
  const std::string side = sideOf(speaker);
  const std::string prefix = side == "center" ? "center-" : "";
  // A new speaker makes the bubble open again. The same speaker with another kind switches
  // straight to the resting animation, and with the same kind the bubble is left alone.
  if (speaker != lastCharacter) {
    box->animation->play(prefix + kind + "Open", true);
    updateBoxOffsets(box.get());
    box->flipX = side == "left";
  } else if (kind != lastBoxType) {
    box->animation->play(prefix + kind, true);
    updateBoxOffsets(box.get());
  }
  lastCharacter = speaker;
  lastBoxType = kind;

  const double speed = line->getField("speed").toFloat();
  daText->set_text(line->getField("text").toString());
  daText->delay = speed;
  const Dynamic sound = line->getField("sound");
  daText->sound = isBlank(sound) ? "dialogue" : sound.toString();
  daText->setY(DEFAULT_TEXT_Y);
  // Uses the row count of the text set just above, so it must follow set_text. With the default
  // values y goes from 460 to 436.
  if (daText->rows > 2) daText->setY(daText->y - LONG_TEXT_ADD);

  if (speaker >= 0) {
    DialogueCharacter* who = arrayCharacters->items[size_t(speaker)].get();
    who->playAnim(line->getField("expression"), daText->finishedText);
    // Slower typing slows the talking animation. A speed of 0.05 gives 24 frames per second, 0.1
    // gives 24 - 4.8 = 19.2, and 0.2 would give 9.6 and is held at 12.
    if (auto* current = who->animation->curAnim())
      current->setFrameRate(std::clamp(24 - (speed - 0.05) / 5 * 480, 12.0, 48.0));
  }
  // From here on the index names the next line, not the one on show; update relies on this to tell
  // whether another line follows.
  ++currentText;
  runtime::invoke(nextDialogueThing);
}

// Depends only on the sprite's animation name and flipX, so it has to be called again after each
// change of animation. An unflipped "angryOpen" ends with an offset of 50 and 65 + 10 = 75.
void DialogueBoxVorta::updateBoxOffsets(flixel::FlxSprite* target) {
  if (!target) return;
  target->centerOffsets();
  target->updateHitbox();
  const std::string name = target->animation->getName();
  if (runtime::StringTools::startsWith(name, "angry"))
    target->offset->set(50, 65);
  else if (runtime::StringTools::startsWith(name, "center-angry"))
    target->offset->set(50, 30);
  else
    target->offset->set(10, 0);
  if (!target->flipX) target->offset->y += 10;
}

// Finds the kind and prefix of the animation now playing and plays the same pair with the given
// suffix. "center-angryOpen" with an empty suffix becomes "center-angry"; "normal" with "Open"
// becomes "normalOpen". A name that matches no kind changes nothing.
void DialogueBoxVorta::replayBubbleKind(const std::string& suffix, bool reversed) {
  const std::string current = box->animation->getName();
  for (const std::string& kind : textBoxTypes->items)
    for (const char* prefix : kPrefixes) {
      const std::string plain = prefix + kind;
      if (current == plain || current == plain + "Open") {
        box->animation->play(plain + suffix, true, reversed);
        return;
      }
    }
}

void DialogueBoxVorta::beginClosing() {
  // A second call must not restart the folding animation.
  if (dialogueEnded) return;
  dialogueEnded = true;
  // The opening animation played backwards folds the bubble shut.
  replayBubbleKind("Open", true);
  // The text goes at once, while bubble and background are left for closeStep. The cleared
  // reference is what other methods test for.
  if (daText) {
    daText->kill();
    remove(daText.get(), true);
    daText->destroy();
    daText.reset();
  }
  updateBoxOffsets(box.get());
  if (auto& music = flixel::FlxG::sound->music) music->fadeOut(1, 0);
}

void DialogueBoxVorta::slidePortraits(double elapsed) {
  // Distance for this frame, so the speed does not depend on the frame rate.
  const double s = scrollSpeed * elapsed;
  const double h = flixel::FlxG::height;
  for (int i = 0; i < arrayCharacters->length(); ++i) {
    DialogueCharacter* c = arrayCharacters->items[size_t(i)].get();
    const std::string side = sideOf(i);
    if (i == lastCharacter) {
      // The speaker moves towards startingPos and the min or max stops it there. The silent ones
      // below move back by the same step, to offsetPos away at the sides or one screen height down
      // in the centre.
      if (side == "left")
        c->x = std::min(c->x + s, c->startingPos);
      else if (side == "right")
        c->x = std::max(c->x - s, c->startingPos);
      else if (side == "center")
        c->y = std::max(c->y - s, c->startingPos);
      // Three units per second: a hidden portrait is fully visible after a third of a second.
      c->setAlpha(std::min(c->getAlpha() + 3 * elapsed, 1.0));
    } else {
      if (side == "left")
        c->x = std::max(c->x - s, c->startingPos + offsetPos);
      else if (side == "right")
        c->x = std::min(c->x + s, c->startingPos - offsetPos);
      else if (side == "center")
        c->y = std::min(c->y + s, c->startingPos + h);
      c->setAlpha(std::max(c->getAlpha() - 3 * elapsed, 0.00001));
    }
  }
}

void DialogueBoxVorta::closeStep(double elapsed) {
  if (box) {
    const auto* current = box->animation->curAnim();
    // A bubble without frames has nothing to fold: it is gone at once.
    if (!current || current->curFrame() <= 0) {
      box->kill();
      remove(box.get(), true);
      box->destroy();
      box.reset();
    }
  }
  if (bgFade) {
    // The background is at most 0.5 opaque while lines are shown, so at this rate it is gone
    // within about a second.
    bgFade->setAlpha(bgFade->getAlpha() - 0.5 * elapsed);
    if (bgFade->getAlpha() <= 0) {
      bgFade->kill();
      remove(bgFade.get(), true);
      bgFade->destroy();
      bgFade.reset();
    }
  }
  const double s = scrollSpeed * elapsed;
  for (int i = 0; i < arrayCharacters->length(); ++i) {
    DialogueCharacter* c = arrayCharacters->items[size_t(i)].get();
    const std::string side = sideOf(i);
    // Portraits leave towards their own side without a stopping point; at ten units of alpha per
    // second they vanish in about a tenth of a second.
    if (side == "left")
      c->x -= s;
    else if (side == "center")
      c->y += s;
    else if (side == "right")
      c->x += s;
    c->setAlpha(c->getAlpha() - 10 * elapsed);
  }
  // Waits until both bubble and background are gone; finished_ makes the ending below run only
  // once.
  if (box || bgFade || finished_) return;
  finished_ = true;
  while (arrayCharacters->length() > 0) {
    // Holds the portrait after the list has given up its reference, so that it can still be
    // removed and destroyed.
    Ref<DialogueCharacter> c = arrayCharacters->items.front();
    arrayCharacters->items.erase(arrayCharacters->items.begin());
    c->kill();
    remove(c.get(), true);
    c->destroy();
  }
  // Called while the box still exists; kill follows.
  runtime::invoke(finishThing);
  kill();
}

void DialogueBoxVorta::update(double elapsed) {
  // Callbacks such as finishThing may drop the last outside reference during this call.
  Ref<DialogueBoxVorta> keep(this);
  // A flagged frame updates the children only, so a key press in that frame does not count.
  if (ignoreThisFrame) {
    ignoreThisFrame = false;
    FlxSpriteGroup::update(elapsed);
    return;
  }
  if (!dialogueEnded) {
    bgFade->setAlpha(std::min(bgFade->getAlpha() + 0.5 * elapsed, 0.5));
    auto* list = lines();
    if (backend::Controls::instance && backend::Controls::instance->ACCEPT()) {
      // The first press completes the typing; the next one shows the following line or, after the
      // last, starts the closing. The sound below is played in each case.
      if (daText && !daText->finishedText) {
        daText->finishText();
        runtime::invoke(skipDialogueThing);
      } else if (list && currentText < list->length()) {
        startNextDialog();
      } else {
        beginClosing();
      }
      flixel::FlxG::sound->play(backend::Paths::sound(closeSound), closeVolume);
    } else if (lastCharacter >= 0 && lastCharacter < arrayCharacters->length()) {
      DialogueCharacter* speaker = arrayCharacters->items[size_t(lastCharacter)].get();
      // Looked at only in frames without a press.
      if (auto* current = speaker->animation->curAnim(); current && current->finished) {
        // Still typing: the talk loop keeps going; typed out: the expression rests.
        if (daText && !daText->finishedText)
          current->restart();
        else if (speaker->animationIsLoop())
          speaker->playAnim(Dynamic(current->name), true);
      }
    }
    // A finished opening gives way to the looping animation of the same kind. dialogueEnded is
    // tested again because a press above may have started the folding, which must not be replaced.
    if (box && !dialogueEnded && box->animation->curAnim() && box->animation->getFinished()) {
      replayBubbleKind("", false);
      updateBoxOffsets(box.get());
    }
    if (lastCharacter != -1 && arrayCharacters->length() > 0) slidePortraits(elapsed);
  } else {
    // Runs from the update after the one that began the closing, until the box is killed.
    closeStep(elapsed);
  }
  FlxSpriteGroup::update(elapsed);
}

}  // namespace cutscenes

VORTA_REGISTER(cutscenes::DialogueBoxVorta, "cutscenes.DialogueBoxVorta", flixel::group::FlxSpriteGroup) {
  using cutscenes::DialogueBoxVorta;
  using runtime::Dynamic;
  // The song may be left out, which starts no music; the dialogue itself has no default. The
  // closing and sliding steps are not registered, as update alone drives them.
  b.ctor<const Dynamic&, const Dynamic&>(runtime::arg("dialogueList"), runtime::arg("song") = nullptr)
      .field("dialogueList", &DialogueBoxVorta::dialogueList)
      .field("currentText", &DialogueBoxVorta::currentText)
      .field("arrayCharacters", &DialogueBoxVorta::arrayCharacters)
      .field("bgFade", &DialogueBoxVorta::bgFade)
      .field("box", &DialogueBoxVorta::box)
      .field("daText", &DialogueBoxVorta::daText)
      .field("textBoxTypes", &DialogueBoxVorta::textBoxTypes)
      .field("scrollSpeed", &DialogueBoxVorta::scrollSpeed)
      .field("offsetPos", &DialogueBoxVorta::offsetPos)
      .field("lastCharacter", &DialogueBoxVorta::lastCharacter)
      .field("lastBoxType", &DialogueBoxVorta::lastBoxType)
      .field("dialogueEnded", &DialogueBoxVorta::dialogueEnded)
      .field("ignoreThisFrame", &DialogueBoxVorta::ignoreThisFrame)
      .field("closeSound", &DialogueBoxVorta::closeSound)
      .field("closeVolume", &DialogueBoxVorta::closeVolume)
      .field("finishThing", &DialogueBoxVorta::finishThing)
      .field("nextDialogueThing", &DialogueBoxVorta::nextDialogueThing)
      .field("skipDialogueThing", &DialogueBoxVorta::skipDialogueThing)
      .field("dialogue", &DialogueBoxVorta::dialogue)
      .field("textToType", &DialogueBoxVorta::textToType)
      .field("curCharacter", &DialogueBoxVorta::curCharacter)
      .field("dialogueStarted", &DialogueBoxVorta::dialogueStarted)
      .method("spawnCharacters", &DialogueBoxVorta::spawnCharacters)
      .method("startNextDialog", &DialogueBoxVorta::startNextDialog)
      .method("update", &DialogueBoxVorta::update)
      .staticMethod("parseDialogue", &DialogueBoxVorta::parseDialogue)
      .staticMethod("updateBoxOffsets", &DialogueBoxVorta::updateBoxOffsets)
      .staticField("DEFAULT_TEXT_X", &DialogueBoxVorta::DEFAULT_TEXT_X)
      .staticField("DEFAULT_TEXT_Y", &DialogueBoxVorta::DEFAULT_TEXT_Y)
      .staticField("LONG_TEXT_ADD", &DialogueBoxVorta::LONG_TEXT_ADD)
      .staticField("LEFT_CHAR_X", &DialogueBoxVorta::LEFT_CHAR_X)
      .staticField("RIGHT_CHAR_X", &DialogueBoxVorta::RIGHT_CHAR_X)
      .staticField("DEFAULT_CHAR_Y", &DialogueBoxVorta::DEFAULT_CHAR_Y);
}
