#pragma once
// Lays out and rasterizes a text block: line breaks, word wrap at a field width,
// alignment, letter spacing, bold, and a shadow or outline border.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lime::text {

struct TextFormat {
  enum class Align { Left, Center, Right, Justify };
  enum class Border { None, Shadow, Outline, OutlineFast };
  std::string font;             // family name or file path; empty = the default font
  int size = 8;                 // pixels
  uint32_t color = 0xFFFFFFFF;  // ARGB
  bool bold = false;
  bool italic = false;
  Align align = Align::Left;
  double fieldWidth = 0;  // 0 = as wide as the text
  bool wordWrap = true;
  double letterSpacing = 0;
  Border border = Border::None;
  uint32_t borderColor = 0xFF000000;
  double borderSize = 1;
  double borderQuality = 1;
};

struct TextImage {
  int width = 0, height = 0;
  // Premultiplied RGBA words (the engine's pixel order, 0xAABBGGRR), rows top to bottom.
  std::vector<uint32_t> pixels;
  double textWidth = 0;   // widest line
  double textHeight = 0;  // all lines
  int lineCount = 0;
  int borderPad = 0;  // pixels added on each side for the border
};

class TextLayout {
 public:
  // The gutter kept around the text, as the engine's text objects do.
  static constexpr int kGutter = 2;
  static TextImage render(const std::string& text, const TextFormat& format);
  // "left", "center", "right" (or "end"), "justify" in any case; anything else is left.
  static TextFormat::Align alignFromName(std::string_view name);
  // Lines after breaking at "\n" and wrapping at the field width.
  static std::vector<std::string> lines(const std::string& text, const TextFormat& format);
};

}  // namespace lime::text
