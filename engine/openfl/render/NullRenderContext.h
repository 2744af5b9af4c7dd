#pragma once
// The renderer of the headless backend: draws nothing, keeps the draw-call log.
#include "openfl/render/RenderContext.h"

namespace openfl::render {

class NullRenderContext : public RenderContext {
 public:
  bool isNull() const override { return true; }
  void clear(RenderTarget*, float, float, float, float) override {}
  void prepareTarget(RenderTarget& target, int width, int height) override { target.resize(width, height, false); }

 protected:
  void begin() override {}
  void submit(const QuadBatch&, const geom::Matrix&, RenderTarget*, const geom::Rectangle*) override {}
};

}  // namespace openfl::render
