#pragma once
#include <cstdint>

#include "art/Canvas.h"

namespace contentgen {

// How a cartoon figure looks: proportions, colours and the few features that tell the
// characters apart. All three share the drawing code, so they share one style.
struct FigureLook {
  enum class Hair { Tuft, Buns, Bald };
  uint32_t skin = 0xFFD9B8, hair = 0xFF8A2A, top = 0x35B486, bottom = 0x2B3A67;
  uint32_t shoe = 0xF4F4F4, accent = 0xE8403A, outline = 0x1E1628, eyes = 0x2A2040;
  double headR = 60, bodyW = 92, bodyH = 120, legLen = 96, armLen = 92, limbW = 24;
  Hair hair_style = Hair::Tuft;
  bool hat = false;  // a tall hat
  bool mustache = false;
  bool dress = false;       // the top flares into a skirt
  bool mic = true;          // holds a microphone in the front hand
  bool boombox = false;     // stands on a speaker box
  bool headphones = false;  // around the neck
};

// One moment of a figure's animation. Angles are degrees; "forward" is the way it faces.
struct FigurePose {
  enum class Mouth { Smile, Open, Oh, Frown, Grit, Flat };
  double bob = 0;                              // whole figure moved down by this many pixels
  double lean = 0;                             // body tilt, positive leans forward
  double stretch = 1;                          // vertical stretch of the body (squash below 1)
  double headTilt = 0;                         // positive tilts the face up
  double frontShoulder = 20, frontElbow = 60;  // 0 hangs down, 90 points forward
  double backShoulder = -10, backElbow = 20;
  double knee = 0;    // crouch in pixels
  double stance = 0;  // extra spread of the feet
  Mouth mouth = Mouth::Smile;
  double mouthOpen = 0.5;
  double brow = 0;                // raise (positive) or frown (negative)
  double lookX = 0.2, lookY = 0;  // pupils, -1..1
  bool eyesClosed = false;
  bool eyesX = false;  // knocked out
  bool sweat = false;
  double tint = 0;        // miss tint strength 0..1 (cold purple)
  double fall = 0;        // backwards fall angle around the feet (game over)
  double hairBounce = 0;  // pixels the hair lags behind
  double flash = 0;       // white glow over the figure 0..1 (game-over retry)
  bool dizzy = false;     // stars circling the head
  double dizzyPhase = 0;
};

// Draws a figure whose feet stand at (footX, footY), facing right (facing = 1) or left (-1).
class Figure {
 public:
  static void draw(const Canvas& c, const FigureLook& look, const FigurePose& pose, double footX, double footY,
                   int facing);
  // Only the head, centred at (cx, cy), for health icons.
  static void drawHead(const Canvas& c, const FigureLook& look, const FigurePose& pose, double cx, double cy,
                       int facing, double scale);
};

}  // namespace contentgen
