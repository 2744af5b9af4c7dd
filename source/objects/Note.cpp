/*
 * Builds the notes of a song, judges whether they can be hit and places them along their strum.
 * The constructor loads the skin, attaches the lane's palette, links the note to the one before it
 * and reshapes that one if both are hold pieces. During play, update sets the hit flags from the
 * song position, followStrumNote computes the place on screen, and clipToStrumNote then cuts a
 * held piece using that place, so it has to run last. Lane palettes, colour words and the last
 * skin found are static and shared between notes, while splash settings stay shared until a note
 * needs its own record.
 */
#include "objects/Note.h"

#include <cmath>
#include <set>

#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/NoteTypesConfig.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxRect.h"
#include "objects/NoteBatch.h"
#include "objects/PlayStateLink.h"
#include "objects/StrumNote.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"

namespace objects {

using runtime::Dynamic;

// Indexed by lane. Slots are filled when a lane is first asked for, so an entry can be empty.
runtime::Ref<Note::PaletteList> Note::globalRgbShaders = runtime::make<Note::PaletteList>();
// The width of one lane: 160 * 0.7 = 112 pixels.
double Note::swagWidth = 160 * 0.7;
runtime::Ref<runtime::ArrayBase> Note::colArray = backend::Records::stringList({"purple", "blue", "green", "red"});
std::string Note::defaultNoteSkin = "noteSkins/NOTE_assets";
// The last skin name whose picture was found, postfix included; it spares reloadNote a file lookup
// for each note.
Dynamic Note::_lastValidChecked;

// A fresh launch has made no lane palettes.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  Note::globalRgbShaders = runtime::make<Note::PaletteList>();
  Note::_lastValidChecked = Dynamic();
});

namespace {

// Note-type files may set the type of the note they apply to; past this depth the
// chain of types naming each other is cut.
constexpr int kMaxTypeDepth = 8;

bool truthySetting(const char* name) { return NoteBatch::setting(name).truthy(); }

// `disableNoteRGB` of the chart record.
bool chartDisablesRGB() { return NoteBatch::songField("disableNoteRGB").truthy(); }

// The splash settings of a new note. A chart makes a great many notes: the record is
// built in one go, from names made once.
runtime::Ref<runtime::Anon> newSplashData() {
  // The order matters: the record below picks its names by index.
  static const runtime::String kKeys[] = {
      "disabled", "texture", "useGlobalShader", "useRGBShader", "antialiasing", "r", "g", "b", "a"};
  return runtime::make<runtime::Anon>(
      std::vector<std::pair<runtime::String, Dynamic>>{{kKeys[0], Dynamic(false)},
                                                       {kKeys[1], Dynamic()},
                                                       {kKeys[2], Dynamic(false)},
                                                       {kKeys[3], Dynamic(!chartDisablesRGB())},
                                                       {kKeys[4], Dynamic(!PlayStateLink::isPixelStage())},
                                                       {kKeys[5], Dynamic(-1)},
                                                       {kKeys[6], Dynamic(-1)},
                                                       {kKeys[7], Dynamic(-1)},
                                                       {kKeys[8], NoteBatch::setting("splashAlpha")}});
}

}  // namespace

// The lane wraps at four and then at the length of the list, so negative lanes work too: -1
// becomes 3, "red" in the default list. With a list of two words lane 3 gives index 1. A missing
// or empty list gives an empty word.
std::string Note::colorWord(int lane) {
  int n = colArray ? colArray->length() : 0;
  if (n == 0) return "";
  const int i = ((lane % 4) + 4) % 4 % n;
  // Asked several times for every note: the word is copied from a list of words as it
  // is, without going through a script value.
  if (auto* words = dynamic_cast<runtime::TypedArray<std::string>*>(colArray.get())) return words->items[size_t(i)];
  return colArray->at(i).toString();
}

bool Note::laneColors(int lane, int out[3]) { return NoteBatch::laneColors(lane, out); }

