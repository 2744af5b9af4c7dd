/*
 * Connects a stage object to the screen it belongs to and exposes that screen's members to the
 * stage by name. attach finds the current screen, stores it as game, enters the stage in the
 * screen's list and then runs create. Group operations act on game itself, while callbacks,
 * countdown, song end and camera moves go to the play state and do nothing when the stage is not
 * on one. The registration at the end publishes all this as properties and methods, filtering
 * screen members by kind.
 */
#include "backend/BaseStage.h"

#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "backend/PlayStateView.h"
#include "backend/Records.h"
#include "flixel/FlxCamera.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "objects/Character.h"
#include "flixel/FlxSubState.h"
#include "runtime/ClassBuilder.h"
#include "runtime/haxe/IMap.h"
#include "runtime/Registry.h"
#include "states/play/EventNote.h"

namespace backend {

using runtime::Dynamic;

void BaseStage::attach() {
  // Runs once per stage. The flag is set before create is called, so an attach from inside create
  // returns here, and a destroyed stage is never attached.
  if (attached_ || isDestroyed()) return;
  attached_ = true;
  MusicBeatState* screen = nullptr;
  // A failed lookup is handled like having no screen: the stage destroys itself and create is not
  // run.
  try {
    screen = MusicBeatState::getState();
  } catch (...) {
    screen = nullptr;
  }
  set_game(Dynamic(static_cast<runtime::Object*>(screen)));
  if (!screen) {
    destroy();
    return;
  }
  // The stage joins the list before create runs, so code called from create already finds it
  // there.
  screen->stages->items.emplace_back(this);
  create();
}

void BaseStage::destroy() {
  // The screen reference and the flag are dropped together before the base class cleans up; from
  // then on member reads give null and playState gives null.
  game = Dynamic();
  onPlayState = false;
  FlxBasic::destroy();
}

Dynamic BaseStage::set_game(const Dynamic& value) {
  // Recomputed on every assignment so that the flag matches game. Assign through this setter, as
  // writing game directly would leave playState answering for the previous screen.
  onPlayState = PlayStateView::current().isPlayState(value.asObject());
  game = value;
  return value;
}

// Asks hasField first, so a missing member, or no game at all, reads as null.
Dynamic BaseStage::member(std::string_view name) const {
  runtime::Object* obj = game.asObject();
  return obj && obj->hasField(name) ? obj->getField(name) : Dynamic();
}

void BaseStage::setMember(std::string_view name, const Dynamic& value) {
  if (runtime::Object* obj = game.asObject()) obj->setField(name, value);
}

// Returns the view's current instance, not game; onPlayState decides whether it may be used.
runtime::Object* BaseStage::playState() const { return onPlayState ? PlayStateView::current().instance() : nullptr; }

void BaseStage::add(flixel::FlxBasic* obj) {
  // When game is null or not a group, the call does nothing; remove and insert act the same way.
  if (auto* g = game.as<flixel::group::FlxGroup>()) g->add(obj);
}
void BaseStage::remove(flixel::FlxBasic* obj) {
  if (auto* g = game.as<flixel::group::FlxGroup>()) g->remove(obj);
}
void BaseStage::insert(int position, flixel::FlxBasic* obj) {
  if (auto* g = game.as<flixel::group::FlxGroup>()) g->insert(position, obj);
}

// Gives the layer's position among the screen's members, or -1 when game is not a group or the
// named member is not a FlxBasic.
int BaseStage::indexOfGroup(const char* group) const {
  auto* g = game.as<flixel::group::FlxGroup>();
  auto* layer = member(group).as<flixel::FlxBasic>();
  return g && layer ? g->indexOf(layer) : -1;
}
// Groups draw in list order, so taking the layer's own index puts the object right behind it: with
// the layer at 4, the object lands at 4 and the layer moves to 5.
void BaseStage::addBehindGF(flixel::FlxBasic* obj) { insert(indexOfGroup("gfGroup"), obj); }
void BaseStage::addBehindBF(flixel::FlxBasic* obj) { insert(indexOfGroup("boyfriendGroup"), obj); }
void BaseStage::addBehindDad(flixel::FlxBasic* obj) { insert(indexOfGroup("dadGroup"), obj); }

void BaseStage::setDefaultGF(const std::string& name) {
  Dynamic chart = PlayStateView::current().song();
  Dynamic current = Records::get(chart, "gfVersion");
  // Written into the chart record itself, and only when it names no version yet. A chart's own
  // choice therefore wins, and after one call with a non-empty name a second call changes nothing.
  if (auto* record = chart.asObject(); record && (current.isNull() || current.toString().empty()))
    record->setField("gfVersion", Dynamic(name));
}

void BaseStage::setStartCallback(const Dynamic& fn) {
  if (auto* p = playState()) p->setField("startCallback", fn);
}
void BaseStage::setEndCallback(const Dynamic& fn) {
  if (auto* p = playState()) p->setField("endCallback", fn);
}

void BaseStage::precache(const std::string& key, const std::string& type) {
  // The play state's list maps key to type, so repeating a key does not add a second entry.
  // Paths::precache below runs in either case, also away from the play state.
  if (auto* p = playState())
    if (auto* list = p->getField("precacheList").as<runtime::haxe::IMap>()) list->set(Dynamic(key), Dynamic(type));
  Paths::precache(key, type);
}

bool BaseStage::startCountdown() {
  auto* p = playState();
  // False covers two cases: there is no play state, or its method returned something that is not
  // truthy. endSong answers the same way.
  return p && p->callMethod("startCountdown", {}).truthy();
}
bool BaseStage::endSong() {
  auto* p = playState();
  return p && p->callMethod("endSong", {}).truthy();
}
void BaseStage::moveCameraSection() {
  if (auto* p = playState()) p->callMethod("moveCameraSection", {});
}
void BaseStage::moveCamera(bool isDad) {
  if (auto* p = playState()) {
    // Args points at this value, so it needs a name and must live until the call returns.
    Dynamic arg(isDad);
    p->callMethod("moveCamera", runtime::Args(&arg, 1));
  }
}

}  // namespace backend

