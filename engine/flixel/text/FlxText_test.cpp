#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "tests/fixtures/textsound/GameFont.h"
#include "lime/text/Font.h"
#include "openfl/Lib.h"
#include "openfl/display/BitmapData.h"
#include "openfl/render/RenderContext.h"
#include "openfl/text/TextField.h"
#include "runtime/EnumType.h"
#include "runtime/Trace.h"
#include "tests/runtime/ScriptCalls.h"
#include "tests/support/GLWindow.h"
#include "tests/fixtures/textsound/ScreenBlock.h"

namespace {

using flixel::FlxG;
using flixel::text::FlxText;
using flixel::text::FlxTextBorderStyle;
using runtime::Dynamic;
using runtime::Ref;

const std::string kGameFont = textsound::gameFont("vcr.ttf");

struct Ink {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  bool any() const { return right >= 0; }
};
// Where a predicate holds over a straight-ARGB picture.
template <class Pred>
Ink inkOf(const std::vector<uint32_t>& px, int width, Pred pred) {
  Ink ink;
  for (size_t i = 0; i < px.size(); ++i)
    if (pred(px[i])) {
      int x = static_cast<int>(i % width), y = static_cast<int>(i / width);
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
      ink.top = std::min(ink.top, y);
      ink.bottom = std::max(ink.bottom, y);
    }
  return ink;
}
// The text's own bitmap (made now if the text changed), straight ARGB.
std::vector<uint32_t> bitmapOf(FlxText& t) {
  t.drawFrame();
  const auto* b = t.getGraphic()->bitmap.get();
  std::vector<uint32_t> px;
  for (int y = 0; y < b->height(); ++y)
    for (int x = 0; x < b->width(); ++x) px.push_back(b->getPixel32(x, y));
  return px;
}
bool opaque(uint32_t argb) { return argb >> 24 > 0x80; }

TEST(FlxText, AutomaticWidthFollowsTheTextAndAFieldWidthWraps) {
  auto t = runtime::make<FlxText>(10, 20, 0, "Hello", 16);
  EXPECT_TRUE(t->getAutoSize());
  EXPECT_FALSE(t->getWordWrap());
  EXPECT_DOUBLE_EQ(t->getWidth(), std::ceil(t->textWidth()) + 4);
  EXPECT_DOUBLE_EQ(t->getFieldWidth(), t->getWidth());  // the inner field's width
  const double oneLine = t->getHeight();
  EXPECT_NEAR(oneLine, t->textHeight() + 4, 1);

  t->setText("one two three four five six");
  t->setFieldWidth(90);
  EXPECT_TRUE(t->getWordWrap());
  EXPECT_DOUBLE_EQ(t->getWidth(), 90);
  EXPECT_GE(t->getHeight(), 3 * (oneLine - 4));
  // Every wrapped line fits inside the field.
  Ink ink = inkOf(bitmapOf(*t), t->getGraphic()->bitmap->width(), opaque);
  EXPECT_LT(ink.right, 90);

  t->setFieldWidth(0);  // back to one line as wide as the text
  EXPECT_NEAR(t->getHeight(), oneLine, 1);
  EXPECT_GT(t->getWidth(), 150);
}

TEST(FlxText, SettersOnlyMarkTheTextAndItRendersOnceWhenDrawnOrMeasured) {
  auto t = runtime::make<FlxText>(0, 0, 200, "Score: 0", 24);
  const int start = t->renderCount();
  t->setText("Score: 100");
  t->setFontSize(32);
  t->setAlignment("center");
  t->setBorderStyles(FlxTextBorderStyle::OUTLINE, 0xFF000000, 2);
  EXPECT_EQ(t->renderCount(), start);
  t->getHeight();
  EXPECT_EQ(t->renderCount(), start + 1);
  t->setText("Score: 100");  // the same again changes nothing
  t->setFontSize(32);
  t->setFieldWidth(200);
  t->drawFrame();
  t->getWidth();
  EXPECT_EQ(t->renderCount(), start + 1);
  t->drawFrame(true);
  EXPECT_EQ(t->renderCount(), start + 2);
}

TEST(FlxText, AlignmentPlacesEachLineInTheField) {
  struct Case {
    const char* align;
    double expectedCentre;  // of the ink, in field pixels
  };
  auto t = runtime::make<FlxText>(0, 0, 400, "Mid", 20);
  Ink left, centre, right;
  for (auto [align, ink] : {std::pair<const char*, Ink*>{"left", &left}, {"center", &centre}, {"right", &right}}) {
    t->setAlignment(align);
    t->drawFrame();
    *ink = inkOf(bitmapOf(*t), t->getGraphic()->bitmap->width(), opaque);
    ASSERT_TRUE(ink->any()) << align;
  }
  EXPECT_LE(left.left, 4);
  EXPECT_NEAR((centre.left + centre.right) / 2.0, 200, 4);
  EXPECT_GE(right.right, 392);
  EXPECT_EQ(t->getAlignment(), "right");
  t->setAlignment("CENTER");  // names in any case
  EXPECT_EQ(t->getAlignment(), "center");
  t->setAlignment("sideways");  // unknown: left
  EXPECT_EQ(t->getAlignment(), "left");
}

TEST(FlxText, OutlineLiesOutsideTheTextBoxInTheBorderColour) {
  auto t = runtime::make<FlxText>(0, 0, 0, "O", 32);
  t->setFont(kGameFont);
  const double plainW = t->getWidth(), plainH = t->getHeight();
  t->setBorderStyles(FlxTextBorderStyle::OUTLINE, 0xFF000000, 3);
  // The box and the hitbox stay the text's; the bitmap grows by the border on each side.
  EXPECT_DOUBLE_EQ(t->getWidth(), plainW);
  EXPECT_DOUBLE_EQ(t->getHeight(), plainH);
  EXPECT_EQ(t->getGraphic()->bitmap->width(), plainW + 6);
  EXPECT_EQ(t->getFrame()->offset->x, -3);

  auto px = bitmapOf(*t);
  const int w = t->getGraphic()->bitmap->width();
  Ink white = inkOf(px, w, [](uint32_t p) { return p == 0xFFFFFFFFu; });
  Ink black = inkOf(px, w, [](uint32_t p) { return p == 0xFF000000u; });
  ASSERT_TRUE(white.any());
  ASSERT_TRUE(black.any());
  // The black ring reaches about the border size past the white letter on every side.
  EXPECT_NEAR(white.left - black.left, 3, 1);
  EXPECT_NEAR(black.right - white.right, 3, 1);
  EXPECT_NEAR(white.top - black.top, 3, 1);
  EXPECT_NEAR(black.bottom - white.bottom, 3, 1);

  // A shadow only goes down and right; a transparent border draws nothing.
  t->setBorderStyles(FlxTextBorderStyle::SHADOW, 0xFF000000, 2);
  px = bitmapOf(*t);
  white = inkOf(px, t->getGraphic()->bitmap->width(), [](uint32_t p) { return p == 0xFFFFFFFFu; });
  black = inkOf(px, t->getGraphic()->bitmap->width(), [](uint32_t p) { return p == 0xFF000000u; });
  EXPECT_NEAR(black.right - white.right, 2, 1);
  EXPECT_GT(black.left, white.left);
  EXPECT_NEAR(black.bottom - white.bottom, 2, 1);
  t->setBorderStyles(FlxTextBorderStyle::OUTLINE, 0x00000000, 2);
  px = bitmapOf(*t);
  EXPECT_FALSE(
      inkOf(px, t->getGraphic()->bitmap->width(), [](uint32_t p) { return (p & 0xFFFFFF) == 0 && p >> 24; }).any());
}

TEST(FlxText, SetFormatAppliesEverythingAndResetsTheBorderSize) {
  auto t = runtime::make<FlxText>(300, 16, 0, "", 8);
  t->setBorderSize(4);
  t->setFormat(kGameFont, 16, int(0xFFFF0000), "right", FlxTextBorderStyle::OUTLINE, 0xFF000000);
  EXPECT_EQ(t->getFontSize(), 16);
  EXPECT_EQ(t->getColor(), 0xFF0000);
  EXPECT_EQ(t->getAlignment(), "right");
  EXPECT_EQ(t->getBorderStyle(), FlxTextBorderStyle::OUTLINE);
  EXPECT_EQ(t->getBorderColor(), 0xFF000000u);
  EXPECT_DOUBLE_EQ(t->getBorderSize(), 1);
  // The text colour is drawn into the bitmap; the sprite is not tinted by it.
  EXPECT_DOUBLE_EQ(t->colorTransform->greenMultiplier, 1);
  t->setText("A");
  auto px = bitmapOf(*t);
  EXPECT_TRUE(inkOf(px, t->getGraphic()->bitmap->width(), [](uint32_t p) { return p == 0xFFFF0000u; }).any());
}

TEST(FlxText, FontsByPathOrFamilyAndAMissingOneFallsBack) {
  auto t = runtime::make<FlxText>(0, 0, 0, "Wide words", 20);
  const double defaultWidth = t->getWidth();
  lime::text::Font::registerFont("VCR OSD Mono", kGameFont);
  t->setFont(kGameFont);
  EXPECT_EQ(t->getFont(), "VCR OSD Mono");  // the registered family of that file
  EXPECT_NE(t->getWidth(), defaultWidth);
  t->setFont("");
  EXPECT_DOUBLE_EQ(t->getWidth(), defaultWidth);

  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  // A font is told missing once for the process: every run asks for another.
  static int run = 0;
  const std::string missing = "mods/nowhere/fonts/missing" + std::to_string(++run) + ".ttf";
  t->setFont(missing);
  EXPECT_DOUBLE_EQ(t->getWidth(), defaultWidth);  // drawn in the default font
  t->setText("again");
  t->drawFrame();
  runtime::setTraceSink({});
  EXPECT_EQ(lines.size(), 1u) << "one trace line however often it is drawn";
  EXPECT_EQ(t->getFont(), missing);
}

TEST(FlxText, LetterSpacingWidensEachGapBetweenCharacters) {
  auto t = runtime::make<FlxText>(0, 0, 0, "spacing", 20);
  const double plain = t->textWidth();
  t->setLetterSpacing(3);
  EXPECT_NEAR(t->textWidth(), plain + 6 * 3, 0.01);  // seven letters, six gaps
  EXPECT_DOUBLE_EQ(t->getWidth(), std::ceil(t->textWidth()) + 4);
}

TEST(FlxText, Utf8AndLineBreaks) {
  auto t = runtime::make<FlxText>(0, 0, 0, "é ü ñ", 20);
  EXPECT_GT(t->textWidth(), 20);
  const double one = t->textHeight();
  t->setText("a\nb\nc");
  EXPECT_NEAR(t->textHeight(), 3 * one, 1);
  t->setText("");
  EXPECT_GT(t->getHeight(), 0);  // an empty text keeps a line's height
}

TEST(FlxText, ScriptsBuildAndFormatTexts) {
  using namespace runtime::testing;
  Dynamic t = construct("flixel.text.FlxText", {Dynamic(50), Dynamic(0), Dynamic(400), Dynamic("hi"), Dynamic(24)});
  ASSERT_TRUE(t.as<FlxText>());
  EXPECT_EQ(t.get("text").toString(), "hi");
  EXPECT_EQ(t.get("size").toInt(), 24);
  EXPECT_DOUBLE_EQ(t.get("fieldWidth").toFloat(), 400);
  Dynamic outline = runtime::EnumType::find("flixel.text.FlxTextBorderStyle")->getField("OUTLINE");
  callOn(t, "setFormat",
         {Dynamic(kGameFont), Dynamic(32), Dynamic(int(0xFFFFFFFF)), Dynamic("center"), outline,
          Dynamic(int(0xFF000000))});
  t.set("borderSize", Dynamic(2.4));
  EXPECT_EQ(t.as<FlxText>()->getBorderStyle(), FlxTextBorderStyle::OUTLINE);
  EXPECT_EQ(t.get("borderStyle").toString(), outline.toString());
  EXPECT_EQ(t.get("borderColor").toInt(), int(0xFF000000));
  EXPECT_EQ(t.get("alignment").toString(), "center");
  EXPECT_DOUBLE_EQ(t.get("borderSize").toFloat(), 2.4);
  t.set("text", Dynamic());  // null reads as empty
  EXPECT_EQ(t.get("text").toString(), "");
  t.set("size", Dynamic(20.9));  // whole points
  EXPECT_EQ(t.get("size").toInt(), 20);
  EXPECT_EQ(runtime::ClassValue::find("flixel.text.FlxTextAlign")->getField("LEFT").toString(), "left");
}

// A frame of the game: the state's texts go to the cameras, then the display list
// (the frame-rate counter's text field) is drawn over all of them.
TEST(FlxTextInGame, TheDisplayListIsDrawnAfterTheCameras) {
  auto game = runtime::make<flixel::FlxGame>(1280, 720);
  auto label = runtime::make<FlxText>(10, 10, 0, "in the state", 16);
  game->state()->add(label.get());
  auto counter = runtime::make<openfl::text::TextField>();
  counter->setText("FPS: 60");
  openfl::Lib::current()->addChild(counter.get());
  game->step(1);
  const auto& calls = openfl::render::RenderContext::instance().drawCalls();
  openfl::Lib::current()->removeChild(counter.get());
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls.back().texture, counter->bitmap()->texture());
  bool labelDrawn = false;
  for (size_t i = 0; i + 1 < calls.size(); ++i)
    labelDrawn |= calls[i].texture == label->getGraphic()->bitmap->texture();
  EXPECT_TRUE(labelDrawn);
  game->destroy();
}