// The order of the steps matters: the lane and the hold flag have to be set before the skin loads,
// because both decide which frames and animations are made. A lane of -1 or below gets neither
// skin nor palette.
Note::Note(double strumTime, int noteData, Note* prevNote, bool sustainNote, bool inEditor, const Dynamic& createdFrom)
    : FlxSprite(0, 0), splashShared_(NoteBatch::sharedRecord(newSplashData)) {
  // A note starts with either a shared splash record or one of its own, not both.
  if (!splashShared_) splashData_ = newSplashData();
  const bool pixel = PlayStateLink::isPixelStage();
  antialiasing = truthySetting("antialiasing");

  // Used further down only to read songSpeed, by which a preceding hold piece is stretched.
  Dynamic creator = createdFrom.isNull() ? PlayStateLink::instance() : createdFrom;
  // A note without a predecessor points to itself, so the code below can use the link without a
  // null check.
  this->prevNote = prevNote ? prevNote : this;
  isSustainNote = sustainNote;
  this->inEditor = inEditor;
  // Switches off Flixel's own velocity motion; followStrumNote sets the position instead.
  moves = false;

  x += (truthySetting("middleScroll") ? PlayStateLink::strumXMiddleScroll() : PlayStateLink::strumX()) + 50;
  y -= 2000;
  this->strumTime = strumTime;
  // The player's offset shifts notes in play, while the editor keeps the charted time.
  if (!inEditor) this->strumTime += NoteBatch::setting("noteOffset").toInt();

  this->noteData = noteData;
  if (noteData > -1) {
    // Naming no texture makes reloadNote choose the chart's skin or the default one.
    set_texture("");
    rgbShader = runtime::make<shaders::RGBShaderReference>(this, initializeGlobalRGBShader(noteData));
    if (chartDisablesRGB()) rgbShader->set_enabled(false);
    x += swagWidth * noteData;
    // colorWord would wrap a lane past the end of the list, but such a lane starts no animation
    // here.
    if (!isSustainNote && noteData < colArray->length()) animation->play(colorWord(noteData) + "Scroll");
  }

  Note* previous = this->prevNote.get();
  previous->nextNote = this;

  if (isSustainNote) {
    setAlpha(0.6);
    multAlpha = 0.6;
    hitsoundDisabled = true;
    if (truthySetting("downScroll")) flipY = true;
    // Half the width is added before the end piece's frame is chosen and half the new width taken
    // off after, so the piece stays centred in its lane. A width going from 50 to 36 leaves a
    // shift of 25 - 18 = 7.
    offsetX += getWidth() / 2;
    copyAngle = false;
    animation->play(colorWord(noteData) + "holdend");
    updateHitbox();
    offsetX -= getWidth() / 2;
    if (pixel) offsetX += 30;

    // Every hold piece starts out as an end piece. Once another follows it, the earlier one turns
    // into a middle piece and is stretched to reach the next. With a stepCrochet of 150 and a
    // songSpeed of 2 its vertical scale grows by 1.5 * 1.05 * 2 = 3.15.
    if (previous->isSustainNote) {
      previous->animation->play(colorWord(previous->noteData) + "hold");
      previous->scale->y *= backend::Conductor::stepCrochet / 100 * 1.05;
      Dynamic speed = backend::Records::get(creator, "songSpeed");
      if (!speed.isNull()) previous->scale->y *= speed.toFloat();
      if (pixel) {
        previous->scale->y *= 1.19;
        // The height is that of the new piece, not of the one being stretched; zero is skipped
        // because it would divide by zero.
        if (getHeight() != 0) previous->scale->y *= 6 / getHeight();
      }
      previous->updateHitbox();
    }
    if (pixel) {
      scale->y *= PlayStateLink::daPixelZoom();
      updateHitbox();
    }
    // Closes the early side of the hit window in update: a hold piece can't be hit ahead of its
    // time.
    earlyHitMult = 0;
  } else {
    centerOffsets();
    origin->set(frameWidth / 2.0, frameHeight / 2.0);
  }
  x += offsetX;
}

