#pragma once
// The quads of one camera for one frame, in drawing order, merged into batches: a
// quad joins the previous batch when it uses the same texture, shader, blend mode,
// filtering and colour-transform usage. Each batch becomes one draw call.
#include "runtime/Ref.h"
#include <cstdint>
#include <vector>

#include "openfl/display/BlendMode.h"
#include "openfl/display/Shader.h"
#include "openfl/render/GpuTexture.h"

namespace openfl::render {

struct BatchKey {
  GpuTexture* texture = nullptr;
  display::Shader* shader = nullptr;  // null: the default program
  display::BlendMode blend = display::BlendMode::NORMAL;
  bool smooth = false;
  bool colorTransform = false;
  bool operator==(const BatchKey&) const = default;
};

struct Batch {
  BatchKey key;
  int firstQuad = 0;
  int quadCount = 0;
  // Keep what the batch draws with alive until the frame is rendered.
  runtime::Ref<GpuTexture> texture;
  runtime::Ref<display::Shader> shader;
};

class QuadBatch {
 public:
  // x, y, u, v, alpha, colour multiplier (4), colour offset (4, in 0..255 units).
  static constexpr int kFloatsPerVertex = 13;

  void clear() {
    vertices_.clear();
    batches_.clear();
    quads_ = 0;
  }
  // corners and uvs: top-left, top-right, bottom-right, bottom-left as x, y pairs.
  void add(const BatchKey& key, const float corners[8], const float uvs[8], float alpha, const float multiplier[4],
           const float offset[4]);

  // Shrinks one quad (its four vertices, kFloatsPerVertex floats each) to the part that
  // samples the texels inside box (left, top, right, bottom, of a texture of the given
  // size) and one texel around it, so filtering at the edge stays as it was. A quad that
  // samples none of it collapses to nothing. Quads that are not a straight mapping of a
  // texture rectangle are left as they are. Returns whether the quad changed.
  static bool trimToBox(float* quad, const int box[4], int textureWidth, int textureHeight);

  // A quad as corner 0 plus s along edge 0-1 and t along edge 0-3, in place (x, y) and in
  // texture space (u, v). Only a parallelogram over a texture rectangle maps so: straight
  // (u follows s) or turned a quarter (u follows t).
  struct Mapping {
    double x, y, u, v;
    double sx, sy, su, sv;
    double tx, ty, tu, tv;
    bool turned;
  };
  static bool mapping(const float* quad, Mapping& m);
  // Moves the quad's corners to the part between s0..s1 and t0..t1 of the mapping.
  static void cut(float* quad, const Mapping& m, double s0, double s1, double t0, double t1);

  const std::vector<float>& vertices() const { return vertices_; }
  const std::vector<Batch>& batches() const { return batches_; }
  int quadCount() const { return quads_; }
  bool empty() const { return quads_ == 0; }

 private:
  std::vector<float> vertices_;
  std::vector<Batch> batches_;
  int quads_ = 0;
};

}  // namespace openfl::render
