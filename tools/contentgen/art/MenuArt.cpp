#include "art/MenuArt.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/Canvas.h"
#include "art/Cast.h"
#include "art/Figure.h"
#include "art/Lettering.h"
#include "art/SpriteSheet.h"
#include "art/WeekArt.h"
#include "common/MenuTempo.h"
#include "common/Rng.h"

namespace contentgen {

namespace {

constexpr int W = 1280, H = 720;
constexpr uint32_t kInk = 0x2A1638;

void gradient(const Canvas& c, uint32_t top, uint32_t bottom) {
  cairo_t* cr = c.cr();
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, c.width() * 0.3, c.height());
  addColorStop(g, 0, top);
  addColorStop(g, 1, bottom);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

// The menus' shared backdrop: a colour wash, soft festival lights and reeds along the bottom.
void backdrop(const Canvas& c, uint32_t top, uint32_t bottom, uint64_t seed) {
  cairo_t* cr = c.cr();
  gradient(c, top, bottom);
  Rng rng(seed);
  // Diagonal bands.
  for (int i = -4; i < 14; ++i) {
    const double x = i * 140.0;
    cairo_move_to(cr, x, 0);
    cairo_line_to(cr, x + 60, 0);
    cairo_line_to(cr, x + 60 - c.height() * 0.5, c.height());
    cairo_line_to(cr, x - c.height() * 0.5, c.height());
    cairo_close_path(cr);
    c.color(0xFFFFFF, 0.05);
    cairo_fill(cr);
  }
  for (int i = 0; i < 34; ++i) {
    const double x = rng.range(0, c.width()), y = rng.range(0, c.height());
    const double r = rng.range(14, 60);
    c.glow(x, y, 0, r, 1, 0.95, 0.8, rng.range(0.12, 0.3));
  }
  // Reeds and lily pads in a darker tone of the lower colour.
  const uint32_t reed = mixColor(bottom, 0x0A0614, 0.55);
  for (int i = 0; i < 40; ++i) {
    const double x = rng.range(0, c.width()), h = rng.range(60, 190);
    cairo_move_to(cr, x, c.height());
    cairo_curve_to(cr, x + 6, c.height() - h * 0.5, x - 8, c.height() - h * 0.8, x + rng.range(-20, 20),
                   c.height() - h);
    c.color(reed);
    cairo_set_line_width(cr, rng.range(5, 10));
    cairo_stroke(cr);
  }
  for (int i = 0; i < 9; ++i) {
    const double x = rng.range(0, c.width());
    c.ellipse(x, c.height() - 14, rng.range(50, 90), 22);
    c.color(mixColor(reed, 0x35B486, 0.3));
    cairo_fill(cr);
  }
}

void figureAt(const Canvas& c, const FigureLook& look, const FigurePose& pose, double footX, double footY, double scale,
              int facing) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, footX, footY);
  cairo_scale(cr, scale, scale);
  Figure::draw(c, look, pose, 0, 0, facing);
  cairo_restore(cr);
}

FigurePose cheerful(const FigureLook& look, double wave) {
  FigurePose p = Cast::rest(look);
  p.mouth = FigurePose::Mouth::Open;
  p.mouthOpen = 0.5;
  p.backShoulder = -120 - 30 * wave;
  p.backElbow = -30;
  p.lookX = 0.6;
  p.headTilt = 5;
  return p;
}

