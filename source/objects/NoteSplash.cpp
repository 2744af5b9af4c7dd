/*
 * Sets up a splash sprite from a skin name, which selects a sheet of frames and a text of frame
 * rates and offsets. A set-up settles the skin, loads the sheet if the requested name changed,
 * copies a palette into the splash's own shader, then plays a random variant of the lane. Parsed
 * configurations sit in one static map shared by all splashes, so a text is read once until some
 * splash is destroyed, which empties the map for all. Updates kill the splash when its animation
 * finishes, or by a shared timer when it has none. The registration at the end exposes the class
 * to by-name access.
 */
#include "objects/NoteSplash.h"

#include <cmath>
#include <exception>

#include "backend/ContentFile.h"
#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/NoteTypesConfig.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "objects/Note.h"
#include "objects/NoteBatch.h"
#include "objects/PlayStateLink.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace objects {

using backend::Records;
using runtime::Dynamic;

std::string NoteSplash::defaultNoteSplash = "noteSplashes/noteSplashes";
// Keyed by skin name without folder or extension. A stored null is a real entry: the file is there
// but could not be read.
runtime::Ref<runtime::haxe::ds::StringMap> NoteSplash::configs = runtime::make<runtime::haxe::ds::StringMap>();
// One timer for all splashes: each set-up zeroes it and each update of any splash adds to it. It
// decides only about splashes without a current animation.
double NoteSplash::aliveTime = 0;
double NoteSplash::buggedKillTime = 0.5;

namespace {

// The frame rates splashes fall back to when a configuration gives none that can run.
constexpr int kMinFps = 22;
constexpr int kMaxFps = 26;

// Gives the stored value, which may itself be null, so callers that must tell a null entry from an
// absent one ask "exists" first.
Dynamic mapGet(runtime::haxe::ds::StringMap& map, const std::string& key) {
  Dynamic args[] = {Dynamic(key)};
  return map.callMethod("get", args);
}

std::vector<std::string> fields(const std::string& line) { return backend::CoolUtil::split(line, " "); }

// What makes a configuration unusable: frame rates or offsets that are no numbers (a
// file cut short or filled with junk). "" when it is fine.
std::string configProblem(const std::string& text) {
  const std::vector<std::string> lines = backend::CoolUtil::listFromString(text);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> pair = fields(lines[i]);
    // The second line must hold two whole numbers, later lines two numbers that may have
    // fractions. Words after the second are ignored.
    const bool fine = pair.size() >= 2 && (i == 1 ? !backend::NoteTypesConfig::parseInt(pair[0]).isNull() &&
                                                        !backend::NoteTypesConfig::parseInt(pair[1]).isNull()
                                                  : !std::isnan(backend::NoteTypesConfig::parseFloat(pair[0])) &&
                                                        !std::isnan(backend::NoteTypesConfig::parseFloat(pair[1])));
    if (!fine) return "line " + std::to_string(i + 1) + (i == 1 ? " is not two frame rates" : " is not two offsets");
  }
  return {};
}

// Null stands for "the chart names no skin", whether the field is absent, is no string or is
// empty, so callers need test only for null.
Dynamic chartSplashSkin() {
  Dynamic skin = PlayStateLink::songField("splashSkin");
  return skin.isString() && !skin.toString().empty() ? skin : Dynamic();
}

}  // namespace

std::string NoteSplash::getSplashSkinPostfix() { return PlayStateLink::optionPostfix("splashSkin"); }

std::string NoteSplash::defaultSkin() { return defaultNoteSplash + getSplashSkinPostfix(); }

// Reads only the configuration, not the sheet. _textureLoaded is left unset, so the first set-up
// goes through loadAnims.
NoteSplash::NoteSplash(double x, double y) : FlxSprite(x, y) {
  Dynamic chartSkin = chartSplashSkin();
  const std::string skin = chartSkin.isNull() ? defaultSkin() : chartSkin.toString();
  rgbShader = runtime::make<PixelSplashShaderRef>();
  // The sprite and rgbShader hold the same shader object, so copying values into rgbShader later
  // changes what is drawn without assigning shader again.
  shader = rgbShader->shader;
  precacheConfig(skin);
  _configLoaded = Dynamic(skin);
  scrollFactor->set(0, 0);
}

