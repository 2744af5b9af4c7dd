#include "openfl/render/TileAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "openfl/render/QuadBatch.h"

namespace openfl::render {

namespace {
// A stored tile with its border of one texel on each side.
constexpr int kCell = TileAtlas::kTile + 2;
constexpr size_t kCellTexels = size_t(kCell) * kCell;
}  // namespace

bool TileAtlas::build(const uint32_t* pixels, int width, int height) {
  *this = TileAtlas();
  if (width <= 0 || height <= 0) return false;
  const int columns = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
  // A tile with its border, the picture's edge repeated past its sides; whether any of
  // its texels holds something.
  std::vector<uint32_t> cell(kCellTexels);
  auto read = [&](int column, int row) {
    bool needed = false;
    uint32_t* to = cell.data();
    for (int y = row * kTile - 1; y < row * kTile + kTile + 1; ++y) {
      const uint32_t* line = pixels + size_t(std::clamp(y, 0, height - 1)) * width;
      for (int x = column * kTile - 1; x < column * kTile + kTile + 1; ++x) {
        *to = line[std::clamp(x, 0, width - 1)];
        needed |= *to++ != 0;
      }
    }
    return needed;
  };
  auto hashOfCell = [&cell] {
    return std::hash<std::string_view>()({reinterpret_cast<const char*>(cell.data()), kCellTexels * sizeof(uint32_t)});
  };
  // Whether the distinct cells would take too much, from their hashes (a repeat of a
  // hash is most likely a repeat of the cell): a picture that would stay whole is known
  // before any room for an atlas is taken.
  auto tooMany = [&](size_t count) { return count * kCellTexels > size_t(width) * height * 7 / 8; };
  std::vector<int32_t> cells(size_t(columns) * rows, -1);
  std::unordered_set<size_t> hashes;
  int needed = 0;
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      if (read(column, row)) {
        cells[size_t(row) * columns + column] = needed++;
        hashes.insert(hashOfCell());
      }
  if (needed == 0 || tooMany(hashes.size())) return false;
  // The cells go straight into the atlas, each distinct one once, in a square as large
  // as the distinct hashes ask for (it grows by rows should two cells share a hash).
  const size_t kinds = hashes.size();
  cellColumns_ = int(std::ceil(std::sqrt(double(kinds))));
  width_ = cellColumns_ * kCell;
  texels_.reserve(size_t(width_) * kCell * ((kinds + cellColumns_ - 1) / cellColumns_));
  auto cellAt = [this](int32_t c) {
    return texels_.data() + size_t(c / cellColumns_) * kCell * width_ + size_t(c % cellColumns_) * kCell;
  };
  auto same = [&](int32_t c) {
    const uint32_t* at = cellAt(c);
    for (int y = 0; y < kCell; ++y)
      if (std::memcmp(at + size_t(y) * width_, cell.data() + size_t(y) * kCell, kCell * 4) != 0) return false;
    return true;
  };
  std::unordered_multimap<size_t, int32_t> distinct;
  int32_t count = 0;
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      int32_t& slot = cells[size_t(row) * columns + column];
      if (slot < 0) continue;
      read(column, row);
      const size_t hash = hashOfCell();
      slot = -1;
      for (auto [it, end] = distinct.equal_range(hash); it != end && slot < 0; ++it)
        if (same(it->second)) slot = it->second;
      if (slot >= 0) continue;
      slot = count++;
      if (slot % cellColumns_ == 0) texels_.resize(texels_.size() + size_t(width_) * kCell, 0);
      uint32_t* to = cellAt(slot);
      for (int y = 0; y < kCell; ++y) std::memcpy(to + size_t(y) * width_, cell.data() + size_t(y) * kCell, kCell * 4);
      distinct.emplace(hash, slot);
    }
  }
  if (tooMany(size_t(count))) {
    *this = TileAtlas();
    return false;
  }
  pictureWidth_ = width;
  pictureHeight_ = height;
  columns_ = columns;
  rows_ = rows;
  cells_ = std::move(cells);
  height_ = int(texels_.size() / size_t(width_));
  return true;
}

