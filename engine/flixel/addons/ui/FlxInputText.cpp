/*
 * Implements a one-line text field that edits UTF-8 text at a caret, scrolls it inside a box and
 * reports edits through a callback. The update method settles the focus from the mouse, then
 * passes the frame's text and key presses to the editing methods, which change the text and the
 * caret together and call onChange last. The caret is a byte offset kept on a character boundary;
 * scripts see it in UTF-16 units, and maxLength counts whole characters. Drawing first repairs the
 * caret and the scroll, then paints box, text and caret in that order.
 */
#include "flixel/addons/ui/FlxInputText.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "flixel/addons/ui/WidgetArt.h"
#include "flixel/addons/ui/WidgetInput.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "lime/app/Backend.h"
#include "lime/system/Clipboard.h"
#include "lime/text/TextLayout.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::ui {

using input::keyboard::FlxKey;

namespace {

constexpr double kBlinkSeconds = 0.5;
constexpr double kPad = 3;  // room above and below the text inside the box
// The text object keeps this much space left of its first letter.
constexpr double kGutter = lime::text::TextLayout::kGutter;

// UTF-8 bytes after the first of a character have 10 as their top two bits.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// In "aé" (three bytes) offset 3 steps to 2, which is a continuation byte, and then to 1, the
// start of é.
size_t previousBoundary(const std::string& s, size_t i) {
  if (i == 0) return 0;
  --i;
  while (i > 0 && continuation(static_cast<unsigned char>(s[i]))) --i;
  return i;
}

size_t nextBoundary(const std::string& s, size_t i) {
  if (i >= s.size()) return s.size();
  ++i;
  while (i < s.size() && continuation(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// UTF-16 code units of the UTF-8 bytes [0, end): four-byte sequences count two.
int utf16Units(const std::string& s, size_t end) {
  int units = 0;
  for (size_t i = 0; i < end && i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (continuation(c)) continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

// The reverse of utf16Units. An index inside a four-byte character lands after it: 1 unit minus 2
// ends the loop with i at 4. An index past the end gives the text's size.
size_t byteOfUnit(const std::string& s, int units) {
  size_t i = 0;
  while (i < s.size() && units > 0) {
    units -= static_cast<unsigned char>(s[i]) >= 0xF0 ? 2 : 1;
    i = nextBoundary(s, i);
  }
  return i;
}

// Counts a four-byte character once, where utf16Units counts it twice.
int characters(const std::string& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}

// A one-line field keeps no line breaks or other control characters.
std::string printable(const std::string& typed) {
  std::string out;
  for (char c : typed)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

}  // namespace

// FlxText gets width 0 so that it does not wrap; the real width stays in fieldWidth_ and serves
// the box, clipping and scrolling. The caret starts behind the given text.
FlxInputText::FlxInputText(double x, double y, double width, const std::string& text, int size, int textColor,
                           int backgroundColor, bool embeddedFont)
    : FlxText(x, y, 0, text, size, embeddedFont), backgroundColor(backgroundColor), fieldWidth_(width) {
  setColor(textColor & 0xFFFFFF);
  caret_ = getText().size();
  back_ = runtime::make<FlxSprite>();
  caretSprite_ = runtime::make<FlxSprite>();
}

FlxInputText::~FlxInputText() = default;

// Keeps an empty or short field tall enough for its font: size 8 gives at least 8 + 6 + 1 = 15.
double FlxInputText::getHeight() const { return std::max(FlxText::getHeight(), getFontSize() + 2 * kPad + 1); }

void FlxInputText::setHasFocus(bool on) {
  // Repeating the current state calls nothing, so a second click in a focused field does not raise
  // focusGained again.
  if (on == hasFocus_) return;
  hasFocus_ = on;
  blink_ = 0;
  // The callback may drop the last outside reference to the field; this one keeps it alive until
  // the call returns.
  runtime::Ref<FlxInputText> keep(this);
  if (on) {
    lime::app::Backend::instance().startTextInput();
    runtime::invoke(focusGained);
  } else {
    runtime::invoke(focusLost);
  }
}

int FlxInputText::getCaretIndex() const { return utf16Units(getText(), caret_); }

void FlxInputText::setCaretIndex(int index) {
  caret_ = byteOfUnit(getText(), std::max(0, index));
  blink_ = 0;
}

void FlxInputText::setInputText(const std::string& text) {
  setText(text);
  // The old offset may lie past the new text or inside one of its characters. With caret 2 and new
  // text "aé", byte 2 is the second half of é, so the caret moves back to 1.
  caret_ = std::min(caret_, getText().size());
  while (caret_ > 0 && caret_ < getText().size() && continuation(static_cast<unsigned char>(getText()[caret_])))
    --caret_;
}

void FlxInputText::onChange(const std::string& action) {
  runtime::Ref<FlxInputText> keep(this);
  runtime::invoke(callback, getText(), action);
}

void FlxInputText::insertText(std::string typed) {
  typed = printable(typed);
  if (maxLength > 0) {
    // Cuts by characters, not bytes: with maxLength 3 and an empty field, four é (eight bytes)
    // leave cut at 6, so three of them go in.
    int room = maxLength - characters(getText());
    if (room <= 0) return;
    size_t cut = 0;
    for (int n = 0; cut < typed.size() && n < room; ++n) cut = nextBoundary(typed, cut);
    typed.resize(cut);
  }
  if (typed.empty()) return;
  std::string t = getText();
  t.insert(caret_, typed);
  caret_ += typed.size();
  setText(t);
  // Comes last, so the callback sees the new text and caret and nothing here overwrites what it
  // changes. The two erase methods keep the same order.
  onChange(INPUT_ACTION);
}

void FlxInputText::eraseBackward() {
  if (caret_ == 0) return;
  std::string t = getText();
  size_t from = previousBoundary(t, caret_);
  t.erase(from, caret_ - from);
  caret_ = from;
  setText(t);
  onChange(BACKSPACE_ACTION);
}

void FlxInputText::eraseForward() {
  std::string t = getText();
  if (caret_ >= t.size()) return;
  // The caret stays put, as the bytes removed all lie behind it.
  t.erase(caret_, nextBoundary(t, caret_) - caret_);
  setText(t);
  onChange(DELETE_ACTION);
}

void FlxInputText::moveCaret(int direction) {
  caret_ = direction < 0 ? previousBoundary(getText(), caret_) : nextBoundary(getText(), caret_);
}

// One press of a key the field answers (a key held down repeats at the platform's rate).
void FlxInputText::pressKey(int code) {
  switch (code) {
    case FlxKey::BACKSPACE:
      eraseBackward();
      return;
    case FlxKey::DELETE:
      eraseForward();
      return;
    case FlxKey::LEFT:
    case FlxKey::RIGHT:
      moveCaret(code == FlxKey::LEFT ? -1 : 1);
      blink_ = 0;
      return;
    case FlxKey::HOME:
      caret_ = 0, blink_ = 0;
      return;
    case FlxKey::END:
      caret_ = getText().size(), blink_ = 0;
      return;
    case FlxKey::ENTER:
      onChange(ENTER_ACTION);
      return;
    case FlxKey::V:
      // Without Ctrl this key does nothing here, because typed letters arrive as text through
      // insertText.
      if (FlxG::keys->pressed(FlxKey::CONTROL)) insertText(lime::system::Clipboard::getText());
      return;
    default:
      return;
  }
}

// Width of the text before the given offset, without the gutter. The last prefix is remembered, so
// a resting caret does not lay the text out again on each draw.
double FlxInputText::caretPixel(size_t byteIndex) {
  if (byteIndex == 0) return 0;
  std::string prefix = getText().substr(0, byteIndex);
  if (prefix != measuredText_) {
    measuredText_ = prefix;
    measuredWidth_ = lime::text::TextLayout::render(prefix, layoutFormat()).textWidth;
  }
  return measuredWidth_;
}

// Takes a position measured from the first letter of the unscrolled text. With boundaries at 0, 6
// and 12, a click at 8 has distances 8, 2 and 4 and picks 6; a tie goes to the left one.
void FlxInputText::placeCaretAt(double localX) {
  // The boundary nearest the click.
  const std::string& t = getText();
  size_t best = 0;
  double bestDistance = std::abs(localX);
  for (size_t i = nextBoundary(t, 0); i <= t.size(); i = nextBoundary(t, i)) {
    double d = std::abs(caretPixel(i) - localX);
    if (d < bestDistance) best = i, bestDistance = d;
    // nextBoundary returns the size again at the end, so without this break the loop would never
    // finish.
    if (i == t.size()) break;
  }
  caret_ = best;
}

// Scrolls no further than needed. With 140 visible and the caret at 200, scrollX_ becomes 60; when
// the caret then goes to 0, it returns to 0.
void FlxInputText::keepCaretInView() {
  const double visible = fieldWidth_ - 2 * kGutter - 1;
  const double at = caretPixel(caret_);
  if (at - scrollX_ > visible) scrollX_ = at - visible;
  if (at < scrollX_) scrollX_ = at;
  if (scrollX_ < 0) scrollX_ = 0;
}

void FlxInputText::update(double elapsed) {
  FlxText::update(elapsed);
  // A hidden field gives up the focus, so it cannot go on taking keys.
  if (!visible) {
    setHasFocus(false);
    return;
  }
  const bool left = FlxG::mouse->left().justPressed();
  if (WidgetInput::pressedOn(*this)) {
    WidgetInput::takePress();
    setHasFocus(true);
    // Turns the pointer's place in the box into one in the text by removing the gutter and adding
    // what is scrolled out on the left.
    placeCaretAt(WidgetInput::pointerX(*this) - x - kGutter + scrollX_);
    blink_ = 0;
  } else if (left && hasFocus_ && !WidgetInput::pointerOver(*this)) {
    setHasFocus(false);
  }
  if (!hasFocus_) return;
  blink_ += elapsed;
  runtime::Ref<FlxInputText> keep(this);
  // Every press and every piece of text of the frame, in the order they came: quick
  // presses of one key between two updates each count. A callback may take the focus
  // away or end the field; what is left of the frame is not its any more. The list is
  // copied, as a callback may also step the input.
  const std::vector<input::keyboard::FlxKeyboard::Typed> frame = FlxG::keys->frameInput();
  for (const auto& in : frame) {
    if (!hasFocus_ || !exists) return;
    if (in.code == 0) {
      insertText(in.text);
    } else {
      pressKey(in.code);
    }
  }
}

// The box and caret are separate sprites outside any group, so they take the field's scroll
// factor, cameras and alpha anew at each draw.
void FlxInputText::syncDecor(FlxSprite& sprite, double px, double py) {
  sprite.x = px;
  sprite.y = py;
  sprite.scrollFactor->set(scrollFactor->x, scrollFactor->y);
  sprite.setCameras(hasOwnCameras() ? getCameras() : runtime::Ref<runtime::ArrayBase>());
  sprite.setAlpha(getAlpha());
}

void FlxInputText::draw() {
  setInputText(getText());  // keeps the caret valid after a change of text from code
  const int w = static_cast<int>(fieldWidth_), h = static_cast<int>(getHeight());
  if (background) {
    const int edge = hasFocus_ ? int(WidgetArt::FOCUS) : borderColor;
    std::string look = std::to_string(w) + "x" + std::to_string(h) + "/" + std::to_string(backgroundColor) + "/" +
                       std::to_string(edge);
    // The box picture is made again only when its size or a colour differs from the last one,
    // which includes the edge changing with the focus.
    if (look != backLook_) {
      backLook_ = look;
      back_->loadGraphic(runtime::Dynamic(
          WidgetArt::box(w, h, static_cast<uint32_t>(backgroundColor), static_cast<uint32_t>(edge), false)));
    }
    syncDecor(*back_, x, y);
    back_->draw();
  }
  keepCaretInView();
  // The text scrolls inside the box, is cut at its edges and stands in its middle.
  offset->x = scrollX_;
  // A negative offset moves the text down: a box of 21 with text of 14 gives 3.5, floored to 3, so
  // the offset is -3.
  offset->y = -std::floor(std::max(0.0, (h - FlxText::getHeight()) / 2));
  // The clip is in the text's own coordinates, so it starts at scrollX_ to stay over the box while
  // the text moves.
  auto clip = runtime::make<math::FlxRect>(scrollX_, 0, std::max(0.0, fieldWidth_ - 1), h);
  setClipRect(clip.get());
  FlxText::draw();
  // The offsets serve this one draw and are cleared, so other code does not see the scroll as part
  // of the sprite's placement.
  offset->x = 0;
  offset->y = 0;
  // Shown for the first half of each second: blink_ 1.3 leaves 0.3 and shows, 1.7 leaves 0.7 and
  // hides. Setting blink_ to 0 therefore shows the caret at once.
  if (hasFocus_ && std::fmod(blink_, 2 * kBlinkSeconds) < kBlinkSeconds) {
    const int caretHeight = std::max(4, getFontSize() + 2);
    if (caretSprite_->getHeight() != caretHeight || caretSprite_->getColor() != (caretColor & 0xFFFFFF)) {
      // Drawn in white so that the tint set below gives exactly caretColor.
      caretSprite_->loadGraphic(runtime::Dynamic(WidgetArt::box(2, caretHeight, 0xFFFFFFFF, 0xFFFFFFFF, false)));
      caretSprite_->setGraphicSize(1, caretHeight);
      // Makes getHeight give the scaled height, which the test above compares on the next draw.
      caretSprite_->updateHitbox();
      caretSprite_->setColor(caretColor & 0xFFFFFF);
    }
    syncDecor(*caretSprite_, x + kGutter + caretPixel(caret_) - scrollX_, y + (h - caretHeight) / 2.0);
    caretSprite_->draw();
  }
}

void FlxInputText::destroy() {
  // Goes first, so focusLost runs while the sprites and the text still exist.
  setHasFocus(false);
  if (back_) back_->destroy();
  if (caretSprite_) caretSprite_->destroy();
  FlxText::destroy();
}

}  // namespace flixel::addons::ui

// Script writes to text go through setInputText, so they keep the caret valid and raise no
// callback; null becomes an empty text.
VORTA_REGISTER(flixel::addons::ui::FlxInputText, "flixel.addons.ui.FlxInputText", flixel::text::FlxText) {
  using flixel::addons::ui::FlxInputText;
  using runtime::Dynamic;
  FlxInputText::bindConstructor(b);
  b.prop(
       "text", [](FlxInputText& t) { return t.getText(); },
       [](FlxInputText& t, const Dynamic& v) { t.setInputText(v.isNull() ? std::string() : v.toString()); })
      .prop("fieldWidth", &FlxInputText::getFieldWidth, &FlxInputText::setFieldWidth)
      .prop("hasFocus", &FlxInputText::getHasFocus, &FlxInputText::setHasFocus)
      .prop("caretIndex", &FlxInputText::getCaretIndex, &FlxInputText::setCaretIndex)
      .field("callback", &FlxInputText::callback)
      .field("focusGained", &FlxInputText::focusGained)
      .field("focusLost", &FlxInputText::focusLost)
      .field("maxLength", &FlxInputText::maxLength)
      .field("backgroundColor", &FlxInputText::backgroundColor)
      .field("borderColor", &FlxInputText::borderColor)
      .field("caretColor", &FlxInputText::caretColor)
      .field("background", &FlxInputText::background);
}
