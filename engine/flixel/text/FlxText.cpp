/*
 * Turns a string and its format into a bitmap that the sprite then draws. Setters store a value
 * and raise regen_ when it differs; draw(), drawFrame() and the size getters call regenGraphic(),
 * which does the layout once for all changes since the last time. It passes the settings from
 * layoutFormat() to the text layout, records the measured sizes, and either overwrites the current
 * bitmap or builds a new graphic and frame. The closing block binds the class for scripts.
 */
#include "flixel/text/FlxText.h"

#include <algorithm>
#include <cmath>

#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxRect.h"
#include "flixel/text/FlxTextAlign.h"
#include "lime/text/Font.h"
#include "openfl/display/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/String.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace flixel::text {

using lime::text::TextFormat;
using lime::text::TextLayout;

namespace {

// Each text owns its bitmap; a key of its own keeps it out of every other sprite's way.
std::string uniqueKey() {
  // The counter is shared by all texts and moves on with each new graphic, so a text whose bitmap
  // changes size gets a fresh key too.
  static unsigned long next = 0;
  return "text:" + std::to_string(++next);
}

TextFormat::Border layoutBorder(FlxTextBorderStyle style) {
  switch (style) {
    case FlxTextBorderStyle::SHADOW:
      return TextFormat::Border::Shadow;
    case FlxTextBorderStyle::OUTLINE:
      return TextFormat::Border::Outline;
    case FlxTextBorderStyle::OUTLINE_FAST:
      return TextFormat::Border::OutlineFast;
    default:
      // NONE and any value outside the enum draw no border.
      return TextFormat::Border::None;
  }
}

// Setters that only mark the text as changed when the value really changes.
template <class T>
bool assign(T& field, const T& value) {
  // The result tells the caller whether to call changed(); an equal value costs no new layout.
  if (field == value) return false;
  field = value;
  return true;
}

}  // namespace

// Read when a text is set, so changing it leaves stored texts as they are. At 0 or less, any
// non-empty text is cut to nothing.
int FlxText::maxLength = 100000;

// Renders at once, so the sprite has its bitmap and size when construction ends. With a field
// width of 0 setFieldWidth() returns early, but regen_ starts out true and the render still
// happens. A size below 1 becomes 1.
FlxText::FlxText(double x, double y, double fieldWidth, const std::string& text, int size, bool embeddedFont)
    : FlxSprite(x, y), embedded(embeddedFont) {
  text_ = limited(text);
  format_.size = std::max(1, size);
  setFieldWidth(fieldWidth);
  regenGraphic();
}

std::string FlxText::limited(const std::string& text) {
  // Characters, not bytes: a cut never splits one.
  if (text.size() <= static_cast<std::size_t>(std::max(0, maxLength))) return text;
  // Each decode moves the byte position past one character. With a limit of 3, five two-byte
  // letters (10 bytes) stop at byte 6, and the first 6 bytes are kept.
  std::size_t at = 0;
  long characters = 0;
  while (at < text.size() && characters < maxLength) {
    runtime::utf8::decode(text, at);
    ++characters;
  }
  // More bytes than the limit need not mean more characters: with a limit of 3, two two-byte
  // letters take 4 bytes but are kept whole.
  if (at >= text.size()) return text;
  if (!cutSaid_) {
    cutSaid_ = true;
    const std::string& script = runtime::WorkBudget::script();
    runtime::trace((script.empty() ? std::string() : script + ": ") + "a text of " + std::to_string(text.size()) +
                   " bytes was cut to its first " + std::to_string(maxLength) + " characters");
  }
  return text.substr(0, at);
}

void FlxText::setText(const std::string& text) {
  // Cut before comparing, so setting the same overlong text again counts as unchanged.
  if (assign(text_, limited(text))) changed();
}

void FlxText::setFontSize(int size) {
  if (assign(format_.size, std::max(1, size))) changed();
}

