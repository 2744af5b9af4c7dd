#include "objects/AlphaCharacter.h"

#include "backend/ClientPrefs.h"
#include "backend/Paths.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "objects/Alphabet.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/String.h"
#include "runtime/StringMethods.h"
#include "runtime/Trace.h"

namespace objects {

using runtime::Dynamic;

namespace {

struct Nudge {
  const char* key;
  const char* anim;
  std::optional<double> normal, bold;  // y nudges; every x nudge is 0
};

// The characters the font has, in table order; only those of kNudges carry an entry.
constexpr const char* kKeys[] = {
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",  "l", "m", "n", "o", "p", "q",  "r", "s", "t", "u",
    "v", "w", "x", "y", "z", "á", "é", "í", "ó", "ú", "à",  "è", "ì", "ò", "ù", "â", "ê",  "î", "ô", "û", "ã",
    "ë", "ï", "õ", "ü", "ä", "ö", "å", "ø", "æ", "ñ", "ç",  "š", "ž", "ý", "ÿ", "ß", "0",  "1", "2", "3", "4",
    "5", "6", "7", "8", "9", "&", "(", ")", "[", "]", "*",  "+", "-", "<", ">", "'", "\"", "!", "?", ".", "❝",
    "❞", "_", "#", "$", "%", ":", ";", "@", "^", ",", "\\", "/", "|", "~", "¡", "¿", "{",  "}", "•"};

const Nudge kNudges[] = {
    {"ç", nullptr, {}, -11},
    {"&", nullptr, {}, 2},
    {"(", nullptr, {}, 0},
    {")", nullptr, {}, 0},
    {"]", nullptr, -1, {}},
    {"*", nullptr, 28, 40},
    {"+", nullptr, 7, 12},
    {"-", nullptr, 16, 16},
    {"<", nullptr, {}, -2},
    {">", nullptr, {}, -2},
    {"'", "apostrophe", 32, 40},
    {"\"", "quote", 32, 40},
    {"!", "exclamation", {}, {}},
    {"?", "question", {}, {}},
    {".", "period", {}, {}},
    {"❝", "start quote", 24, 40},
    {"❞", "end quote", 24, 40},
    {":", nullptr, 2, 8},
    {";", nullptr, -2, 4},
    {"^", nullptr, 28, 38},
    {",", "comma", -6, -4},
    {"\\", "back slash", 0, {}},
    {"/", "forward slash", 0, {}},
    {"~", nullptr, 16, 20},
    {"¡", "inverted exclamation", -20, -20},
    {"¿", "inverted question", -20, -20},
    {"•", "bullet", 18, 20},
};

Dynamic pair(double y) {
  return Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(0.0), Dynamic(y)}));
}

runtime::Ref<runtime::haxe::ds::StringMap> buildTable() {
  auto table = runtime::make<runtime::haxe::ds::StringMap>();
  for (const char* key : kKeys) table->set(Dynamic(key), Dynamic());
  for (const Nudge& n : kNudges) {
    auto entry = runtime::make<runtime::Anon>();
    if (n.anim) entry->setField("anim", Dynamic(n.anim));
    if (n.normal) entry->setField("offsets", pair(*n.normal));
    if (n.bold) entry->setField("offsetsBold", pair(*n.bold));
    table->set(Dynamic(n.key), Dynamic(entry));
  }
  return table;
}

// The entry's field when the entry is there and has it.
Dynamic entryField(const Dynamic& entry, const char* name) {
  runtime::Object* o = entry.asObject();
  return o && o->hasField(name) ? o->getField(name) : Dynamic();
}

}  // namespace

runtime::Ref<runtime::haxe::ds::StringMap> AlphaCharacter::allLetters = buildTable();

AlphaCharacter::AlphaCharacter() : FlxSprite(0, 0) {
  letterOffset->items = {0, 0};
  set_image("alphabet");
  antialiasing = backend::ClientPrefs::smoothing();
}

std::string AlphaCharacter::lowerCase(const std::string& text) {
  return std::string(runtime::stringToLowerCase(runtime::String(text)).view());
}

bool AlphaCharacter::hasLetter(const std::string& lower) { return allLetters && allLetters->exists(Dynamic(lower)); }

Dynamic AlphaCharacter::entryOf(const std::string& lower) {
  return allLetters ? allLetters->get(Dynamic(lower)) : Dynamic();
}

bool AlphaCharacter::isTypeAlphabet(std::string_view text) {
  if (text.empty()) return false;
  size_t i = 0;
  const uint32_t c = runtime::utf8::decode(text, i);
  return (c >= 65 && c <= 90) || (c >= 97 && c <= 122) || (c >= 192 && c <= 214) || (c >= 216 && c <= 246) ||
         (c >= 248 && c <= 255);
}