// Under Xvfb: the real renderer puts an outlined text in the game's font on screen.
TEST(FlxTextWindow, OutlinedTextShowsOnScreenWithItsBounds) {
  VORTA_NEED_GL_WINDOW();
  FlxG::cameras().reset();
  FlxG::cameras().main()->bgColor = int(0xFF204080);
  auto t = runtime::make<FlxText>(100, 200, 0, "VORTA", 48);
  t->setFormat(kGameFont, 48, int(0xFFFFFFFF), "left", FlxTextBorderStyle::OUTLINE, 0xFF000000);
  t->setBorderSize(3);
  FlxG::cameras().beginDraw();
  t->draw();
  FlxG::cameras().endDraw();
  const int x0 = 80, y0 = 180, w = static_cast<int>(t->getWidth()) + 40, h = static_cast<int>(t->getHeight()) + 40;
  auto px = textsound::screenBlock(x0, y0, w, h);
  ASSERT_EQ(px.size(), size_t(w) * h);
  auto near = [](uint32_t a, uint32_t b) {
    for (int s = 0; s < 32; s += 8)
      if (std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)) > 8) return false;
    return true;
  };
  Ink white = inkOf(px, w, [&](uint32_t p) { return near(p, 0xFFFFFFFF); });
  Ink black = inkOf(px, w, [&](uint32_t p) { return near(p, 0xFF000000); });
  ASSERT_TRUE(white.any());
  ASSERT_TRUE(black.any());
  // The letters sit inside the text box at (100, 200), the outline just around them.
  EXPECT_GE(white.left + x0, 100);
  EXPECT_LE(white.right + x0, 100 + t->getWidth());
  EXPECT_GE(white.top + y0, 200);
  EXPECT_LE(white.bottom + y0, 200 + t->getHeight());
  EXPECT_NEAR(white.left - black.left, 3, 1);
  EXPECT_NEAR(black.bottom - white.bottom, 3, 1);
  // Outside the outline the camera's background shows.
  EXPECT_TRUE(near(px[0], 0xFF204080));
  FlxG::cameras().reset();
}

}  // namespace

