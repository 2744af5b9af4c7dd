#include "openfl/render/GLRenderContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "runtime/Trace.h"

namespace openfl::render {

using display::BlendMode;
using display::ShaderParameterType;

GLRenderContext::GLRenderContext() = default;

GLRenderContext::~GLRenderContext() {
  if (!ready_) return;
  __programs.clear();
  defaultProgram_.reset();
  if (defaultShader_) defaultShader_->program.reset();
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ibo_);
  setGlAlive(false);
}

void GLRenderContext::init() {
  if (ready_) return;
  ready_ = true;
  setGlAlive(true);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  softwareRasterizer_ = renderer && isSoftwareRasterizer(renderer);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  defaultShader_ = runtime::make<display::GraphicsShader>();
  defaultShader_->__context = this;
  defaultShader_->__initGL();
  defaultProgram_ = defaultShader_->program;
  if (!defaultProgram_) runtime::trace("GLRenderContext: the default shader does not build");
}

bool GLRenderContext::isSoftwareRasterizer(std::string_view renderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (renderer.find(name) != std::string_view::npos) return true;
  return false;
}

void GLRenderContext::begin() {
  init();
  bindTarget(nullptr);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderContext::bindTarget(RenderTarget* target) {
  const unsigned framebuffer = target ? target->framebuffer() : 0;
  // A software rasterizer hands the work queued for one framebuffer to its threads when
  // another is bound, and what follows needs a scene of its own. While the first is
  // still being drawn the driver makes another, and an idle scene lets go of the
  // textures it drew with only when it is taken up again: one that was needed once kept
  // the last menu's pictures through a whole song (9 MB). Waiting here, when there is
  // anything to wait for, keeps to one scene.
  if (softwareRasterizer_ && framebuffer != boundFramebuffer_) glFinish();
  boundFramebuffer_ = framebuffer;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (target)
    glViewport(0, 0, target->width(), target->height());
  else
    glViewport(0, 0, width_, height_);
}

void GLRenderContext::clear(RenderTarget* target, float r, float g, float b, float a) {
  init();
  bindTarget(target);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(r, g, b, a);
  glClear(GL_COLOR_BUFFER_BIT);
}

void GLRenderContext::prepareTarget(RenderTarget& target, int width, int height) {
  init();
  target.resize(width, height, true);
  boundFramebuffer_ = 0;  // a resize leaves the screen's framebuffer bound
}

runtime::Ref<GLProgram> GLRenderContext::programFor(const std::string& vertex, const std::string& fragment,
                                                    const std::string& origin) {
  std::string key = vertex + fragment;
  auto it = __programs.find(key);
  if (it != __programs.end()) return it->second;
  runtime::Ref<GLProgram> program = GLProgram::build(vertex, fragment, origin);
  __programs.emplace(std::move(key), program);
  return program;
}

GLProgram* GLRenderContext::programOf(display::Shader* shader) {
  if (!shader) return defaultProgram_.get();
  shader->__context = this;
  if (!shader->program || shader->__glSourceDirty) shader->__initGL();
  return shader->program ? shader->program.get() : defaultProgram_.get();
}

void GLRenderContext::useProgram(GLProgram* program) {
  if (program == current_) return;
  current_ = program;
  glUseProgram(program->id());
  for (int i = 0; i < enabledAttributes_; ++i) glDisableVertexAttribArray(i);
  enabledAttributes_ = 0;
  const GLsizei stride = QuadBatch::kFloatsPerVertex * sizeof(float);
  auto array = [&](int location, int size, int offset) {
    if (location < 0) return;
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(uintptr_t(offset * sizeof(float))));
    enabledAttributes_ = std::max(enabledAttributes_, location + 1);
  };
  const GLProgram::Standard& s = program->std;
  array(s.position, 2, 0);
  array(s.texCoord, 2, 2);
  array(s.alpha, 1, 4);
  array(s.colorMultiplier, 4, 5);
  array(s.colorOffset, 4, 9);
  // The display-object level transform is the identity: sprites carry their own.
  if (s.openflAlpha >= 0) glVertexAttrib1f(s.openflAlpha, 1.0f);
  if (s.openflColorMultiplier >= 0) glVertexAttrib4f(s.openflColorMultiplier, 1, 1, 1, 1);
  if (s.openflColorOffset >= 0) glVertexAttrib4f(s.openflColorOffset, 0, 0, 0, 0);
}

