/*
 * Converts between PNG data and premultiplied pixels through libpng's simplified API. Both
 * decoders only open the image and read its header; finishRead then checks the size, asks the
 * caller's accept function, allocates, decodes and premultiplies. Once called, finishRead frees
 * the png_image on each path, so a decoder frees it only when opening fails.
 */
#include "openfl/render/PngCodec.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "openfl/render/Pixel.h"
#include "runtime/sys/RegularFile.h"

namespace openfl::render {

namespace {

bool finishRead(png_image& image, PngCodec::Image& out, std::string& error, const PngCodec::Accept& accept = {});

}  // namespace

bool PngCodec::decodeFile(const std::string& path, Image& out, std::string& error, const Accept& accept) {
  // The file checked is the file decoded: it is read from the descriptor that was judged.
  runtime::sys::RegularFile file(path);
  // The stream now belongs to this function. libpng does not close it and still reads from it in
  // finishRead, so it is closed after both outcomes.
  std::FILE* stream = file.release();
  if (!stream) {
    error = file.error();
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  bool decoded = false;
  if (!png_image_begin_read_from_stdio(&image, stream)) {
    error = image.message;
    png_image_free(&image);
  } else {
    decoded = finishRead(image, out, error, accept);
  }
  std::fclose(stream);
  return decoded;
}

// The data must stay valid for the whole call, since finishRead still reads from it.
bool PngCodec::decodeMemory(const void* data, size_t size, Image& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  return finishRead(image, out, error);
}

namespace {

// Pictures past this size are refused rather than allocated (a corrupt header can claim
// gigapixels).
constexpr uint64_t kMaxPixels = 16384ull * 16384ull;

bool finishRead(png_image& image, PngCodec::Image& out, std::string& error, const PngCodec::Accept& accept) {
  // The product is taken in 64 bits: 65536 by 65536 would wrap to 0 in 32. The limit is on the
  // area, so 32768 by 8192 just passes.
  if (image.width == 0 || image.height == 0 || uint64_t(image.width) * image.height > kMaxPixels) {
    error = "image size out of range";
    png_image_free(&image);
    return false;
  }
  if (accept && !accept(int(image.width), int(image.height), error)) {
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint32_t> pixels(size_t(image.width) * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return false;
  }
  // libpng delivers straight alpha: red 255 at alpha 128 becomes red 128.
  for (uint32_t& p : pixels) p = Pixel::premultiply(p);
  // Filled only after success, so a failed decode leaves the caller's image as it was.
  out.width = int(image.width);
  out.height = int(image.height);
  out.pixels = std::move(pixels);
  png_image_free(&image);
  return true;
}

}  // namespace

bool PngCodec::encodeFile(const std::string& path, int width, int height, const uint32_t* premultiplied,
                          std::string& error) {
  // Works on a copy, leaving the caller's pixels premultiplied. Texels with alpha 0 are written as
  // 0, whatever colour they carried.
  std::vector<uint32_t> straight(premultiplied, premultiplied + size_t(width) * height);
  for (uint32_t& p : straight) p = Pixel::unpremultiply(p);
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, path.c_str(), 0, straight.data(), 0, nullptr)) {
    error = image.message;
    return false;
  }
  return true;
}

}  // namespace openfl::render
