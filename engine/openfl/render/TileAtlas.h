#pragma once
// A picture held on the graphics card as only the tiles it needs, each distinct tile
// once: the empty parts of a character sheet and the repeats of a flat sky or a plank
// wall take no texels. Each stored tile carries a border of the texels around it (the
// picture's edge repeated past its sides), so filtering at a tile's edge reads what the
// whole picture would. A quad drawn from it is cut along the tiles; the parts over tiles
// that need nothing (every texel within one of them transparent black) are left out,
// since they would only blend transparent black.
#include <cstdint>
#include <vector>

namespace openfl::render {

class TileAtlas {
 public:
  static constexpr int kTile = 32;

  // Lays the picture out from its premultiplied pixels. False, keeping nothing, when the
  // tiles, each distinct one once, would take more than seven eighths of the whole
  // picture's texels.
  bool build(const uint32_t* pixels, int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  // The atlas's texels, until they are sent to the card and dropped.
  const uint32_t* texels() const { return texels_.data(); }
  void dropTexels();

  // Whether the quad (QuadBatch's vertices) maps a rectangle of a picture of the given
  // size, inside it, straight or turned: only such a quad can be cut along the tiles.
  static bool cuttable(const float* quad, int pictureWidth, int pictureHeight);
  // Appends the quad's pieces over stored tiles, their texture coordinates into the atlas.
  void cut(const float* quad, std::vector<float>& out) const;

 private:
  int pictureWidth_ = 0;
  int pictureHeight_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  // Per tile of the picture, row by row: its cell in the atlas, or -1 when it needs none.
  std::vector<int32_t> cells_;
  int cellColumns_ = 0;
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> texels_;
};

}  // namespace openfl::render
