/*
 * Draws a cartoon person with cairo from a look and a pose, both only read. Figure::draw paints
 * from back to front (speaker box, legs, back arm, torso, head, front arm), so the order of calls
 * is the depth order. Parts are laid out facing right with y pointing down, and a mirrored
 * transform turns the figure left. Figure::drawHead shares the head code but leaves out the body
 * and the colour washes. The helpers pass nothing to each other except points and the state of the
 * cairo context.
 */
#include "art/Figure.h"

#include <cmath>

namespace contentgen {

namespace {

constexpr double kOutline = 5.0;

double rad(double deg) { return deg * M_PI / 180.0; }

uint32_t shade(uint32_t c, double t) { return mixColor(c, 0x140A28, t); }
uint32_t light(uint32_t c, double t) { return mixColor(c, 0xFFFFFF, t); }

// A limb as a thick bent line: outline first, then the colour.
void limb(const Canvas& c, double x0, double y0, double x1, double y1, double x2, double y2, double width,
          uint32_t colour, uint32_t outline) {
  cairo_t* cr = c.cr();
  for (int pass = 0; pass < 2; ++pass) {
    cairo_move_to(cr, x0, y0);
    // Both control points sit on the joint, so the line bends towards it without touching it:
    // halfway along, the joint weighs 6/8 and each end 1/8.
    cairo_curve_to(cr, x1, y1, x1, y1, x2, y2);
    c.color(pass == 0 ? outline : colour);
    // A 24 pixel limb is stroked 34 wide and then 24 wide on top, which leaves 5 pixels of outline
    // along each edge.
    cairo_set_line_width(cr, pass == 0 ? width + 2 * kOutline : width);
    cairo_stroke(cr);
  }
}

void blob(const Canvas& c, uint32_t fill, uint32_t outline) { c.fillStroke(fill, outline, kOutline); }

// A blob filled with a gradient, which it uses up.
void gradientBlob(const Canvas& c, cairo_pattern_t* fill, uint32_t outline) {
  cairo_t* cr = c.cr();
  cairo_set_source(cr, fill);
  cairo_fill_preserve(cr);
  // The context holds its own reference to the source, so this one can be dropped before the
  // stroke. The caller must not use the pattern again.
  cairo_pattern_destroy(fill);
  c.color(outline);
  cairo_set_line_width(cr, kOutline);
  cairo_stroke(cr);
}

// Shoulder, elbow and hand, plus the forearm's absolute angle in radians, which drawArm needs to
// aim the microphone.
struct Arm {
  double sx, sy, ex, ey, hx, hy, forearmAngle;
};

// Angles start from straight down, hence sine for x and cosine for y, and the elbow's angle adds
// to the shoulder's. With shoulder 20, elbow 60 and len 92 each half is 46 long: the elbow lies
// about (16, 43) from the shoulder, the forearm points at 80 degrees and the hand ends near (61,
// 51).
Arm armPoints(double sx, double sy, double shoulder, double elbow, double len) {
  const double a = rad(shoulder), b = rad(shoulder + elbow);
  Arm arm;
  arm.sx = sx;
  arm.sy = sy;
  arm.ex = sx + std::sin(a) * len * 0.5;
  arm.ey = sy + std::cos(a) * len * 0.5;
  arm.hx = arm.ex + std::sin(b) * len * 0.5;
  arm.hy = arm.ey + std::cos(b) * len * 0.5;
  arm.forearmAngle = b;
  return arm;
}

void drawArm(const Canvas& c, const FigureLook& look, const Arm& arm, uint32_t sleeve, bool mic) {
  limb(c, arm.sx, arm.sy, arm.ex, arm.ey, arm.hx, arm.hy, look.limbW, sleeve, look.outline);
  cairo_t* cr = c.cr();
  if (mic) {
    // The microphone continues the forearm: a dark handle and a light mesh ball.
    const double dx = std::sin(arm.forearmAngle), dy = std::cos(arm.forearmAngle);
    const double tx = arm.hx + dx * 30, ty = arm.hy + dy * 30;
    // The handle starts 6 pixels behind the hand's centre, and the hand is drawn after it, so the
    // fist appears to close round it.
    cairo_move_to(cr, arm.hx - dx * 6, arm.hy - dy * 6);
    cairo_line_to(cr, tx, ty);
    c.color(look.outline);
    cairo_set_line_width(cr, 16);
    cairo_stroke(cr);
    cairo_move_to(cr, arm.hx - dx * 4, arm.hy - dy * 4);
    cairo_line_to(cr, tx, ty);
    c.color(0x3A3550);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    c.ellipse(tx + dx * 8, ty + dy * 8, 13, 13);
    blob(c, 0xC8CCDA, look.outline);
    c.ellipse(tx + dx * 8 - 4, ty + dy * 8 - 4, 4, 4);
    c.color(0xFFFFFF, 0.9);
    cairo_fill(cr);
  }
  c.ellipse(arm.hx, arm.hy, look.limbW * 0.72, look.limbW * 0.72);
  blob(c, look.skin, look.outline);
}

// Works around the head's centre in fractions of the head radius, with positive x on the side the
// figure faces. Most line widths are fixed, so they do not follow headR.
void drawFace(const Canvas& c, const FigureLook& look, const FigurePose& pose) {
  cairo_t* cr = c.cr();
  const double r = look.headR;
  // Eyes (three-quarter view: both shifted forward).
  const double eyeY = -r * 0.08;
  const double eyes[2][2] = {{r * 0.12, eyeY}, {r * 0.58, eyeY - r * 0.02}};
  for (int i = 0; i < 2; ++i) {
    const double ex = eyes[i][0], ey = eyes[i][1];
    const double ew = r * (i == 0 ? 0.2 : 0.22), eh = r * 0.27;
    // Crossed eyes win over closed ones, and both skip the eyeball and pupil.
    if (pose.eyesX) {
      for (int k = 0; k < 2; ++k) {
        cairo_move_to(cr, ex - ew * 0.7, ey - eh * 0.6 * (k ? -1 : 1));
        cairo_line_to(cr, ex + ew * 0.7, ey + eh * 0.6 * (k ? -1 : 1));
      }
      c.color(look.outline);
      cairo_set_line_width(cr, 6);
      cairo_stroke(cr);
      continue;
    }
    if (pose.eyesClosed) {
      cairo_move_to(cr, ex - ew, ey + eh * 0.1);
      cairo_curve_to(cr, ex - ew * 0.4, ey + eh * 0.5, ex + ew * 0.4, ey + eh * 0.5, ex + ew, ey + eh * 0.1);
      c.color(look.outline);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      continue;
    }
    c.ellipse(ex, ey, ew, eh);
    blob(c, 0xFFFFFF, look.outline);
    // With lookX at 1 the pupil's edge reaches 0.4 + 0.62 = 1.02 half-widths, just onto the
    // outline. Nothing clips it, so values beyond -1..1 push it off the eyeball.
    c.ellipse(ex + pose.lookX * ew * 0.4, ey + pose.lookY * eh * 0.35, ew * 0.62, eh * 0.66);
    c.color(look.eyes);
    cairo_fill(cr);
    c.ellipse(ex + pose.lookX * ew * 0.45 - ew * 0.18, ey + pose.lookY * eh * 0.4 - eh * 0.22, ew * 0.17, ew * 0.17);
    c.color(0xFFFFFF);
    cairo_fill(cr);
  }
  // Brows.
  for (int i = 0; i < 2; ++i) {
    const double ex = eyes[i][0], ey = eyes[i][1] - r * 0.36 - pose.brow * r * 0.1;
    // The sign differs per brow, so a negative value lowers both inner ends into a frown. With
    // headR 60 and brow -1 the brows sink by 6 pixels and their ends shift by 3.6.
    const double tilt = (i == 0 ? 1 : -1) * pose.brow * r * 0.06;
    cairo_move_to(cr, ex - r * 0.16, ey + tilt);
    cairo_line_to(cr, ex + r * 0.16, ey - tilt);
    c.color(look.mustache ? 0xF2F0E8 : shade(look.hair, 0.35));
    cairo_set_line_width(cr, look.mustache ? 11 : 7);
    cairo_stroke(cr);
  }
  // Nose.
  c.ellipse(r * 0.5, r * 0.2, r * 0.09, r * 0.07);
  c.color(shade(look.skin, 0.25));
  cairo_fill(cr);
  // Mouth.
  const double mx = r * 0.38, my = r * 0.45, mw = r * 0.28;
  const double open = pose.mouthOpen;
  using Mouth = FigurePose::Mouth;
  switch (pose.mouth) {
    case Mouth::Smile:
      cairo_move_to(cr, mx - mw, my - r * 0.05);
      cairo_curve_to(cr, mx - mw * 0.4, my + r * 0.14, mx + mw * 0.5, my + r * 0.14, mx + mw, my - r * 0.06);
      c.color(look.outline);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      break;
    case Mouth::Flat:
      cairo_move_to(cr, mx - mw * 0.7, my);
      cairo_line_to(cr, mx + mw * 0.7, my - r * 0.02);
      c.color(look.outline);
      cairo_set_line_width(cr, 5);
      cairo_stroke(cr);
      break;
    // Both share one crescent and differ only in the fill. At headR 60 and mouthOpen 0.5 its h is
    // 60 * 0.19 = 11.4.
    case Mouth::Frown:
    case Mouth::Grit: {
      const double h = r * (0.1 + 0.18 * open);
      cairo_move_to(cr, mx - mw, my + h * 0.6);
      cairo_curve_to(cr, mx - mw * 0.3, my - h, mx + mw * 0.3, my - h, mx + mw, my + h * 0.6);
      cairo_curve_to(cr, mx + mw * 0.3, my + h * 0.1, mx - mw * 0.3, my + h * 0.1, mx - mw, my + h * 0.6);
      cairo_close_path(cr);
      blob(c, pose.mouth == Mouth::Grit ? 0xFFFFFF : 0x5A1A2E, look.outline);
      break;
    }
    case Mouth::Open:
    case Mouth::Oh: {
      const bool oh = pose.mouth == Mouth::Oh;
      // Only the width tells the two apart: at headR 60 and mouthOpen 0.5 the half-width is about
      // 9.2 for Oh and 16.4 for Open, while h is 13.8 for both.
      const double w = oh ? mw * (0.45 + 0.2 * open) : mw * (0.9 + 0.15 * open);
      const double h = r * (0.1 + 0.26 * open);
      c.ellipse(mx, my + h * 0.35, w, h);
      blob(c, 0x5A1A2E, look.outline);
      // Tongue.
      cairo_save(cr);
      // The tongue reaches lower than the mouth, so it is clipped to the mouth less 3 pixels,
      // which keeps the outline visible. Without the save and restore the clip would cut
      // everything drawn later.
      c.ellipse(mx, my + h * 0.35, w - 3, h - 3);
      cairo_clip(cr);
      c.ellipse(mx + w * 0.1, my + h * 1.1, w * 0.7, h * 0.55);
      c.color(0xF06A7E);
      cairo_fill(cr);
      cairo_restore(cr);
      break;
    }
  }
  if (look.mustache) {
    // A bushy two-lobed mustache under the nose.
    for (int s = -1; s <= 1; s += 2) {
      // s mirrors the lobe about x = 0.48 r, where the two halves meet.
      cairo_move_to(cr, r * 0.48, r * 0.26);
      cairo_curve_to(cr, r * 0.48 + s * r * 0.3, r * 0.18, r * 0.48 + s * r * 0.52, r * 0.36, r * 0.48 + s * r * 0.5,
                     r * 0.5);
      cairo_curve_to(cr, r * 0.48 + s * r * 0.32, r * 0.4, r * 0.48 + s * r * 0.12, r * 0.42, r * 0.48, r * 0.34);
      cairo_close_path(cr);
      blob(c, 0xF2F0E8, look.outline);
    }
  }
  if (pose.sweat) {
    cairo_move_to(cr, -r * 0.55, -r * 0.55);
    cairo_curve_to(cr, -r * 0.45, -r * 0.35, -r * 0.38, -r * 0.25, -r * 0.5, -r * 0.2);
    cairo_curve_to(cr, -r * 0.62, -r * 0.25, -r * 0.62, -r * 0.38, -r * 0.55, -r * 0.55);
    blob(c, 0x9FE4FF, look.outline);
  }
}

// Layers the head from the hair behind it to the face and stars in front. Bald matches neither
// hair branch, so it gets no hair in either place. hairBounce moves the back hair but not the
// fringe, which stays fixed to the forehead.
void drawHeadLocal(const Canvas& c, const FigureLook& look, const FigurePose& pose) {
  cairo_t* cr = c.cr();
  const double r = look.headR;
  using Hair = FigureLook::Hair;
  // Hair behind the head.
  if (look.hair_style == Hair::Buns) {
    for (int s = -1; s <= 1; s += 2) {
      c.ellipse(s * r * 0.72 - r * 0.05, -r * 0.72 + pose.hairBounce * 0.6, r * 0.42, r * 0.4);
      blob(c, look.hair, look.outline);
    }
    c.ellipse(-r * 0.1, -r * 0.1, r * 1.08, r * 1.05);
    blob(c, look.hair, look.outline);
  } else if (look.hair_style == Hair::Tuft) {
    cairo_move_to(cr, -r * 0.95, -r * 0.1);
    // Only the upper control points follow hairBounce; the curve's ends stay attached to the head.
    cairo_curve_to(cr, -r * 1.25, -r * 0.9 + pose.hairBounce, -r * 0.55, -r * 1.5 + pose.hairBounce, r * 0.05,
                   -r * 1.15);
    cairo_curve_to(cr, r * 0.4, -r * 1.55 + pose.hairBounce, r * 0.95, -r * 1.25 + pose.hairBounce, r * 0.85, -r * 0.6);
    cairo_line_to(cr, -r * 0.95, -r * 0.1);
    cairo_close_path(cr);
    blob(c, look.hair, look.outline);
  }
  // Ear, head, cheek.
  c.ellipse(-r * 0.55, r * 0.05, r * 0.2, r * 0.25);
  blob(c, look.skin, look.outline);
  c.ellipse(0, 0, r, r * 0.96);
  // The light spot sits high and towards the front. The outer circle is larger than the head, so
  // the full shadow colour is not reached inside it.
  cairo_pattern_t* g = cairo_pattern_create_radial(r * 0.3, -r * 0.35, r * 0.2, 0, 0, r * 1.1);
  const uint32_t lit = light(look.skin, 0.25), dark = shade(look.skin, 0.18);
  addColorStop(g, 0, lit);
  addColorStop(g, 1, dark);
  gradientBlob(c, g, look.outline);
  c.ellipse(r * 0.7, r * 0.28, r * 0.14, r * 0.09);
  c.color(0xFF7A8A, 0.45);
  cairo_fill(cr);
  // Hair in front: fringe.
  if (look.hair_style == Hair::Tuft) {
    cairo_move_to(cr, -r * 0.9, -r * 0.25);
    cairo_curve_to(cr, -r * 0.7, -r * 1.05, r * 0.3, -r * 1.2, r * 0.95, -r * 0.45);
    cairo_curve_to(cr, r * 0.6, -r * 0.55, r * 0.55, -r * 0.5, r * 0.35, -r * 0.62);
    cairo_curve_to(cr, r * 0.25, -r * 0.45, r * 0.0, -r * 0.45, -r * 0.1, -r * 0.6);
    cairo_curve_to(cr, -r * 0.3, -r * 0.45, -r * 0.55, -r * 0.4, -r * 0.9, -r * 0.25);
    cairo_close_path(cr);
    blob(c, look.hair, look.outline);
  } else if (look.hair_style == Hair::Buns) {
    cairo_move_to(cr, -r * 0.95, -r * 0.05);
    cairo_curve_to(cr, -r * 0.9, -r * 1.05, r * 0.5, -r * 1.25, r * 1.0, -r * 0.3);
    cairo_curve_to(cr, r * 0.7, -r * 0.5, r * 0.5, -r * 0.45, r * 0.3, -r * 0.58);
    cairo_curve_to(cr, r * 0.1, -r * 0.4, -r * 0.3, -r * 0.5, -r * 0.5, -r * 0.35);
    cairo_curve_to(cr, -r * 0.7, -r * 0.3, -r * 0.8, -r * 0.1, -r * 0.95, -r * 0.05);
    cairo_close_path(cr);
    blob(c, look.hair, look.outline);
  }
  if (look.hat) {
    // A tall, slightly crooked swamp hat with a band.
    c.ellipse(r * 0.05, -r * 0.78, r * 1.15, r * 0.22);
    // The hat takes the hair colour. It covers the fringe, and the face is drawn after it.
    blob(c, look.hair, look.outline);
    cairo_move_to(cr, -r * 0.62, -r * 0.8);
    cairo_line_to(cr, -r * 0.5, -r * 1.95);
    cairo_curve_to(cr, -r * 0.2, -r * 2.05, r * 0.4, -r * 2.05, r * 0.7, -r * 1.9);
    cairo_line_to(cr, r * 0.7, -r * 0.8);
    cairo_close_path(cr);
    blob(c, look.hair, look.outline);
    cairo_rectangle(cr, -r * 0.6, -r * 1.12, r * 1.3, r * 0.22);
    blob(c, look.accent, look.outline);
  }
  drawFace(c, look, pose);
  if (pose.dizzy) {
    // Little stars orbiting above the head.
    for (int i = 0; i < 3; ++i) {
      // The phase is in radians. The stars stand a third of a turn apart, so advancing it by 2 pi
      // / 3 fills the same three places again, enough for a seamless loop.
      const double a = pose.dizzyPhase + i * 2 * M_PI / 3;
      const double sx = std::cos(a) * r * 0.9, sy = -r * 1.15 + std::sin(a) * r * 0.25;
      // With no current point the first line_to acts as a move_to, so no line runs in from an
      // earlier shape.
      cairo_new_path(cr);
      for (int k = 0; k < 10; ++k) {
        // Even points lie 15 pixels out and odd ones 6, starting straight up, which makes five
        // tips.
        const double rr = (k % 2 ? 6.0 : 15.0), aa = k * M_PI / 5 - M_PI / 2;
        cairo_line_to(cr, sx + std::cos(aa) * rr, sy + std::sin(aa) * rr);
      }
      cairo_close_path(cr);
      blob(c, 0xFFE45C, look.outline);
    }
  }
}

}  // namespace

void Figure::drawHead(const Canvas& c, const FigureLook& look, const FigurePose& pose, double cx, double cy, int facing,
                      double scale) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  // Mirroring comes before the rotation, so a positive tilt lifts the face in either direction.
  // Outlines scale as well. Neither facing nor scale may be 0, as cairo needs a matrix it can
  // invert.
  cairo_scale(cr, facing * scale, scale);
  cairo_rotate(cr, -rad(pose.headTilt));
  drawHeadLocal(c, look, pose);
  cairo_restore(cr);
}

