/*
 * Draws the pieces of the pixel dialogue scenes pixel by pixel and writes them under
 * assets/images/zoob. The bubbles and portraits are animated: a frame number becomes an openness
 * or a height, one canvas is painted for it, and the canvas joins a sprite sheet. The hand and the
 * face are single pictures written straight as PNGs. Nothing is shared between the pieces except
 * the bubble's size constants, so they can be generated in any order.
 */
#include "art/PixelDialogueArt.h"

#include <cmath>
#include <string>

#include "art/Canvas.h"
#include "art/PixelArt.h"
#include "art/SpriteSheet.h"
#include "common/Rng.h"

namespace contentgen {

namespace {

// Drawn at 230 by 115 pixels and shown 5.4 times larger from the top of the screen, the
// bubble's body fills the lower third, where the line is typed.
constexpr int kW = 230, kH = 120, kTop = 78, kBottom = 112;

// Filled by position in generate, so the order of the fields matters. Colours are 0xRRGGBB with no
// alpha.
struct Look {
  uint32_t fill, edge, shade;
  bool spiky;
};

Canvas bubble(const Look& look, double open, int jitter) {
  Canvas c(kW, kH);
  const int cx = kW / 2, cy = (kTop + kBottom) / 2;
  // The height opens faster than the width and is whole from about open = 0.77. At open = 0.3 the
  // half sizes are int(111 * 0.3) = 33 and int(17 * 0.39) = 6.
  const int halfW = int((kW / 2 - 4) * open), halfH = int((kBottom - kTop) / 2 * std::min(1.0, open * 1.3));
  if (halfW < 2 || halfH < 2) return c;
  // Painted before the box and shifted by 2, so only a strip along the right and bottom edges
  // stays visible.
  PixelArt::rect(c, cx - halfW + 2, cy - halfH + 2, halfW * 2, halfH * 2, look.shade);
  PixelArt::box(c, cx - halfW, cy - halfH, halfW * 2, halfH * 2, look.fill, look.edge);
  if (look.spiky)
    for (int x = cx - halfW; x < cx + halfW; x += 8) {
      // The frame number arrives as jitter and flips the parity, so neighbouring spikes sit one
      // pixel apart in height and swap places on the next frame.
      PixelArt::rect(c, x, cy - halfH - 3 + (x / 8 + jitter) % 2, 3, 3, look.edge);
      PixelArt::rect(c, x + 4, cy + halfH + (x / 8 + jitter) % 2, 3, 3, look.edge);
    }
  // The tail points up to the speaker on the left.
  if (open >= 1)
    for (int k = 0; k < 6; ++k) PixelArt::rect(c, 40 + k, kTop - 6 + k, 8 - k, 1, look.fill);
  return c;
}

void bubbleSheet(const OutputDir& out, const std::string& name, const std::string& prefix, const Look& look,
                 int frames) {
  SpriteSheet sheet;
  for (int f = 0; f < frames; ++f) {
    // Six frames open by 0.3, 0.475, 0.65, 0.825, 1 and 1, the last one clamped from 1.175. The
    // divisor means a sheet needs more than two frames.
    const double open = std::min(1.0, 0.3 + 0.7 * f / double(frames - 2));
    sheet.addFrame(prefix + " instance 1", bubble(look, open, f));
  }
  sheet.write(out, "assets/images/zoob/pixelUI/" + name);
}

// A speaker's portrait: a face in a frame, popping up as it enters.
void portrait(const OutputDir& out, const std::string& name, const std::string& prefix, bool right, uint32_t skin,
              uint32_t hair, uint32_t top) {
  SpriteSheet sheet;
  for (int f = 0; f < 5; ++f) {
    Canvas c(kW, 90);
    // y grows downwards, so the portrait starts 12 pixels low and climbs 3 a frame until it rests
    // at 0.
    const int rise = (4 - f) * 3;
    const int x0 = right ? 150 : 30;
    PixelArt::box(c, x0, 10 + rise, 50, 56, 0xF4E8D0, 0x3F2021);
    PixelArt::rect(c, x0 + 10, 50 + rise, 30, 16, top);
    PixelArt::disc(c, x0 + 25, 34 + rise, 13, skin);
    PixelArt::rect(c, x0 + 12, 18 + rise, 26, 6, hair);
    PixelArt::rect(c, x0 + 18, 32 + rise, 3, 4, 0x2A2040);
    PixelArt::rect(c, x0 + 29, 32 + rise, 3, 4, 0x2A2040);
    PixelArt::rect(c, x0 + 20, 41 + rise, 10, 2, 0x8A2A3A);
    sheet.addFrame(prefix, c);
  }
  sheet.write(out, "assets/images/zoob/" + name);
}

void hand(const OutputDir& out) {
  Canvas c(14, 10);
  PixelArt::box(c, 0, 2, 9, 7, 0xFFF4E0, 0x3F2021);
  // The finger overlaps the fist by two columns, which leaves no gap, and ends on the canvas's
  // last column.
  PixelArt::box(c, 7, 3, 7, 3, 0xFFF4E0, 0x3F2021);
  out.writeBytes("assets/images/zoob/pixelUI/hand_textbox.png", c.png());
}

void spiritFace(const OutputDir& out) {
  Canvas c(100, 60);
  PixelArt::disc(c, 50, 30, 26, 0xF0E6F0);
  PixelArt::rect(c, 36, 22, 9, 9, 0x140410);
  PixelArt::rect(c, 56, 22, 9, 9, 0x140410);
  PixelArt::rect(c, 39, 25, 3, 3, 0xFF3A3A);
  PixelArt::rect(c, 59, 25, 3, 3, 0xFF3A3A);
  PixelArt::rect(c, 40, 42, 20, 4, 0x5A0A1A);
  out.writeBytes("assets/images/zoob/wraithFaceForward.png", c.png());
}

}  // namespace

void PixelDialogueArt::generate(const OutputDir& out) {
  bubbleSheet(out, "dialogueBox-pixel", "Text Box Appear", {0xFFF4E0, 0x3F2021, 0xD89494, false}, 6);
  bubbleSheet(out, "dialogueBox-dovrinMad", "DOVRIN ANGRY IMPACT SPEECH", {0xFFE0D0, 0x8A1A2A, 0xD86A6A, true}, 6);
  bubbleSheet(out, "dialogueBox-evil", "Wraith Textbox spawn", {0x2A0614, 0xE8403A, 0x140410, true}, 13);
  portrait(out, "dovrinPortrait", "Dovrin Portrait Enter", false, 0x9CCB6E, 0x3A2456, 0x5B3588);
  portrait(out, "bfPortrait", "Boyfriend portrait enter", true, 0xFFD9B8, 0xFF8A2A, 0x35B486);
  hand(out);
  spiritFace(out);
}

}  // namespace contentgen