// A rounded, slightly tilted plaque with a label, used for menu rows and buttons.
void plaque(const Canvas& c, const std::string& label, double cx, double cy, double w, double h, uint32_t fill,
            bool selected, double size = 84) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -0.035);
  if (selected) {
    c.roundRect(-w / 2 - 16, -h / 2 - 16, w + 32, h + 32, h / 2 + 16);
    c.color(0xFFF3A8, 0.45);
    cairo_fill(cr);
  }
  c.roundRect(-w / 2 + 8, -h / 2 + 10, w, h, h / 2);
  c.color(kInk, 0.5);
  cairo_fill(cr);
  c.roundRect(-w / 2, -h / 2, w, h, h / 2);
  const uint32_t face = selected ? mixColor(fill, 0xFFFFFF, 0.25) : mixColor(fill, 0x202030, 0.35);
  c.fillStroke(face, kInk, 8);
  c.roundRect(-w / 2 + 14, -h / 2 + 10, w - 28, h * 0.35, h * 0.2);
  c.color(0xFFFFFF, selected ? 0.3 : 0.12);
  cairo_fill(cr);
  LetterStyle s;
  s.size = size;
  s.outlineWidth = 8;
  s.shadow = 4;
  if (!selected) {
    s.top = 0xE0D8EC;
    s.bottom = 0xA89CC0;
  }
  Lettering::draw(c, label, 0, size * 0.34, s);
  cairo_restore(cr);
}

void arrowHead(const Canvas& c, double cx, double cy, double size, bool up, uint32_t fill) {
  cairo_t* cr = c.cr();
  const double d = up ? -1 : 1;
  cairo_move_to(cr, cx, cy + d * size);
  cairo_line_to(cr, cx + size * 1.2, cy - d * size * 0.4);
  cairo_line_to(cr, cx + size * 0.45, cy - d * size * 0.4);
  cairo_line_to(cr, cx + size * 0.45, cy - d * size);
  cairo_line_to(cr, cx - size * 0.45, cy - d * size);
  cairo_line_to(cr, cx - size * 0.45, cy - d * size * 0.4);
  cairo_line_to(cr, cx - size * 1.2, cy - d * size * 0.4);
  cairo_close_path(cr);
  c.fillStroke(fill, kInk, 8);
}

// Ends the group begun with cairo_push_group and paints it, shaded towards the night
// blue by dim (0 leaves it as drawn).
void paintGroupDimmed(cairo_t* cr, double dim) {
  cairo_pattern_t* grp = cairo_pop_group(cr);
  cairo_set_source(cr, grp);
  cairo_paint(cr);
  cairo_set_source_rgba(cr, 0.08, 0.05, 0.18, dim);
  cairo_mask(cr, grp);
  cairo_pattern_destroy(grp);
}

}  // namespace

void MenuArt::generate(const OutputDir& out) {
  title(out);
  mainMenu(out);
  freeplay(out);
  credits(out);
  options(out);
  pause(out);
  storyMenu(out);
  modIcon(out);
  loadingScreen(out);
}

