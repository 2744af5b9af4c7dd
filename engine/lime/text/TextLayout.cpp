#include "lime/text/TextLayout.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "lime/text/Font.h"
#include "runtime/String.h"

namespace lime::text {

namespace {

std::vector<uint32_t> decode(const std::string& s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) out.push_back(runtime::utf8::decode(s, i));
  return out;
}

std::string encode(const std::vector<uint32_t>& cps, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) runtime::utf8::append(out, cps[i]);
  return out;
}

double measure(Font& font, const std::vector<uint32_t>& cps, size_t from, size_t to, const TextFormat& f) {
  double w = 0;
  for (size_t i = from; i < to; ++i) {
    w += font.advance(cps[i], f.size, f.bold, f.italic) + f.letterSpacing;
    if (i + 1 < to) w += font.kerning(cps[i], cps[i + 1], f.size);
  }
  if (to > from) w -= f.letterSpacing;
  return w;
}

// Scripts can ask for any size: past these a text would only eat memory (a glyph of
// 100000 pixels, a picture wider than any texture), so sizes are held to them.
constexpr int kMaxFontSize = 1024;
constexpr double kMaxBorder = 64;
constexpr int kMaxSide = 4096;

TextFormat limited(const TextFormat& format) {
  TextFormat f = format;
  f.size = std::clamp(f.size, 1, kMaxFontSize);
  if (!(f.borderSize >= 0)) f.borderSize = 0;  // also NaN
  f.borderSize = std::min(f.borderSize, kMaxBorder);
  if (!(f.fieldWidth >= 0)) f.fieldWidth = 0;
  f.fieldWidth = std::min(f.fieldWidth, static_cast<double>(kMaxSide));
  if (!std::isfinite(f.letterSpacing)) f.letterSpacing = 0;
  f.letterSpacing = std::clamp(f.letterSpacing, -static_cast<double>(kMaxFontSize), static_cast<double>(kMaxFontSize));
  return f;
}

}  // namespace

TextFormat::Align TextLayout::alignFromName(std::string_view name) {
  std::string n(name);
  for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n == "center") return TextFormat::Align::Center;
  if (n == "right" || n == "end") return TextFormat::Align::Right;
  if (n == "justify") return TextFormat::Align::Justify;
  return TextFormat::Align::Left;
}

std::vector<std::string> TextLayout::lines(const std::string& text, const TextFormat& format) {
  const TextFormat f = limited(format);
  auto font = Font::find(f.font);
  std::vector<std::string> out;
  std::vector<uint32_t> cps = decode(text);
  double limit = f.fieldWidth > 0 && f.wordWrap ? f.fieldWidth - 2 * kGutter : 0;
  size_t start = 0;
  for (size_t i = 0; i <= cps.size(); ++i) {
    bool end = i == cps.size();
    if (!end && cps[i] != '\n' && cps[i] != '\r') continue;
    // One paragraph [start, i): wrap at the last space, or mid-word when a word alone is
    // wider than the field.
    size_t lineStart = start, lastSpace = std::string::npos;
    double w = 0;
    for (size_t k = start; font && limit > 0 && k < i; ++k) {
      double adv = font->advance(cps[k], f.size, f.bold, f.italic);
      if (k > lineStart) adv += f.letterSpacing + font->kerning(cps[k - 1], cps[k], f.size);
      if (w + adv > limit && k > lineStart) {
        size_t breakAt = lastSpace != std::string::npos && lastSpace > lineStart ? lastSpace : k;
        out.push_back(encode(cps, lineStart, breakAt));
        lineStart = breakAt;
        while (lineStart < i && cps[lineStart] == ' ') ++lineStart;
        lastSpace = std::string::npos;
        w = 0;
        k = lineStart - 1;  // the loop's ++k starts the new line at lineStart
        continue;
      }
      if (cps[k] == ' ') lastSpace = k;
      w += adv;
    }
    out.push_back(encode(cps, lineStart, i));
    if (!end && cps[i] == '\r' && i + 1 < cps.size() && cps[i + 1] == '\n') ++i;
    start = i + 1;
  }
  return out;
}