std::string FlxText::getFont() const { return lime::text::Font::displayName(font_); }

void FlxText::setFont(const std::string& font) {
  // font_ keeps the name as given for getFont(), while format_.font is what the layout reads; the
  // two must change together.
  if (!assign(font_, font)) return;
  format_.font = font;
  // A font a script names is opened now, inside the script's call, where the file is
  // judged: the layout that uses it comes later, as the game's own work.
  if (runtime::WorkBudget::running() && !font.empty()) lime::text::Font::find(font);
  changed();
}

void FlxText::setBold(bool on) {
  if (assign(format_.bold, on)) changed();
}

void FlxText::setItalic(bool on) {
  if (assign(format_.italic, on)) changed();
}

std::string FlxText::getAlignment() const { return FlxTextAlign::name(format_.align); }

void FlxText::setAlignment(const std::string& alignment) {
  // Compares the parsed value, so "CENTER" after "center" causes no new render.
  if (assign(format_.align, FlxTextAlign::parse(alignment))) changed();
}

void FlxText::setLetterSpacing(double spacing) {
  if (assign(format_.letterSpacing, spacing)) changed();
}

void FlxText::setColor(int rgb) {
  // Drops the alpha byte: 0xFFFF0000 is kept as 0xFF0000, and -1 becomes 0xFFFFFF. color_ is set
  // directly for the sprite's colour getter, while textColor_ is what gets drawn.
  uint32_t c = static_cast<uint32_t>(rgb) & 0xFFFFFF;
  color_ = static_cast<int>(c);
  if (assign(textColor_, c)) changed();
}

// Only an automatic, unwrapped box has to be measured; otherwise the stored width is the answer.
// The const_cast lets a const getter bring the cached bitmap and sizes up to date, as in the other
// size getters.
double FlxText::getFieldWidth() const {
  if (!autoSize_ || wordWrap_) return fieldWidth_;
  const_cast<FlxText*>(this)->regenGraphic();
  return boxWidth_;
}

void FlxText::setFieldWidth(double width) {
  // 0 or less: as wide as the text, without wrapping; more: wrapped at that width.
  const bool automatic = width <= 0;
  if (automatic) width = 0;
  // All three values are compared, because setAutoSize() and setWordWrap() can change the modes
  // separately: the same width given again must still restore them.
  if (width == fieldWidth_ && autoSize_ == automatic && wordWrap_ == !automatic) return;
  fieldWidth_ = width;
  autoSize_ = automatic;
  wordWrap_ = !automatic;
  changed();
}

// Touches neither the wrapping nor the stored width. An automatic size with wrapping on still lays
// out at fieldWidth_.
void FlxText::setAutoSize(bool on) {
  if (assign(autoSize_, on)) changed();
}

void FlxText::setWordWrap(bool on) {
  if (assign(wordWrap_, on)) changed();
}

void FlxText::setBorderStyle(FlxTextBorderStyle style) {
  if (assign(borderStyle_, style)) changed();
}

void FlxText::setBorderColor(uint32_t argb) {
  if (assign(borderColor_, argb)) changed();
}

void FlxText::setBorderSize(double size) {
  if (assign(borderSize_, size)) changed();
}

void FlxText::setBorderQuality(double quality) {
  if (assign(borderQuality_, quality)) changed();
}

// Each part goes through its own setter, so repeating the current format marks nothing, and
// several changes still cost one render later.
FlxText* FlxText::setFormat(const std::string& font, int size, int color, const std::string& alignment,
                            FlxTextBorderStyle borderStyle, uint32_t borderColor, bool embeddedFont) {
  embedded = embeddedFont;
  setFont(font);
  setFontSize(size);
  setColor(color);
  if (!alignment.empty()) setAlignment(alignment);
  setBorderStyles(borderStyle, borderColor);
  return this;
}

