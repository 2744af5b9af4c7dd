/*
 * Reveals or removes a text step by step, keeping the full string apart from the count of
 * characters now shown. start() and erase() only set flags and options; update() turns elapsed
 * time into a new count, rebuilds the visible string with prefix and cursor, and calls the
 * completion handlers when it changes. After typing, the text can erase itself, at once or after a
 * wait. Counts are in decoded characters, and a table of byte offsets turns them into cuts of the
 * UTF-8 string.
 */
#include "flixel/addons/text/FlxTypeText.h"

#include <cmath>

#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/math/FlxRandom.h"
#include "lime/text/TextLayout.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/String.h"

namespace flixel::addons::text {

using runtime::Dynamic;

FlxTypeText::FlxTypeText(double x, double y, double width, const std::string& text, int size, bool embeddedFont)
    : FlxText(x, y, width, "", size, embeddedFont) {
  setFinalText(text);
}

// Stores the byte offset where each character starts, plus the end of the text. A one byte letter
// followed by a two byte one gives 0, 1, 3, so cutting at an entry never splits a character. The
// shown count is lowered when the new text is shorter.
void FlxTypeText::setFinalText(const std::string& text) {
  finalText_ = text;
  boundaries_.clear();
  size_t i = 0;
  while (i < text.size()) {
    boundaries_.push_back(i);
    runtime::utf8::decode(text, i);
  }
  boundaries_.push_back(text.size());
  length_ = std::min(length_, finalLength());
}

size_t FlxTypeText::prefixBytes(int count) const { return boundaries_[std::clamp(count, 0, finalLength())]; }

// Without forceRestart typing goes on from the characters already shown. The callback is replaced
// on every call, even by null, while a null delay or key list keeps the current value.
void FlxTypeText::start(std::optional<double> newDelay, bool forceRestart, bool erase, const std::vector<int>* keys,
                        const Dynamic& onDone) {
  if (newDelay) delay = *newDelay;
  typing_ = true;
  erasing_ = false;
  paused = false;
  waiting_ = false;
  if (forceRestart) {
    setText("");
    length_ = 0;
  }
  autoErase = erase;
  if (keys) skipKeys = *keys;
  completeCallback = onDone;
  insertBreakLines();
}

// With forceRestart the whole text is put back first and erased from its end; otherwise erasing
// begins at the current count.
void FlxTypeText::erase(std::optional<double> newDelay, bool forceRestart, const std::vector<int>* keys,
                        const Dynamic& onDone) {
  erasing_ = true;
  typing_ = false;
  paused = false;
  waiting_ = false;
  if (newDelay) eraseDelay = *newDelay;
  if (forceRestart) {
    length_ = finalLength();
    setText(finalText_);
  }
  if (keys) skipKeys = *keys;
  eraseCallback = onDone;
}

// Also stops whatever was running, so the new text stays hidden until start() is called.
void FlxTypeText::resetText(const std::string& text) {
  setText("");
  length_ = 0;
  setFinalText(text);
  typing_ = erasing_ = paused = waiting_ = false;
}

// Moves only the count. While typing or erasing, update() then sees the changed text and finishes
// through its usual path, callback included.
void FlxTypeText::skip() {
  if (erasing_ || waiting_) {
    length_ = 0;
    waiting_ = false;
  } else if (typing_) {
    length_ = finalLength();
  }
}

// Fixes the wrap positions before typing, so a half typed word does not begin at the end of one
// line and jump to the next as it grows. If "hello big world" wraps after "big", the stored text
// becomes "hello big\nworld". It needs word wrap and a set field width.
void FlxTypeText::insertBreakLines() {
  if (!getWordWrap() || getFieldWidth() <= 0 || finalText_.empty()) return;
  // The prefix takes up room on the first line, so it is laid out too and cut off again at the
  // end.
  const std::string full = prefix + finalText_;
  std::vector<std::string> lines = lime::text::TextLayout::lines(full, layoutFormat());
  std::string out;
  size_t pos = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each line is the next stretch of the text; what follows it is a break of the
    // text's own, the space the wrap took (now a line break), or a cut inside a word.
    if (full.compare(pos, lines[i].size(), lines[i]) != 0) return;  // layout disagrees: leave the text alone
    out += lines[i];
    pos += lines[i].size();
    if (i + 1 == lines.size() || pos >= full.size()) break;
    if (full[pos] == '\r' || full[pos] == '\n') {
      // A CR LF pair is copied whole, so it is not taken for two breaks.
      size_t n = full.compare(pos, 2, "\r\n") == 0 ? 2 : 1;
      out.append(full, pos, n);
      pos += n;
    } else if (full[pos] == ' ') {
      out += '\n';
      ++pos;
      while (pos < full.size() && full[pos] == ' ') ++pos;  // the wrap swallowed these too
    }
  }
  out.append(full, std::min(pos, full.size()), std::string::npos);
  // A break that landed inside the prefix cannot be stored in the final text, so the text is left
  // unchanged.
  if (out.compare(0, prefix.size(), prefix) != 0) return;
  setFinalText(out.substr(prefix.size()));
}

