#pragma once
// The frame-rate and memory counter in the top-left corner: frames of the last second
// (the mean of this frame's and the previous frame's count, capped at the frame-rate
// setting) and the memory in use, white, or red when the game runs slowly or uses much
// memory. The text is rebuilt only when the frame count changes.
#include <cstdint>
#include <functional>
#include <string>

#include "openfl/text/TextField.h"
#include "runtime/TypedArray.h"

namespace openfl::display {

class FPSCounter : public text::TextField {
  VORTA_CLASS(FPSCounter)

  FPSCounter(double x = 10, double y = 10, int color = 0x000000);

  void __enterFrame(int deltaTime) override;

  int currentFPS = 0;
  int cacheCount = 0;
  double currentTime = 0;
  runtime::Ref<runtime::TypedArray<double>> times = runtime::make<runtime::TypedArray<double>>();

  // Bytes of memory in use (the process's resident set); tests replace it.
  static std::function<int64_t()> memoryInUse;
};

}  // namespace openfl::display