void MenuArt::title(const OutputDir& out) {
  // Background: the festival at night with the dancer on her speaker box.
  Canvas bg(W, H);
  backdrop(bg, 0x2A1A5E, 0x1B6A6A, 21);
  cairo_t* cr = bg.cr();
  bg.ellipse(1000, 640, 300, 60);
  bg.color(0x000000, 0.25);
  cairo_fill(cr);
  FigureLook dancer = Cast::dancer();
  FigurePose pose = cheerful(dancer, 0.5);
  pose.frontShoulder = 70;
  pose.frontElbow = 40;
  pose.lean = -4;
  figureAt(bg, dancer, pose, 1000, 690, 1.05, -1);
  out.writeBytes("assets/images/murkleMenus/title/titleBG.png", bg.png());

  // The logo, bumping on the beat: it pops big and settles.
  SpriteSheet logo;
  for (int f = 0; f < 14; ++f) {
    Canvas c(980, 700);  // room under the drips while the logo pops
    cairo_t* lc = c.cr();
    const double t = f / 13.0;
    const double s = 1.0 + 0.08 * std::pow(1 - t, 2.2);
    cairo_translate(lc, 490, 320);
    cairo_scale(lc, s, s);
    cairo_translate(lc, -490, -320);
    // A lily-pad badge behind the letters, with a notch and a few drips.
    c.ellipse(490, 330, 420, 250);
    c.fillStroke(0x3FB37A, kInk, 12);
    cairo_move_to(lc, 490, 330);
    cairo_line_to(lc, 830, 150);
    cairo_line_to(lc, 890, 250);
    cairo_close_path(lc);
    c.color(0x2A1A5E, 0);
    cairo_set_operator(lc, CAIRO_OPERATOR_CLEAR);
    cairo_fill(lc);
    cairo_set_operator(lc, CAIRO_OPERATOR_OVER);
    c.ellipse(470, 300, 360, 190);
    c.color(0x6CD69A, 0.55);
    cairo_fill(lc);
    for (int k = 0; k < 5; ++k) {
      const double x = 250 + k * 120, len = 30 + (k * 37 % 50);
      cairo_move_to(lc, x - 14, 560);
      cairo_curve_to(lc, x - 14, 560 + len, x + 14, 560 + len, x + 14, 560);
      c.fillStroke(0x3FB37A, kInk, 8);
    }
    LetterStyle big;
    big.size = 200;
    big.outlineWidth = 16;
    big.shadow = 10;
    big.top = 0xFFF7C2;
    big.bottom = 0xFF9A3C;
    big.tilt = -5;
    Lettering::draw(c, "Murkle", 480, 310, big);
    big.size = 190;
    big.top = 0xFFE3F6;
    big.bottom = 0xF23C8C;
    big.tilt = -3;
    Lettering::draw(c, "Fest", 520, 500, big);
    // A bouncing music note beside the name.
    cairo_save(lc);
    cairo_translate(lc, 850, 420 - 20 * (1 - t));
    cairo_rotate(lc, 0.25);
    c.ellipse(0, 0, 34, 26);
    c.fillStroke(0xFFE45C, kInk, 8);
    cairo_rectangle(lc, 26, -130, 14, 130);
    c.fillStroke(0xFFE45C, kInk, 6);
    cairo_restore(lc);
    logo.addFrame("logo bumpin", c);
  }
  logo.write(out, "assets/images/logoBumpin");

  // "Press Enter": a gentle glow while waiting, a bright flash when pressed. On the press
  // the title screen moves the text 56 pixels up and left; drawn at 0.7, that is 80 frame
  // pixels, so the pressed frames carry the text that much further right and down and it
  // flashes where it stood.
  constexpr int kPressShift = 80;
  SpriteSheet start;
  for (int anim = 0; anim < 2; ++anim) {
    const int shift = anim == 0 ? 0 : kPressShift;
    for (int f = 0; f < 12; ++f) {
      Canvas c(1180 + shift, 170 + shift);
      LetterStyle s;
      s.size = 110;
      s.outlineWidth = 10;
      if (anim == 0) {
        const double glow = 0.5 + 0.5 * std::sin(f / 12.0 * 2 * M_PI);
        s.top = mixColor(0x9FF2FF, 0xFFFFFF, glow);
        s.bottom = mixColor(0x3D7BE6, 0x7FD4FF, glow);
      } else {
        const bool white = f % 2 == 0;
        s.top = white ? 0xFFFFFF : 0xFFF3A8;
        s.bottom = white ? 0xFFFFFF : 0xFF9A3C;
      }
      Lettering::draw(c, "Press Enter to Begin", 590 + shift, 125 + shift, s);
      start.addFrame(anim == 0 ? "static" : "enter", c);
    }
  }
  start.write(out, "assets/images/murkleMenus/title/startTxt");

  // A small badge of the game, for the hidden sprite of the intro.
  Canvas badge(420, 200);
  LetterStyle s;
  s.size = 90;
  Lettering::draw(badge, "Murkle", 210, 110, s);
  s.size = 60;
  s.top = 0xFFE3F6;
  s.bottom = 0xF23C8C;
  Lettering::draw(badge, "Fest", 210, 180, s);
  out.writeBytes("assets/images/murkleMenus/title/introBadge.png", badge.png());

  // Title layout (both drawn at 0.7): the logo top left and the start text under it, in a
  // column clear of the dancer on the right.
  nlohmann::ordered_json layout;
  layout["titlex"] = 20;
  layout["titley"] = 10;
  layout["startx"] = 40;
  layout["starty"] = 600;
  layout["backgroundSprite"] = "murkleMenus/title/titleBG";
  layout["bpm"] = MenuTempo::bpm;
  out.writeText("assets/images/gfDanceTitle.json", layout.dump(2) + "\n");
}

