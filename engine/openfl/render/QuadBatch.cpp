#include "openfl/render/QuadBatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace openfl::render {

void QuadBatch::add(const BatchKey& key, const float corners[8], const float uvs[8], float alpha,
                    const float multiplier[4], const float offset[4]) {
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
  double s0 = (from - a) / d, s1 = (to - a) / d;
  if (s0 > s1) std::swap(s0, s1);
  lo = std::max(lo, s0);
  hi = std::min(hi, s1);
  return lo < hi;
}

}  // namespace

bool QuadBatch::trimToBox(float* quad, const int box[4], int textureWidth, int textureHeight) {
  if (textureWidth <= 0 || textureHeight <= 0) return false;
  constexpr int k = kFloatsPerVertex;
  float* v[4] = {quad, quad + k, quad + 2 * k, quad + 3 * k};
  // The quad as corner 0 plus s along edge 0-1 and t along edge 0-3, in place and in
  // texture space; only a parallelogram over a texture rectangle maps that way.
  const double px = v[0][0], py = v[0][1], u = v[0][2], w = v[0][3];
  const double sx = v[1][0] - px, sy = v[1][1] - py, su = v[1][2] - u, sv = v[1][3] - w;
  const double tx = v[3][0] - px, ty = v[3][1] - py, tu = v[3][2] - u, tv = v[3][3] - w;
  auto near = [](double a, double b) { return std::abs(a - b) <= 1e-4 * (1 + std::abs(a) + std::abs(b)); };
  if (!near(v[2][0], px + sx + tx) || !near(v[2][1], py + sy + ty) || !near(v[2][2], u + su + tu) ||
      !near(v[2][3], w + sv + tv))
    return false;
  const bool straight = su != 0 && sv == 0 && tu == 0 && tv != 0;
  const bool turned = su == 0 && sv != 0 && tu != 0 && tv == 0;
  if (!straight && !turned) return false;
  const double left = std::max(0, box[0] - 1) / double(textureWidth);
  const double right = std::min(textureWidth, box[2] + 1) / double(textureWidth);
  const double top = std::max(0, box[1] - 1) / double(textureHeight);
  const double bottom = std::min(textureHeight, box[3] + 1) / double(textureHeight);
  double s0 = 0, s1 = 1, t0 = 0, t1 = 1;
  bool any = box[2] > box[0] && box[3] > box[1];
  if (any && straight) any = range(u, su, left, right, s0, s1) && range(w, tv, top, bottom, t0, t1);
  if (any && turned) any = range(w, sv, top, bottom, s0, s1) && range(u, tu, left, right, t0, t1);
  if (!any) {
    for (float* c : v) c[0] = float(px), c[1] = float(py);
    return true;
  }
  if (s0 <= 0 && s1 >= 1 && t0 <= 0 && t1 >= 1) return false;
  const double corners[4][2] = {{s0, t0}, {s1, t0}, {s1, t1}, {s0, t1}};
  for (int i = 0; i < 4; ++i) {
    const double s = corners[i][0], t = corners[i][1];
    v[i][0] = float(px + s * sx + t * tx);
    v[i][1] = float(py + s * sy + t * ty);
    v[i][2] = float(u + s * su + t * tu);
    v[i][3] = float(w + s * sv + t * tv);
  }
  return true;
}

}  // namespace openfl::render
