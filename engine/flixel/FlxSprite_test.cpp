#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/display/GraphicsShader.h"
#include "openfl/render/RenderContext.h"
#include "runtime/Trace.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxCamera;
using flixel::FlxG;
using flixel::FlxSprite;
using openfl::display::BitmapData;
using openfl::display::BlendMode;
using openfl::render::RenderContext;
using runtime::Dynamic;
using runtime::Ref;

// One headless frame of the given sprites on the current cameras; returns the draw log.
std::vector<openfl::render::DrawCall> drawFrame(const std::vector<FlxSprite*>& sprites) {
  FlxG::cameras().beginDraw();
  for (FlxSprite* s : sprites) s->draw();
  FlxG::cameras().endDraw();
  return RenderContext::instance().drawCalls();
}

// Corner `corner` (0 top-left .. 3 bottom-left) of quad `quad` of a camera's frame, in
// camera pixels (quad 0 is the background fill).
std::pair<float, float> corner(const FlxCamera& cam, int quad, int corner) {
  const float* v =
      cam.batch().vertices().data() + (size_t(quad) * 4 + corner) * openfl::render::QuadBatch::kFloatsPerVertex;
  return {v[0], v[1]};
}

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlxG::cameras().reset();
    sheet = runtime::make<BitmapData>(64, 16, true, 0xFFFFFFFF);
  }
  void TearDown() override { runtime::setTraceSink({}); }

  Ref<FlxSprite> spriteOf(const Ref<BitmapData>& bitmap, double x = 0, double y = 0) {
    auto s = runtime::make<FlxSprite>(x, y);
    s->loadGraphic(Dynamic(bitmap));
    return s;
  }

  Ref<BitmapData> sheet;
};

TEST_F(SpriteTest, SpritesOfOneSheetDrawInOneCall) {
  std::vector<Ref<FlxSprite>> keep;
  std::vector<FlxSprite*> list;
  for (int i = 0; i < 50; ++i) {
    keep.push_back(spriteOf(sheet, i * 10, 20));
    list.push_back(keep.back().get());
  }
  auto calls = drawFrame(list);
  ASSERT_EQ(calls.size(), 2u);  // the background fill, then the sprites
  EXPECT_EQ(calls[1].quads, 50);
  EXPECT_EQ(calls[1].textureWidth, 64);
  EXPECT_EQ(calls[1].blend, BlendMode::NORMAL);
  EXPECT_EQ(calls[1].target, nullptr);
}

