#include "objects/Alphabet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"
#include "runtime/String.h"
#include "runtime/StringTools.h"

namespace objects {

using runtime::Dynamic;
using runtime::Ref;

double Alphabet::Y_PER_ROW = 85;

Alphabet::Alphabet(NoLayout, double x, double y, bool isBold) : FlxSpriteGroup(x, y) {
  startPosition->set(x, y);
  bold = isBold;
}

Alphabet::Alphabet(double x, double y, const std::string& value, bool isBold) : Alphabet(NoLayout{}, x, y, isBold) {
  set_text(value);
}

Alphabet::~Alphabet() { releaseLetters(); }

void Alphabet::destroy() {
  releaseLetters();
  FlxSpriteGroup::destroy();
}

void Alphabet::releaseLetters() {
  for (auto& letter : letters->items)
    if (letter && letter->parent == this) letter->parent = nullptr;
}

std::string Alphabet::set_text(const std::string& value) {
  const std::string replaced = runtime::StringTools::replace(runtime::String(value), "\\n", "\n");
  clearLetters();
  createLetters(replaced);
  updateAlignment();
  text = replaced;
  return replaced;
}

void Alphabet::setAlignmentFromString(const std::string& align) {
  const std::string lower(runtime::StringTools::trim(runtime::String(AlphaCharacter::lowerCase(align))).view());
  if (lower == "center" || lower == "centered")
    set_alignment(Alignment::CENTERED);
  else if (lower == "right")
    set_alignment(Alignment::RIGHT);
  else
    set_alignment(Alignment::LEFT);
}

Alignment Alphabet::set_alignment(Alignment align) {
  alignment = align;
  updateAlignment();
  return align;
}

void Alphabet::updateAlignment() {
  for (auto& letter : letters->items) {
    double shift = 0;
    if (alignment == Alignment::CENTERED) shift = letter->rowWidth * 0.5;
    if (alignment == Alignment::RIGHT) shift = letter->rowWidth;
    letter->offset->x -= letter->alignOffset;
    letter->alignOffset = shift * scale->x;
    letter->offset->x += letter->alignOffset;
  }
}

void Alphabet::clearLetters() {
  for (int i = static_cast<int>(letters->items.size()) - 1; i >= 0; --i) {
    Ref<AlphaCharacter> letter = letters->items[i];
    letter->kill();
    letters->items.erase(letters->items.begin() + i);
    remove(letter.get(), true);
    if (letter->parent == this) letter->parent = nullptr;
  }
  letters = runtime::make<LetterList>();
  rows = 0;
}

void Alphabet::setScale(double newX, std::optional<double> newY) {
  const double oldX = scale->x, oldY = scale->y;
  const double y2 = newY.value_or(newX);
  scaleX = newX;
  scaleY = y2;
  scale->set(newX, y2);
  softReloadLetters(newX / oldX, y2 / oldY);
}

double Alphabet::set_scaleX(double value) {
  if (value == scaleX) return value;  // NaN never equals, so it always goes through
  const double ratio = value / scale->x;
  scale->x = value;
  scaleX = value;
  softReloadLetters(ratio, 1);
  return value;
}

double Alphabet::set_scaleY(double value) {
  if (value == scaleY) return value;
  const double ratio = value / scale->y;
  scale->y = value;
  scaleY = value;
  softReloadLetters(1, ratio);
  return value;
}

void Alphabet::softReloadLetters(double ratioX, std::optional<double> ratioY) {
  const double ry = ratioY.value_or(ratioX);
  sync();
  for (auto& letter : letters->items)
    letter->setupAlphaCharacter(x + (letter->x - x) * ratioX, y + (letter->y - y) * ry);
}

double Alphabet::listX() const { return targetY * distancePerItem->x + startPosition->x; }
double Alphabet::listY() const { return targetY * 1.3 * distancePerItem->y + startPosition->y; }

void Alphabet::snapToPosition() {
  if (!isMenuItem) return;
  if (changeX) x = listX();
  if (changeY) y = listY();
}

void Alphabet::update(double elapsed) {
  if (isMenuItem) {
    const double f = std::clamp(elapsed * 9.6, 0.0, 1.0);
    if (changeX) x += (listX() - x) * f;
    if (changeY) y += (listY() - y) * f;
  }
  FlxSpriteGroup::update(elapsed);
}

void Alphabet::createLetters(const std::string& value) {
  std::vector<double> rowWidths;
  rows = 0;
  double xPos = 0;
  int spaces = 0;
  sync();
  size_t i = 0;
  while (i < value.size()) {
    const size_t start = i;
    const uint32_t cp = runtime::utf8::decode(value, i);
    const std::string ch = value.substr(start, i - start);
    if (cp == '\n') {
      xPos = 0;
      ++rows;
    }
    const bool isSpace = ch == " " || (bold && ch == "_");
    if (isSpace) ++spaces;
    const std::string lower = AlphaCharacter::lowerCase(ch);
    if (!AlphaCharacter::hasLetter(lower) || (bold && isSpace)) continue;

    if (spaces > 0) {
      xPos += 28 * spaces * scaleX;
      if (!bold && xPos >= 0.65 * flixel::FlxG::width) {
        xPos = 0;
        ++rows;
      }
    }
    spaces = 0;

    Ref<AlphaCharacter> letter;
    for (int m = 0; m < length() && !letter; ++m)
      if (auto* dead = dynamic_cast<AlphaCharacter*>(member(m)); dead && !dead->alive) {
        letter = Ref<AlphaCharacter>(dead);
        letter->revive();
        remove(dead, true);  // taken out here so the add below places it like a new one
      }
    if (!letter) letter = runtime::make<AlphaCharacter>();
    letter->scale->set(scaleX, scaleY);
    letter->parent = this;
    letter->setupAlphaCharacter(xPos, rows * Y_PER_ROW * scale->y, ch, bold);
    letter->row = rows;
    const double gap = bold ? 0 : 2;
    xPos += letter->getWidth() + (letter->letterOffset->items[0] + gap) * scale->x;
    if (static_cast<int>(rowWidths.size()) <= rows) rowWidths.resize(rows + 1, 0);
    rowWidths[rows] = xPos;
    add(letter.get());
    letters->items.push_back(letter);
  }
  for (auto& letter : letters->items)
    letter->rowWidth = letter->row < static_cast<int>(rowWidths.size()) ? rowWidths[letter->row] : 0;
  if (!letters->items.empty()) ++rows;
}

}  // namespace objects

