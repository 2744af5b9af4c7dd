/*
 * Builds the looks of the war soldiers as plain values; the captain starts from the soldier's look
 * and overrides some fields, so a new skin or shoe colour reaches both.
 */
#include "art/WarCast.h"

namespace contentgen {

FigureLook WarCast::soldier() {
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

FigureLook WarCast::captain() {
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

}  // namespace contentgen
