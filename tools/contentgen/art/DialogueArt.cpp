#include "art/DialogueArt.h"

#include <array>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "art/Canvas.h"
#include "art/Cast.h"
#include "art/Figure.h"
#include "art/SpriteSheet.h"

namespace contentgen {

namespace {

constexpr uint32_t kInk = 0x2A1638;
// Every bubble frame has one size, so the box's offsets hold for all of them. Drawn at 0.9
// from (70, 370), the body spans the lower screen where the line is typed.
constexpr int kBubbleW = 1266, kBubbleH = 360;
constexpr double kBodyTop = 90, kBodyBottom = 340, kBodyLeft = 24, kBodyRight = 1242;

enum class Tail { Right, Centre };

// The bubble's outline: a rounded body (or a spiky one when shouting) with a tail rising
// towards the speaker; the box mirrors it for speakers on the left.
void bubblePath(cairo_t* cr, Tail tail, bool angry, double wobble) {
  const double tipX = tail == Tail::Right ? 1010 : kBubbleW / 2.0, tipY = 10;
  const double baseL = tail == Tail::Right ? 860 : kBubbleW / 2.0 - 70, baseR = baseL + 120;
  cairo_new_path(cr);
  if (!angry) {
    const double r = 60;
    cairo_move_to(cr, kBodyLeft + r, kBodyTop);
    cairo_line_to(cr, baseL, kBodyTop);
    cairo_line_to(cr, tipX + wobble, tipY);
    cairo_line_to(cr, baseR, kBodyTop);
    cairo_line_to(cr, kBodyRight - r, kBodyTop);
    cairo_arc(cr, kBodyRight - r, kBodyTop + r, r, -M_PI / 2, 0);
    cairo_line_to(cr, kBodyRight, kBodyBottom - r);
    cairo_arc(cr, kBodyRight - r, kBodyBottom - r, r, 0, M_PI / 2);
    cairo_line_to(cr, kBodyLeft + r, kBodyBottom);
    cairo_arc(cr, kBodyLeft + r, kBodyBottom - r, r, M_PI / 2, M_PI);
    cairo_line_to(cr, kBodyLeft, kBodyTop + r);
    cairo_arc(cr, kBodyLeft + r, kBodyTop + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr);
    return;
  }
  // Shouting: the edge zigzags all round, the spikes shifting a little from frame to frame.
  const double cx = (kBodyLeft + kBodyRight) / 2, cy = (kBodyTop + kBodyBottom) / 2;
  const double rx = (kBodyRight - kBodyLeft) / 2, ry = (kBodyBottom - kBodyTop) / 2;
  constexpr int kSpikes = 36;
  const double tipAngle = std::atan2((tipY - cy) / ry, (tipX - cx) / rx);
  for (int i = 0; i < kSpikes * 2; ++i) {
    const double a = tipAngle + i * M_PI / kSpikes;
    const bool out = i % 2 == 0;
    double k = out ? 1.0 : 0.9 + 0.015 * std::sin(i * 1.7 + wobble);
    double x = cx + rx * k * std::cos(a), y = cy + ry * k * std::sin(a);
    if (i == 0) x = tipX + wobble, y = tipY;
    if (i == 0)
      cairo_move_to(cr, x, y);
    else
      cairo_line_to(cr, x, y);
  }
  cairo_close_path(cr);
}

Canvas bubbleFrame(Tail tail, bool angry, double open, double wobble) {
  Canvas c(kBubbleW, kBubbleH);
  cairo_t* cr = c.cr();
  // Opening: the bubble swells out from its tail's foot.
  const double fx = tail == Tail::Right ? 930 : kBubbleW / 2.0, fy = kBodyTop;
  cairo_translate(cr, fx, fy);
  cairo_scale(cr, open, open);
  cairo_translate(cr, -fx, -fy);
  cairo_save(cr);
  cairo_translate(cr, 8, 10);
  bubblePath(cr, tail, angry, wobble);
  c.color(kInk, 0.35);
  cairo_fill(cr);
  cairo_restore(cr);
  bubblePath(cr, tail, angry, wobble);
  c.fillStroke(angry ? 0xFFF1E8 : 0xFFFFFF, kInk, 10);
  return c;
}

struct Portrait {
  const char* name;
  FigureLook look;
  const char* side;
  int facing;    // towards the middle of the screen
  double shown;  // the part of the figure's height, from the top, that the frame holds
};

}  // namespace

void DialogueArt::generate(const OutputDir& out) {
  bubbles(out);
  portraits(out);
}

void DialogueArt::bubbles(const OutputDir& out) {
  struct Kind {
    const char* loop;
    const char* open;
    Tail tail;
    bool angry;
  };
  const std::array<Kind, 4> kinds = {{
      {"speech bubble normal", "Speech Bubble Normal Open", Tail::Right, false},
      {"AHH speech bubble", "speech bubble loud open", Tail::Right, true},
      {"speech bubble middle", "Speech Bubble Middle Open", Tail::Centre, false},
      {"AHH Speech Bubble middle", "speech bubble Middle loud open", Tail::Centre, true},
  }};
  SpriteSheet sheet;
  for (const Kind& k : kinds) {
    for (int f = 0; f < 5; ++f) {
      const double t = (f + 1) / 5.0;
      const double open = 0.3 + 0.7 * (1 - (1 - t) * (1 - t));  // eases out to full size
      sheet.addFrame(k.open, bubbleFrame(k.tail, k.angry, open, 0));
    }
    // The loop: a calm bubble barely breathes, a shout trembles.
    for (int f = 0; f < 4; ++f)
      sheet.addFrame(k.loop, bubbleFrame(k.tail, k.angry, 1.0, k.angry ? (f % 2 ? 6 : -6) : (f < 2 ? 0 : 2)));
  }
  sheet.write(out, "assets/images/speech_bubble");
}

void DialogueArt::portraits(const OutputDir& out) {
  using Mouth = FigurePose::Mouth;
  const std::array<Portrait, 3> portraits = {{
      {"bf", Cast::player(), "right", -1, 0.6},
      {"dad", Cast::opponent(), "left", 1, 0.5},
      {"gf", Cast::dancer(), "center", 1, 0.6},
  }};
  constexpr int kW = 600, kH = 600, kHeadroom = 30;
  for (const Portrait& p : portraits) {
    SpriteSheet sheet;
    const std::string talk = std::string(p.name) + " talking", idle = std::string(p.name) + " listening";
    FigureLook look = p.look;
    look.boombox = false;  // only the head and shoulders show
    FigurePose rest = Cast::rest(look);
    // Measure the standing figure once, so its head sits just under the frame's top and the
    // frame cuts it at the chest.
    Canvas probe(800, 1200);
    Figure::draw(probe, look, rest, 400, 1190, p.facing);
    const double height = 1190 - probe.opaqueBounds().y;
    const double scale = (kH - kHeadroom) / (height * p.shown);
    const double footY = kHeadroom + height * scale;
    auto frame = [&](const FigurePose& pose) {
      Canvas c(kW, kH);
      cairo_t* cr = c.cr();
      // Nudged back from the microphone hand, which reaches out the way the figure faces.
      cairo_translate(cr, kW / 2.0 - 70.0 * p.facing, footY);
      cairo_scale(cr, scale, scale);
      Figure::draw(c, look, pose, 0, 0, p.facing);
      return c;
    };
    rest.lookX = 0.6;
    for (int f = 0; f < 4; ++f) {
      FigurePose t = rest;
      t.mouth = f % 2 ? Mouth::Open : Mouth::Oh;
      t.mouthOpen = f % 2 ? 0.65 : 0.35;
      t.headTilt = f < 2 ? 2 : -1;
      t.brow = 0.4;
      sheet.addFrame(talk, frame(t));
    }
    FigurePose listen = rest;
    listen.mouth = Mouth::Smile;
    sheet.addFrame(idle, frame(listen));
    const std::string image = std::string(p.name) + "_portrait";
    sheet.write(out, "assets/images/dialogue/" + image);
    nlohmann::ordered_json file;
    file["image"] = image;
    file["dialogue_pos"] = p.side;
    file["scale"] = 1;
    file["position"] = {0, 0};
    file["no_antialiasing"] = false;
    file["animations"] = {{{"anim", "talk"},
                           {"loop_name", talk},
                           {"loop_offsets", {0, 0}},
                           {"idle_name", idle},
                           {"idle_offsets", {0, 0}}}};
    out.writeText(std::string("assets/images/dialogue/") + p.name + ".json", file.dump(2) + "\n");
  }
}

}  // namespace contentgen
