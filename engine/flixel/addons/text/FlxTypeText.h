#pragma once
// A text that types itself out one character at a time (and can erase itself again),
// playing one of its typing sounds as characters appear, with an optional blinking
// cursor, skip keys that finish the line at once, and calls when typing or erasing ends.
#include <string>
#include <vector>

#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "runtime/TypedArray.h"

namespace flixel::addons::text {

class FlxTypeText : public flixel::text::FlxText {
  VORTA_CLASS(FlxTypeText)

  // The text shows nothing until start(); `text` is what it will type.
  FlxTypeText(double x = 0, double y = 0, double width = 0, const std::string& text = "", int size = 8,
              bool embeddedFont = true);

  // Starts typing (from where it stands, or from nothing with forceRestart). Given
  // values replace delay, the skip keys and the completion call.
  void start(std::optional<double> delay = {}, bool forceRestart = false, bool autoErase = false,
             const std::vector<int>* skipKeys = nullptr, const runtime::Dynamic& onComplete = {});
  void erase(std::optional<double> eraseDelay = {}, bool forceRestart = false,
             const std::vector<int>* skipKeys = nullptr, const runtime::Dynamic& onErased = {});
  // Shows nothing and will type `text` at the next start.
  void resetText(const std::string& text);
  // Typing: the whole text at the next update; erasing or waiting to erase: all gone.
  void skip();

  void update(double elapsed) override;
  void destroy() override;

  const std::string& finalText() const { return finalText_; }
  bool typing() const { return typing_; }
  bool erasing() const { return erasing_; }

  double delay = 0.05;       // seconds per character typed
  double eraseDelay = 0.02;  // seconds per character erased
  bool showCursor = false;
  std::string cursorCharacter = "|";
  double cursorBlinkSpeed = 0.5;
  std::string prefix;
  bool autoErase = false;
  double waitTime = 1.0;  // seconds between typed and erasing, with autoErase
  bool paused = false;
  // Sounds stop with every new character unless finishSounds is set.
  bool finishSounds = false;
  runtime::Dynamic completeCallback;
  runtime::Dynamic eraseCallback;
  runtime::Ref<runtime::TypedArray<runtime::Ref<sound::FlxSound>>> sounds =
      runtime::make<runtime::TypedArray<runtime::Ref<sound::FlxSound>>>();
  std::vector<int> skipKeys;  // key codes

 private:
  // Turns the spaces where the text will wrap into line breaks, so a word being typed
  // does not jump to the next line when it grows too long for this one.
  void insertBreakLines();
  // Byte length of the first `count` characters of the final text.
  size_t prefixBytes(int count) const;
  int finalLength() const { return static_cast<int>(boundaries_.size()) - 1; }
  void setFinalText(const std::string& text);
  void onComplete();
  void onErased();
  void stopSounds();

  std::string finalText_;
  std::vector<size_t> boundaries_{0};  // byte offset of each character, and the end
  int length_ = 0;
  double timer_ = 0;
  double waitTimer_ = 0;
  double cursorTimer_ = 0;
  bool typing_ = false;
  bool erasing_ = false;
  bool waiting_ = false;
};

}  // namespace flixel::addons::text
