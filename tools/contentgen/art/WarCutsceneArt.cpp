/*
 * Poses the war scenes' figures frame by frame and packs the pictures into sprite sheets, one
 * atlas folder and two character files. The scene functions take a look from Cast, bend its rest
 * pose with sines and ramps over the frame number, and add the canvas under an animation prefix.
 * The character files refer to their sheets by those same prefixes and image paths, so a rename
 * must be made in both places. The scenes share no state, and generate simply runs them in turn.
 */
#include "art/WarCutsceneArt.h"

#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/Canvas.h"
#include "art/Cast.h"
#include "art/Figure.h"
#include "art/SpriteSheet.h"
#include "art/TextureAtlas.h"

namespace contentgen {

namespace {

using Mouth = FigurePose::Mouth;
using json = nlohmann::ordered_json;

// Puts the figure's origin at the middle of the canvas, 30 pixels above the bottom. The shift
// comes before the scaling, so that margin stays 30 pixels at any scale.
Canvas figureFrame(const FigureLook& look, const FigurePose& pose, int w, int h, double scale, int facing) {
  Canvas c(w, h);
  cairo_translate(c.cr(), w / 2.0, h - 30);
  cairo_scale(c.cr(), scale, scale);
  Figure::draw(c, look, pose, 0, 0, facing);
  return c;
}

// A talk of `seconds`: four mouth shapes and a little gesture, cycling (repeated frames
// share their place in the sheet).
void talk(SpriteSheet& sheet, const std::string& prefix, double seconds, double anger) {
  const FigureLook look = Cast::captain();
  std::vector<Canvas> shapes;
  for (int k = 0; k < 4; ++k) {
    FigurePose p = Cast::rest(look);
    // Odd shapes open the mouth; even ones grit the teeth above an anger of 0.5 and otherwise
    // round the lips.
    p.mouth = k % 2 ? Mouth::Open : (anger > 0.5 ? Mouth::Grit : Mouth::Oh);
    p.mouthOpen = 0.4 + 0.15 * k;
    p.brow = -anger;
    // With an anger of 0.9 the arm swings between 76 and 101, with 0.2 between 48 and 73.
    p.frontShoulder = 40 + 25 * (k % 2) + 40 * anger;
    p.frontElbow = 70;
    p.headTilt = k < 2 ? 3 : -2;
    p.lookX = 0.7;
    shapes.push_back(figureFrame(look, p, 560, 620, 1.0, 1));
  }
  // Counts 24 frames to the second and drops a fraction: 19.5 seconds give 468 frames.
  const int frames = int(seconds * 24);
  // A shape stays for three frames, so the four of them repeat every 12 frames, or half a second.
  for (int f = 0; f < frames; ++f) sheet.addFrame(prefix, shapes[size_t((f / 3) % 4)]);
}

void captains(const OutputDir& out) {
  {
    SpriteSheet s;
    talk(s, "TANK TALK 1 P1", 3, 0.2);
    talk(s, "TANK TALK 1 P2", 6, 0.9);
    s.write(out, "assets/images/cutscenes/grumble");
  }
  {
    SpriteSheet s;
    talk(s, "TANK TALK 2", 11, 0.4);
    s.write(out, "assets/images/cutscenes/volley");
  }
  {
    SpriteSheet s;
    talk(s, "TANK TALK 3", 19.5, 0.8);
    s.write(out, "assets/images/cutscenes/strain");
  }
  {
    SpriteSheet s;
    // The prefix is the same as in the strain sheet, so the two talks are told apart by their file
    // alone.
    talk(s, "TANK TALK 3", 16, 0.3);
    s.write(out, "assets/images/cutscenes/strain2");
  }
}

// One dance step for t from 0 to 1. The sine is 0 at both ends and 1 in the middle, so the body
// leaves the rest position and comes back to it; side, -1 or 1, only turns the lean.
FigurePose danceStep(const FigureLook& look, double t, int side) {
  FigurePose p = Cast::rest(look);
  const double d = std::sin(t * M_PI);
  p.bob = 12 * d;
  p.knee = 8 * d;
  p.lean = 6 * side * d;
  p.frontShoulder = 40 + 60 * d;
  p.backShoulder = -40 - 60 * d;
  p.hairBounce = -10 * d;
  p.mouth = Mouth::Smile;
  return p;
}

void dancer(const OutputDir& out) {
  const FigureLook look = Cast::dancer();
  SpriteSheet s;
  for (int side : {-1, 1})
    for (int f = 0; f < 12; ++f)
      s.addFrame(side < 0 ? "brumbos dance left" : "brumbos dance right",
                 figureFrame(look, danceStep(look, f / 12.0, side), 600, 620, 1.0, 1));
  // The pose does not depend on f, so the six frames are alike and simply hold the sad look.
  for (int f = 0; f < 6; ++f) {
    FigurePose p = Cast::rest(look);
    p.mouth = Mouth::Frown;
    p.brow = 0.8;
    p.bob = 4;
    s.addFrame("brumbos sad", figureFrame(look, p, 600, 620, 1.0, 1));
  }
  // Dancing on, nervously, with her hands half raised.
  for (int f = 0; f < 12; ++f) {
    FigurePose p = danceStep(look, f / 12.0, f < 6 ? -1 : 1);
    // These lines replace the arms and mouth that danceStep has set, so they must follow the call.
    p.frontShoulder = 150;
    p.backShoulder = -150;
    p.mouth = Mouth::Oh;
    p.sweat = true;
    s.addFrame("GF Dancing at Gunpoint", figureFrame(look, p, 600, 620, 1.0, 1));
  }
  s.write(out, "assets/images/characters/gfBrumbos");

  SpriteSheet turn;
  for (int f = 0; f < 24; ++f) {
    FigurePose p = Cast::rest(look);
    p.lean = -f * 0.8;
    p.lookX = -1;
    p.mouth = Mouth::Oh;
    p.brow = 1;
    turn.addFrame("GF STARTS TO TURN PART 1", figureFrame(look, p, 600, 620, 1.0, 1));
  }
  for (int f = 0; f < 24; ++f) {
    FigurePose p = Cast::rest(look);
    // The fall reaches -60 at frame 16 and holds there for the last eight frames; frame 8 is at
    // -30. The canvas is wider than in part 1 to give the tilted body room.
    p.fall = std::min(1.0, f / 16.0) * -60;
    p.mouth = Mouth::Open;
    p.frontShoulder = 160;
    turn.addFrame("GF STARTS TO TURN PART 2", figureFrame(look, p, 760, 640, 1.0, 1));
  }
  turn.write(out, "assets/images/cutscenes/strainGF");

  json file;
  file["animations"] = json::array();
  // Adds one animation entry. The prefix must match one that was added to the sheet above.
  auto anim = [&](const char* name, const char* prefix, bool loop) {
    file["animations"].push_back({{"anim", name},
                                  {"name", prefix},
                                  {"fps", 24},
                                  {"loop", loop},
                                  {"indices", json::array()},
                                  {"offsets", {0, 0}}});
  };
  anim("danceLeft", "brumbos dance left", false);
  anim("danceRight", "brumbos dance right", false);
  anim("sad", "brumbos sad", false);
  // This is the sheet's path as written above, without the leading assets/images.
  file["image"] = "characters/gfBrumbos";
  file["scale"] = 1;
  file["sing_duration"] = 4;
  file["healthicon"] = "gf";
  file["position"] = {0, 100};
  file["camera_position"] = {0, 0};
  file["flip_x"] = false;
  file["no_antialiasing"] = false;
  file["healthbar_colors"] = {242, 92, 154};
  out.writeText("assets/characters/gf-brumbos.json", file.dump(2) + "\n");
}

// The captain on the speaker box, firing left (shoot1, shoot2) or right (shoot3, shoot4).
void shooter(const OutputDir& out) {
  FigureLook look = Cast::captain();
  look.boombox = true;
  SpriteSheet s;
  for (int shot = 1; shot <= 4; ++shot)
    for (int f = 0; f < 10; ++f) {
      FigurePose p = Cast::rest(look);
      // The recoil fades over three frames, 1, 2/3 and 1/3, and is 0 from frame 3 on, which also
      // ends the muzzle flash.
      const double kick = f < 3 ? 1 - f / 3.0 : 0;
      // Odd shots hold the arm at 90 and even ones at 105, so the two shots to a side differ.
      p.frontShoulder = 90 + (shot % 2 ? 0 : 15);
      p.frontElbow = 0;
      p.lean = -8 * kick;
      p.mouth = Mouth::Grit;
      p.brow = -0.6;
      Canvas c = figureFrame(look, p, 520, 560, 0.8, shot <= 2 ? -1 : 1);
      if (kick > 0) {
        // The two flash positions mirror each other on the 520 wide canvas, and the glow is drawn
        // after the figure so that it lies on top.
        const double fx = shot <= 2 ? 90 : 430;
        c.glow(fx, 300, 4, 50 * kick + 10, 1, 0.9, 0.4, 0.9);
      }
      s.addFrame("shoot " + std::to_string(shot), c);
    }
  s.write(out, "assets/images/characters/tazzoSpeaker");
  json file;
  file["animations"] = json::array();
  for (int shot = 1; shot <= 4; ++shot)
    file["animations"].push_back({{"anim", "shoot" + std::to_string(shot)},
                                  {"name", "shoot " + std::to_string(shot)},
                                  {"fps", 24},
                                  {"loop", false},
                                  {"indices", json::array()},
                                  {"offsets", {0, 0}}});
  file["image"] = "characters/tazzoSpeaker";
  file["scale"] = 1;
  file["sing_duration"] = 4;
  file["healthicon"] = "gf";
  file["position"] = {0, 40};
  file["camera_position"] = {0, 0};
  file["flip_x"] = false;
  file["no_antialiasing"] = false;
  file["healthbar_colors"] = {86, 97, 58};
  out.writeText("assets/characters/tazzo-speaker.json", file.dump(2) + "\n");
}

// The captain leaping in to catch the dancer as she falls, then standing proud.
void catcher(const OutputDir& out) {
  const FigureLook look = Cast::captain();
  TextureAtlas atlas("Tazzo Badass");
  for (int f = 0; f < 36; ++f) {
    // The leap takes 18 frames; after that t stays at 1 and only the face changes, from frame 25
    // on.
    const double t = std::min(1.0, f / 18.0);
    FigurePose p = Cast::rest(look);
    p.lean = 25 * (1 - t) + 5;
    p.frontShoulder = 40 + 80 * t;
    p.frontElbow = 90 - 60 * t;
    p.backShoulder = -30 - 50 * t;
    p.knee = 20 * std::sin(t * M_PI);
    p.mouth = f > 24 ? Mouth::Smile : Mouth::Grit;
    p.brow = f > 24 ? 0.4 : -0.7;
    Canvas c(420, 560);
    // The move is drawn inside a canvas of fixed size: the origin slides from x 150 to 270 as t
    // goes from 0 to 1.
    cairo_translate(c.cr(), 150 + 120 * t, 548);
    cairo_scale(c.cr(), 0.85, 0.85);
    Figure::draw(c, look, p, 0, 0, 1);
    atlas.addFrame(std::move(c));
  }
  atlas.write(out, "assets/images/cutscenes/strainTazzo");
}

void playerStill(const OutputDir& out) {
  const FigureLook look = Cast::player();
  SpriteSheet s;
  for (int f = 0; f < 12; ++f) {
    FigurePose p = Cast::rest(look);
    // One rise and return over the 12 frames, with the peak of 6 at frame 6.
    p.bob = 6 * std::sin(f / 12.0 * M_PI);
    s.addFrame("BF idle dance", figureFrame(look, p, 440, 450, 1.0, -1));
  }
  s.write(out, "assets/images/characters/BOYFRIEND");
}

}  // namespace

void WarCutsceneArt::generate(const OutputDir& out) {
  captains(out);
  dancer(out);
  shooter(out);
  catcher(out);
  playerStill(out);
}

}  // namespace contentgen