std::string AlphaCharacter::set_image(const std::string& name) {
  const bool reload = getFrames() != nullptr;
  const std::string animName = reload && animation->curAnim() ? animation->curAnim()->name : std::string();
  image = name;
  if (auto* frames = backend::Paths::getSparrowAtlas(name).as<flixel::graphics::frames::FlxFramesCollection>())
    setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(frames));
  if (!reload) return name;
  if (parent) scale->set(parent->scaleX, parent->scaleY);
  alignOffset = 0;
  if (!animName.empty()) {
    animation->addByPrefix(animName, animName, 24);
    animation->play(animName, true);
    updateHitbox();
  }
  return name;
}

void AlphaCharacter::setupAlphaCharacter(double nx, double ny, const std::optional<std::string>& ch,
                                         std::optional<bool> bold) {
  x = nx;
  y = ny;
  if (parent) {
    if (!bold) bold = parent->bold;
    scale->set(parent->scaleX, parent->scaleY);
  }
  const bool isBold = bold.value_or(false);
  if (ch) {
    character = *ch;
    const std::string lower = lowerCase(*ch);
    curLetter = hasLetter(lower) ? entryOf(lower) : entryOf("?");
    std::string suffix;
    if (isBold)
      suffix = " bold";
    else if (isTypeAlphabet(lower))
      suffix = *ch != lower ? " uppercase" : " lowercase";
    else
      suffix = " normal";
    Dynamic anim = entryField(curLetter, "anim");
    const std::string name = (anim.isNull() ? lower : anim.toString()) + suffix;
    animation->setCurAnim(nullptr);
    animation->addByPrefix(name, name, 24);
    animation->play(name, true);
    if (!animation->curAnim()) {
      if (suffix != " bold") suffix = " normal";
      const std::string fallback = "question" + suffix;
      animation->addByPrefix(fallback, fallback, 24);
      animation->play(fallback, true);
    }
  }
  updateHitbox();
}

void AlphaCharacter::updateHitbox() {
  FlxSprite::updateHitbox();
  updateLetterOffset();
}

void AlphaCharacter::updateLetterOffset() {
  auto* anim = animation->curAnim();
  if (!anim) {
    runtime::trace(character);
    return;
  }
  double depth = 110;
  Dynamic nudge;
  if (anim->name.ends_with("bold")) {
    nudge = entryField(curLetter, "offsetsBold");
    depth = 70;
  } else {
    nudge = entryField(curLetter, "offsets");
  }
  if (auto* values = nudge.as<runtime::ArrayBase>())
    letterOffset->items = {values->at(0).toFloat(), values->at(1).toFloat()};
  depth *= scale->y;
  offset->x += letterOffset->items[0] * scale->x;
  offset->y += letterOffset->items[1] * scale->y - (depth - getHeight());
}

}  // namespace objects

VORTA_REGISTER(objects::AlphaCharacter, "objects.AlphaCharacter", flixel::FlxSprite) {
  using objects::AlphaCharacter;
  using runtime::Dynamic;
  b.ctor<>()
      .prop(
          "image", [](AlphaCharacter& c) { return c.image; },
          [](AlphaCharacter& c, std::string name) { c.set_image(name); })
      .prop(
          "parent", [](AlphaCharacter& c) { return Dynamic(static_cast<runtime::Object*>(c.parent)); },
          [](AlphaCharacter& c, Dynamic p) { c.parent = p.as<objects::Alphabet>(); })
      .field("alignOffset", &AlphaCharacter::alignOffset)
      .field("letterOffset", &AlphaCharacter::letterOffset)
      .field("row", &AlphaCharacter::row)
      .field("rowWidth", &AlphaCharacter::rowWidth)
      .field("character", &AlphaCharacter::character)
      .field("curLetter", &AlphaCharacter::curLetter)
      .method("setupAlphaCharacter", &AlphaCharacter::setupAlphaCharacter, runtime::arg("x"), runtime::arg("y"),
              runtime::arg("character") = nullptr, runtime::arg("bold") = nullptr)
      .method("set_image", [](AlphaCharacter& c, std::string name) { return c.set_image(name); })
      .method("updateLetterOffset", [](AlphaCharacter& c) { c.updateLetterOffset(); })
      .method("updateHitbox", [](AlphaCharacter& c) { c.updateHitbox(); })
      .staticField("allLetters", &AlphaCharacter::allLetters)
      .staticMethod("isTypeAlphabet", [](std::string text) { return AlphaCharacter::isTypeAlphabet(text); });
}
