#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// The speech-bubble dialogue: the bubble sheet (normal, angry and centred bubbles with
// their opening animations) and a talking portrait of each of the three singers with its
// portrait file.
class DialogueArt {
 public:
  static void generate(const OutputDir& out);

 private:
  static void bubbles(const OutputDir& out);
  static void portraits(const OutputDir& out);
};

}  // namespace contentgen