Note::~Note() {
  // The shader reference was made with a plain pointer to this note and may be held elsewhere, by
  // a script for one, so it has to let go of its owner here.
  if (rgbShader) rgbShader->detachOwner();
}

// Returns the lane's shared palette, making it on first request. Asking for lane 5 of an empty
// list grows it to six entries and fills only the last; the others wait for their own request. If
// no colours are known for the lane, the new palette keeps its initial ones.
runtime::Ref<shaders::RGBPalette> Note::initializeGlobalRGBShader(int noteData) {
  // A negative lane has no slot in the shared list; it gets a palette of its own.
  if (noteData < 0) return runtime::make<shaders::RGBPalette>();
  auto& list = globalRgbShaders->items;
  if (noteData >= static_cast<int>(list.size()) || !list[size_t(noteData)]) {
    auto palette = runtime::make<shaders::RGBPalette>();
    if (noteData >= static_cast<int>(list.size())) list.resize(size_t(noteData) + 1);
    list[size_t(noteData)] = palette;
    int colors[3];
    if (laneColors(noteData, colors)) {
      palette->set_r(colors[0]);
      palette->set_g(colors[1]);
      palette->set_b(colors[2]);
    }
  }
  return list[size_t(noteData)];
}

// Puts the lane's colours back on the note. Without a shader, a valid lane or known colours it
// changes nothing.
void Note::defaultRGB() {
  int colors[3];
  if (!rgbShader || noteData < 0 || !laneColors(noteData, colors)) return;
  // A note still on its lane's palette, which holds the lane's colours as it does, has
  // nothing to write once an earlier note of the batch wrote them.
  const shaders::RGBPalette* palette = rgbShader->parent.get();
  const bool asTheLane = palette && palette == rgbShader->_original.get() && rgbShader->r == colors[0] &&
                         rgbShader->g == colors[1] && rgbShader->b == colors[2] && palette->r == colors[0] &&
                         palette->g == colors[1] && palette->b == colors[2];
  // asTheLane comes first, so the batch is asked only about a note whose colours and palette both
  // match the lane; a recoloured note goes on to be written.
  if (asTheLane && NoteBatch::paletteWritten(noteData, palette)) return;
  rgbShader->set_r(colors[0]);
  rgbShader->set_g(colors[1]);
  rgbShader->set_b(colors[2]);
}

// The caller gets a record it may change, so a shared one is first replaced by a copy belonging to
// this note alone. Code that only sets one field should use setSplashField, which can keep the
// sharing.
const runtime::Ref<runtime::Anon>& Note::getNoteSplashData() {
  if (splashShared_) {
    splashData_ = runtime::make<runtime::Anon>(splashShared_->entries());
    splashShared_.reset();
  }
  return splashData_;
}

void Note::setNoteSplashData(runtime::Ref<runtime::Anon> data) {
  splashShared_.reset();
  splashData_ = std::move(data);
}

// Tries to move to another shared record that has the new value and falls back to a private copy
// if there is none. A note whose record was set to null ignores the write.
void Note::setSplashField(std::string_view name, const Dynamic& value) {
  if (splashShared_) {
    if (auto shared = NoteBatch::sharedWith(splashShared_, name, value)) {
      splashShared_ = shared;
      return;
    }
  }
  if (auto& data = getNoteSplashData()) data->setField(name, value);
}

