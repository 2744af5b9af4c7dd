/*
 * Paints the pixel school stage as separate layers of flat rectangles and writes each to its own
 * file, together with a dialogue text and the stage description. The still layers share one 256 by
 * 144 scene, so their coordinates can be compared directly, and whatever a layer leaves unpainted
 * stays transparent. The trees, petals and girls are animated by redrawing the scene for each
 * frame number. Within a picture later boxes cover earlier ones, so the order of drawing matters,
 * while the order of the calls in generate does not.
 */
#include "art/SchoolArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "art/Canvas.h"
#include "art/SpriteSheet.h"
#include "art/StageDraw.h"

namespace contentgen {

namespace {

constexpr int kW = 256, kH = 144;
constexpr uint32_t kInk = 0x2A1A3A;

// Pixel pictures are drawn without smoothing, so the blown-up art keeps hard edges.
Canvas pixelCanvas(int w, int h) {
  Canvas c(w, h);
  cairo_set_antialias(c.cr(), CAIRO_ANTIALIAS_NONE);
  return c;
}

void box(const Canvas& c, double x, double y, double w, double h, uint32_t fill) {
  cairo_rectangle(c.cr(), x, y, w, h);
  c.color(fill);
  cairo_fill(c.cr());
}

void sky(const OutputDir& out) {
  Canvas c = pixelCanvas(kW, kH);
  const uint32_t bands[] = {0x5AA8E8, 0x7AC0F0, 0x9AD4F4, 0xC8E8F8};
  // Four bands of 18 rows end at row 72, where the pale box below takes over; changing the number
  // or height of the bands means moving that start too.
  for (int i = 0; i < 4; ++i) box(c, 0, i * 18, kW, 18, bands[i]);
  box(c, 0, 72, kW, kH - 72, 0xE8F4FA);
  for (int i = 0; i < 5; ++i) {
    box(c, 20 + i * 52, 20 + (i % 2) * 12, 24, 6, 0xFFFFFF);
    box(c, 24 + i * 52, 16 + (i % 2) * 12, 14, 4, 0xFFFFFF);
  }
  out.writeBytes("assets/images/zoob/zoobSky.png", c.png());
}

void school(const OutputDir& out) {
  Canvas c = pixelCanvas(kW, kH);
  box(c, 40, 30, 176, 70, 0xE8C8A0);
  box(c, 40, 30, 176, 4, kInk);
  box(c, 110, 14, 36, 20, 0xD8A878);
  box(c, 122, 18, 12, 12, 0xFFFFFF);
  box(c, 127, 20, 2, 5, kInk);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 8; ++i) box(c, 50 + i * 20, 42 + row * 24, 12, 14, 0x6AB0D8);
  // Has to follow the windows: it covers the lowest 4 rows of two in the second row, which spans y
  // 66 to 80. The strip drawn next covers the door's own foot.
  box(c, 116, 76, 24, 24, 0x8A5A3A);
  box(c, 40, 96, 176, 4, 0xB89878);
  out.writeBytes("assets/images/zoob/zoobSchool.png", c.png());
}

void street(const OutputDir& out) {
  Canvas c = pixelCanvas(kW, kH);
  box(c, 0, 100, kW, 10, 0x9AD27A);
  box(c, 0, 110, kW, 34, 0xC8B8A8);
  for (int x = 0; x < kW; x += 16) box(c, x, 110, 1, 34, 0xA89888);
  // Drawn last so that the kerb line runs unbroken over the tops of the paving joints.
  box(c, 0, 110, kW, 1, 0x8A7A6A);
  out.writeBytes("assets/images/zoob/zoobStreet.png", c.png());
}

void treesBack(const OutputDir& out) {
  Canvas c = pixelCanvas(kW, kH);
  for (int i = 0; i < 9; ++i) {
    const int x = i * 30 + 4;
    box(c, x + 10, 60, 4, 22, 0x6A4A3A);
    // The crown hides the top two rows of the trunk. The ninth tree starts at x = 244, so the
    // picture's right edge cuts it.
    box(c, x, 40, 24, 22, 0x4A9A5A);
    box(c, x + 4, 34, 16, 8, 0x5AAA6A);
  }
  out.writeBytes("assets/images/zoob/zoobTreesBack.png", c.png());
}

// Nineteen frames of cherry trees swaying at both sides of the yard, laid out in a row,
// with their packer list. A frame spans the whole scene, as the stage widens it so.
void trees(const OutputDir& out) {
  const int fw = kW, fh = 200, frames = 19;
  Canvas sheet = pixelCanvas(fw * frames, fh);
  std::string list;
  for (int f = 0; f < frames; ++f) {
    // One full sine over the 19 frames, so the frame after the last would equal the first and the
    // loop closes. Rounding keeps the sway on whole pixels, from -2 to 2.
    const double sway = std::round(2 * std::sin(f * 2 * std::numbers::pi / frames));
    const int x0 = f * fw;
    // Cells touch in the sheet, so a tree must stay inside its own: with the sway, crowns reach
    // from x = 6 to 246 of 256.
    for (int tx : {8, 44, 176, 214}) {
      box(sheet, x0 + tx + 12, 120, 6, 56, 0x6A4A3A);
      box(sheet, x0 + tx + sway, 92, 30, 34, 0xF2A8C8);
      box(sheet, x0 + tx + 5 + sway, 84, 20, 10, 0xF8C8DC);
      box(sheet, x0 + tx + 3 + sway, 112, 8, 5, 0xE888B0);
    }
    // Gives name, x, y, width and height, so frame 1 reads "treeLoop_1 = 256 0 256 200".
    list += "treeLoop_" + std::to_string(f) + " = " + std::to_string(x0) + " 0 " + std::to_string(fw) + " " +
            std::to_string(fh) + "\n";
  }
  out.writeBytes("assets/images/zoob/zoobTrees.png", sheet.png());
  out.writeText("assets/images/zoob/zoobTrees.txt", list);
}

void petals(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 12; ++f) {
    Canvas c = pixelCanvas(kW, kH);
    // Seeded afresh for each frame so the same 40 starting points come back and only the f offsets
    // move them. Sharing one generator across frames would scatter the petals anew each time.
    Rng rng(91);
    for (int i = 0; i < 40; ++i) {
      // Petals leaving one side return at the other: a start of x = 250 in frame 3 gives 259,
      // which wraps to 3.
      const double x = std::fmod(rng.range(0, kW) + f * 3, kW), y = std::fmod(rng.range(0, kH) + f * 4, kH);
      box(c, std::floor(x), std::floor(y), 2, 1, 0xF8B8D0);
    }
    sheet.addFrame("PETALS ALL", c);
  }
  sheet.write(out, "assets/images/zoob/petals");
}

