#pragma once
// Bounds every loop of a GLSL text before it is compiled: a mod's shader that loops for
// ever would hold the frame for ever (a software renderer never gives up on it). Each
// loop's condition (for, while, and the while of do-while) also counts one shared step
// and fails once a run of the shader (one pixel, one vertex) has taken maxSteps of them:
// a loop of a constant count under the cap runs as written, one bounded by a uniform
// (a blur's sample count) runs as written up to the cap. A text whose loops cannot be
// found for certain (an unclosed comment, a loop header that does not close) gets
// nothing back and is not built.
#include <optional>
#include <string>

namespace openfl::display {

class ShaderLoops {
 public:
  // Loop steps one run of a shader may take, all its loops together: a 64 x 64 nest of
  // constant loops (4160 steps) fits, and an endless loop over the whole screen still
  // ends its frame within seconds on a software renderer.
  static constexpr int kMaxSteps = 8192;
  // The counted name the loops share.
  static constexpr const char* kCounter = "vorta_loopSteps";

  // The text with its loops bounded, or nothing with `why` said.
  static std::optional<std::string> bound(const std::string& source, std::string& why);
};

}  // namespace openfl::display