// Splash texture and colours are reset even when the type stays the same; the rest runs only for a
// new type on a note with a lane. Settings applied here can set the type again and re-enter this
// method. noteType_ is stored last, so the equality test can't stop such a loop and typeDepth_
// does: eight nested calls run and the ninth is cut. The outermost call also stores its value
// last, so its type is the one that remains.
std::string Note::set_noteType(const std::string& value) {
  Dynamic chart = PlayStateLink::song();
  setSplashField("texture", chart.isNull() ? Dynamic("noteSplashes") : NoteBatch::songField("splashSkin"));
  defaultRGB();
  if (noteData < 0 || (noteType_.isString() && noteType_.toString() == value)) return value;
  if (typeDepth_ >= kMaxTypeDepth) {
    runtime::trace("Note type \"" + value + "\" is set from its own settings too often; the chain stops here");
    return value;
  }
  ++typeDepth_;
  if (value == "Alt Animation") {
    animSuffix = "-alt";
  } else if (value == "GF Sing") {
    gfNote = true;
  } else if (value == "Hurt Note") {
    // Reads mustPress as it is now, so the side of the note has to be decided before its type is
    // set.
    ignoreNote = mustPress;
    if (rgbShader) {
      // These replace the lane colours that defaultRGB wrote a moment ago, which is why the reset
      // comes first.
      rgbShader->set_r(int(0xFF101010));
      rgbShader->set_g(int(0xFFFF0000));
      rgbShader->set_b(int(0xFF990022));
    }
    setSplashField("r", Dynamic(int(0xFFFF0000)));
    setSplashField("g", Dynamic(int(0xFF101010)));
    setSplashField("texture", Dynamic("noteSplashes/noteSplashes-electric"));
    lowPriority = true;
    missHealth = isSustainNote ? 0.25 : 0.1;
    hitCausesMiss = true;
    hitsound = "cancelMenu";
    hitsoundChartEditor = false;
  } else if (value == "No Animation") {
    noAnimation = true;
    noMissAnimation = true;
  }
  // Runs after the built-in types, so settings from a file can override what they set. Names
  // shorter than two characters are not looked up.
  if (value.size() > 1) backend::NoteTypesConfig::applyNoteTypeData(Dynamic(this), value);
  // The result is dropped: the call only requests a custom hit sound ahead of its first use, and
  // not when hit sounds are muted.
  if (hitsound != "hitsound" && NoteBatch::setting("hitsoundVolume").toFloat() > 0) backend::Paths::sound(hitsound);
  noteType_ = Dynamic(value);
  --typeDepth_;
  return value;
}

// Scales by the ratio of new to old, so repeated changes don't pile up: going from 1 to 1.5 and
// then to 3 stretches by 1.5 and by 2, three times in all. An old value of zero has no ratio and
// leaves the size alone.
double Note::set_multSpeed(double value) {
  if (multSpeed_ != 0) resizeByRatio(value / multSpeed_);
  multSpeed_ = value;
  return value;
}

void Note::resizeByRatio(double ratio) {
  auto* anim = animation->curAnim();
  // Only middle pieces stretch. End pieces, whose animation names finish in "end", keep their
  // shape, as do ordinary notes.
  if (!isSustainNote || !anim || anim->name.ends_with("end")) return;
  scale->y *= ratio;
  updateHitbox();
}

void Note::update(double elapsed) {
  FlxSprite::update(elapsed);
  const double now = backend::Conductor::songPosition;
  const double zone = backend::Conductor::safeZoneOffset;
  if (mustPress) {
    // Both limits are exclusive. With a zone of 160, multipliers of 1 and the song at 1000, times
    // between 840 and 1160 can be hit.
    canBeHit = strumTime > now - zone * lateHitMult && strumTime < now + zone * earlyHitMult;
    // Uses the full zone without lateHitMult. With a multiplier of 0.5 and a zone of 160, a note
    // can no longer be hit 80 after its time but counts as too late only past 160.
    if (strumTime < now - zone && !wasGoodHit) tooLate = true;
  } else {
    canBeHit = false;
    // Notes of the other side count as hit once their time comes. A hold piece may go earlier,
    // after its predecessor was hit, but only if its earlyHitMult was raised above the zero set by
    // the constructor.
    if (strumTime < now + zone * earlyHitMult) {
      if ((isSustainNote && previous()->wasGoodHit) || strumTime <= now) wasGoodHit = true;
    }
  }
  // Only lowers the alpha. followStrumNote writes it again while copyAlpha is set, so the later of
  // the two calls decides.
  if (tooLate && !inEditor && getAlpha() > 0.3) setAlpha(0.3);
}

