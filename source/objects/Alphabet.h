#pragma once
// The game's bitmap-font text: a sprite group of letters cut from one atlas, bold or
// normal, laid out in rows (line breaks, and wrapping of normal text at a space),
// each row aligned to the left, the centre or the right of the text's x. It scales
// after layout without rebuilding its letters and, as a menu item, glides towards the
// list place given by its index.
#include <string>

#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/math/FlxPoint.h"
#include "objects/Alignment.h"
#include "objects/AlphaCharacter.h"
#include "runtime/TypedArray.h"

namespace objects {

class Alphabet : public flixel::group::FlxSpriteGroup {
  VORTA_CLASS(Alphabet)

  using LetterList = runtime::TypedArray<runtime::Ref<AlphaCharacter>>;

  explicit Alphabet(double x = 0, double y = 0, const std::string& text = "", bool bold = true);
  ~Alphabet() override;

  void update(double elapsed) override;
  void destroy() override;

  virtual std::string set_text(const std::string& text);
  void setAlignmentFromString(const std::string& align);
  Alignment set_alignment(Alignment align);
  void updateAlignment();
  void clearLetters();
  void setScale(double newX, std::optional<double> newY = {});
  double set_scaleX(double value);
  double set_scaleY(double value);
  void softReloadLetters(double ratioX = 1, std::optional<double> ratioY = {});
  void snapToPosition();
  void createLetters(const std::string& text);

  // The list place of a menu item.
  double listX() const;
  double listY() const;

  static double Y_PER_ROW;

  std::string text;
  bool bold = false;
  runtime::Ref<LetterList> letters = runtime::make<LetterList>();
  bool isMenuItem = false;
  int targetY = 0;
  bool changeX = true;
  bool changeY = true;
  Alignment alignment = Alignment::LEFT;
  double scaleX = 1;
  double scaleY = 1;
  int rows = 0;
  runtime::Ref<flixel::math::FlxPoint> distancePerItem = runtime::make<flixel::math::FlxPoint>(20, 120);
  runtime::Ref<flixel::math::FlxPoint> startPosition = runtime::make<flixel::math::FlxPoint>(0, 0);

 protected:
  // Builds the group without laying out, for subclasses whose own set_text must run.
  struct NoLayout {};
  Alphabet(NoLayout, double x, double y, bool bold);

 private:
  // Letters that outlive the text (held by a script) no longer point back at it.
  void releaseLetters();
};

}  // namespace objects
