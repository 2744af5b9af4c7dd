/*
 * Turns cairo's premultiplied pixels into a PNG held in memory. Each row is converted to
 * straight-alpha RGBA in a reused buffer and handed to libpng, which passes its output to
 * appendBytes to grow the result vector.
 */
#include "art/PngEncoder.h"

#include <png.h>

#include <cstring>
#include <stdexcept>

namespace contentgen {

namespace {
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// Memory needs no flushing, but with a null here libpng may fall back to a flush that treats the
// vector pointer as a FILE.
void noFlush(png_structp) {}
}  // namespace

std::vector<uint8_t> PngEncoder::encode(const uint8_t* argb, int width, int height, int stride) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) throw std::runtime_error("libpng: out of memory");
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  // libpng reports errors by jumping back here. The row buffer and the result are declared above
  // this point, so the throw still releases them.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: encoding failed");
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  // Sheets are large and rebuilt on every clean build: a middle level keeps encoding quick.
  png_set_compression_level(png, 6);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    // The stride counts bytes and may exceed width * 4. Reading whole 32-bit words keeps the
    // shifts below right on either byte order.
    const auto* src = reinterpret_cast<const uint32_t*>(argb + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const uint32_t p = src[x];
      const uint32_t a = p >> 24;
      uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      // Undoes the premultiplication, rounding to nearest: with a = 128, a stored 64 becomes (64 *
      // 255 + 64) / 128 = 128. Zero alpha would divide by zero, and full alpha needs no change.
      if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      }
      uint8_t* d = &row[static_cast<size_t>(x) * 4];
      // A channel stored above its alpha would pass 255 and wrap in the cast: 130 at a = 128 gives
      // 259.
      d[0] = static_cast<uint8_t>(r > 255 ? 255 : r);
      d[1] = static_cast<uint8_t>(g > 255 ? 255 : g);
      d[2] = static_cast<uint8_t>(b > 255 ? 255 : b);
      d[3] = static_cast<uint8_t>(a);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace contentgen