void MenuArt::mainMenu(const OutputDir& out) {
  Canvas bg(W, H);
  backdrop(bg, 0x3B1F6E, 0x2A7F9E, 31);
  out.writeBytes("assets/images/murkleMenus/mainmenu/main menu bg.png", bg.png());

  // The decorative picture: the three singers together. The menu centres it on the screen
  // and lets the camera move it up to 63 pixels, so everyone stands clear of its bottom
  // 120 pixels, which never come into view.
  Canvas art(856, 923);
  cairo_t* cr = art.cr();
  art.ellipse(430, 780, 380, 50);
  art.color(0x000000, 0.25);
  cairo_fill(cr);
  FigurePose dp = cheerful(Cast::dancer(), 0);
  figureAt(art, Cast::dancer(), dp, 430, 660, 0.95, 1);
  FigurePose op = Cast::rest(Cast::opponent());
  op.mouth = FigurePose::Mouth::Smile;
  op.lookX = 0.7;
  op.lean = 4;
  figureAt(art, Cast::opponent(), op, 190, 800, 1.0, 1);
  FigurePose pp = cheerful(Cast::player(), 1);
  figureAt(art, Cast::player(), pp, 650, 805, 1.15, -1);
  out.writeBytes("assets/images/murkleMenus/mainmenu/art2.png", art.png());

  const std::array<std::pair<const char*, const char*>, 3> items = {
      {{"play", "Freeplay"}, {"options", "Options"}, {"credits", "Credits"}}};
  const std::array<uint32_t, 3> colours = {0xF25C9A, 0x3DB5E6, 0x35B486};
  for (size_t i = 0; i < items.size(); ++i) {
    for (int sel = 0; sel < 2; ++sel) {
      Canvas c(W, H);
      plaque(c, items[i].second, 960, 360, 460, 150, colours[i], sel == 1, 96);
      const std::string name = std::string(items[i].first) + (sel ? " selected2" : "2");
      out.writeBytes("assets/images/murkleMenus/mainmenu/" + name + ".png", c.png());
    }
  }
}