void Note::followStrumNote(StrumNote* strum, double stepCrochet, double songSpeed) {
  if (!strum) return;
  const double now = backend::Conductor::songPosition;
  // A note due in 200 at songSpeed 2 and multSpeed 1 gives 0.45 * -200 * 2 = -180. The sign is
  // turned for upward scrolling, which puts it 180 further along the strum's direction; with
  // downScroll it stays on the opposite side.
  distance = 0.45 * (now - strumTime) * songSpeed * multSpeed_;
  if (!strum->downScroll) distance = -distance;
  double dirCos, dirSin;
  strum->directionCosSin(dirCos, dirSin);
  // A direction of 90 is the neutral one and adds no rotation.
  if (copyAngle) angle = strum->direction - 90 + strum->angle + offsetAngle;
  if (copyAlpha) setAlpha(strum->getAlpha() * multAlpha);
  if (copyX) x = strum->x + offsetX + dirCos * distance;
  if (copyY) {
    y = strum->y + offsetY + correctionOffset + dirSin * distance;
    if (strum->downScroll && isSustainNote) {
      if (PlayStateLink::isPixelStage()) y -= PlayStateLink::daPixelZoom() * 9.5;
      // y is the top edge, so the piece is raised until its bottom edge lies half a lane, 56
      // pixels, below the point computed above. A piece 100 high moves up by 44.
      y -= (frameHeight * scale->y) - (swagWidth * 0.5);
    }
  }
}

// Hides the part of a held piece that has passed the middle of the strum. It reads y, so
// followStrumNote has to have placed the note for this frame.
void Note::clipToStrumNote(StrumNote* strum) {
  if (!strum) return;
  const double center = strum->y + offsetY + swagWidth * 0.5;
  // A player's piece counts as held when it was hit itself, or when its predecessor was and this
  // one is outside its hit window. On the other side, every piece not ignored is held.
  const bool held = mustPress ? (wasGoodHit || (previous()->wasGoodHit && !canBeHit)) : !ignoreNote;
  if (!isSustainNote || !held) return;
  runtime::Ref<flixel::math::FlxRect> rect(getClipRect());
  if (!rect) rect = runtime::make<flixel::math::FlxRect>(0, 0, frameWidth, frameHeight);
  // A flat sprite has no height to cut; leave its rectangle as it is.
  const double sy = scale->y;
  if (strum->downScroll) {
    if (y - offset->y * sy + getHeight() >= center && sy != 0) {
      rect->width = frameWidth;
      // The rectangle is in unscaled frame pixels, hence the division. With center 156, y 100, a
      // scale of 2 and a frame 44 high, 28 rows stay, counted from the bottom of the frame, so the
      // rectangle starts at row 16.
      rect->height = (center - y) / sy;
      rect->y = frameHeight - rect->height;
    }
  } else if (y + offset->y * sy <= center && sy != 0 && scale->x != 0) {
    // Here the cut is at the top: with center 156, y 100 and a scale of 2, the first 28 rows of
    // the frame are hidden.
    rect->y = (center - y) / sy;
    rect->width = getWidth() / scale->x;
    rect->height = getHeight() / sy - rect->y;
  }
  // Assigned even when it is the same object, because Flixel applies a clip rectangle on
  // assignment and not when its fields change.
  setClipRect(rect.get());
}

std::string Note::getNoteSkinPostfix() { return NoteBatch::optionPostfix("noteSkin"); }

std::string Note::set_texture(const std::string& value) {
  // Assigning the current texture again loads nothing; call reloadNote directly to force a reload.
  if (texture_.isString() && texture_.toString() == value) return value;
  reloadNote(value);
  texture_ = Dynamic(value);
  return value;
}

