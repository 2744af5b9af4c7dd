// Pixel tests: sprites drawn by the GL renderer into a real window (run under Xvfb),
// compared a few pixels at a time with a small tolerance.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/display/GraphicsShader.h"
#include "openfl/filters/ShaderFilter.h"
#include "openfl/render/PngCodec.h"
#include "runtime/Trace.h"
#include "tests/support/GLWindow.h"

namespace {

using flixel::FlxCamera;
using flixel::FlxG;
using flixel::FlxSprite;
using openfl::display::BitmapData;
using runtime::Dynamic;
using runtime::Ref;
using vorta::testing::nearRGB;
using vorta::testing::screenRGB;

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kBlack = 0, kWhite = 0xFFFFFF;

#define EXPECT_PIXEL(x, y, rgb)                                                                                        \
  do {                                                                                                                 \
    const uint32_t got_ = screenRGB(x, y);                                                                             \
    EXPECT_TRUE(nearRGB(got_, rgb)) << "pixel (" << (x) << ", " << (y) << ") is " << std::hex << got_ << ", expected " \
                                    << (rgb);                                                                          \
  } while (0)

Ref<FlxSprite> solid(double x, double y, int w, int h, uint32_t argb) {
  auto s = runtime::make<FlxSprite>(x, y);
  s->makeGraphic(w, h, int(argb), true);
  return s;
}

// A sprite whose left half is red and right half green.
Ref<FlxSprite> halves(double x, double y, int w, int h) {
  auto b = runtime::make<BitmapData>(w, h, true, 0xFFFF0000);
  b->fillRect(openfl::geom::Rectangle(w / 2, 0, w - w / 2, h), 0xFF00FF00);
  auto s = runtime::make<FlxSprite>(x, y);
  s->loadGraphic(Dynamic(b));
  return s;
}

class PixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VORTA_NEED_GL_WINDOW();
    FlxG::cameras().reset();
    cam = FlxG::camera();
  }
  void TearDown() override { runtime::setTraceSink({}); }
  void frame(const std::vector<FlxSprite*>& sprites) {
    FlxG::cameras().beginDraw();
    for (FlxSprite* s : sprites) s->draw();
    FlxG::cameras().endDraw();
    // Nothing the renderer asks of GL may be refused.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  }
  FlxCamera* cam = nullptr;
};

TEST_F(PixelTest, PlainRotatedScaledAndFlippedSprites) {
  auto plain = solid(100, 50, 20, 10, 0xFFFF0000);
  auto turned = solid(200, 100, 40, 10, 0xFF00FF00);
  turned->angle = 90;  // about its centre (220, 105): now 10 wide, 40 high
  auto big = solid(300, 100, 10, 10, 0xFF0000FF);
  big->scale->set(2, 2);  // about its centre: 295..315
  auto flipped = halves(400, 100, 20, 10);
  flipped->flipX = true;
  frame({plain.get(), turned.get(), big.get(), flipped.get()});
  EXPECT_PIXEL(105, 55, kRed);
  EXPECT_PIXEL(99, 55, kBlack);
  EXPECT_PIXEL(121, 55, kBlack);
  EXPECT_PIXEL(220, 88, kGreen);
  EXPECT_PIXEL(205, 105, kBlack);
  EXPECT_PIXEL(296, 96, kBlue);
  EXPECT_PIXEL(293, 105, kBlack);
  EXPECT_PIXEL(402, 105, kGreen);  // the right half now shows on the left
  EXPECT_PIXEL(417, 105, kRed);
}