void MenuArt::freeplay(const OutputDir& out) {
  Canvas bg(W, H);
  backdrop(bg, 0x1F4E5E, 0x4B2A6B, 41);
  out.writeBytes("assets/images/murkleMenus/freeplay/bg pls stop using the shit one.png", bg.png());

  // Entry 1 (the two murkle kids) stands on the left, entry 2 (the plush kid) in the middle.
  // The picture of the song not selected is shown dimmed.
  for (int sel = 0; sel < 2; ++sel) {
    const double dim = sel ? 0.0 : 0.55;
    Canvas kids(W, H);
    cairo_t* cr = kids.cr();
    cairo_push_group(cr);
    FigurePose q = cheerful(Cast::quelby(), 0.3);
    figureAt(kids, Cast::quelby(), q, 170, 690, 1.25, 1);
    FigurePose f = cheerful(Cast::flimbo(), 1);
    f.frontShoulder = 60;
    figureAt(kids, Cast::flimbo(), f, 400, 700, 1.2, -1);
    paintGroupDimmed(cr, dim);
    out.writeBytes(
        std::string("assets/images/murkleMenus/freeplay/murkle kids ") + (sel ? "selected" : "right") + ".png",
        kids.png());

    Canvas kid(W, H);
    cr = kid.cr();
    cairo_push_group(cr);
    FigurePose k = Cast::rest(Cast::plushKid());
    k.mouth = FigurePose::Mouth::Smile;
    k.frontShoulder = 70;
    k.frontElbow = 70;
    k.backShoulder = 50;
    k.backElbow = 60;
    k.lookX = -0.5;
    figureAt(kid, Cast::plushKid(), k, 660, 700, 1.3, -1);
    // The plush: a round purple bog-bear hugged to the chest.
    const double px = 650, py = 575;
    kid.ellipse(px - 30, py - 52, 18, 18);
    kid.fillStroke(0x8A6AC8, kInk, 5);
    kid.ellipse(px + 30, py - 52, 18, 18);
    kid.fillStroke(0x8A6AC8, kInk, 5);
    kid.ellipse(px, py, 56, 60);
    kid.fillStroke(0x9A7AD8, kInk, 6);
    kid.ellipse(px - 16, py - 12, 6, 7);
    kid.ellipse(px + 16, py - 12, 6, 7);
    kid.color(kInk);
    cairo_fill(cr);
    kid.ellipse(px, py + 14, 20, 14);
    kid.fillStroke(0xD8C8F2, kInk, 4);
    paintGroupDimmed(cr, dim);
    out.writeBytes(std::string("assets/images/murkleMenus/freeplay/kid ") + (sel ? "selected" : "right") + ".png",
                   kid.png());
  }

  // Side bars (drawn at the screen's height): the song title, a line about it and a little
  // stave of notes. The screen keeps its score line hidden, so the bar leaves no box for it.
  struct Bar {
    const char* file;
    const char* title;
    const char* line1;
    const char* line2;
    uint32_t colour;
  };
  const std::array<Bar, 2> bars = {{{"side bar text1", "Gribble Jig", "A quick jig with", "the murkle kids!", 0x3FB37A},
                                    {"fluffed_bar", "Plushmire", "A slow, fluffy", "swamp groove.", 0x9A7AD8}}};
  for (const Bar& b : bars) {
    Canvas c(470, H);
    cairo_t* cr = c.cr();
    cairo_move_to(cr, 60, 0);
    cairo_line_to(cr, 470, 0);
    cairo_line_to(cr, 470, H);
    cairo_line_to(cr, 0, H);
    cairo_close_path(cr);
    c.fillStroke(b.colour, kInk, 10);
    cairo_move_to(cr, 90, 0);
    cairo_line_to(cr, 470, 0);
    cairo_line_to(cr, 470, 130);
    cairo_line_to(cr, 70, 130);
    cairo_close_path(cr);
    c.color(0xFFFFFF, 0.18);
    cairo_fill(cr);
    LetterStyle s;
    s.size = 78;
    s.tilt = -4;
    Lettering::draw(c, b.title, 270, 230, s);
    LetterStyle small;
    small.size = 40;
    small.outlineWidth = 6;
    small.shadow = 3;
    small.top = 0xFFFFFF;
    small.bottom = 0xE0D8EC;
    Lettering::draw(c, b.line1, 260, 330, small);
    Lettering::draw(c, b.line2, 260, 380, small);
    for (int line = 0; line < 3; ++line) {
      cairo_move_to(cr, 110, 450 + line * 16);
      cairo_curve_to(cr, 200, 440 + line * 16, 330, 462 + line * 16, 430, 448 + line * 16);
    }
    c.color(kInk, 0.45);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int n = 0; n < 3; ++n) {
      const double x = 170 + n * 90, y = 482 - n * 16;
      cairo_rectangle(cr, x + 12, y - 58, 7, 58);
      c.fillStroke(0xFFE45C, kInk, 4);
      c.ellipse(x, y, 17, 13);
      c.fillStroke(0xFFE45C, kInk, 5);
    }
    out.writeBytes(std::string("assets/images/murkleMenus/freeplay/") + b.file + ".png", c.png());
  }

  for (int sel = 0; sel < 2; ++sel) {
    Canvas c(W, H);
    // The button is always lit; the highlighted one glows. It sits at the foot of the side
    // bar, clear of the singers.
    plaque(c, "GO!", 1060, 630, 250, 110, sel ? 0xFFE45C : 0xFFC93C, true, 80);
    if (sel) {
      c.roundRect(920, 560, 280, 140, 60);
      c.color(0xFFFFFF, 0.35);
      cairo_fill(c.cr());
    }
    out.writeBytes(std::string("assets/images/murkleMenus/freeplay/") + (sel ? "go selected" : "go button") + ".png",
                   c.png());
  }
}