// Loads the skin and rebuilds the animations, keeping the running animation and the stretch of a
// hold piece. A named texture wins, then the chart's arrowSkin, then the default skin. The postfix
// argument is not added to the chart's skin.
void Note::reloadNote(const std::string& texture, const std::string& postfix) {
  std::string baseSkin = texture + postfix;
  if (texture.empty()) {
    Dynamic chartSkin = NoteBatch::songField("arrowSkin");
    baseSkin = chartSkin.isString() ? chartSkin.toString() : std::string();
    if (baseSkin.empty()) baseSkin = defaultNoteSkin + postfix;
  }
  // Saved before the frames are replaced, since loading discards the animations; the same one is
  // started again at the end.
  std::string playing = animation->getName();
  const double lastScaleY = scale->y;
  const bool pixel = PlayStateLink::isPixelStage();

  // The skin with the option's postfix when that picture exists (the last one found is
  // remembered: every note of a chart asks for the same).
  std::string optionPostfix = getNoteSkinPostfix();
  std::string skin = baseSkin + optionPostfix;
  const bool checked = _lastValidChecked.isString() && _lastValidChecked.asString().view() == skin;
  const char* folder = pixel ? "pixelUI/" : "";
  if (checked || backend::Paths::fileExists(std::string("images/") + folder + skin + ".png", "IMAGE")) {
    if (!checked) _lastValidChecked = Dynamic(skin);
  } else {
    // Cleared as well as skin, because the pixel branch builds its path from baseSkin and this
    // postfix.
    optionPostfix.clear();
    skin = baseSkin;
  }

  if (pixel) {
    const double zoom = PlayStateLink::daPixelZoom();
    Dynamic graphic = backend::Paths::image("pixelUI/" + baseSkin + (isSustainNote ? "ENDS" : "") + optionPostfix);
    auto* g = graphic.as<flixel::graphics::FlxGraphic>();
    const int w = g ? g->width() : 0;
    const int h = g ? g->height() : 0;
    if (isSustainNote) {
      // A pixel sheet has four columns, one per lane. Hold sheets have two rows and note sheets
      // five, so a note sheet of 68 by 85 gives frames of 17 by 17.
      loadGraphic(graphic, true, int(std::floor(w * 0.25)), int(std::floor(h * 0.5)));
      originalHeight = h * 0.5;
    } else {
      loadGraphic(graphic, true, int(std::floor(w * 0.25)), int(std::floor(h / 5.0)));
    }
    setGraphicSize(int(getWidth() * zoom));
    loadPixelNoteAnims();
    antialiasing = false;
    if (isSustainNote) {
      // Takes back the shift of the previous load before applying the new one, so reloading
      // doesn't push the note sideways a little more each time. A width of 9 at zoom 6 gives (9 -
      // 7) * 3 = 6.
      offsetX += _lastNoteOffX;
      _lastNoteOffX = (getWidth() - 7) * (zoom * 0.5);
      offsetX -= _lastNoteOffX;
    }
  } else {
    Dynamic frames = NoteBatch::sheetFrames(skin);
    if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
      setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
    loadNoteAnims();
    if (!isSustainNote) {
      centerOffsets();
      origin->set(frameWidth / 2.0, frameHeight / 2.0);
    }
  }
  // Sizing the graphic overwrote the vertical scale, which for a hold piece carries its stretched
  // length. The hitbox is updated afterwards so that it matches.
  if (isSustainNote) scale->y = lastScaleY;
  updateHitbox();
  if (!playing.empty()) animation->play(playing, true);
}