FlxText* FlxText::setBorderStyles(FlxTextBorderStyle style, uint32_t color, double size, double quality) {
  setBorderStyle(style);
  setBorderColor(color);
  setBorderSize(size);
  setBorderQuality(quality);
  return this;
}

double FlxText::textWidth() const {
  const_cast<FlxText*>(this)->regenGraphic();
  return textWidth_;
}

double FlxText::textHeight() const {
  const_cast<FlxText*>(this)->regenGraphic();
  return textHeight_;
}

// A pending change is rendered before the base class answers, so the size never belongs to the
// previous text.
double FlxText::getWidth() const {
  const_cast<FlxText*>(this)->regenGraphic();
  return FlxSprite::getWidth();
}

double FlxText::getHeight() const {
  const_cast<FlxText*>(this)->regenGraphic();
  return FlxSprite::getHeight();
}

// Works on a copy: format_ holds font, size, style, alignment and spacing, and the rest is filled
// in here from the separate fields. The colour gets full alpha, so 0xFF0000 becomes 0xFFFF0000.
TextFormat FlxText::layoutFormat() const {
  TextFormat f = format_;
  f.color = 0xFF000000 | textColor_;
  // Automatic size without wrapping: the box follows the text.
  f.fieldWidth = autoSize_ && !wordWrap_ ? 0 : fieldWidth_;
  f.wordWrap = wordWrap_;
  f.border = layoutBorder(borderStyle_);
  f.borderColor = borderColor_;
  f.borderSize = borderSize_;
  f.borderQuality = borderQuality_;
  return f;
}

void FlxText::drawFrame(bool force) {
  if (force) changed();
  regenGraphic();
}

void FlxText::regenGraphic() {
  if (!regen_ || destroyed_) return;
  // Lowered before the work starts, so a size read made during the rebuild returns at once instead
  // of starting another.
  regen_ = false;
  ++renders_;
  lime::text::TextImage img = TextLayout::render(text_, layoutFormat());
  textWidth_ = img.textWidth;
  textHeight_ = img.textHeight;
  const int pad = img.borderPad;
  // The image includes the border on both sides: a width of 106 with a pad of 3 leaves a text box
  // of 100.
  const int boxW = img.width - 2 * pad, boxH = img.height - 2 * pad;
  boxWidth_ = boxW;
  // The old bitmap is reused only while the sprite still shows it; if another graphic was put in
  // its place, a new one is built and set.
  openfl::display::BitmapData* bitmap = ownGraphic_ && graphic_ == ownGraphic_ ? ownGraphic_->bitmap.get() : nullptr;
  // The pad must match as well as the size, since the existing frame was placed with the old pad.
  if (bitmap && pad == pad_ && bitmap->width() == img.width && bitmap->height() == img.height) {
    // Same size: draw over the old pixels; the texture re-uploads from the new version.
    std::copy(img.pixels.begin(), img.pixels.end(), bitmap->mutablePixels());
    return;
  }
  pad_ = pad;
  const int w = img.width, h = img.height;
  auto fresh = openfl::display::BitmapData::fromPixels(w, h, std::move(img.pixels));
  // Kept in ownGraphic_ so the next render can tell whether the sprite still uses this bitmap.
  ownGraphic_ = graphics::FlxGraphic::fromBitmapData(fresh, false, uniqueKey(), false);
  auto frames = runtime::make<graphics::frames::FlxFramesCollection>(ownGraphic_);
  // The border lies outside the text box: the frame starts pad pixels up and left.
  frames->addAtlasFrame(math::FlxRect(0, 0, w, h), boxW, boxH, -pad, -pad);
  setFrames(frames);
}

void FlxText::draw() {
  regenGraphic();
  FlxSprite::draw();
}

void FlxText::destroy() {
  // Gives up the text's own hold on its graphic before the base class takes the sprite apart.
  ownGraphic_.reset();
  FlxSprite::destroy();
}

}  // namespace flixel::text

