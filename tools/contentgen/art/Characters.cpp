#include "art/Characters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "art/Canvas.h"
#include "art/Cast.h"
#include "art/Figure.h"
#include "art/SpriteSheet.h"

namespace contentgen {

namespace {

using Mouth = FigurePose::Mouth;
using json = nlohmann::ordered_json;

enum Dir { Left, Down, Up, Right };
const std::array<const char*, 4> kDirName = {"LEFT", "DOWN", "UP", "RIGHT"};

struct Anim {
  std::string anim, prefix;
  int fps = 24;
  bool loop = false;
  std::vector<FigurePose> frames;
};

struct CharacterDesign {
  std::string name, image, icon;
  FigureLook look;
  int facing = 1;
  // Frames keep room under the feet for the idle's bob and squash.
  int frameW = 440, frameH = 450;
  double footY = 420;
  double footX = 220;  // where the feet stand across the frame
  std::array<double, 2> position{0, 0}, camera{0, 0};
  std::array<int, 3> barColour{255, 0, 0};
  double singDuration = 4;
  bool flipX = false;
  // Pixel stages' characters are drawn this many times smaller, without smoothing, and
  // blown back up by their file's scale; 0 draws them smooth at full size. Blown up they
  // stand at `pixelSize` of the smooth cast's height, to fit the pixel stages' closer view.
  int pixelZoom = 0;
  double pixelSize = 0.7;
  std::vector<Anim> anims;
};

double ease(double t) { return t * t * (3 - 2 * t); }

FigurePose lerpPose(const FigurePose& a, const FigurePose& b, double t) {
  FigurePose p = t < 0.5 ? a : b;
  auto mix = [t](double x, double y) { return x + (y - x) * t; };
  p.bob = mix(a.bob, b.bob);
  p.lean = mix(a.lean, b.lean);
  p.stretch = mix(a.stretch, b.stretch);
  p.headTilt = mix(a.headTilt, b.headTilt);
  p.frontShoulder = mix(a.frontShoulder, b.frontShoulder);
  p.frontElbow = mix(a.frontElbow, b.frontElbow);
  p.backShoulder = mix(a.backShoulder, b.backShoulder);
  p.backElbow = mix(a.backElbow, b.backElbow);
  p.knee = mix(a.knee, b.knee);
  p.stance = mix(a.stance, b.stance);
  p.mouthOpen = mix(a.mouthOpen, b.mouthOpen);
  p.brow = mix(a.brow, b.brow);
  p.lookX = mix(a.lookX, b.lookX);
  p.lookY = mix(a.lookY, b.lookY);
  p.tint = mix(a.tint, b.tint);
  p.fall = mix(a.fall, b.fall);
  p.hairBounce = mix(a.hairBounce, b.hairBounce);
  p.flash = mix(a.flash, b.flash);
  return p;
}

FigurePose restPose(bool mic) {
  FigureLook look;
  look.mic = mic;
  return Cast::rest(look);
}

// Singing pose for a screen direction, worked out for the way the figure faces.
FigurePose singPose(Dir dir, int facing, bool mic, bool miss) {
  FigurePose p = restPose(mic);
  p.mouth = Mouth::Open;
  p.mouthOpen = 0.8;
  const bool horizontal = dir == Left || dir == Right;
  const bool forward = horizontal && ((dir == Right) == (facing > 0));
  if (forward) {
    p.lean = 12;
    p.backShoulder = 100;
    p.backElbow = -5;
    p.headTilt = 4;
    p.lookX = 0.8;
    p.stance = 14;
  } else if (horizontal) {
    p.lean = -11;
    p.backShoulder = -95;
    p.backElbow = -25;
    p.headTilt = 10;
    p.lookX = -0.9;
    p.stance = 14;
  } else if (dir == Up) {
    p.stretch = 1.07;
    p.headTilt = 20;
    p.frontShoulder = 125;
    p.frontElbow = mic ? 25 : -20;
    p.backShoulder = -160;
    p.backElbow = 10;
    p.lookY = -0.8;
    p.mouth = Mouth::Oh;
  } else {
    p.stretch = 0.9;
    p.knee = 16;
    p.lean = 7;
    p.headTilt = -12;
    p.backShoulder = 35;
    p.backElbow = 35;
    p.lookY = 0.6;
    p.brow = -0.8;
    p.mouthOpen = 1.0;
    p.stance = 22;
  }
  if (miss) {
    p.mouth = Mouth::Grit;
    p.mouthOpen = 0.6;
    p.brow = 1.4;
    p.tint = 1.0;
    p.sweat = true;
    p.lookY = 0.5;
    p.lean *= 0.5;
    p.headTilt -= 6;
  }
  return p;
}

// A pose that snaps in past its mark and settles over the following frames.
std::vector<FigurePose> snapFrames(const FigurePose& rest, const FigurePose& target, int count) {
  std::vector<FigurePose> out;
  for (int i = 0; i < count; ++i) {
    const double over = i == 0 ? 1.18 : (i == 1 ? 1.06 : 1.0);
    FigurePose f = lerpPose(rest, target, over);
    f.mouth = target.mouth;
    f.mouthOpen = target.mouthOpen * (i % 2 ? 0.88 : 1.0);
    out.push_back(f);
  }
  return out;
}

std::vector<FigurePose> idleFrames(const FigurePose& rest, int count, double depth) {
  std::vector<FigurePose> out;
  for (int i = 0; i < count; ++i) {
    // Drop quickly on the beat, rise slowly after it. Drawn on twos: each pose shows for
    // two frames, so the sheet holds half the pictures.
    const double t = static_cast<double>(i - i % 2) / count;
    const double d = t < 0.25 ? ease(t / 0.25) : 1 - ease((t - 0.25) / 0.75);
    FigurePose f = rest;
    f.bob = depth * d;
    f.knee = depth * 0.6 * d;
    f.stretch = 1 - 0.04 * d;
    f.headTilt = -3 * d;
    f.hairBounce = -8 * d;
    f.frontShoulder += 6 * d;
    out.push_back(f);
  }
  return out;
}

void addSingAnims(CharacterDesign& ch, const std::string& stem, bool mic, bool misses) {
  const FigurePose rest = restPose(mic);
  for (int d = 0; d < 4; ++d) {
    const std::string dir = kDirName[d];
    ch.anims.push_back({"sing" + dir, stem + " sing " + dir, 24, false,
                        snapFrames(rest, singPose(static_cast<Dir>(d), ch.facing, mic, false), 4)});
  }
  if (!misses) return;
  for (int d = 0; d < 4; ++d) {
    const std::string dir = kDirName[d];
    ch.anims.push_back({"sing" + dir + "miss", stem + " miss " + dir, 24, false,
                        snapFrames(rest, singPose(static_cast<Dir>(d), ch.facing, mic, true), 4)});
  }
}

CharacterDesign player() {
  CharacterDesign ch;
  ch.name = "bf";
  ch.image = "characters/bf";
  ch.icon = "bf";
  ch.look = Cast::player();
  ch.facing = -1;
  ch.flipX = true;
  ch.position = {0, 330};
  ch.camera = {-60, -80};
  ch.barColour = {53, 180, 134};
  const FigurePose rest = restPose(true);
  ch.anims.push_back({"idle", "bf idle", 24, false, idleFrames(rest, 12, 10)});
  addSingAnims(ch, "bf", true, true);
  FigurePose hey = rest;
  hey.frontShoulder = 125;
  hey.frontElbow = 20;
  hey.backShoulder = -150;
  hey.backElbow = -20;
  hey.mouth = Mouth::Open;
  hey.mouthOpen = 0.6;
  hey.eyesClosed = true;
  hey.stretch = 1.05;
  ch.anims.push_back({"hey", "bf hey", 24, false, snapFrames(rest, hey, 6)});
  FigurePose hurt = singPose(Down, ch.facing, true, true);
  hurt.eyesClosed = true;
  ch.anims.push_back({"hurt", "bf hurt", 24, false, snapFrames(rest, hurt, 5)});
  // The war intro throws him the girlfriend: arms out in front, eyes wide.
  FigurePose caught = rest;
  caught.frontShoulder = 85;
  caught.frontElbow = 15;
  caught.backShoulder = -95;
  caught.backElbow = -15;
  caught.lean = 6;
  caught.knee = 10;
  caught.mouth = Mouth::Oh;
  caught.mouthOpen = 0.7;
  caught.brow = 1.0;
  caught.lookY = -0.3;
  ch.anims.push_back({"bfCatch", "bf catch", 24, false, snapFrames(rest, caught, 8)});
  return ch;
}

CharacterDesign playerDead() {
  CharacterDesign ch = player();
  ch.name = "bf-dead";
  ch.image = "characters/bf-dead";
  // Wider and deeper, to the back (right), for the fall; the feet stay where the living
  // player's stand, so the death starts exactly in place.
  ch.frameW = 660;
  ch.frameH = 470;
  ch.anims.clear();
  const FigurePose rest = restPose(true);
  FigurePose shock = rest;
  shock.mouth = Mouth::Oh;
  shock.mouthOpen = 1;
  shock.brow = 1.6;
  shock.stretch = 1.06;
  shock.frontShoulder = 120;
  shock.backShoulder = -130;
  shock.sweat = true;
  FigurePose down = shock;
  down.fall = 80;
  down.eyesX = true;
  down.mouth = Mouth::Grit;
  down.mouthOpen = 0.4;
  down.frontShoulder = 170;
  down.backShoulder = -170;
  down.knee = 10;
  std::vector<FigurePose> first;
  for (int i = 0; i < 6; ++i) first.push_back(lerpPose(rest, shock, ease((i + 1) / 6.0)));
  for (int i = 0; i < 12; ++i) {
    FigurePose f = lerpPose(shock, down, ease((i + 1) / 12.0));
    f.eyesX = i >= 6;
    first.push_back(f);
  }
  for (int i = 0; i < 6; ++i) {
    FigurePose f = down;
    f.fall = 80 - 6 * std::sin(M_PI * (i + 1) / 6.0);
    first.push_back(f);
  }
  ch.anims.push_back({"firstDeath", "bf dies", 24, false, first});
  std::vector<FigurePose> loop;
  for (int i = 0; i < 8; ++i) {
    FigurePose f = down;
    f.dizzy = true;
    f.dizzyPhase = i * 2 * M_PI / 8;
    loop.push_back(f);
  }
  ch.anims.push_back({"deathLoop", "bf dead loop", 24, true, loop});
  FigurePose up = rest;
  up.mouth = Mouth::Open;
  up.mouthOpen = 0.7;
  up.frontShoulder = 125;
  up.frontElbow = 20;
  up.backShoulder = -160;
  up.stretch = 1.08;
  up.eyesClosed = true;
  std::vector<FigurePose> confirm;
  for (int i = 0; i < 14; ++i) {
    FigurePose f = lerpPose(down, up, ease(std::min(1.0, (i + 1) / 6.0)));
    f.eyesX = i < 3;
    f.flash = i < 6 ? 0.2 + 0.12 * i : std::max(0.0, 0.9 - (i - 6) * 0.12);
    confirm.push_back(f);
  }
  ch.anims.push_back({"deathConfirm", "bf retry", 24, false, confirm});
  return ch;
}

// The graphics options' preview dancer: the Flimbo kid idling, so smoothing shows on a
// character at once.
CharacterDesign mumbleton() {
  CharacterDesign ch;
  ch.name = "mumbleton";
  ch.image = "characters/mumbleton";
  ch.icon = "face";
  ch.look = Cast::flimbo();
  ch.facing = -1;
  ch.flipX = true;
  ch.barColour = {90, 170, 210};
  ch.anims.push_back({"idle", "mumbleton idle", 24, false, idleFrames(restPose(false), 12, 10)});
  return ch;
}

CharacterDesign opponent() {
  CharacterDesign ch;
  ch.name = "dad";
  ch.image = "characters/dad";
  ch.icon = "dad";
  ch.look = Cast::opponent();
  ch.facing = 1;
  ch.frameW = 480;
  ch.frameH = 740;
  ch.footX = 240;
  ch.footY = 710;
  ch.position = {0, 60};
  ch.camera = {120, 40};
  ch.barColour = {120, 72, 170};
  ch.singDuration = 6.1;
  const FigurePose rest = restPose(true);
  ch.anims.push_back({"idle", "murk idle", 24, false, idleFrames(rest, 12, 12)});
  addSingAnims(ch, "murk", true, false);
  return ch;
}

CharacterDesign third() {
  CharacterDesign ch;
  ch.name = "gf";
  ch.image = "characters/gf";
  ch.icon = "gf";
  ch.look = Cast::dancer();
  ch.facing = 1;
  ch.frameW = 500;
  ch.frameH = 560;
  ch.footX = 250;
  ch.footY = 548;
  ch.position = {0, 100};
  ch.barColour = {242, 92, 154};
  const FigurePose rest = restPose(false);
  for (int side = 0; side < 2; ++side) {
    std::vector<FigurePose> frames;
    for (int i = 0; i < 12; ++i) {
      // On twos, as the idles are; the last pose is the dance's end.
      const double t = (i - i % 2 + 2) / 12.0;
      const double swing = std::sin(M_PI * t);
      FigurePose f = rest;
      const double s = side == 0 ? -1 : 1;
      f.lean = s * 8 * swing;
      f.bob = 10 * std::sin(M_PI * std::min(1.0, t * 2));
      f.knee = f.bob * 0.7;
      f.hairBounce = -10 * swing;
      // One arm pumps up on each side of the dance.
      f.frontShoulder = side == 0 ? 20 + 20 * swing : 60 + 70 * swing;
      f.frontElbow = side == 0 ? 30 : 20 - 40 * swing;
      f.backShoulder = side == 0 ? -(60 + 100 * swing) : -(20 + 20 * swing);
      f.backElbow = side == 0 ? -(40 - 20 * swing) : -30;
      f.headTilt = 6 * swing;
      f.lookX = s * 0.6;
      f.mouth = Mouth::Smile;
      frames.push_back(f);
    }
    ch.anims.push_back(
        {side == 0 ? "danceLeft" : "danceRight", side == 0 ? "dee dance left" : "dee dance right", 24, false, frames});
  }
  addSingAnims(ch, "dee", false, false);
  FigurePose sad = rest;
  sad.mouth = Mouth::Frown;
  sad.mouthOpen = 0.3;
  sad.brow = 1.2;
  sad.lookY = 0.7;
  sad.headTilt = -10;
  sad.sweat = true;
  ch.anims.push_back({"sad", "dee sad", 24, false, snapFrames(rest, sad, 6)});
  FigurePose cheer = rest;
  cheer.frontShoulder = 130;
  cheer.frontElbow = -25;
  cheer.backShoulder = -165;
  cheer.backElbow = 0;
  cheer.mouth = Mouth::Open;
  cheer.eyesClosed = true;
  cheer.stretch = 1.06;
  ch.anims.push_back({"cheer", "dee cheer", 24, false, snapFrames(rest, cheer, 6)});
  // The passing train's wind: the buns are lifted and flutter while it blows, then drop
  // back into place with a little bounce.
  FigurePose windy = rest;
  windy.lean = -6;
  windy.headTilt = -4;
  windy.brow = -0.4;
  windy.mouth = Mouth::Flat;
  windy.eyesClosed = true;
  std::vector<FigurePose> blow;
  for (int i = 0; i < 8; ++i) {
    FigurePose f = windy;
    f.hairBounce = -(26 + 8 * std::sin(M_PI * i / 2));
    blow.push_back(f);
  }
  ch.anims.push_back({"hairBlow", "dee hair blowing", 24, true, blow});
  std::vector<FigurePose> fall;
  for (int i = 0; i < 10; ++i) {
    const double t = ease((i + 1) / 10.0);
    FigurePose f = lerpPose(windy, rest, t);
    f.hairBounce = -26 * (1 - t) + 6 * std::sin(M_PI * t);
    fall.push_back(f);
  }
  ch.anims.push_back({"hairFall", "dee hair falling", 24, false, fall});
  return ch;
}

// Hard edges for pixel art: every pixel is either fully drawn or empty.
void hardenEdges(Canvas& c) {
  cairo_surface_flush(c.surface());
  for (int y = 0; y < c.height(); ++y) {
    auto* row = reinterpret_cast<uint32_t*>(c.mutableData() + static_cast<size_t>(y) * c.stride());
    for (int x = 0; x < c.width(); ++x) {
      const uint32_t px = row[x], a = px >> 24;
      if (a < 128) {
        row[x] = 0;
        continue;
      }
      auto channel = [&](int shift) { return std::min<uint32_t>(255, ((px >> shift) & 0xFF) * 255 / a) << shift; };
      row[x] = 0xFF000000u | channel(16) | channel(8) | channel(0);
    }
  }
  cairo_surface_mark_dirty(c.surface());
}

// A figure drawn into a frame of the character, at its pixel size when it has one.
Canvas characterFrame(const CharacterDesign& ch, const FigurePose& pose) {
  const int z = std::max(ch.pixelZoom, 1);
  const double k = z > 1 ? ch.pixelSize / z : 1.0;
  Canvas c(static_cast<int>(std::ceil(ch.frameW * k)), static_cast<int>(std::ceil(ch.frameH * k)));
  if (z > 1) {
    cairo_scale(c.cr(), k, k);
    cairo_set_antialias(c.cr(), CAIRO_ANTIALIAS_NONE);
  }
  Figure::draw(c, ch.look, pose, ch.footX, ch.footY, ch.facing);
  if (z > 1) hardenEdges(c);
  return c;
}

// The pixel stages' version of a character: the same poses, drawn small, placed by
// `position` from the pixel stages' spots; the stages frame the camera themselves.
CharacterDesign pixelVersion(CharacterDesign ch, const std::string& name, const std::string& icon,
                             std::array<double, 2> position) {
  ch.name = name;
  ch.icon = icon;
  ch.image = "characters/" + name;
  ch.pixelZoom = 6;
  ch.position = position;
  ch.camera = {0, 0};
  return ch;
}

void writeSheet(const OutputDir& out, const CharacterDesign& ch) {
  SpriteSheet sheet;
  for (const Anim& a : ch.anims)
    for (const FigurePose& pose : a.frames) sheet.addFrame(a.prefix, characterFrame(ch, pose));
  sheet.write(out, "assets/images/" + ch.image);
}

// The character editor's built-in template names this sheet and these prefixes; it has
// no character file of its own.
CharacterDesign templateBaron() {
  CharacterDesign ch = opponent();
  ch.name = "BIGWIG_BARON";
  ch.image = "characters/BIGWIG_BARON";
  ch.look.hat = false;
  ch.look.hair_style = FigureLook::Hair::Tuft;
  ch.look.hair = 0xF2EEE4;
  ch.look.skin = 0xF3C9A8;
  ch.look.top = 0xB02A3A;
  ch.look.bottom = 0x2A2140;
  ch.anims.clear();
  const FigurePose rest = restPose(true);
  ch.anims.push_back({"idle", "Dad idle dance", 24, false, idleFrames(rest, 12, 12)});
  for (int d = 0; d < 4; ++d)
    ch.anims.push_back({"sing" + std::string(kDirName[d]), "Dad Sing Note " + std::string(kDirName[d]), 24, false,
                        snapFrames(rest, singPose(static_cast<Dir>(d), ch.facing, true, false), 4)});
  return ch;
}

void writeCharacter(const OutputDir& out, const CharacterDesign& ch) {
  writeSheet(out, ch);

  json file;
  file["animations"] = json::array();
  // Every animation shares the frame size and the anchor, so smooth characters need no
  // offsets; the entry is still written because miss poses only count when they have one.
  // A blown-up frame grows about its centre and an animation's offset replaces the hitbox's
  // own, so pixel characters carry that shift themselves: the picture covers the hitbox
  // the camera and the stage places go by.
  std::array<double, 2> shift{0, 0};
  if (ch.pixelZoom > 1) {
    const Canvas probe = characterFrame(ch, ch.anims.front().frames.front());
    shift = {-(ch.pixelZoom - 1) / 2.0 * probe.width(), -(ch.pixelZoom - 1) / 2.0 * probe.height()};
  }
  for (const Anim& a : ch.anims) {
    file["animations"].push_back({{"anim", a.anim},
                                  {"name", a.prefix},
                                  {"fps", a.fps},
                                  {"loop", a.loop},
                                  {"indices", json::array()},
                                  {"offsets", shift}});
  }
  file["image"] = ch.image;
  file["scale"] = std::max(ch.pixelZoom, 1);
  file["sing_duration"] = ch.singDuration;
  file["healthicon"] = ch.icon;
  file["position"] = ch.position;
  file["camera_position"] = ch.camera;
  file["flip_x"] = ch.flipX;
  file["no_antialiasing"] = ch.pixelZoom > 1;
  file["healthbar_colors"] = ch.barColour;
  out.writeText("assets/characters/" + ch.name + ".json", file.dump(2) + "\n");
}

void writeIcon(const OutputDir& out, const std::string& name, const FigureLook& look, double scale, double cy,
               int pixelZoom = 1) {
  // A pixel icon is drawn small and hard-edged, then blown up whole pixels at a time.
  const int z = std::max(pixelZoom, 1);
  Canvas small(300 / z, 150 / z);
  if (z > 1) {
    cairo_scale(small.cr(), 1.0 / z, 1.0 / z);
    cairo_set_antialias(small.cr(), CAIRO_ANTIALIAS_NONE);
  }
  for (int face = 0; face < 2; ++face) {
    FigurePose p = restPose(look.mic);
    p.lookX = 0.5;
    if (face == 1) {
      p.mouth = Mouth::Frown;
      p.mouthOpen = 0.5;
      p.brow = 1.5;
      p.sweat = true;
      p.lookY = 0.6;
      p.headTilt = -8;
    } else {
      p.mouth = Mouth::Open;
      p.mouthOpen = 0.45;
    }
    Figure::drawHead(small, look, p, 75 + face * 150, cy, 1, scale);
  }
  if (z == 1) {
    out.writeBytes("assets/images/icons/icon-" + name + ".png", small.png());
    return;
  }
  hardenEdges(small);
  Canvas c(300, 150);
  cairo_scale(c.cr(), z, z);
  cairo_set_source_surface(c.cr(), small.surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(c.cr()), CAIRO_FILTER_NEAREST);
  cairo_paint(c.cr());
  out.writeBytes("assets/images/icons/icon-" + name + ".png", c.png());
}

// The story menu's small version of a character: its idle (or dance) frames under
// idleName and one cheerful pose under confirmName, drawn smaller and facing the week
// list below.
SpriteSheet menuSheet(const CharacterDesign& ch, const std::vector<std::string>& idle, const std::string& idleName,
                      const std::string& confirm, const std::string& confirmName, double scale) {
  constexpr int kW = 330, kH = 360;
  SpriteSheet sheet;
  auto addAnim = [&](const std::string& prefix, const std::string& frameName) {
    for (const Anim& a : ch.anims) {
      if (a.prefix != prefix) continue;
      for (const FigurePose& pose : a.frames) {
        Canvas c(kW, kH);
        cairo_t* cr = c.cr();
        // Room under the feet for the idle's bob.
        cairo_translate(cr, kW / 2.0, kH - 24);
        cairo_scale(cr, scale, scale);
        Figure::draw(c, ch.look, pose, 0, 0, ch.facing);
        sheet.addFrame(frameName, c);
      }
    }
  };
  for (const std::string& prefix : idle) addAnim(prefix, idleName);
  if (!confirm.empty()) addAnim(confirm, confirmName);
  return sheet;
}

void writeMenuCharacter(const OutputDir& out, const CharacterDesign& ch, const std::vector<std::string>& idle,
                        const std::string& confirm, double scale) {
  const std::string idleName = ch.name + " menu idle", confirmName = ch.name + " menu confirm";
  const std::string image = "menu_" + ch.name;
  menuSheet(ch, idle, idleName, confirm, confirmName, scale).write(out, "assets/images/menucharacters/" + image);
  json file;
  file["image"] = image;
  file["scale"] = 1;
  file["position"] = {0, 0};
  file["idle_anim"] = idleName;
  file["confirm_anim"] = confirm.empty() ? idleName : confirmName;
  file["flipX"] = false;
  out.writeText("assets/images/menucharacters/" + ch.name + ".json", file.dump(2) + "\n");
}

}  // namespace

void Characters::generate(const OutputDir& out) {
  writeMenuCharacter(out, player(), {"bf idle"}, "bf hey", 0.78);
  writeMenuCharacter(out, opponent(), {"murk idle"}, "", 0.5);
  // The menu character editor starts on this sheet and prefix.
  menuSheet(opponent(), {"murk idle"}, "M Dad Idle", "", "", 0.5).write(out, "assets/images/menucharacters/Menu_Dad");
  writeMenuCharacter(out, third(), {"dee dance left", "dee dance right"}, "dee cheer", 0.62);
  writeCharacter(out, player());
  writeCharacter(out, playerDead());
  writeCharacter(out, opponent());
  writeCharacter(out, third());
  writeCharacter(out, mumbleton());
  // The pixel stages' cast.
  // The pixel stages' cast: feet on the lower pavement, the speaker box between.
  const std::array<double, 2> playerSpot{-164, 86}, opponentSpot{-118, 103};
  writeCharacter(out, pixelVersion(player(), "bf-pixel", "bf-pixel", playerSpot));
  writeCharacter(out, pixelVersion(playerDead(), "bf-pixel-dead", "bf-pixel", playerSpot));
  writeCharacter(out, pixelVersion(third(), "gf-pixel", "gf", {-185, -153}));
  writeCharacter(out, pixelVersion(opponent(), "dovrin", "dovrin-pixel", opponentSpot));
  CharacterDesign evil = pixelVersion(opponent(), "dovrin-evil", "dovrin-pixel", opponentSpot);
  // The school gone wrong: the same elder, pale and in a blood-red coat.
  evil.look.skin = 0xC9C3B8;
  evil.look.top = 0x8A1E2E;
  evil.look.bottom = 0x3A0F18;
  evil.look.accent = 0xFF3A3A;
  evil.barColour = {200, 40, 60};
  writeCharacter(out, evil);
  writeSheet(out, templateBaron());
  writeIcon(out, "bf", Cast::player(), 0.95, 88);
  writeIcon(out, "dad", Cast::opponent(), 0.74, 98);
  writeIcon(out, "gf", Cast::dancer(), 0.82, 86);
  writeIcon(out, "bf-pixel", Cast::player(), 0.95, 88, 5);
  writeIcon(out, "dovrin-pixel", Cast::opponent(), 0.74, 98, 5);
  // The stand-in for characters without an icon: a plain round face in the same style.
  FigureLook face;
  face.skin = 0xD8D4E6;
  face.hair_style = FigureLook::Hair::Bald;
  face.headR = 58;
  writeIcon(out, "face", face, 1.0, 78);
}

}  // namespace contentgen
