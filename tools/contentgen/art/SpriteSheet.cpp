/*
 * Cuts every added frame down to its visible pixels, stores each distinct picture once, and packs
 * the pictures into a sheet when it is written. add() does the trimming and matching: it fills
 * images_ with pictures and frames_ with entries that point into it by index. addFrame() only
 * makes a numbered name and passes the frame on to add(). write() works out the layout from
 * scratch without changing the sheet, so it belongs after the last frame has been added.
 */
#include "art/SpriteSheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numeric>
#include <stdexcept>

#include <fmt/format.h>

#include "runtime/StringTools.h"

namespace contentgen {

void SpriteSheet::add(const std::string& name, const Canvas& frame) {
  PixelRect r = frame.opaqueBounds();
  if (r.w == 0) r = {0, 0, 1, 1};  // an empty frame still needs one (transparent) pixel
  Image img;
  img.w = r.w;
  img.h = r.h;
  img.pixels.resize(static_cast<size_t>(r.w) * r.h);
  const uint8_t* px = frame.data();
  for (int y = 0; y < r.h; ++y) {
    std::memcpy(&img.pixels[static_cast<size_t>(y) * r.w],
                px + static_cast<size_t>(y + r.y) * frame.stride() + static_cast<size_t>(r.x) * 4,
                static_cast<size_t>(r.w) * 4);
  }
  // The hash only rules out most candidates quickly. The full pixel comparison below decides, so a
  // hash collision can't merge two different pictures.
  img.hash = std::hash<std::string_view>{}(
      std::string_view(reinterpret_cast<const char*>(img.pixels.data()), img.pixels.size() * 4));
  int index = -1;
  for (size_t i = 0; i < images_.size(); ++i) {
    const Image& o = images_[i];
    if (o.hash == img.hash && o.w == img.w && o.h == img.h && o.pixels == img.pixels) {
      index = static_cast<int>(i);
      break;
    }
  }
  if (index < 0) {
    index = static_cast<int>(images_.size());
    images_.push_back(std::move(img));
  }
  // Canvas size and trim offset are kept per frame, even for a shared picture. The same drawing at
  // two positions is stored once, yet each frame keeps its own place.
  frames_.push_back({name, index, frame.width(), frame.height(), r.x, r.y});
}

void SpriteSheet::addFrame(const std::string& prefix, const Canvas& frame) {
  auto it = std::find_if(prefixCounts_.begin(), prefixCounts_.end(), [&](const auto& p) { return p.first == prefix; });
  if (it == prefixCounts_.end()) {
    prefixCounts_.emplace_back(prefix, 0);
    // emplace_back may move the vector's storage, so the iterator is taken again.
    it = prefixCounts_.end() - 1;
  }
  add(fmt::format("{}{:04d}", prefix, it->second++), frame);
}

int SpriteSheet::frameCount(const std::string& prefix) const {
  for (const auto& p : prefixCounts_)
    if (p.first == prefix) return p.second;
  return 0;
}

void SpriteSheet::write(const OutputDir& out, std::string_view rel) const {
  if (images_.empty()) throw std::runtime_error("empty sprite sheet " + std::string(rel));
  constexpr int pad = 2;
  // Shelf packing, tallest first, in a sheet about as wide as it is tall.
  std::vector<int> order(images_.size());
  std::iota(order.begin(), order.end(), 0);
  // A stable sort keeps pictures of equal height in the order they were added, so the same input
  // gives the same layout.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return images_[a].h > images_[b].h; });
  double area = 0;
  int widest = 0;
  for (const Image& img : images_) {
    area += static_cast<double>(img.w + pad) * (img.h + pad);
    widest = std::max(widest, img.w + pad);
  }
  // The 1.1 leaves a tenth of spare room for gaps on the shelves. Four 98x98 pictures count as
  // 100x100 each: 40000 * 1.1 gives a width of 210, so two fit on a shelf and the sheet ends up
  // 198x198.
  const int sheetW = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area * 1.1))));
  std::vector<PixelRect> place(images_.size());
  int x = 0, y = 0, shelfH = 0, usedW = 0;
  for (int i : order) {
    const Image& img = images_[i];
    if (x + img.w > sheetW) {
      x = 0;
      y += shelfH + pad;
      shelfH = 0;
    }
    place[i] = {x, y, img.w, img.h};
    x += img.w + pad;
    shelfH = std::max(shelfH, img.h);
    usedW = std::max(usedW, x - pad);
  }
  const int sheetH = y + shelfH;
  Canvas sheet(usedW, sheetH);
  uint8_t* dst = sheet.mutableData();
  for (size_t i = 0; i < images_.size(); ++i) {
    const Image& img = images_[i];
    for (int r = 0; r < img.h; ++r) {
      std::memcpy(dst + static_cast<size_t>(place[i].y + r) * sheet.stride() + static_cast<size_t>(place[i].x) * 4,
                  &img.pixels[static_cast<size_t>(r) * img.w], static_cast<size_t>(img.w) * 4);
    }
  }
  // The pixels were written behind cairo's back, so it has to be told before the surface is used
  // again.
  cairo_surface_mark_dirty(sheet.surface());

  const std::string relStr(rel);
  const std::string fileName = relStr.substr(relStr.find_last_of('/') + 1) + ".png";
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
  xml += fmt::format("<TextureAtlas imagePath=\"{}\">\n", runtime::StringTools::htmlEscape(fileName, true));
  for (const Frame& f : frames_) {
    const PixelRect& img = place[f.image];
    xml += fmt::format(
        "  <SubTexture name=\"{}\" x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" frameX=\"{}\" "
        "frameY=\"{}\" frameWidth=\"{}\" frameHeight=\"{}\"/>\n",
        runtime::StringTools::htmlEscape(f.name, true), img.x, img.y, img.w, img.h, -f.trimX, -f.trimY, f.frameW,
        f.frameH);
  }
  xml += "</TextureAtlas>\n";
  out.writeBytes(relStr + ".png", sheet.png());
  out.writeText(relStr + ".xml", xml);
}

}  // namespace contentgen