namespace {

// A screen member read through a stage property: a value of another kind than the
// property's reads as null (false, 0), so a screen's unrelated member of the same name
// never reaches a stage as a character or a camera.
template <class T>
runtime::Dynamic memberOf(const backend::BaseStage& s, std::string_view name) {
  runtime::Dynamic v = s.member(name);
  // The cast serves only as a test of kind; the original value is passed on, so an object of a
  // derived class stays what it is.
  return v.as<T>() ? v : runtime::Dynamic();
}
bool flagOf(const backend::BaseStage& s, std::string_view name) {
  runtime::Dynamic v = s.member(name);
  // Only a real boolean counts: a member holding the number 1 reads as false.
  return v.isBool() && v.asBool();
}

}  // namespace

// Makes the stage usable by name at run time. Screen members are looked up on each read instead of
// being cached, so a stage sees a character or camera the screen has since replaced. Those
// registered without a setter, such as boyfriend or camGame, give a stage no way to assign them
// through the property.
VORTA_REGISTER(backend::BaseStage, "backend.BaseStage", flixel::FlxBasic) {
  using backend::BaseStage;
  using runtime::Dynamic;
  using Character = objects::Character;
  using Group = flixel::group::FlxSpriteGroup;
  using Camera = flixel::FlxCamera;
  // Assignment by name goes through set_game, which keeps onPlayState in step with the new screen.
  b.prop(
       "game", [](BaseStage& s) { return s.game; }, &BaseStage::set_game)
      .field("onPlayState", &BaseStage::onPlayState)
      .prop("paused", [](BaseStage& s) { return flagOf(s, "paused"); })
      .prop("songName", [](BaseStage& s) { Dynamic v = s.member("songName"); return v.isString() ? v : Dynamic(); })
      .prop("isStoryMode", [](BaseStage&) { return backend::PlayStateView::current().isStoryMode(); })
      .prop("seenCutscene", [](BaseStage&) { return backend::PlayStateView::current().seenCutscene(); })
      .prop(
          "inCutscene", [](BaseStage& s) { return flagOf(s, "inCutscene"); },
          [](BaseStage& s, bool v) { s.setMember("inCutscene", Dynamic(v)); })
      .prop(
          "canPause", [](BaseStage& s) { return flagOf(s, "canPause"); },
          [](BaseStage& s, bool v) { s.setMember("canPause", Dynamic(v)); })
      .prop("members", [](BaseStage& s) { return memberOf<runtime::ArrayBase>(s, "members"); })
      .prop("boyfriend", [](BaseStage& s) { return memberOf<Character>(s, "boyfriend"); })
      .prop("dad", [](BaseStage& s) { return memberOf<Character>(s, "dad"); })
      .prop("gf", [](BaseStage& s) { return memberOf<Character>(s, "gf"); })
      .prop("boyfriendGroup", [](BaseStage& s) { return memberOf<Group>(s, "boyfriendGroup"); })
      .prop("dadGroup", [](BaseStage& s) { return memberOf<Group>(s, "dadGroup"); })
      .prop("gfGroup", [](BaseStage& s) { return memberOf<Group>(s, "gfGroup"); })
      .prop("camGame", [](BaseStage& s) { return memberOf<Camera>(s, "camGame"); })
      .prop("camHUD", [](BaseStage& s) { return memberOf<Camera>(s, "camHUD"); })
      .prop("camOther", [](BaseStage& s) { return memberOf<Camera>(s, "camOther"); })
      .prop(
          "defaultCamZoom", [](BaseStage& s) { Dynamic v = s.member("defaultCamZoom"); return v.isNumber() ? v.toFloat() : 0.0; },
          [](BaseStage& s, double v) { s.setMember("defaultCamZoom", Dynamic(v)); })
      .prop("camFollow", [](BaseStage& s) { return memberOf<flixel::FlxObject>(s, "camFollow"); })
      .field("curBeat", &BaseStage::curBeat)
      .field("curDecBeat", &BaseStage::curDecBeat)
      .field("curStep", &BaseStage::curStep)
      .field("curDecStep", &BaseStage::curDecStep)
      .field("curSection", &BaseStage::curSection)
      .method("create", &BaseStage::create)
      .method("createPost", &BaseStage::createPost)
      .method("beatHit", &BaseStage::beatHit)
      .method("stepHit", &BaseStage::stepHit)
      .method("sectionHit", &BaseStage::sectionHit)
      .method("closeSubState", &BaseStage::closeSubState)
      .method("add", &BaseStage::add)
      .method("remove", &BaseStage::remove)
      .method("insert", &BaseStage::insert)
      .method("addBehindGF", &BaseStage::addBehindGF)
      .method("addBehindBF", &BaseStage::addBehindBF)
      .method("addBehindDad", &BaseStage::addBehindDad)
      .method("setDefaultGF", &BaseStage::setDefaultGF)
      .method("setStartCallback", &BaseStage::setStartCallback)
      .method("setEndCallback", &BaseStage::setEndCallback)
      .method("precache", &BaseStage::precache)
      .method("precacheImage", [](BaseStage& s, const std::string& k) { s.precache(k, "image"); })
      .method("precacheSound", [](BaseStage& s, const std::string& k) { s.precache(k, "sound"); })
      .method("precacheMusic", [](BaseStage& s, const std::string& k) { s.precache(k, "music"); })
      .method("startCountdown", &BaseStage::startCountdown)
      .method("endSong", &BaseStage::endSong)
      .method("moveCameraSection", &BaseStage::moveCameraSection)
      .method("moveCamera", &BaseStage::moveCamera);
}