void MenuArt::credits(const OutputDir& out) {
  Canvas bg(W, H);
  backdrop(bg, 0x4B2A6B, 0x1F4E5E, 51);
  out.writeBytes("assets/images/murkleMenus/credits/credits bg.png", bg.png());
  for (int sel = 0; sel < 2; ++sel) {
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    if (sel) {
      c.roundRect(24, 124, W - 48, 472, 60);
      c.color(0xFFF3A8, 0.55);
      cairo_fill(cr);
    }
    c.roundRect(40, 140, W - 80, 440, 50);
    c.fillStroke(sel ? 0x5E3A8E : 0x3A2456, kInk, 10);
    c.roundRect(70, 165, 480, 390, 40);
    c.color(0x000000, 0.25);
    cairo_fill(cr);
    out.writeBytes(std::string("assets/images/murkleMenus/credits/") + (sel ? "bar selected" : "bar") + ".png",
                   c.png());
  }
  for (int n = 1; n <= 14; ++n) {
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    c.ellipse(310, 360, 170, 170);
    c.fillStroke(mixColor(0x3DB5E6, 0xF25C9A, n / 14.0), kInk, 8);
    cairo_save(cr);
    c.ellipse(310, 360, 166, 166);
    cairo_clip(cr);
    const FigureLook look = Cast::portrait(n);
    FigurePose p = Cast::rest(look);
    p.mouth = n % 3 ? FigurePose::Mouth::Smile : FigurePose::Mouth::Open;
    p.mouthOpen = 0.4;
    p.lookX = 0.5;
    figureAt(c, look, p, 300, 720, 1.5, 1);
    cairo_restore(cr);
    out.writeBytes("assets/images/murkleMenus/credits/ports/" + std::to_string(n) + ".png", c.png());
  }
  for (int up = 0; up < 2; ++up) {
    for (int sel = 0; sel < 2; ++sel) {
      Canvas c(W, H);
      arrowHead(c, 1180, up ? 70 : 650, sel ? 44 : 36, up == 1, sel ? 0xFFF3A8 : 0xFFC93C);
      const std::string name = std::string(up ? "up arrow" : "down arrow") + (sel ? " selected" : "");
      out.writeBytes("assets/images/murkleMenus/credits/" + name + ".png", c.png());
    }
  }
}

void MenuArt::options(const OutputDir& out) {
  Canvas bg(W, H);
  backdrop(bg, 0x2A7F9E, 0x3B1F6E, 61);
  out.writeBytes("assets/images/murkleMenus/options/options_bg.png", bg.png());
  // The variant the screens tint themselves: grey, and light so tints stay bright.
  Canvas bw(W, H);
  backdrop(bw, 0xD8D8D8, 0x9A9A9A, 61);
  bw.desaturate();
  out.writeBytes("assets/images/murkleMenus/options/optionsBW.png", bw.png());
  Canvas menu(W, H);
  backdrop(menu, 0xF2C94C, 0xF25C9A, 71);
  out.writeBytes("assets/images/menuBG.png", menu.png());
  Canvas desat(W, H);
  backdrop(desat, 0xE8E8E8, 0xA8A8A8, 71);
  desat.desaturate();
  out.writeBytes("assets/images/menuDesat.png", desat.png());
  // Mods without an icon of their own.
  Canvas unknown(150, 150);
  cairo_t* cr = unknown.cr();
  unknown.roundRect(10, 10, 130, 130, 30);
  unknown.fillStroke(0x5B3588, kInk, 8);
  (void)cr;
  LetterStyle q;
  q.size = 100;
  Lettering::draw(unknown, "?", 75, 112, q);
  out.writeBytes("assets/images/unknownMod.png", unknown.png());
}