TEST_F(PixelTest, RotatedAndTrimmedSheetFramesDrawUpright) {
  // An 8x4 picture stored a quarter turn clockwise as 4x8 at (0, 0): its top-left
  // quarter lands in the sheet's columns 2-3. A 2x2 trimmed frame at (8, 0) sits 2 right
  // and 1 down in a 6x4 box.
  auto sheet = runtime::make<BitmapData>(16, 8, true, 0);
  sheet->fillRect(openfl::geom::Rectangle(0, 0, 4, 8), 0xFFFF0000);
  sheet->fillRect(openfl::geom::Rectangle(2, 0, 2, 4), 0xFF00FF00);
  sheet->fillRect(openfl::geom::Rectangle(8, 0, 2, 2), 0xFF0000FF);
  const char* xml = R"(<TextureAtlas>
    <SubTexture name="turned" x="0" y="0" width="4" height="8" rotated="true"/>
    <SubTexture name="trimmed" x="8" y="0" width="2" height="2" frameX="-2" frameY="-1" frameWidth="6" frameHeight="4"/>
  </TextureAtlas>)";
  auto frames = flixel::graphics::frames::FlxAtlasFrames::fromSparrow(Dynamic(sheet), xml);
  auto turned = runtime::make<FlxSprite>(100, 100);
  turned->setFrames(frames);
  turned->setFrame(frames->getByName("turned"));
  auto trimmed = runtime::make<FlxSprite>(300, 100);
  trimmed->setFrames(frames);
  trimmed->setFrame(frames->getByName("trimmed"));
  for (FlxSprite* s : {turned.get(), trimmed.get()}) {
    s->origin->set(0, 0);
    s->scale->set(10, 10);
  }
  frame({turned.get(), trimmed.get()});
  EXPECT_PIXEL(110, 105, kGreen);  // the picture's top-left, upright
  EXPECT_PIXEL(135, 115, kGreen);
  EXPECT_PIXEL(145, 105, kRed);
  EXPECT_PIXEL(170, 135, kRed);
  EXPECT_PIXEL(181, 105, kBlack);  // 80 wide, 40 high
  EXPECT_PIXEL(110, 141, kBlack);
  EXPECT_PIXEL(315, 105, kBlack);  // the trim's empty margin
  EXPECT_PIXEL(325, 115, kBlue);
  EXPECT_PIXEL(338, 128, kBlue);
  EXPECT_PIXEL(341, 115, kBlack);
}

TEST_F(PixelTest, TintAlphaColourTransformAndClip) {
  auto tinted = solid(100, 200, 10, 10, 0xFFFFFFFF);
  tinted->setColor(0x00FF00);
  auto faded = solid(200, 200, 10, 10, 0xFFFF0000);
  faded->setAlpha(0.5);
  auto offset = solid(300, 200, 10, 10, 0xFF000000);
  offset->setColorTransform(1, 1, 1, 1, 255, 0, 128, 0);
  auto clipped = solid(400, 200, 20, 10, 0xFFFFFFFF);
  clipped->setClipRect(runtime::make<flixel::math::FlxRect>(0, 0, 5, 10).get());
  frame({tinted.get(), faded.get(), offset.get(), clipped.get()});
  EXPECT_PIXEL(105, 205, kGreen);
  EXPECT_PIXEL(205, 205, 0x800000);
  EXPECT_PIXEL(305, 205, 0xFF0080);
  EXPECT_PIXEL(402, 205, kWhite);
  EXPECT_PIXEL(408, 205, kBlack);
}

TEST_F(PixelTest, BlendModesCombineWithWhatIsBelow) {
  auto red = solid(100, 300, 20, 20, 0xFFFF0000);
  auto green = solid(110, 300, 20, 20, 0xFF00FF00);
  green->blend = openfl::display::BlendMode::ADD;
  auto white = solid(200, 300, 20, 20, 0xFFFFFFFF);
  auto tint = solid(210, 300, 20, 20, 0xFF0000FF);
  tint->blend = openfl::display::BlendMode::MULTIPLY;
  frame({red.get(), green.get(), white.get(), tint.get()});
  EXPECT_PIXEL(115, 310, 0xFFFF00);
  EXPECT_PIXEL(125, 310, kGreen);
  EXPECT_PIXEL(215, 310, kBlue);
  EXPECT_PIXEL(225, 310, kBlack);  // multiplied with the black background
}

