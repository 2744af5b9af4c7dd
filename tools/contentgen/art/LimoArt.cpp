/*
 * Draws the pictures and sprite sheets of the limo stage and its props, and writes them under the
 * limo and gore image folders. Single pictures go straight from a canvas to a PNG, while
 * animations collect one canvas per frame in a sheet that is written once at the end. One
 * parametric car drawing serves the background limousine, the ridden one and the fast car, and one
 * recoloured dancer look serves both the swaying and the slumped figures. Shapes are painted back
 * to front, so the order of drawing calls decides what covers what.
 */
#include "art/LimoArt.h"

#include <cmath>
#include <numbers>
#include <string>

#include "art/Canvas.h"
#include "art/Cast.h"
#include "art/Figure.h"
#include "art/SpriteSheet.h"
#include "art/StageDraw.h"

namespace contentgen {

namespace {

constexpr uint32_t kInk = 0x1E1628;
constexpr uint32_t kPink = 0xF25C9A;

void sunset(const OutputDir& out) {
  Canvas c(2400, 1200);
  StageDraw::sky(c, {0x3A2060, 0xB8407A, 0xF2885A, 0xFFD27A});
  // The halo goes down before the sun's disc at the same centre, so the disc stays crisp on top of
  // it.
  c.glow(1500, 820, 120, 420, 1, 0.85, 0.5, 0.5);
  c.ellipse(1500, 820, 150, 150);
  c.color(0xFFE9A8);
  cairo_fill(c.cr());
  // Hills and the highway's far lane lights along the horizon.
  cairo_t* cr = c.cr();
  cairo_move_to(cr, 0, 1200);
  // The two sine waves keep the ridge between y 790 and 970, sampled every 40 pixels; their
  // different periods stop the hills from repeating evenly.
  for (int x = 0; x <= 2400; x += 40) cairo_line_to(cr, x, 880 - 60 * std::sin(x * 0.004) - 30 * std::sin(x * 0.013));
  cairo_line_to(cr, 2400, 1200);
  cairo_close_path(cr);
  c.color(0x5A2A58);
  cairo_fill(cr);
  cairo_rectangle(cr, 0, 960, 2400, 240);
  c.color(0x3A1E40);
  cairo_fill(cr);
  for (int x = 0; x < 2400; x += 60) {
    c.ellipse(x, 975, 5, 3);
    c.color(0xFFE080, 0.8);
    cairo_fill(cr);
  }
  out.writeBytes("assets/images/limo/limoSunset.png", c.png());
}

// A long pink limousine seen from the side; `bounce` lifts the body for the sheet frames.
void limoBody(const Canvas& c, double x, double y, double w, double h, double bounce, uint32_t body) {
  cairo_t* cr = c.cr();
  // Only the body follows by; the wheels below are placed from y, so they stay on the road while
  // the body bounces.
  const double by = y - bounce;
  c.roundRect(x, by + h * 0.25, w, h * 0.5, h * 0.2);
  c.fillStroke(body, kInk, 7);
  c.roundRect(x + w * 0.12, by, w * 0.7, h * 0.35, h * 0.15);
  c.fillStroke(body, kInk, 7);
  // The last window ends at 0.15 + 5 * 0.11 + 0.09 = 0.79 of the width, inside the cabin, which
  // spans 0.12 to 0.82.
  for (int i = 0; i < 6; ++i) {
    c.roundRect(x + w * 0.15 + i * w * 0.11, by + h * 0.06, w * 0.09, h * 0.2, 8);
    c.fillStroke(0x2A2040, kInk, 4);
  }
  cairo_rectangle(cr, x + 10, by + h * 0.48, w - 20, 8);
  c.color(0xFFFFFF, 0.5);
  cairo_fill(cr);
  for (double wx : {x + w * 0.16, x + w * 0.84}) {
    c.ellipse(wx, y + h * 0.78, h * 0.16, h * 0.16);
    c.fillStroke(0x2A2440, kInk, 6);
    c.ellipse(wx, y + h * 0.78, h * 0.07, h * 0.07);
    c.color(0xC8C0D8);
    cairo_fill(cr);
  }
}

void bgLimo(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 4; ++f) {
    Canvas c(1800, 300);
    // The body is raised for frames 1 and 2 and down for 3 and 0, so the loop alternates two
    // frames up with two down.
    limoBody(c, 10, 20, 1780, 260, (f == 1 || f == 2) ? 4 : 0, kPink);
    sheet.addFrame("background limo pink", c);
  }
  sheet.write(out, "assets/images/limo/bgLimo");
}

FigureLook dancerLook() {
  // The look is held by value, so these changes recolour the limo dancers without touching the
  // cast's own dancer.
  FigureLook l = Cast::dancer();
  l.top = kPink;
  l.bottom = 0x8A2A5A;
  l.hair = 0xFFE066;
  l.mic = false;
  l.boombox = false;
  return l;
}

// Fifteen frames swaying to one side, then fifteen to the other.
void dancer(const OutputDir& out) {
  SpriteSheet sheet;
  const FigureLook look = dancerLook();
  for (int f = 0; f < 30; ++f) {
    const int side = f < 15 ? -1 : 1;
    // Dividing by 14 makes t reach both 0 and 1 within each half. The swing is therefore zero at
    // frames 14 and 15, where side flips, and the dancer passes through upright without a jump. At
    // frame 7 the swing is 1: lean -14, front shoulder 150, back shoulder 20.
    const double t = (f % 15) / 14.0;
    const double swing = std::sin(t * std::numbers::pi);
    Canvas c(240, 500);
    FigurePose p = Cast::rest(look);
    p.lean = side * 14 * swing;
    p.bob = 8 * swing;
    p.frontShoulder = 40 + 110 * swing;
    p.backShoulder = 20 + 80 * (1 - swing);
    p.mouth = FigurePose::Mouth::Open;
    p.mouthOpen = 0.4 + 0.4 * swing;
    cairo_save(c.cr());
    // The origin moves to the feet before scaling, so the figure is drawn at 0, 0 and shrinks
    // towards the ground point.
    cairo_translate(c.cr(), 120, 490);
    cairo_scale(c.cr(), 0.55, 0.55);
    Figure::draw(c, look, p, 0, 0, side);
    cairo_restore(c.cr());
    sheet.addFrame("bg dancer sketch PINK", c);
  }
  sheet.write(out, "assets/images/limo/limoDancer");
}

void limoDrive(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 4; ++f) {
    // The roof the characters stand on lies 150 pixels down the picture.
    Canvas c(2300, 640);
    // The cabin's top edge sits exactly at the y passed here, which is what puts the roof at 150;
    // odd frames raise it to 147.
    limoBody(c, 20, 150, 2260, 460, f % 2 ? 3 : 0, 0xE85A9A);
    // Speed lines behind it.
    for (int k = 0; k < 5; ++k) {
      // The lines shift 30 pixels left per frame, from x 2200 in frame 0 to 2110 in frame 3.
      cairo_rectangle(c.cr(), 2200 - f * 30, 260 + k * 60, 90, 6);
      c.color(0xFFFFFF, 0.5);
      cairo_fill(c.cr());
    }
    sheet.addFrame("Limo stage", c);
  }
  sheet.write(out, "assets/images/limo/limoDrive");
}