void FlxTypeText::stopSounds() {
  for (auto& s : sounds->items)
    if (s) s->stop();
}

void FlxTypeText::update(double elapsed) {
  // Callbacks run from here may drop the last other reference to this object; this one keeps it
  // alive until the update ends.
  runtime::Ref<FlxTypeText> keep(this);
  if (!skipKeys.empty() && FlxG::keys && FlxG::keys->anyJustPressed(skipKeys)) skip();

  // Once the wait is over erasing_ is set before the timer code below, so this same update already
  // counts towards the first erase step.
  if (waiting_ && !paused) {
    waitTimer_ -= elapsed;
    if (waitTimer_ <= 0) {
      waiting_ = false;
      erasing_ = true;
    }
  }
  if (!waiting_ && !paused) {
    // Time gathers only while there are characters left to type or erase.
    if (length_ < finalLength() && typing_) timer_ += elapsed;
    if (length_ > 0 && erasing_) timer_ += elapsed;
  }
  // A delay of 0 or less makes every update a step, and that step types or erases everything at
  // once.
  const bool typeStep = typing_ && delay > 0 ? timer_ >= delay : typing_;
  const bool eraseStep = erasing_ && eraseDelay > 0 ? timer_ >= eraseDelay : erasing_;
  // A long frame can cover several characters. With a delay of 0.05 and 0.12 on the timer, two are
  // typed and the remaining 0.02 is kept for the next step.
  if (typeStep)
    length_ = std::min(finalLength(), length_ + (delay > 0 ? static_cast<int>(timer_ / delay) : finalLength()));
  if (eraseStep) length_ = std::max(0, length_ - (eraseDelay > 0 ? static_cast<int>(timer_ / eraseDelay) : length_));
  if (typeStep || eraseStep) {
    const double step = typeStep ? delay : eraseDelay;
    timer_ = step > 0 ? std::fmod(timer_, step) : 0;
    if (!sounds->items.empty() && !finishSounds) {
      stopSounds();
      // One sound is picked per step, however many characters the step covered.
      auto& pick = sounds->items[FlxG::random->intRange(0, static_cast<int>(sounds->items.size()) - 1)];
      if (pick) pick->play(true);
    }
  }

  std::string shown = prefix + finalText_.substr(0, prefixBytes(length_));
  if (showCursor) {
    cursorTimer_ += elapsed;
    const bool atBreak = !shown.empty() && shown.back() == '\n';
    // The cursor shows in the second half of each blink: with a speed of 0.5, from 0.25 to 0.5
    // seconds. Right after a line break it is left out.
    if (cursorTimer_ > cursorBlinkSpeed / 2 && !atBreak && !cursorCharacter.empty()) {
      size_t end = 0;
      // Decoding finds the end of the first character, and only that one is used as the cursor.
      runtime::utf8::decode(cursorCharacter, end);
      shown += cursorCharacter.substr(0, end);
    }
    if (cursorTimer_ > cursorBlinkSpeed) cursorTimer_ = 0;
  }
  // Cursor blinks change the string too, but the handlers clear typing_ or erasing_, so a later
  // blink does not report the same end twice.
  if (shown != getText()) {
    setText(shown);
    if (length_ >= finalLength() && typing_ && !waiting_ && !erasing_) onComplete();
    if (length_ == 0 && erasing_ && !typing_ && !waiting_) onErased();
  }
  FlxText::update(elapsed);
}