TEST_F(PixelTest, ZoomedAndScrolledCamera) {
  cam->setZoom(2);
  cam->scroll->set(100, 0);
  auto s = solid(740, 360, 10, 10, 0xFFFF0000);  // on screen at 640, 360 before the zoom
  auto fixed = solid(0, 0, 10, 10, 0xFF00FF00);
  fixed->scrollFactor->set(0, 0);  // ignores the scroll, not the zoom
  frame({s.get(), fixed.get()});
  EXPECT_PIXEL(641, 361, kRed);
  EXPECT_PIXEL(658, 378, kRed);
  EXPECT_PIXEL(661, 365, kBlack);
  EXPECT_PIXEL(638, 365, kBlack);
  // (0, 0) zoomed about the centre lands at (-640, -360): off screen.
  EXPECT_PIXEL(5, 5, kBlack);
  cam->setZoom(0.5);
  frame({fixed.get()});
  EXPECT_PIXEL(321, 181, kGreen);  // 640 + (0 - 640) / 2
  EXPECT_PIXEL(327, 181, kBlack);
}

TEST_F(PixelTest, SmoothingPicksLinearOrNearestFiltering) {
  auto b = runtime::make<BitmapData>(2, 1, true, 0xFF000000);
  b->setPixel32(1, 0, 0xFFFFFFFF);
  auto sharp = runtime::make<FlxSprite>(100, 400);
  sharp->loadGraphic(Dynamic(b));
  sharp->origin->set(0, 0);
  sharp->scale->set(40, 20);
  auto smooth = runtime::make<FlxSprite>(200, 400);
  smooth->loadGraphic(Dynamic(b));
  smooth->origin->set(0, 0);
  smooth->scale->set(40, 20);
  smooth->antialiasing = true;
  frame({sharp.get(), smooth.get()});
  EXPECT_PIXEL(138, 410, kBlack);  // nearest: hard edge at 140
  EXPECT_PIXEL(141, 410, kWhite);
  const uint32_t mid = screenRGB(240, 410);
  EXPECT_GT(mid & 0xFF, 0x40u);  // linear: grey across the middle
  EXPECT_LT(mid & 0xFF, 0xC0u);
}

TEST_F(PixelTest, CameraBackgroundsWithAlphaLayerInOrder) {
  cam->bgColor = int(0xFF0000FF);
  auto top = runtime::make<FlxCamera>(100, 100, 200, 100);
  top->bgColor = int(0x80FF0000);
  FlxG::cameras().add(top.get(), false);
  frame({});
  EXPECT_PIXEL(50, 50, kBlue);
  EXPECT_PIXEL(150, 150, 0x80007F);
  EXPECT_PIXEL(301, 150, kBlue);  // the small camera covers only its rectangle
  // A half-transparent camera shows what is under it through all it draws.
  top->alpha = 0.5;
  top->bgColor = int(0xFFFFFFFF);
  frame({});
  EXPECT_PIXEL(150, 150, 0x8080FF);
}

TEST_F(PixelTest, CameraFilterShaderRedrawsTheWholeView) {
  auto invert = runtime::make<openfl::display::GraphicsShader>(R"(#pragma header
void main() {
  vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);
  gl_FragColor = vec4(1.0 - c.rgb, 1.0);
})");
  auto filters = runtime::make<runtime::Array>();
  filters->push(Dynamic(runtime::make<openfl::filters::ShaderFilter>(invert)));
  cam->setFilters(filters);
  auto s = solid(100, 100, 10, 10, 0xFFFF0000);
  frame({s.get()});
  EXPECT_PIXEL(5, 5, kWhite);
  EXPECT_PIXEL(105, 105, 0x00FFFF);
  // Two filters run one after the other: inverted twice is the original.
  filters->push(Dynamic(runtime::make<openfl::filters::ShaderFilter>(invert)));
  frame({s.get()});
  EXPECT_PIXEL(5, 5, kBlack);
  EXPECT_PIXEL(105, 105, kRed);
}

