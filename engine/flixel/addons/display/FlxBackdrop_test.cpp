#include <gtest/gtest.h>

#include <set>

#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/addons/display/FlxBackdrop.h"
#include "flixel/addons/display/FlxGridOverlay.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"

namespace {

using flixel::FlxCamera;
using flixel::FlxG;
using flixel::addons::display::FlxBackdrop;
using flixel::addons::display::FlxGridOverlay;
using openfl::render::QuadBatch;

// Draws the backdrop on a fresh transparent game camera; returns its quads' top-left corners.
std::set<std::pair<int, int>> tiles(FlxBackdrop& b, FlxCamera*& cam) {
  FlxG::cameras().reset();
  cam = FlxG::camera();
  cam->bgColor = 0;
  FlxG::cameras().beginDraw();
  b.draw();
  std::set<std::pair<int, int>> out;
  const auto& v = cam->batch().vertices();
  for (size_t q = 0; q < v.size() / (4 * QuadBatch::kFloatsPerVertex); ++q)
    out.insert({int(std::lround(v[q * 4 * QuadBatch::kFloatsPerVertex])),
                int(std::lround(v[q * 4 * QuadBatch::kFloatsPerVertex + 1]))});
  return out;
}

TEST(Backdrop, TilesFillTheWholeViewInOneBatch) {
  FlxBackdrop b(runtime::Dynamic(FlxGridOverlay::createGrid(80, 80, 160, 160, true, 0x33FFFFFF, 0)));
  b.x = 50;
  b.y = -30;
  FlxCamera* cam = nullptr;
  auto t = tiles(b, cam);
  // Columns from -110 to 1170 (9), rows from -30 to 610 (5): the view is covered and
  // no tile lies wholly outside it.
  EXPECT_EQ(t.size(), size_t(9 * 5));
  EXPECT_TRUE(t.count({50 - 160, -30}));
  EXPECT_TRUE(t.count({50 + 7 * 160, 610}));
  EXPECT_FALSE(t.count({50 - 320, -30}));
  EXPECT_EQ(cam->batch().batches().size(), 1u);
}

TEST(Backdrop, OneAxisSpacingAndScrolling) {
  FlxBackdrop b(runtime::Dynamic(FlxGridOverlay::createGrid(10, 10, 100, 20)), 0x01, 28);
  b.y = 100;
  FlxCamera* cam = nullptr;
  auto t = tiles(b, cam);
  EXPECT_EQ(t.size(), size_t(10));  // every 128 pixels across 1280
  for (auto& [x, y] : t) EXPECT_EQ(y, 100);
  // Moving a whole step shows the same tiles.
  b.x = 128 * 40;
  EXPECT_EQ(tiles(b, cam), t);
}

TEST(Backdrop, ZoomedOutCamerasSeeMoreTiles) {
  FlxBackdrop b(runtime::Dynamic(FlxGridOverlay::createGrid(10, 10, 128, 72)));
  FlxCamera* cam = nullptr;
  const size_t normal = tiles(b, cam).size();
  FlxG::cameras().reset();
  FlxG::camera()->setZoom(0.5);
  FlxG::camera()->bgColor = 0;
  FlxG::cameras().beginDraw();
  b.draw();
  EXPECT_GT(size_t(FlxG::camera()->batch().quadCount()), normal * 3);
}

}  // namespace