// Four little fans in a row; cheerful ones hop and wave, scared ones shrink back.
void girlsFrame(const Canvas& c, double t, bool scared) {
  const uint32_t hair[] = {0x8A4A2A, 0xE8C040, 0x3A2A4A, 0xD85A8A};
  cairo_save(c.cr());
  // The scale fits the row to its 84 by 26 canvas: the last girl's hand ends at 130 * 0.6 = 78,
  // and a scared skirt at 42 * 0.6 = 25.2.
  cairo_scale(c.cr(), 0.6, 0.6);
  for (int g = 0; g < 4; ++g) {
    const double x = 6 + g * 34;
    const double hop = scared ? 0 : std::round(2 * std::sin(t * std::numbers::pi));
    // Adding g gives neighbours opposite phases, so they do not tremble as one block.
    const double shake = scared ? ((int(t * 14) + g) % 2) : 0;
    const double top = 8 - hop + (scared ? 3 : 0);
    box(c, x + 6 + shake, top, 14, 12, hair[g]);      // hair
    box(c, x + 8 + shake, top + 4, 10, 9, 0xFFD8B8);  // face
    box(c, x + 10 + shake, top + 7, 1, 2, kInk);      // eyes
    box(c, x + 15 + shake, top + 7, 1, 2, kInk);
    box(c, x + 12 + shake, top + 10, 2, 1, scared ? kInk : 0xD84A5A);
    box(c, x + 7 + shake, top + 13, 12, 12, 0x4A6AB8);  // sailor top
    box(c, x + 10 + shake, top + 13, 6, 3, 0xFFFFFF);
    box(c, x + 8 + shake, top + 25, 10, 6, 0x2A3A6A);                          // skirt
    // top already contains the hop, so subtracting it again moves the hand twice as far as the
    // body. Odd girls wave on the right, even ones on the left.
    if (!scared) box(c, x + (g % 2 ? 19 : 3), top + 8 - hop, 3, 6, 0xFFD8B8);  // waving hand
  }
  cairo_restore(c.cr());
}

void girls(const OutputDir& out) {
  SpriteSheet sheet;
  for (int scared = 0; scared < 2; ++scared)
    for (int f = 0; f < 30; ++f) {
      Canvas c = pixelCanvas(84, 26);
      // t runs from 0 to 1 over the first 15 frames and from 1 to 2 over the rest. The sine
      // therefore lifts the girls by up to 2 in the first half and dips them by up to 2 in the
      // second.
      girlsFrame(c, (f % 15) / 14.0 + (f >= 15 ? 1 : 0), scared == 1);
      sheet.addFrame(scared ? "BG fangirls dissuaded" : "BG girls group", c);
    }
  sheet.write(out, "assets/images/zoob/bgFreaks");
}

void dialogue(const OutputDir& out) {
  out.writeText("assets/data/dovrin/dovrinDialogue.txt",
                ":dad:Well now, a new face in the schoolyard.\n"
                ":bf:Beep! Bop skee!\n"
                ":dad:Sing it back to me, then. Every note.\n");
}

}  // namespace

void SchoolArt::generate(const OutputDir& out) {
  sky(out);
  school(out);
  street(out);
  treesBack(out);
  trees(out);
  petals(out);
  girls(out);
  dialogue(out);
  pixelStage("school").write(out);
}

// Only the name varies between calls; the zoom, positions and camera offsets are the same for any
// stage built here.
StageFile SchoolArt::pixelStage(const std::string& name) {
  StageFile stage{name};
  stage.zoom = 1.05;
  stage.pixel = true;
  stage.boyfriend = {970, 320};
  stage.girlfriend = {580, 430};
  stage.opponent = {100, 100};
  stage.cameraBoyfriend = {-240, 17};
  stage.cameraOpponent = {220, 118};
  return stage;
}

}  // namespace contentgen
