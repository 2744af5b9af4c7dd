/*
 * Answers small questions about settings, chart and characters, turning much of the missing data
 * into null, 0, false or an empty string so that callers need few checks. The typed setting
 * readers rest on setting(), the section lookup on songField(), and both dance tests on
 * animName(). The functions that trace a missing class or screen once remember its name in a
 * static set for as long as the program runs.
 */
#include "states/play/PlayKit.h"

#include <set>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "objects/Character.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace states {

using backend::ClientPrefs;
using backend::Records;
using objects::Character;
using runtime::Dynamic;
using runtime::StringTools;

Dynamic PlayKit::setting(std::string_view name) {
  return ClientPrefs::data ? Records::get(Dynamic(ClientPrefs::data), name) : Dynamic();
}
bool PlayKit::flagSetting(std::string_view name) { return setting(name).truthy(); }
double PlayKit::numberSetting(std::string_view name) { return setting(name).toFloat(); }
Dynamic PlayKit::gameplay(std::string_view name, const Dynamic& fallback) {
  Dynamic v = ClientPrefs::getGameplaySetting(name, fallback);
  // The fallback is applied again, so a null coming back from ClientPrefs yields it too.
  return v.isNull() ? fallback : v;
}

Dynamic PlayKit::songField(std::string_view name) { return Records::get(PlayState::SONG, name); }

runtime::Ref<runtime::ArrayBase> PlayKit::list(std::initializer_list<Dynamic> values) {
  auto out = runtime::make<runtime::Array>();
  out->items = values;
  return out;
}

double PlayKit::element(const runtime::ArrayBase* values, int i) {
  // A null list or an index past the end gives 0; i itself must not be negative.
  return values && i < values->length() ? values->at(i).toFloat() : 0;
}
double PlayKit::element(const Dynamic& values, int i) { return element(values.as<runtime::ArrayBase>(), i); }

Dynamic PlayKit::sectionAt(int index) {
  auto* sections = songField("notes").as<runtime::ArrayBase>();
  return sections && index >= 0 && index < sections->length() ? sections->at(index) : Dynamic();
}

std::string PlayKit::animName(Character* c) { return c && c->animation ? c->animation->getName() : std::string(); }

bool PlayKit::mayDance(Character* c, int beat, int interval) {
  // The interval is tested before the division, since a remainder by 0 is undefined. An interval
  // of 2 passes on beats 0, 2 and 4.
  if (!c || interval <= 0 || beat % interval != 0) return false;
  std::string name = animName(c);
  return !name.empty() && !StringTools::startsWith(name, "sing") && !c->stunned;
}

bool PlayKit::doneSinging(Character* c) {
  std::string name = animName(c);
  double pitch = flixel::FlxG::sound->music ? flixel::FlxG::sound->music->getPitch() : 1;
  // The name test comes first because it also rules out a null character. With a stepCrochet of
  // 150, a singDuration of 4 and pitch 1 the limit is 150 * 0.0011 * 4 = 0.66; at pitch 2 it is
  // 0.33.
  return !name.empty() && c->holdTimer > backend::Conductor::stepCrochet * (0.0011 / pitch) * c->singDuration &&
         StringTools::startsWith(name, "sing") && !StringTools::endsWith(name, "miss");
}

std::vector<std::string> PlayKit::countdownImages() {
  const std::string& ui = PlayState::stageUI;
  if (ui == "normal") return {"ready", "set", "go"};
  // The third pixel picture does not follow the naming rule of the last line, so this style has
  // its own list.
  if (ui == "pixel") return {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"};
  return {ui + "UI/ready", ui + "UI/set", ui + "UI/go"};
}

std::string PlayKit::popUpImage(const std::string& key) {
  const std::string prefix = PlayState::stageUI != "normal" ? PlayState::stageUI + "UI/" : "";
  // Folder and suffix are decided separately: "combo" becomes "pixelUI/combo-pixel" when the UI is
  // "pixel" and the stage is a pixel stage, and stays "combo" when neither holds.
  return prefix + key + (PlayState::get_isPixelStage() ? "-pixel" : "");
}

void PlayKit::resizeNotes(PlayState& play, double ratio) {
  play.notes->forEachOf([&](objects::Note* n) { n->resizeByRatio(ratio); });
  play.unspawnNotes->forEachMade([&](objects::Note& n) { n.resizeByRatio(ratio); });
}

const runtime::ClassInfo* PlayKit::classNamed(std::string_view name) {
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass(name);
  static std::set<std::string, std::less<>> reported;
  // insert() reports true only for a name not yet in the set, so each missing class is traced
  // once.
  if (!cls && reported.insert(std::string(name)).second)
    runtime::trace("no class " + std::string(name) + " in this build");
  return cls;
}

bool PlayKit::screenExists(std::string_view name) {
  // Callers say what a missing screen means for the song, once.
  const auto* cls = runtime::Registry::instance().findClass(name);
  return cls && cls->canCreate();
}

void PlayKit::traceMissingOnce(std::string_view name, std::string_view outcome) {
  static std::set<std::string, std::less<>> traced;
  // Only the name is remembered: a later call with another outcome prints nothing.
  if (traced.insert(std::string(name)).second)
    runtime::trace("no screen " + std::string(name) + " in this build; " + std::string(outcome));
}

void PlayKit::switchByName(std::string_view name, runtime::Args args) {
  // A null screen leaves the current state running.
  if (auto next = MenuKit::screenNamed(name, args))
    backend::MusicBeatState::switchState(next);
  else
    runtime::trace(std::string("no screen ") + std::string(name) + " in this build; staying");
}

}  // namespace states