TEST_F(PixelTest, SpriteShaderParametersReachTheProgram) {
  auto shader = runtime::make<openfl::display::GraphicsShader>(R"(#pragma header
uniform vec3 tint;
uniform float gain;
uniform float weights[2];
uniform int channel;
uniform bool useExtra;
uniform sampler2D extra;
void main() {
  vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);
  vec3 outColor = tint * weights[1] * gain;
  if (channel == 2) outColor.b = 1.0;
  if (useExtra) outColor.g = texture2D(extra, vec2(0.5, 0.5)).g;
  gl_FragColor = vec4(outColor, 1.0) * c.a;
})");
  auto number = [](double v) { return Dynamic(v); };
  auto list = [&](std::initializer_list<double> values) {
    auto a = runtime::make<runtime::Array>();
    for (double v : values) a->push(number(v));
    return Dynamic(a);
  };
  shader->parameter("tint")->value = list({1, 0, 0});
  shader->parameter("weights")->value = list({0, 0.5});
  shader->parameter("gain")->value = list({1, 9, 9});  // extra values are left out
  shader->parameter("channel")->value = list({2});
  auto yes = runtime::make<runtime::Array>();
  yes->push(Dynamic(true));
  shader->parameter("useExtra")->value = Dynamic(yes);
  shader->input("extra")->input = runtime::make<BitmapData>(1, 1, true, 0xFF00FF00);
  auto s = solid(100, 100, 10, 10, 0xFFFFFFFF);
  s->shader = shader;
  frame({s.get()});
  EXPECT_PIXEL(105, 105, 0x80FFFF);
}

TEST_F(PixelTest, BrokenShaderIsReportedAndDrawsWithTheDefault) {
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  // Programs are kept by their sources for the process: every run brings a new text.
  static int run = 0;
  auto broken = runtime::make<openfl::display::GraphicsShader>("#pragma header\nvoid main() { this is not glsl }\n// " +
                                                               std::to_string(++run) + "\n");
  auto s = solid(100, 100, 10, 10, 0xFFFF0000);
  s->shader = broken;
  frame({s.get()});
  frame({s.get()});
  runtime::setTraceSink({});
  EXPECT_PIXEL(105, 105, kRed);
  int reports = 0;
  for (auto& l : lines) reports += l.find("Error compiling fragment shader") != std::string::npos;
  EXPECT_EQ(reports, 1);  // once, not every frame
}

TEST_F(PixelTest, TheGameAreaIsLetterboxedInAResizedWindow) {
  auto& backend = lime::app::Backend::instance();
  backend.resizeWindow(640, 480);
  int w = 0, h = 0;
  backend.drawableSize(w, h);
  if (w != 640 || h != 480) {
    backend.resizeWindow(1280, 720);
    GTEST_SKIP() << "the display did not resize the window";
  }
  cam->bgColor = int(0xFF0000FF);
  auto s = solid(0, 0, 20, 20, 0xFFFF0000);
  frame({s.get()});
  EXPECT_PIXEL(5, 55, kBlack);  // the bar above the game area (480 - 360) / 2 high
  EXPECT_PIXEL(5, 65, kRed);    // 20 game pixels are 10 window pixels
  EXPECT_PIXEL(12, 65, kBlue);
  EXPECT_PIXEL(5, 425, kBlack);
  // A camera with a filter draws through a framebuffer of the new size.
  auto filters = runtime::make<runtime::Array>();
  filters->push(
      Dynamic(runtime::make<openfl::filters::ShaderFilter>(runtime::make<openfl::display::GraphicsShader>())));
  cam->setFilters(filters);
  frame({s.get()});
  EXPECT_PIXEL(5, 65, kRed);
  EXPECT_PIXEL(12, 65, kBlue);
  EXPECT_PIXEL(635, 415, kBlue);
  EXPECT_PIXEL(5, 55, kBlack);
  backend.resizeWindow(1280, 720);
}