VORTA_REGISTER(flixel::text::FlxText, "flixel.text.FlxText", flixel::FlxSprite) {
  using flixel::text::borderStyleFromDynamic;
  using flixel::text::borderStyleToDynamic;
  using flixel::text::FlxText;
  using runtime::arg;
  using runtime::Args;
  using runtime::Dynamic;
  // Colours are 32-bit words; scripts may hand them over as negative whole numbers.
  auto argb = [](const Dynamic& v, uint32_t dflt) {
    // Goes through a signed 64-bit integer because converting a negative double straight to
    // unsigned is undefined. Both -16777216 and 4278190080 come out as 0xFF000000.
    return v.isNull() ? dflt : static_cast<uint32_t>(static_cast<int64_t>(v.toFloat()));
  };
  // Script values are adapted here: null text or font reads as empty, null alignment as left, and
  // a size of 20.9 is cut to 20. The script method setBorderStyle is bound to setBorderStyles, so
  // it also resets size and quality to 1 when they are left out, unlike assigning the borderStyle
  // property.
  b.ctor<double, double, double, const std::string&, int, bool>(
       arg("x") = 0, arg("y") = 0, arg("fieldWidth") = 0, arg("text") = "", arg("size") = 8, arg("embeddedFont") = true)
      .field("embedded", &FlxText::embedded)
      .prop(
          "text", [](FlxText& t) { return t.getText(); },
          [](FlxText& t, const Dynamic& v) { t.setText(v.isNull() ? std::string() : v.toString()); })
      .prop("size", &FlxText::getFontSize, [](FlxText& t, double s) { t.setFontSize(static_cast<int>(s)); })
      .prop("font", &FlxText::getFont,
            [](FlxText& t, const Dynamic& v) { t.setFont(v.isNull() ? std::string() : v.toString()); })
      .prop("systemFont", &FlxText::getFont, [](FlxText& t, const std::string& f) { t.setFont(f); })
      .prop("bold", &FlxText::getBold, &FlxText::setBold)
      .prop("italic", &FlxText::getItalic, &FlxText::setItalic)
      .prop("alignment", &FlxText::getAlignment,
            [](FlxText& t, const Dynamic& v) { t.setAlignment(v.isNull() ? std::string("left") : v.toString()); })
      .prop("letterSpacing", &FlxText::getLetterSpacing, &FlxText::setLetterSpacing)
      .prop("fieldWidth", &FlxText::getFieldWidth, &FlxText::setFieldWidth)
      .prop("autoSize", &FlxText::getAutoSize, &FlxText::setAutoSize)
      .prop("wordWrap", &FlxText::getWordWrap, &FlxText::setWordWrap)
      .prop(
          "borderStyle", [](FlxText& t) { return borderStyleToDynamic(t.getBorderStyle()); },
          [](FlxText& t, const Dynamic& v) { t.setBorderStyle(borderStyleFromDynamic(v)); })
      .prop(
          "borderColor", [](FlxText& t) { return static_cast<int>(t.getBorderColor()); },
          [argb](FlxText& t, const Dynamic& v) { t.setBorderColor(argb(v, 0)); })
      .prop("borderSize", &FlxText::getBorderSize, &FlxText::setBorderSize)
      .prop("borderQuality", &FlxText::getBorderQuality, &FlxText::setBorderQuality)
      .prop("textWidth", &FlxText::textWidth)
      .prop("textHeight", &FlxText::textHeight)
      .method("setFormat", &FlxText::setFormat, arg("font") = "", arg("size") = 8, arg("color") = 0xFFFFFFFF,
              arg("alignment") = "", arg("borderStyle") = flixel::text::FlxTextBorderStyle::NONE,
              arg("borderColor") = 0, arg("embeddedFont") = true)
      .method("setBorderStyle", &FlxText::setBorderStyles, arg("style"), arg("color") = 0, arg("size") = 1,
              arg("quality") = 1)
      .method("drawFrame", &FlxText::drawFrame, arg("force") = false);
}
