#pragma once
// A font file opened with FreeType, with its rasterized glyphs cached per pixel size and
// style in a glyph atlas. Fonts are found by file path or by a registered family name
// ("VCR OSD Mono"); the engine's own two fonts are registered as "_sans" (text) and
// "_typewriter" (the debugger's).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "lime/text/GlyphAtlas.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace lime::text {

struct Glyph {
  int width = 0, height = 0;  // bitmap size
  int left = 0, top = 0;      // bearing from the pen position (top is up from the baseline)
  double advance = 0;         // pixels
  GlyphAtlas::Slot slot;      // where the coverage lives (page -1: nothing to draw)
};

class Font : public runtime::Object {
  VORTA_CLASS(Font)

  static constexpr const char* kDefaultName = "_sans";
  static constexpr const char* kDebuggerName = "_typewriter";

  Font() = default;
  ~Font() override;

  std::string name;  // family name
  std::string path;

  bool loaded() const { return face_ != nullptr; }
  // Line metrics at a pixel size.
  double ascender(int size) const;
  double descender(int size) const;  // positive, below the baseline
  double lineHeight(int size) const;
  const Glyph& glyph(uint32_t codepoint, int size, bool bold, bool italic = false);
  // The glyph's advance alone, without rasterizing it: measuring a long text must not
  // draw every glyph in it.
  double advance(uint32_t codepoint, int size, bool bold, bool italic = false);
  // The glyph's first coverage byte; rows are `stride` bytes apart. Null for no pixels.
  const uint8_t* coverage(const Glyph& glyph, int& stride) const;
  double kerning(uint32_t left, uint32_t right, int size);

  // Opens a font file; null (with a trace line) when it is missing or not a font.
  static runtime::Ref<Font> fromFile(const std::string& path);
  // Registers a family name for a file (the display font registry).
  static void registerFont(const std::string& name, const std::string& path);
  // A font by registered family name or by file path; falls back to the engine's default
  // font with a trace line (once per name) when neither works.
  static runtime::Ref<Font> find(const std::string& nameOrPath);
  static runtime::Ref<Font> defaultFont();
  // The name a text object reports for a font it was given: the registered family of
  // that file when there is one, else what it was given ("" gives the default's name).
  static std::string displayName(const std::string& nameOrPath);
  static std::vector<std::string> registeredNames();

 private:
  // Null, with the reason in `why`, when it fails.
  static runtime::Ref<Font> open(const std::string& path, std::string& why);
  void setSize(int size) const;
  // The font file as read once; FreeType reads the face from it for as long as it lives.
  std::string bytes_;
  void* face_ = nullptr;  // FT_Face
  mutable int currentSize_ = -1;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::unordered_map<uint64_t, double> advances_;
  GlyphAtlas atlas_;
  std::vector<uint8_t> scratch_;
};

}  // namespace lime::text