namespace {

bool engineOwned(const std::string& name) {
  return name.rfind("openfl_", 0) == 0 || name == "hasTransform" || name == "hasColorTransform" || name == "bitmap";
}

}  // namespace

void GLRenderContext::uploadShaderParameters(display::Shader& shader, GLProgram& program) {
  if (!shader.__paramFloat) return;
  auto upload = [&program](display::ShaderParameter& p) {
    if (!p.__isUniform || p.index < 0 || !p.hasValue() || engineOwned(p.name)) return;
    std::vector<double> values = p.numbers();
    if (values.empty()) return;
    int length = std::max(1, p.__length);
    // More values than the uniform holds would make GL refuse the whole upload: the
    // extra ones are left out.
    const int elements = std::max(1, program.uniformSize(p.name));
    if (int(values.size()) > elements * length) values.resize(size_t(elements) * length);
    if (p.__isBool || p.__isInt) {
      std::vector<GLint> v(values.begin(), values.end());
      int count = std::max(1, int(v.size()) / length);
      v.resize(size_t(count) * length, 0);
      switch (length) {
        case 1:
          glUniform1iv(p.index, count, v.data());
          break;
        case 2:
          glUniform2iv(p.index, count, v.data());
          break;
        case 3:
          glUniform3iv(p.index, count, v.data());
          break;
        default:
          glUniform4iv(p.index, count, v.data());
          break;
      }
      return;
    }
    std::vector<GLfloat> v(values.begin(), values.end());
    int count = std::max(1, int(v.size()) / length);
    v.resize(size_t(count) * length, 0.0f);
    switch (ShaderParameterType(p.type)) {
      case ShaderParameterType::MATRIX2X2:
        glUniformMatrix2fv(p.index, count, GL_FALSE, v.data());
        return;
      case ShaderParameterType::MATRIX3X3:
        glUniformMatrix3fv(p.index, count, GL_FALSE, v.data());
        return;
      case ShaderParameterType::MATRIX4X4:
        glUniformMatrix4fv(p.index, count, GL_FALSE, v.data());
        return;
      default:
        break;
    }
    switch (length) {
      case 2:
        glUniform2fv(p.index, count, v.data());
        break;
      case 3:
        glUniform3fv(p.index, count, v.data());
        break;
      case 4:
        glUniform4fv(p.index, count, v.data());
        break;
      default:
        glUniform1fv(p.index, count, v.data());
        break;
    }
  };
  for (auto* list : {shader.__paramBool.get(), shader.__paramInt.get(), shader.__paramFloat.get()})
    for (auto& p : list->items) upload(*p);
  int unit = 1;
  for (auto& in : shader.__inputBitmapData->items) {
    if (in->index < 0 || !in->input || engineOwned(in->name) || in->name == "openfl_Texture") continue;
    GpuTexture* t = in->input->texture();
    if (!t) continue;
    t->requireWhole();
    t->bind(in->filter == "linear", unit, in->wrap == "repeat");
    glUniform1i(in->index, unit);
    ++unit;
  }
}

void GLRenderContext::applyBlend(BlendMode mode) {
  GLenum equation = GL_FUNC_ADD, src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
  switch (mode) {
    case BlendMode::ADD:
      dst = GL_ONE;
      break;
    case BlendMode::MULTIPLY:
      src = GL_DST_COLOR;
      break;
    case BlendMode::SCREEN:
      dst = GL_ONE_MINUS_SRC_COLOR;
      break;
    case BlendMode::SUBTRACT:
      equation = GL_FUNC_REVERSE_SUBTRACT;
      dst = GL_ONE;
      break;
    case BlendMode::LIGHTEN:
      equation = GL_MAX;
      dst = GL_ONE;
      break;
    case BlendMode::DARKEN:
      equation = GL_MIN;
      dst = GL_ONE;
      break;
    case BlendMode::ERASE:
      src = GL_ZERO;
      break;
    default:
      break;
  }
  glBlendEquation(equation);
  glBlendFunc(src, dst);
}