void FlxTypeText::onComplete() {
  timer_ = 0;
  typing_ = false;
  stopSounds();
  // autoErase and waitTime are read after the callback, so changes it makes to them still count
  // for this run.
  runtime::invoke(completeCallback);
  if (autoErase && waitTime <= 0) {
    erasing_ = true;
  } else if (autoErase) {
    waitTimer_ = waitTime;
    waiting_ = true;
  }
}

void FlxTypeText::onErased() {
  timer_ = 0;
  // Cleared before the callback, so a callback that calls erase() again does not have its flag
  // undone.
  erasing_ = false;
  runtime::invoke(eraseCallback);
}

// Dropping the callbacks releases whatever they captured, which may include this object itself.
void FlxTypeText::destroy() {
  stopSounds();
  sounds->items.clear();
  completeCallback = Dynamic();
  eraseCallback = Dynamic();
  FlxText::destroy();
}

}  // namespace flixel::addons::text

VORTA_REGISTER(flixel::addons::text::FlxTypeText, "flixel.addons.text.FlxTypeText", flixel::text::FlxText) {
  using flixel::addons::text::FlxTypeText;
  using flixel::sound::FlxSound;
  using runtime::Dynamic;
  using Keys = std::optional<std::vector<int>>;
  b.ctor<double, double, double, const std::string&, int, bool>(
       runtime::arg("x") = 0, runtime::arg("y") = 0, runtime::arg("width") = 0, runtime::arg("text") = "",
       runtime::arg("size") = 8, runtime::arg("embeddedFont") = true)
      .field("delay", &FlxTypeText::delay)
      .field("eraseDelay", &FlxTypeText::eraseDelay)
      .field("showCursor", &FlxTypeText::showCursor)
      .field("cursorCharacter", &FlxTypeText::cursorCharacter)
      .field("cursorBlinkSpeed", &FlxTypeText::cursorBlinkSpeed)
      .field("prefix", &FlxTypeText::prefix)
      .field("autoErase", &FlxTypeText::autoErase)
      .field("waitTime", &FlxTypeText::waitTime)
      .field("paused", &FlxTypeText::paused)
      .field("finishSounds", &FlxTypeText::finishSounds)
      .field("completeCallback", &FlxTypeText::completeCallback)
      .field("eraseCallback", &FlxTypeText::eraseCallback)
      .prop(
          "sounds", [](FlxTypeText& t) { return t.sounds; },
          [](FlxTypeText& t, runtime::ArrayBase* list) {
            // The existing array is refilled in place, so its holders see the new list. A null
            // list leaves it empty.
            t.sounds->items.clear();
            if (list)
              for (auto& v : list->toVector()) t.sounds->items.emplace_back(v.as<FlxSound>());
          })
      .prop(
          "skipKeys",
          [](FlxTypeText& t) {
            // Scripts get a copy of the keys; adding to it has no effect until the list is
            // assigned back.
            auto list = runtime::make<runtime::TypedArray<int>>();
            list->items = t.skipKeys;
            return list;
          },
          [](FlxTypeText& t, const Dynamic& v) { t.skipKeys = runtime::ArrayBase::collect(v, &Dynamic::toInt); })
      // A null key list keeps the current one.
      .method(
          "start",
          [](FlxTypeText& t, std::optional<double> delay, bool forceRestart, bool autoErase, const Keys& skipKeys,
             const Dynamic& onComplete) {
            t.start(delay, forceRestart, autoErase, skipKeys ? &*skipKeys : nullptr, onComplete);
          },
          runtime::arg("delay") = nullptr, runtime::arg("forceRestart") = false, runtime::arg("autoErase") = false,
          runtime::arg("skipKeys") = nullptr, runtime::arg("onComplete") = nullptr)
      .method(
          "erase",
          [](FlxTypeText& t, std::optional<double> delay, bool forceRestart, const Keys& skipKeys,
             const Dynamic& onErased) { t.erase(delay, forceRestart, skipKeys ? &*skipKeys : nullptr, onErased); },
          runtime::arg("eraseDelay") = nullptr, runtime::arg("forceRestart") = false,
          runtime::arg("skipKeys") = nullptr, runtime::arg("onErased") = nullptr)
      .method("resetText", [](FlxTypeText& t, const std::string& s) { t.resetText(s); })
      .method("skip", &FlxTypeText::skip);
}
