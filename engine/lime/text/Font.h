#pragma once
// A font file opened with FreeType, with a cache of rasterized glyphs per pixel size.
// Fonts are found by file path or by a registered family name ("VCR OSD Mono").
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace lime::text {

struct Glyph {
  int width = 0, height = 0;  // bitmap size
  int left = 0, top = 0;      // bearing from the pen position (top is up from the baseline)
  double advance = 0;         // pixels
  std::vector<uint8_t> alpha; // width * height coverage
};

class Font : public runtime::Object {
  VORTA_CLASS(Font)

  Font() = default;
  ~Font() override;

  std::string name;  // family name
  std::string path;

  bool loaded() const { return face_ != nullptr; }
  // Line metrics at a pixel size.
  double ascender(int size) const;
  double descender(int size) const;  // positive, below the baseline
  double lineHeight(int size) const;
  const Glyph& glyph(uint32_t codepoint, int size, bool bold);
  double kerning(uint32_t left, uint32_t right, int size);

  // Opens a font file; null (with a trace line) when it is missing or not a font.
  static runtime::Ref<Font> fromFile(const std::string& path);
  // Registers a family name for a file (the display font registry).
  static void registerFont(const std::string& name, const std::string& path);
  // A font by registered family name or by file path; falls back to the engine's default
  // font with a trace line when neither works.
  static runtime::Ref<Font> find(const std::string& nameOrPath);
  static runtime::Ref<Font> defaultFont();
  static std::vector<std::string> registeredNames();

 private:
  void setSize(int size) const;
  void* face_ = nullptr;  // FT_Face
  mutable int currentSize_ = -1;
  std::map<std::tuple<uint32_t, int, bool>, Glyph> glyphs_;
};

}  // namespace lime::text