void GLRenderContext::ensureIndices(int quads) {
  if (quads <= indexQuads_) return;
  int capacity = std::max(quads, std::max(1024, indexQuads_ * 2));
  std::vector<uint32_t> indices(size_t(capacity) * 6);
  for (int q = 0; q < capacity; ++q) {
    uint32_t v = uint32_t(q) * 4;
    uint32_t* i = indices.data() + size_t(q) * 6;
    i[0] = v, i[1] = v + 1, i[2] = v + 2, i[3] = v, i[4] = v + 2, i[5] = v + 3;
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(), GL_STATIC_DRAW);
  indexQuads_ = capacity;
}

const std::vector<float>& GLRenderContext::trimmedToContent(const QuadBatch& batch) {
  // Menus and overlays draw whole-screen pictures that are mostly transparent; a
  // rasterizer on the CPU pays for every pixel a quad covers, so each quad of the default
  // program shrinks to the part of its texture that holds something (and reads a packed
  // texture through its box, or is cut along a tiled texture's tiles). The default
  // program (and a shader that samples only its own texel the same way) draws a texel
  // without alpha as nothing, which every blend but darken leaves alone. Other uses see
  // whole pictures, and so does a picture one of whose quads could not be cut.
  auto trims = [this](const Batch& b) {
    if (b.key.blend == BlendMode::DARKEN) return false;
    GLProgram* program = programOf(b.key.shader);
    return program == defaultProgram_.get() || (program && b.key.shader->samplesOwnTexel());
  };
  const int k = QuadBatch::kFloatsPerVertex;
  auto quadOf = [&batch, k](int q) { return batch.vertices().data() + size_t(q) * 4 * k; };
  for (const Batch& b : batch.batches()) {
    GpuTexture* texture = b.key.texture;
    if (!texture) continue;
    if (!trims(b)) {
      texture->requireWhole();
      if (b.key.shader)
        for (auto& in : b.key.shader->__inputBitmapData->items)
          if (in->input)
            if (GpuTexture* t = in->input->texture()) t->requireWhole();
      continue;
    }
    if (!texture->mayHoldPart()) continue;
    for (int q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q)
      if (!TileAtlas::cuttable(quadOf(q), texture->width(), texture->height())) {
        texture->requireWhole();
        break;
      }
  }
  // Whether a batch's quads change: trimmed to a content box short of the whole texture,
  // or cut along tiles.
  auto changes = [&trims](const Batch& b) {
    GpuTexture* texture = b.key.texture;
    if (!texture || !trims(b)) return false;
    texture->sync();
    int box[4];
    texture->contentBox(box);
    return !texture->holdsWhole() || box[0] > 0 || box[1] > 0 || box[2] < texture->width() ||
           box[3] < texture->height();
  };
  bool changed = false;
  for (const Batch& b : batch.batches()) changed = changes(b) || changed;
  spans_.clear();
  if (!changed) {
    for (const Batch& b : batch.batches()) spans_.push_back({b.firstQuad, b.quadCount});
    return batch.vertices();
  }
  trimmed_.clear();
  for (const Batch& b : batch.batches()) {
    const int first = int(trimmed_.size() / (4 * k));
    GpuTexture* texture = b.key.texture;
    const bool trim = texture && trims(b);
    int box[4] = {0, 0, 0, 0};
    if (trim) texture->contentBox(box);
    for (int q = b.firstQuad; q < b.firstQuad + b.quadCount; ++q) {
      if (trim && texture->tiled()) {
        texture->tiles().cut(quadOf(q), trimmed_);
        continue;
      }
      trimmed_.insert(trimmed_.end(), quadOf(q), quadOf(q) + 4 * k);
      if (!trim) continue;
      float* quad = trimmed_.data() + trimmed_.size() - 4 * k;
      QuadBatch::trimToBox(quad, box, texture->width(), texture->height());
      if (!texture->packed()) continue;
      for (float* v = quad; v < quad + 4 * k; v += k) {
        v[2] = texture->packedU(v[2]);
        v[3] = texture->packedV(v[3]);
      }
    }
    spans_.push_back({first, int(trimmed_.size() / (4 * k)) - first, trim && !texture->holdsWhole()});
  }
  return trimmed_;
}