void Note::loadNoteAnims() {
  const std::string c = colorWord(noteData);
  if (isSustainNote) {
    // Old sheets name the first lane's end piece with this misspelling; a sheet without it
    // is told once, not once per hold piece.
    if (NoteBatch::hasFramePrefix(getFrames(), "pruple end hold")) {
      NoteBatch::addByPrefix(*this, "purpleholdend", "pruple end hold", 24, true);
    } else {
      static std::set<std::string> told;
      auto* frames = getFrames();
      const std::string sheet = frames && frames->parent ? frames->parent->key : std::string();
      // insert reports true only the first time a sheet name is added, so the set limits the
      // message to one per sheet for the whole run.
      if (told.insert(sheet).second)
        runtime::trace("the note sheet \"" + sheet + "\" has no \"pruple end hold\" frames");
    }
    NoteBatch::addByPrefix(*this, c + "holdend", c + " hold end", 24, true);
    NoteBatch::addByPrefix(*this, c + "hold", c + " hold piece", 24, true);
  } else {
    // The "0" is the first digit of the frame number. Without it the prefix would also match the
    // hold frames, such as "purple hold piece".
    NoteBatch::addByPrefix(*this, c + "Scroll", c + "0");
  }
  // Brings a frame 160 wide to 112, the width of a lane.
  setGraphicSize(int(getWidth() * 0.7));
  updateHitbox();
}

// Frames are numbered row by row, four to a row, so adding 4 selects the same lane one row down.
// Lane 1 uses frame 5 for a note or an end piece and frame 1 for a middle piece.
void Note::loadPixelNoteAnims() {
  const std::string c = colorWord(noteData);
  if (isSustainNote) {
    animation->add(c + "holdend", {noteData + 4}, 24, true);
    animation->add(c + "hold", {noteData}, 24, true);
  } else {
    animation->add(c + "Scroll", {noteData + 4}, 24, true);
  }
}

// Neighbours hold each other and a first note holds itself, so the links are dropped by hand. Only
// this note's side is cleared. The tail list is emptied in place, which anyone else holding that
// list will see.
void Note::unlink() {
  prevNote.reset();
  nextNote.reset();
  parent.reset();
  if (tail_.peek()) tail_.peek()->items.clear();
}

void Note::destroy() {
  FlxSprite::destroy();
  unlink();
  // Shared by all notes: the next one to load a skin checks the file again.
  _lastValidChecked = Dynamic("");
}

}  // namespace objects