// Once the renderer is up, a picture read from a file goes to the graphics card as it
// loads and keeps no decoded copy; it still draws, and its pixels are read from the file
// again when asked for. Dropping its image afterwards (GPU caching) keeps what it draws.
TEST_F(PixelTest, AFilePictureGoesToTheCardAsItLoads) {
  frame({});
  const auto dir = std::filesystem::temp_directory_path() / "vorta-pixels-upload";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "halves.png").string();
  auto source = runtime::make<BitmapData>(20, 10, true, 0xFFFF0000);
  source->fillRect(openfl::geom::Rectangle(10, 0, 10, 10), 0xFF00FF00);
  std::string error;
  ASSERT_TRUE(openfl::render::PngCodec::encodeFile(path, 20, 10, source->pixelData(), error)) << error;

  auto loaded = BitmapData::fromFile(path);
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->holdsPixels());
  auto cached = BitmapData::fromFile(path);
  ASSERT_TRUE(cached);
  cached->disposeImage();
  EXPECT_FALSE(cached->readable());
  EXPECT_EQ(cached->getPixel32(15, 5), 0u);

  auto a = runtime::make<FlxSprite>(100, 300);
  a->loadGraphic(Dynamic(loaded));
  auto b = runtime::make<FlxSprite>(200, 300);
  b->loadGraphic(Dynamic(cached));
  frame({a.get(), b.get()});
  EXPECT_PIXEL(103, 305, kRed);
  EXPECT_PIXEL(115, 305, kGreen);
  EXPECT_PIXEL(203, 305, kRed);
  EXPECT_PIXEL(215, 305, kGreen);
  EXPECT_EQ(loaded->getPixel32(15, 5), 0xFF00FF00u);
  std::filesystem::remove_all(dir);
}

