#include "lime/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <filesystem>
#include <unordered_map>

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace lime::text {

namespace {

FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) runtime::trace("Font: FreeType could not start");
    return l;
  }();
  return lib;
}

std::unordered_map<std::string, std::string>& families() {
  static std::unordered_map<std::string, std::string> f;
  return f;
}

std::unordered_map<std::string, runtime::Ref<Font>>& openFonts() {
  static std::unordered_map<std::string, runtime::Ref<Font>> f;
  return f;
}

// The engine's built-in fonts come from freely licensed system font files.
const char* const kDefaultFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
};

}  // namespace

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

runtime::Ref<Font> Font::fromFile(const std::string& path) {
  auto& open = openFonts();
  if (auto it = open.find(path); it != open.end()) return it->second;
  FT_Face face = nullptr;
  if (!library() || FT_New_Face(library(), path.c_str(), 0, &face) != 0) {
    runtime::trace("Font: cannot open font file " + path);
    return nullptr;
  }
  auto f = runtime::make<Font>();
  f->face_ = face;
  f->path = path;
  f->name = face->family_name ? face->family_name : path;
  open[path] = f;
  return f;
}

void Font::registerFont(const std::string& name, const std::string& path) { families()[name] = path; }

std::vector<std::string> Font::registeredNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : families()) out.push_back(k);
  return out;
}

runtime::Ref<Font> Font::defaultFont() {
  static runtime::Ref<Font> def = [] {
    for (const char* p : kDefaultFontFiles)
      if (std::filesystem::exists(p))
        if (auto f = fromFile(p)) {
          f->name = "_sans";
          return f;
        }
    runtime::trace("Font: no default font file found");
    return runtime::Ref<Font>();
  }();
  return def;
}

runtime::Ref<Font> Font::find(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return defaultFont();
  auto fam = families().find(nameOrPath);
  const std::string& path = fam != families().end() ? fam->second : nameOrPath;
  if (std::filesystem::exists(path)) {
    if (auto f = fromFile(path)) {
      if (fam != families().end()) f->name = nameOrPath;
      return f;
    }
  }
  runtime::trace("Font: \"" + nameOrPath + "\" not found, using the default font");
  return defaultFont();
}

void Font::setSize(int size) const {
  if (currentSize_ == size) return;
  FT_Set_Pixel_Sizes(static_cast<FT_Face>(face_), 0, static_cast<FT_UInt>(size < 1 ? 1 : size));
  currentSize_ = size;
}

double Font::ascender(int size) const {
  if (!face_) return size * 0.8;
  setSize(size);
  return static_cast<FT_Face>(face_)->size->metrics.ascender / 64.0;
}

double Font::descender(int size) const {
  if (!face_) return size * 0.2;
  setSize(size);
  return -static_cast<FT_Face>(face_)->size->metrics.descender / 64.0;
}

double Font::lineHeight(int size) const {
  if (!face_) return size * 1.2;
  setSize(size);
  return static_cast<FT_Face>(face_)->size->metrics.height / 64.0;
}

double Font::kerning(uint32_t left, uint32_t right, int size) {
  auto face = static_cast<FT_Face>(face_);
  if (!face || !FT_HAS_KERNING(face)) return 0;
  setSize(size);
  FT_Vector k{};
  FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right), FT_KERNING_DEFAULT, &k);
  return k.x / 64.0;
}

const Glyph& Font::glyph(uint32_t codepoint, int size, bool bold) {
  auto key = std::make_tuple(codepoint, size, bold);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph& g = glyphs_[key];
  auto face = static_cast<FT_Face>(face_);
  if (!face) return g;
  setSize(size);
  FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
  if (bold && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Synthetic bold for faces without a bold cut.
    FT_Outline_Embolden(&face->glyph->outline, size * 4);
  }
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.advance = face->glyph->advance.x / 64.0 + (bold ? size / 16.0 : 0);
  g.alpha.resize(static_cast<size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y)
    for (int x = 0; x < g.width; ++x) g.alpha[y * g.width + x] = bm.buffer[y * bm.pitch + x];
  return g;
}

}  // namespace lime::text

VORTA_REGISTER(lime::text::Font, "lime.text.Font", runtime::Object) {
  using lime::text::Font;
  b.ctor<>()
      .field("name", &Font::name)
      .field("path", &Font::path)
      .staticMethod("fromFile", [](const std::string& p) { return Font::fromFile(p); })
      .staticMethod("registerFont", [](const std::string& n, const std::string& p) { Font::registerFont(n, p); });
}
