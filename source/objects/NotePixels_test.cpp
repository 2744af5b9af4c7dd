// Pixel tests of the gameplay shaders under a real GL window (Xvfb): lane palettes on a
// sheet's paint layers, a palette-coloured note, and a run-time shader from a mod file.
#include <gtest/gtest.h>

#include "backend/Paths.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "tests/support/GameplayFixture.h"
#include "objects/Note.h"
#include "objects/StrumNote.h"
#include "openfl/display/BitmapData.h"
#include "shaders/RGBPalette.h"
#include "tests/support/GLWindow.h"

namespace {

using flixel::FlxG;
using flixel::FlxSprite;
using runtime::Dynamic;
using runtime::Ref;
using vorta::testing::nearRGB;
using vorta::testing::screenRGB;

#define EXPECT_PIXEL(x, y, rgb)                                                                                        \
  do {                                                                                                                 \
    const uint32_t got_ = screenRGB(x, y);                                                                             \
    EXPECT_TRUE(nearRGB(got_, rgb)) << "pixel (" << (x) << ", " << (y) << ") is " << std::hex << got_ << ", expected " \
                                    << (rgb);                                                                          \
  } while (0)

// A 30 x 10 sprite painted in its three layers: red, green and blue thirds.
Ref<FlxSprite> layers(double x, double y) {
  auto b = runtime::make<openfl::display::BitmapData>(30, 10, true, 0xFFFF0000);
  b->fillRect(openfl::geom::Rectangle(10, 0, 10, 10), 0xFF00FF00);
  b->fillRect(openfl::geom::Rectangle(20, 0, 10, 10), 0xFF0000FF);
  auto s = runtime::make<FlxSprite>(x, y);
  s->loadGraphic(Dynamic(b));
  return s;
}

class GameplayPixels : public objects::testing::GameplayFolder {
 protected:
  void SetUp() override {
    GameplayFolder::SetUp();
    VORTA_NEED_GL_WINDOW();
    FlxG::cameras().reset();
  }
  static void frame(const std::vector<FlxSprite*>& sprites) {
    FlxG::cameras().beginDraw();
    for (FlxSprite* s : sprites) s->draw();
    FlxG::cameras().endDraw();
  }
};

TEST_F(GameplayPixels, PaletteRepaintsEachLayer) {
  auto identity = layers(100, 100);
  auto plain = runtime::make<shaders::RGBPalette>();
  identity->shader = plain->shader;
  auto painted = layers(100, 200);
  auto palette = runtime::make<shaders::RGBPalette>();
  palette->set_r(int(0xFF336699));
  palette->set_g(int(0xFFFFCC00));
  palette->set_b(int(0xFF102030));
  painted->shader = palette->shader;
  auto half = layers(100, 300);
  auto weak = runtime::make<shaders::RGBPalette>();
  weak->set_r(int(0xFF000000));
  weak->set_mult(0.5);
  half->shader = weak->shader;
  frame({identity.get(), painted.get(), half.get()});
  EXPECT_PIXEL(105, 105, 0xFF0000);  // a new palette draws the sheet unchanged
  EXPECT_PIXEL(115, 105, 0x00FF00);
  EXPECT_PIXEL(125, 105, 0x0000FF);
  EXPECT_PIXEL(105, 205, 0x336699);
  EXPECT_PIXEL(115, 205, 0xFFCC00);
  EXPECT_PIXEL(125, 205, 0x102030);
  EXPECT_PIXEL(105, 305, 0x800000);  // half way from red to black
  EXPECT_PIXEL(150, 150, 0x000000);  // nothing drawn there
}

TEST_F(GameplayPixels, NoteHeadShowsItsLaneColour) {
  auto receptor = runtime::make<objects::StrumNote>(0, 0, 1, 1);
  receptor->x = 300;
  receptor->y = 200;
  auto note = runtime::make<objects::Note>(0, 1);
  note->followStrumNote(receptor.get(), 0, 1);
  note->antialiasing = false;
  frame({note.get()});
  // The head frame is pure red paint: it shows the lane's first colour, 0xFF00FFFF.
  const int cx = int(note->x + note->getWidth() / 2), cy = int(note->y + note->getHeight() / 2);
  EXPECT_PIXEL(cx, cy, 0x00FFFF);
  note->rgbShader->set_enabled(false);
  frame({note.get()});
  EXPECT_PIXEL(cx, cy, 0xFF0000);
  note->destroy();
}

TEST_F(GameplayPixels, RuntimeShaderFromAModFile) {
  auto text = backend::Paths::getTextFromFile("shaders/invert.frag");
  ASSERT_TRUE(text);
  auto shader = runtime::make<flixel::addons::display::FlxRuntimeShader>(*text);
  shader->setFloat("amount", 1);
  auto s = layers(100, 100);
  s->shader = shader;
  frame({s.get()});
  EXPECT_PIXEL(105, 105, 0x00FFFF);
  EXPECT_PIXEL(125, 105, 0xFFFF00);

  auto broken =
      runtime::make<flixel::addons::display::FlxRuntimeShader>(*backend::Paths::getTextFromFile("shaders/broken.frag"));
  auto t = layers(100, 200);
  t->shader = broken;
  frame({t.get()});
  EXPECT_PIXEL(105, 205, 0xFF0000);  // the default program draws it
  EXPECT_TRUE(traced({"Error compiling fragment"}));
}

}  // namespace
