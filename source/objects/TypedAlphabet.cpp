/*
 * Lays out the whole text with its letters hidden, then lets update reveal them as time passes.
 * _curLetter is the index of the last letter typed, -1 before the first, and set_text resets it so
 * the same object can type a new line. Both update and finishText end in finished, which raises
 * finishedText and calls onFinish.
 */
#include "objects/TypedAlphabet.h"

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassBuilder.h"

namespace objects {

using runtime::Dynamic;

TypedAlphabet::TypedAlphabet(double x, double y, const std::string& value, double typingDelay, bool isBold)
    : Alphabet(NoLayout{}, x, y, isBold) {
  set_text(value);
  delay = typingDelay;
}

std::string TypedAlphabet::set_text(const std::string& value) {
  std::string result = Alphabet::set_text(value);
  resetDialogue();
  return result;
}

void TypedAlphabet::resetDialogue() {
  _curLetter = -1;
  finishedText = false;
  _timeToUpdate = 0;
  for (auto& letter : letters->items) letter->visible = false;
}

void TypedAlphabet::showCharacterUpTo(int upTo) {
  const int count = static_cast<int>(letters->items.size());
  for (int i = std::max(_curLetter, 0); i <= upTo && i < count; ++i) letters->items[i]->visible = true;
}

void TypedAlphabet::playTypingSound() {
  if (sound.empty()) return;
  // A dialogue file may name a sound that is not there: the text then types silently.
  if (!backend::Paths::fileExists("sounds/" + sound + "." + backend::Paths::SOUND_EXT, "SOUND")) return;
  flixel::FlxG::sound->play(backend::Paths::sound(sound), volume);
}

void TypedAlphabet::finished() {
  // The flag is raised before the callback, so a finishText call inside it returns at once, while
  // a set_text there starts a line that later updates type.
  finishedText = true;
  runtime::invoke(onFinish);
  _timeToUpdate = 0;
}

void TypedAlphabet::update(double elapsed) {
  if (!finishedText) {
    _timeToUpdate += elapsed;
    if (_timeToUpdate >= delay) {
      bool playedSound = false;
      while (true) {
        showCharacterUpTo(_curLetter + 1);
        // _curLetter still holds the previous index. With a short delay, -1 % 2 is -1, so the
        // first step is silent and sounds fall at 0, 2 and so on; a zero delay tests only that
        // first step.
        if (!playedSound && !sound.empty() && (delay > 0.025 || _curLetter % 2 == 0)) playTypingSound();
        playedSound = true;
        ++_curLetter;
        // The cast lets an empty text compare with -1 instead of a wrapped size, so it finishes at
        // its first step.
        if (_curLetter >= static_cast<int>(letters->items.size()) - 1) {
          finished();
          break;
        }
        // Leftover time is dropped, so with a positive delay one update types at most one letter;
        // a delay of 0 loops to the end.
        _timeToUpdate = 0;
        if (delay > 0) break;
      }
    }
  }
  Alphabet::update(elapsed);
}

void TypedAlphabet::finishText() {
  if (finishedText) return;
  showCharacterUpTo(static_cast<int>(letters->items.size()) - 1);
  playTypingSound();
  finished();
}

}  // namespace objects

VORTA_REGISTER(objects::TypedAlphabet, "objects.TypedAlphabet", objects::Alphabet) {
  using objects::TypedAlphabet;
  using runtime::Dynamic;
  // Default arguments are not part of a constructor's type, so the header's defaults are repeated
  // here and must match.
  b.ctor<double, double, const std::string&, double, bool>(runtime::arg("x") = 0, runtime::arg("y") = 0,
                                                           runtime::arg("text") = "", runtime::arg("delay") = 0.05,
                                                           runtime::arg("bold") = false)
      .field("finishedText", &TypedAlphabet::finishedText)
      .field("delay", &TypedAlphabet::delay)
      .field("sound", &TypedAlphabet::sound)
      .field("volume", &TypedAlphabet::volume)
      .field("_curLetter", &TypedAlphabet::_curLetter)
      .field("_timeToUpdate", &TypedAlphabet::_timeToUpdate)
      // Readable and writable by name; listed after the fields scripts see in order.
      .field("onFinish", &TypedAlphabet::onFinish)
      .method("finishText", &TypedAlphabet::finishText)
      .method("resetDialogue", &TypedAlphabet::resetDialogue)
      .method("showCharacterUpTo", &TypedAlphabet::showCharacterUpTo);
}
