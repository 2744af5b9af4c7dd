#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "lime/text/Font.h"
#include "lime/text/TextLayout.h"
#include "runtime/Trace.h"

namespace {

using lime::text::TextFormat;
using lime::text::TextLayout;

// Columns that hold any ink (alpha > 0), as [first, last].
std::pair<int, int> inkColumns(const lime::text::TextImage& img) {
  int first = img.width, last = -1;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixels[y * img.width + x] >> 24 > 0) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

TEST(TextLayout, AutoWidthFitsTheTextPlusGutter) {
  TextFormat f;
  f.size = 16;
  auto img = TextLayout::render("Hello", f);
  EXPECT_EQ(img.lineCount, 1);
  EXPECT_GT(img.textWidth, 30);
  EXPECT_LT(img.textWidth, 60);
  EXPECT_EQ(img.width, static_cast<int>(std::ceil(img.textWidth)) + 2 * TextLayout::kGutter);
  auto [first, last] = inkColumns(img);
  EXPECT_GE(first, TextLayout::kGutter - 1);
  EXPECT_LE(last, img.width - 1);
}

TEST(TextLayout, WrapsAtTheFieldWidthOnSpacesAndBreaksLongWords) {
  TextFormat f;
  f.size = 16;
  f.fieldWidth = 80;
  auto ls = TextLayout::lines("one two three four", f);
  ASSERT_GE(ls.size(), 2u);
  for (auto& l : ls) EXPECT_FALSE(l.empty());
  EXPECT_EQ(ls[0].rfind(' ', 0), std::string::npos);  // no leading blank
  auto longWord = TextLayout::lines("abcdefghijklmnopqrstuvwxyz", f);
  EXPECT_GE(longWord.size(), 3u);
  std::string joined;
  for (auto& l : longWord) joined += l;
  EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");  // nothing lost
  auto breaks = TextLayout::lines("a\nb\r\nc", TextFormat{});
  EXPECT_EQ(breaks, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(TextLayout, AlignmentMovesTheInk) {
  TextFormat f;
  f.size = 16;
  f.fieldWidth = 300;
  auto left = inkColumns(TextLayout::render("Hi", f));
  f.align = TextFormat::Align::Center;
  auto center = inkColumns(TextLayout::render("Hi", f));
  f.align = TextFormat::Align::Right;
  auto right = inkColumns(TextLayout::render("Hi", f));
  EXPECT_LT(left.first, 10);
  EXPECT_NEAR((center.first + center.second) / 2.0, 150, 6);
  EXPECT_GT(right.second, 285);
}

TEST(TextLayout, OutlineSurroundsTheTextInTheBorderColour) {
  TextFormat f;
  f.size = 24;
  f.color = 0xFFFFFFFF;
  f.border = TextFormat::Border::Outline;
  f.borderColor = 0xFF000000;
  f.borderSize = 3;
  auto img = TextLayout::render("O", f);
  EXPECT_EQ(img.borderPad, 3);
  bool sawBlack = false, sawWhite = false;
  for (uint32_t p : img.pixels) {
    if (p == 0xFF000000u) sawBlack = true;
    if (p == 0xFFFFFFFFu) sawWhite = true;
  }
  EXPECT_TRUE(sawBlack);
  EXPECT_TRUE(sawWhite);
}

// The box of the pixels that hold any ink: left, top, right, bottom.
std::vector<int> inkBox(const lime::text::TextImage& img) {
  std::vector<int> box = {img.width, img.height, -1, -1};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (img.pixels[y * img.width + x] >> 24 > 0)
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
  return box;
}

// Each border style against the text it borders: the same picture drawn once with the
// text alone visible and once with the border alone. A shadow is the text moved down
// and right by the border size; the outlines reach that far on every side, the fast one
// from the four diagonal offsets only, so it covers less around a dot.
TEST(TextLayout, EachBorderStyleLiesWhereItsOffsetsPutIt) {
  const int s = 3;
  const struct {
    TextFormat::Border border;
    double quality;
    int left, top, right, bottom;  // the border's box less the text's
  } styles[] = {
      {TextFormat::Border::Shadow, 1, s, s, s, s},
      {TextFormat::Border::OutlineFast, 1, -s, -s, s, s},
      {TextFormat::Border::Outline, 1, -s, -s, s, s},
      {TextFormat::Border::Outline, 0, -s, -s, s, s},
  };
  auto draw = [&](TextFormat::Border border, double quality, bool textShown, const std::string& text) {
    TextFormat f;
    f.size = 24;
    f.border = border;
    f.borderSize = s;
    f.borderQuality = quality;
    f.color = textShown ? 0xFFFFFFFF : 0x00FFFFFF;
    f.borderColor = textShown ? 0x00FF0000 : 0xFFFF0000;
    return TextLayout::render(text, f);
  };
  for (const auto& style : styles) {
    const std::vector<int> text = inkBox(draw(style.border, style.quality, true, "O"));
    const std::vector<int> border = inkBox(draw(style.border, style.quality, false, "O"));
    ASSERT_GE(text[2], text[0]);
    EXPECT_EQ(border, (std::vector<int>{text[0] + style.left, text[1] + style.top, text[2] + style.right,
                                        text[3] + style.bottom}))
        << int(style.border) << " quality " << style.quality;
  }
  auto inked = [](const lime::text::TextImage& img) {
    return std::count_if(img.pixels.begin(), img.pixels.end(), [](uint32_t p) { return p >> 24 > 0; });
  };
  for (double quality : {1.0, 0.0})
    EXPECT_GT(inked(draw(TextFormat::Border::Outline, quality, false, ".")),
              inked(draw(TextFormat::Border::OutlineFast, 1, false, ".")))
        << "quality " << quality;
}

TEST(Font, MissingFontFallsBackToTheDefault) {
  auto f = lime::text::Font::find("/no/such/font.ttf");
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->loaded());
  lime::text::Font::registerFont("Test Family", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
  auto named = lime::text::Font::find("Test Family");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->path, "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf");
  // A text given the file reports the family it was registered under.
  EXPECT_EQ(lime::text::Font::displayName("/usr/share/fonts/truetype/dejavu/../dejavu/DejaVuSerif.ttf"), "Test Family");
  EXPECT_EQ(lime::text::Font::displayName("mods/x/fonts/none.ttf"), "mods/x/fonts/none.ttf");
}

// A font file that is there but no font is told as damaged, not missing, once; its texts
// are drawn in the default font.
TEST(Font, ADamagedFontIsToldAsDamagedAndTheDefaultIsUsed) {
  namespace fs = std::filesystem;
  // Fonts are told once for the process: every run damages a file of its own.
  static int run = 0;
  const fs::path dir = fs::temp_directory_path() / ("vorta-font-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string cut = (dir / ("cut" + std::to_string(++run) + ".ttf")).string();
  std::ofstream(cut, std::ios::binary) << std::string("\0\1\0\0\0\x0f\0\x80", 8);  // a font's first bytes only
  const std::string missing = (dir / ("gone" + std::to_string(run) + ".ttf")).string();
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  for (int i = 0; i < 2; ++i) {
    auto f = lime::text::Font::find(cut);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->loaded());
    EXPECT_NE(f->path, cut);
    lime::text::Font::find(missing);
  }
  runtime::setTraceSink({});
  fs::remove_all(dir);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Damaged file " + cut + ": not a font that can be read; using the default font");
  EXPECT_EQ(lines[1], "Font: \"" + missing + "\" not found (cannot open " + missing +
                          ": No such file or directory), using the default font");
}

TEST(TextLayout, ControlCharactersDrawNothingAndATabSpaces) {
  TextFormat f;
  f.size = 16;
  auto spaced = TextLayout::render("a b", f), tabbed = TextLayout::render("a\tb", f);
  EXPECT_DOUBLE_EQ(tabbed.textWidth, spaced.textWidth);
  EXPECT_EQ(tabbed.pixels, spaced.pixels);
  auto plain = TextLayout::render("ab", f), bell = TextLayout::render(
                                                "a\x07"
                                                "b",
                                                f);
  EXPECT_EQ(bell.pixels, plain.pixels);  // no "missing glyph" box for the bell
}

TEST(TextLayout, SizesFromScriptsAreHeldToWhatAPictureCanHold) {
  TextFormat f;
  f.size = 1000000;
  f.border = TextFormat::Border::Outline;
  f.borderSize = 1e9;
  f.fieldWidth = 1e12;
  auto huge = TextLayout::render("W", f);
  EXPECT_LE(huge.width, 4096);
  EXPECT_LE(huge.height, 4096);
  EXPECT_LE(huge.borderPad, 64);
  f = TextFormat{};
  f.size = 16;
  auto longLine = TextLayout::render(std::string(5000, 'm'), f);  // wider than any texture
  EXPECT_EQ(longLine.width, 4096);
  EXPECT_EQ(longLine.pixels.size(), size_t(longLine.width) * longLine.height);
  f.size = -5;  // at least one pixel
  EXPECT_GT(TextLayout::render("x", f).height, 0);
}

TEST(TextLayout, InvalidUtf8DoesNotCrash) {
  TextFormat f;
  auto img = TextLayout::render(std::string("ok\xff\xfe\xc3", 5), f);
  EXPECT_EQ(img.lineCount, 1);
  EXPECT_GT(img.width, 0);
}

}  // namespace

namespace {

TEST(GlyphAtlas, PacksGlyphsWithoutOverlapAndOpensPagesAsNeeded) {
  lime::text::GlyphAtlas atlas;
  std::vector<uint8_t> block(40 * 30);
  std::vector<lime::text::GlyphAtlas::Slot> slots;
  for (int i = 0; i < 400; ++i) {
    std::fill(block.begin(), block.end(), static_cast<uint8_t>(i % 250 + 1));
    slots.push_back(atlas.insert(40, 30, block.data(), 40));
  }
  EXPECT_GT(atlas.pageCount(), 1);
  // Every slot still holds its own bytes: none was overwritten by a later one.
  for (int i = 0; i < 400; ++i) {
    const uint8_t* p = atlas.at(slots[i]);
    int stride = atlas.stride(slots[i].page);
    EXPECT_EQ(p[0], i % 250 + 1);
    EXPECT_EQ(p[29 * stride + 39], i % 250 + 1) << i;
  }
  // A bitmap larger than a page gets a page of its own.
  std::vector<uint8_t> huge(600 * 10, 7);
  auto big = atlas.insert(600, 10, huge.data(), 600);
  EXPECT_EQ(atlas.at(big)[599], 7);
}

TEST(TextLayout, BoldAndItalicChangeTheShapesNotTheLines) {
  TextFormat f;
  f.size = 20;
  auto plain = TextLayout::render("Wide", f);
  f.bold = true;
  auto bold = TextLayout::render("Wide", f);
  f.bold = false;
  f.italic = true;
  auto italic = TextLayout::render("Wide", f);
  EXPECT_GT(bold.textWidth, plain.textWidth);
  EXPECT_NE(italic.pixels, plain.pixels);
  EXPECT_EQ(italic.lineCount, 1);
}

}  // namespace

namespace {

TEST(TextLayout, JustifyStretchesEveryLineButTheLast) {
  TextFormat f;
  f.size = 16;
  f.fieldWidth = 200;
  f.align = TextFormat::Align::Justify;
  auto img = TextLayout::render("one two three four five six seven eight nine ten eleven twelve thirteen", f);
  ASSERT_GE(img.lineCount, 3);
  const int lineH = img.height / img.lineCount;
  auto rowRight = [&](int line) {
    int right = -1;
    for (int y = line * lineH; y < (line + 1) * lineH && y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (img.pixels[y * img.width + x] >> 24) right = std::max(right, x);
    return right;
  };
  EXPECT_GE(rowRight(0), 200 - TextLayout::kGutter - 3);  // full lines end at the field's edge
  // The last line keeps its own width, as if aligned left.
  const std::string text = "one two three four five six seven eight nine ten eleven twelve thirteen";
  TextFormat plain = f;
  plain.fieldWidth = 0;
  auto last = TextLayout::render(TextLayout::lines(text, f).back(), plain);
  EXPECT_NEAR(rowRight(img.lineCount - 1), std::ceil(last.textWidth) + TextLayout::kGutter, 2);
  EXPECT_EQ(TextLayout::alignFromName("JUSTIFY"), TextFormat::Align::Justify);
  EXPECT_EQ(TextLayout::alignFromName("end"), TextFormat::Align::Right);
}

}  // namespace

namespace {

// A text far past the largest picture is drawn only where it lands in the picture: what
// comes out is the picture of the part that fits, glyph for glyph, line for line.
TEST(TextLayout, OnlyWhatLandsInThePictureIsDrawn) {
  struct Case {
    const char* name;
    int size;
    std::string whole, fitting;
  };
  std::string manyLines, someLines;
  for (int i = 0; i < 20000; ++i) manyLines += "Wide line of text\n";
  for (int i = 0; i < 60; ++i) someLines += "Wide line of text\n";
  const Case cases[] = {
      {"oneLongLine", 1000000, std::string(1000000, 'W'), std::string(12, 'W')},
      {"manyLines", 100, manyLines, someLines},
  };
  for (const Case& c : cases) {
    TextFormat f;
    f.size = c.size;
    const auto whole = TextLayout::render(c.whole, f);
    const auto fitting = TextLayout::render(c.fitting, f);
    ASSERT_EQ(std::max(whole.width, whole.height), 4096) << c.name;  // the picture is at its limit
    ASSERT_EQ(whole.width, fitting.width) << c.name;
    ASSERT_EQ(whole.height, fitting.height) << c.name;
    EXPECT_TRUE(whole.pixels == fitting.pixels) << c.name;
    EXPECT_GT(whole.textWidth + whole.textHeight, fitting.textWidth + fitting.textHeight) << c.name;
  }
}

}  // namespace