TEST_F(SpriteTest, ABatchBreaksOnTextureBlendShaderAndColourTransform) {
  auto other = runtime::make<BitmapData>(8, 8, true, 0xFFFF0000);
  auto a = spriteOf(sheet), b = spriteOf(sheet, 10), c = spriteOf(other, 20), d = spriteOf(sheet, 30),
       e = spriteOf(sheet, 40), f = spriteOf(sheet, 50), g = spriteOf(sheet, 60), h = spriteOf(sheet, 70);
  e->blend = BlendMode::ADD;
  f->shader = runtime::make<openfl::display::GraphicsShader>();
  g->setColorTransform(1, 1, 1, 1, 20, 0, 0, 0);
  h->setAlpha(0.5);  // alpha alone rides in the vertices and keeps the batch
  auto calls = drawFrame({a.get(), b.get(), c.get(), d.get(), e.get(), f.get(), g.get(), h.get()});
  ASSERT_EQ(calls.size(), 8u);
  std::vector<int> quads;
  for (size_t i = 1; i < calls.size(); ++i) quads.push_back(calls[i].quads);
  EXPECT_EQ(quads, (std::vector<int>{2, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(calls[1].quads, 2);                 // a, b
  EXPECT_EQ(calls[2].textureWidth, 8);          // c
  EXPECT_EQ(calls[4].blend, BlendMode::ADD);    // e
  EXPECT_EQ(calls[5].shader, f->shader.get());  // f
  EXPECT_TRUE(calls[6].colorTransform);         // g
  EXPECT_EQ(calls[7].quads, 1);                 // h, a batch of its own only because g differs
  EXPECT_FALSE(calls[7].colorTransform);
}

TEST_F(SpriteTest, TransformOrderOffsetOriginScaleRotationScrollAndZoom) {
  auto s = spriteOf(runtime::make<BitmapData>(20, 10, true, 0xFFFFFFFF), 100, 50);
  FlxCamera* cam = FlxG::camera();
  cam->scroll->set(40, 10);
  s->scrollFactor->set(0.5, 1);
  s->offset->set(5, 0);
  drawFrame({s.get()});
  // Screen x = 100 - 40 * 0.5 - 5 = 75; y = 50 - 10 = 40.
  EXPECT_FLOAT_EQ(corner(*cam, 1, 0).first, 75);
  EXPECT_FLOAT_EQ(corner(*cam, 1, 0).second, 40);
  EXPECT_FLOAT_EQ(corner(*cam, 1, 2).first, 95);
  EXPECT_FLOAT_EQ(corner(*cam, 1, 2).second, 50);

  // Scale 2 and a quarter turn about the centre origin (10, 5).
  s->scale->set(2, 2);
  s->angle = 90;
  drawFrame({s.get()});
  // Top-left (0,0) -> (-10,-5) from the origin, scaled (-20,-10), turned (10,-20), then
  // placed at 75+10, 40+5.
  EXPECT_NEAR(corner(*cam, 1, 0).first, 95, 1e-4);
  EXPECT_NEAR(corner(*cam, 1, 0).second, 25, 1e-4);

  // Camera zoom 2 scales about the camera's centre (640, 360).
  s->scale->set(1, 1);
  s->angle = 0;
  s->x = 600;
  s->y = 300;
  cam->setZoom(2);
  drawFrame({s.get()});
  ASSERT_EQ(cam->batch().quadCount(), 2);
  EXPECT_NEAR(corner(*cam, 1, 0).first, 640 + (575 - 640) * 2, 1e-3);
  EXPECT_NEAR(corner(*cam, 1, 0).second, 360 + (290 - 360) * 2, 1e-3);
}

TEST_F(SpriteTest, FlipsAndClipRectChangeWhatTheQuadCovers) {
  auto s = spriteOf(runtime::make<BitmapData>(20, 10, true, 0xFFFFFFFF), 0, 0);
  FlxCamera* cam = FlxG::camera();
  s->flipX = true;
  drawFrame({s.get()});
  const float* v = cam->batch().vertices().data() + 4 * openfl::render::QuadBatch::kFloatsPerVertex;
  EXPECT_FLOAT_EQ(v[0], 20);  // the left texture edge is drawn at the right
  EXPECT_FLOAT_EQ(v[2], 0);   // u of that corner
  s->flipX = false;
  s->setClipRect(runtime::make<flixel::math::FlxRect>(5, 0, 10, 4).get());
  drawFrame({s.get()});
  EXPECT_FLOAT_EQ(corner(*cam, 1, 0).first, 5);
  EXPECT_FLOAT_EQ(corner(*cam, 1, 2).first, 15);
  EXPECT_FLOAT_EQ(corner(*cam, 1, 2).second, 4);
  s->setClipRect(runtime::make<flixel::math::FlxRect>(30, 0, 10, 4).get());
  EXPECT_EQ(drawFrame({s.get()}).size(), 1u);  // clipped away: only the background
}

TEST_F(SpriteTest, InvisibleTransparentAndOffscreenSpritesDrawNothing) {
  auto hidden = spriteOf(sheet), faded = spriteOf(sheet), away = spriteOf(sheet, 5000, 0);
  hidden->visible = false;
  faded->setAlpha(0);
  auto calls = drawFrame({hidden.get(), faded.get(), away.get()});
  EXPECT_EQ(calls.size(), 1u);
  auto shown = spriteOf(sheet);
  FlxG::camera()->visible = false;
  EXPECT_TRUE(drawFrame({shown.get()}).empty());
}

// A sprite shown on one frame skips the quick bound on the next: leaving the screen,
// turning or coming back must still draw exactly when the camera shows it.
TEST_F(SpriteTest, ASpriteShownLastFrameIsStillCulledWhenItLeaves) {
  auto s = spriteOf(sheet, 100, 100);
  const struct {
    double x, y, angle;
    int quads;  // with the background fill
  } steps[] = {{100, 100, 0, 2}, {5000, 100, 0, 1}, {100, 3000, 45, 1}, {100, 100, 45, 2}, {-63, 100, 0, 2},
               {-70, -40, 0, 1}, {100, 100, 0, 2}};
  for (const auto& step : steps) {
    s->x = step.x, s->y = step.y, s->angle = step.angle;
    drawFrame({s.get()});
    EXPECT_EQ(FlxG::camera()->batch().quadCount(), step.quads) << step.x << "," << step.y;
  }
}

TEST_F(SpriteTest, SpritesDrawToTheirOwnCamerasOrTheDefaultOnes) {
  auto hud = runtime::make<FlxCamera>();
  hud->bgColor = 0;  // transparent: no fill quad
  FlxG::cameras().add(hud.get(), false);
  auto world = spriteOf(sheet), onHud = spriteOf(sheet);
  auto list = runtime::make<runtime::Array>();
  list->push(Dynamic(hud.get()));
  onHud->setCameras(list);
  drawFrame({world.get(), onHud.get()});
  EXPECT_EQ(FlxG::camera()->batch().quadCount(), 2);  // fill + world
  EXPECT_EQ(hud->batch().quadCount(), 1);
  FlxG::cameras().setDefaultDrawTarget(hud.get(), true);
  drawFrame({world.get()});
  EXPECT_EQ(hud->batch().quadCount(), 1);
}

TEST_F(SpriteTest, AnimatedStripIsCutIntoSquareCells) {
  auto s = runtime::make<FlxSprite>();
  s->loadGraphic(Dynamic(sheet), true);  // 64x16: cells of 16x16
  EXPECT_EQ(s->numFrames(), 4);
  EXPECT_EQ(s->frameWidth, 16);
  s->loadGraphic(Dynamic(sheet), true, 8, 8);
  EXPECT_EQ(s->numFrames(), 16);
  EXPECT_EQ(s->getWidth(), 8);
  // Cells larger than the picture: the whole picture, one frame, and a trace line.
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  s->loadGraphic(Dynamic(sheet), true, 100, 100);
  EXPECT_EQ(s->numFrames(), 1);
  EXPECT_EQ(s->frameWidth, 64);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SpriteTest, MissingPictureShowsAPlaceholderAndTraces) {
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  auto s = runtime::make<FlxSprite>();
  s->loadGraphic(Dynamic("/no/such/picture.png"));
  EXPECT_TRUE(s->getFrame());
  EXPECT_GT(s->frameWidth, 0);
  EXPECT_FALSE(lines.empty());
  EXPECT_EQ(drawFrame({s.get()}).size(), 2u);
}

TEST_F(SpriteTest, SizeHelpers) {
  auto s = runtime::make<FlxSprite>(10, 20);
  s->makeGraphic(40, 20, int(0xFF336699));
  EXPECT_EQ(s->getPixels()->getPixel32(3, 3), 0xFF336699u);
  s->setGraphicSize(80);  // 0 height keeps the aspect
  EXPECT_DOUBLE_EQ(s->scale->x, 2);
  EXPECT_DOUBLE_EQ(s->scale->y, 2);
  s->setGraphicSize(0, 10);
  EXPECT_DOUBLE_EQ(s->scale->x, 0.5);
  s->setGraphicSize(80, 10);
  EXPECT_DOUBLE_EQ(s->scale->x, 2);
  EXPECT_DOUBLE_EQ(s->scale->y, 0.5);
  s->updateHitbox();
  EXPECT_DOUBLE_EQ(s->getWidth(), 80);
  EXPECT_DOUBLE_EQ(s->getHeight(), 10);
  EXPECT_DOUBLE_EQ(s->offset->x, -20);
  EXPECT_DOUBLE_EQ(s->offset->y, 5);
  auto mid = s->getGraphicMidpoint();
  EXPECT_DOUBLE_EQ(mid->x, 10 + 40);
  EXPECT_DOUBLE_EQ(mid->y, 20 + 5);
  s->screenCenter();
  EXPECT_DOUBLE_EQ(s->x, (1280 - 80) / 2.0);
  s->scale->set(1, 1);
  s->setSize(20, 10);
  s->centerOffsets();
  EXPECT_DOUBLE_EQ(s->offset->x, 10);
  EXPECT_DOUBLE_EQ(s->offset->y, 5);
}

TEST_F(SpriteTest, GraphicsAreSharedAndFreedWithTheirLastSprite) {
  auto& cache = FlxG::bitmap();
  auto a = runtime::make<FlxSprite>(), b = runtime::make<FlxSprite>();
  a->makeGraphic(7, 7, int(0xFF00FF00), false, "shared-green");
  b->makeGraphic(7, 7, int(0xFF00FF00), false, "shared-green");
  Ref<flixel::graphics::FlxGraphic> g(a->getGraphic());
  EXPECT_EQ(g.get(), b->getGraphic());
  EXPECT_EQ(g->useCount(), 2);
  a->destroy();
  EXPECT_FALSE(g->isDestroyed());
  b->destroy();
  EXPECT_TRUE(g->isDestroyed());
  EXPECT_FALSE(cache.checkCache("shared-green"));

  auto c = runtime::make<FlxSprite>();
  c->makeGraphic(3, 3, int(0xFF0000FF), false, "kept-blue");
  c->getGraphic()->persist = true;
  Ref<flixel::graphics::FlxGraphic> kept(c->getGraphic());
  c->destroy();
  EXPECT_FALSE(kept->isDestroyed());
  EXPECT_TRUE(cache.checkCache("kept-blue"));
  kept->persist = false;
  cache.removeByKey("kept-blue");
}

TEST_F(SpriteTest, SpritesOfOneBitmapShareOneGraphic) {
  auto bitmap = runtime::make<BitmapData>(6, 6, true, 0xFFFF0000);
  auto a = spriteOf(bitmap), b = spriteOf(bitmap);
  ASSERT_EQ(a->getGraphic(), b->getGraphic());
  EXPECT_EQ(a->getGraphic()->useCount(), 2);
  a->destroy();
  // The other sprite still has its pixels and still draws.
  EXPECT_FALSE(bitmap->disposed());
  EXPECT_EQ(b->getPixels()->getPixel32(1, 1), 0xFFFF0000u);
  EXPECT_EQ(drawFrame({b.get()}).size(), 2u);
  // Unique loads get their own copy.
  auto c = runtime::make<FlxSprite>();
  c->loadGraphic(Dynamic(bitmap), false, 0, 0, true);
  EXPECT_NE(c->getGraphic(), b->getGraphic());
  EXPECT_NE(c->getPixels(), bitmap.get());
}

// Sprites showing one bitmap whole share its frames, as they share the graphic; the
// frames go with the last of those sprites and hold nothing alive after it.
TEST_F(SpriteTest, SpritesShowingABitmapWholeShareItsFrames) {
  auto bitmap = runtime::make<BitmapData>(6, 4, true, 0xFFFF0000);
  auto a = spriteOf(bitmap), b = spriteOf(bitmap);
  ASSERT_TRUE(a->getFrames());
  EXPECT_EQ(a->getFrames(), b->getFrames());
  EXPECT_EQ(b->frameWidth, 6);
  EXPECT_EQ(b->frameHeight, 4);
  // A script reshapes the frame of one: the sprites after it get the bitmap whole again.
  a->getFrames()->getByIndex(0)->frame->width = 3;
  auto c = spriteOf(bitmap);
  EXPECT_NE(c->getFrames(), a->getFrames());
  EXPECT_EQ(c->getFrames()->getByIndex(0)->frame->width, 6);
  EXPECT_EQ(c->frameWidth, 6);
  // No cycle: with the sprites gone, the graphic is held by this test and the bitmap
  // cache alone.
  Ref<flixel::graphics::FlxGraphic> g(c->getGraphic());
  g->destroyOnNoUse = false;
  g->persist = true;
  a.reset();
  b.reset();
  c.reset();
  EXPECT_EQ(g->refCount(), 2);
  auto d = spriteOf(bitmap);
  EXPECT_EQ(d->getFrames()->getByIndex(0)->frame->width, 6);
  d.reset();
  g->persist = false;
  g->destroy();
}

TEST_F(SpriteTest, ScriptsSetBlendColourAndSizeByName) {
  using runtime::testing::callOn;
  using runtime::testing::construct;
  Dynamic s = construct("flixel.FlxSprite", {Dynamic(5), Dynamic(6)});
  callOn(s, "makeGraphic", {Dynamic(10), Dynamic(4), Dynamic(double(0xFFFF0000u))});
  s.set("blend", Dynamic("add"));
  s.set("color", Dynamic(0x00FF00));
  callOn(s, "setGraphicSize", {Dynamic(20)});
  auto* sprite = s.as<FlxSprite>();
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->blend, BlendMode::ADD);
  EXPECT_EQ(s.get("blend").toString(), "add");
  EXPECT_DOUBLE_EQ(sprite->colorTransform->redMultiplier, 0);
  EXPECT_DOUBLE_EQ(sprite->colorTransform->greenMultiplier, 1);
  EXPECT_DOUBLE_EQ(sprite->scale->y, 2);
  EXPECT_EQ(s.get("frameWidth").toInt(), 10);
}

// Asked from a script, isOnScreen judges what is drawn, not the hit box: each case has
// the two disagree, except the plain control and the edge.
TEST_F(SpriteTest, IsOnScreenJudgesTheDrawnBoundsAsTheCameraCulls) {
  using runtime::testing::callOn;
  struct Case {
    const char* what;
    int w, h;
    double x, y, scale, angle, offsetX, zoom;
    bool expected;
  };
  const Case cases[] = {
      {"plain, on screen", 20, 10, 0, 0, 1, 0, 0, 1, true},
      {"touching the right edge only", 20, 10, 1280, 0, 1, 0, 0, 1, false},
      {"scaled up in from beyond the right edge", 20, 10, 1290, 100, 3, 0, 0, 1, true},
      {"scaled down away from the right edge", 20, 10, 1275, 100, 0.2, 0, 0, 1, false},
      {"turned down into view from above", 100, 10, 300, -20, 1, 90, 0, 1, true},
      {"turned away from the left edge", 100, 10, -95, 300, 1, 90, 0, 1, false},
      {"drawn left of its hit box by its offset", 20, 10, 1285, 100, 1, 0, 10, 1, true},
      {"outside a zoomed camera's view", 20, 10, 1000, 360, 1, 0, 0, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlxG::camera()->setZoom(c.zoom);
    Dynamic s = runtime::testing::construct("flixel.FlxSprite", {Dynamic(c.x), Dynamic(c.y)});
    callOn(s, "makeGraphic", {Dynamic(c.w), Dynamic(c.h)});
    callOn(s.get("scale"), "set", {Dynamic(c.scale), Dynamic(c.scale)});
    s.set("angle", Dynamic(c.angle));
    s.get("offset").set("x", Dynamic(c.offsetX));
    EXPECT_EQ(callOn(s, "isOnScreen").asBool(), c.expected);
    // Drawing agrees: the camera keeps the quad exactly when the sprite is on screen.
    drawFrame({s.as<FlxSprite>()});
    EXPECT_EQ(FlxG::camera()->batch().quadCount(), c.expected ? 2 : 1);
  }
}

// The quick bound that lets far sprites skip their quad never drops one the camera would
// keep: swept across each edge, turned, scaled, mirrored, offset and zoomed.
TEST_F(SpriteTest, TheQuickOffCameraBoundNeverDropsAShownQuad) {
  struct Pose {
    double scale, angle, zoom, camAngle, offsetX;
    bool flip;
    bool flipY = false;
    bool clipped = false;
    double scrollFactor = 1;
  };
  const Pose poses[] = {{1, 0, 1, 0, 0, false},
                        {3, 0, 1, 0, 0, false},
                        {0.2, 0, 1, 0, 0, false},
                        {1, 45, 1, 0, 0, false},
                        {1, 0, 0.5, 0, 0, true},
                        {2, 90, 2, 0, 15, false},
                        {1, 0, 1, 30, -8, true},
                        {-1.5, 10, 1.3, 0, 0, false},
                        {1.5, 0, 1, 0, 0, false, true},
                        {2, 0, 1.2, 0, 0, true, true, true},
                        {1, 20, 0.8, 0, 6, false, false, true, 0.3},
                        {1, 0, 1, 0, 0, false, false, false, 0}};
  FlxG::camera()->scroll->set(40, -25);
  int culled = 0;
  for (const Pose& pose : poses) {
    FlxG::camera()->setZoom(pose.zoom);
    FlxG::camera()->angle = pose.camAngle;
    for (double x = -400; x <= 1700; x += 37)
      for (double y : {-300.0, -45.0, -5.0, 100.0, 700.0, 735.0, 1000.0}) {
        auto s = spriteOf(sheet, x, y);
        s->scale->set(pose.scale, pose.scale);
        s->angle = pose.angle;
        s->offset->x = pose.offsetX;
        s->flipX = pose.flip;
        s->flipY = pose.flipY;
        s->scrollFactor->set(pose.scrollFactor, pose.scrollFactor);
        if (pose.clipped) s->setClipRect(runtime::make<flixel::math::FlxRect>(3, 2, 5, 4).get());
        const bool off = s->surelyOffCamera(*FlxG::camera());
        drawFrame({s.get()});
        if (off) {
          ++culled;
          EXPECT_EQ(FlxG::camera()->batch().quadCount(), 1) << x << "," << y << " scale " << pose.scale;
        }
      }
  }
  FlxG::camera()->angle = 0;
  FlxG::camera()->scroll->set(0, 0);
  EXPECT_GT(culled, 0);
  // A note far below the screen is the case the bound exists for.
  auto far = spriteOf(sheet, 600, 3000);
  EXPECT_TRUE(far->surelyOffCamera(*FlxG::camera()));
}

TEST_F(SpriteTest, IsOnScreenAsksTheCameraGivenOrTheSpritesOwn) {
  using runtime::testing::callOn;
  auto small = runtime::make<FlxCamera>(0, 0, 100, 100);
  Dynamic s = runtime::testing::construct("flixel.FlxSprite", {Dynamic(150), Dynamic(0)});
  callOn(s, "makeGraphic", {Dynamic(20), Dynamic(20)});
  EXPECT_TRUE(callOn(s, "isOnScreen").asBool());
  EXPECT_FALSE(callOn(s, "isOnScreen", {Dynamic(small.get())}).asBool());
  s.set("camera", Dynamic(small.get()));
  EXPECT_FALSE(callOn(s, "isOnScreen").asBool());
}

}  // namespace

namespace {

// Every field a script reads of an object, objects one level down by their own fields.
std::string describe(runtime::Object& o, int depth = 0) {
  std::vector<std::string> names;
  o.fieldNames(names);
  std::string out;
  for (const std::string& name : names) {
    Dynamic v = o.getField(name);
    out += name + "=";
    if (v.isObject() && depth == 0)
      out += "{" + describe(*v.asObject(), 1) + "}";
    else
      out += v.isObject() ? std::string(v.isNull() ? "null" : "object") : v.toString();
    out += "; ";
  }
  return out;
}

}  // namespace

TEST_F(SpriteTest, ARenewedSpriteReadsAsANewOneAndLeavesHeldPartsAlone) {
  const std::string fresh = describe(*runtime::make<FlxSprite>());
  auto s = spriteOf(sheet, 10, 20);
  // Everything a script may have changed on a sprite before it was let go.
  const std::vector<std::pair<const char*, Dynamic>> changes = {
      {"x", Dynamic(5)},          {"angle", Dynamic(30)},       {"alpha", Dynamic(0.5)},
      {"color", Dynamic(0xFF0000)}, {"visible", Dynamic(false)}, {"active", Dynamic(false)},
      {"flipX", Dynamic(true)},   {"flipY", Dynamic(true)},     {"antialiasing", Dynamic(true)},
      {"blend", Dynamic("add")},  {"ID", Dynamic(7)},           {"moves", Dynamic(false)},
      {"immovable", Dynamic(true)}, {"mass", Dynamic(3)},       {"elasticity", Dynamic(0.5)},
      {"angularVelocity", Dynamic(10)}, {"maxAngular", Dynamic(5)}, {"allowCollisions", Dynamic(0)},
      {"width", Dynamic(40)},     {"dirty", Dynamic(false)}};
  for (const auto& [name, value] : changes) s->setField(name, value);
  for (auto* point : {s->scale.get(), s->origin.get(), s->offset.get(), s->velocity.get(), s->acceleration.get(),
                      s->scrollFactor.get(), s->getDrag().get(), s->getMaxVelocity().get()})
    point->set(3, 4);
  s->setColorTransform(0.5, 0.5, 0.5, 0.5, 9, 9, 9, 9);
  s->setClipRect(runtime::make<flixel::math::FlxRect>(0, 0, 4, 4).get());
  s->setCameras(runtime::Ref<runtime::ArrayBase>(runtime::make<runtime::Array>().get()));
  s->animation->add("idle", {0, 1});
  s->animation->play("idle");
  // A script kept the scale and the colour transform.
  Ref<flixel::math::FlxPoint> keptScale = s->scale;
  Ref<openfl::geom::ColorTransform> keptColours = s->colorTransform;
  flixel::math::FlxPoint* ownOffset = s->offset.get();
  s->destroy();
  s->renew();
  EXPECT_EQ(describe(*s), fresh);
  EXPECT_FALSE(s->isDestroyed());
  EXPECT_FALSE(s->hasOwnCameras());
  EXPECT_EQ(s->getFrame(), nullptr);
  // What others hold is theirs: the sprite has new ones; its own are reused in place.
  EXPECT_NE(s->scale.get(), keptScale.get());
  EXPECT_DOUBLE_EQ(keptScale->x, 3);
  EXPECT_NE(s->colorTransform.get(), keptColours.get());
  EXPECT_DOUBLE_EQ(keptColours->redOffset, 9);
  EXPECT_EQ(s->offset.get(), ownOffset);
  // It draws as a new sprite of the same picture does.
  s->loadGraphic(Dynamic(sheet));
  EXPECT_EQ(describe(*s), describe(*spriteOf(sheet)));
}

TEST_F(SpriteTest, PointsKeptByAScriptOutliveTheSpriteThatMadeThem) {
  auto s = spriteOf(sheet);
  // A sprite's own points are made together, in one room.
  const auto* low = reinterpret_cast<const char*>(s->velocity.get());
  for (auto* point : {s->acceleration.get(), s->scrollFactor.get(), s->last.get(), s->scale.get(),
                      s->origin.get(), s->offset.get()}) {
    const auto* at = reinterpret_cast<const char*>(point);
    EXPECT_LT(std::abs(at - low), 7 * 64);
  }
  Ref<flixel::math::FlxPoint> scale = s->scale, velocity = s->velocity;
  scale->set(2, 3);
  s->destroy();
  s.reset();  // the sprite's memory goes; the two points stay
  // Memory freed too soon would be handed to these.
  std::vector<Ref<FlxSprite>> others;
  for (int i = 0; i < 64; ++i) others.push_back(spriteOf(sheet, i, i));
  for (auto& o : others) o->scale->set(9, 9);
  EXPECT_DOUBLE_EQ(scale->x, 2);
  EXPECT_DOUBLE_EQ(scale->y, 3);
  EXPECT_EQ(scale->refCount(), 1);
  velocity->set(5, 5);
  EXPECT_DOUBLE_EQ(velocity->length(), std::hypot(5, 5));
  // Back to the pool and out again, as any point.
  scale->put();
  scale.reset();
  Ref<flixel::math::FlxPoint> again = flixel::math::FlxPoint::get(1, 1);
  EXPECT_DOUBLE_EQ(again->x, 1);
}
