#pragma once
// Where cameras send their batches: the GL renderer, or the null renderer of the
// headless backend. Both keep a log of the frame's draw calls (texture, quad count,
// shader, blend) so tests and benchmarks can check what was drawn.
#include "runtime/Ref.h"
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "openfl/geom/Matrix.h"
#include "openfl/geom/Rectangle.h"
#include "openfl/render/GLProgram.h"
#include "openfl/render/QuadBatch.h"
#include "openfl/render/RenderTarget.h"

namespace openfl::render {

struct DrawCall {
  const GpuTexture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  int quads = 0;
  const display::Shader* shader = nullptr;
  display::BlendMode blend = display::BlendMode::NORMAL;
  bool smooth = false;
  bool colorTransform = false;
  const RenderTarget* target = nullptr;  // null: the screen
};

class RenderContext {
 public:
  virtual ~RenderContext() = default;

  // The renderer of this process: the null one on the headless backend, else GL (used
  // once the window's GL context is current).
  static RenderContext& instance();
  // Replaces it (pixel tests install a GL renderer next to the headless backend).
  // The one it replaced is handed back.
  static std::unique_ptr<RenderContext> install(std::unique_ptr<RenderContext> context);
  // True while a GL renderer owns a live context (GL objects may be deleted).
  static bool glAlive();
  // A 1x1 white texture for filled rectangles, one per renderer as its programs are: a
  // texture of a renderer that is gone names nothing in the next one's GL context.
  static GpuTexture* white();

  virtual bool isNull() const = 0;

  // Starts a frame on a drawable of the given size, cleared to opaque black.
  void beginFrame(int width, int height);
  int frameWidth() const { return width_; }
  int frameHeight() const { return height_; }

  // Draws the batches with positions mapped by `toTarget` (batch pixels to target
  // pixels, y down) into the target (null: the screen), clipped to `scissor` (target
  // pixels) when given.
  void draw(const QuadBatch& batch, const geom::Matrix& toTarget, RenderTarget* target, const geom::Rectangle* scissor);
  // Clears a target to a premultiplied colour.
  virtual void clear(RenderTarget* target, float r, float g, float b, float a) = 0;
  // Sizes a target (allocating GL storage when there is GL).
  virtual void prepareTarget(RenderTarget& target, int width, int height) = 0;

  // The program of a vertex and fragment text pair, built once per context and shared
  // by every shader with the same texts; null when it does not build (logged once).
  // `origin` names where the sources came from in the line when they do not compile.
  virtual runtime::Ref<GLProgram> programFor(const std::string& vertex, const std::string& fragment,
                                             const std::string& origin = "") {
    return nullptr;
  }
  std::unordered_map<std::string, runtime::Ref<GLProgram>> __programs;

  // Reads pixels (premultiplied RGBA words, rows from the top); false without GL.
  virtual bool readPixels(RenderTarget* target, int x, int y, int width, int height, std::vector<uint32_t>& out) {
    return false;
  }

  const std::vector<DrawCall>& drawCalls() const { return calls_; }

 protected:
  virtual void begin() = 0;
  virtual void submit(const QuadBatch& batch, const geom::Matrix& toTarget, RenderTarget* target,
                      const geom::Rectangle* scissor) = 0;
  static void setGlAlive(bool alive);

  int width_ = 0;
  int height_ = 0;

 private:
  std::vector<DrawCall> calls_;
  runtime::Ref<GpuTexture> white_;
};

}  // namespace openfl::render
