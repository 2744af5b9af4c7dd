/*
 * Builds a receptor sprite from a skin and switches its animation and colouring together. The
 * constructor sets the lane, then set_texture stores the skin and calls reloadNote, which defines
 * the same animation names from either a pixel grid or an atlas, so playAnim works alike on both.
 * The constructor starts no animation; postAddedToGroup plays "static" and moves the sprite to its
 * lane. After that, update counts resetAnim down and returns the receptor to "static".
 */
#include "objects/StrumNote.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "objects/Note.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"

namespace objects {

using runtime::Dynamic;

namespace {

const char* const kDirections[] = {"LEFT", "DOWN", "UP", "RIGHT"};
const char* const kWords[] = {"left", "down", "up", "right"};

}  // namespace

StrumNote::StrumNote(double x, double y, int noteData, int player) : FlxSprite(x, y) {
  rgbShader = runtime::make<shaders::RGBShaderReference>(this, Note::initializeGlobalRGBShader(noteData));
  rgbShader->set_enabled(false);
  // The shader is already off here, and playAnim leaves it alone while this flag is false, so such
  // a chart keeps its receptors uncoloured.
  if (PlayStateLink::songField("disableNoteRGB").truthy()) useRGBShader = false;
  int colors[3];
  if (Note::laneColors(noteData, colors)) {
    rgbShader->set_r(colors[0]);
    rgbShader->set_g(colors[1]);
    rgbShader->set_b(colors[2]);
  }
  this->player = player;
  // reloadNote picks its frames from this field, so it must be set before set_texture, or each
  // receptor would load as lane 0.
  this->noteData = noteData;

  Dynamic chartSkin = PlayStateLink::songField("arrowSkin");
  // A skin name of one character or none counts as unset and gives the default skin.
  std::string skin =
      chartSkin.isString() && chartSkin.toString().size() > 1 ? chartSkin.toString() : Note::defaultNoteSkin;
  const std::string postfix = Note::getNoteSkinPostfix();
  if (backend::Paths::fileExists("images/" + skin + postfix + ".png", "IMAGE")) skin += postfix;
  set_texture(skin);
  scrollFactor->set(0, 0);
}

void StrumNote::directionCosSin(double& c, double& s) const {
  // Comparing bits lets a NaN direction match itself and tells 0 from -0, which == would not do.
  if (!cosSinKnown_ || std::bit_cast<std::uint64_t>(direction) != std::bit_cast<std::uint64_t>(cosSinOf_)) {
    const double angleDir = direction * M_PI / 180;
    cos_ = std::cos(angleDir);
    sin_ = std::sin(angleDir);
    cosSinOf_ = direction;
    cosSinKnown_ = true;
  }
  c = cos_;
  s = sin_;
}

StrumNote::~StrumNote() {
  if (rgbShader) rgbShader->detachOwner();
}

std::string StrumNote::set_texture(const std::string& value) {
  if (texture_.isString() && texture_.toString() == value) return value;
  texture_ = Dynamic(value);
  reloadNote();
  return value;
}

void StrumNote::reloadNote() {
  std::string playing = animation->curAnim() ? animation->curAnim()->name : std::string();
  const std::string skin = texture_.isNull() ? std::string() : texture_.toString();
  // Folds the note data into 0 to 3: 6 gives 2 and -1 gives 1.
  const int lane = std::abs(noteData) % 4;
  if (PlayStateLink::isPixelStage()) {
    Dynamic graphic = backend::Paths::image("pixelUI/" + skin);
    auto* g = graphic.as<flixel::graphics::FlxGraphic>();
    // The sheet is cut into 4 columns and 5 rows, so 68 by 85 pixels gives frames of 17 by 17.
    // Adding 4 to a frame number moves down one row: lane 2 is pressed with frames 6 and 10.
    const double w = (g ? g->width() : 0) * 0.25;
    const double h = (g ? g->height() : 0) / 5.0;
    loadGraphic(graphic, true, int(std::floor(w)), int(std::floor(h)));
    antialiasing = false;
    setGraphicSize(int(getWidth() * PlayStateLink::daPixelZoom()));
    animation->add("green", {6});
    animation->add("red", {7});
    animation->add("blue", {5});
    animation->add("purple", {4});
    animation->add("static", {lane});
    animation->add("pressed", {lane + 4, lane + 8}, 12, false);
    animation->add("confirm", {lane + 12, lane + 16}, lane == 2 ? 12 : 24, false);
  } else {
    Dynamic frames = backend::Paths::getSparrowAtlas(skin);
    if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
      setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
    animation->addByPrefix("green", "arrowUP");
    animation->addByPrefix("blue", "arrowDOWN");
    animation->addByPrefix("purple", "arrowLEFT");
    animation->addByPrefix("red", "arrowRIGHT");
    antialiasing = PlayStateLink::setting("antialiasing").truthy();
    setGraphicSize(int(getWidth() * 0.7));
    animation->addByPrefix("static", std::string("arrow") + kDirections[lane]);
    animation->addByPrefix("pressed", std::string(kWords[lane]) + " press", 24, false);
    animation->addByPrefix("confirm", std::string(kWords[lane]) + " confirm", 24, false);
  }
  updateHitbox();
  // The animations were just redefined, so the one that was playing is started again by name; a
  // first load has none.
  if (!playing.empty()) playAnim(playing, true);
}

void StrumNote::playAnim(const std::string& name, bool force) {
  animation->play(name, force);
  auto* anim = animation->curAnim();
  if (anim) {
    centerOffsets();
    origin->set(frameWidth / 2.0, frameHeight / 2.0);
  }
  if (useRGBShader) rgbShader->set_enabled(anim && anim->name != "static");
}

void StrumNote::postAddedToGroup() {
  playAnim("static");
  // These shifts add to x, so a second call would move the receptor again. With a game width of
  // 1280, player 1 and note data 2 add two swagWidth, 50 and 640.
  x += Note::swagWidth * noteData;
  x += 50;
  x += (flixel::FlxG::width / 2.0) * player;
  ID = noteData;
}

void StrumNote::update(double elapsed) {
  if (resetAnim > 0) {
    resetAnim -= elapsed;
    if (resetAnim <= 0) {
      playAnim("static");
      resetAnim = 0;
    }
  }
  FlxSprite::update(elapsed);
}

}  // namespace objects

VORTA_REGISTER(objects::StrumNote, "objects.StrumNote", flixel::FlxSprite) {
  using objects::StrumNote;
  using runtime::Dynamic;
  // Writing "texture" by name goes through set_texture, so a new skin reloads the sprite; null is
  // taken as empty text.
  b.ctor<double, double, int, int>()
      .field("rgbShader", &StrumNote::rgbShader)
      .field("resetAnim", &StrumNote::resetAnim)
      .field("noteData", &StrumNote::noteData)
      .field("direction", &StrumNote::direction)
      .field("downScroll", &StrumNote::downScroll)
      .field("sustainReduce", &StrumNote::sustainReduce)
      .field("player", &StrumNote::player)
      .prop(
          "texture", [](StrumNote& s) { return s.getTexture(); },
          [](StrumNote& s, const runtime::Dynamic& v) { s.set_texture(v.isNull() ? "" : v.toString()); })
      .field("useRGBShader", &StrumNote::useRGBShader)
      .method("playAnim", [](StrumNote& s, std::string name, bool force) { s.playAnim(name, force); })
      .method("postAddedToGroup", &StrumNote::postAddedToGroup)
      .method("reloadNote", &StrumNote::reloadNote)
      .method("set_texture", &StrumNote::set_texture);
}