void fastCar(const OutputDir& out) {
  Canvas c(900, 300);
  limoBody(c, 10, 40, 880, 240, 0, 0xE8403A);
  out.writeBytes("assets/images/limo/fastCarLol.png", c.png());
}

void pole(const OutputDir& out) {
  Canvas c(140, 1000);
  cairo_rectangle(c.cr(), 55, 80, 30, 920);
  c.fillStroke(0x8A8AA0, kInk, 5);
  // The sign starts at y 0 and ends at 90, overlapping the shaft's top at 80, so no gap shows
  // between them.
  c.roundRect(10, 0, 120, 90, 12);
  c.fillStroke(0xFFC93C, kInk, 6);
  cairo_move_to(c.cr(), 30, 70);
  cairo_line_to(c.cr(), 70, 15);
  cairo_line_to(c.cr(), 110, 70);
  cairo_close_path(c.cr());
  c.fillStroke(0xFFC93C, kInk, 5);
  out.writeBytes("assets/images/gore/metalPole.png", c.png());
}

void warningLight(const OutputDir& out) {
  Canvas c(220, 220);
  c.glow(110, 110, 30, 110, 1, 0.2, 0.2, 0.6);
  c.ellipse(110, 110, 36, 36);
  c.fillStroke(0xFF4A4A, kInk, 6);
  out.writeBytes("assets/images/gore/coldHeartKiller.png", c.png());
}

