#pragma once
// Small text, number and colour helpers used all over the game.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace backend {

class CoolUtil {
 public:
  // Whitespace for these helpers: codes 9 to 13 and the space.
  static std::string trim(std::string_view text);
  // Splits at every occurrence of the separator (an empty text gives one empty piece).
  static std::vector<std::string> split(std::string_view text, std::string_view separator);

  // The file's lines, trimmed; a library prefix ("shared:") is dropped. A missing file
  // gives no lines.
  static std::vector<std::string> coolTextFile(std::string_view path);
  static std::vector<std::string> listFromString(std::string_view text);
  static std::string capitalize(std::string_view text);
  static double floorDecimal(double value, int decimals);
  static double quantize(double value, double snap);
  static std::vector<int> numberArray(int max, int min = 0);
  // A 32-bit ARGB colour read from text, opaque white when it cannot be read.
  static uint32_t colorFromString(std::string_view text);
};

}  // namespace backend
