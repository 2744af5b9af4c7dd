#pragma once
// A sprite showing text: laid out and rasterized with FreeType into the sprite's own
// bitmap, with word wrap at a field width (0: as wide as the text), alignment, letter
// spacing, bold and italic, and a shadow or outline border. Every setter only marks the
// text as changed; the bitmap is made again once, at the next draw or size read.
//
// The bitmap holds the border too: the frame's placement puts the border outside the
// text box, so width and height (and the hitbox) are those of the text box alone.
#include <string>

#include "flixel/FlxSprite.h"
#include "flixel/text/FlxTextBorderStyle.h"
#include "lime/text/TextLayout.h"

namespace flixel::text {

class FlxText : public FlxSprite {
  VORTA_CLASS(FlxText)

  explicit FlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8,
                   bool embeddedFont = true);

  void draw() override;
  void destroy() override;
  double getWidth() const override;
  double getHeight() const override;
  // The text colour (the sprite itself is not tinted, so the border keeps its colour).
  void setColor(int rgb) override;

  const std::string& getText() const { return text_; }
  // A text longer than maxLength characters keeps only its first maxLength, with one
  // line (once for the text object): no credits roll or dialogue comes near it, and
  // every character is measured each time the text changes.
  static int maxLength;
  void setText(const std::string& text);
  int getFontSize() const { return format_.size; }
  void setFontSize(int size);
  // The font's name as given, or the registered family of the file given.
  std::string getFont() const;
  // A registered family name or a font file path; "" is the engine's default font.
  void setFont(const std::string& font);
  bool getBold() const { return format_.bold; }
  void setBold(bool on);
  bool getItalic() const { return format_.italic; }
  void setItalic(bool on);
  std::string getAlignment() const;
  void setAlignment(const std::string& alignment);
  double getLetterSpacing() const { return format_.letterSpacing; }
  void setLetterSpacing(double spacing);

  // The width of the text box: the given field width, or when sized automatically the
  // width of the text plus its gutter.
  double getFieldWidth() const;
  // 0 or less sizes the box to the text without wrapping; more wraps at that width.
  void setFieldWidth(double width);
  bool getAutoSize() const { return autoSize_; }
  void setAutoSize(bool on);
  bool getWordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);

  FlxTextBorderStyle getBorderStyle() const { return borderStyle_; }
  void setBorderStyle(FlxTextBorderStyle style);
  uint32_t getBorderColor() const { return borderColor_; }
  void setBorderColor(uint32_t argb);
  double getBorderSize() const { return borderSize_; }
  void setBorderSize(double size);
  double getBorderQuality() const { return borderQuality_; }
  void setBorderQuality(double quality);

  // Size of the laid-out text itself (widest line, all lines), without the gutter.
  double textWidth() const;
  double textHeight() const;

  // font "" keeps the default font; alignment "" keeps the current one. The border size
  // and quality go back to 1, as a new border style always sets them.
  FlxText* setFormat(const std::string& font = "", int size = 8, int color = int(0xFFFFFFFF),
                     const std::string& alignment = "", FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE,
                     uint32_t borderColor = 0, bool embeddedFont = true);
  FlxText* setBorderStyles(FlxTextBorderStyle style, uint32_t color = 0, double size = 1, double quality = 1);

  // Makes the bitmap now when something changed (or always with force).
  void drawFrame(bool force = false);
  // How many times the bitmap was made (the text benchmark and tests read it).
  int renderCount() const { return renders_; }

  bool embedded = true;

 protected:
  // The layout settings the bitmap is made with (the typing text wraps ahead with them).
  lime::text::TextFormat layoutFormat() const;

 private:
  void changed() { regen_ = true; }
  // The text as kept: cut to maxLength characters.
  std::string limited(const std::string& text);
  void regenGraphic();

  std::string text_;
  std::string font_;  // as given
  lime::text::TextFormat format_;
  uint32_t textColor_ = 0xFFFFFF;
  double fieldWidth_ = 0;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  FlxTextBorderStyle borderStyle_ = FlxTextBorderStyle::NONE;
  uint32_t borderColor_ = 0;
  double borderSize_ = 1;
  double borderQuality_ = 1;

  bool regen_ = true;
  bool cutSaid_ = false;
  int renders_ = 0;
  int pad_ = -1;
  double boxWidth_ = 0;
  double textWidth_ = 0;
  double textHeight_ = 0;
  runtime::Ref<graphics::FlxGraphic> ownGraphic_;
};

}  // namespace flixel::text
