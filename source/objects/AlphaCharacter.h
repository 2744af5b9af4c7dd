#pragma once
// One letter of a bitmap-font text: a sprite showing one glyph of the font atlas. The
// character table says which characters the font has, under which glyph name and how
// far each glyph is nudged up or down; a letter stands on its text's baseline and falls
// back to the question mark when the atlas lacks its glyph.
#include <optional>
#include <string>

#include "flixel/FlxSprite.h"
#include "runtime/TypedArray.h"
#include "runtime/haxe/ds/StringMap.h"

namespace objects {

class Alphabet;

class AlphaCharacter : public flixel::FlxSprite {
  VORTA_CLASS(AlphaCharacter)

  AlphaCharacter();

  std::string set_image(const std::string& name);
  // Moves the letter and, with a character, shows its glyph; a missing face is the
  // parent text's (normal without a parent). Always ends with a hitbox update.
  void setupAlphaCharacter(double x, double y, const std::optional<std::string>& character = {},
                           std::optional<bool> bold = {});
  void updateLetterOffset();
  // The engine's hitbox update, then the glyph placed on the baseline.
  void updateHitbox();

  // Latin letters of the first 256 codes, without the multiplication and division signs.
  static bool isTypeAlphabet(std::string_view text);
  // The table entry of a character (lower-cased first); null when it has no entry.
  static runtime::Dynamic entryOf(const std::string& lower);
  static bool hasLetter(const std::string& lower);
  static std::string lowerCase(const std::string& text);

  static runtime::Ref<runtime::haxe::ds::StringMap> allLetters;

  std::string image;
  Alphabet* parent = nullptr;  // the text owns its letters, not the other way round
  double alignOffset = 0;
  runtime::Ref<runtime::TypedArray<double>> letterOffset = runtime::make<runtime::TypedArray<double>>();
  int row = 0;
  double rowWidth = 0;
  std::string character = "?";
  runtime::Dynamic curLetter;
};

}  // namespace objects
