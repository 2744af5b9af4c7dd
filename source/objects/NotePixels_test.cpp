// Pixel tests of the gameplay shaders under a real GL window (Xvfb): lane palettes on a
// sheet's paint layers, a palette-coloured note, a splash sheet held as tiles, and a
// run-time shader from a mod file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "backend/Paths.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "tests/support/GameplayFixture.h"
#include "objects/Note.h"
#include "objects/PixelSplashShaderRef.h"
#include "objects/StrumNote.h"
#include "openfl/display/BitmapData.h"
#include "openfl/render/PngCodec.h"
#include "openfl/render/RenderContext.h"
#include "runtime/sys/Sandbox.h"
#include "shaders/RGBPalette.h"
#include "tests/support/GLWindow.h"
#include "vortalua/BopkinLua.h"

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

// The splash shader snaps its coordinate to cells of openfl_TextureSize. A splash sheet
// read from a file is held on the card as tiles; drawn smoothed and scaled through the
// shader with cells of one texel, it shows what a copy held whole shows, and stays tiled.
// Larger cells reach past a tile: the sheet then goes to the card whole, drawn the same.
TEST_F(GameplayPixels, ASplashSheetHeldAsTilesDrawsThroughTheSplashShaderAsWhole) {
  const int w = 320, h = 256;
  auto sheet = runtime::make<openfl::display::BitmapData>(w, h, true, 0);
  for (int y = 40; y < 200; ++y)
    for (int x = 30; x < 150; ++x)
      sheet->setPixel32(x, y, 0xFF000000u | uint32_t(x * 5 % 256) << 16 | uint32_t(y * 3 % 256) << 8 | 0x40);
  sheet->fillRect(openfl::geom::Rectangle(200, 64, 96, 128), 0x80FF8000);
  const auto dir = std::filesystem::temp_directory_path() / "vorta-splash-tiles";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "splashes.png").string();
  std::string error;
  ASSERT_TRUE(openfl::render::PngCodec::encodeFile(path, w, h, sheet->pixelData(), error)) << error;
  auto loaded = openfl::display::BitmapData::fromFile(path);
  ASSERT_TRUE(loaded);
  auto whole = loaded->clone();  // made in memory: it cannot be read again, so it is held whole

  auto splash = [](const Ref<openfl::display::BitmapData>& b, double x) {
    auto s = runtime::make<FlxSprite>(x, 10);
    s->loadGraphic(Dynamic(b));
    s->antialiasing = true;
    s->origin->set(0, 0);
    s->scale->set(1.6, 1.6);  // no pixel centre falls on a texel's edge
    objects::PixelSplashShaderRef colours;
    colours.shader->setUniform("r", {0, 1, 0});
    colours.shader->setUniform("g", {0, 0, 1});
    colours.shader->setUniform("b", {1, 0, 0});
    s->shader = colours.shader;
    return s;
  };
  auto tiled = splash(loaded, 10), held = splash(whole, 610);
  // Pixels of the two drawings (left at x 10, right at x 610) that differ.
  auto differing = [&] {
    std::vector<uint32_t> left, right;
    auto& context = openfl::render::RenderContext::instance();
    EXPECT_TRUE(context.readPixels(nullptr, 10, 10, 512, 410, left));
    EXPECT_TRUE(context.readPixels(nullptr, 610, 10, 512, 410, right));
    int count = 0;
    for (size_t i = 0; i < left.size() && i < right.size(); ++i)
      for (int shift : {0, 8, 16, 24})
        if (std::abs(int(left[i] >> shift & 0xFF) - int(right[i] >> shift & 0xFF)) > 2) {
          ++count;
          break;
        }
    return count;
  };
  for (double block : {1.0, 6.0}) {
    SCOPED_TRACE(block);
    for (FlxSprite* s : {tiled.get(), held.get()})
      static_cast<objects::PixelSplashShader*>(s->shader.get())->setUniform("uBlocksize", {block, block});
    frame({tiled.get(), held.get()});
    EXPECT_EQ(loaded->texture()->tiled(), block == 1);
    EXPECT_FALSE(whole->texture()->tiled());
    EXPECT_EQ(differing(), 0);
    EXPECT_PIXEL(10 + 400, 10 + 160, 0x008040);  // the orange block, its colours turned
  }
  std::filesystem::remove_all(dir);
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

  // Programs are kept by their sources for the process: every run brings a new text.
  static int run = 0;
  auto broken = runtime::make<flixel::addons::display::FlxRuntimeShader>(
      *backend::Paths::getTextFromFile("shaders/broken.frag") + "\n// " + std::to_string(++run) + "\n");
  auto t = layers(100, 200);
  t->shader = broken;
  frame({t.get()});
  EXPECT_PIXEL(105, 205, 0xFF0000);  // the default program draws it
  EXPECT_TRUE(traced({"Error compiling fragment"}));
}

// A mod's shader that does not compile is named by its file in the driver's line, once.
TEST_F(GameplayPixels, AModShaderThatDoesNotCompileIsNamedByItsFile) {
  // Programs are kept by their sources for the process: every run writes a new text.
  static int run = 0;
  write("mods/shaders/murk.frag", "#pragma header\nvoid main() { gl_FragColor = murk; }\n// " +
                                      std::to_string(++run) + "\n");
  const std::filesystem::path previousRoot = runtime::sys::Sandbox::root();
  runtime::sys::Sandbox::setRoot(std::filesystem::current_path());  // the mod's files are the game's here
  const Dynamic sources = vortalua::BopkinLua::findShaderSources("murk");
  runtime::sys::Sandbox::setRoot(previousRoot);
  auto* pair = sources.as<runtime::ArrayBase>();
  ASSERT_TRUE(pair);
  auto shader = runtime::make<flixel::addons::display::FlxRuntimeShader>(pair->at(0).toString());
  auto s = layers(100, 100);
  s->shader = shader;
  frame({s.get()});
  frame({s.get()});
  EXPECT_PIXEL(105, 105, 0xFF0000);  // drawn with the default program, as before
  const auto told = std::count_if(traces.begin(), traces.end(), [](const std::string& line) {
    return line.starts_with("Error compiling fragment shader of mods/shaders/murk.frag: ");
  });
  EXPECT_EQ(told, 1);
}

}  // namespace