void MenuArt::pause(const OutputDir& out) {
  // The menu stretches every picture to the screen's width, so the flat backdrop and the
  // information box are drawn at half size: they land in the same place and cost a
  // quarter of the memory. Pictures with faces or words stay whole.
  Canvas bg(W / 2, H / 2);
  cairo_t* cr = bg.cr();
  cairo_scale(cr, 0.5, 0.5);
  cairo_move_to(cr, 0, 0);
  cairo_line_to(cr, 640, 0);
  cairo_line_to(cr, 520, H);
  cairo_line_to(cr, 0, H);
  cairo_close_path(cr);
  bg.fillStroke(0x3A2456, kInk, 10);
  for (int i = 0; i < 6; ++i) {
    cairo_move_to(cr, 0, 200 + i * 90);
    cairo_line_to(cr, 600 - i * 15, 180 + i * 90);
    bg.color(0xFFFFFF, 0.06);
    cairo_set_line_width(cr, 30);
    cairo_stroke(cr);
  }
  out.writeBytes("assets/images/murkleMenus/pause/bg.png", bg.png());
  Canvas info(W / 2, H / 2);
  cairo_scale(info.cr(), 0.5, 0.5);
  info.roundRect(25, 20, 520, 170, 30);
  info.fillStroke(0x1E1628, 0xF61866, 6);
  out.writeBytes("assets/images/murkleMenus/pause/info box.png", info.png());

  struct Pic {
    const char* name;
    FigureLook look;
    double x, scale;
  };
  const std::array<Pic, 3> pics = {{{"quelby", Cast::quelby(), 900, 1.4},
                                    {"flimbo", Cast::flimbo(), 1130, 1.3},
                                    {"jolly bloke", Cast::jollyBloke(), 1000, 1.15}}};
  for (const Pic& p : pics) {
    Canvas c(W, H);
    FigurePose pose = cheerful(p.look, 0.5);
    pose.mouth = FigurePose::Mouth::Smile;
    figureAt(c, p.look, pose, p.x, 715, p.scale, -1);
    out.writeBytes(std::string("assets/images/murkleMenus/pause/") + p.name + ".png", c.png());
  }
  const std::array<std::pair<const char*, const char*>, 3> rows = {
      {{"resume", "Resume"}, {"restart", "Restart"}, {"exit", "Exit"}}};
  const std::array<uint32_t, 3> colours = {0x35B486, 0xFFC93C, 0xF25C9A};
  for (size_t i = 0; i < rows.size(); ++i) {
    for (int sel = 0; sel < 2; ++sel) {
      Canvas c(W, H);
      plaque(c, rows[i].second, 260 - i * 20.0, 330 + i * 125.0, 400, 105, colours[i], sel == 1, 70);
      out.writeBytes(
          std::string("assets/images/murkleMenus/pause/") + rows[i].first + (sel ? " selected" : "") + ".png", c.png());
    }
  }
}