// The first line is the stem, the second "min max" rates, and each further line one "x y" offset.
// Bad or missing numbers do not stop the parse: a second line of just "24" gives minFps 24 and a
// null maxFps.
Dynamic NoteSplash::parseConfig(const std::string& text) {
  std::vector<std::string> lines = backend::CoolUtil::listFromString(text);
  if (lines.empty()) return Dynamic();
  auto config = runtime::make<runtime::Anon>();
  config->setField("anim", Dynamic(lines[0]));
  std::vector<std::string> rates = lines.size() > 1 ? fields(lines[1]) : std::vector<std::string>();
  config->setField("minFps", rates.size() > 0 ? backend::NoteTypesConfig::parseInt(rates[0]) : Dynamic());
  config->setField("maxFps", rates.size() > 1 ? backend::NoteTypesConfig::parseInt(rates[1]) : Dynamic());
  auto offsets = runtime::make<runtime::Array>();
  for (size_t i = 2; i < lines.size(); ++i) {
    std::vector<std::string> pair = fields(lines[i]);
    auto entry = runtime::make<runtime::Array>();
    // An entry is added even for a bad line, because an offset is found by its position: dropping
    // one would shift the offsets of the lanes and variants after it.
    entry->items = {Dynamic(backend::NoteTypesConfig::parseFloat(pair.size() > 0 ? pair[0] : "")),
                    Dynamic(backend::NoteTypesConfig::parseFloat(pair.size() > 1 ? pair[1] : ""))};
    offsets->items.emplace_back(entry);
  }
  config->setField("offsets", Dynamic(offsets));
  return Dynamic(config);
}

// Returns the cached configuration or reads it. A missing file gives null and is not cached, so it
// is looked for again at the next call; a file that exists is cached whatever its content.
Dynamic NoteSplash::precacheConfig(const std::string& skin) {
  Dynamic key[] = {Dynamic(skin)};
  // Asks for the key rather than testing the value, since an unreadable file is cached as null and
  // must not be read again.
  if (configs->callMethod("exists", key).truthy()) return mapGet(*configs, skin);
  std::string path = backend::Paths::getPath("images/" + skin + ".txt", "TEXT", {}, true);
  // Drops a library prefix, because the file lookup wants the bare path: "lib:assets/a.txt"
  // becomes "assets/a.txt".
  if (size_t colon = path.rfind(':'); colon != std::string::npos) path = path.substr(colon + 1);
  if (path.empty() || !backend::GameFiles::exists(path)) return Dynamic();
  // An unreadable file counts as a missing one; numbers that are none read as the
  // parsing gives them. Either is told once: what was read is kept, so that every
  // splash does not tell it again.
  std::optional<std::string> text = backend::ContentFile::text(path);
  if (const std::string problem = text ? configProblem(*text) : std::string(); !problem.empty())
    runtime::traceDamagedFile(path, problem);
  Dynamic config = text ? parseConfig(*text) : Dynamic();
  Dynamic args[] = {Dynamic(skin), config};
  configs->callMethod("set", args);
  return config;
}

// The result tells whether the name exists afterwards, not whether it was added now: an animation
// already registered under that name counts even if the prefix matches no frame.
bool NoteSplash::addAnimAndCheck(const std::string& name, const std::string& prefix, double frameRate, bool loop) {
  // The variant count is found by asking for one variant past the last: that probe is
  // expected to miss, so it is not told as a missing frame.
  if (!NoteBatch::hasFramePrefix(getFrames(), prefix)) return animation->exists(name);
  animation->addByPrefix(name, prefix, frameRate, loop);
  return animation->exists(name);
}

