/*
 * Gathers quads into one vertex array with runs of equal keys as batches, and trims single quads
 * in place. add extends the vertices and the batch list together, so a batch's firstQuad and
 * quadCount index straight into the array. trimToBox has mapping turn four vertices into a corner
 * and two edge vectors, narrows the two edge parameters with range, and lets cut write the corners
 * back from what remains.
 */
#include "openfl/render/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace openfl::render {

void QuadBatch::add(const BatchKey& key, const float corners[8], const float uvs[8], float alpha,
                    const float multiplier[4], const float offset[4]) {
  // Only the last batch is compared, because joining an earlier one would change the drawing
  // order: keys A, B, A make three batches.
  if (batches_.empty() || !(batches_.back().key == key)) {
    Batch b;
    b.key = key;
    b.firstQuad = quads_;
    b.texture = key.texture;
    b.shader = key.shader;
    batches_.push_back(std::move(b));
  }
  ++batches_.back().quadCount;
  ++quads_;
  // Made here and appended whole: growing the list first would clear what is then written.
  float quad[4 * kFloatsPerVertex];
  float* v = quad;
  for (int i = 0; i < 4; ++i, v += kFloatsPerVertex) {
    v[0] = corners[i * 2];
    v[1] = corners[i * 2 + 1];
    v[2] = uvs[i * 2];
    v[3] = uvs[i * 2 + 1];
    v[4] = alpha;
    v[5] = multiplier[0], v[6] = multiplier[1], v[7] = multiplier[2], v[8] = multiplier[3];
    v[9] = offset[0], v[10] = offset[1], v[11] = offset[2], v[12] = offset[3];
  }
  vertices_.insert(vertices_.end(), std::begin(quad), std::end(quad));
}

namespace {

// The range of the parameter s in [lo, hi] where a + s * d lies in [from, to].
bool range(double a, double d, double from, double to, double& lo, double& hi) {
  // A falling coordinate gives its bounds in reverse: a = 1, d = -1 over 0.19..0.31 gives 0.81 and
  // 0.69, hence the swap. d must not be zero; trimToBox passes only steps that mapping found
  // nonzero.
  double s0 = (from - a) / d, s1 = (to - a) / d;
  if (s0 > s1) std::swap(s0, s1);
  lo = std::max(lo, s0);
  hi = std::min(hi, s1);
  return lo < hi;
}

}  // namespace

bool QuadBatch::mapping(const float* quad, Mapping& m) {
  constexpr int k = kFloatsPerVertex;
  const float* v[4] = {quad, quad + k, quad + 2 * k, quad + 3 * k};
  m.x = v[0][0], m.y = v[0][1], m.u = v[0][2], m.v = v[0][3];
  m.sx = v[1][0] - m.x, m.sy = v[1][1] - m.y, m.su = v[1][2] - m.u, m.sv = v[1][3] - m.v;
  m.tx = v[3][0] - m.x, m.ty = v[3][1] - m.y, m.tu = v[3][2] - m.u, m.tv = v[3][3] - m.v;
  auto near = [](double a, double b) { return std::abs(a - b) <= 1e-4 * (1 + std::abs(a) + std::abs(b)); };
  // Corner 2 is not stored in the mapping, so it has to equal corner 0 plus both edges, or cut
  // would move it.
  if (!near(v[2][0], m.x + m.sx + m.tx) || !near(v[2][1], m.y + m.sy + m.ty) || !near(v[2][2], m.u + m.su + m.tu) ||
      !near(v[2][3], m.v + m.sv + m.tv))
    return false;
  const bool straight = m.su != 0 && m.sv == 0 && m.tu == 0 && m.tv != 0;
  m.turned = m.su == 0 && m.sv != 0 && m.tu != 0 && m.tv == 0;
  return straight || m.turned;
}

void QuadBatch::cut(float* quad, const Mapping& m, double s0, double s1, double t0, double t1) {
  const double corners[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
  for (int i = 0; i < 4; ++i) {
    // Only x, y, u and v are rewritten; alpha and the colour floats keep their values.
    float* c = quad + i * kFloatsPerVertex;
    const double s = corners[i][0], t = corners[i][1];
    c[0] = float(m.x + s * m.sx + t * m.tx);
    c[1] = float(m.y + s * m.sy + t * m.ty);
    c[2] = float(m.u + s * m.su + t * m.tu);
    c[3] = float(m.v + s * m.sv + t * m.tv);
  }
}

bool QuadBatch::trimToBox(float* quad, const int box[4], int textureWidth, int textureHeight) {
  if (textureWidth <= 0 || textureHeight <= 0) return false;
  Mapping m;
  if (!mapping(quad, m)) return false;
  const double left = std::max(0, box[0] - 1) / double(textureWidth);
  const double right = std::min(textureWidth, box[2] + 1) / double(textureWidth);
  const double top = std::max(0, box[1] - 1) / double(textureHeight);
  const double bottom = std::min(textureHeight, box[3] + 1) / double(textureHeight);
  double s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  bool any = box[2] > box[0] && box[3] > box[1];
  // The box limits are in u and v, so which of them bounds s depends on the turn: upright, s
  // follows u; turned, s follows v.
  if (any && !m.turned) any = range(m.u, m.su, left, right, s0, s1) && range(m.v, m.tv, top, bottom, t0, t1);
  if (any && m.turned) any = range(m.v, m.sv, top, bottom, s0, s1) && range(m.u, m.tu, left, right, t0, t1);
  if (!any) {
    for (int i = 0; i < 4; ++i) quad[i * kFloatsPerVertex] = float(m.x), quad[i * kFloatsPerVertex + 1] = float(m.y);
    return true;
  }
  // Returning before cut keeps an untrimmed quad bit for bit, with no rounding through the
  // mapping.
  if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) return false;
  cut(quad, m, s0, s1, t0, t1);
  return true;
}

}  // namespace openfl::render
