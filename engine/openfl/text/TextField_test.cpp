/*
 * Checks text fields and font registration, from C++ and through the script binding. The field
 * tests lean on layout being lazy: they set properties first, then call a getter that lays out,
 * then look at the box, the position or the render count. The window test draws a field through
 * the stage and counts colours in the pixels read back. TestGameFont, registered at the end as a
 * script class, stands for a font declared by a game.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "lime/text/Font.h"
#include "openfl/Lib.h"
#include "openfl/display/Sprite.h"
#include "openfl/render/RenderContext.h"
#include "openfl/text/Font.h"
#include "openfl/text/TextField.h"
#include "openfl/text/TextFormat.h"
#include "runtime/ClassBuilder.h"
#include "tests/fixtures/textsound/GameFont.h"
#include "tests/runtime/ScriptCalls.h"
#include "tests/support/GLWindow.h"
#include "tests/fixtures/textsound/ScreenBlock.h"

namespace {

using openfl::text::TextField;
using openfl::text::TextFormat;
using runtime::Dynamic;

const std::string kGameFont = textsound::gameFont("komikah.ttf");

// A font class as the game declares its fonts: it sets the name and the file.
class TestGameFont : public openfl::text::Font {
  VORTA_CLASS(TestGameFont)
  TestGameFont() : Font("Komika Hand", kGameFont) {}
};

// The rightmost column holding a pixel that is not fully transparent, or -1 for an empty picture.
int inkRight(const openfl::display::BitmapData& b) {
  int right = -1;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x)
      if (b.getPixel32(x, y) >> 24) right = std::max(right, x);
  return right;
}

TEST(TextField, AutoSizeFitsTheTextAndKeepsTheAnchoredEdge) {
  auto t = runtime::make<TextField>();
  EXPECT_DOUBLE_EQ(t->getWidth(), 100);  // a fixed box at first
  EXPECT_DOUBLE_EQ(t->getHeight(), 100);
  t->setDefaultTextFormat(TextFormat(std::string("_sans"), 14.0, 0xFFFFFF));
  t->setText("FPS: 60\nMemory: 512 MB\n");
  t->setAutoSize("left");
  t->x = 10;
  // The fitted box is the text size rounded up plus 4 pixels in each direction.
  EXPECT_NEAR(t->getWidth(), std::ceil(t->textWidth()) + 4, 0.5);
  EXPECT_NEAR(t->getHeight(), std::ceil(t->textHeight()) + 4, 0.5);
  EXPECT_EQ(t->x, 10);  // left edge kept
  const double w = t->getWidth();

  auto right = runtime::make<TextField>();
  right->setText(t->getText());
  right->setDefaultTextFormat(TextFormat(std::string("_sans"), 14.0));
  // The box is still 100 wide here, so the right edge to keep is 500 + 100 = 600. The order of the
  // setters does not matter, because x moves only when the width is read below.
  right->x = 500;
  right->setAutoSize("right");
  const double rightWidth = right->getWidth();  // lays out, moving x
  EXPECT_NEAR(rightWidth, w, 0.5);
  EXPECT_NEAR(right->x + rightWidth, 600, 0.5);  // right edge of the 100-pixel box kept
}

TEST(TextField, FixedBoxWrapsAndColourChangesRedrawOnlyThen) {
  auto t = runtime::make<TextField>();
  t->setWordWrap(true);
  t->setWidth(80);
  t->setText("several words that cannot fit on one line");
  // More than 36 pixels at the default size of 12 means that the words took several lines.
  EXPECT_GT(t->textHeight(), 3 * 12);
  EXPECT_LT(inkRight(*t->bitmap()), 80);
  // The bitmap() call above left the picture up to date, so the count starts from a settled field.
  // The first colour change makes it stale, the repeated one does nothing, and two reads then cost
  // one render.
  const int renders = t->renderCount();
  t->setTextColor(0xFF0000);
  t->setTextColor(0xFF0000);
  t->bitmap();
  t->bitmap();
  EXPECT_EQ(t->renderCount(), renders + 1);
  EXPECT_EQ(t->getTextColor(), 0xFF0000);
  // The default format read back is a copy.
  t->getDefaultTextFormat()->color = 0x00FF00;
  EXPECT_EQ(t->getTextColor(), 0xFF0000);
}

TEST(TextField, RegisteredFontClassesAreFoundByTheirName) {
  // The class itself is passed, not an object, so this covers the path where registerFont creates
  // the instance to learn its name and file.
  ASSERT_TRUE(openfl::text::Font::registerFont(Dynamic(runtime::ClassValue::find("test.TestGameFont"))));
  EXPECT_EQ(lime::text::Font::find("Komika Hand")->path, kGameFont);
  auto fonts = openfl::text::Font::enumerateFonts();
  ASSERT_FALSE(fonts.empty());
  EXPECT_EQ(fonts.back()->name, "Komika Hand");
  // Something that is not a font is refused.
  EXPECT_FALSE(openfl::text::Font::registerFont(Dynamic(runtime::ClassValue::find("openfl.text.TextField"))));

  // Both fields hold the same words at the same size, and only b changes its font, so different
  // widths show that the registered file was really used.
  auto a = runtime::make<TextField>(), b = runtime::make<TextField>();
  a->setText("Same words");
  b->setText("Same words");
  b->setDefaultTextFormat(TextFormat(std::string("Komika Hand")));
  EXPECT_NE(a->textWidth(), b->textWidth());
}

TEST(TextField, ScriptsSetFormatsAndText) {
  using namespace runtime::testing;
  Dynamic t = construct("openfl.text.TextField");
  // The arguments are font, size and colour by position; the rest keep their null defaults, which
  // is why bold reads as null below.
  Dynamic fmt = construct("openfl.text.TextFormat", {Dynamic("_sans"), Dynamic(14), Dynamic(0x00FF00)});
  EXPECT_EQ(fmt.get("size").toInt(), 14);
  EXPECT_TRUE(fmt.get("bold").isNull());  // unset stays null
  t.set("defaultTextFormat", fmt);
  t.set("autoSize", runtime::ClassValue::find("openfl.text.TextFieldAutoSize")->getField("LEFT"));
  t.set("text", Dynamic("FPS: 1"));
  t.set("selectable", Dynamic(false));
  EXPECT_EQ(t.get("textColor").toInt(), 0x00FF00);
  EXPECT_EQ(t.get("length").toInt(), 6);
  EXPECT_GT(t.get("width").toFloat(), 20);
  EXPECT_EQ(t.get("defaultTextFormat").get("font").toString(), "_sans");
}

// Under Xvfb: a text field on the stage is drawn over what the cameras drew.
TEST(TextFieldWindow, TheStageDrawsTextOverTheFrame) {
  VORTA_NEED_GL_WINDOW();
  auto& ctx = openfl::render::RenderContext::instance();
  ctx.beginFrame(1280, 720);
  // Half blue becomes 0x80 in an 8-bit channel, the value counted as background further down.
  ctx.clear(nullptr, 0.f, 0.f, 0.5f, 1.f);  // what the cameras left: dark blue
  auto t = runtime::make<TextField>();
  t->setDefaultTextFormat(TextFormat(std::string("_sans"), 32.0, 0xFFFF00));
  t->setAutoSize("left");
  t->setText("FPS: 60");
  t->x = 10;
  t->y = 3;
  openfl::Lib::current()->addChild(t.get());
  openfl::Lib::stage()->render();
  auto px = textsound::screenBlock(0, 0, 200, 60);
  // The current sprite is shared by the whole process, so the field is taken off again before the
  // checks.
  openfl::Lib::current()->removeChild(t.get());
  int yellow = 0, blue = 0;
  // Starts far above any column, so a frame without yellow fails the upper bound below as well.
  int left = 1 << 30;
  for (size_t i = 0; i < px.size(); ++i) {
    // Only pure text colour counts; smoothed glyph edges blend with the blue and match neither
    // test. The block is 200 pixels wide and stored row by row, so i % 200 is the column: index
    // 415 lies in column 15.
    if ((px[i] & 0xFFFFFF) == 0xFFFF00) {
      ++yellow;
      left = std::min(left, static_cast<int>(i % 200));
    }
    if ((px[i] & 0xFFFFFF) == 0x000080) ++blue;
  }
  EXPECT_GT(yellow, 100);
  EXPECT_GT(blue, 5000);
  EXPECT_GE(left, 10);  // starts at the field's x
  // Leaves a few pixels for the margin and the space before the first letter.
  EXPECT_LE(left, 16);
}

}  // namespace

VORTA_REGISTER(TestGameFont, "test.TestGameFont", openfl::text::Font) { b.ctor<>(); }