void MenuArt::storyMenu(const OutputDir& out) {
  // Lock and difficulty arrows of the story menu.
  SpriteSheet ui;
  Canvas lock(90, 110);
  cairo_t* cr = lock.cr();
  cairo_arc(cr, 45, 45, 26, M_PI, 2 * M_PI);
  lock.color(kInk);
  cairo_set_line_width(cr, 16);
  cairo_stroke_preserve(cr);
  lock.color(0xC8CCDA);
  cairo_set_line_width(cr, 8);
  cairo_stroke(cr);
  lock.roundRect(10, 45, 70, 58, 12);
  lock.fillStroke(0xFFC93C, kInk, 6);
  ui.addFrame("lock", lock);
  for (int side = 0; side < 2; ++side) {
    for (int pushed = 0; pushed < 2; ++pushed) {
      Canvas a(80, 110);
      cairo_t* ac = a.cr();
      const double d = side == 0 ? -1 : 1, s = pushed ? 0.85 : 1.0;
      cairo_translate(ac, 40, 55);
      cairo_scale(ac, s * d, s);
      cairo_move_to(ac, 28, 0);
      cairo_line_to(ac, -22, -42);
      cairo_line_to(ac, -22, 42);
      cairo_close_path(ac);
      a.fillStroke(pushed ? 0xFFF3A8 : 0xFFC93C, kInk, 7);
      ui.addFrame(std::string(pushed ? "arrow push " : "arrow ") + (side == 0 ? "left" : "right"), a);
    }
  }
  ui.write(out, "assets/images/campaign_menu_UI_assets");
  LetterStyle t;
  // The track list starts 60 pixels below this label's top, so the label stays shorter.
  t.size = 40;
  t.top = 0xFFE3F6;
  t.bottom = 0xE55777;
  t.outlineWidth = 4;
  t.shadow = 3;
  out.writeBytes("assets/images/Menu_Tracks.png", Lettering::fitted("TRACKS", t, 2).png());
  Canvas stage(W, 386);
  backdrop(stage, 0x2A1A5E, 0x1B6A6A, 81);
  out.writeBytes("assets/images/menubackgrounds/menu_stage.png", stage.png());
  out.writeBytes("assets/images/storymenu/revel.png", WeekArt::title("A Revel", "in the Mire").png());
  // Difficulty names between the arrows, each in its own colours.
  struct Difficulty {
    const char* file;
    const char* label;
    uint32_t top, bottom;
  };
  const std::array<Difficulty, 3> difficulties = {{{"easy", "EASY", 0xD8FFE0, 0x35B486},
                                                   {"normal", "NORMAL", 0xFFF7C2, 0xFFC93C},
                                                   {"hard", "HARD", 0xFFE3F6, 0xF23C5C}}};
  for (const Difficulty& d : difficulties) {
    LetterStyle ds;
    ds.size = 64;  // fits the 308 pixels between the arrows
    ds.top = d.top;
    ds.bottom = d.bottom;
    out.writeBytes(std::string("assets/images/menudifficulties/") + d.file + ".png",
                   Lettering::fitted(d.label, ds).png());
  }
}

void MenuArt::modIcon(const OutputDir& out) {
  // The revel mod's icon: a lily pad with a frog-green note bobbing on it, four 150-pixel
  // frames played in a loop.
  constexpr int kFrames = 4, kSize = 150;
  Canvas icon(kSize * kFrames, kSize);
  cairo_t* cr = icon.cr();
  for (int f = 0; f < kFrames; ++f) {
    const double x0 = f * kSize, bob = 6 * std::sin(f * 2 * M_PI / kFrames);
    icon.roundRect(x0 + 6, 6, kSize - 12, kSize - 12, 30);
    icon.fillStroke(0x2A1A5E, kInk, 6);
    icon.ellipse(x0 + 75, 112, 56, 20);
    icon.fillStroke(0x3FB37A, kInk, 5);
    cairo_save(cr);
    cairo_translate(cr, x0 + 70, 84 + bob);
    cairo_rotate(cr, 0.2);
    icon.ellipse(0, 0, 20, 15);
    icon.fillStroke(0xFFE45C, kInk, 5);
    cairo_rectangle(cr, 14, -66, 9, 66);
    icon.fillStroke(0xFFE45C, kInk, 4);
    cairo_move_to(cr, 23, -66);
    cairo_curve_to(cr, 44, -56, 46, -40, 36, -28);
    icon.color(kInk);
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    icon.color(0xFFE45C);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  out.writeBytes("mods/revel/pack.png", icon.png());
}

void MenuArt::loadingScreen(const OutputDir& out) {
  // The preloading screen's picture: the festival backdrop with the title and a note.
  Canvas c(W, H);
  backdrop(c, 0x2A1A5E, 0x1B6A6A, 91);
  LetterStyle s;
  s.size = 150;
  s.tilt = -4;
  Lettering::draw(c, "Murkle Fest", W / 2.0, 330, s);
  LetterStyle small;
  small.size = 64;
  small.top = 0x9FF2FF;
  small.bottom = 0x3D7BE6;
  Lettering::draw(c, "Loading...", W / 2.0, 470, small);
  out.writeBytes("assets/images/bopkay.png", c.png());
}

}  // namespace contentgen