// Tries the requested skin, then the default with the option's postfix, then the plain default.
// The configuration belongs to the skin that was reached, so offsets match the sheet in use.
Dynamic NoteSplash::loadAnims(const std::string& requested, const Dynamic& animName) {
  maxAnims = 0;
  std::string skin = requested;
  using Frames = flixel::graphics::frames::FlxFramesCollection;
  auto framesOf = [](const std::string& key) {
    return runtime::Ref<Frames>(backend::Paths::getSparrowAtlas(key).as<Frames>());
  };
  runtime::Ref<Frames> frames = framesOf(skin);
  // The assignment inside the call makes skin follow the attempt, so the configuration below is
  // looked up under the right name.
  if (!frames) frames = framesOf(skin = defaultSkin());
  if (!frames) frames = framesOf(skin = defaultNoteSplash);
  if (frames) setFrames(frames);
  Dynamic config = precacheConfig(skin);
  // May differ from the requested name after a fallback. setupNoteSplash relies on it to find the
  // same configuration again when it skips loading.
  _configLoaded = Dynamic(skin);
  std::string stem =
      animName.isNull() ? (config.isNull() ? "note splash" : Records::text(config, "anim")) : animName.toString();
  const int lanes = Note::colArray->length();
  // A sheet cannot hold endless variants; the bound keeps a sheet whose frames match
  // every name (an empty stem, say) from looping for ever.
  for (int variant = 1; variant <= 64; ++variant) {
    // A variant counts only if every lane has it. If variant 3 lacks the last lane's colour, the
    // function returns with maxAnims still 2; the lanes already added for variant 3 stay
    // registered but are outside the random range.
    for (int i = 0; i < lanes; ++i) {
      // For lane 0 and variant 1 this registers "note0-1" from frames starting with the stem, the
      // lane's colour name and "1". setupNoteSplash builds the same name to play it.
      if (!addAnimAndCheck("note" + std::to_string(i) + "-" + std::to_string(variant),
                           stem + " " + Note::colArray->at(i).toString() + " " + std::to_string(variant), 24, false))
        return config;
    }
    ++maxAnims;
  }
  return config;
}

// Can be called again on the same splash, so position, offset, alpha, colours and rate are all set
// anew. Without a note the skin comes from the chart or the default, and the colours from the
// lane's palette.
void NoteSplash::setupNoteSplash(double x, double y, int direction, Note* note) {
  setPosition(x - Note::swagWidth * 0.95, y - Note::swagWidth);
  aliveTime = 0;
  runtime::Anon* data = note ? note->splashSettings().get() : nullptr;
  Dynamic texture = data ? data->getField("texture") : Dynamic();
  // Charts write "" for "no skin of their own": that is the chart's or the default skin.
  if (texture.isString() && texture.toString().empty()) texture = Dynamic();
  if (texture.isNull()) texture = chartSplashSkin();
  if (texture.isNull()) texture = Dynamic(defaultSkin());

  // Compares the requested name, not the one reached by fallback, so a skin that had to fall back
  // is not searched for again at each set-up.
  Dynamic config = texture == _textureLoaded ? precacheConfig(_configLoaded.toString()) : loadAnims(texture.toString());

  // Stays null when colouring is off or the lane has no palette; copyValues then switches the
  // recolouring off.
  shaders::RGBPalette* source = nullptr;
  const bool off = (data && !data->getField("useRGBShader").truthy()) ||
                   (!PlayStateLink::song().isNull() && PlayStateLink::songField("disableNoteRGB").truthy());
  if (!off) {
    if (data && !data->getField("useGlobalShader").truthy() && note->rgbShader) {
      auto channel = [&](const char* name) { return data->getField(name).toInt(); };
      // -1 means the note names no colour for this channel, so the palette's value stays. The
      // setters change the note's own palette, so they run before it is copied below.
      if (channel("r") != -1) note->rgbShader->set_r(channel("r"));
      if (channel("g") != -1) note->rgbShader->set_g(channel("g"));
      if (channel("b") != -1) note->rgbShader->set_b(channel("b"));
      source = note->rgbShader->parent.get();
    } else if (direction >= 0 && direction < Note::globalRgbShaders->length()) {
      source = Note::globalRgbShaders->items[size_t(direction)].get();
    }
  }
  setAlpha(PlayStateLink::setting("splashAlpha").toFloat());
  // The note's own alpha replaces the option's value; the two are not multiplied.
  if (data) setAlpha(data->getField("a").toFloat());
  rgbShader->copyValues(source);
  if (data) antialiasing = data->getField("antialiasing").truthy();
  // Comes after the note's wish so that a pixel stage or a switched-off option overrules it.
  if (PlayStateLink::isPixelStage() || !PlayStateLink::setting("antialiasing").truthy()) antialiasing = false;
  _textureLoaded = texture;
  // Resets what an earlier set-up left, since the configuration's offset is added on top and would
  // otherwise pile up.
  offset->set(10, 10);

  const int variant = flixel::FlxG::random->intRange(1, maxAnims);
  animation->play("note" + std::to_string(direction) + "-" + std::to_string(variant), true);

  int minFps = kMinFps, maxFps = kMaxFps;
  if (!config.isNull()) {
    auto* offsets = Records::get(config, "offsets").as<runtime::ArrayBase>();
    const int count = offsets ? offsets->length() : 0;
    if (count > 0) {
      // Offsets are listed lane by lane, variant after variant. With four lanes, lane 2 of variant
      // 2 is 2 + 1 * 4 = 6.
      const int index = direction + (variant - 1) * Note::colArray->length();
      // Wraps the index into the list: 6 with four entries gives entry 2. Adding count before the
      // second remainder keeps a negative index in range, so -1 gives 3.
      auto* pair = offsets->at(((index % count) + count) % count).as<runtime::ArrayBase>();
      if (pair) offset->add(pair->at(0).toFloat(), pair->at(1).toFloat());
    } else {
      runtime::trace("Splash configuration of " + _configLoaded.toString() + " has no offsets; none applied");
    }
    minFps = Records::get(config, "minFps").toInt();
    maxFps = Records::get(config, "maxFps").toInt();
  } else {
    // Without a configuration the offset ends at (10 - 58, 10 - 55) = (-48, -45).
    offset->add(-58, -55);
  }
  // There is no current animation if none was found for the lane; update then ends the splash by
  // the timer.
  if (auto* anim = animation->curAnim()) {
    int fps = flixel::FlxG::random->intRange(minFps, maxFps);
    if (fps <= 0) {
      // A rate of 0 would never end the splash, so it would never be killed.
      runtime::trace("Splash frame rates " + std::to_string(minFps) + " to " + std::to_string(maxFps) +
                     " cannot play; using " + std::to_string(kMinFps) + " to " + std::to_string(kMaxFps));
      fps = flixel::FlxG::random->intRange(kMinFps, kMaxFps);
    }
    anim->setFrameRate(fps);
  }
}

