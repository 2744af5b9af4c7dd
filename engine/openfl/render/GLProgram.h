#pragma once
// A compiled and linked GL program with its locations looked up once.
#include <string>
#include <unordered_map>

#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace openfl::render {

class GLProgram : public runtime::Object {
 public:
  // Compiles and links; null (with the driver's message traced) on failure. `origin`
  // names where the sources came from (a file, the script that made them) in that line.
  static runtime::Ref<GLProgram> build(const std::string& vertex, const std::string& fragment,
                                       const std::string& origin = "");
  ~GLProgram() override;

  unsigned id() const { return id_; }
  int uniformLocation(const std::string& name);
  int attributeLocation(const std::string& name);
  // Elements of a uniform (more than 1 for arrays; 0 when the program has no such uniform).
  int uniformSize(const std::string& name);

  // The locations the renderer feeds on every draw (-1 when the program lacks them).
  struct Standard {
    int position = -1, texCoord = -1, alpha = -1, colorMultiplier = -1, colorOffset = -1;
    int openflAlpha = -1, openflColorMultiplier = -1, openflColorOffset = -1;
    int matrix = -1, textureSize = -1, bitmap = -1, texture = -1, hasTransform = -1, hasColorTransform = -1,
        openflHasColorTransform = -1;
  } std;

 private:
  explicit GLProgram(unsigned id);
  unsigned id_;
  std::unordered_map<std::string, int> uniforms_, attributes_, sizes_;
  bool sizesRead_ = false;
};

}  // namespace openfl::render