// A whole-screen picture that is mostly transparent, as menus draw them, holds only its
// content on the card and draws as it did: smoothed and scaled, mirrored, and through a
// shader, which reads the whole picture.
TEST_F(PixelTest, AMostlyTransparentFilePictureHoldsOnlyItsContent) {
  frame({});
  const auto dir = std::filesystem::temp_directory_path() / "vorta-pixels-packed";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "sparse.png").string();
  auto source = runtime::make<BitmapData>(64, 32, true, 0);
  source->fillRect(openfl::geom::Rectangle(20, 10, 6, 4), 0xFFFF0000);
  source->setPixel32(40, 20, 0xFF00FF00);
  std::string error;
  ASSERT_TRUE(openfl::render::PngCodec::encodeFile(path, 64, 32, source->pixelData(), error)) << error;

  auto loaded = BitmapData::fromFile(path);
  ASSERT_TRUE(loaded);
  auto* texture = loaded->texture();
  ASSERT_TRUE(texture);
  texture->sync();
  EXPECT_TRUE(texture->packed());
  int box[4];
  texture->contentBox(box);
  EXPECT_EQ(std::vector<int>(box, box + 4), (std::vector<int>{20, 10, 41, 21}));

  auto plain = runtime::make<FlxSprite>(100, 300);
  plain->loadGraphic(Dynamic(loaded));
  auto smooth = runtime::make<FlxSprite>(300, 300);
  smooth->loadGraphic(Dynamic(loaded));
  smooth->origin->set(0, 0);
  smooth->scale->set(4, 4);
  smooth->antialiasing = true;
  auto mirrored = runtime::make<FlxSprite>(100, 400);
  mirrored->loadGraphic(Dynamic(loaded));
  mirrored->flipX = true;
  frame({plain.get(), smooth.get(), mirrored.get()});
  EXPECT_PIXEL(122, 311, kRed);
  EXPECT_PIXEL(119, 311, kBlack);
  EXPECT_PIXEL(126, 311, kBlack);
  EXPECT_PIXEL(140, 320, kGreen);
  EXPECT_PIXEL(141, 320, kBlack);
  EXPECT_PIXEL(100, 300, kBlack);
  // Scaled four times with smoothing: solid inside, fading over the edge texel, nothing
  // a texel further out (the card's border reads as the transparent picture did).
  EXPECT_PIXEL(300 + 4 * 22, 300 + 4 * 11, kRed);
  EXPECT_PIXEL(300 + 4 * 20 - 6, 300 + 4 * 11, kBlack);
  EXPECT_PIXEL(300 + 4 * 26 + 6, 300 + 4 * 11, kBlack);
  const uint32_t edge = screenRGB(300 + 4 * 20 - 1, 300 + 4 * 11 + 2);
  EXPECT_GT(edge >> 16 & 0xFF, 0u);
  EXPECT_LT(edge >> 16 & 0xFF, 0xFFu);
  // Mirrored: the red block at 64 - 26 .. 64 - 20.
  EXPECT_PIXEL(100 + 40, 411, kRed);
  EXPECT_PIXEL(100 + 37, 411, kBlack);
  EXPECT_PIXEL(100 + 23, 420, kGreen);

  // A shader samples the picture in its own coordinates: it gets the whole of it.
  auto shader = runtime::make<openfl::display::GraphicsShader>(R"(#pragma header
void main() {
  gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv + vec2(0.0, 0.0));
})");
  auto shaded = runtime::make<FlxSprite>(100, 500);
  shaded->loadGraphic(Dynamic(loaded));
  shaded->shader = shader;
  frame({plain.get(), shaded.get()});
  EXPECT_FALSE(texture->packed());
  EXPECT_PIXEL(122, 311, kRed);
  EXPECT_PIXEL(122, 511, kRed);
  EXPECT_PIXEL(119, 511, kBlack);
  EXPECT_PIXEL(140, 520, kGreen);
  std::filesystem::remove_all(dir);
}

TEST_F(PixelTest, SceneScreenshotFromTheWindow) {
  // A little scene: an animated character from a sprite sheet, a zoomed camera, a HUD
  // camera with a shader filter. Saved for people to look at, and spot-checked here.
  auto sheet = runtime::make<BitmapData>(64, 32, true, 0);
  sheet->fillRect(openfl::geom::Rectangle(0, 0, 32, 32), 0xFFFFA000);
  sheet->fillRect(openfl::geom::Rectangle(32, 0, 32, 32), 0xFF20C0FF);
  const char* xml = R"(<TextureAtlas>
    <SubTexture name="dance0000" x="0" y="0" width="32" height="32"/>
    <SubTexture name="dance0001" x="32" y="0" width="32" height="32"/>
  </TextureAtlas>)";
  auto dancer = runtime::make<FlxSprite>(560, 280);
  dancer->setFrames(flixel::graphics::frames::FlxAtlasFrames::fromSparrow(Dynamic(sheet), xml));
  dancer->animation->addByPrefix("dance", "dance", 12);
  dancer->animation->play("dance");
  dancer->scale->set(4, 4);
  dancer->angle = 10;
  cam->bgColor = int(0xFF302040);
  cam->setZoom(1.25);
  auto floor = solid(0, 500, 1280, 40, 0xFF808080);
  auto hud = runtime::make<FlxCamera>();
  hud->bgColor = 0;
  FlxG::cameras().add(hud.get(), false);
  auto scan = runtime::make<openfl::display::GraphicsShader>(R"(#pragma header
void main() {
  vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);
  float line = mod(floor(openfl_TextureCoordv.y * openfl_TextureSize.y), 4.0) < 1.0 ? 0.6 : 1.0;
  gl_FragColor = vec4(c.rgb * line, c.a);
})");
  auto filters = runtime::make<runtime::Array>();
  filters->push(Dynamic(runtime::make<openfl::filters::ShaderFilter>(scan)));
  hud->setFilters(filters);
  auto bar = solid(40, 640, 400, 30, 0xFF40FF40);
  auto hudList = runtime::make<runtime::Array>();
  hudList->push(Dynamic(hud.get()));
  bar->setCameras(hudList);
  dancer->update(1.0 / 12 + 0.001);  // the second frame of the dance
  frame({floor.get(), dancer.get(), bar.get()});
  // The dancer's centre (576, 296) zoomed about (640, 360) shows frame 2 at (560, 280).
  EXPECT_PIXEL(560, 280, 0x20C0FF);
  EXPECT_PIXEL(20, 20, 0x302040);
  EXPECT_PIXEL(640, 560, 0x808080);
  // The HUD bar through its scan-line filter: green, full or darkened.
  const uint32_t hudPixel = screenRGB(200, 655);
  EXPECT_GT(hudPixel >> 8 & 0xFF, 0x90u) << std::hex << hudPixel;
  EXPECT_LT(hudPixel >> 16 & 0xFF, 0x50u) << std::hex << hudPixel;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels));
  for (uint32_t& p : pixels) p |= 0xFF000000;
  std::filesystem::create_directories("screenshots");
  std::string error;
  EXPECT_TRUE(openfl::render::PngCodec::encodeFile("screenshots/scene.png", 1280, 720, pixels.data(), error)) << error;
}

}  // namespace

