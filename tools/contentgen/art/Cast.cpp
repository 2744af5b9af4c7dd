/*
 * Builds each figure's look as a plain value: a method starts from a default FigureLook and
 * overwrites what differs, so a field it leaves alone follows the defaults. flimbo() and captain()
 * start from another method's result instead. portrait() picks from small palettes with a
 * generator seeded by its number, and rest() turns a look into arm angles for a standing pose.
 */
#include "art/Cast.h"

#include <array>

#include "common/Rng.h"

namespace contentgen {

FigureLook Cast::player() {
  FigureLook l;  // the defaults are the player's: orange tuft, green hoodie, navy trousers
  l.headphones = true;
  return l;
}

FigureLook Cast::opponent() {
  FigureLook l;
  l.skin = 0x9CCB6E;
  l.hair = 0x3A2456;
  l.top = 0x5B3588;
  l.bottom = 0x2A2140;
  l.shoe = 0x3A2F2A;
  l.accent = 0xF2B63D;
  // templateBaron() changes colours, hat and hair but keeps these proportions, so an edit here
  // resizes that figure too.
  l.headR = 56;
  l.bodyW = 112;
  l.bodyH = 190;
  l.legLen = 200;
  l.armLen = 150;
  l.limbW = 26;
  l.hair_style = FigureLook::Hair::Bald;
  l.hat = true;
  l.mustache = true;
  return l;
}

FigureLook Cast::dancer() {
  FigureLook l;
  l.skin = 0xF7CFAE;
  l.hair = 0xF25C9A;
  l.top = 0xFFC93C;
  l.bottom = 0xFFC93C;
  l.shoe = 0xE8403A;
  l.accent = 0x3DB5E6;
  l.headR = 56;
  l.bodyW = 84;
  l.bodyH = 108;
  l.legLen = 90;
  l.armLen = 84;
  l.limbW = 21;
  l.hair_style = FigureLook::Hair::Buns;
  l.dress = true;
  l.mic = false;
  // The dialogue portraits clear this on their own copy.
  l.boombox = true;
  return l;
}

FigureLook Cast::quelby() {
  FigureLook l;
  l.skin = 0x8ED08A;
  l.hair = 0x2F7A5A;
  l.top = 0xE8703A;
  l.bottom = 0x4A3A6A;
  l.accent = 0xFFE45C;
  l.headR = 62;
  l.bodyW = 86;
  l.bodyH = 96;
  l.legLen = 78;
  l.armLen = 80;
  l.hair_style = FigureLook::Hair::Tuft;
  return l;
}

FigureLook Cast::flimbo() {
  // Accent, body width, leg length and arm length stay quelby()'s, so changing them there changes
  // both kids.
  FigureLook l = quelby();
  l.skin = 0x7CC4B8;
  l.hair = 0x6A3A8A;
  l.top = 0x3DB5E6;
  l.bottom = 0x2F3A5A;
  l.headR = 58;
  l.bodyH = 88;
  l.hair_style = FigureLook::Hair::Buns;
  l.dress = true;
  l.mic = false;
  return l;
}

FigureLook Cast::plushKid() {
  FigureLook l;
  l.skin = 0xF2C6A0;
  l.hair = 0x5A3A2A;
  l.top = 0xB58CE0;
  l.bottom = 0x3A4A7A;
  l.accent = 0xF25C9A;
  l.headR = 60;
  l.bodyW = 88;
  l.bodyH = 100;
  l.legLen = 84;
  l.armLen = 84;
  l.mic = false;
  return l;
}

FigureLook Cast::jollyBloke() {
  FigureLook l;
  l.skin = 0xE8B48E;
  l.hair = 0x8A5A3A;
  l.top = 0xD94F4F;
  l.bottom = 0x3A3A4A;
  l.accent = 0xFFE45C;
  l.headR = 64;
  l.bodyW = 150;
  l.bodyH = 150;
  l.legLen = 110;
  l.armLen = 110;
  l.limbW = 30;
  l.hair_style = FigureLook::Hair::Bald;
  l.mustache = true;
  l.mic = false;
  return l;
}

FigureLook Cast::soldier() {
  FigureLook l;
  l.skin = 0x9CCB6E;  // a murkle, like everyone in the swamp
  l.hair = 0x3E4A2A;
  l.top = 0x56613A;
  l.bottom = 0x3E4A2A;
  l.shoe = 0x2A2620;
  l.accent = 0xC9A227;
  l.hair_style = FigureLook::Hair::Bald;
  l.mic = false;
  return l;
}

FigureLook Cast::captain() {
  // Skin, hair, shoes, bald head and the missing microphone carry over from soldier().
  FigureLook l = soldier();
  l.top = 0x3E4A2A;
  l.bottom = 0x2A3020;
  l.accent = 0xE8403A;
  l.headR = 58;
  l.bodyW = 104;
  l.bodyH = 160;
  l.legLen = 150;
  l.armLen = 128;
  l.hat = true;
  l.mustache = true;
  return l;
}

FigureLook Cast::portrait(int number) {
  // The same number gives the same seed, for example 2 gives 15841. The cast comes first so the
  // product is unsigned 64-bit and cannot overflow an int.
  Rng rng(static_cast<uint64_t>(number) * 7919u + 3u);
  static const std::array<uint32_t, 6> skins = {0xFFD9B8, 0xF2C6A0, 0xC99A6E, 0x8E6446, 0x9CCB6E, 0xB8D8F2};
  static const std::array<uint32_t, 8> hairs = {0xFF8A2A, 0x3A2456, 0xF25C9A, 0x2F7A5A,
                                                0x5A3A2A, 0xFFE45C, 0x3DB5E6, 0x1E1628};
  static const std::array<uint32_t, 7> tops = {0x35B486, 0x5B3588, 0xFFC93C, 0xE8703A, 0x3DB5E6, 0xD94F4F, 0xB58CE0};
  FigureLook l;
  // The order of draws matters: adding, removing or moving one changes the later picks for
  // existing numbers, as does resizing a palette.
  l.skin = skins[rng.next() % skins.size()];
  l.hair = hairs[rng.next() % hairs.size()];
  l.top = tops[rng.next() % tops.size()];
  const int style = rng.intRange(0, 3);
  l.hair_style = style == 0 ? FigureLook::Hair::Bald : (style == 1 ? FigureLook::Hair::Buns : FigureLook::Hair::Tuft);
  // The draw is skipped unless style is 0, so bald portraits use one more number before the
  // mustache and headphones.
  l.hat = style == 0 && rng.uniform() < 0.5;
  l.mustache = rng.uniform() < 0.25;
  l.headphones = rng.uniform() < 0.4;
  return l;
}

// Reads only the mic flag; restPose() relies on this by passing an otherwise default look.
FigurePose Cast::rest(const FigureLook& look) {
  FigurePose p;
  if (look.mic) {
    // Singing poses that leave the front arm alone keep these angles, so the microphone hand stays
    // put.
    p.frontShoulder = 28;
    p.frontElbow = 118;
  } else {
    p.frontShoulder = 12;
    p.frontElbow = 25;
  }
  p.backShoulder = -8;
  p.backElbow = 18;
  return p;
}

}  // namespace contentgen
