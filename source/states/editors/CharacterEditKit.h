#pragma once
// The character editor's small rules, kept apart from the screen so they are checked
// without one: animation frame lists typed as text, offset pairs, health colours
// (rounded and clamped) and clipboard pastes.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/Dynamic.h"

namespace states::editors {

class CharacterEditKit {
 public:
  // Frame numbers typed as "0,1,2": only a text holding a comma gives numbers, each
  // piece read as the language reads an integer; empty, negative and unreadable pieces
  // are left out.
  static std::vector<int> parseIndices(const std::string& text);
  // A list's numbers as "0,1,2" (empty for an empty or missing list).
  static std::string indicesText(const runtime::Dynamic& list);
  // A list's elements as integers (a missing list gives none).
  static std::vector<int> integers(const runtime::Dynamic& list);

  static runtime::Ref<runtime::Array> pair(int x, int y);
  // The list held in slot when it has two elements or more, else a new list of two
  // holding what it had (0 for the rest).
  static runtime::Ref<runtime::Array> pairOf(const runtime::Dynamic& slot);

  // The floor of value + 0.5.
  static int roundHalfUp(double value);
  // 0xFFrrggbb from three channels, each limited to 0..255.
  static int opaque(double red, double green, double blue);

  // prefix, less its last character when it ends in v or V, then the clipboard's text
  // without line breaks.
  static std::string clipboardAdd(std::string prefix, const std::string& clipboard);
};

}  // namespace states::editors
