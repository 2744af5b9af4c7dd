#pragma once
// A text on the display list (drawn over the game's cameras, like the frame-rate
// counter). One format applies to the whole text. The picture is laid out again only
// when the text, the format or the box changed.
//
// Box: with autoSize "none" the field keeps its width and height (100 x 100 at first)
// and wraps when wordWrap is on; otherwise it fits the text, keeping its left edge
// ("left"), centre ("center") or right edge ("right") where it was.
#include <string>

#include "lime/text/TextLayout.h"
#include "openfl/display/BitmapData.h"
#include "openfl/display/InteractiveObject.h"
#include "openfl/text/TextFormat.h"

namespace openfl::text {

class TextField : public display::InteractiveObject {
  VORTA_CLASS(TextField)

  TextField();

  const std::string& getText() const { return text_; }
  void setText(const std::string& text);
  int getTextColor() const { return format_->color.value_or(0); }
  void setTextColor(int rgb);
  // A copy; setting one copies it in (unset settings keep the current ones).
  runtime::Ref<TextFormat> getDefaultTextFormat() const { return format_->clone(); }
  void setDefaultTextFormat(const TextFormat& format);
  // The whole text takes the format's set settings.
  void setTextFormat(const TextFormat& format) { setDefaultTextFormat(format); }
  const std::string& getAutoSize() const { return autoSize_; }
  void setAutoSize(const std::string& mode);
  bool getWordWrap() const { return wordWrap_; }
  void setWordWrap(bool on);

  double getWidth() const override;
  void setWidth(double width) override;
  double getHeight() const override;
  void setHeight(double height) override;
  double contentWidth() const override;
  double contentHeight() const override;
  double textWidth() const;
  double textHeight() const;
  int length() const;

  void renderTo(render::QuadBatch& batch, const geom::Matrix& toStage, double parentAlpha) override;
  // The laid-out picture (made now when something changed).
  display::BitmapData* bitmap() const;
  int renderCount() const { return renders_; }

  bool multiline = false;
  bool selectable = true;
  bool embedFonts = false;

 private:
  void changed() { dirty_ = true; }
  void layout() const;

  std::string text_;
  runtime::Ref<TextFormat> format_;
  std::string autoSize_ = "none";
  bool wordWrap_ = false;
  double boxWidth_ = 100;
  double boxHeight_ = 100;

  mutable bool dirty_ = true;
  mutable int renders_ = 0;
  mutable double textWidth_ = 0;
  mutable double textHeight_ = 0;
  mutable runtime::Ref<display::BitmapData> bitmap_;
};

}  // namespace openfl::text