void GLRenderContext::submit(const QuadBatch& batch, const geom::Matrix& m, RenderTarget* target,
                             const geom::Rectangle* scissor) {
  if (!defaultProgram_) return;
  bindTarget(target);
  int tw = target ? target->width() : width_, th = target ? target->height() : height_;
  if (tw <= 0 || th <= 0) return;
  // Framebuffers are drawn with y flipped so their rows come out top first, like
  // uploaded pictures.
  const bool flip = target && !target->windowRows;
  float sx = 2.0f / float(tw), sy = flip ? 2.0f / float(th) : -2.0f / float(th);
  float oy = flip ? -1.0f : 1.0f;
  const float matrix[16] = {
      sx * float(m.a),         sy * float(m.b),       0, 0, sx * float(m.c), sy * float(m.d), 0, 0, 0, 0, 1, 0,
      sx * float(m.tx) - 1.0f, sy * float(m.ty) + oy, 0, 1};
  if (scissor) {
    glEnable(GL_SCISSOR_TEST);
    int x = int(scissor->x), w = int(scissor->width), h = int(scissor->height);
    int y = flip ? int(scissor->y) : th - int(scissor->y) - h;
    glScissor(x, y, std::max(0, w), std::max(0, h));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  const std::vector<float>& vertices = trimmedToContent(batch);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STREAM_DRAW);
  ensureIndices(int(vertices.size() / (4 * QuadBatch::kFloatsPerVertex)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  // Attribute pointers refer to the buffer just filled, so they are set again.
  current_ = nullptr;
  for (size_t i = 0; i < batch.batches().size(); ++i) {
    const Batch& b = batch.batches()[i];
    const Span& span = spans_[i];
    if (span.count == 0) continue;
    GLProgram* program = programOf(b.key.shader);
    useProgram(program);
    const GLProgram::Standard& s = program->std;
    if (s.matrix >= 0) glUniformMatrix4fv(s.matrix, 1, GL_FALSE, matrix);
    if (s.textureSize >= 0) {
      // The size of what the coordinates refer to: the card's part when they were remapped.
      int size[2] = {0, 0};
      if (b.key.texture && span.remapped)
        b.key.texture->heldSize(size);
      else if (b.key.texture)
        size[0] = b.key.texture->width(), size[1] = b.key.texture->height();
      glUniform2f(s.textureSize, float(size[0]), float(size[1]));
    }
    if (s.bitmap >= 0) glUniform1i(s.bitmap, 0);
    if (s.texture >= 0) glUniform1i(s.texture, 0);
    if (s.hasTransform >= 0) glUniform1i(s.hasTransform, 1);
    if (s.hasColorTransform >= 0) glUniform1i(s.hasColorTransform, b.key.colorTransform ? 1 : 0);
    if (s.openflHasColorTransform >= 0) glUniform1i(s.openflHasColorTransform, 0);
    if (b.key.shader && program != defaultProgram_.get()) uploadShaderParameters(*b.key.shader, *program);
    applyBlend(b.key.blend);
    if (b.key.texture) b.key.texture->bind(b.key.smooth);
    glDrawElements(GL_TRIANGLES, span.count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(uintptr_t(size_t(span.first) * 6 * sizeof(uint32_t))));
  }
  // A software rasterizer bins the draws into scenes that its threads fill later, each
  // scene holding a copy of the draw state of every draw. Left alone it lets the scenes
  // of many frames queue up: during a song that held about a hundred megabytes and
  // stalled a frame for most of a second whenever the queue was full. Waiting here, once
  // per camera, keeps one scene in flight.
  if (softwareRasterizer_) glFinish();
}

bool GLRenderContext::readPixels(RenderTarget* target, int x, int y, int width, int height,
                                 std::vector<uint32_t>& out) {
  if (!ready_ || width <= 0 || height <= 0) return false;
  bindTarget(target);
  int th = target ? target->height() : height_;
  out.assign(size_t(width) * height, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  const bool flip = target && !target->windowRows;
  glReadPixels(x, flip ? y : th - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  if (!flip) {
    for (int row = 0; row < height / 2; ++row)
      std::swap_ranges(out.begin() + size_t(row) * width, out.begin() + size_t(row + 1) * width,
                       out.begin() + size_t(height - 1 - row) * width);
  }
  return true;
}

}  // namespace openfl::render