// Exposes the class to scripts under these names. Members whose assignment has effects, such as
// noteType, texture and multSpeed, are properties, so a script's write goes through the setter.
// For noteType and texture a null is turned into an empty string first.
VORTA_REGISTER(objects::Note, "objects.Note", flixel::FlxSprite) {
  using objects::Note;
  using objects::StrumNote;
  using runtime::Args;
  using runtime::Dynamic;
  b.ctor<double, int, Note*, bool, bool, const Dynamic&>(
       runtime::arg("strumTime"), runtime::arg("noteData"), runtime::arg("prevNote") = nullptr,
       runtime::arg("sustainNote") = false, runtime::arg("inEditor") = false, runtime::arg("createdFrom") = nullptr)
      .staticField("globalRgbShaders", &Note::globalRgbShaders)
      .constant("SUSTAIN_SIZE", Dynamic(Note::SUSTAIN_SIZE))
      .staticField("swagWidth", &Note::swagWidth)
      .staticField("colArray", &Note::colArray)
      .staticField("defaultNoteSkin", &Note::defaultNoteSkin)
      .staticField("_lastValidChecked", &Note::_lastValidChecked)
      .staticMethod("initializeGlobalRGBShader", [](int lane) { return Note::initializeGlobalRGBShader(lane); })
      .staticMethod("getNoteSkinPostfix", &Note::getNoteSkinPostfix)
      .prop("extraData", &Note::getExtraData,
            [](Note& n, runtime::Ref<runtime::haxe::ds::StringMap> map) { n.setExtraData(std::move(map)); })
      .field("strumTime", &Note::strumTime)
      .field("mustPress", &Note::mustPress)
      .field("noteData", &Note::noteData)
      .field("canBeHit", &Note::canBeHit)
      .field("tooLate", &Note::tooLate)
      .field("wasGoodHit", &Note::wasGoodHit)
      .field("ignoreNote", &Note::ignoreNote)
      .field("hitByOpponent", &Note::hitByOpponent)
      .field("noteWasHit", &Note::noteWasHit)
      .field("prevNote", &Note::prevNote)
      .field("nextNote", &Note::nextNote)
      .field("spawned", &Note::spawned)
      .prop("tail", &Note::getTail, [](Note& n, runtime::Ref<Note::NoteList> list) { n.setTail(std::move(list)); })
      .field("parent", &Note::parent)
      .field("blockHit", &Note::blockHit)
      .field("sustainLength", &Note::sustainLength)
      .field("isSustainNote", &Note::isSustainNote)
      .prop(
          "noteType", [](Note& n) { return n.noteType_; },
          [](Note& n, const Dynamic& v) { n.set_noteType(v.isNull() ? std::string() : v.toString()); })
      .field("eventName", &Note::eventName)
      .field("eventLength", &Note::eventLength)
      .field("eventVal1", &Note::eventVal1)
      .field("eventVal2", &Note::eventVal2)
      .field("rgbShader", &Note::rgbShader)
      .field("inEditor", &Note::inEditor)
      .field("animSuffix", &Note::animSuffix)
      .field("gfNote", &Note::gfNote)
      .field("earlyHitMult", &Note::earlyHitMult)
      .field("lateHitMult", &Note::lateHitMult)
      .field("lowPriority", &Note::lowPriority)
      .prop("noteSplashData", &Note::getNoteSplashData,
            [](Note& n, runtime::Ref<runtime::Anon> data) { n.setNoteSplashData(std::move(data)); })
      .field("offsetX", &Note::offsetX)
      .field("offsetY", &Note::offsetY)
      .field("offsetAngle", &Note::offsetAngle)
      .field("multAlpha", &Note::multAlpha)
      .prop("multSpeed", &Note::getMultSpeed, &Note::set_multSpeed)
      .field("copyX", &Note::copyX)
      .field("copyY", &Note::copyY)
      .field("copyAngle", &Note::copyAngle)
      .field("copyAlpha", &Note::copyAlpha)
      .field("hitHealth", &Note::hitHealth)
      .field("missHealth", &Note::missHealth)
      .field("rating", &Note::rating)
      .field("ratingMod", &Note::ratingMod)
      .field("ratingDisabled", &Note::ratingDisabled)
      .prop(
          "texture", [](Note& n) { return n.getTexture(); },
          [](Note& n, const Dynamic& v) { n.set_texture(v.isNull() ? std::string() : v.toString()); })
      .field("noAnimation", &Note::noAnimation)
      .field("noMissAnimation", &Note::noMissAnimation)
      .field("hitCausesMiss", &Note::hitCausesMiss)
      .field("distance", &Note::distance)
      .field("hitsoundDisabled", &Note::hitsoundDisabled)
      .field("hitsoundChartEditor", &Note::hitsoundChartEditor)
      .field("hitsound", &Note::hitsound)
      .field("_lastNoteOffX", &Note::_lastNoteOffX)
      .field("originalHeight", &Note::originalHeight)
      .field("correctionOffset", &Note::correctionOffset)
      .method("defaultRGB", &Note::defaultRGB)
      .method("reloadNote", &Note::reloadNote, runtime::arg("texture") = "", runtime::arg("postfix") = "")
      .method("loadNoteAnims", &Note::loadNoteAnims)
      .method("loadPixelNoteAnims", &Note::loadPixelNoteAnims)
      .method("followStrumNote", &Note::followStrumNote, runtime::arg("myStrum"), runtime::arg("fakeCrochet"),
              runtime::arg("songSpeed") = 1)
      .method("clipToStrumNote", [](Note& n, StrumNote* s) { n.clipToStrumNote(s); })
      .method("resizeByRatio", &Note::resizeByRatio)
      .method("set_texture", &Note::set_texture)
      .method("set_noteType", &Note::set_noteType)
      .method("set_multSpeed", &Note::set_multSpeed);
}
