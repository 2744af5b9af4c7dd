/*
 * Checks trimToBox on hand-made quads over a 100x50 texture: quads that shrink, quads that must
 * stay untouched, and quads that collapse to a point. The tests share the quad helper, which fills
 * only position and texture coordinates, the only floats trimming reads.
 */
#include "openfl/render/QuadBatch.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using openfl::render::QuadBatch;

constexpr int k = QuadBatch::kFloatsPerVertex;

// One quad of four vertices: positions and texture coordinates, the rest zero.
std::vector<float> quad(std::array<float, 8> corners, std::array<float, 8> uvs) {
  std::vector<float> q(4 * k, 0.0f);
  for (int i = 0; i < 4; ++i) {
    q[i * k] = corners[i * 2];
    q[i * k + 1] = corners[i * 2 + 1];
    q[i * k + 2] = uvs[i * 2];
    q[i * k + 3] = uvs[i * 2 + 1];
  }
  return q;
}

// A 100x50 texture drawn 1:1 at (0, 0), its content the texels 20..30 by 10..20: the
// quad keeps one texel around the content so filtering at the edge is unchanged.
TEST(QuadBatch, TrimsAQuadToTheContentOfItsTexture) {
  const int box[4] = {20, 10, 30, 20};
  struct Case {
    const char* what;
    std::array<float, 8> corners, uvs;
    std::array<float, 8> wantCorners, wantUvs;
  };
  // In the turned case s follows v and t follows u. Texel rows 9..21 of 50 give s 0.18..0.42, so x
  // 9..21 on a width of 50; columns 19..31 of 100 give t 0.19..0.31, so y 19..31 on a height of
  // 100.
  const Case cases[] = {
      {"upright",
       {0, 0, 100, 0, 100, 50, 0, 50},
       {0, 0, 1, 0, 1, 1, 0, 1},
       {19, 9, 31, 9, 31, 21, 19, 21},
       {0.19f, 0.18f, 0.31f, 0.18f, 0.31f, 0.42f, 0.19f, 0.42f}},
      {"mirrored: the same texels at the other side",
       {0, 0, 100, 0, 100, 50, 0, 50},
       {1, 0, 0, 0, 0, 1, 1, 1},
       {69, 9, 81, 9, 81, 21, 69, 21},
       {0.31f, 0.18f, 0.19f, 0.18f, 0.19f, 0.42f, 0.31f, 0.42f}},
      {"a frame stored turned: the quad's width runs down the texture",
       {0, 0, 50, 0, 50, 100, 0, 100},
       {0, 0, 0, 1, 1, 1, 1, 0},
       {9, 19, 21, 19, 21, 31, 9, 31},
       {0.19f, 0.18f, 0.19f, 0.42f, 0.31f, 0.42f, 0.31f, 0.18f}},
  };
  for (const Case& c : cases) {
    auto q = quad(c.corners, c.uvs);
    EXPECT_TRUE(QuadBatch::trimToBox(q.data(), box, 100, 50)) << c.what;
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(q[i * k], c.wantCorners[i * 2], 1e-3) << c.what << " corner " << i;
      EXPECT_NEAR(q[i * k + 1], c.wantCorners[i * 2 + 1], 1e-3) << c.what << " corner " << i;
      EXPECT_NEAR(q[i * k + 2], c.wantUvs[i * 2], 1e-5) << c.what << " corner " << i;
      EXPECT_NEAR(q[i * k + 3], c.wantUvs[i * 2 + 1], 1e-5) << c.what << " corner " << i;
    }
  }
}

TEST(QuadBatch, LeavesQuadsItCannotTrimAsTheyAre) {
  struct Case {
    const char* what;
    std::array<float, 8> corners, uvs;
    int box[4];
  };
  // The second quad samples u 0.2..0.25 and v 0.2..0.3, within the widened box of 0.09..0.51 by
  // 0.08..0.52. The third has corner 2 at x 90 where its edges add up to 100. The fourth is a
  // parallelogram, but its v changes along both edges, so it is neither straight nor turned.
  const Case cases[] = {
      {"the content fills the texture", {0, 0, 100, 0, 100, 50, 0, 50}, {0, 0, 1, 0, 1, 1, 0, 1}, {0, 0, 100, 50}},
      {"a quad inside the content", {0, 0, 5, 0, 5, 5, 0, 5}, {0.2f, 0.2f, 0.25f, 0.2f, 0.25f, 0.3f, 0.2f, 0.3f},
       {10, 5, 50, 25}},
      {"not a parallelogram", {0, 0, 100, 0, 90, 50, 0, 50}, {0, 0, 1, 0, 1, 1, 0, 1}, {20, 10, 30, 20}},
      {"texture coordinates sheared", {0, 0, 100, 0, 100, 50, 0, 50}, {0, 0, 1, 0.5f, 1, 1.5f, 0, 1},
       {20, 10, 30, 20}},
  };
  for (const Case& c : cases) {
    auto q = quad(c.corners, c.uvs);
    const auto before = q;
    EXPECT_FALSE(QuadBatch::trimToBox(q.data(), c.box, 100, 50)) << c.what;
    // Exact equality, since a refused quad must not be written at all.
    EXPECT_EQ(q, before) << c.what;
  }
}

TEST(QuadBatch, AQuadOverNothingButTransparencyCollapses) {
  // The widened box starts at u 0.79 while the quad ends at 0.5, so s would have to start at 1.58,
  // past its end at 1.
  const int box[4] = {80, 40, 90, 45};
  // The left half of the texture only: nothing of the content is sampled.
  auto q = quad({0, 0, 50, 0, 50, 50, 0, 50}, {0, 0, 0.5f, 0, 0.5f, 1, 0, 1});
  EXPECT_TRUE(QuadBatch::trimToBox(q.data(), box, 100, 50));
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(q[i * k], q[0]);
    EXPECT_EQ(q[i * k + 1], q[1]);
  }
  // An empty box is caught before the border counts; widened by one texel it would still keep the
  // texel at the top left corner.
  const int empty[4] = {0, 0, 0, 0};
  auto all = quad({0, 0, 100, 0, 100, 50, 0, 50}, {0, 0, 1, 0, 1, 1, 0, 1});
  EXPECT_TRUE(QuadBatch::trimToBox(all.data(), empty, 100, 50));
  EXPECT_EQ(all[2 * k], all[0]);
}

}  // namespace