void NoteSplash::update(double elapsed) {
  aliveTime += elapsed;
  auto* anim = animation->curAnim();
  // The timer counts only without an animation, so a slow animation is not cut short at
  // buggedKillTime.
  if ((anim && anim->finished) || (!anim && aliveTime >= buggedKillTime)) kill();
  FlxSprite::update(elapsed);
}

void NoteSplash::destroy() {
  // Replaces the map for all splashes, not just this one. The others read their configuration
  // again at their next set-up.
  configs = runtime::make<runtime::haxe::ds::StringMap>();
  FlxSprite::destroy();
}

}  // namespace objects

VORTA_REGISTER(objects::NoteSplash, "objects.NoteSplash", flixel::FlxSprite) {
  using objects::Note;
  using objects::NoteSplash;
  using runtime::Dynamic;
  // The defaults are spelled out again because a C++ member pointer does not carry the default
  // arguments of its declaration.
  b.ctor<double, double>(runtime::arg("x") = 0, runtime::arg("y") = 0)
      .staticField("defaultNoteSplash", &NoteSplash::defaultNoteSplash)
      .staticField("configs", &NoteSplash::configs)
      .staticField("aliveTime", &NoteSplash::aliveTime)
      .staticField("buggedKillTime", &NoteSplash::buggedKillTime)
      .staticMethod("precacheConfig", [](std::string skin) { return NoteSplash::precacheConfig(skin); })
      .staticMethod("getSplashSkinPostfix", &NoteSplash::getSplashSkinPostfix)
      .field("rgbShader", &NoteSplash::rgbShader)
      .field("maxAnims", &NoteSplash::maxAnims)
      .field("_textureLoaded", &NoteSplash::_textureLoaded)
      .field("_configLoaded", &NoteSplash::_configLoaded)
      .field("idleAnim", &NoteSplash::idleAnim)
      .method("setupNoteSplash", &NoteSplash::setupNoteSplash, runtime::arg("x"), runtime::arg("y"),
              runtime::arg("direction") = 0, runtime::arg("note") = nullptr)
      .method("loadAnims", [](NoteSplash& s, std::string skin, Dynamic name) { return s.loadAnims(skin, name); })
      .method("addAnimAndCheck", &NoteSplash::addAnimAndCheck, runtime::arg("name"), runtime::arg("anim"),
              runtime::arg("framerate") = 24, runtime::arg("loop") = false);
}