void TileAtlas::dropTexels() {
  texels_.clear();
  texels_.shrink_to_fit();
}

namespace {

// The quad's span in texels along u and along v (lowest first).
void texelSpan(const QuadBatch::Mapping& m, int width, int height, double span[4]) {
  const double uStep = m.turned ? m.tu : m.su, vStep = m.turned ? m.sv : m.tv;
  span[0] = m.u * width, span[1] = (m.u + uStep) * width;
  span[2] = m.v * height, span[3] = (m.v + vStep) * height;
  if (span[0] > span[1]) std::swap(span[0], span[1]);
  if (span[2] > span[3]) std::swap(span[2], span[3]);
}

// The parameter range (within 0..1) over which start + p * step, in texels of a side of
// the given size, lies between from and to.
bool part(double start, double step, int size, double from, double to, double& p0, double& p1) {
  p0 = std::clamp((from / size - start) / step, 0.0, 1.0);
  p1 = std::clamp((to / size - start) / step, 0.0, 1.0);
  if (p0 > p1) std::swap(p0, p1);
  return p0 < p1;
}

}  // namespace

bool TileAtlas::cuttable(const float* quad, int pictureWidth, int pictureHeight) {
  QuadBatch::Mapping m;
  if (!QuadBatch::mapping(quad, m)) return false;
  double span[4];
  texelSpan(m, pictureWidth, pictureHeight, span);
  constexpr double kSlack = 1e-3;
  return span[0] >= -kSlack && span[1] <= pictureWidth + kSlack && span[2] >= -kSlack &&
         span[3] <= pictureHeight + kSlack;
}

void TileAtlas::cut(const float* quad, std::vector<float>& out) const {
  constexpr int k = QuadBatch::kFloatsPerVertex;
  QuadBatch::Mapping m;
  if (!QuadBatch::mapping(quad, m)) return;
  double span[4];
  texelSpan(m, pictureWidth_, pictureHeight_, span);
  const double uStep = m.turned ? m.tu : m.su, vStep = m.turned ? m.sv : m.tv;
  const int column0 = std::max(0, int(std::floor(span[0] / kTile)));
  const int column1 = std::min(columns_ - 1, int(std::ceil(span[1] / kTile)) - 1);
  const int row0 = std::max(0, int(std::floor(span[2] / kTile)));
  const int row1 = std::min(rows_ - 1, int(std::ceil(span[3] / kTile)) - 1);
  for (int row = row0; row <= row1; ++row) {
    double v0, v1;
    if (!part(m.v, vStep, pictureHeight_, std::max(span[2], double(row * kTile)),
              std::min(span[3], double((row + 1) * kTile)), v0, v1))
      continue;
    for (int column = column0; column <= column1; ++column) {
      const int32_t cell = cells_[size_t(row) * columns_ + column];
      double u0, u1;
      if (cell < 0 || !part(m.u, uStep, pictureWidth_, std::max(span[0], double(column * kTile)),
                            std::min(span[1], double((column + 1) * kTile)), u0, u1))
        continue;
      const size_t at = out.size();
      out.insert(out.end(), quad, quad + 4 * k);
      float* piece = out.data() + at;
      if (m.turned)
        QuadBatch::cut(piece, m, v0, v1, u0, u1);
      else
        QuadBatch::cut(piece, m, u0, u1, v0, v1);
      // From the picture's texels to the cell's, past its border.
      const double dx = (cell % cellColumns_) * kCell + 1 - column * kTile;
      const double dy = (cell / cellColumns_) * kCell + 1 - row * kTile;
      for (float* c = piece; c < piece + 4 * k; c += k) {
        c[2] = float((double(c[2]) * pictureWidth_ + dx) / width_);
        c[3] = float((double(c[3]) * pictureHeight_ + dy) / height_);
      }
    }
  }
}

}  // namespace openfl::render
