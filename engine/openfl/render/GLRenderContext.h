#pragma once
// The OpenGL 2.1 renderer. It expects the window's (or a test's) GL context to be
// current; GL objects are made on the first frame.
#include <string_view>

#include "runtime/Ref.h"
#include "openfl/display/GraphicsShader.h"
#include "openfl/render/RenderContext.h"

namespace openfl::render {

class GLRenderContext : public RenderContext {
 public:
  GLRenderContext();
  ~GLRenderContext() override;

  bool isNull() const override { return false; }
  void clear(RenderTarget* target, float r, float g, float b, float a) override;
  void prepareTarget(RenderTarget& target, int width, int height) override;
  runtime::Ref<GLProgram> programFor(const std::string& vertex, const std::string& fragment,
                                     const std::string& origin = "") override;
  bool readPixels(RenderTarget* target, int x, int y, int width, int height, std::vector<uint32_t>& out) override;

  // Whether a GL_RENDERER string names one of Mesa's software rasterizers.
  static bool isSoftwareRasterizer(std::string_view renderer);

 protected:
  void begin() override;
  void submit(const QuadBatch& batch, const geom::Matrix& toTarget, RenderTarget* target,
              const geom::Rectangle* scissor) override;

 private:
  void init();
  void bindTarget(RenderTarget* target);
  // The program a batch draws with: its shader's, or the default one when it has none
  // or its program does not build.
  GLProgram* programOf(display::Shader* shader);
  void useProgram(GLProgram* program);
  void uploadShaderParameters(display::Shader& shader, GLProgram& program);
  void applyBlend(display::BlendMode mode);
  void ensureIndices(int quads);
  // The batch's vertices with each quad cut down to its texture's content (a copy when
  // any quad changed); spans_ then holds where each batch's quads lie in them.
  const std::vector<float>& trimmedToContent(const QuadBatch& batch);

  bool ready_ = false;
  // Drawing on the CPU (Mesa's llvmpipe and kin): each batch of draws is waited for.
  bool softwareRasterizer_ = false;
  unsigned boundFramebuffer_ = 0;
  unsigned vbo_ = 0;
  unsigned ibo_ = 0;
  int indexQuads_ = 0;
  GLProgram* current_ = nullptr;
  int enabledAttributes_ = 0;
  std::vector<float> trimmed_;
  struct Span {
    int first;
    int count;
    // Its texture coordinates refer to a packed box or a tile atlas.
    bool remapped = false;
  };
  std::vector<Span> spans_;
  runtime::Ref<display::GraphicsShader> defaultShader_;
  runtime::Ref<GLProgram> defaultProgram_;
};

}  // namespace openfl::render
