/*
 * Lays a text out into a bitmap on demand and draws it as a single quad. The setters mostly store
 * a value and mark the picture stale; layout() does the work at the next call that needs a result,
 * such as bitmap(), getWidth(), textWidth() or renderTo(). In the fitting modes that layout also
 * rewrites the box and may move x, so both are settled only after such a call.
 */
#include "openfl/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "lime/text/Font.h"
#include "openfl/text/TextFieldAutoSize.h"
#include "runtime/ClassBuilder.h"
#include "runtime/String.h"

namespace openfl::text {

using lime::text::TextLayout;

TextField::TextField()
    // The engine's own sans font, 12 pixels, black, left: the field's format until set.
    : format_(runtime::make<TextFormat>(std::string(lime::text::Font::kDefaultName), 12.0, 0x000000, false, false,
                                        std::string("left"))) {}

void TextField::setText(const std::string& text) {
  // Setting the same text again leaves the picture valid, so a counter may assign its text every
  // frame and pay for a layout only when it differs.
  if (text == text_) return;
  text_ = text;
  changed();
}

void TextField::setTextColor(int rgb) {
  // Bits above the low 24 are dropped: 0xFF112233 is stored as 0x112233. An unset colour equals no
  // number, so setting 0 on it still counts as a change.
  if (format_->color == (rgb & 0xFFFFFF)) return;
  format_->color = rgb & 0xFFFFFF;
  changed();
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
  format_->merge(format);
  changed();
}

void TextField::setAutoSize(const std::string& mode) {
  // Any name other than the three fitting modes, misspelt ones included, falls back to "none".
  std::string m =
      mode == TextFieldAutoSize::LEFT || mode == TextFieldAutoSize::CENTER || mode == TextFieldAutoSize::RIGHT
          ? mode
          : TextFieldAutoSize::NONE;
  if (m == autoSize_) return;
  autoSize_ = m;
  changed();
}

void TextField::setWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  changed();
}

void TextField::layout() const {
  if (!dirty_) return;
  dirty_ = false;
  ++renders_;
  lime::text::TextFormat f;
  f.font = format_->font.value_or("");
  // The fraction is cut off, so 14.9 gives 14, and sizes below 1, including negative ones, become
  // 1.
  f.size = std::max(1, static_cast<int>(format_->size.value_or(12)));
  // The format holds only RGB; the top byte is set here to make the text opaque.
  f.color = 0xFF000000u | static_cast<uint32_t>(format_->color.value_or(0) & 0xFFFFFF);
  f.bold = format_->bold.value_or(false);
  f.italic = format_->italic.value_or(false);
  f.align = TextLayout::alignFromName(format_->align.value_or("left"));
  f.letterSpacing = format_->letterSpacing.value_or(0);
  const bool fits = autoSize_ != TextFieldAutoSize::NONE;
  f.wordWrap = wordWrap_;
  // Width 0 leaves the line length open, so a fitting field grows with its text. With wordWrap on,
  // the current box width stays the wrapping limit even in a fitting mode.
  f.fieldWidth = fits && !wordWrap_ ? 0 : boxWidth_;
  lime::text::TextImage img = TextLayout::render(text_, f);
  textWidth_ = img.textWidth;
  textHeight_ = img.textHeight;
  if (fits) {
    auto* self = const_cast<TextField*>(this);
    // The old width must be read before the box is overwritten, since the anchor shift is the
    // difference. A 100 wide box shrinking to 60 moves x by 20 for "center" and by 40 for "right";
    // "left" leaves x alone.
    double oldWidth = boxWidth_;
    self->boxWidth_ = img.width;
    self->boxHeight_ = img.height;
    if (autoSize_ == TextFieldAutoSize::CENTER) self->x += (oldWidth - boxWidth_) / 2;
    if (autoSize_ == TextFieldAutoSize::RIGHT) self->x += oldWidth - boxWidth_;
  }
  // A picture of unchanged size is copied into the existing bitmap, which keeps the object; any
  // other size needs a new one.
  if (bitmap_ && bitmap_->width() == img.width && bitmap_->height() == img.height)
    std::copy(img.pixels.begin(), img.pixels.end(), bitmap_->mutablePixels());
  else
    bitmap_ = display::BitmapData::fromPixels(img.width, img.height, std::move(img.pixels));
}

display::BitmapData* TextField::bitmap() const {
  layout();
  return bitmap_.get();
}

