#include "lime/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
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
constexpr const char* kBuiltIn[][2] = {
    {Font::kDefaultName, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {Font::kDebuggerName, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
};

std::unordered_map<std::string, std::string>& families() {
  static std::unordered_map<std::string, std::string> f = [] {
    std::unordered_map<std::string, std::string> built;
    for (const auto& [name, file] : kBuiltIn) built[name] = file;
    return built;
  }();
  return f;
}

// The built-in fonts lie outside the game folder, yet a script's first text loads them:
// they are the game's own wherever they are opened from.
bool builtIn(const std::string& path) {
  return std::any_of(std::begin(kBuiltIn), std::end(kBuiltIn), [&](const auto& font) { return path == font[1]; });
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
constexpr const char* kNotAFont = "not a font that can be read";

// A file that was read but is no font is damaged; anything else was missing or refused.
std::string notOpened(const std::string& path, const std::string& why, const std::string& missing) {
  if (why == kNotAFont) return runtime::damagedFile(path, std::string(kNotAFont) + "; using the default font");
  return missing;
}

uint64_t glyphKey(uint32_t codepoint, int size, bool bold, bool italic) {
  return uint64_t(codepoint) | uint64_t(static_cast<uint32_t>(size) & 0xFFFFFF) << 32 | uint64_t(bold) << 62 |
         uint64_t(italic) << 63;
}

// " (<why>)" when there is a reason to tell.
std::string because(const std::string& why) { return why.empty() ? "" : " (" + why + ")"; }

}  // namespace

Font::~Font() {
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

runtime::Ref<Font> Font::fromFile(const std::string& path) {
  std::string why;
  auto f = open(path, why);
  if (!f)
    traceOnce("file:" + canonical(path), notOpened(path, why, "Font: cannot open font file " + path + because(why)));
  return f;
}

runtime::Ref<Font> Font::open(const std::string& path, std::string& why) {
  // Texts ask for their font every time they are laid out: the path as given is looked
  // up first, without touching the file system.
  static std::unordered_map<std::string, runtime::Ref<Font>> byGivenPath;
  if (auto it = byGivenPath.find(path); it != byGivenPath.end()) return it->second;
  // A name refused during a script call stays refused: the text that names it is laid
  // out later, as the game's own work, and must not open it then.
  static std::unordered_map<std::string, std::string> refusedGivenPaths;
  if (auto refused = refusedGivenPaths.find(path); refused != refusedGivenPaths.end()) {
    why = refused->second;
    return nullptr;
  }
  const std::string key = canonical(path);
  auto& open = openFonts();
  if (auto it = open.find(key); it != open.end()) return byGivenPath[path] = it->second;
  if (!library()) return nullptr;
  // The file judged is the file FreeType reads: it is opened once and read whole.
  std::optional<std::string> bytes;
  {
    std::optional<runtime::sys::Sandbox::GameOwned> own;
    if (builtIn(path)) own.emplace(path);
    runtime::sys::RegularFile file(path);
    bytes = file.readAll(runtime::sys::RegularFile::kMediaLimit);
    if (!bytes) {
      why = file.error();
      if (!file.refusal().empty()) refusedGivenPaths.emplace(path, why);
      return nullptr;
    }
  }
  auto f = runtime::make<Font>();
  f->bytes_ = std::move(*bytes);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library(), reinterpret_cast<const FT_Byte*>(f->bytes_.data()),
                         static_cast<FT_Long>(f->bytes_.size()), 0, &face) != 0) {
    why = kNotAFont;
    return nullptr;
  }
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
  std::string why;
  if (auto f = open(path, why)) return f;
  traceOnce("find:" + nameOrPath,
            notOpened(path, why, "Font: \"" + nameOrPath + "\" not found" + because(why) + ", using the default font"));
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

double Font::advance(uint32_t codepoint, int size, bool bold, bool italic) {
  if (codepoint == '\t') codepoint = ' ';
  const uint64_t key = glyphKey(codepoint, size, bold, italic);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance;
  if (auto it = advances_.find(key); it != advances_.end()) return it->second;
  // Cheap to measure again: a text cycling through sizes and characters must not grow
  // the cache without end.
  constexpr std::size_t kMaxAdvances = std::size_t(1) << 20;
  if (advances_.size() >= kMaxAdvances) advances_.clear();
  double& advance = advances_[key];
  auto face = static_cast<FT_Face>(face_);
  if (!face || codepoint < 0x20 || codepoint == 0x7F) return advance;
  setSize(size);
  if (FT_Load_Glyph(face, FT_Get_Char_Index(face, codepoint), FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
    return advance;
  advance = face->glyph->advance.x / 64.0 + (bold ? size / 16.0 : 0);
  return advance;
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