// A dancer's shoe, glove or wig spinning away, eight frames a turn.
void spinningPiece(SpriteSheet& sheet, const std::string& name, int kind, uint32_t color) {
  for (int f = 0; f < 8; ++f) {
    Canvas c(200, 200);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    cairo_translate(cr, 100, 100);
    // Each frame turns 45 degrees. Frame 7 stands at 315, so the loop returns to frame 0 without
    // showing a position twice.
    cairo_rotate(cr, f * std::numbers::pi / 4);
    if (kind == 0) {
      c.roundRect(-50, -20, 100, 40, 18);
      c.fillStroke(color, kInk, 5);
    } else if (kind == 1) {
      c.ellipse(0, 0, 30, 40);
      c.fillStroke(0xFFFFFF, kInk, 5);
      c.roundRect(-10, -70, 20, 40, 8);
      c.fillStroke(color, kInk, 4);
    } else {
      c.ellipse(0, 0, 55, 42);
      // This yellow is the hair colour set in dancerLook, not the color argument; change the two
      // together to keep the piece matching the dancers.
      c.fillStroke(0xFFE066, kInk, 5);
      c.ellipse(-20, -10, 8, 8);
      c.ellipse(20, -10, 8, 8);
      c.color(kInk);
      cairo_fill(cr);
    }
    cairo_restore(cr);
    sheet.addFrame(name, c);
  }
}

// A dancer slumped over the pole's bar, swaying as it goes.
void onRail(SpriteSheet& sheet, const std::string& name, double sway) {
  const FigureLook look = dancerLook();
  for (int f = 0; f < 6; ++f) {
    Canvas c(300, 360);
    FigurePose p = Cast::rest(look);
    p.eyesX = true;
    // Six steps of 60 degrees make one full sway, so the loop closes. The sine peaks at 0.87 in
    // these steps: a sway of 6 leans between about 35 and 45 degrees, a sway of 14 between about
    // 28 and 52.
    p.lean = 40 + sway * std::sin(f * std::numbers::pi / 3);
    p.frontShoulder = 150;
    p.backShoulder = 150;
    p.mouth = FigurePose::Mouth::Oh;
    cairo_save(c.cr());
    cairo_translate(c.cr(), 150, 340);
    cairo_scale(c.cr(), 0.55, 0.55);
    Figure::draw(c, look, p, 0, 0, 1);
    cairo_restore(c.cr());
    sheet.addFrame(name, c);
  }
}

// The helpers only add frames to the sheet passed in; it is written once here, after all the
// animations are in it.
void pieces(const OutputDir& out) {
  SpriteSheet sheet;
  onRail(sheet, "Henchmen on rail", 6);
  onRail(sheet, "henchmen death", 14);
  // The spaces are part of the animation names: they give "hench leg spin PINK" and "hench leg
  // spin 2 PINK", with the same pictures under both.
  for (const char* space : {" ", " 2 "}) {
    const std::string s = space;
    spinningPiece(sheet, "hench leg spin" + s + "PINK", 0, kPink);
    spinningPiece(sheet, "hench arm spin" + s + "PINK", 1, kPink);
    spinningPiece(sheet, "hench head spin" + s + "PINK", 2, kPink);
  }
  sheet.write(out, "assets/images/gore/noooooo");
}

// A burst of pink glitter that spreads and fades.
void splash(const OutputDir& out) {
  SpriteSheet sheet;
  for (int f = 0; f < 10; ++f) {
    Canvas c(360, 360);
    // Seeding again inside the frame loop gives each droplet the same angle and reach in every
    // frame, so only t moves it outwards. A generator shared across frames would scatter the
    // droplets afresh each time.
    Rng rng(77);
    const double t = (f + 1) / 10.0;
    for (int i = 0; i < 40; ++i) {
      const double a = rng.range(0, 2 * std::numbers::pi), d = rng.range(20, 160) * t;
      // A droplet with reach 160 goes from 16 pixels out in frame 0 to 160 in frame 9, while its
      // radius falls from 11 to 2, so the burst stays within the 360-pixel canvas.
      c.ellipse(180 + std::cos(a) * d, 180 + std::sin(a) * d, 10 * (1.2 - t), 10 * (1.2 - t));
      c.color(i % 3 ? kPink : 0xFFC8E0, 1 - t * 0.8);
      cairo_fill(c.cr());
    }
    sheet.addFrame("blood", c);
  }
  sheet.write(out, "assets/images/gore/stupidBlood");
}

}  // namespace

void LimoArt::generate(const OutputDir& out) {
  sunset(out);
  bgLimo(out);
  dancer(out);
  limoDrive(out);
  fastCar(out);
  pole(out);
  warningLight(out);
  pieces(out);
  splash(out);
  StageDraw::stageFile(out, "limo", 0.9, {770, 60}, {400, 90}, {100, 60});
}

}  // namespace contentgen