void Figure::draw(const Canvas& c, const FigureLook& look, const FigurePose& pose, double footX, double footY,
                  int facing) {
  cairo_t* cr = c.cr();
  // Collects the whole figure in a group, so that its combined alpha can mask the washes at the
  // end. Every save inside must be restored before the pop.
  cairo_push_group(cr);
  cairo_save(cr);
  cairo_translate(cr, footX, footY);
  cairo_scale(cr, facing, 1);
  if (look.boombox) {
    // The speaker box the figure dances on.
    const double bw = 250, bh = 120;
    c.roundRect(-bw / 2, -bh, bw, bh, 16);
    blob(c, 0x3B3F58, look.outline);
    for (int s = -1; s <= 1; s += 2) {
      c.ellipse(s * bw * 0.27, -bh * 0.5, 38, 38);
      blob(c, 0x22243A, look.outline);
      // The cone shrinks as the figure sinks: a bob of 10 gives a radius of 17.
      c.ellipse(s * bw * 0.27, -bh * 0.5, 20 - pose.bob * 0.3, 20 - pose.bob * 0.3);
      blob(c, 0x6C7196, look.outline);
    }
    c.roundRect(-22, -bh + 14, 44, 18, 6);
    blob(c, look.accent, look.outline);
    // Moves the origin to the top of the box. Fall and bob are applied after this, so the box
    // stands still while the figure moves.
    cairo_translate(cr, 0, -bh);
  }
  cairo_rotate(cr, -rad(pose.fall));
  cairo_translate(cr, 0, pose.bob);
  // A crouch lowers the hips and leaves the feet in place: legLen 96 and knee 12 put the hips 84
  // above the feet.
  const double hipY = -look.legLen + pose.knee;
  const uint32_t tintPants = look.bottom;
  // Legs and shoes.
  for (int s = -1; s <= 1; s += 2) {
    const double hx = s * look.bodyW * 0.2;
    const double fx = s * (look.bodyW * 0.26 + pose.stance * 0.5);
    // The bend is not multiplied by s, so both knees go forward.
    const double kx = (hx + fx) / 2 + pose.knee * 0.8 + 4;
    limb(c, hx, hipY, kx, hipY * 0.5, fx, -10, look.limbW * 1.1, tintPants, look.outline);
    c.ellipse(fx + 10, -8, 24, 13);
    blob(c, look.shoe, look.outline);
    cairo_move_to(cr, fx - 6, -4);
    cairo_line_to(cr, fx + 24, -4);
    c.color(look.accent);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
  }
  // Everything above the hips leans and stretches around the hips.
  cairo_translate(cr, 0, hipY);
  cairo_rotate(cr, rad(pose.lean));
  // Scaling after the lean stretches the body along its tilted spine, and the hips stay put
  // because they are the origin.
  cairo_scale(cr, 1, pose.stretch);
  const double bw = look.bodyW, bh = look.bodyH;
  const double shoulderY = -bh * 0.86;
  const Arm back = armPoints(-bw * 0.3, shoulderY, pose.backShoulder, pose.backElbow, look.armLen);
  const Arm front = armPoints(bw * 0.32, shoulderY, pose.frontShoulder, pose.frontElbow, look.armLen);
  drawArm(c, look, back, shade(look.top, 0.2), false);
  // Torso: a soft trapezoid, a skirt below it for a dress.
  cairo_move_to(cr, -bw * 0.5, 4);
  cairo_curve_to(cr, -bw * 0.56, -bh * 0.5, -bw * 0.5, -bh * 0.95, -bw * 0.18, -bh);
  cairo_line_to(cr, bw * 0.2, -bh);
  cairo_curve_to(cr, bw * 0.5, -bh * 0.95, bw * 0.58, -bh * 0.5, bw * 0.5, 4);
  cairo_close_path(cr);
  cairo_pattern_t* g = cairo_pattern_create_linear(-bw * 0.5, 0, bw * 0.5, 0);
  const uint32_t d = shade(look.top, 0.25), l = light(look.top, 0.12);
  addColorStop(g, 0, d);
  // No stop follows 0.7, so the rest towards the front keeps the lightest tone.
  addColorStop(g, 0.7, l);
  gradientBlob(c, g, look.outline);
  if (look.dress) {
    cairo_move_to(cr, -bw * 0.5, -bh * 0.15);
    cairo_curve_to(cr, -bw * 0.7, bh * 0.1, -bw * 0.85, bh * 0.25, -bw * 0.8, bh * 0.32);
    cairo_curve_to(cr, -bw * 0.3, bh * 0.4, bw * 0.3, bh * 0.4, bw * 0.8, bh * 0.32);
    cairo_curve_to(cr, bw * 0.85, bh * 0.25, bw * 0.7, bh * 0.1, bw * 0.5, -bh * 0.15);
    cairo_close_path(cr);
    blob(c, look.top, look.outline);
    cairo_move_to(cr, -bw * 0.75, bh * 0.28);
    cairo_curve_to(cr, -bw * 0.3, bh * 0.34, bw * 0.3, bh * 0.34, bw * 0.75, bh * 0.28);
    c.color(look.accent);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
  } else {
    // Front zip or buttons, and a pocket line.
    cairo_move_to(cr, bw * 0.12, -bh * 0.95);
    cairo_line_to(cr, bw * 0.1, 0);
    c.color(shade(look.top, 0.35));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    c.roundRect(-bw * 0.05, -bh * 0.38, bw * 0.34, bh * 0.18, 6);
    c.color(shade(look.top, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
  }
  if (look.headphones) {
    c.ellipse(bw * 0.02, -bh * 0.98, bw * 0.38, bh * 0.08);
    c.color(look.outline);
    cairo_set_line_width(cr, 11);
    // The kept path is stroked again at 5 over 11, which leaves 3 pixels of outline on both sides.
    cairo_stroke_preserve(cr);
    c.color(look.accent);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
  }
  // Neck and head.
  const double neckY = -bh;
  cairo_save(cr);
  cairo_translate(cr, look.headR * 0.12, neckY - look.headR * 0.8);
  // Cancels the body's stretch, so the head rides with the neck but keeps its shape: at 0.9 a
  // centre 168 above the hips drops to about 151. It has to precede the tilt, or a tilted head
  // would be skewed, and stretch must not be 0.
  cairo_scale(cr, 1, 1 / pose.stretch);
  cairo_rotate(cr, -rad(pose.headTilt));
  drawHeadLocal(c, look, pose);
  cairo_restore(cr);
  // Comes after the head, so the hand and microphone pass in front of the face.
  drawArm(c, look, front, look.top, look.mic);
  cairo_restore(cr);
  cairo_pattern_t* figure = cairo_pop_group(cr);
  cairo_set_source(cr, figure);
  cairo_paint(cr);
  if (pose.tint > 0) {
    // Misses wash the figure in a cold purple.
    cairo_set_source_rgba(cr, 0.38, 0.28, 0.78, 0.34 * pose.tint);
    // The mask limits the wash to the figure's own pixels, so the background keeps its colours.
    cairo_mask(cr, figure);
  }
  // Applied after the tint, so at 1 it hides everything under a solid pale silhouette.
  if (pose.flash > 0) {
    cairo_set_source_rgba(cr, 1, 1, 0.92, pose.flash);
    cairo_mask(cr, figure);
  }
  cairo_pattern_destroy(figure);
}

}  // namespace contentgen
