#pragma once
// Character and paragraph settings of a text field. Every setting may be unset (null),
// meaning "leave the field's setting as it is" when the format is applied.
#include <optional>
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"

namespace openfl::text {

class TextFormat : public runtime::Object {
  VORTA_CLASS(TextFormat)

  TextFormat() = default;
  TextFormat(std::optional<std::string> font, std::optional<double> size = {}, std::optional<int> color = {},
             std::optional<bool> bold = {}, std::optional<bool> italic = {}, std::optional<std::string> align = {})
      : font(std::move(font)), size(size), color(color), bold(bold), italic(italic), align(std::move(align)) {}

  // Copies the settings that `other` has set over this one's.
  void merge(const TextFormat& other);
  runtime::Ref<TextFormat> clone() const;

  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<int> color;  // 0xRRGGBB
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<std::string> align;  // TextFormatAlign names
  std::optional<double> letterSpacing;
};

}  // namespace openfl::text
