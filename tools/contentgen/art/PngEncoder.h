#pragma once
#include <cstdint>
#include <vector>

namespace contentgen {

// Encodes premultiplied ARGB32 pixels (cairo's layout) as an RGBA PNG. No time or text
// chunks are written, so equal pixels always give equal bytes.
class PngEncoder {
 public:
  static std::vector<uint8_t> encode(const uint8_t* argb, int width, int height, int stride);
};

}  // namespace contentgen
