// The picture under a frozen overlay, in a real window (run under Xvfb): the screen
// drawn through it equals the screen drawn live, it is taken once and again only when
// the view under it changes, and overlays that keep the state going or hide it are
// always drawn live.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxSubState.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "flixel/system/UnderlayCache.h"
#include "runtime/Array.h"
#include "tests/support/GLWindow.h"

namespace {

using flixel::FlxCamera;
using flixel::FlxG;
using flixel::FlxSprite;
using flixel::system::UnderlayCache;
using runtime::Ref;

Ref<FlxSprite> solid(double x, double y, int w, int h, uint32_t argb) {
  auto s = runtime::make<FlxSprite>(x, y);
  s->makeGraphic(w, h, int(argb), true);
  return s;
}

std::vector<uint32_t> screen() {
  std::vector<uint32_t> out;
  openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, out);
  return out;
}

// Pixels (RGBA bytes) further apart than the tolerance on any channel.
int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance = 3) {
  if (a.size() != b.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.size(); ++i)
    if (!vorta::testing::nearRGB(a[i] & 0xFFFFFF, b[i] & 0xFFFFFF, tolerance)) ++n;
  return n;
}

class UnderlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VORTA_NEED_GL_WINDOW();
    UnderlayCache::enabled = true;
    FlxG::fixedTimestep = true;
    FlxG::autoPause = false;
    game = runtime::make<flixel::FlxGame>(1280, 720);
    state = FlxG::state();
    // A world camera with a colour, scrolled and zoomed, and a clear one over it.
    world = FlxG::camera();
    world->bgColor = int(0xFF203040);
    world->setZoom(1.25);
    world->scroll->set(30, 10);
    top = runtime::make<FlxCamera>();
    top->bgColor = 0;
    FlxG::cameras().add(top.get(), false);
    mover = solid(100, 100, 80, 60, 0xFFE0A020);
    mover->velocity->x = 120;
    state->add(mover.get());
    state->add(solid(400, 300, 200, 120, 0x8000FF80).get());
    auto label = solid(900, 40, 120, 40, 0xFFFFFFFF);
    label->setCameras(runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(top)}));
    state->add(label.get());
    game->step(3);
  }
  void TearDown() override {
    UnderlayCache::enabled = true;
    if (game) game->destroy();
  }
  // A fresh overlay (a closed one is destroyed): a dimmer and a box on the top camera.
  void open() {
    overlay = runtime::make<flixel::FlxSubState>();
    auto dim = solid(0, 0, 1280, 720, 0x99000000);
    auto box = solid(500, 250, 300, 200, 0xC04060FF);
    for (auto& s : {dim, box}) {
      s->setCameras(runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{runtime::Dynamic(top)}));
      overlay->add(s.get());
    }
    state->openSubState(overlay.get());
    game->step(1);
  }
  const UnderlayCache& cache() const { return game->underlay(); }

  Ref<flixel::FlxGame> game;
  flixel::FlxState* state = nullptr;
  FlxCamera* world = nullptr;
  Ref<FlxCamera> top;
  Ref<FlxSprite> mover;
  Ref<flixel::FlxSubState> overlay;
};

TEST_F(UnderlayTest, TheScreenThroughThePictureEqualsTheLiveOne) {
  open();
  ASSERT_TRUE(cache().holding());
  game->step(5);
  const auto cached = screen();
  EXPECT_EQ(cache().taken(), 1) << "the frozen state is drawn once";
  UnderlayCache::enabled = false;
  game->step(1);
  EXPECT_FALSE(cache().holding());
  EXPECT_EQ(differing(cached, screen()), 0);
  // A camera that moves under the overlay is taken again, and still matches.
  UnderlayCache::enabled = true;
  game->step(1);
  world->scroll->x += 40;
  world->flash(int(0xFFFF0000), 10);
  game->step(1);
  EXPECT_EQ(cache().taken(), 3);
  const auto moved = screen();
  EXPECT_GT(differing(cached, moved), 1000);
  UnderlayCache::enabled = false;
  game->step(1);
  EXPECT_EQ(differing(moved, screen()), 0);
}

TEST_F(UnderlayTest, ClosingTheOverlayDrawsTheStateLiveAgain) {
  open();
  game->step(2);
  const double frozenAt = mover->x;
  overlay->close();
  game->step(1);
  EXPECT_FALSE(cache().holding());
  const auto first = screen();
  game->step(10);
  EXPECT_GT(mover->x, frozenAt);
  EXPECT_GT(differing(first, screen()), 100) << "the state animates on screen again";
}

// Overlays under which the state must be drawn live every frame (or not at all).
TEST_F(UnderlayTest, OverlaysThatKeepTheStateGoingOrHideItAreDrawnLive) {
  struct Case {
    const char* name;
    bool persistentUpdate, persistentDraw;
  };
  for (const Case& c : {Case{"persistentUpdate", true, true}, Case{"no persistentDraw", false, false}}) {
    SCOPED_TRACE(c.name);
    state->persistentUpdate = c.persistentUpdate;
    state->persistentDraw = c.persistentDraw;
    open();
    const auto before = screen();
    const double x0 = mover->x;
    game->step(10);
    EXPECT_FALSE(cache().holding());
    if (c.persistentUpdate) {
      EXPECT_GT(mover->x, x0);
      EXPECT_GT(differing(before, screen()), 100) << "the state under the overlay animates on screen";
    } else {
      // Nothing of the state shows: only the dimmed background and the overlay's box.
      std::set<uint32_t> colours;
      for (uint32_t p : screen()) colours.insert(p & 0xFFFFFF);
      EXPECT_EQ(colours.size(), 2u);
    }
    overlay->close();
    game->step(1);
  }
}

// The driver's storage of a picture drawn under an overlay goes when the picture does: a
// software rasterizer's spare scene once kept the last menu's pictures through a song.
TEST_F(UnderlayTest, APictureDrawnUnderAnOverlayIsGivenBackWithItsState) {
  const auto heapInUse = [] {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024 * 1024);
  };
  const double before = heapInUse();
  {
    const std::vector<char> probe(size_t(1) << 21, 1);
    if (heapInUse() - before < 1.0) GTEST_SKIP() << "this allocator does not count its blocks (a sanitizer's)";
  }
  {
    // Noise, so that the card holds it whole: 16 MB there and 16 MB beside it.
    constexpr int kSide = 2048;
    std::vector<uint32_t> pixels(size_t(kSide) * kSide);
    std::mt19937 random(7);
    for (uint32_t& p : pixels) p = random() | 0xFF000000u;
    auto big = runtime::make<FlxSprite>(0, 0);
    big->loadGraphic(runtime::Dynamic(openfl::display::BitmapData::fromPixels(kSide, kSide, std::move(pixels))));
    state->add(big.get());
    open();
    for (int frame = 0; frame < 10; ++frame) {
      world->scroll->x += 1;  // the picture under the overlay is taken again each frame
      game->step(1);
    }
    EXPECT_GT(heapInUse() - before, 15.0);
    overlay->close();
    FlxG::switchState(runtime::make<flixel::FlxState>());
    game->step(1);
    state = nullptr;
  }
  FlxG::bitmap().clearCache();
  game->step(5);
  EXPECT_LT(heapInUse() - before, 4.0) << "megabytes still held after the state went";
}

}  // namespace
