#pragma once
// PNG reading and writing through libpng. Decoded pixels come back premultiplied, in
// the engine's RGBA byte order, ready for upload.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace openfl::render {

class PngCodec {
 public:
  struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // premultiplied, bytes R,G,B,A in memory
  };

  // Asked with the picture's size once its header is read, before its pixels are
  // allocated: false (with the reason in `error`) refuses it.
  using Accept = std::function<bool(int width, int height, std::string& error)>;

  // False (with the reason in `error`) for a missing, unreadable or corrupt file.
  static bool decodeFile(const std::string& path, Image& out, std::string& error, const Accept& accept = {});
  static bool decodeMemory(const void* data, size_t size, Image& out, std::string& error);
  // Writes premultiplied pixels (un-premultiplying them) as an RGBA PNG.
  static bool encodeFile(const std::string& path, int width, int height, const uint32_t* premultiplied,
                         std::string& error);
};

}  // namespace openfl::render
