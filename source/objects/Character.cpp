/*
 * Builds a character from its JSON record and then steers its poses frame by frame. The
 * constructor loads frames, registers animations and offsets, works out the dance pattern and
 * takes the first dance step, with later steps using what earlier ones left. From then on update()
 * watches the current animation and the timers and decides when to return to dance(), which picks
 * a name for playAnim(). playAnim() sets the picture and its offset together, so poses should be
 * changed through it.
 */
#include "objects/Character.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "animateatlas/AtlasFrameMaker.h"
#include "backend/Conductor.h"
#include "backend/ContentFile.h"
#include "backend/FieldKinds.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Saturate.h"
#include "runtime/Trace.h"

namespace objects {

using backend::Records;
using runtime::Dynamic;

std::string Character::DEFAULT_CHARACTER = "bf";
void (*Character::shareAnimationNotes)(const runtime::Ref<runtime::Array>&) = nullptr;

namespace {

Dynamic numbers(std::initializer_list<double> values) {
  auto list = runtime::make<runtime::Array>();
  for (double v : values) list->items.emplace_back(v);
  return Dynamic(list);
}

// Gives null for anything that is not an array, so callers test the result before reading. The
// pointer is borrowed: the record holding the list has to outlive its use.
runtime::ArrayBase* listOf(const Dynamic& v) { return v.as<runtime::ArrayBase>(); }

// The music's playback speed (1 while none plays).
double musicPitch() {
  auto* music = flixel::FlxG::sound ? flixel::FlxG::sound->music.get() : nullptr;
  // A pitch of zero or below counts as 1, because update() divides the hold time by this value.
  return !music || music->getPitch() <= 0 ? 1 : music->getPitch();
}

double playbackRate() {
  Dynamic rate = Records::get(PlayStateLink::instance(), "playbackRate");
  return rate.isNumber() ? rate.toFloat() : 1;
}

}  // namespace

Character::Character(double x, double y, const std::string& character, bool isPlayer) : FlxSprite(x, y) {
  positionArray = numbers({0, 0});
  cameraPosition = numbers({0, 0});
  healthColorArray = runtime::make<runtime::Array>();
  healthColorArray->items = {Dynamic(255), Dynamic(0), Dynamic(0)};
  curCharacter = character;
  this->isPlayer = isPlayer;

  Dynamic json = readCharacterFile(character);
  imageFile = Records::text(json, "image");
  // Frames come first, since the scaling below reads their width and the animation prefixes are
  // looked up among their names.
  if (!json.isNull()) loadFrames(imageFile);

  Dynamic scaleValue = Records::get(json, "scale");
  // A scale of exactly 1 skips the resize. A missing or non-numeric one is recorded as 0, which
  // asks for a width of 0 and leaves the size as it was; a scale of 2 on a 20-pixel frame gives
  // 40.
  if (!(scaleValue.isNumber() && scaleValue.toFloat() == 1)) {
    jsonScale = scaleValue.isNumber() ? scaleValue.toFloat() : 0;
    setGraphicSize(runtime::saturatingInt(getWidth() * jsonScale));
    updateHitbox();
  }
  // Both positions and the icon are taken as they come, so a field the record lacks replaces the
  // default with null.
  positionArray = Records::get(json, "position");
  cameraPosition = Records::get(json, "camera_position");
  healthIcon = Records::get(json, "healthicon");
  singDuration = Records::get(json, "sing_duration").toFloat();
  flipX = Records::get(json, "flip_x") == Dynamic(true);
  Dynamic colors = Records::get(json, "healthbar_colors");
  // Fewer than three colours keep the red set above. The list is copied, so later changes to
  // healthColorArray leave the record alone.
  if (auto* list = listOf(colors); list && list->length() >= 3) {
    healthColorArray = runtime::make<runtime::Array>();
    for (int i = 0; i < list->length(); ++i) healthColorArray->items.push_back(list->at(i));
  }
  noAntialiasing = Records::get(json, "no_antialiasing") == Dynamic(true);
  antialiasing = PlayStateLink::setting("antialiasing").truthy() && !noAntialiasing;

  animationsArray = Records::get(json, "animations");
  auto* anims = listOf(animationsArray);
  if (anims && anims->length() > 0) {
    for (int i = 0; i < anims->length(); ++i) {
      Dynamic entry = anims->at(i);
      const std::string anim = Records::get(entry, "anim").toString();
      const std::string prefix = Records::get(entry, "name").toString();
      const int fps = Records::get(entry, "fps").toInt();
      Dynamic loopValue = Records::get(entry, "loop");
      const bool loop = loopValue.isNumber() ? loopValue.toInt() != 0 : loopValue.truthy();
      auto* indices = listOf(Records::get(entry, "indices"));
      if (indices && indices->length() > 0) {
        std::vector<int> frames;
        for (int k = 0; k < indices->length(); ++k) frames.push_back(indices->at(k).toInt());
        animation->addByIndices(anim, prefix, frames, "", fps, loop);
      } else {
        animation->addByPrefix(anim, prefix, fps, loop);
      }
      auto* offsets = listOf(Records::get(entry, "offsets"));
      if (offsets && offsets->length() >= 2) addOffset(anim, offsets->at(0).toFloat(), offsets->at(1).toFloat());
    }
  } else {
    quickAnimAdd("idle", "BF idle dance");
  }
  // Saved before the player's mirroring below, so it keeps the file's own direction: with flip_x
  // true, a player ends with originalFlipX true and flipX false.
  originalFlipX = flipX;

  // Looks among the stored offsets, not the animations, so a miss pose counts only if its entry
  // gave at least two offsets.
  for (const char* miss : {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss"}) {
    Dynamic key[] = {Dynamic(miss)};
    if (animOffsets->callMethod("exists", key).truthy()) hasMissAnimations = true;
  }
  // Has to come before dance(), which reads danceIdle. As the first call it also sets the beat
  // interval outright.
  recalculateDanceIdle();
  dance();
  if (isPlayer) flipX = !flipX;
  if (curCharacter == "tazzo-speaker") {
    // Set after the first dance step; from here on dance() returns at once, so idle poses cannot
    // replace the shots.
    skipDance = true;
    loadMappedAnims();
    playAnim("shoot1");
  }
}

Dynamic Character::readCharacterFile(const std::string& name) {
  const std::string relative = "characters/" + name + ".json";
  std::string path;
  // The mod copy is preferred to the game's own file. A name that fails the check leaves path
  // empty and goes straight to the default character.
  if (backend::SafePath::check(relative, "character")) {
    path = backend::Paths::modFolders(relative);
    if (!backend::GameFiles::exists(path)) path = "assets/" + relative;
  }
  const std::string fallback = "assets/characters/" + DEFAULT_CHARACTER + ".json";
  if (path.empty() || !backend::GameFiles::exists(path)) path = fallback;
  // A file that cannot be read or parsed stands aside for the default character's, as
  // a missing one does; the requested name is kept either way.
  for (const std::string& file : {path, fallback}) {
    Dynamic json = backend::ContentFile::record(file);
    if (!json.isNull()) {
      using Kind = backend::FieldKinds::Kind;
      backend::FieldKinds::check(json, "Character file", file,
                                 {{"image", Kind::Text},
                                  {"scale", Kind::Number},
                                  {"sing_duration", Kind::Number},
                                  {"healthicon", Kind::Text},
                                  {"position", Kind::NumberPair},
                                  {"camera_position", Kind::NumberPair},
                                  {"flip_x", Kind::Bool},
                                  {"no_antialiasing", Kind::Bool},
                                  {"healthbar_colors", Kind::List},
                                  {"animations", Kind::List}});
      return json;
    }
    if (file == fallback) break;
  }
  return Dynamic();
}

// A texture atlas is recognised by its Animation.json, looked for in the mod folders, on disk and
// among the known assets; otherwise the image is loaded through getAtlas(). If the result is no
// frame collection, the sprite's frames stay unchanged.
void Character::loadFrames(const std::string& image) {
  const std::string atlasJson = "images/" + image + "/Animation.json";
  const bool isAtlas = backend::GameFiles::exists(backend::Paths::modFolders(atlasJson)) ||
                       backend::GameFiles::exists(backend::Paths::fileOfAssetId(backend::Paths::getPath(atlasJson))) ||
                       backend::Paths::assetExists(backend::Paths::getPath(atlasJson), "TEXT");
  Dynamic frames;
  if (isAtlas) {
    frames = Dynamic(animateatlas::AtlasFrameMaker::construct(image));
  } else {
    frames = backend::Paths::getAtlas(image);
  }
  if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
    setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
}

std::string Character::currentName() const {
  auto* anim = animation->curAnim();
  return anim ? anim->name : std::string();
}

bool Character::currentFinished() const { return animation->getFinished(); }

void Character::update(double elapsed) {
  if (!debugMode && animation->curAnim()) {
    const std::string name = currentName();
    if (heyTimer > 0) {
      heyTimer -= elapsed * playbackRate();
      if (heyTimer <= 0) {
        if ((specialAnim && name == "hey") || name == "cheer") {
          // Cleared first, because dance() returns early while it is set.
          specialAnim = false;
          dance();
        }
        heyTimer = 0;
      }
    } else if (specialAnim && currentFinished()) {
      specialAnim = false;
      dance();
    } else if (name.ends_with("miss") && currentFinished()) {
      dance();
      // The dance jumps to its last frame, so after a miss the character rests in the final pose,
      // and a "-loop" follow-up can start further down in this same update.
      animation->finish();
    }

    if (curCharacter == "tazzo-speaker") {
      auto* next = animationNotes->length() > 0 ? listOf(animationNotes->at(0)) : nullptr;
      if (next && backend::Conductor::songPosition > next->at(0).toFloat()) {
        // Lanes above 2 fire shoot3 or shoot4, the others shoot1 or shoot2. At most one note is
        // fired per update, so several overdue notes are spread over the following frames.
        int shot = next->at(1).toInt() > 2 ? 3 : 1;
        shot += flixel::FlxG::random->intRange(0, 1);
        playAnim("shoot" + std::to_string(shot), true);
        animationNotes->removeAt(0);
      } else if (!next && animationNotes->length() > 0) {
        animationNotes->removeAt(0);  // an entry that is no note cannot fire
      }
      // A finished shot is replayed from its third-last frame, which keeps the speaker moving
      // between notes: a 10-frame shot restarts at frame 7.
      if (currentFinished() && animation->curAnim())
        playAnim(currentName(), false, false, animation->curAnim()->numFrames() - 3);
    }

    if (currentName().starts_with("sing")) {
      holdTimer += elapsed;
    } else if (isPlayer) {
      holdTimer = 0;
    }
    // stepCrochet is in milliseconds, so 0.0011 turns it into seconds with a tenth added. With 150
    // ms steps and a singDuration of 4 the pose holds 0.66 s at pitch 1 and 0.33 s at pitch 2. A
    // player's pose is not ended here.
    if (!isPlayer && holdTimer >= backend::Conductor::stepCrochet * (0.0011 / musicPitch()) * singDuration) {
      dance();
      holdTimer = 0;
    }
    const std::string follow = currentName() + "-loop";
    if (currentFinished() && animation->exists(follow)) playAnim(follow);
  }
  // Runs last, so the checks above see the animation as the previous frame left it.
  FlxSprite::update(elapsed);
}

void Character::dance() {
  if (debugMode || skipDance || specialAnim) return;
  if (danceIdle) {
    danced = !danced;
    playAnim((danced ? "danceRight" : "danceLeft") + idleSuffix);
  } else if (animation->exists("idle" + idleSuffix)) {
    playAnim("idle" + idleSuffix);
  }
}

void Character::playAnim(const std::string& name, bool force, bool reversed, int frame) {
  // Starting a pose clears the flag, so a caller that wants a protected pose has to set
  // specialAnim after this call.
  specialAnim = false;
  animation->play(name, force, reversed, frame);
  Dynamic key[] = {Dynamic(name)};
  auto* stored = listOf(animOffsets->callMethod("get", key));
  // A pose without a stored pair goes back to 0, 0 instead of keeping the offset of the one
  // before.
  if (stored && stored->length() >= 2)
    offset->set(stored->at(0).toFloat(), stored->at(1).toFloat());
  else
    offset->set(0, 0);
  // For names starting with "gf", sung notes steer the sway: singLEFT sets danced, so the next
  // dance() flips it and plays danceLeft.
  if (curCharacter.starts_with("gf")) {
    if (name == "singLEFT")
      danced = true;
    else if (name == "singRIGHT")
      danced = false;
    else if (name == "singUP" || name == "singDOWN")
      danced = !danced;
  }
}

void Character::recalculateDanceIdle() {
  const bool lastDanceIdle = danceIdle;
  danceIdle = animation->exists("danceLeft" + idleSuffix) && animation->exists("danceRight" + idleSuffix);
  // The first call sets the interval; later ones scale it only when the pattern changes, so a
  // value set from outside stays in proportion. Gaining the pair turns 2 into 1, losing it turns 1
  // into 2, and 3 halves to 1.5 and rounds to 2. A recalculated interval is at least 1.
  if (settingCharacterUp) {
    danceEveryNumBeats = danceIdle ? 1 : 2;
  } else if (lastDanceIdle != danceIdle) {
    double calc = danceEveryNumBeats;
    calc = danceIdle ? calc / 2 : calc * 2;
    danceEveryNumBeats = int(std::floor(std::max(calc, 1.0) + 0.5));
  }
  settingCharacterUp = false;
}

void Character::addOffset(const std::string& name, double x, double y) {
  Dynamic args[] = {Dynamic(name), numbers({x, y})};
  animOffsets->callMethod("set", args);
}

void Character::quickAnimAdd(const std::string& name, const std::string& prefix) {
  animation->addByPrefix(name, prefix, 24, false);
}

// Orders notes by their first element, the time; an entry that is no list counts as time 0.
int Character::sortAnims(const Dynamic& a, const Dynamic& b) {
  auto* la = listOf(a);
  auto* lb = listOf(b);
  const double ta = la ? la->at(0).toFloat() : 0;
  const double tb = lb ? lb->at(0).toFloat() : 0;
  return ta < tb ? -1 : ta > tb ? 1 : 0;
}

void Character::loadMappedAnims() {
  Dynamic songName = PlayStateLink::songField("song");
  Dynamic chart;
  try {
    chart = backend::Song::loadFromJson("tazzospeaker",
                                        backend::Paths::formatToSongPath(songName.isNull() ? "" : songName.toString()));
  } catch (const std::exception& e) {
    runtime::trace(std::string("The speaker's chart could not be read: ") + e.what());
    return;
  }
  auto* sections = listOf(Records::get(chart, "notes"));
  for (int s = 0; sections && s < sections->length(); ++s) {
    auto* notes = listOf(Records::get(sections->at(s), "sectionNotes"));
    for (int n = 0; notes && n < notes->length(); ++n) animationNotes->items.push_back(notes->at(n));
  }
  // The receiver gets the array itself, still in chart order, and the sort below then reorders it
  // in place. update() looks only at the first entry, so without the sort an early note behind a
  // late one would fire late. Equal times keep their chart order.
  if (shareAnimationNotes) shareAnimationNotes(animationNotes);
  std::stable_sort(animationNotes->items.begin(), animationNotes->items.end(),
                   [](const Dynamic& a, const Dynamic& b) { return sortAnims(a, b) < 0; });
}

}  // namespace objects

VORTA_REGISTER(objects::Character, "objects.Character", flixel::FlxSprite) {
  using objects::Character;
  using runtime::Dynamic;
  // Scripts have to give x and y; the name and the player flag may be left out.
  b.ctor<double, double, const std::string&, bool>(runtime::arg("x"), runtime::arg("y"),
                                                   runtime::arg("character") = "bf", runtime::arg("isPlayer") = false)
      .staticField("DEFAULT_CHARACTER", &Character::DEFAULT_CHARACTER)
      .neededField("animOffsets", &Character::animOffsets)
      .field("debugMode", &Character::debugMode)
      .field("isPlayer", &Character::isPlayer)
      .field("curCharacter", &Character::curCharacter)
      .field("colorTween", &Character::colorTween)
      .field("holdTimer", &Character::holdTimer)
      .field("heyTimer", &Character::heyTimer)
      .field("specialAnim", &Character::specialAnim)
      .field("animationNotes", &Character::animationNotes)
      .field("stunned", &Character::stunned)
      .field("singDuration", &Character::singDuration)
      .field("idleSuffix", &Character::idleSuffix)
      .field("danceIdle", &Character::danceIdle)
      .field("skipDance", &Character::skipDance)
      .field("healthIcon", &Character::healthIcon)
      .field("animationsArray", &Character::animationsArray)
      .field("positionArray", &Character::positionArray)
      .field("cameraPosition", &Character::cameraPosition)
      .field("hasMissAnimations", &Character::hasMissAnimations)
      .field("imageFile", &Character::imageFile)
      .field("jsonScale", &Character::jsonScale)
      .field("noAntialiasing", &Character::noAntialiasing)
      .field("originalFlipX", &Character::originalFlipX)
      .field("healthColorArray", &Character::healthColorArray)
      .field("danced", &Character::danced)
      .field("danceEveryNumBeats", &Character::danceEveryNumBeats)
      .field("settingCharacterUp", &Character::settingCharacterUp)
      .method("dance", &Character::dance)
      .method("playAnim", &Character::playAnim, runtime::arg("animName"), runtime::arg("force") = false,
              runtime::arg("reversed") = false, runtime::arg("frame") = 0)
      .method("sortAnims", [](Character&, Dynamic a, Dynamic b) { return Character::sortAnims(a, b); })
      .method("addOffset", &Character::addOffset, runtime::arg("name"), runtime::arg("x") = 0, runtime::arg("y") = 0)
      .method("quickAnimAdd", &Character::quickAnimAdd)
      .method("loadMappedAnims", &Character::loadMappedAnims)
      .method("recalculateDanceIdle", &Character::recalculateDanceIdle);
}