// A screen-sized rectangle of one colour (a dimmer) keeps one texel on the card and no
// pixels on the CPU once drawn; it still covers its whole area to the edges, smoothed
// and scaled, and reads its colour when asked. Drawn on afterwards, it shows the change.
TEST_F(PixelTest, AOneColourRectangleKeepsOneTexelAndDrawsWhole) {
  auto dim = runtime::make<FlxSprite>(100, 300);
  dim->makeGraphic(40, 20, static_cast<int>(0xFFFF0000));
  auto* bitmap = dim->getGraphic()->bitmap.get();
  auto smooth = runtime::make<FlxSprite>(300, 300);
  smooth->makeGraphic(40, 20, static_cast<int>(0xFFFF0000));
  smooth->origin->set(0, 0);
  smooth->scale->set(3, 3);
  smooth->antialiasing = true;
  // Cached on the card before it was ever drawn (GPU caching), it still draws.
  auto cached = runtime::make<BitmapData>(10, 10, true, 0xFF00FF00);
  cached->disposeImage();
  auto onCard = runtime::make<FlxSprite>(500, 300);
  onCard->loadGraphic(Dynamic(cached));
  frame({dim.get(), smooth.get(), onCard.get()});
  EXPECT_PIXEL(509, 309, kGreen);
  auto* texture = bitmap->texture();
  EXPECT_TRUE(texture->uniform());
  EXPECT_FALSE(bitmap->holdsPixels());
  EXPECT_PIXEL(100, 300, kRed);
  EXPECT_PIXEL(139, 319, kRed);
  EXPECT_PIXEL(140, 319, kBlack);
  EXPECT_PIXEL(300, 300, kRed);
  EXPECT_PIXEL(300 + 119, 300 + 59, kRed);
  EXPECT_PIXEL(300 + 121, 300 + 30, kBlack);
  EXPECT_EQ(bitmap->getPixel32(39, 19), 0xFFFF0000u);

  bitmap->fillRect(openfl::geom::Rectangle(20, 0, 20, 20), 0xFF0000FF);
  frame({dim.get()});
  EXPECT_FALSE(texture->uniform());
  EXPECT_TRUE(bitmap->holdsPixels());  // changed since made: kept
  EXPECT_PIXEL(110, 310, kRed);
  EXPECT_PIXEL(130, 310, kBlue);
}
