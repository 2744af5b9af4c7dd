/*
 * Renders the words, digits and bar frames shown over the game and writes each as its own PNG.
 * Large smooth words go through a LetterStyle, while tiny hard-edged ones are stamped directly
 * with cairo text. HudArt::generate runs through them in a fixed list, in which only the
 * countdown's style carries over from one picture to the next.
 */
#include "art/HudArt.h"

#include <array>
#include <string>

#include "art/Canvas.h"
#include "art/Lettering.h"

namespace contentgen {

namespace {

// A bar frame whose inside (inset by 3 pixels, where the fills show) is left clear.
void writeBar(const OutputDir& out, const std::string& rel, int w, int h) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  c.roundRect(0, 0, w, h, h / 2.0);
  // Under the even-odd rule this inner rectangle becomes a hole, as long as its corners stay
  // within the round ends. At h = 19 a corner is about 9.2 from the arc's centre, inside the
  // radius of 9.5; from h = 21 on the corners would stick out and be painted.
  cairo_rectangle(cr, 3, 3, w - 6, h - 6);
  c.color(0x120C1C);
  cairo_fill(cr);
  // A light rim on the frame's upper edge.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  // Covers only the straight part between the round ends, x from 9.5 to 591.5 on the 601 pixel
  // bar.
  cairo_rectangle(cr, h / 2.0, 1, w - h, 1);
  c.color(0xFFFFFF, 0.35);
  cairo_fill(cr);
  out.writeBytes(rel, c.png());
}

void writeWord(const OutputDir& out, const std::string& rel, const std::string& text, const LetterStyle& style) {
  out.writeBytes(rel, Lettering::fitted(text, style).png());
}

// Pixel-style words: small unsmoothed type, blown up sixfold by the game.
void writePixelWord(const OutputDir& out, const std::string& rel, const std::string& text, double size, uint32_t fill,
                    uint32_t outline) {
  // Serves only to measure the text, since the real canvas needs the width first.
  Canvas probe(4, 4);
  const double w = probe.textWidth(text, size, false, "DotGothic16");
  // Size 10 gives 17 rows with the baseline at 10, which leaves 7 below it for descenders and the
  // outline.
  const int cw = static_cast<int>(w) + 6, ch = static_cast<int>(size * 1.3) + 4;
  Canvas c(cw, ch);
  cairo_t* cr = c.cr();
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_t* fo = cairo_font_options_create();
  // Glyphs take their smoothing from the font options, not from the context's own setting, so it
  // is switched off in both. A soft edge would show as blocks once enlarged.
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_FULL);
  cairo_set_font_options(cr, fo);
  cairo_font_options_destroy(fo);
  cairo_select_font_face(cr, "DotGothic16", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  // The outline: the text stamped at the eight neighbouring pixels, then the fill on top.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx == 0 && dy == 0) continue;
      cairo_move_to(cr, 3 + dx, size + dy);
      c.color(outline);
      cairo_show_text(cr, text.c_str());
    }
  }
  // The fill has to come last, because the shifted stamps overlap the letter's own pixels.
  cairo_move_to(cr, 3, size);
  c.color(fill);
  cairo_show_text(cr, text.c_str());
  out.writeBytes(rel, c.png());
}

}  // namespace

void HudArt::generate(const OutputDir& out) {
  writeBar(out, "assets/images/healthBar.png", 601, 19);
  writeBar(out, "assets/images/timeBar.png", 400, 19);

  LetterStyle count;
  count.size = 170;
  count.outlineWidth = 14;
  count.shadow = 10;
  count.top = 0xFFF7C2;
  count.bottom = 0xFF7A2E;
  writeWord(out, "assets/images/ready.png", "Ready?", count);
  // The same style object is changed from word to word, so whatever is not set again carries over;
  // a new word placed after the last one would inherit its size and tilt.
  count.top = 0xC8FFF0;
  count.bottom = 0x2EC4A0;
  writeWord(out, "assets/images/set.png", "Set...", count);
  count.top = 0xFFE3F6;
  count.bottom = 0xF23C8C;
  count.size = 230;
  count.tilt = -6;
  writeWord(out, "assets/images/go.png", "GO!", count);

  // key forms the file name and text is what gets drawn, so the wording can change without
  // renaming the file.
  struct Judgement {
    const char* key;
    const char* text;
    uint32_t top, bottom;
  };
  const std::array<Judgement, 5> judgements = {{{"sick", "Sick!!", 0xE9FFF6, 0x39D2FF},
                                                {"good", "Good!", 0xFFFBD0, 0x7ED957},
                                                {"bad", "Bad", 0xFFE9C9, 0xF2994A},
                                                {"shit", "Oof...", 0xE9E3F2, 0x8C7FA6},
                                                {"combo", "combo", 0xFFFFFF, 0xF2C94C}}};
  for (const auto& j : judgements) {
    LetterStyle s;
    s.size = 120;
    s.top = j.top;
    s.bottom = j.bottom;
    s.tilt = -4;
    writeWord(out, std::string("assets/images/") + j.key + ".png", j.text, s);
  }
  for (int d = 0; d <= 9; ++d) {
    LetterStyle s;
    s.size = 120;
    s.outlineWidth = 9;
    s.top = 0xFFFFFF;
    s.bottom = 0xB7C6FF;
    // Every digit gets the same canvas so combo numbers line up.
    Canvas c(100, 140);
    Lettering::draw(c, std::to_string(d), 50, 112, s);
    out.writeBytes("assets/images/num" + std::to_string(d) + ".png", c.png());
  }

  // Pixel style.
  writePixelWord(out, "assets/images/pixelUI/ready-pixel.png", "READY?", 10, 0xFFE27A, 0x3A1E4A);
  writePixelWord(out, "assets/images/pixelUI/set-pixel.png", "SET", 10, 0x8CF2D4, 0x1E3A4A);
  writePixelWord(out, "assets/images/pixelUI/date-pixel.png", "GO!", 12, 0xFF8CC8, 0x4A1E36);
  const std::array<std::pair<const char*, const char*>, 5> pixelJudgements = {
      {{"sick", "SICK!!"}, {"good", "GOOD"}, {"bad", "BAD"}, {"shit", "OOF"}, {"combo", "COMBO"}}};
  // Matched to pixelJudgements by index, so both arrays must keep the same order.
  const std::array<uint32_t, 5> pixelFill = {0x7FE8FF, 0xA8F27A, 0xF2B07A, 0xB8A8D0, 0xFFE27A};
  for (size_t i = 0; i < pixelJudgements.size(); ++i) {
    writePixelWord(out, std::string("assets/images/pixelUI/") + pixelJudgements[i].first + "-pixel.png",
                   pixelJudgements[i].second, 10, pixelFill[i], 0x24142E);
  }
  for (int d = 0; d <= 9; ++d) {
    writePixelWord(out, "assets/images/pixelUI/num" + std::to_string(d) + "-pixel.png", std::to_string(d), 10, 0xFFFFFF,
                   0x24142E);
  }
}

}  // namespace contentgen
