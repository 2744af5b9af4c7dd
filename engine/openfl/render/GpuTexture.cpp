/*
 * Keeps one GL texture in step with its pixels and holds it in a compact form where it can: a
 * single texel, the content box, an atlas of tiles, or else the whole picture. A draw calls bind,
 * which calls sync; sync decides whether anything changed and hands the pixels to upload, which
 * picks the form. The box, the form flags and the texel count describe the last upload, and
 * texture coordinates are mapped by them. Syncing and binding need a current GL context, while
 * construction and destruction do not.
 */
#include "openfl/render/GpuTexture.h"

#include <epoxy/gl.h>

#include <malloc.h>

#include <algorithm>
#include <unordered_set>

#include "openfl/display/BitmapData.h"
#include "openfl/render/RenderContext.h"

namespace openfl::render {

namespace {
std::unordered_set<GpuTexture*>& live() {
  static std::unordered_set<GpuTexture*> textures;
  return textures;
}
}  // namespace

GpuTexture::GpuTexture(int width, int height) : width_(width), height_(height) { live().insert(this); }

GpuTexture::~GpuTexture() {
  live().erase(this);
  // Without a live context there is no GL to call, so the id is simply dropped.
  if (glId_ != 0 && RenderContext::glAlive()) glDeleteTextures(1, &glId_);
}

std::vector<GpuTexture::Holding> GpuTexture::holdings() {
  std::vector<Holding> out;
  for (const GpuTexture* t : live()) {
    // Four bytes a texel: a whole 512 by 512 picture counts 1,048,576. The form is the one on the
    // card now, so a packed picture that was asked for whole still reads as packed until its next
    // sync.
    Holding h{t->width_, t->height_, t->glId_ ? t->cardTexels_ * 4 : 0, 0, "", ""};
    h.form = t->uniform_ ? "one colour" : t->tiled_ ? "tiled" : t->packed_ ? "packed" : t->wholeOnly_ ? "whole, asked" : "whole";
    if (t->source_) {
      h.origin = t->source_->sourceFile().empty() ? "made picture" : t->source_->sourceFile();
      if (t->source_->holdsPixels()) h.mainBytes = size_t(t->width_) * t->height_ * 4;
    }
    else
      h.origin = t->rendered_ ? "rendered into" : "pixels handed over";
    out.push_back(std::move(h));
  }
  return out;
}

runtime::Ref<GpuTexture> GpuTexture::forBitmap(const display::BitmapData* source) {
  runtime::Ref<GpuTexture> t(new GpuTexture(source->width(), source->height()));
  t->source_ = source;
  return t;
}

runtime::Ref<GpuTexture> GpuTexture::fromPixels(int width, int height, std::vector<uint32_t> pixels) {
  runtime::Ref<GpuTexture> t(new GpuTexture(width, height));
  t->pending_ = std::move(pixels);
  if (RenderContext::glAlive()) t->sync();
  return t;
}

namespace {

// The bounds of the texels that are not transparent black (premultiplied, so a texel
// with no alpha but some colour still counts: it adds light).
void findContent(const uint32_t* pixels, int width, int height, int box[4]) {
  int left = width, top = height, right = 0, bottom = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t* row = pixels + size_t(y) * width;
    int first = 0;
    while (first < width && row[first] == 0) ++first;
    // An empty row leaves the box alone. Past this point the row has a texel that counts, so the
    // scan from the right needs no bounds check. A lone texel at (2, 1) gives left 2, top 1, right
    // 3, bottom 2.
    if (first == width) continue;
    int last = width - 1;
    while (row[last] == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last + 1);
    if (top == height) top = y;
    bottom = y + 1;
  }
  if (right <= left) left = top = right = bottom = 0;
  box[0] = left, box[1] = top, box[2] = right, box[3] = bottom;
}

bool allTheSame(const uint32_t* pixels, size_t count) {
  for (size_t i = 1; i < count; ++i)
    if (pixels[i] != pixels[0]) return false;
  // A single texel gains nothing from the one-colour form, and a count of zero must not send
  // upload on to read pixels[0].
  return count > 1;
}

}  // namespace