double TextField::contentWidth() const {
  layout();
  return boxWidth_;
}

double TextField::contentHeight() const {
  layout();
  return boxHeight_;
}

// The magnitude of the scale counts, so a mirrored field still has a positive width: a box of 80
// at scaleX -2 reports 160.
double TextField::getWidth() const { return contentWidth() * std::abs(scaleX); }
double TextField::getHeight() const { return contentHeight() * std::abs(scaleY); }

// A field's width and height are its box, not a scale.
void TextField::setWidth(double width) {
  width = std::max(0.0, width);
  if (width == boxWidth_) return;
  boxWidth_ = width;
  changed();
}

// The height is no input to the layout, so nothing is marked stale; renderTo() reads it directly
// when it crops the picture.
void TextField::setHeight(double height) { boxHeight_ = std::max(0.0, height); }

double TextField::textWidth() const {
  layout();
  return textWidth_;
}

double TextField::textHeight() const {
  layout();
  return textHeight_;
}

int TextField::length() const { return static_cast<int>(runtime::String(text_).length()); }

void TextField::renderTo(render::QuadBatch& batch, const geom::Matrix& toStage, double parentAlpha) {
  // This has to come first: it may replace the bitmap and change the box that the quad is built
  // from.
  layout();
  if (!bitmap_ || text_.empty() || parentAlpha <= 0) return;
  render::GpuTexture* texture = bitmap_->texture();
  if (!texture) return;
  // A fixed box shows only the part of the picture inside it.
  const double w = std::min<double>(bitmap_->width(), boxWidth_), h = std::min<double>(bitmap_->height(), boxHeight_);
  if (w <= 0 || h <= 0) return;
  // Corners run clockwise from the top left, in field coordinates; the loop maps them to the stage
  // and to texture coordinates. When a 100 wide box crops a 200 wide picture, u ends at 0.5, so
  // the text is cut and not squeezed.
  const double cx[4] = {0, w, w, 0}, cy[4] = {0, 0, h, h};
  float corners[8], uvs[8];
  for (int i = 0; i < 4; ++i) {
    corners[i * 2] = static_cast<float>(toStage.transformX(cx[i], cy[i]));
    corners[i * 2 + 1] = static_cast<float>(toStage.transformY(cx[i], cy[i]));
    uvs[i * 2] = static_cast<float>(cx[i] / bitmap_->width());
    uvs[i * 2 + 1] = static_cast<float>(cy[i] / bitmap_->height());
  }
  const float multiplier[4] = {1, 1, 1, 1};
  const float offsets[4] = {0, 0, 0, 0};
  render::BatchKey key;
  key.texture = texture;
  batch.add(key, corners, uvs, static_cast<float>(parentAlpha), multiplier, offsets);
}

}  // namespace openfl::text

VORTA_REGISTER(openfl::text::TextField, "openfl.text.TextField", openfl::display::InteractiveObject) {
  using openfl::text::TextField;
  using openfl::text::TextFormat;
  using runtime::Dynamic;
  b.ctor<>()
      .field("multiline", &TextField::multiline)
      .field("selectable", &TextField::selectable)
      .field("embedFonts", &TextField::embedFonts)
      .prop(
          "text", [](TextField& t) { return t.getText(); },
          [](TextField& t, const Dynamic& v) { t.setText(v.isNull() ? std::string() : v.toString()); })
      .prop("textColor", &TextField::getTextColor,
            [](TextField& t, double c) { t.setTextColor(static_cast<int>(static_cast<int64_t>(c))); })
      .prop("defaultTextFormat", &TextField::getDefaultTextFormat,
            [](TextField& t, TextFormat* f) {
              if (f) t.setDefaultTextFormat(*f);
            })
      .prop("autoSize", &TextField::getAutoSize, [](TextField& t, const std::string& m) { t.setAutoSize(m); })
      .prop("wordWrap", &TextField::getWordWrap, &TextField::setWordWrap)
      .prop("width", &TextField::getWidth, &TextField::setWidth)
      .prop("height", &TextField::getHeight, &TextField::setHeight)
      .prop("textWidth", &TextField::textWidth)
      .prop("textHeight", &TextField::textHeight)
      .prop("length", &TextField::length)
      .method("setTextFormat",
              [](TextField& t, TextFormat* f) {
                if (f) t.setTextFormat(*f);
              })
      .method("getTextFormat", [](TextField& t) { return t.getDefaultTextFormat(); });
}