VORTA_REGISTER(objects::Alphabet, "objects.Alphabet", flixel::group::FlxSpriteGroup) {
  using objects::Alphabet;
  using runtime::Dynamic;
  b.ctor<double, double, const std::string&, bool>(runtime::arg("x") = 0, runtime::arg("y") = 0,
                                                   runtime::arg("text") = "", runtime::arg("bold") = true)
      .prop(
          "text", [](Alphabet& t) { return t.text; }, [](Alphabet& t, std::string v) { t.set_text(v); })
      .field("bold", &Alphabet::bold)
      .field("letters", &Alphabet::letters)
      .field("isMenuItem", &Alphabet::isMenuItem)
      .field("targetY", &Alphabet::targetY)
      .field("changeX", &Alphabet::changeX)
      .field("changeY", &Alphabet::changeY)
      .prop(
          "alignment", [](Alphabet& t) { return objects::alignmentToDynamic(t.alignment); },
          [](Alphabet& t, Dynamic v) { t.set_alignment(objects::alignmentFromDynamic(v)); })
      .prop(
          "scaleX", [](Alphabet& t) { return t.scaleX; }, [](Alphabet& t, double v) { t.set_scaleX(v); })
      .prop(
          "scaleY", [](Alphabet& t) { return t.scaleY; }, [](Alphabet& t, double v) { t.set_scaleY(v); })
      .field("rows", &Alphabet::rows)
      .field("distancePerItem", &Alphabet::distancePerItem)
      .field("startPosition", &Alphabet::startPosition)
      .method("setAlignmentFromString",
              [](Alphabet& t, Dynamic v) { t.setAlignmentFromString(v.isNull() ? "" : v.toString()); })
      .method("set_alignment",
              [](Alphabet& t, Dynamic v) {
                return objects::alignmentToDynamic(t.set_alignment(objects::alignmentFromDynamic(v)));
              })
      .method("updateAlignment", [](Alphabet& t) { t.updateAlignment(); })
      .method("set_text", [](Alphabet& t, std::string v) { return t.set_text(v); })
      .method("clearLetters", [](Alphabet& t) { t.clearLetters(); })
      .method("setScale", &Alphabet::setScale, runtime::arg("newX"), runtime::arg("newY") = nullptr)
      .method("set_scaleX", [](Alphabet& t, double v) { return t.set_scaleX(v); })
      .method("set_scaleY", [](Alphabet& t, double v) { return t.set_scaleY(v); })
      .method("softReloadLetters", &Alphabet::softReloadLetters, runtime::arg("ratioX") = 1,
              runtime::arg("ratioY") = nullptr)
      .method("snapToPosition", [](Alphabet& t) { t.snapToPosition(); })
      .method("createLetters", [](Alphabet& t, std::string v) { t.createLetters(v); })
      .staticField("Y_PER_ROW", &Alphabet::Y_PER_ROW);
}
