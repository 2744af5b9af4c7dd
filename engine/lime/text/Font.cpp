#include "lime/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <set>

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/sys/RegularFile.h"
#include "runtime/sys/Sandbox.h"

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

// The engine's built-in fonts are freely licensed system font files (Debian packages).
std::unordered_map<std::string, std::string>& families() {
  static std::unordered_map<std::string, std::string> f = {
      {Font::kDefaultName, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
      {Font::kDebuggerName, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
  };
  return f;
}

std::unordered_map<std::string, runtime::Ref<Font>>& openFonts() {
  static std::unordered_map<std::string, runtime::Ref<Font>> f;
  return f;
}

std::string canonical(const std::string& path) {
  std::error_code ec;
  auto c = std::filesystem::weakly_canonical(path, ec);
  return ec ? path : c.string();
}

// A text re-rendered every frame must not repeat the same complaint every frame.
void traceOnce(const std::string& key, const std::string& line) {
  static std::set<std::string> said;
  if (said.insert(key).second) runtime::trace(line);
}

// The line for a font that did not open: a file that is there but no font (cut short,
// another kind of file under a font's name) is damaged, not missing.
std::string notOpened(const std::string& path, const std::string& missing) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec))
    return runtime::damagedFile(path, "not a font that can be read; using the default font");
  return missing;
}

uint64_t glyphKey(uint32_t codepoint, int size, bool bold, bool italic) {
  return uint64_t(codepoint) | uint64_t(static_cast<uint32_t>(size) & 0xFFFFFF) << 32 | uint64_t(bold) << 62 |
         uint64_t(italic) << 63;
}

}  // namespace

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

runtime::Ref<Font> Font::fromFile(const std::string& path) {
  auto f = open(path);
  if (!f) traceOnce("file:" + canonical(path), notOpened(path, "Font: cannot open font file " + path));
  return f;
}

runtime::Ref<Font> Font::open(const std::string& path) {
  // Texts ask for their font every time they are laid out: the path as given is looked
  // up first, without touching the file system.
  static std::unordered_map<std::string, runtime::Ref<Font>> byGivenPath;
  if (auto it = byGivenPath.find(path); it != byGivenPath.end()) return it->second;
  const std::string key = canonical(path);
  auto& open = openFonts();
  if (auto it = open.find(key); it != open.end()) return byGivenPath[path] = it->second;
  FT_Face face = nullptr;
  std::string why;
  if (!library() || !runtime::sys::RegularFile::check(path, why) || FT_New_Face(library(), path.c_str(), 0, &face) != 0)
    return nullptr;
  auto f = runtime::make<Font>();
  f->face_ = face;
  f->path = path;
  f->name = face->family_name ? face->family_name : path;
  open[key] = f;
  byGivenPath[path] = f;
  return f;
}

void Font::registerFont(const std::string& name, const std::string& path) {
  if (name.empty() || path.empty()) return;
  families()[name] = path;
}

std::vector<std::string> Font::registeredNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : families()) out.push_back(k);
  return out;
}

runtime::Ref<Font> Font::defaultFont() {
  static runtime::Ref<Font> def = [] {
    auto f = fromFile(families()[kDefaultName]);
    if (!f) runtime::trace("Font: the default font file is missing; text will not show");
    return f;
  }();
  return def;
}

runtime::Ref<Font> Font::find(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return defaultFont();
  auto fam = families().find(nameOrPath);
  const std::string& path = fam != families().end() ? fam->second : nameOrPath;
  if (auto f = open(path)) return f;
  traceOnce("find:" + nameOrPath, notOpened(path, "Font: \"" + nameOrPath + "\" not found, using the default font"));
  return defaultFont();
}

std::string Font::displayName(const std::string& nameOrPath) {
  if (nameOrPath.empty()) return kDefaultName;
  if (families().count(nameOrPath)) return nameOrPath;
  const std::string wanted = canonical(nameOrPath);
  for (auto& [family, file] : families())
    if (canonical(file) == wanted) return family;
  return nameOrPath;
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

const uint8_t* Font::coverage(const Glyph& g, int& stride) const {
  if (g.slot.page < 0) return nullptr;
  stride = atlas_.stride(g.slot.page);
  return atlas_.at(g.slot);
}

const Glyph& Font::glyph(uint32_t codepoint, int size, bool bold, bool italic) {
  // Control characters draw nothing (no "missing glyph" box); a tab spaces like a space.
  if (codepoint == '\t') codepoint = ' ';
  const uint64_t key = glyphKey(codepoint, size, bold, italic);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph& g = glyphs_[key];
  auto face = static_cast<FT_Face>(face_);
  if (!face || codepoint < 0x20 || codepoint == 0x7F) return g;
  setSize(size);
  FT_UInt index = FT_Get_Char_Index(face, codepoint);
  if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) return g;
  if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Synthetic styles for faces without a bold or an italic cut.
    if (bold) FT_Outline_Embolden(&face->glyph->outline, size * 4);
    if (italic) {
      FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // leans right by a fifth of the height
      FT_Outline_Transform(&face->glyph->outline, &shear);
    }
  }
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = face->glyph->bitmap;
  g.width = static_cast<int>(bm.width);
  g.height = static_cast<int>(bm.rows);
  g.left = face->glyph->bitmap_left;
  g.top = face->glyph->bitmap_top;
  g.advance = face->glyph->advance.x / 64.0 + (bold ? size / 16.0 : 0);
  if (g.width > 0 && g.height > 0) {
    const uint8_t* rows = bm.buffer;
    int pitch = bm.pitch;
    if (pitch < 0) {  // bottom-up bitmap: copy it the right way up first
      scratch_.resize(static_cast<size_t>(g.width) * g.height);
      for (int y = 0; y < g.height; ++y)
        std::copy_n(bm.buffer + static_cast<ptrdiff_t>(g.height - 1 - y) * -pitch, g.width, &scratch_[y * g.width]);
      rows = scratch_.data();
      pitch = g.width;
    }
    g.slot = atlas_.insert(g.width, g.height, rows, pitch);
  }
  return g;
}

}  // namespace lime::text

VORTA_REGISTER(lime::text::Font, "lime.text.Font", runtime::Object) {
  using lime::text::Font;
  b.ctor<>()
      .field("name", &Font::name)
      .field("path", &Font::path)
      .staticMethod("fromFile", [](const std::string& p) {
        runtime::sys::Sandbox::checkNamedFile(p, "Font.fromFile");
        return Font::fromFile(p);
      })
      .staticMethod("registerFont", [](const std::string& n, const std::string& p) {
        runtime::sys::Sandbox::checkNamedFile(p, "Font.registerFont");
        Font::registerFont(n, p);
      });
}
