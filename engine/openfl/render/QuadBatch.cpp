#include "openfl/render/QuadBatch.h"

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
  size_t at = vertices_.size();
  vertices_.resize(at + 4 * kFloatsPerVertex);
  float* v = vertices_.data() + at;
  for (int i = 0; i < 4; ++i, v += kFloatsPerVertex) {
    v[0] = corners[i * 2];
    v[1] = corners[i * 2 + 1];
    v[2] = uvs[i * 2];
    v[3] = uvs[i * 2 + 1];
    v[4] = alpha;
    v[5] = multiplier[0], v[6] = multiplier[1], v[7] = multiplier[2], v[8] = multiplier[3];
    v[9] = offset[0], v[10] = offset[1], v[11] = offset[2], v[12] = offset[3];
  }
}

}  // namespace openfl::render
