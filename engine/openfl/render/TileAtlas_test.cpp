#include "openfl/render/TileAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "openfl/render/QuadBatch.h"

namespace {

using openfl::render::QuadBatch;
using openfl::render::TileAtlas;

constexpr int k = QuadBatch::kFloatsPerVertex;

// One quad over a picture of the given size: corners and texture coordinates.
std::vector<float> quad(const float corners[8], const float uvs[8]) {
  std::vector<float> q(4 * k, 0.0f);
  for (int i = 0; i < 4; ++i) {
    q[i * k] = corners[i * 2], q[i * k + 1] = corners[i * 2 + 1];
    q[i * k + 2] = uvs[i * 2], q[i * k + 3] = uvs[i * 2 + 1];
  }
  return q;
}

// 630x400, not a whole number of tiles: a flat plank area that repeats, a band of
// changing colours, and empty space elsewhere.
std::vector<uint32_t> picture(int width, int height) {
  std::vector<uint32_t> p(size_t(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      if (y >= 200) p[size_t(y) * width + x] = (x % 32 == 0) ? 0xFF202020u : 0xFF604030u;
      if (std::abs(x - y) < 12) p[size_t(y) * width + x] = 0xFF000000u | uint32_t(x * 7 + y * 13);
    }
  return p;
}

// Drawn 1:1, every texel of the picture is covered by exactly one piece when it holds
// something (none when it and its neighbours are empty), and the piece reads the same
// texel from the atlas that the whole picture holds there.
TEST(TileAtlas, PiecesReadFromTheAtlasWhatTheWholePictureHolds) {
  const int w = 630, h = 400;
  const std::vector<uint32_t> pixels = picture(w, h);
  TileAtlas atlas;
  ASSERT_TRUE(atlas.build(pixels.data(), w, h));
  EXPECT_LT(size_t(atlas.width()) * atlas.height(), size_t(w) * h / 2) << "the repeats and the empty space are left out";
  const float corners[8] = {0, 0, float(w), 0, float(w), float(h), 0, float(h)};
  const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  std::vector<float> pieces;
  atlas.cut(quad(corners, uvs).data(), pieces);
  ASSERT_FALSE(pieces.empty());
  std::vector<int> covered(size_t(w) * h, 0);
  int wrong = 0;
  for (size_t at = 0; at < pieces.size(); at += 4 * k) {
    const float* v = pieces.data() + at;
    const float x0 = v[0], y0 = v[1], x1 = v[2 * k], y1 = v[2 * k + 1];
    const float u0 = v[2], v0 = v[3], u1 = v[2 * k + 2], v1 = v[2 * k + 3];
    for (int y = int(std::ceil(y0 - 0.5f)); y + 0.5f < y1; ++y)
      for (int x = int(std::ceil(x0 - 0.5f)); x + 0.5f < x1; ++x) {
        ++covered[size_t(y) * w + x];
        const double u = u0 + (x + 0.5 - x0) / (x1 - x0) * (u1 - u0);
        const double vv = v0 + (y + 0.5 - y0) / (y1 - y0) * (v1 - v0);
        const int ax = int(std::floor(u * atlas.width())), ay = int(std::floor(vv * atlas.height()));
        if (atlas.texels()[size_t(ay) * atlas.width() + ax] != pixels[size_t(y) * w + x]) ++wrong;
      }
  }
  EXPECT_EQ(wrong, 0);
  int uncoveredContent = 0, twice = 0;
  for (size_t i = 0; i < covered.size(); ++i) {
    if (covered[i] == 0 && pixels[i] != 0) ++uncoveredContent;
    if (covered[i] > 1) ++twice;
  }
  EXPECT_EQ(uncoveredContent, 0);
  EXPECT_EQ(twice, 0);
}

// An opaque backdrop needs every tile, but a flat sky and a wall of planks repeat: each
// distinct tile is held once, and what is drawn from it is what the picture holds.
TEST(TileAtlas, AnOpaquePictureOfRepeatsIsHeldAsItsDistinctTiles) {
  const int w = 512, h = 384;
  std::vector<uint32_t> pixels(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      pixels[size_t(y) * w + x] = y < 192 ? 0xFFC08040u : (x % 64 == 0 || y % 32 == 0) ? 0xFF302010u : 0xFF806040u;
  pixels[size_t(100) * w + 300] = 0xFFFFFFFFu;  // one star
  TileAtlas atlas;
  ASSERT_TRUE(atlas.build(pixels.data(), w, h));
  EXPECT_LT(size_t(atlas.width()) * atlas.height(), size_t(w) * h / 4);
  const float corners[8] = {0, 0, float(w), 0, float(w), float(h), 0, float(h)};
  const float uvs[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  std::vector<float> pieces;
  atlas.cut(quad(corners, uvs).data(), pieces);
  EXPECT_EQ(pieces.size(), size_t(w / TileAtlas::kTile) * (h / TileAtlas::kTile) * 4 * k) << "a piece per tile";
  int wrong = 0;
  for (size_t at = 0; at < pieces.size(); at += 4 * k) {
    const float* v = pieces.data() + at;
    for (int y = int(v[1]); y < int(v[2 * k + 1]); ++y)
      for (int x = int(v[0]); x < int(v[2 * k]); ++x) {
        const double u = v[2] + (x + 0.5 - v[0]) / (v[2 * k] - v[0]) * (v[2 * k + 2] - v[2]);
        const double t = v[3] + (y + 0.5 - v[1]) / (v[2 * k + 1] - v[1]) * (v[2 * k + 3] - v[3]);
        const int ax = int(std::floor(u * atlas.width())), ay = int(std::floor(t * atlas.height()));
        wrong += atlas.texels()[size_t(ay) * atlas.width() + ax] != pixels[size_t(y) * w + x];
      }
  }
  EXPECT_EQ(wrong, 0);
}

TEST(TileAtlas, APictureThatWouldNotShrinkStaysWhole) {
  const int w = 128, h = 128;
  std::vector<uint32_t> pixels(size_t(w) * h);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  TileAtlas atlas;
  EXPECT_FALSE(atlas.build(pixels.data(), w, h));
  std::vector<uint32_t> empty(size_t(w) * h, 0);
  EXPECT_FALSE(atlas.build(empty.data(), w, h)) << "nothing to hold";
}

// Only a quad mapping a rectangle inside the picture, straight or turned, can be cut.
TEST(TileAtlas, OnlyStraightQuadsInsideThePictureAreCut) {
  struct Case {
    const char* what;
    float corners[8], uvs[8];
    bool cuttable;
  };
  const Case cases[] = {
      {"upright", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 0, 1, 0, 1, 1, 0, 1}, true},
      {"flipped", {0, 0, 10, 0, 10, 10, 0, 10}, {1, 0, 0, 0, 0, 1, 1, 1}, true},
      {"turned a quarter", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 1, 0, 0, 1, 0, 1, 1}, true},
      {"past the right edge", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 0, 1.5f, 0, 1.5f, 1, 0, 1}, false},
      {"sheared in texture space", {0, 0, 10, 0, 10, 10, 0, 10}, {0, 0, 0.5f, 0.2f, 0.7f, 1, 0.2f, 0.8f}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TileAtlas::cuttable(quad(c.corners, c.uvs).data(), 64, 64), c.cuttable) << c.what;
}

}  // namespace
