/*
 * Drives cameras with fixed frames of a sixtieth of a second and checks where they scroll, the
 * matrix they build, and the quads and draw calls they leave. The fixture starts each test from a
 * reset camera list and keeps a plain pointer to the default camera, good until the list is next
 * reset. frames() moves time on without drawing and render() draws without moving time, so an
 * effect's alpha is read by calling frames(), then render(), then looking at the last quad. The
 * expected numbers rest on a game area of 1280 by 720.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/display/GraphicsShader.h"
#include "openfl/filters/ShaderFilter.h"
#include "openfl/render/RenderContext.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxCamera;
using flixel::FlxCameraFollowStyle;
using flixel::FlxG;
using flixel::FlxObject;
using flixel::system::frontEnds::CameraFrontEnd;
using openfl::render::QuadBatch;
using openfl::render::RenderContext;
using runtime::Dynamic;

// The fixed step lets a duration be counted in frames: 0.5 s is 30 of them. The sum of many steps
// can land a hair short of the duration, so the tests run at least one frame more before expecting
// an effect to be over.
constexpr double kFrame = 1.0 / 60;

// The script function holds the int by reference, so the counter must outlive every effect that
// may still call back.
Dynamic counter(int& count) {
  return Dynamic(runtime::makeFunction([&count](runtime::Args) {
    ++count;
    return Dynamic();
  }));
}

// Alpha of the last quad of the camera's frame (the overlay of an effect).
float lastQuadAlpha(const FlxCamera& cam) {
  // Steps back one vertex from the end and takes its fifth float. The batch must hold at least one
  // quad, as the index would wrap below zero on an empty one.
  const auto& v = cam.batch().vertices();
  return v[v.size() - QuadBatch::kFloatsPerVertex + 4];
}

class CameraTest : public ::testing::Test {
 protected:
  // The pointer is taken after the reset, because a reset destroys the old default camera and puts
  // a new one in its place.
  void SetUp() override {
    FlxG::cameras().reset();
    cam = FlxG::camera();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) FlxG::cameras().update(kFrame);
  }
  void render() {
    FlxG::cameras().beginDraw();
    FlxG::cameras().endDraw();
  }
  FlxCamera* cam = nullptr;
};

TEST_F(CameraTest, LockOnFollowCentresTheTargetAtOnceWithLerpOne) {
  auto target = runtime::make<FlxObject>(1000, 500, 50, 100);
  cam->follow(target.get(), FlxCameraFollowStyle::LOCKON, 1);
  frames(1);
  // With lerp 1 one frame covers the whole distance: 1000 - 615 gives a scroll of 385. Vertically
  // the margin is 310 less a quarter of 100, so 500 - 285 gives 215.
  EXPECT_DOUBLE_EQ(cam->scroll->x, 1000 - (1280 - 50) / 2.0);
  // The lock-on box sits a quarter of the target's height above the centre.
  EXPECT_DOUBLE_EQ(cam->scroll->y, 500 - ((720 - 100) / 2.0 - 25));
}

// A target of no size at the middle of the area needs no scroll, which makes the numbers plain.
// After a move of 100 at lerp 0.5 the camera goes to 50, then halves the remaining 50 to reach 75.
TEST_F(CameraTest, LerpMovesPartOfTheWayEachFrameAndZeroHoldsStill) {
  auto target = runtime::make<FlxObject>(640, 360, 0, 0);
  cam->follow(target.get(), FlxCameraFollowStyle::NO_DEAD_ZONE, 0.5);
  frames(1);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 0);  // already centred
  target->x += 100;
  frames(1);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 50);
  frames(1);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 75);
  cam->followLerp = 0;
  target->x += 1000;
  frames(10);
  EXPECT_DOUBLE_EQ(cam->scroll->x, 75);
  // Snapping ignores the lerp, which is still 0 here: the target stands at 640 + 100 + 1000 =
  // 1740, and 1740 - 640 is 1100.
  cam->snapToTarget();
  EXPECT_DOUBLE_EQ(cam->scroll->x, 1100);
}

TEST_F(CameraTest, PlatformerDeadZoneLetsTheTargetMoveInside) {
  auto target = runtime::make<FlxObject>(630, 300, 20, 20);
  cam->follow(target.get(), FlxCameraFollowStyle::PLATFORMER, 1);
  frames(1);
  // The resting scroll is read and not assumed, so the test depends on the zone's width but not on
  // where the zone sits in the view.
  const double start = cam->scroll->x;
  target->x += 30;  // the zone is 160 wide: still inside
  frames(1);
  EXPECT_DOUBLE_EQ(cam->scroll->x, start);
  target->x += 200;
  frames(1);
  EXPECT_GT(cam->scroll->x, start);
  // The target's right edge now rests on the zone's right edge.
  EXPECT_DOUBLE_EQ(target->x + 20 - cam->scroll->x, cam->deadzone->x + cam->deadzone->width);
}

// Tells apart the scroll the camera is heading for and the scroll it has reached. If the zone were
// tested against the reached scroll, the target's step back would change where the camera comes to
// rest.
TEST_F(CameraTest, WithALerpTheCameraKeepsClosingInAfterTheTargetStops) {
  auto target = runtime::make<FlxObject>(630, 300, 20, 20);
  cam->follow(target.get(), FlxCameraFollowStyle::PLATFORMER, 0.5);
  frames(1);
  const double rest = cam->scroll->x;
  target->x += 400;  // well past the zone's right edge
  frames(1);
  const double wanted = target->x + 20 - (cam->deadzone->x + cam->deadzone->width);
  EXPECT_NEAR(cam->scroll->x, rest + (wanted - rest) * 0.5, 1e-9);
  // The target now spans 970 to 990. The zone the camera heads for ends at 1050 and is 160 wide,
  // so it starts at 890 and still holds the target.
  target->x -= 60;  // back inside the zone the camera is heading for
  frames(30);
  // Together with the first frame the gap has been halved 31 times, so even a gap of 2000 pixels
  // would be below 1e-6 by now.
  EXPECT_NEAR(cam->scroll->x, wanted, 1e-6);
}

// At zoom 2 only 640 by 360 of the world is visible, so the bounds must hold the edges of that
// smaller view and not the raw scroll. The start is past the left bound and past the bottom one,
// which tests one minimum and one maximum.
TEST_F(CameraTest, ScrollBoundsHoldTheZoomedView) {
  cam->setZoom(2);
  cam->setScrollBounds(0, 2000, 0, 1000);
  cam->scroll->set(-500, 5000);
  cam->updateScroll();
  EXPECT_DOUBLE_EQ(cam->viewLeft(), 0);
  EXPECT_DOUBLE_EQ(cam->viewTop() + cam->viewHeight(), 1000);
}

// The view matrix is the matrix's own steps (about the centre, zoom, turn, back and the
// shake) to the bit, for odd sizes, turns and zooms that are not numbers.
TEST_F(CameraTest, ViewMatrixMatchesTheStepByStepTransformToTheBit) {
  struct Case {
    int w, h;
    double zoom, angle;
  };
  const double inf = std::numeric_limits<double>::infinity();
  for (const Case& c : std::vector<Case>{{1280, 720, 1, 0},
                                         {1281, 719, 1.05, 0},
                                         {640, 480, 0.3, 37.5},
                                         {1, 1, -2, -90},
                                         {1280, 720, 0, 0},
                                         {1280, 720, inf, 0},
                                         {1280, 720, std::nan(""), 12}}) {
    auto cam = runtime::make<FlxCamera>(0, 0, c.w, c.h, 1);
    cam->setZoom(c.zoom);
    cam->angle = c.angle;
    openfl::geom::Matrix want;
    want.identity();
    want.translate(-c.w * 0.5, -c.h * 0.5);
    // The zoom is read back from the camera, so the expected matrix uses the value the setter
    // kept.
    want.scale(cam->getZoom(), cam->getZoom());
    // The turn is left out at angle 0, as even a turn by nothing could change the sign of a zero
    // and fail a comparison of bits.
    if (c.angle != 0) want.rotate(c.angle * M_PI / 180);
    want.translate(c.w * 0.5, c.h * 0.5);
    openfl::geom::Matrix got;
    cam->viewMatrix(got);
    // Comparing bytes lets a NaN match the same NaN, which == never does, and tells 0.0 from -0.0,
    // which == does not.
    const double w[] = {want.a, want.b, want.c, want.d, want.tx, want.ty};
    const double g[] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(std::memcmp(&w[i], &g[i], sizeof(double)), 0) << c.w << "x" << c.h << " zoom " << c.zoom << " #" << i;
  }
}

// The kept view follows every change of what it is made of, one after another and back,
// as a freshly worked-out matrix would, to the bit.
TEST_F(CameraTest, KeptViewFollowsEachChangeOfZoomAngleSizeAndShake) {
  // viewMatrix() fills a matrix handed to it, while view() returns a reference to the one the
  // camera keeps. Calling this after every change catches a kept matrix that was not renewed.
  auto same = [&](const char* step) {
    openfl::geom::Matrix want;
    cam->viewMatrix(want);
    const openfl::geom::Matrix& got = cam->view();
    const double w[] = {want.a, want.b, want.c, want.d, want.tx, want.ty};
    const double g[] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    EXPECT_EQ(std::memcmp(w, g, sizeof w), 0) << step;
  };
  same("first");
  cam->setZoom(1.5);
  same("zoomed");
  cam->angle = 30;
  same("turned");
  cam->setSize(641, 333);
  same("resized");
  cam->angle = 0;
  same("turned back");
  // Minus zero and zero are equal under ==, yet they give matrix entries of different sign. A kept
  // view that decided by == whether the zoom had changed would fail at the second of these two
  // steps.
  cam->setZoom(-0.0);
  same("zoom of minus zero");
  cam->setZoom(0.0);
  same("zoom of zero");
  cam->setZoom(std::nan(""));
  same("zoom not a number");
  // Back to a plain zoom first, since a NaN in the matrix would swallow the shake's offsets.
  cam->setZoom(1);
  cam->shake(0.05, 1);
  for (int i = 0; i < 3; ++i) {
    frames(1);
    same("shaking");
  }
}

TEST_F(CameraTest, ShakeStaysWithinItsIntensityAndEndsWithItsCallback) {
  int done = 0;
  cam->shake(0.01, 0.5, counter(done));
  bool moved = false;
  // The shake lasts 30 frames, so 29 keep it running. At intensity 0.01 the offset may reach 12.8
  // pixels across and 7.2 down, each measured against its own side of the view.
  for (int i = 0; i < 29; ++i) {
    frames(1);
    openfl::geom::Matrix m;
    cam->viewMatrix(m);
    EXPECT_LE(std::abs(m.tx), 0.01 * 1280 + 1e-9);
    EXPECT_LE(std::abs(m.ty), 0.01 * 720 + 1e-9);
    // The offsets may be zero on some frame, so the test asks only that one of the 29 was not.
    moved = moved || m.tx != 0 || m.ty != 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(done, 0);
  frames(2);
  EXPECT_EQ(done, 1);
  openfl::geom::Matrix m;
  cam->viewMatrix(m);
  EXPECT_EQ(m.tx, 0);
  EXPECT_EQ(m.ty, 0);
}

// A flash of 1 s is 60 frames, so its alpha is 0.5 after 30. Had the second flash restarted it,
// the overlay would still be about half visible after 31 more, and the first callback would not
// have been the end of it.
TEST_F(CameraTest, FlashFadesOutAndIsNotRestartedUnlessForced) {
  int done = 0;
  cam->flash(int(0xFFFFFFFF), 1, counter(done));
  render();
  EXPECT_FLOAT_EQ(lastQuadAlpha(*cam), 1);
  frames(30);
  render();
  EXPECT_NEAR(lastQuadAlpha(*cam), 0.5, 1e-6);
  cam->flash(int(0xFFFF0000), 1);  // not forced: ignored while flashing
  frames(31);
  EXPECT_EQ(done, 1);
  render();
  EXPECT_EQ(cam->batch().quadCount(), 1);  // only the background now
}

// A flash and a fade-out end differently: the flash leaves no overlay, while the fade-out keeps
// its quad at full alpha until a fade-in takes it away.
TEST_F(CameraTest, FadeOutStaysCoveredAndFadeInClears) {
  int done = 0;
  cam->fade(int(0xFF000000), 0.5, false, counter(done));
  frames(15);
  render();
  EXPECT_NEAR(lastQuadAlpha(*cam), 0.5, 1e-3);
  frames(20);
  EXPECT_EQ(done, 1);
  render();
  EXPECT_FLOAT_EQ(lastQuadAlpha(*cam), 1);  // a finished fade-out keeps the screen covered
  cam->fade(int(0xFF000000), 0.5, true, counter(done), true);
  frames(31);
  EXPECT_EQ(done, 2);
  render();
  EXPECT_EQ(cam->batch().quadCount(), 1);
}

TEST_F(CameraTest, BackgroundColourAlphaAndTransparentCameras) {
  // The top byte is the alpha: 0x80 is 128, so the background quad is drawn at 128 / 255, about
  // 0.502. With a top byte of 0 no quad is added, whatever the colour.
  cam->bgColor = int(0x80FF0000);
  render();
  // An ASSERT, because the alpha helper must not run on an empty batch.
  ASSERT_EQ(cam->batch().quadCount(), 1);
  EXPECT_NEAR(lastQuadAlpha(*cam), 128 / 255.0, 1e-6);
  cam->bgColor = 0x00FF0000;
  render();
  EXPECT_EQ(cam->batch().quadCount(), 0);
}

TEST_F(CameraTest, FiltersDrawThroughAFramebufferThenTheShader) {
  auto shader = runtime::make<openfl::display::GraphicsShader>();
  auto filters = runtime::make<runtime::Array>();
  filters->push(Dynamic(runtime::make<openfl::filters::ShaderFilter>(shader)));
  cam->setFilters(filters);
  auto s = runtime::make<flixel::FlxSprite>(10, 10);
  s->makeGraphic(4, 4);
  FlxG::cameras().beginDraw();
  s->draw();
  FlxG::cameras().endDraw();
  const auto& calls = RenderContext::instance().drawCalls();
  // Stops the test here if the count is wrong, as the lines below index three calls.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_NE(calls[0].target, nullptr);  // background and sprite into the framebuffer
  EXPECT_EQ(calls[1].target, calls[0].target);
  EXPECT_EQ(calls[2].target, nullptr);  // then the picture to the screen through the shader
  EXPECT_EQ(calls[2].shader, shader.get());
  EXPECT_EQ(calls[2].quads, 1);
  // The filters stay set but are bypassed, so the background goes straight out in a single call
  // with no framebuffer pass.
  cam->filtersEnabled = false;
  render();
  EXPECT_EQ(RenderContext::instance().drawCalls().size(), 1u);
}

// The point (740, 360) is 100 right of the centre; zoom makes that 200, and the turn points it
// down, giving (640, 560). The centre itself must not move.
TEST_F(CameraTest, ZoomAndAngleTurnTheViewAboutItsCentre) {
  cam->angle = 90;
  cam->setZoom(2);
  openfl::geom::Matrix m;
  cam->viewMatrix(m);
  // 100 right of the centre: twice as far, then a quarter turn clockwise (y down).
  EXPECT_NEAR(m.transformX(740, 360), 640, 1e-9);
  EXPECT_NEAR(m.transformY(740, 360), 560, 1e-9);
  EXPECT_NEAR(m.transformX(640, 360), 640, 1e-9);
  EXPECT_NEAR(m.transformY(640, 360), 360, 1e-9);
}

// The smaller of the two ratios sets the scale and the spare room is split evenly. For 800 by 800,
// 800 / 1280 is 0.625, the picture is 450 high, and (800 - 450) / 2 leaves 175 above it.
TEST_F(CameraTest, TheGameAreaIsLetterboxedIntoAnyWindow) {
  struct Case {
    int w, h;
    double scale, left, top;
  } cases[] = {
      {1280, 720, 1, 0, 0},      {1920, 1080, 1.5, 0, 0}, {1280, 1024, 1, 0, 152},
      {800, 800, 0.625, 0, 175}, {2000, 720, 1, 360, 0},
  };
  for (const Case& c : cases) {
    double scale, left, top;
    CameraFrontEnd::letterbox(c.w, c.h, scale, left, top);
    EXPECT_DOUBLE_EQ(scale, c.scale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(left, c.left) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(top, c.top) << c.w << "x" << c.h;
  }
}

TEST_F(CameraTest, FrontEndAddRemoveAndDefaults) {
  runtime::Ref<FlxCamera> first(cam);  // keeps the destroyed camera readable below
  auto hud = runtime::make<FlxCamera>();
  FlxG::cameras().add(hud.get(), false);
  EXPECT_EQ(FlxG::cameras().list->length(), 2);
  EXPECT_EQ(FlxG::cameras().defaults->length(), 1);
  FlxG::cameras().add(hud.get(), true);  // already listed: stays, becomes a default
  EXPECT_EQ(FlxG::cameras().list->length(), 2);
  EXPECT_EQ(FlxG::cameras().defaults->length(), 2);
  // Removing with the default argument also destroys the camera; the next test passes false to
  // keep it alive.
  FlxG::cameras().remove(hud.get());
  EXPECT_EQ(FlxG::cameras().list->length(), 1);
  EXPECT_TRUE(hud->isDestroyed());
  EXPECT_EQ(FlxG::camera(), cam);
  FlxG::cameras().reset();
  EXPECT_TRUE(cam->isDestroyed());
  EXPECT_NE(FlxG::camera(), cam);
}

TEST_F(CameraTest, ACameraOffTheListCollectsNoQuads) {
  auto gone = runtime::make<FlxCamera>();
  FlxG::cameras().add(gone.get());
  FlxG::cameras().remove(gone.get(), false);
  auto s = runtime::make<flixel::FlxSprite>();
  s->makeGraphic(4, 4);
  auto list = runtime::make<runtime::Array>();
  list->push(Dynamic(gone.get()));
  s->setCameras(list);
  // The sprite still names the removed camera. If its draws were collected, nothing would clear
  // them between frames and the batch would grow with each of the 100 passes.
  for (int i = 0; i < 100; ++i) {
    FlxG::cameras().beginDraw();
    s->draw();
    FlxG::cameras().endDraw();
  }
  EXPECT_EQ(gone->batch().quadCount(), 0);
}

TEST_F(CameraTest, ScriptsCallEffectsWithDefaults) {
  using runtime::testing::callOn;
  Dynamic c(cam);
  // The arguments left out take their defaults, and snapping then centres the target: 2000 - 640
  // is 1360.
  callOn(c, "follow", {Dynamic(runtime::make<FlxObject>(2000, 0, 0, 0))});
  callOn(c, "snapToTarget");
  EXPECT_DOUBLE_EQ(cam->scroll->x, 2000 - 640);
  callOn(c, "shake", {Dynamic(0.05), Dynamic(0.2)});
  // A script number arrives as a double, here 4294967295, which is beyond a signed 32-bit int. The
  // colour must still come out opaque, as the alpha of 1 below shows.
  callOn(c, "fade", {Dynamic(double(0xFFFFFFFFu)), Dynamic(0.1)});
  c.set("zoom", Dynamic(1.5));
  EXPECT_DOUBLE_EQ(cam->getZoom(), 1.5);
  frames(12);
  render();
  EXPECT_FLOAT_EQ(lastQuadAlpha(*cam), 1);
}

}  // namespace

namespace {

// Every camera draws over the whole game each frame: past the cap a new one is refused
// with one line, and cameras pushed into the list by hand past it are left out of the
// frame's work.
TEST_F(CameraTest, TheFrameWorksOnAtMostTheCapOfCameras) {
  std::vector<std::string> lines;
  // The sink writes to a local vector, so it must be taken off again before this function returns.
  runtime::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  CameraFrontEnd& cameras = FlxG::cameras();
  // The ASSERT also ends the loop if a camera is refused early, since the length would then never
  // reach the cap.
  while (cameras.list->length() < CameraFrontEnd::maxCameras)
    ASSERT_TRUE(cameras.add(runtime::make<FlxCamera>().get(), false));
  runtime::Ref<FlxCamera> extra = runtime::make<FlxCamera>();
  EXPECT_EQ(cameras.add(extra.get(), false), nullptr);
  EXPECT_EQ(cameras.add(runtime::make<FlxCamera>().get(), false), nullptr);
  EXPECT_EQ(lines, (std::vector<std::string>{"FlxG.cameras.add refused: the game draws at most 64 cameras"}));
  // One already listed is still taken, where it is.
  EXPECT_EQ(cameras.add(cam, true), cam);
  EXPECT_EQ(cameras.list->length(), CameraFrontEnd::maxCameras);
  int flashes = 0;
  // Goes round add() and its check, making this the first camera past the cap. Its flash is
  // shorter than one frame, so a single update would be enough to fire the callback.
  cameras.list->items.push_back(extra);
  extra->flash(0xFFFFFFFF, 0.01, counter(flashes), true);
  frames(3);
  EXPECT_EQ(flashes, 0) << "a camera past the cap was updated";
  // A reset starts the list (and its one line) afresh.
  cameras.reset();
  EXPECT_EQ(cameras.list->length(), 1);
  runtime::setTraceSink({});
}

}  // namespace
