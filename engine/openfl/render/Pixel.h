#pragma once
// Pixel words. In memory the engine keeps premultiplied RGBA bytes (the little-endian
// word 0xAABBGGRR); scripts see straight ARGB words (0xAARRGGBB).
#include <cstdint>

namespace openfl::render {

struct Pixel {
  static uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }
  static uint32_t red(uint32_t p) { return p & 0xFF; }
  static uint32_t green(uint32_t p) { return p >> 8 & 0xFF; }
  static uint32_t blue(uint32_t p) { return p >> 16 & 0xFF; }
  static uint32_t alpha(uint32_t p) { return p >> 24; }

  static uint32_t premultiply(uint32_t p) {
    uint32_t a = alpha(p);
    if (a == 255) return p;
    auto m = [a](uint32_t c) { return (c * a + 127) / 255; };
    return pack(m(red(p)), m(green(p)), m(blue(p)), a);
  }
  static uint32_t unpremultiply(uint32_t p) {
    uint32_t a = alpha(p);
    if (a == 255) return p;
    if (a == 0) return 0;
    auto d = [a](uint32_t c) {
      uint32_t v = (c * 255 + a / 2) / a;
      return v > 255 ? 255u : v;
    };
    return pack(d(red(p)), d(green(p)), d(blue(p)), a);
  }
  // Straight ARGB word to premultiplied memory order and back.
  static uint32_t fromARGB(uint32_t argb) {
    return premultiply(pack(argb >> 16 & 0xFF, argb >> 8 & 0xFF, argb & 0xFF, argb >> 24));
  }
  static uint32_t toARGB(uint32_t p) {
    uint32_t s = unpremultiply(p);
    return alpha(s) << 24 | red(s) << 16 | green(s) << 8 | blue(s);
  }
  // Source-over of premultiplied pixels.
  static uint32_t over(uint32_t src, uint32_t dst) {
    uint32_t inv = 255 - alpha(src);
    if (inv == 0) return src;
    auto mix = [inv](uint32_t s, uint32_t d) {
      uint32_t v = s + (d * inv + 127) / 255;
      return v > 255 ? 255u : v;
    };
    return pack(mix(red(src), red(dst)), mix(green(src), green(dst)), mix(blue(src), blue(dst)),
                mix(alpha(src), alpha(dst)));
  }
};

}  // namespace openfl::render