namespace {

// Coverage of the text alone (0 to 1 a pixel), and the box it inked.
struct Coverage {
  int width = 0, height = 0;
  std::vector<float> alpha;
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

void plotGlyph(Font& font, const Glyph& g, double penX, double baseY, Coverage& c) {
  int stride = 0;
  const uint8_t* src = font.coverage(g, stride);
  if (!src) return;
  int ox = static_cast<int>(std::lround(penX)) + g.left;
  int oy = static_cast<int>(std::lround(baseY)) - g.top;
  c.left = std::min(c.left, std::max(0, ox));
  c.right = std::max(c.right, std::min(c.width - 1, ox + g.width - 1));
  c.top = std::min(c.top, std::max(0, oy));
  c.bottom = std::max(c.bottom, std::min(c.height - 1, oy + g.height - 1));
  for (int y = 0; y < g.height; ++y) {
    int py = oy + y;
    if (py < 0 || py >= c.height) continue;
    for (int x = 0; x < g.width; ++x) {
      int px = ox + x;
      if (px < 0 || px >= c.width) continue;
      float a = src[static_cast<ptrdiff_t>(y) * stride + x] / 255.f;
      float& cell = c.alpha[static_cast<size_t>(py) * c.width + px];
      cell = std::min(1.f, cell + a * (1 - cell));
    }
  }
}

// Where a line of width w starts in the inner box, by the alignment; a justified line
// (not the last) also gets the space its spaces are widened by.
double alignedStart(const TextFormat& f, const std::vector<uint32_t>& cps, double w, double inner, bool lastLine,
                    double& extraPerSpace) {
  extraPerSpace = 0;
  switch (f.align) {
    case TextFormat::Align::Center:
      return std::floor((inner - w) / 2);
    case TextFormat::Align::Right:
      return inner - w;
    case TextFormat::Align::Justify: {
      int spaces = static_cast<int>(std::count(cps.begin(), cps.end(), uint32_t(' ')));
      if (!lastLine && spaces > 0 && f.fieldWidth > 0) extraPerSpace = (inner - w) / spaces;
      return 0;
    }
    default:
      return 0;
  }
}

// One line's glyphs from the pen position x on the baseline. Only what lands in the
// picture is drawn (a glyph reaches at most about its size past its pen position): the
// glyphs beside it are only advanced over.
void drawLine(Font& font, const TextFormat& f, const std::vector<uint32_t>& cps, double x, double baseY,
              double extraPerSpace, Coverage& c) {
  const double reach = 2.0 * f.size;
  for (size_t i = 0; i < cps.size(); ++i) {
    double advance;
    if (x < c.width + reach && x > -reach) {
      const Glyph& g = font.glyph(cps[i], f.size, f.bold, f.italic);
      plotGlyph(font, g, x, baseY, c);
      advance = g.advance;
    } else {
      advance = font.advance(cps[i], f.size, f.bold, f.italic);
    }
    x += advance + f.letterSpacing + (cps[i] == ' ' ? extraPerSpace : 0);
    if (i + 1 < cps.size()) x += font.kerning(cps[i], cps[i + 1], f.size);
  }
}

// The offsets of each pass of a border style, used across and then down.
std::vector<std::vector<int>> borderPasses(const TextFormat& f, int s) {
  if (f.border == TextFormat::Border::Shadow) return {{s}};
  if (f.border == TextFormat::Border::OutlineFast) return {{-s, s}};
  std::vector<std::vector<int>> passes;
  int steps = std::max(1, static_cast<int>(std::lround(s * std::clamp(f.borderQuality, 0.0, 1.0))));
  for (int k = 1; k <= steps; ++k) {
    int d = static_cast<int>(std::lround(static_cast<double>(s) * k / steps));
    passes.push_back({-d, 0, d});
  }
  return passes;
}

// Border coverage: the text mask moved by every offset of the style, kept at its
// maximum. The offsets of each style form a product of x and y offsets, so a pass
// across and a pass down do it, over the inked part only. Empty without a border.
std::vector<float> borderCoverage(const Coverage& c, const TextFormat& f) {
  std::vector<float> border;
  if (f.border == TextFormat::Border::None || !(f.borderSize > 0) || c.right < c.left) return border;
  const int W = c.width, H = c.height;
  border.assign(c.alpha.size(), 0.f);
  std::vector<float> across(c.alpha.size(), 0.f);
  int s = std::max(1, static_cast<int>(std::lround(f.borderSize)));
  const int x0 = std::max(0, c.left - s), x1 = std::min(W - 1, c.right + s);
  const int y0 = std::max(0, c.top - s), y1 = std::min(H - 1, c.bottom + s);
  for (const auto& offs : borderPasses(f, s)) {
    for (int y = c.top; y <= c.bottom; ++y) {
      const float* src = &c.alpha[static_cast<size_t>(y) * W];
      float* dst = &across[static_cast<size_t>(y) * W];
      for (int x = x0; x <= x1; ++x) {
        float m = 0;
        for (int d : offs) {
          int sx = x - d;
          if (sx >= 0 && sx < W) m = std::max(m, src[sx]);
        }
        dst[x] = m;
      }
    }
    for (int y = y0; y <= y1; ++y) {
      float* dst = &border[static_cast<size_t>(y) * W];
      for (int d : offs) {
        int sy = y - d;
        if (sy < c.top || sy > c.bottom) continue;
        const float* src = &across[static_cast<size_t>(sy) * W];
        for (int x = x0; x <= x1; ++x) dst[x] = std::max(dst[x], src[x]);
      }
    }
  }
  return border;
}

// Text over border, premultiplied, into the picture's pixels.
void compose(const Coverage& c, const std::vector<float>& border, const TextFormat& f, int pad,
             std::vector<uint32_t>& pixels) {
  pixels.assign(c.alpha.size(), 0);
  auto ch = [](uint32_t color, int shift) { return ((color >> shift) & 0xFF) / 255.f; };
  float ta = ch(f.color, 24), tr = ch(f.color, 16), tg = ch(f.color, 8), tb = ch(f.color, 0);
  float ba = ch(f.borderColor, 24), br = ch(f.borderColor, 16), bg = ch(f.borderColor, 8), bb = ch(f.borderColor, 0);
  auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  const int W = c.width, H = c.height;
  const int pad2 = border.empty() ? 0 : pad;  // pixels outside the ink and its border stay clear
  const int cx0 = std::max(0, c.left - pad2), cx1 = std::min(W - 1, c.right + pad2);
  const int cy0 = std::max(0, c.top - pad2), cy1 = std::min(H - 1, c.bottom + pad2);
  for (int y = cy0; y <= cy1; ++y) {
    for (int x = cx0; x <= cx1; ++x) {
      const size_t i = static_cast<size_t>(y) * W + x;
      float a1 = c.alpha[i] * ta;
      float a0 = border.empty() ? 0.f : border[i] * ba * (1 - a1);
      float a = a1 + a0;
      if (a <= 0) continue;
      pixels[i] =
          byte(tr * a1 + br * a0) | byte(tg * a1 + bg * a0) << 8 | byte(tb * a1 + bb * a0) << 16 | byte(a) << 24;
    }
  }
}

}  // namespace

TextImage TextLayout::render(const std::string& text, const TextFormat& format) {
  const TextFormat f = limited(format);
  TextImage img;
  auto font = Font::find(f.font);
  std::vector<std::string> ls = lines(text, f);
  img.lineCount = static_cast<int>(ls.size());
  double lineH = font ? font->lineHeight(f.size) : f.size * 1.2;
  double ascent = font ? font->ascender(f.size) : f.size * 0.8;
  std::vector<std::vector<uint32_t>> decoded;
  std::vector<double> widths;
  for (auto& l : ls) {
    decoded.push_back(decode(l));
    widths.push_back(font ? measure(*font, decoded.back(), 0, decoded.back().size(), f) : 0);
  }
  img.textWidth = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
  img.textHeight = lineH * ls.size();
  double boxW = f.fieldWidth > 0 ? f.fieldWidth : std::ceil(img.textWidth) + 2 * kGutter;
  double boxH = std::ceil(img.textHeight) + 2 * kGutter;
  int pad = f.border == TextFormat::Border::None ? 0 : static_cast<int>(std::ceil(f.borderSize));
  img.borderPad = pad;
  // What lies past the largest picture is cut off.
  img.width = std::clamp(static_cast<int>(std::min(std::ceil(boxW), double(kMaxSide))) + 2 * pad, 1, kMaxSide);
  img.height = std::clamp(static_cast<int>(std::min(boxH, double(kMaxSide))) + 2 * pad, 1, kMaxSide);

  Coverage cover;
  cover.width = img.width;
  cover.height = img.height;
  cover.alpha.assign(static_cast<size_t>(img.width) * img.height, 0.f);
  const double inner = boxW - 2 * kGutter;
  for (size_t li = 0; li < decoded.size() && font; ++li) {
    const double baseY = pad + kGutter + li * lineH + ascent;
    // The lines below the picture are not drawn.
    if (baseY - 2.0 * f.size > img.height) break;
    double extraPerSpace = 0;
    const double x =
        pad + kGutter + alignedStart(f, decoded[li], widths[li], inner, li + 1 == decoded.size(), extraPerSpace);
    drawLine(*font, f, decoded[li], x, baseY, extraPerSpace, cover);
  }
  compose(cover, borderCoverage(cover, f), f, pad, img.pixels);
  return img;
}

}  // namespace lime::text
