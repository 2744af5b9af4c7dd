/*
 * Turns a pair of GLSL sources into a linked program and answers questions about its uniforms and
 * attributes. build is the way in: it compiles both stages, links them, and fills the standard
 * locations through the same cached lookups that later callers use. The caches are never cleared,
 * which holds because a program is linked once, before its object exists. A GL context must be
 * current for build and for lookups not yet cached.
 */
#include "openfl/render/GLProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "runtime/Trace.h"
#include "openfl/render/RenderContext.h"

namespace openfl::render {

namespace {

// The buffer starts zeroed and is one byte longer than the reported length, so the text ends
// properly even when GL writes nothing: length 0 gives an empty string.
std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> text(size_t(length > 0 ? length : 1) + 1, '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

// " of mods/x/shaders/wave.frag" and the like, for the lines about a program.
std::string of(const std::string& origin) { return origin.empty() ? std::string() : " of " + origin; }

// Returns 0 on failure, with the shader already deleted; otherwise the caller has to delete it.
GLuint compile(GLenum kind, const std::string& source, const std::string& origin) {
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    runtime::trace(std::string("Error compiling ") + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader" +
                   of(origin) + ": " + infoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// "#version" has to come first in GLSL; a text that has comments or blank lines before
// it gets the line moved to the top.
std::string hoistVersion(const std::string& source) {
  size_t pos = source.find("#version");
  if (pos == std::string::npos || pos == 0) return source;
  size_t end = source.find('\n', pos);
  std::string line = source.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
  std::string rest = source;
  rest.erase(pos, line.size());
  // The old line's newline stays behind, so "// a\n#version 120\nvoid" becomes "#version 120\n//
  // a\n\nvoid": line numbers in the driver's messages are one higher for the text after it.
  return line + "\n" + rest;
}

}  // namespace

GLProgram::GLProgram(unsigned id) : id_(id) {}

GLProgram::~GLProgram() {
  // GLRenderContext marks GL as gone when it is destroyed. A program still referenced after that
  // must not call GL.
  if (id_ != 0 && RenderContext::glAlive()) glDeleteProgram(id_);
}

runtime::Ref<GLProgram> GLProgram::build(const std::string& vertex, const std::string& fragment,
                                         const std::string& origin) {
  GLuint vs = compile(GL_VERTEX_SHADER, hoistVersion(vertex), origin);
  if (!vs) return nullptr;
  GLuint fs = compile(GL_FRAGMENT_SHADER, hoistVersion(fragment), origin);
  if (!fs) {
    glDeleteShader(vs);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Attribute 0 must be an enabled array on some drivers; the position always is.
  glBindAttribLocation(program, 0, "openfl_Position");
  // Attribute bindings take effect at linking, so they have to be made before this.
  glLinkProgram(program);
  // The shaders are still attached, so GL merely marks them here and frees them along with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    runtime::trace("Error linking shader program" + of(origin) + ": " + infoLog(program, true));
    glDeleteProgram(program);
    return nullptr;
  }
  // From here the object owns the id, and its destructor deletes it.
  runtime::Ref<GLProgram> p(new GLProgram(program));
  Standard& s = p->std;
  s.position = p->attributeLocation("openfl_Position");
  s.texCoord = p->attributeLocation("openfl_TextureCoord");
  s.alpha = p->attributeLocation("alpha");
  s.colorMultiplier = p->attributeLocation("colorMultiplier");
  s.colorOffset = p->attributeLocation("colorOffset");
  s.openflAlpha = p->attributeLocation("openfl_Alpha");
  s.openflColorMultiplier = p->attributeLocation("openfl_ColorMultiplier");
  s.openflColorOffset = p->attributeLocation("openfl_ColorOffset");
  s.matrix = p->uniformLocation("openfl_Matrix");
  s.textureSize = p->uniformLocation("openfl_TextureSize");
  s.bitmap = p->uniformLocation("bitmap");
  s.texture = p->uniformLocation("openfl_Texture");
  s.hasTransform = p->uniformLocation("hasTransform");
  s.hasColorTransform = p->uniformLocation("hasColorTransform");
  s.openflHasColorTransform = p->uniformLocation("openfl_HasColorTransform");
  return p;
}

int GLProgram::uniformLocation(const std::string& name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  int loc = glGetUniformLocation(id_, name.c_str());
  // A missing name is stored as -1 too, so asking again costs no GL call.
  uniforms_.emplace(name, loc);
  return loc;
}

int GLProgram::uniformSize(const std::string& name) {
  // A flag of its own, because a program without active uniforms leaves the map empty and would be
  // read again each time.
  if (!sizesRead_) {
    sizesRead_ = true;
    GLint count = 0, longest = 0;
    glGetProgramiv(id_, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(id_, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> text(size_t(std::max(longest, 1)) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
      GLint size = 0;
      GLenum type = 0;
      glGetActiveUniform(id_, GLuint(i), GLsizei(text.size()), nullptr, &size, &type, text.data());
      std::string n = text.data();
      // Arrays are listed as "name[0]".
      if (n.size() > 3 && n.compare(n.size() - 3, 3, "[0]") == 0) n.resize(n.size() - 3);
      // An array "weights" of 8 is listed as "weights[0]" and stored as "weights" with 8, so
      // callers ask by the bare name.
      sizes_[n] = size;
    }
  }
  auto it = sizes_.find(name);
  return it == sizes_.end() ? 0 : it->second;
}

// Kept in a map apart from the uniforms, as the two kinds of location are numbered separately.
int GLProgram::attributeLocation(const std::string& name) {
  auto it = attributes_.find(name);
  if (it != attributes_.end()) return it->second;
  int loc = glGetAttribLocation(id_, name.c_str());
  attributes_.emplace(name, loc);
  return loc;
}

}  // namespace openfl::render