void GpuTexture::uploadOneColour(uint32_t texel) {
  uniform_ = true;
  packed_ = false;
  tiled_ = false;
  // Transparent black covers nothing, as an empty content box says.
  box_[0] = box_[1] = 0;
  box_[2] = texel ? width_ : 0, box_[3] = texel ? height_ : 0;
  if (glId_ == 0) glGenTextures(1, &glId_);
  glBindTexture(GL_TEXTURE_2D, glId_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
  cardTexels_ = 1;
  // Forgets the cached parameters so that the next bind sets them: a new GL texture's default
  // minifying filter expects mipmaps, and none are uploaded here.
  filter_ = -1;
  wrap_ = -1;
}

void GpuTexture::upload(const uint32_t* pixels) {
  if (pixels && allTheSame(pixels, size_t(width_) * height_)) {
    uploadOneColour(pixels[0]);
    return;
  }
  uniform_ = false;
  if (pixels) {
    findContent(pixels, width_, height_, box_);
  } else {
    box_[0] = box_[1] = 0;
    box_[2] = width_, box_[3] = height_;
  }
  const int64_t boxArea = int64_t(box_[2] - box_[0]) * (box_[3] - box_[1]);
  const bool part = pixels && mayHoldPart() && boxArea > 0;
  // Packed when the box covers at most half the picture: in one of 100 by 100, a box of 50 by 100
  // is packed and one of 51 by 100 is not.
  packed_ = part && boxArea * 2 <= int64_t(width_) * height_;
  // Small pictures are not worth the cut quads.
  constexpr int64_t kLeastTiledArea = 256 * 256;
  tiled_ = part && !packed_ && int64_t(width_) * height_ >= kLeastTiledArea && tiles_.build(pixels, width_, height_);
  if (glId_ == 0) glGenTextures(1, &glId_);
  glBindTexture(GL_TEXTURE_2D, glId_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  if (tiled_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tiles_.width(), tiles_.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tiles_.texels());
    tiles_.dropTexels();
    cardTexels_ = size_t(tiles_.width()) * tiles_.height();
  } else if (packed_) {
    // Rows of the box lie a full picture width apart in memory. The setting belongs to the
    // context, not the texture, so it goes back to 0 for uploads with tight rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, width_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, box_[2] - box_[0], box_[3] - box_[1], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels + size_t(box_[1]) * width_ + box_[0]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    cardTexels_ = size_t(box_[2] - box_[0]) * (box_[3] - box_[1]);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    cardTexels_ = size_t(width_) * height_;
  }
  filter_ = -1;
  wrap_ = -1;
}

void GpuTexture::heldSize(int size[2]) const {
  size[0] = tiled_ ? tiles_.width() : packed_ ? box_[2] - box_[0] : width_;
  size[1] = tiled_ ? tiles_.height() : packed_ ? box_[3] - box_[1] : height_;
}

bool GpuTexture::mayHoldPart() const { return !wholeOnly_ && source_ && source_->canReadAgain(); }

// A one-colour picture counts as whole here and keeps its single texel.
void GpuTexture::requireWhole() {
  if (wholeOnly_) return;
  wholeOnly_ = true;
  // Read again from the file and sent whole at the next sync.
  if (!holdsWhole()) uploadedVersion_ = 0;
}

void GpuTexture::sync() {
  if (source_) {
    if (source_->width() != width_ || source_->height() != height_) {
      width_ = source_->width();
      height_ = source_->height();
      uploadedVersion_ = 0;
    }
    if (glId_ == 0 || uploadedVersion_ != source_->version()) {
      const bool wasTiled = tiled_;
      uint32_t texel = 0;
      if (source_->oneColour(texel)) {
        uploadOneColour(texel);
      } else if (source_->readable()) {
        upload(source_->pixelData());
      } else {
        box_[0] = box_[1] = 0;
        box_[2] = width_, box_[3] = height_;
      }
      uploadedVersion_ = source_->version();
      // Must follow upload, which reads the bitmap's pixels.
      source_->releaseUploadedPixels();
      // The picture was held beside its atlas for a moment: the pages go back.
      if (tiled_ || wasTiled) malloc_trim(0);
    }
  } else if (!pending_.empty()) {
    upload(pending_.data());
    pending_.clear();
    pending_.shrink_to_fit();
  } else if (glId_ == 0) {
    upload(nullptr);
  }
}

void GpuTexture::bind(bool smooth, int unit, bool repeat) {
  // Asked before sync, so that a packed or tiled picture is read again within this same call.
  if (repeat) requireWhole();
  // The unit is chosen before sync, whose upload binds on the active unit and would otherwise
  // displace another unit's texture.
  glActiveTexture(GL_TEXTURE0 + unit);
  sync();
  glBindTexture(GL_TEXTURE_2D, glId_);
  int want = smooth ? 1 : 0;
  if (filter_ != want) {
    GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    filter_ = want;
  }
  // Around a packed box the picture was transparent: the border reads so.
  int wrap = repeat ? 1 : packed_ ? 2 : 0;
  if (wrap_ != wrap) {
    GLint w = repeat ? GL_REPEAT : packed_ ? GL_CLAMP_TO_BORDER : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    wrap_ = wrap;
  }
  if (unit != 0) glActiveTexture(GL_TEXTURE0);
}

void GpuTexture::allocateRenderTexture(int width, int height) {
  width_ = width;
  height_ = height;
  // With the source and the waiting pixels gone, later syncs find nothing to upload over what was
  // rendered.
  source_ = nullptr;
  rendered_ = true;
  pending_.clear();
  upload(nullptr);
}

}  // namespace openfl::render