namespace {

// A text past the length cap keeps its first characters, whole (never half of one), with
// one line for the text object; a long credits roll is kept as it is.
TEST(FlxText, ATextPastItsCapIsCutWithOneLineAndACreditsRollIsKept) {
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  std::string credits;
  for (int i = 0; i < 600; ++i) credits += "Art, charts and music by the helper number " + std::to_string(i) + "\n";
  auto kept = runtime::make<FlxText>(0, 0, 600, credits, 16);
  EXPECT_EQ(kept->getText(), credits);
  // Two-byte characters: the cut falls between two of them.
  std::string accents;
  for (int i = 0; i < FlxText::maxLength + 10; ++i) accents += "\xC3\xA9";
  auto cut = runtime::make<FlxText>(0, 0, 0, accents, 1000000);
  EXPECT_EQ(cut->getText(), accents.substr(0, 2 * std::size_t(FlxText::maxLength)));
  cut->setText(accents + "more");
  EXPECT_EQ(cut->getText().size(), 2 * std::size_t(FlxText::maxLength));
  EXPECT_EQ(lines, (std::vector<std::string>{"a text of " + std::to_string(accents.size()) +
                                             " bytes was cut to its first 100000 characters"}));
  EXPECT_LE(cut->getWidth(), 4096);
  EXPECT_LE(cut->getHeight(), 4096);
  runtime::setTraceSink({});
}

}  // namespace
