#include "states/PlayState.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "backend/BaseStage.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/Difficulty.h"
#include "backend/Highscore.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxSort.h"
#include "flixel/video/VideoHandler.h"
#include "lime/app/Backend.h"
#include "openfl/Lib.h"
#include "openfl/display/Stage.h"
#include "openfl/events/KeyboardEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"
#include "runtime/Resettables.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/EventValues.h"
#include "states/MenuKit.h"
#include "states/RatingRules.h"

namespace states {

using backend::ClientPrefs;
using backend::Conductor;
using backend::Records;
using objects::Character;
using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;
using runtime::Ref;
using runtime::StringTools;

int PlayState::STRUM_X = 42;
int PlayState::STRUM_X_MIDDLESCROLL = -278;
Ref<runtime::ArrayBase> PlayState::ratingStuff = RatingRules::defaultTable();
std::string PlayState::curStage;
std::string PlayState::stageUI = "normal";
Dynamic PlayState::SONG;
bool PlayState::isStoryMode = false;
int PlayState::storyWeek = 0;
Ref<PlayState::StringList> PlayState::storyPlaylist = runtime::make<PlayState::StringList>();
int PlayState::storyDifficulty = 1;
Ref<flixel::FlxObject> PlayState::prevCamFollow;
bool PlayState::changedDifficulty = false;
bool PlayState::chartingMode = false;
int PlayState::campaignScore = 0;
int PlayState::campaignMisses = 0;
bool PlayState::seenCutscene = false;
int PlayState::deathCounter = 0;
double PlayState::daPixelZoom = 6;
PlayState* PlayState::instance = nullptr;
double PlayState::startOnTime = 0;

// A fresh launch has no song chosen and no play state.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  PlayState::SONG = Dynamic();
  PlayState::instance = nullptr;
  PlayState::startOnTime = 0;
  PlayState::isStoryMode = false;
  PlayState::chartingMode = false;
  PlayState::stageUI = "normal";
  PlayState::deathCounter = 0;
});

namespace {

constexpr int kRed = int(0xFFFF0000);

Dynamic setting(std::string_view name) {
  return ClientPrefs::data ? Records::get(Dynamic(ClientPrefs::data), name) : Dynamic();
}
bool flagSetting(std::string_view name) { return setting(name).truthy(); }
double numberSetting(std::string_view name) { return setting(name).toFloat(); }
Dynamic gameplay(std::string_view name, const Dynamic& fallback) {
  Dynamic v = ClientPrefs::getGameplaySetting(name, fallback);
  return v.isNull() ? fallback : v;
}

Dynamic songField(std::string_view name) { return Records::get(PlayState::SONG, name); }

runtime::Ref<runtime::ArrayBase> list(std::initializer_list<Dynamic> values) {
  auto out = runtime::make<runtime::Array>();
  out->items = values;
  return out;
}

double element(const runtime::ArrayBase* values, int i) {
  return values && i < values->length() ? values->at(i).toFloat() : 0;
}
double element(const Dynamic& values, int i) { return element(values.as<runtime::ArrayBase>(), i); }

Dynamic sectionAt(int index) {
  auto* sections = songField("notes").as<runtime::ArrayBase>();
  return sections && index >= 0 && index < sections->length() ? sections->at(index) : Dynamic();
}

std::string animName(Character* c) { return c && c->animation ? c->animation->getName() : std::string(); }

// A character bops on a beat divisible by its interval; an interval of 0 never bops.
bool mayDance(Character* c, int beat, int interval) {
  if (!c || interval <= 0 || beat % interval != 0) return false;
  std::string name = animName(c);
  return !name.empty() && !StringTools::startsWith(name, "sing") && !c->stunned;
}

// The countdown's "ready", "set" and "go" pictures in the stage's UI style, and its four
// sounds (before the style's suffix).
std::vector<std::string> countdownImages() {
  const std::string& ui = PlayState::stageUI;
  if (ui == "normal") return {"ready", "set", "go"};
  if (ui == "pixel") return {"pixelUI/ready-pixel", "pixelUI/set-pixel", "pixelUI/date-pixel"};
  return {ui + "UI/ready", ui + "UI/set", ui + "UI/go"};
}
constexpr const char* kIntroSounds[] = {"intro3", "intro2", "intro1", "introGo"};

// A sing animation (not a miss) held past the singer's hold time: the singer may dance.
bool doneSinging(Character* c) {
  std::string name = animName(c);
  double pitch = flixel::FlxG::sound->music ? flixel::FlxG::sound->music->getPitch() : 1;
  return !name.empty() && c->holdTimer > Conductor::stepCrochet * (0.0011 / pitch) * c->singDuration &&
         StringTools::startsWith(name, "sing") && !StringTools::endsWith(name, "miss");
}

// The screen's stages that are built-in stage classes get the play state's hooks.
template <class F>
void eachBaseStage(backend::MusicBeatState& screen, F fn) {
  screen.stagesFunc([&fn](flixel::FlxBasic& s) {
    if (auto* stage = dynamic_cast<backend::BaseStage*>(&s)) fn(*stage);
  });
}

// A picture of the score pop-up (a judgement, "combo", a digit) in the stage's UI style.
std::string popUpImage(const std::string& key) {
  const std::string prefix = PlayState::stageUI != "normal" ? PlayState::stageUI + "UI/" : "";
  return prefix + key + (PlayState::get_isPixelStage() ? "-pixel" : "");
}

// Every note, shown or still to come, stretched for a new scroll speed or rate.
void resizeNotes(PlayState& play, double ratio) {
  play.notes->forEachOf([&](Note* n) { n->resizeByRatio(ratio); });
  for (auto& n : play.unspawnNotes->items) n->resizeByRatio(ratio);
}

const runtime::ClassInfo* classNamed(std::string_view name) { return runtime::Registry::instance().findClass(name); }

// Switches to a screen by its class name; a screen not in this build is a trace line.
void switchByName(std::string_view name, runtime::Args args = {}) {
  if (auto next = MenuKit::screenNamed(name, args))
    backend::MusicBeatState::switchState(next);
  else
    runtime::trace(std::string("no screen ") + std::string(name) + " in this build; staying");
}

}  // namespace

PlayState::PlayState() {
  ratingsData = backend::Rating::loadDefault();
  singAnimations = runtime::make<StringList>();
  singAnimations->items = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
}

PlayState::~PlayState() {
  if (instance == this) instance = nullptr;
}

// ---------------------------------------------------------------------------------------
// Scripts.

Dynamic PlayState::callOnScripts(const std::string& hook, const Ref<runtime::ArrayBase>& args, bool ignoreStops,
                                 const std::vector<std::string>& exclusions,
                                 const Ref<runtime::ArrayBase>& excludeValues) {
  return HookDispatch::callOnScripts(luaArray.get(), hscriptArray.get(), hook,
                                     {args, ignoreStops, exclusions, excludeValues},
                                     [this](const std::string& line) { addTextToDebug(line, kRed); });
}
Dynamic PlayState::callOnLuas(const std::string& hook, const Ref<runtime::ArrayBase>& args, bool ignoreStops,
                              const std::vector<std::string>& exclusions, const Ref<runtime::ArrayBase>& excludeValues) {
  return HookDispatch::callOnLuas(luaArray.get(), hook, {args, ignoreStops, exclusions, excludeValues});
}
Dynamic PlayState::callOnHScript(const std::string& hook, const Ref<runtime::ArrayBase>& args, bool ignoreStops,
                                 const std::vector<std::string>& exclusions,
                                 const Ref<runtime::ArrayBase>& excludeValues) {
  return HookDispatch::callOnHScript(hscriptArray.get(), hook, {args, ignoreStops, exclusions, excludeValues},
                                     [this](const std::string& line) { addTextToDebug(line, kRed); });
}
void PlayState::setOnScripts(const std::string& name, const Dynamic& value, const std::vector<std::string>& exclusions) {
  setOnLuas(name, value, exclusions);
  setOnHScript(name, value, exclusions);
}
void PlayState::setOnLuas(const std::string& name, const Dynamic& value, const std::vector<std::string>& exclusions) {
  HookDispatch::setOn(luaArray.get(), "scriptName", name, value, exclusions);
}
void PlayState::setOnHScript(const std::string& name, const Dynamic& value, const std::vector<std::string>& exclusions) {
  HookDispatch::setOn(hscriptArray.get(), "origin", name, value, exclusions);
}

void PlayState::addTextToDebug(const std::string& text, int color) {
  // The debug lines of the script host come with it; until then the line is traced.
  runtime::trace("[debug] " + text);
  (void)color;
}

Dynamic PlayState::getLuaObject(const std::string& tag, bool text) {
  if (modchartSprites->exists(Dynamic(tag))) return modchartSprites->get(Dynamic(tag));
  if (text && modchartTexts->exists(Dynamic(tag))) return modchartTexts->get(Dynamic(tag));
  if (variables->exists(Dynamic(tag))) {
    Dynamic v = variables->get(Dynamic(tag));
    return v.as<flixel::FlxSprite>() ? v : Dynamic();
  }
  return Dynamic();
}

void PlayState::runCallback(const Dynamic& fn, const char* what) {
  if (auto* f = fn.as<runtime::Function>()) {
    f->call({});
  } else {
    runtime::trace(std::string("the play state's ") + what + " is not a function; nothing runs");
  }
}

void PlayState::trackTween(const Ref<flixel::tweens::FlxTween>& tween) {
  if (tween) tweens_.push_back(tween);
}
void PlayState::trackTimer(const Ref<flixel::util::FlxTimer>& timer) {
  if (timer) timers_.push_back(timer);
}

void PlayState::forgetTimed() {
  for (auto& t : tweens_)
    if (t) t->cancel();
  for (auto& t : timers_)
    if (t) t->cancel();
  tweens_.clear();
  timers_.clear();
  for (const Dynamic& v : modchartTweens->valueList()) {
    if (auto* t = v.as<flixel::tweens::FlxTween>()) t->cancel();
  }
  for (const Dynamic& v : modchartTimers->valueList()) {
    if (auto* t = v.as<flixel::util::FlxTimer>()) t->cancel();
  }
  if (inst) inst->setOnComplete({});
}

// ---------------------------------------------------------------------------------------
// Properties.

double PlayState::set_songSpeed(double value) {
  if (generatedMusic && songSpeed != 0) {
    double ratio = value / songSpeed;
    if (ratio != 1) resizeNotes(*this, ratio);
  }
  songSpeed = value;
  noteKillOffset = std::max(Conductor::stepCrochet, 350 / value * playbackRate);
  return value;
}

double PlayState::set_playbackRate(double value) {
  if (generatedMusic) {
    if (vocals) vocals->setPitch(value);
    if (flixel::FlxG::sound->music) flixel::FlxG::sound->music->setPitch(value);
    double ratio = value != 0 ? playbackRate / value : 1;
    if (ratio != 1) resizeNotes(*this, ratio);
  }
  playbackRate = value;
  flixel::animation::FlxAnimationController::globalSpeed = value;
  Conductor::safeZoneOffset = numberSetting("safeFrames") / 60 * 1000 * value;
  setOnScripts("playbackRate", Dynamic(value));
  return value;
}

// ---------------------------------------------------------------------------------------
// Creation.

void PlayState::create() {
  backend::Paths::clearStoredMemory();
  startCallback = Dynamic(runtime::makeFunction([this](runtime::Args) { return Dynamic(startCountdown()); }));
  endCallback = Dynamic(runtime::makeFunction([this](runtime::Args) { return Dynamic(endSong()); }));
  instance = this;

  set_playbackRate(gameplay("songspeed", Dynamic(1.0)).toFloat());
  fullComboFunction = Dynamic(runtime::makeFunction([this](runtime::Args) {
    fullComboUpdate();
    return Dynamic();
  }));
  keysArray = runtime::make<StringList>();
  keysArray->items = {"note_left", "note_down", "note_up", "note_right"};
  if (flixel::FlxG::sound->music) flixel::FlxG::sound->music->stop();

  healthGain = gameplay("healthgain", Dynamic(1.0)).toFloat();
  healthLoss = gameplay("healthloss", Dynamic(1.0)).toFloat();
  instakillOnMiss = gameplay("instakill", Dynamic(false)).truthy();
  practiceMode = gameplay("practice", Dynamic(false)).truthy();
  cpuControlled = gameplay("botplay", Dynamic(false)).truthy();

  camGame = runtime::make<flixel::FlxCamera>();
  camHUD = runtime::make<flixel::FlxCamera>();
  camOther = runtime::make<flixel::FlxCamera>();
  camHUD->bgColor = 0;
  camOther->bgColor = 0;
  flixel::FlxG::cameras().reset(camGame.get());
  flixel::FlxG::cameras().add(camHUD.get(), false);
  flixel::FlxG::cameras().add(camOther.get(), false);
  grpNoteSplashes = runtime::make<SplashGroup>();
  persistentUpdate = true;
  persistentDraw = true;

  if (SONG.isNull()) {
    try {
      SONG = backend::Song::loadFromJson("tutorial", "");
    } catch (const std::exception& e) {
      runtime::trace(std::string("the tutorial chart could not be read: ") + e.what());
    }
  }
  if (SONG.isNull()) {
    runtime::trace("no chart to play and no tutorial chart; an empty song is played");
    SONG = Dynamic(runtime::make<backend::Song>("tutorial", Dynamic(runtime::make<runtime::Array>()), 100.0));
  }
  Conductor::mapBPMChanges(SONG);
  Conductor::set_bpm(songField("bpm").toFloat());

  auto* difficulties = Records::classStatic("backend.Difficulty", "list").as<runtime::ArrayBase>();
  storyDifficultyText = difficulties && storyDifficulty >= 0 && storyDifficulty < difficulties->length()
                            ? difficulties->at(storyDifficulty)
                            : Dynamic();
  detailsText = isStoryMode ? "Story Mode: " + Records::text(Records::callStatic("backend.WeekData", "getCurrentWeek"),
                                                             "weekName")
                            : "Freeplay";
  detailsPausedText = "Paused - " + detailsText;
  if (classNamed("substates.GameOverSubstate")) Records::callStatic("substates.GameOverSubstate", "resetVariables");
  songName = backend::Paths::formatToSongPath(songField("song").toString());

  // Stage.
  Dynamic stageName = songField("stage");
  if (stageName.isNull() || stageName.toString().empty()) {
    stageName = Dynamic(backend::StageData::vanillaSongStage(songName));
    if (auto* chart = SONG.asObject()) chart->setField("stage", stageName);
  }
  curStage = stageName.toString();
  Dynamic stageFile = backend::StageData::getStageFile(curStage);
  if (stageFile.isNull()) stageFile = backend::StageData::dummy();
  defaultCamZoom = Records::get(stageFile, "defaultZoom").toFloat();
  stageUI = "normal";
  Dynamic ui = Records::get(stageFile, "stageUI");
  std::string uiText = ui.isNull() ? std::string() : ui.toString();
  if (uiText.find_first_not_of(" \t\r\n") != std::string::npos)
    stageUI = uiText;
  else if (Records::get(stageFile, "isPixelStage").truthy())
    stageUI = "pixel";
  BF_X = element(Records::get(stageFile, "boyfriend"), 0);
  BF_Y = element(Records::get(stageFile, "boyfriend"), 1);
  GF_X = element(Records::get(stageFile, "girlfriend"), 0);
  GF_Y = element(Records::get(stageFile, "girlfriend"), 1);
  DAD_X = element(Records::get(stageFile, "opponent"), 0);
  DAD_Y = element(Records::get(stageFile, "opponent"), 1);
  if (Records::get(stageFile, "camera_speed").isNumber()) cameraSpeed = Records::get(stageFile, "camera_speed").toFloat();
  auto offsetOf = [&](const char* key) {
    auto* v = Records::get(stageFile, key).as<runtime::ArrayBase>();
    return v ? Ref<runtime::ArrayBase>(v) : list({Dynamic(0), Dynamic(0)});
  };
  boyfriendCameraOffset = offsetOf("camera_boyfriend");
  opponentCameraOffset = offsetOf("camera_opponent");
  girlfriendCameraOffset = offsetOf("camera_girlfriend");

  boyfriendGroup = runtime::make<flixel::group::FlxSpriteGroup>(BF_X, BF_Y);
  dadGroup = runtime::make<flixel::group::FlxSpriteGroup>(DAD_X, DAD_Y);
  gfGroup = runtime::make<flixel::group::FlxSpriteGroup>(GF_X, GF_Y);
  // The built-in stage classes come with their own stages; a stage without one is its
  // stage file and scripts.
  static const char* const kStages[][2] = {{"stage", "states.stages.StageWeek1"}, {"murkle", "states.stages.Murkle"},
                                           {"uptown", "states.stages.Uptown"},    {"limo", "states.stages.Limo"},
                                           {"mall", "states.stages.Mall"},        {"mallEvil", "states.stages.MallEvil"},
                                           {"school", "states.stages.School"},    {"schoolEvil", "states.stages.SchoolEvil"},
                                           {"tank", "states.stages.Tank"}};
  for (const auto& [name, cls] : kStages)
    if (curStage == name)
      if (const auto* info = classNamed(cls); info && info->canCreate()) info->create({});
  if (get_isPixelStage()) introSoundsSuffix = "-pixel";
  add(gfGroup.get());
  add(dadGroup.get());
  add(boyfriendGroup.get());
  luaDebugGroup = runtime::make<flixel::group::FlxGroup>();
  luaDebugGroup->setCameras(list({Dynamic(camOther)}));
  add(luaDebugGroup.get());

  // Characters.
  if (!Records::get(stageFile, "hide_girlfriend").truthy()) {
    Dynamic gfVersion = songField("gfVersion");
    if (gfVersion.isNull() || gfVersion.toString().empty()) {
      gfVersion = Dynamic("gf");
      if (auto* chart = SONG.asObject()) chart->setField("gfVersion", gfVersion);
    }
    gf = runtime::make<Character>(0, 0, gfVersion.toString());
    startCharacterPos(gf.get());
    gf->scrollFactor->set(0.95, 0.95);
    gfGroup->add(gf.get());
  }
  dad = runtime::make<Character>(0, 0, songField("player2").toString());
  startCharacterPos(dad.get(), true);
  dadGroup->add(dad.get());
  boyfriend = runtime::make<Character>(0, 0, songField("player1").toString(), true);
  startCharacterPos(boyfriend.get());
  boyfriendGroup->add(boyfriend.get());

  double camX = element(girlfriendCameraOffset.get(), 0), camY = element(girlfriendCameraOffset.get(), 1);
  if (gf) {
    auto mid = gf->getMidpoint();
    camX += mid->x + element(gf->cameraPosition, 0);
    camY += mid->y + element(gf->cameraPosition, 1);
  }
  if (StringTools::startsWith(dad->curCharacter, "gf")) {
    dad->setPosition(GF_X, GF_Y);
    if (gf) gf->visible = false;
  }
  eachBaseStage(*this, [&](backend::BaseStage& stage) { stage.createPost(); });
  Conductor::songPosition = -5000 / Conductor::songPosition;

  buildHud();
  generateSong(songField("song").toString());

  camFollow = runtime::make<flixel::FlxObject>(0, 0, 1, 1);
  camFollow->setPosition(camX, camY);
  if (prevCamFollow) {
    camFollow = prevCamFollow;
    prevCamFollow.reset();
  }
  add(camFollow.get());
  if (auto* cam = flixel::FlxG::camera()) {
    cam->follow(camFollow.get(), flixel::FlxCameraFollowStyle::LOCKON, 0);
    cam->setZoom(defaultCamZoom);
    cam->snapToTarget();
  }
  flixel::FlxG::worldBounds->set(0, 0, flixel::FlxG::width, flixel::FlxG::height);
  moveCameraSection();

  healthBar = runtime::make<objects::HealthBar>(
      0, flixel::FlxG::height * (flagSetting("downScroll") ? 0.11 : 0.89), "healthBar",
      runtime::makeFunction([this](runtime::Args) { return Dynamic(health); }), 0, 2);
  healthBar->screenCenter(0x01);
  healthBar->set_leftToRight(false);
  healthBar->scrollFactor->set(0, 0);
  healthBar->visible = !flagSetting("hideHud");
  healthBar->setAlpha(numberSetting("healthBarAlpha"));
  reloadHealthBarColors();
  add(healthBar.get());
  iconP1 = runtime::make<objects::HealthIcon>(boyfriend->healthIcon.toString(), true);
  iconP1->y = healthBar->y - 75;
  iconP1->visible = !flagSetting("hideHud");
  iconP1->setAlpha(numberSetting("healthBarAlpha"));
  add(iconP1.get());
  iconP2 = runtime::make<objects::HealthIcon>(dad->healthIcon.toString(), false);
  iconP2->y = healthBar->y - 75;
  iconP2->visible = !flagSetting("hideHud");
  iconP2->setAlpha(numberSetting("healthBarAlpha"));
  add(iconP2.get());
  const std::string font = backend::Paths::font("vcr.ttf");
  scoreTxt = runtime::make<flixel::text::FlxText>(0, healthBar->y + 40, flixel::FlxG::width, "", 20);
  scoreTxt->setFormat(font, 20, int(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  scoreTxt->scrollFactor->set(0, 0);
  scoreTxt->setBorderSize(1.25);
  scoreTxt->visible = !flagSetting("hideHud");
  add(scoreTxt.get());
  botplayTxt = runtime::make<flixel::text::FlxText>(400, timeBar->y + 55, flixel::FlxG::width - 800, "BOTPLAY", 32);
  botplayTxt->setFormat(font, 32, int(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  botplayTxt->scrollFactor->set(0, 0);
  botplayTxt->setBorderSize(1.25);
  botplayTxt->visible = cpuControlled;
  add(botplayTxt.get());
  if (flagSetting("downScroll")) botplayTxt->y = timeBar->y - 78;
  auto hud = list({Dynamic(camHUD)});
  for (flixel::FlxBasic* b : std::initializer_list<flixel::FlxBasic*>{
           strumLineNotes.get(), grpNoteSplashes.get(), notes.get(), healthBar.get(), iconP1.get(), iconP2.get(),
           scoreTxt.get(), botplayTxt.get(), timeBar.get(), timeTxt.get()})
    b->setCameras(hud);
  startingSong = true;

  noteTypes.reset();
  eventsPushed.reset();
  if (eventNotes->length() > 1) {
    for (auto& e : eventNotes->items) e->strumTime -= eventEarlyTrigger(e.get());
    std::stable_sort(eventNotes->items.begin(), eventNotes->items.end(),
                     [](const Ref<EventNote>& a, const Ref<EventNote>& b) { return a->strumTime < b->strumTime; });
  }

  runCallback(startCallback, "start call-back");
  RecalculateRating();

  if (numberSetting("hitsoundVolume") > 0) precacheList->set(Dynamic("hitsound"), Dynamic("sound"));
  for (const char* s : {"missnote1", "missnote2", "missnote3"}) precacheList->set(Dynamic(s), Dynamic("sound"));
  precacheList->set(Dynamic("alphabet"), Dynamic("image"));
  resetRPC();

  keyDownListener_ = openfl::Lib::stage()->listen(openfl::events::KeyboardEvent::KEY_DOWN, [this](openfl::events::Event& e) {
    auto& k = static_cast<openfl::events::KeyboardEvent&>(e);
    onKeyPress(k.keyCode, k.timestamp);
  });
  keyUpListener_ = openfl::Lib::stage()->listen(openfl::events::KeyboardEvent::KEY_UP, [this](openfl::events::Event& e) {
    onKeyRelease(static_cast<openfl::events::KeyboardEvent&>(e).keyCode);
  });
  callOnScripts("onCreatePost");
  cacheCountdown();
  cachePopUpScore();
  for (const Dynamic& key : precacheList->keyList())
    backend::Paths::precache(key.toString(), precacheList->get(key).toString());
  MusicBeatState::create();
  backend::Paths::clearUnusedMemory();
}

void PlayState::buildHud() {
  const bool showTime = setting("timeBarType").toString() != "Disabled";
  const bool down = flagSetting("downScroll");
  const std::string font = backend::Paths::font("vcr.ttf");
  timeTxt = runtime::make<flixel::text::FlxText>(STRUM_X + flixel::FlxG::width / 2.0 - 248, 19, 400, "", 32);
  timeTxt->setFormat(font, 32, int(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  timeTxt->scrollFactor->set(0, 0);
  timeTxt->setAlpha(0);
  timeTxt->setBorderSize(2);
  timeTxt->visible = updateTime = showTime;
  if (down) timeTxt->y = flixel::FlxG::height - 44;
  if (setting("timeBarType").toString() == "Song Name") timeTxt->setText(songField("song").toString());
  timeBar = runtime::make<objects::HealthBar>(
      0, timeTxt->y + timeTxt->getHeight() / 4, "timeBar",
      runtime::makeFunction([this](runtime::Args) { return Dynamic(songPercent); }), 0, 1);
  timeBar->scrollFactor->set(0, 0);
  timeBar->screenCenter(0x01);
  timeBar->setAlpha(0);
  timeBar->visible = showTime;
  add(timeBar.get());
  add(timeTxt.get());
  strumLineNotes = runtime::make<StrumGroup>();
  add(strumLineNotes.get());
  add(grpNoteSplashes.get());
  if (setting("timeBarType").toString() == "Song Name") {
    timeTxt->setFontSize(24);
    timeTxt->y += 3;
  }
  auto splash = runtime::make<objects::NoteSplash>(100, 100);
  grpNoteSplashes->add(splash.get());
  splash->setAlpha(0.000001);
  // Its sheet too, so the first hit of the song does not read it from disk.
  if (splash->_configLoaded.isString()) backend::Paths::getSparrowAtlas(splash->_configLoaded.toString());
  opponentStrums = runtime::make<StrumGroup>();
  playerStrums = runtime::make<StrumGroup>();
}

void PlayState::startCharacterPos(Character* c, bool gfCheck) {
  if (!c) return;
  if (gfCheck && StringTools::startsWith(c->curCharacter, "gf")) {
    c->setPosition(GF_X, GF_Y);
    c->scrollFactor->set(0.95, 0.95);
    c->danceEveryNumBeats = 2;
  }
  c->x += element(c->positionArray, 0);
  c->y += element(c->positionArray, 1);
}

void PlayState::addCharacterToList(const std::string& name, int type) {
  Map* map = type == 0 ? boyfriendMap.get() : type == 1 ? dadMap.get() : type == 2 ? gfMap.get() : nullptr;
  flixel::group::FlxSpriteGroup* layer = type == 0 ? boyfriendGroup.get() : type == 1 ? dadGroup.get() : gfGroup.get();
  if (!map || !layer || (type == 2 && !gf) || map->exists(Dynamic(name))) return;
  auto c = runtime::make<Character>(0, 0, name, type == 0);
  if (type == 2) c->scrollFactor->set(0.95, 0.95);
  map->set(Dynamic(name), Dynamic(c));
  layer->add(c.get());
  startCharacterPos(c.get(), type == 1);
  c->setAlpha(0.00001);
}

void PlayState::addBehindGF(flixel::FlxBasic* obj) { insert(indexOf(gfGroup.get()), obj); }
void PlayState::addBehindBF(flixel::FlxBasic* obj) { insert(indexOf(boyfriendGroup.get()), obj); }
void PlayState::addBehindDad(flixel::FlxBasic* obj) { insert(indexOf(dadGroup.get()), obj); }

void PlayState::cacheCountdown() {
  for (const auto& k : countdownImages()) backend::Paths::image(k);
  for (const char* s : kIntroSounds) backend::Paths::sound(s + introSoundsSuffix);
}

void PlayState::cachePopUpScore() {
  for (auto& r : ratingsData->items) backend::Paths::image(popUpImage(r->image));
  backend::Paths::image(popUpImage("combo"));  // made with every pop-up, shown or not
  for (int i = 0; i < 10; ++i) backend::Paths::image(popUpImage("num" + std::to_string(i)));
}

// ---------------------------------------------------------------------------------------
// Chart to notes.

void PlayState::generateSong(const std::string&) {
  songSpeed = songField("speed").toFloat();
  songSpeedType = gameplay("scrolltype", Dynamic("multiplicative")).toString();
  const double scroll = gameplay("scrollspeed", Dynamic(1.0)).toFloat();
  if (songSpeedType == "multiplicative")
    set_songSpeed(songField("speed").toFloat() * scroll);
  else if (songSpeedType == "constant")
    set_songSpeed(scroll);
  else
    set_songSpeed(songSpeed);
  Conductor::set_bpm(songField("bpm").toFloat());
  curSong = songField("song").toString();

  vocals = runtime::make<flixel::sound::FlxSound>();
  if (songField("needsVoices").truthy()) {
    Dynamic voices = backend::Paths::voices(songName);
    if (!voices.isNull()) vocals->loadEmbedded(voices);
  }
  vocals->setPitch(playbackRate);
  flixel::FlxG::sound->list->add(vocals.get());
  inst = runtime::make<flixel::sound::FlxSound>();
  Dynamic instSound = backend::Paths::inst(songName);
  if (!instSound.isNull()) inst->loadEmbedded(instSound);
  silentInstrumental = inst->getLength() <= 0;
  if (silentInstrumental)
    runtime::trace("the instrumental of \"" + songName + "\" could not be loaded; the song plays silent on the frame clock");
  flixel::FlxG::sound->list->add(inst.get());

  notes = runtime::make<NoteGroup>();
  add(notes.get());

  const std::string eventsFile = "data/" + songName + "/events.json";
  if (backend::Paths::fileExists(eventsFile, "TEXT")) {
    Dynamic eventsChart = backend::Song::loadFromJson("events", songName);
    if (auto* entries = Records::get(eventsChart, "events").as<runtime::ArrayBase>())
      for (int i = 0; i < entries->length(); ++i) {
        auto* sub = Records::get(entries->at(i), "1").as<runtime::ArrayBase>();
        auto* entry = entries->at(i).as<runtime::ArrayBase>();
        sub = entry && entry->length() > 1 ? entry->at(1).as<runtime::ArrayBase>() : sub;
        for (int j = 0; sub && j < sub->length(); ++j) makeEvent(entries->at(i), j);
      }
  }

  const double stepCrochet = Conductor::stepCrochet;
  const bool pixel = get_isPixelStage();
  const bool down = flagSetting("downScroll"), middle = flagSetting("middleScroll");
  const double half = flixel::FlxG::width / 2.0;
  auto* chartTypes = Records::classStatic("states.editors.ChartingState", "noteTypeList").as<runtime::ArrayBase>();
  static const char* const kDefaultTypes[] = {"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"};
  auto typeAt = [&](int i) -> Dynamic {
    if (chartTypes) return i >= 0 && i < chartTypes->length() ? chartTypes->at(i) : Dynamic();
    return i >= 0 && i < 6 ? Dynamic(kDefaultTypes[i]) : Dynamic();
  };
  auto place = [&](Note* n, int lane) {
    if (n->mustPress)
      n->x += half;
    else if (middle) {
      n->x += 310;
      if (lane > 1) n->x += half + 25;
    }
  };

  std::vector<Ref<Note>> made;
  if (auto* sections = songField("notes").as<runtime::ArrayBase>()) {
    for (int s = 0; s < sections->length(); ++s) {
      Dynamic section = sections->at(s);
      const bool mustHit = Records::get(section, "mustHitSection").truthy();
      const bool gfSection = Records::get(section, "gfSection").truthy();
      auto* entries = Records::get(section, "sectionNotes").as<runtime::ArrayBase>();
      for (int k = 0; entries && k < entries->length(); ++k) {
        auto* entry = entries->at(k).as<runtime::ArrayBase>();
        if (!entry || entry->length() < 2) continue;
        const double time = entry->at(0).toFloat();
        const int chartLane = entry->at(1).toInt();
        if (chartLane < 0 || chartLane > 7) {
          runtime::trace("a note on lane " + std::to_string(chartLane) + " at " + entry->at(0).toString() +
                         " ms is outside the chart's eight lanes; skipped");
          continue;
        }
        const int lane = chartLane % 4;
        const bool player = chartLane > 3 ? !mustHit : mustHit;
        Note* previous = made.empty() ? nullptr : made.back().get();
        auto head = runtime::make<Note>(time, lane, previous, false);
        head->mustPress = player;
        head->sustainLength = entry->at(2).toFloat();
        head->gfNote = gfSection && chartLane < 4;
        Dynamic type = entry->at(3);
        head->set_noteType(type.isNull() ? std::string() : type.toString());
        if (!type.isString()) {
          Dynamic named = typeAt(type.toInt());
          head->set_noteType(named.isNull() ? std::string() : named.toString());
          if (named.isNull()) head->noteType_ = Dynamic();
        }
        head->scrollFactor->set(0, 0);
        made.push_back(head);
        const double count = stepCrochet > 0 ? head->sustainLength / stepCrochet : 0;
        const int pieces = static_cast<int>(std::floor(count));
        for (int p = 0; pieces > 0 && p <= pieces; ++p) {
          Note* prev = made.back().get();
          auto piece = runtime::make<Note>(time + stepCrochet * p, lane, prev, true);
          piece->mustPress = player;
          piece->gfNote = head->gfNote;
          piece->set_noteType(head->getNoteType());
          piece->scrollFactor->set(0, 0);
          head->tail->items.push_back(piece);
          piece->parent = head;
          made.push_back(piece);
          piece->correctionOffset = head->getHeight() / 2;
          if (!pixel) {
            if (prev->isSustainNote) {
              if (prev->frameHeight > 0) prev->scale->y *= Note::SUSTAIN_SIZE / double(prev->frameHeight);
              prev->scale->y /= playbackRate;
              prev->updateHitbox();
            }
            if (down) piece->correctionOffset = 0;
          } else if (prev->isSustainNote) {
            prev->scale->y /= playbackRate;
            prev->updateHitbox();
          }
          place(piece.get(), lane);
        }
        place(head.get(), lane);
        if (noteTypes && !noteTypes->items.empty()) {
          if (std::find(noteTypes->items.begin(), noteTypes->items.end(), head->getNoteType()) == noteTypes->items.end())
            noteTypes->items.push_back(head->getNoteType());
        } else if (noteTypes) {
          noteTypes->items.push_back(head->getNoteType());
        }
      }
    }
  }
  if (auto* entries = songField("events").as<runtime::ArrayBase>())
    for (int i = 0; i < entries->length(); ++i) {
      auto* entry = entries->at(i).as<runtime::ArrayBase>();
      auto* sub = entry && entry->length() > 1 ? entry->at(1).as<runtime::ArrayBase>() : nullptr;
      for (int j = 0; sub && j < sub->length(); ++j) makeEvent(entries->at(i), j);
    }
  std::stable_sort(made.begin(), made.end(),
                   [](const Ref<Note>& a, const Ref<Note>& b) { return a->strumTime < b->strumTime; });
  unspawnNotes->items.assign(made.begin(), made.end());
  generatedMusic = true;
}

void PlayState::makeEvent(const Dynamic& entryValue, int index) {
  auto* entry = entryValue.as<runtime::ArrayBase>();
  auto* sub = entry && entry->length() > 1 ? entry->at(1).as<runtime::ArrayBase>() : nullptr;
  auto* triple = sub ? sub->at(index).as<runtime::ArrayBase>() : nullptr;
  if (!triple) {
    runtime::trace("a chart event without a name and values at index " + std::to_string(index) + "; skipped");
    return;
  }
  auto e = runtime::make<EventNote>(entry->at(0).toFloat() + numberSetting("noteOffset"), triple->at(0).toString(),
                                    triple->at(1), triple->at(2));
  eventNotes->items.push_back(e);
  eventPushed(e.get());
  callOnScripts("onEventPushed", list({Dynamic(e->event), Dynamic(EventNote::text(e->value1)),
                                       Dynamic(EventNote::text(e->value2)), Dynamic(e->strumTime)}));
}

void PlayState::eventPushed(EventNote* e) {
  eventPushedUnique(e);
  if (!eventsPushed) return;
  if (std::find(eventsPushed->items.begin(), eventsPushed->items.end(), e->event) != eventsPushed->items.end()) return;
  eachBaseStage(*this, [&](backend::BaseStage& stage) { stage.eventPushed(e); });
  eventsPushed->items.push_back(e->event);
}

void PlayState::eventPushedUnique(EventNote* e) {
  if (e->event == "Change Character") {
    std::string who = EventValues::lower(EventNote::text(e->value1));
    int target = who == "gf" || who == "girlfriend" || who == "1"   ? 2
                 : who == "dad" || who == "opponent" || who == "0" ? 1
                                                                   : EventValues::leadingInt(who);
    addCharacterToList(EventNote::text(e->value2), target);
  } else if (e->event == "Play Sound") {
    precacheList->set(Dynamic(EventNote::text(e->value1)), Dynamic("sound"));
    backend::Paths::sound(EventNote::text(e->value1));
  }
  eachBaseStage(*this, [&](backend::BaseStage& stage) { stage.eventPushedUnique(e); });
}

double PlayState::eventEarlyTrigger(EventNote* e) {
  Dynamic answer = callOnScripts("eventEarlyTrigger",
                                 list({Dynamic(e->event), e->value1, e->value2, Dynamic(e->strumTime)}), true, {},
                                 list({Dynamic(0)}));
  if (!answer.isNull() && !(answer.isNumber() && answer.toFloat() == 0) && answer != HookDispatch::Function_Continue()) {
    double ms = answer.isNumber() ? answer.toFloat() : std::atof(answer.toString().c_str());
    if (std::isfinite(ms)) return ms;
  }
  return e->event == "Kill Henchmen" ? 280 : 0;
}

void PlayState::KillNotes() {
  while (notes && notes->length() > 0) {
    Ref<Note> n(notes->member(0));
    if (!n) {
      notes->members->removeAt(0);
      continue;
    }
    removeNote(n.get());
  }
  unspawnNotes = runtime::make<NoteQueue>();
  eventNotes = runtime::make<EventQueue>();
}

void PlayState::clearNotesBefore(double time) {
  for (int i = unspawnNotes->length() - 1; i >= 0; --i) {
    Ref<Note> n = unspawnNotes->items[size_t(i)];
    if (n->strumTime - 350 < time) {
      n->active = false;
      n->visible = false;
      n->ignoreNote = true;
      n->kill();
      unspawnNotes->items.erase(unspawnNotes->items.begin() + i);
      n->destroy();
    }
  }
  for (int i = notes->length() - 1; i >= 0; --i) {
    Ref<Note> n(notes->member(i));
    if (n && n->strumTime - 350 < time) {
      n->ignoreNote = true;
      removeNote(n.get());
    }
  }
}

void PlayState::removeNote(Note* note) {
  Ref<Note> keep(note);
  note->active = false;
  note->visible = false;
  note->kill();
  notes->remove(note, true);
  note->destroy();
}

double PlayState::chartEndTime() const {
  double end = 0;
  for (auto& n : unspawnNotes->items) end = std::max(end, n->strumTime);
  for (auto& e : eventNotes->items) end = std::max(end, e->strumTime);
  return end + Conductor::crochet * 2;
}

// ---------------------------------------------------------------------------------------
// Receptors, countdown and the song's start.

void PlayState::generateStaticArrows(int player) {
  const bool middle = flagSetting("middleScroll"), down = flagSetting("downScroll");
  const double x = middle ? STRUM_X_MIDDLESCROLL : STRUM_X;
  const double y = down ? flixel::FlxG::height - 150 : 50;
  for (int i = 0; i < 4; ++i) {
    double target = 1;
    if (player < 1) {
      if (!flagSetting("opponentStrums"))
        target = 0;
      else if (middle)
        target = 0.35;
    }
    auto strum = runtime::make<StrumNote>(x, y, i, player);
    strum->downScroll = down;
    if (!isStoryMode && !skipArrowStartTween) {
      strum->setAlpha(0);
      flixel::tweens::TweenOptions o;
      o.ease = flixel::tweens::FlxEase::circOut;
      o.startDelay = 0.5 + 0.2 * i;
      auto values = runtime::make<runtime::Anon>();
      values->setField("alpha", Dynamic(target));
      trackTween(flixel::tweens::FlxTween::tween(strum.get(), Dynamic(values), 1, o));
    } else {
      strum->setAlpha(target);
    }
    if (player == 1) {
      playerStrums->add(strum.get());
    } else {
      if (middle) {
        strum->x += 310;
        if (i > 1) strum->x += flixel::FlxG::width / 2.0 + 25;
      }
      opponentStrums->add(strum.get());
    }
    strumLineNotes->add(strum.get());
    strum->postAddedToGroup();
  }
}

void PlayState::strumPlayAnim(bool opponent, int lane, double time) {
  StrumNote* s = (opponent ? opponentStrums : playerStrums)->member(lane);
  if (!s) return;
  s->playAnim("confirm", true);
  s->resetAnim = time;
}

bool PlayState::startCountdown() {
  if (startedCountdown) {
    callOnScripts("onStartCountdown");
    return false;
  }
  seenCutscene = true;
  inCutscene = false;
  if (callOnScripts("onStartCountdown", {}, true) == HookDispatch::Function_Stop()) return true;
  if (skipCountdown || startOnTime > 0) skipArrowStartTween = true;
  generateStaticArrows(0);
  generateStaticArrows(1);
  for (int i = 0; i < playerStrums->length(); ++i) {
    setOnScripts("defaultPlayerStrumX" + std::to_string(i), Dynamic(playerStrums->member(i)->x));
    setOnScripts("defaultPlayerStrumY" + std::to_string(i), Dynamic(playerStrums->member(i)->y));
  }
  for (int i = 0; i < opponentStrums->length(); ++i) {
    setOnScripts("defaultOpponentStrumX" + std::to_string(i), Dynamic(opponentStrums->member(i)->x));
    setOnScripts("defaultOpponentStrumY" + std::to_string(i), Dynamic(opponentStrums->member(i)->y));
  }
  startedCountdown = true;
  Conductor::songPosition = -5 * Conductor::crochet;
  setOnScripts("startedCountdown", Dynamic(true));
  callOnScripts("onCountdownStarted");
  if (startOnTime > 0) {
    clearNotesBefore(startOnTime);
    setSongTime(startOnTime - 350);
    return true;
  }
  if (skipCountdown) {
    setSongTime(0);
    return true;
  }
  moveCameraSection();
  auto counter = std::make_shared<int>(0);
  startTimer = runtime::make<flixel::util::FlxTimer>();
  trackTimer(startTimer);
  startTimer->start(Conductor::crochet / 1000 / playbackRate,
                    [this, counter](flixel::util::FlxTimer& t) { countdownTick((*counter)++, t.getLoopsLeft()); }, 5);
  return true;
}

void PlayState::countdownTick(int counter, int loopsLeft) {
  if (gf) {
    int interval = static_cast<int>(std::floor(gfSpeed * gf->danceEveryNumBeats + 0.5));
    if (mayDance(gf.get(), loopsLeft, interval)) gf->dance();
  }
  for (Character* c : {boyfriend.get(), dad.get()})
    if (c && mayDance(c, loopsLeft, c->danceEveryNumBeats)) c->dance();
  const std::vector<std::string> keys = countdownImages();
  const bool aa = flagSetting("antialiasing") && !get_isPixelStage();
  if (counter >= 1 && counter <= 3) {
    auto sprite = createCountdownSprite(keys[size_t(counter - 1)], aa);
    (counter == 1 ? countdownReady : counter == 2 ? countdownSet : countdownGo) = sprite;
  }
  if (counter >= 0 && counter <= 3)
    flixel::FlxG::sound->play(backend::Paths::sound(kIntroSounds[counter] + introSoundsSuffix), 0.6);
  const bool showOpponent = flagSetting("opponentStrums"), middle = flagSetting("middleScroll");
  notes->forEachAliveOf([&](Note* n) {
    if (n->mustPress || showOpponent) {
      n->copyAlpha = false;
      n->setAlpha(n->multAlpha);
      if (middle && !n->mustPress) n->setAlpha(n->getAlpha() * 0.35);
    }
  });
  const int tick = counter >= 0 && counter <= 4 ? counter : 0;
  eachBaseStage(*this, [&](backend::BaseStage& stage) { stage.countdownTick(backend::Countdown(tick), counter); });
  static const char* const kTicks[] = {"THREE", "TWO", "ONE", "GO", "START"};
  callOnLuas("onCountdownTick", list({Dynamic(counter)}));
  callOnHScript("onCountdownTick", list({Dynamic(kTicks[tick]), Dynamic(counter)}));
}

Ref<flixel::FlxSprite> PlayState::createCountdownSprite(const std::string& image, bool antialias) {
  auto spr = runtime::make<flixel::FlxSprite>();
  spr->loadGraphic(backend::Paths::image(image));
  spr->setCameras(list({Dynamic(camHUD)}));
  spr->scrollFactor->set(0, 0);
  spr->updateHitbox();
  if (get_isPixelStage()) spr->setGraphicSize(std::trunc(spr->getWidth() * daPixelZoom));
  spr->screenCenter();
  spr->antialiasing = antialias;
  insert(indexOf(notes.get()), spr.get());
  flixel::tweens::TweenOptions o;
  o.ease = flixel::tweens::FlxEase::cubeInOut;
  Ref<flixel::FlxSprite> keep = spr;
  o.onComplete = Dynamic(runtime::makeFunction([this, keep](runtime::Args) {
    remove(keep.get());
    keep->destroy();
    return Dynamic();
  }));
  auto values = runtime::make<runtime::Anon>();
  values->setField("alpha", Dynamic(0));
  trackTween(flixel::tweens::FlxTween::tween(spr.get(), Dynamic(values), Conductor::crochet / 1000, o));
  return spr;
}

void PlayState::startSong() {
  startingSong = false;
  // The instrumental becomes the engine's music; out of the sound list, or the sound
  // front end would step it twice a frame.
  flixel::FlxG::sound->list->remove(inst.get(), true);
  flixel::FlxG::sound->music = inst;
  inst->setVolume(1);
  // A silent song has no end of music to wait for: the frame update ends it.
  if (!silentInstrumental) {
    inst->play();
    inst->setPitch(playbackRate);
    inst->setOnComplete([this] { finishSong(); });
  }
  vocals->play();
  if (startOnTime > 0) setSongTime(startOnTime - 500);
  startOnTime = 0;
  if (paused) {
    inst->pause();
    vocals->pause();
  }
  songLength = silentInstrumental ? chartEndTime() : inst->getLength();
  for (flixel::FlxSprite* s : {static_cast<flixel::FlxSprite*>(timeBar.get()), static_cast<flixel::FlxSprite*>(timeTxt.get())}) {
    flixel::tweens::TweenOptions o;
    o.ease = flixel::tweens::FlxEase::circOut;
    auto values = runtime::make<runtime::Anon>();
    values->setField("alpha", Dynamic(1));
    trackTween(flixel::tweens::FlxTween::tween(s, Dynamic(values), 0.5, o));
  }
  resetRPC(true);
  setOnScripts("songLength", Dynamic(songLength));
  callOnScripts("onSongStart");
}

void PlayState::startAndEnd() {
  if (endingSong)
    endSong();
  else
    startCountdown();
}

void PlayState::startVideo(const std::string& name) {
  inCutscene = true;
  const std::string path = backend::Paths::video(name);
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
    startAndEnd();
    return;
  }
  auto video = runtime::make<flixel::video::VideoHandler>();
  video->setCamera(camHUD.get());
  add(video.get());
  // A file that fails to play also ends through the finish call-back, so the song goes on.
  // The state holds the player and a switch stops it without a call, so plain pointers
  // do here (owning ones would keep both alive through the player's own call-back).
  PlayState* self = this;
  flixel::video::VideoHandler* player = video.get();
  video->finishCallback = Dynamic(runtime::makeFunction([self, player](runtime::Args) {
    player->kill();
    self->startAndEnd();
    return Dynamic();
  }));
  video->playVideo(path);
}

void PlayState::setSongTime(double time) {
  if (time < 0) time = 0;
  if (silentInstrumental) {
    Conductor::songPosition = time;
    return;
  }
  inst->pause();
  vocals->pause();
  inst->setTime(time);
  inst->setPitch(playbackRate);
  inst->play();
  if (Conductor::songPosition <= vocals->getLength()) {
    vocals->setTime(time);
    vocals->setPitch(playbackRate);
  }
  vocals->play();
  Conductor::songPosition = time;
}

void PlayState::resyncVocals() {
  if (finishTimer || silentInstrumental) return;
  vocals->pause();
  inst->play();
  inst->setPitch(playbackRate);
  Conductor::songPosition = inst->getTime();
  if (Conductor::songPosition <= vocals->getLength()) {
    vocals->setTime(Conductor::songPosition);
    vocals->setPitch(playbackRate);
  }
  vocals->play();
}

void PlayState::finishSong(bool ignoreNoteOffset) {
  updateTime = false;
  inst->setVolume(0);
  vocals->setVolume(0);
  vocals->pause();
  const double offset = numberSetting("noteOffset");
  if (offset <= 0 || ignoreNoteOffset) {
    runCallback(endCallback, "end call-back");
  } else {
    finishTimer = runtime::make<flixel::util::FlxTimer>();
    trackTimer(finishTimer);
    finishTimer->start(offset / 1000, [this](flixel::util::FlxTimer&) { runCallback(endCallback, "end call-back"); });
  }
}

bool PlayState::endSong() {
  if (!startingSong) {
    const double limit = songLength - Conductor::safeZoneOffset;
    notes->forEachOf([&](Note* n) {
      if (n->strumTime < limit) health -= 0.05 * healthLoss;
    });
    for (auto& n : unspawnNotes->items)
      if (n->strumTime < limit) health -= 0.05 * healthLoss;
    if (doDeathCheck()) return false;
  }
  timeBar->visible = false;
  timeTxt->visible = false;
  canPause = false;
  endingSong = true;
  camZooming = false;
  inCutscene = false;
  updateTime = false;
  deathCounter = 0;
  seenCutscene = false;
  if (callOnScripts("onEndSong", {}, true) == HookDispatch::Function_Stop() || transitioning) return true;

  // A result played by the bot or in practice is not the player's: it never enters the
  // high scores.
  if (!cpuControlled && !practiceMode && !gameplay("practice", Dynamic(false)).truthy() &&
      !gameplay("botplay", Dynamic(false)).truthy()) {
    double accuracy = std::isnan(ratingPercent) ? 0 : ratingPercent;
    backend::Highscore::saveScore(songField("song").toString(), songScore, storyDifficulty, accuracy);
  }
  set_playbackRate(1);
  if (chartingMode) {
    openChartEditor();
    return false;
  }
  cancelMusicFadeTween();
  if (isStoryMode) {
    campaignScore += songScore;
    campaignMisses += songMisses;
    if (!storyPlaylist->items.empty()) storyPlaylist->items.erase(storyPlaylist->items.begin());
    if (storyPlaylist->items.empty()) {
      flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
      switchByName("states.StoryMenuState");
      changedDifficulty = false;
    } else {
      std::string suffix = backend::Difficulty::getFilePath(storyDifficulty);
      std::string next = storyPlaylist->items.front();
      runtime::trace("LOADING NEXT SONG");
      runtime::trace(backend::Paths::formatToSongPath(next) + suffix);
      prevCamFollow = camFollow;
      SONG = backend::Song::loadFromJson(next + suffix, next);
      if (flixel::FlxG::sound->music) flixel::FlxG::sound->music->stop();
      switchByName("states.PlayState");
    }
  } else {
    runtime::trace("WENT BACK TO FREEPLAY??");
    switchByName("states.MurkleFreeplayState");
    flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
    changedDifficulty = false;
  }
  transitioning = true;
  return true;
}

bool PlayState::doDeathCheck(bool skipHealthCheck) {
  if (!(((skipHealthCheck && instakillOnMiss) || health <= 0) && !practiceMode && !isDead)) return false;
  if (callOnScripts("onGameOver", {}, true) == HookDispatch::Function_Stop()) return false;
  boyfriend->stunned = true;
  ++deathCounter;
  paused = true;
  vocals->stop();
  inst->stop();
  persistentUpdate = false;
  persistentDraw = false;
  for (const Dynamic& v : modchartTweens->valueList()) {
    if (auto* t = v.as<flixel::tweens::FlxTween>()) t->active = true;
  }
  for (const Dynamic& v : modchartTimers->valueList()) {
    if (auto* t = v.as<flixel::util::FlxTimer>()) t->active = true;
  }
  const auto* cls = classNamed("substates.GameOverSubstate");
  auto pos = boyfriend->getScreenPosition();
  Dynamic screen = cls && cls->canCreate()
                       ? cls->create(std::vector<Dynamic>{Dynamic(pos->x - element(boyfriend->positionArray, 0)),
                                                          Dynamic(pos->y - element(boyfriend->positionArray, 1)),
                                                          Dynamic(camFollow->x), Dynamic(camFollow->y)})
                       : Dynamic();
  if (auto* sub = screen.as<flixel::FlxSubState>())
    openSubState(sub);
  else
    runtime::trace("the player died; no game-over screen in this build");
  isDead = true;
  return true;
}

void PlayState::openPauseMenu() {
  if (auto* cam = flixel::FlxG::camera()) cam->followLerp = 0;
  persistentUpdate = false;
  persistentDraw = true;
  paused = true;
  if (flixel::FlxG::sound->music) {
    flixel::FlxG::sound->music->pause();
    vocals->pause();
  }
  if (!cpuControlled)
    playerStrums->forEachOf([](StrumNote* s) {
      if (s->animation->curAnim() && s->animation->getName() != "static") {
        s->playAnim("static");
        s->resetAnim = 0;
      }
    });
  auto pos = boyfriend->getScreenPosition();
  const auto* cls = classNamed(useMurklePause ? "substates.MurklePauseSubState" : "substates.PauseSubState");
  Dynamic screen = cls && cls->canCreate() ? cls->create(std::vector<Dynamic>{Dynamic(pos->x), Dynamic(pos->y)}) : Dynamic();
  if (auto* sub = screen.as<flixel::FlxSubState>())
    openSubState(sub);
  else
    runtime::trace("no pause menu in this build");
}

void PlayState::openChartEditor() {
  if (auto* cam = flixel::FlxG::camera()) cam->followLerp = 0;
  persistentUpdate = false;
  paused = true;
  cancelMusicFadeTween();
  chartingMode = true;
  switchByName("states.editors.ChartingState");
}

void PlayState::openCharacterEditor() {
  if (auto* cam = flixel::FlxG::camera()) cam->followLerp = 0;
  persistentUpdate = false;
  paused = true;
  cancelMusicFadeTween();
  switchByName("states.editors.CharacterEditorState", std::vector<Dynamic>{songField("player2")});
}

void PlayState::resetRPC(bool showTime) {
  Dynamic state(songField("song").toString() + " (Normal)");
  Dynamic icon(iconP2 ? iconP2->getCharacter() : std::string());
  std::vector<Dynamic> args{Dynamic(detailsText), state, icon};
  if (showTime) {
    args.emplace_back(true);
    args.emplace_back(songLength - Conductor::songPosition - numberSetting("noteOffset"));
  }
  if (classNamed("backend.DiscordClient")) Records::callStatic("backend.DiscordClient", "changePresence", args);
}

void PlayState::cancelMusicFadeTween() {
  if (auto* m = flixel::FlxG::sound->music.get()) m->cancelFade();
}

// ---------------------------------------------------------------------------------------
// Frame update.

void PlayState::update(double elapsed) {
  callOnScripts("onUpdate", list({Dynamic(elapsed)}));
  auto* cam = flixel::FlxG::camera();
  if (cam) cam->followLerp = 0;
  if (!inCutscene && !paused) {
    if (cam)
      cam->followLerp = std::clamp(elapsed * 2.4 * cameraSpeed * playbackRate /
                                       (flixel::FlxG::getUpdateFramerate() / 60.0),
                                   0.0, 1.0);
    std::string name = animName(boyfriend.get());
    if (!startingSong && !endingSong && StringTools::startsWith(name, "idle")) {
      boyfriendIdleTime += elapsed;
      if (boyfriendIdleTime >= 0.15) boyfriendIdled = true;
    } else {
      boyfriendIdleTime = 0;
    }
  }
  MusicBeatState::update(elapsed);
  setOnScripts("curDecStep", Dynamic(curDecStep));
  setOnScripts("curDecBeat", Dynamic(curDecBeat));
  if (botplayTxt && botplayTxt->visible) {
    botplaySine += 180 * elapsed;
    botplayTxt->setAlpha(1 - std::sin(M_PI * botplaySine / 180));
  }
  auto* controls = get_controls();
  if (controls && controls->justPressed("pause") && startedCountdown && canPause &&
      callOnScripts("onPause", {}, true) != HookDispatch::Function_Stop())
    openPauseMenu();
  if (controls && controls->justPressed("debug_1") && !endingSong && !inCutscene) openChartEditor();

  for (objects::HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
    double f = std::clamp(1 - elapsed * 9 * playbackRate, 0.0, 1.0);
    double s = 1 + (icon->scale->x - 1) * f;
    icon->scale->set(s, s);
    icon->updateHitbox();
  }
  if (health > 2) health = 2;
  iconP1->x = healthBar->barCenter + (150 * iconP1->scale->x - 150) / 2 - 26;
  iconP2->x = healthBar->barCenter - (150 * iconP2->scale->x) / 2 - 52;
  iconP1->animation->setFrameIndex(healthBar->percent < 20 ? 1 : 0);
  iconP2->animation->setFrameIndex(healthBar->percent > 80 ? 1 : 0);
  if (controls && controls->justPressed("debug_2") && !endingSong && !inCutscene) openCharacterEditor();

  if (startedCountdown && !paused) Conductor::songPosition += flixel::FlxG::elapsed * 1000 * playbackRate;
  if (startingSong) {
    if (startedCountdown && Conductor::songPosition >= 0)
      startSong();
    else if (!startedCountdown)
      Conductor::songPosition = -Conductor::crochet * 5;
  } else if (!paused && updateTime) {
    double curTime = std::max(0.0, Conductor::songPosition - numberSetting("noteOffset"));
    songPercent = songLength > 0 ? curTime / songLength : 0;
    double calc = setting("timeBarType").toString() == "Time Elapsed" ? curTime : songLength - curTime;
    int seconds = std::max(0, static_cast<int>(std::floor(calc / 1000)));
    if (setting("timeBarType").toString() != "Song Name")
      timeTxt->setText(std::to_string(seconds / 60) + ":" + (seconds % 60 < 10 ? "0" : "") + std::to_string(seconds % 60));
    // Without an instrumental nothing calls the song's end: the clock does.
    if (silentInstrumental && !endingSong && Conductor::songPosition >= songLength) finishSong();
  }
  if (camZooming && cam) {
    double f = std::clamp(1 - elapsed * 3.125 * camZoomingDecay * playbackRate, 0.0, 1.0);
    cam->setZoom(defaultCamZoom + (cam->getZoom() - defaultCamZoom) * f);
    camHUD->setZoom(1 + (camHUD->getZoom() - 1) * f);
  }
  if (!flagSetting("noReset") && controls && controls->justPressed("reset") && canReset && !inCutscene &&
      startedCountdown && !endingSong) {
    health = 0;
    runtime::trace("RESET = True");
  }
  doDeathCheck();
  spawnNotes();
  if (generatedMusic) {
    if (!inCutscene) {
      if (!cpuControlled) {
        keysCheck();
      } else if (boyfriend && doneSinging(boyfriend.get())) {
        boyfriend->dance();
      }
      if (notes->length() > 0) {
        if (startedCountdown)
          noteWalk();
        else
          notes->forEachAliveOf([](Note* n) {
            n->canBeHit = false;
            n->wasGoodHit = false;
          });
      }
    }
    checkEventNote();
  }
  setOnScripts("cameraX", Dynamic(camFollow->x));
  setOnScripts("cameraY", Dynamic(camFollow->y));
  setOnScripts("botPlay", Dynamic(cpuControlled));
  callOnScripts("onUpdatePost", list({Dynamic(elapsed)}));
  frameClock_ = lime::app::Backend::instance().now();
  framePosition_ = Conductor::songPosition;
  frameReference_ = true;
}

void PlayState::spawnNotes() {
  if (unspawnNotes->items.empty()) return;
  double window = spawnTime * playbackRate;
  if (songSpeed < 1) window /= songSpeed;
  if (unspawnNotes->items.front()->getMultSpeed() < 1) window /= unspawnNotes->items.front()->getMultSpeed();
  while (!unspawnNotes->items.empty() && unspawnNotes->items.front()->strumTime - Conductor::songPosition < window) {
    Ref<Note> n = unspawnNotes->items.front();
    notes->insert(0, n.get());
    n->spawned = true;
    callOnLuas("onSpawnNote", list({Dynamic(notes->indexOf(n.get())), Dynamic(n->noteData), n->noteType_,
                                    Dynamic(n->isSustainNote), Dynamic(n->strumTime)}));
    callOnHScript("onSpawnNote", list({Dynamic(n)}));
    unspawnNotes->items.pop_front();
  }
}

void PlayState::noteWalk() {
  const double fakeCrochet = 60 / songField("bpm").toFloat() * 1000;
  notes->forEachAliveOf([&](Note* n) {
    if (n->isDestroyed()) return;
    Ref<Note> keep(n);
    StrumGroup* group = n->mustPress ? playerStrums.get() : opponentStrums.get();
    StrumNote* strum = group->member(n->noteData);
    if (!strum) {
      // A lane with no receptor (a script moved it away): the note cannot be placed.
      return;
    }
    n->followStrumNote(strum, fakeCrochet, songSpeed / playbackRate);
    if (n->mustPress) {
      if (cpuControlled && !n->blockHit && n->canBeHit && (n->isSustainNote || n->strumTime <= Conductor::songPosition))
        goodNoteHit(n);
    } else if (n->wasGoodHit && !n->hitByOpponent && !n->ignoreNote) {
      opponentNoteHit(n);
    }
    if (n->isDestroyed()) return;
    if (n->isSustainNote && strum->sustainReduce) n->clipToStrumNote(strum);
    if (Conductor::songPosition - n->strumTime > noteKillOffset) {
      if (n->mustPress && !cpuControlled && !n->ignoreNote && !endingSong && (n->tooLate || !n->wasGoodHit))
        noteMiss(n);
      removeNote(n);
    }
  });
}

void PlayState::checkEventNote() {
  while (!eventNotes->items.empty()) {
    Ref<EventNote> e = eventNotes->items.front();
    if (Conductor::songPosition < e->strumTime) return;
    eventNotes->items.pop_front();
    triggerEvent(e->event, EventNote::text(e->value1), EventNote::text(e->value2), e->strumTime);
  }
}

void PlayState::stepHit() {
  if (!silentInstrumental && inst->getTime() >= -numberSetting("noteOffset")) {
    const double target = Conductor::songPosition - Conductor::offset;
    const double limit = 20 * playbackRate;
    if (std::abs(inst->getTime() - target) > limit ||
        (songField("needsVoices").truthy() && std::abs(vocals->getTime() - target) > limit))
      resyncVocals();
  }
  MusicBeatState::stepHit();
  if (curStep == lastStepHit) return;
  lastStepHit = curStep;
  setOnScripts("curStep", Dynamic(curStep));
  callOnScripts("onStepHit");
}

void PlayState::beatHit() {
  if (lastBeatHit >= curBeat) return;
  if (generatedMusic) {
    const bool down = flagSetting("downScroll");
    notes->sort(flixel::util::FlxSort::byY, down ? flixel::util::FlxSort::ASCENDING : flixel::util::FlxSort::DESCENDING);
  }
  for (objects::HealthIcon* icon : {iconP1.get(), iconP2.get()}) {
    icon->scale->set(1.2, 1.2);
    icon->updateHitbox();
  }
  if (gf && mayDance(gf.get(), curBeat, static_cast<int>(std::floor(gf->danceEveryNumBeats * gfSpeed + 0.5))))
    gf->dance();
  for (Character* c : {boyfriend.get(), dad.get()})
    if (c && mayDance(c, curBeat, c->danceEveryNumBeats)) c->dance();
  MusicBeatState::beatHit();
  lastBeatHit = curBeat;
  setOnScripts("curBeat", Dynamic(curBeat));
  callOnScripts("onBeatHit");
}

void PlayState::sectionHit() {
  Dynamic section = sectionAt(curSection);
  if (!section.isNull()) {
    if (generatedMusic && !endingSong && !isCameraOnForcedPos) moveCameraSection();
    auto* cam = flixel::FlxG::camera();
    if (camZooming && cam && cam->getZoom() < 1.35 && flagSetting("camZooms")) {
      cam->setZoom(cam->getZoom() + 0.015 * camZoomingMult);
      camHUD->setZoom(camHUD->getZoom() + 0.03 * camZoomingMult);
    }
    if (Records::get(section, "changeBPM").truthy()) {
      Conductor::set_bpm(Records::get(section, "bpm").toFloat());
      setOnScripts("curBpm", Dynamic(Conductor::bpm));
      setOnScripts("crochet", Dynamic(Conductor::crochet));
      setOnScripts("stepCrochet", Dynamic(Conductor::stepCrochet));
    }
    setOnScripts("mustHitSection", Records::get(section, "mustHitSection"));
    setOnScripts("altAnim", Records::get(section, "altAnim"));
    setOnScripts("gfSection", Records::get(section, "gfSection"));
  }
  MusicBeatState::sectionHit();
  setOnScripts("curSection", Dynamic(curSection));
  callOnScripts("onSectionHit");
}

// ---------------------------------------------------------------------------------------
// Input.

int PlayState::sortHitNotes(const Note* a, const Note* b) {
  if (a->lowPriority && !b->lowPriority) return 1;
  if (b->lowPriority && !a->lowPriority) return -1;
  return sortByTime(a->strumTime, b->strumTime);
}

int PlayState::getKeyFromEvent(const std::vector<std::string>& actions, int key) {
  if (key == -1 || !ClientPrefs::keyBinds) return -1;
  for (size_t i = 0; i < actions.size(); ++i) {
    auto* bound = ClientPrefs::keyBinds->get(Dynamic(actions[i])).as<runtime::ArrayBase>();
    for (int j = 0; bound && j < bound->length(); ++j)
      if (bound->at(j).toInt() == key) return static_cast<int>(i);
  }
  return -1;
}

bool PlayState::laneBlocked(int lane) const {
  return lane >= 0 && lane < strumsBlocked->length() && strumsBlocked->items[size_t(lane)];
}

void PlayState::onKeyPress(int keyCode, double timestamp) {
  const int lane = getKeyFromEvent(keysArray->items, keyCode);
  // The system's key repeat sends more downs for a held key; only the first is a press.
  if (std::find(heldKeys_.begin(), heldKeys_.end(), keyCode) != heldKeys_.end()) return;
  heldKeys_.push_back(keyCode);
  auto* controls = get_controls();
  if (controls && controls->controllerMode) return;
  if (lane < 0) return;
  // The press is judged at the song position of its own moment: the position of the
  // last update moved on by the time between that update and the event.
  const double saved = Conductor::songPosition;
  if (frameReference_ && timestamp > 0 && startedCountdown && !paused && !startingSong)
    Conductor::songPosition = framePosition_ + (timestamp - frameClock_) * 1000 * playbackRate;
  keyPressed(lane);
  Conductor::songPosition = saved;
}

void PlayState::onKeyRelease(int keyCode) {
  heldKeys_.erase(std::remove(heldKeys_.begin(), heldKeys_.end(), keyCode), heldKeys_.end());
  const int lane = getKeyFromEvent(keysArray->items, keyCode);
  auto* controls = get_controls();
  if ((controls && controls->controllerMode) || lane < 0) return;
  keyReleased(lane);
}

void PlayState::keyPressed(int lane) {
  if (cpuControlled || !startedCountdown || paused || lane < 0 || lane > 3) return;
  if (notes->length() > 0 && !boyfriend->stunned && generatedMusic && !endingSong) {
    std::vector<Ref<Note>> candidates;
    notes->forEachAliveOf([&](Note* n) {
      if (n->noteData == lane && !laneBlocked(n->noteData) && n->canBeHit && n->mustPress && !n->tooLate &&
          !n->wasGoodHit && !n->isSustainNote && !n->blockHit)
        candidates.emplace_back(n);
    });
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Ref<Note>& a, const Ref<Note>& b) { return sortHitNotes(a.get(), b.get()) < 0; });
    if (!candidates.empty()) {
      std::vector<double> hitTimes;
      for (auto& c : candidates) {
        bool stacked = std::all_of(hitTimes.begin(), hitTimes.end(),
                                   [&](double t) { return std::abs(c->strumTime - t) < 1; });
        if (!hitTimes.empty() && !stacked) break;
        hitTimes.push_back(c->strumTime);
        goodNoteHit(c.get());
      }
    } else {
      callOnScripts("onGhostTap", list({Dynamic(lane)}));
      if (!boyfriend->stunned) noteMissPress(lane);
    }
    if (!keysPressed->contains(Dynamic(lane))) keysPressed->items.push_back(lane);
  }
  StrumNote* s = playerStrums->member(lane);
  if (!laneBlocked(lane) && s && s->animation->getName() != "confirm") {
    s->playAnim("pressed");
    s->resetAnim = 0;
  }
  callOnScripts("onKeyPress", list({Dynamic(lane)}));
}

void PlayState::keyReleased(int lane) {
  if (cpuControlled || !startedCountdown || paused) return;
  if (StrumNote* s = playerStrums->member(lane)) {
    s->playAnim("static");
    s->resetAnim = 0;
  }
  callOnScripts("onKeyRelease", list({Dynamic(lane)}));
}

void PlayState::keysCheck() {
  auto* controls = get_controls();
  bool held[4] = {}, pressedNow[4] = {}, released[4] = {};
  bool anyHeld = false, anyPressed = false, anyReleased = false;
  for (int i = 0; i < 4 && controls; ++i) {
    const std::string& action = keysArray->items[size_t(i)];
    held[i] = controls->pressed(action);
    pressedNow[i] = controls->justPressed(action);
    released[i] = controls->justReleased(action);
    anyHeld |= held[i];
    anyPressed |= pressedNow[i];
    anyReleased |= released[i];
  }
  if (controls && controls->controllerMode && anyPressed)
    for (int i = 0; i < 4; ++i)
      if (pressedNow[i] && !laneBlocked(i)) keyPressed(i);
  if (startedCountdown && !boyfriend->stunned && generatedMusic) {
    if (notes->length() > 0)
      notes->forEachAliveOf([&](Note* n) {
        if (!laneBlocked(n->noteData) && n->isSustainNote && n->noteData >= 0 && n->noteData < 4 && held[n->noteData] &&
            n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit && !n->blockHit)
          goodNoteHit(n);
      });
    if (!(anyHeld && !endingSong) && doneSinging(boyfriend.get())) boyfriend->dance();
  }
  bool anyBlocked = false;
  for (int i = 0; i < 4; ++i) anyBlocked |= laneBlocked(i);
  if (((controls && controls->controllerMode) || anyBlocked) && anyReleased)
    for (int i = 0; i < 4; ++i)
      if (released[i] || laneBlocked(i)) keyReleased(i);
}

// ---------------------------------------------------------------------------------------
// Hits and misses.

void PlayState::noteHitHooks(const char* hook, Note* note, const Dynamic& lane) {
  Dynamic result = callOnLuas(hook, list({Dynamic(notes->indexOf(note)), lane, note->noteType_,
                                          Dynamic(note->isSustainNote)}));
  if (result != HookDispatch::Function_Stop() && result != HookDispatch::Function_StopHScript() &&
      result != HookDispatch::Function_StopAll())
    callOnHScript(hook, list({Dynamic(note)}));
}

void PlayState::goodNoteHit(Note* note) {
  if (!note || note->wasGoodHit) return;
  if (cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;
  Ref<Note> keep(note);
  note->wasGoodHit = true;
  const double hitVolume = numberSetting("hitsoundVolume");
  if (hitVolume > 0 && !note->hitsoundDisabled) flixel::FlxG::sound->play(backend::Paths::sound(note->hitsound), hitVolume);
  const int lane = std::clamp(note->noteData, 0, 3);
  if (note->hitCausesMiss) {
    noteMiss(note);
    if (!Records::get(Dynamic(note->noteSplashData), "disabled").truthy() && !note->isSustainNote)
      spawnNoteSplashOnNote(note);
    if (!note->noMissAnimation && note->getNoteType() == "Hurt Note" && boyfriend->animOffsets->exists(Dynamic("hurt"))) {
      boyfriend->playAnim("hurt", true);
      boyfriend->specialAnim = true;
    }
    if (!note->isSustainNote) removeNote(note);
    return;
  }
  if (!note->isSustainNote) {
    combo = std::min(combo + 1, 9999);
    popUpScore(note);
  }
  health += note->hitHealth * healthGain;
  if (!note->noAnimation) {
    std::string anim = singAnimations->items[size_t(std::min<int>(singAnimations->length() - 1, lane))] + note->animSuffix;
    Character* singer = note->gfNote ? gf.get() : boyfriend.get();
    const char* special = note->gfNote ? "cheer" : "hey";
    if (singer) {
      singer->playAnim(anim, true);
      singer->holdTimer = 0;
      if (note->getNoteType() == "Hey!" && singer->animOffsets->exists(Dynamic(special))) {
        singer->playAnim(special, true);
        singer->specialAnim = true;
        singer->heyTimer = 0.6;
      }
    }
  }
  if (!cpuControlled) {
    if (StrumNote* s = playerStrums->member(lane)) s->playAnim("confirm", true);
  } else {
    strumPlayAnim(false, lane, Conductor::stepCrochet * 1.25 / 1000 / playbackRate);
  }
  vocals->setVolume(1);
  noteHitHooks("goodNoteHit", note, Dynamic(lane));
  if (!note->isSustainNote && !note->isDestroyed()) removeNote(note);
}

void PlayState::opponentNoteHit(Note* note) {
  Ref<Note> keep(note);
  if (backend::Paths::formatToSongPath(songField("song").toString()) != "tutorial") camZooming = true;
  const int lane = std::clamp(note->noteData, 0, 3);
  if (note->getNoteType() == "Hey!" && dad->animOffsets->exists(Dynamic("hey"))) {
    dad->playAnim("hey", true);
    dad->specialAnim = true;
    dad->heyTimer = 0.6;
  } else if (!note->noAnimation) {
    std::string suffix = note->animSuffix;
    Dynamic section = sectionAt(curSection);
    if (!section.isNull() && Records::get(section, "altAnim").truthy() && !Records::get(section, "gfSection").truthy())
      suffix = "-alt";
    std::string anim = singAnimations->items[size_t(std::min<int>(singAnimations->length() - 1, lane))] + suffix;
    Character* singer = note->gfNote ? gf.get() : dad.get();
    if (singer) {
      singer->playAnim(anim, true);
      singer->holdTimer = 0;
    }
  }
  if (songField("needsVoices").truthy()) vocals->setVolume(1);
  strumPlayAnim(true, lane, Conductor::stepCrochet * 1.25 / 1000 / playbackRate);
  note->hitByOpponent = true;
  noteHitHooks("opponentNoteHit", note, Dynamic(double(lane)));
  if (!note->isSustainNote && !note->isDestroyed()) removeNote(note);
}

void PlayState::noteMiss(Note* note) {
  Ref<Note> keep(note);
  std::vector<Ref<Note>> stacked;
  notes->forEachAliveOf([&](Note* m) {
    if (m != note && note->mustPress && m->noteData == note->noteData && m->isSustainNote == note->isSustainNote &&
        std::abs(note->strumTime - m->strumTime) < 1)
      stacked.emplace_back(m);
  });
  for (auto& m : stacked) removeNote(m.get());
  noteMissCommon(note->noteData, note);
  noteHitHooks("noteMiss", note, Dynamic(note->noteData));
}

void PlayState::noteMissPress(int direction) {
  if (flagSetting("ghostTapping")) return;
  noteMissCommon(direction);
  flixel::FlxG::sound->play(backend::Paths::soundRandom("missnote", 1, 3),
                            flixel::FlxG::random->floatRange(0.1, 0.2));
  callOnScripts("noteMissPress", list({Dynamic(direction)}));
}

void PlayState::noteMissCommon(int direction, Note* note) {
  health -= (note ? note->missHealth : 0.05) * healthLoss;
  if (instakillOnMiss) {
    vocals->setVolume(0);
    doDeathCheck(true);
  }
  const int broken = combo;
  combo = 0;
  if (!practiceMode) songScore -= 10;
  if (!endingSong) ++songMisses;
  ++totalPlayed;
  RecalculateRating(true);
  Dynamic section = sectionAt(curSection);
  Character* c = boyfriend.get();
  if ((note && note->gfNote) || (!section.isNull() && Records::get(section, "gfSection").truthy())) c = gf.get();
  if (c && c->hasMissAnimations) {
    const int lane = std::clamp(direction, 0, singAnimations->length() - 1);
    c->playAnim(singAnimations->items[size_t(lane)] + "miss" + (note ? note->animSuffix : std::string()), true);
    if (c != gf.get() && broken > 5 && gf && gf->animOffsets->exists(Dynamic("sad"))) {
      gf->playAnim("sad");
      gf->specialAnim = true;
    }
  }
  vocals->setVolume(0);
}

void PlayState::spawnNoteSplashOnNote(Note* note) {
  if (!note) return;
  if (StrumNote* s = playerStrums->member(note->noteData)) spawnNoteSplash(s->x, s->y, note->noteData, note);
}

void PlayState::spawnNoteSplash(double x, double y, int lane, Note* note) {
  auto* splash = grpNoteSplashes->recycle([] { return runtime::make<objects::NoteSplash>(); });
  splash->setupNoteSplash(x, y, lane, note);
  grpNoteSplashes->add(splash);
}

void PlayState::popUpScore(Note* note) {
  const double error = std::abs(note->strumTime - Conductor::songPosition + numberSetting("ratingOffset"));
  vocals->setVolume(1);
  const double anchor = flixel::FlxG::width * 0.35;
  backend::Rating* rating = Conductor::judgeNote(ratingsData->items, error / playbackRate);
  if (!rating) return;
  totalNotesHit += rating->ratingMod;
  note->ratingMod = rating->ratingMod;
  if (!note->ratingDisabled) ++rating->hits;
  note->rating = rating->name;
  if (rating->noteSplash && !Records::get(Dynamic(note->noteSplashData), "disabled").truthy())
    spawnNoteSplashOnNote(note);
  if (!practiceMode && !cpuControlled) {
    songScore += rating->score;
    if (!note->ratingDisabled) {
      ++songHits;
      ++totalPlayed;
      RecalculateRating(false);
    }
  }

  // The pop-up: the judgement picture and the combo digits, thrown up and faded.
  const bool aa = stageUI != "normal" ? !get_isPixelStage() : flagSetting("antialiasing");
  const bool hide = flagSetting("hideHud");
  auto* offsets = setting("comboOffset").as<runtime::ArrayBase>();
  auto hud = list({Dynamic(camHUD)});
  const double rate = playbackRate;
  auto& rnd = *flixel::FlxG::random;
  auto makePiece = [&](const std::string& image) {
    auto s = runtime::make<flixel::FlxSprite>();
    s->loadGraphic(backend::Paths::image(popUpImage(image)));
    s->setCameras(hud);
    s->screenCenter();
    s->antialiasing = aa;
    return s;
  };
  auto fade = [&](const Ref<flixel::FlxSprite>& s, double delay, Dynamic onComplete) {
    flixel::tweens::TweenOptions o;
    o.startDelay = delay;
    o.onComplete = std::move(onComplete);
    auto values = runtime::make<runtime::Anon>();
    values->setField("alpha", Dynamic(0));
    trackTween(flixel::tweens::FlxTween::tween(s.get(), Dynamic(values), 0.2 / rate, o));
  };
  auto judgement = makePiece(rating->image);
  judgement->x = anchor - 40;
  judgement->y -= 60;
  judgement->acceleration->y = 550 * rate * rate;
  judgement->velocity->y -= rnd.intRange(140, 175) * rate;
  judgement->velocity->x -= rnd.intRange(0, 10) * rate;
  judgement->visible = !hide && showRating;
  judgement->x += element(offsets, 0);
  judgement->y -= element(offsets, 1);
  auto comboSpr = makePiece("combo");
  comboSpr->x = anchor;
  comboSpr->acceleration->y = rnd.intRange(200, 300) * rate * rate;
  comboSpr->velocity->y -= rnd.intRange(140, 160) * rate;
  comboSpr->visible = !hide && showCombo;
  comboSpr->x += element(offsets, 0);
  comboSpr->y -= element(offsets, 1) - 60;
  comboSpr->velocity->x += rnd.intRange(1, 10) * rate;
  insert(indexOf(strumLineNotes.get()), judgement.get());
  const bool stacking = flagSetting("comboStacking");
  if (!stacking) {
    if (lastRating) lastRating->kill();
    lastRating = judgement;
  }
  const bool pixel = get_isPixelStage();
  for (auto& s : {judgement, comboSpr}) s->setGraphicSize(std::trunc(s->getWidth() * (pixel ? daPixelZoom * 0.85 : 0.7)));
  comboSpr->updateHitbox();
  judgement->updateHitbox();
  std::vector<int> digits;
  if (combo >= 1000) digits.push_back((combo / 1000) % 10);
  digits.push_back((combo / 100) % 10);
  digits.push_back((combo / 10) % 10);
  digits.push_back(combo % 10);
  if (showCombo) insert(indexOf(strumLineNotes.get()), comboSpr.get());
  if (!stacking) {
    if (lastCombo) lastCombo->kill();
    lastCombo = comboSpr;
  }
  for (auto& s : lastScore->items)
    if (s) s->kill();
  lastScore->items.clear();
  double maxX = 0;
  const double crochet = Conductor::crochet;
  for (size_t i = 0; i < digits.size(); ++i) {
    auto num = makePiece("num" + std::to_string(digits[i]));
    num->x = anchor + 43 * double(i) - 90 + element(offsets, 2);
    num->y += 80 - element(offsets, 3);
    if (!stacking) lastScore->items.push_back(num);
    num->setGraphicSize(std::trunc(num->getWidth() * (pixel ? daPixelZoom : 0.5)));
    num->updateHitbox();
    num->acceleration->y = rnd.intRange(200, 300) * rate * rate;
    num->velocity->y -= rnd.intRange(140, 160) * rate;
    num->velocity->x = rnd.floatRange(-5, 5) * rate;
    num->visible = !hide;
    if (showComboNum) insert(indexOf(strumLineNotes.get()), num.get());
    fade(num, crochet * 0.002 / rate, Dynamic(runtime::makeFunction([this, num](runtime::Args) {
           remove(num.get(), true);
           num->destroy();
           return Dynamic();
         })));
    maxX = std::max(maxX, num->x);
  }
  comboSpr->x = maxX + 50;
  fade(judgement, crochet * 0.001 / rate, Dynamic());
  fade(comboSpr, crochet * 0.002 / rate, Dynamic(runtime::makeFunction([this, comboSpr, judgement](runtime::Args) {
         remove(comboSpr.get(), true);
         comboSpr->destroy();
         remove(judgement.get(), true);
         judgement->destroy();
         return Dynamic();
       })));
}

void PlayState::updateScore(bool miss) {
  std::string text = ratingName;
  if (totalPlayed != 0)
    text += " (" + RatingRules::percentText(ratingPercent) + "%) - " + (ratingFC.isNull() ? "" : ratingFC.toString());
  scoreTxt->setText("Score: " + std::to_string(songScore) + " | Misses: " + std::to_string(songMisses) +
                    " | Rating: " + text);
  if (flagSetting("scoreZoom") && !miss && !cpuControlled) {
    if (scoreTxtTween) scoreTxtTween->cancel();
    scoreTxt->scale->set(1.075, 1.075);
    flixel::tweens::TweenOptions o;
    o.onComplete = Dynamic(runtime::makeFunction([this](runtime::Args) {
      scoreTxtTween.reset();
      return Dynamic();
    }));
    auto values = runtime::make<runtime::Anon>();
    values->setField("scale.x", Dynamic(1));
    values->setField("scale.y", Dynamic(1));
    scoreTxtTween = flixel::tweens::FlxTween::tween(scoreTxt.get(), Dynamic(values), 0.2, o);
    trackTween(scoreTxtTween);
  }
  callOnScripts("onUpdateScore", list({Dynamic(miss)}));
}

void PlayState::RecalculateRating(bool badHit) {
  setOnScripts("score", Dynamic(songScore));
  setOnScripts("misses", Dynamic(songMisses));
  setOnScripts("hits", Dynamic(songHits));
  setOnScripts("combo", Dynamic(combo));
  Dynamic result = callOnScripts("onRecalculateRating", {}, true);
  if (result != HookDispatch::Function_Stop()) {
    ratingName = "?";
    if (totalPlayed != 0) {
      ratingPercent = std::clamp(totalNotesHit / totalPlayed, 0.0, 1.0);
      ratingName = RatingRules::nameFor(ratingPercent, ratingStuff.get());
    }
    runCallback(fullComboFunction, "full-combo function");
  }
  updateScore(badHit);
  setOnScripts("rating", Dynamic(ratingPercent));
  setOnScripts("ratingName", Dynamic(ratingName));
  setOnScripts("ratingFC", ratingFC);
}

void PlayState::fullComboUpdate() {
  auto hits = [&](int i) { return i < ratingsData->length() ? ratingsData->items[size_t(i)]->hits : 0; };
  ratingFC = Dynamic(RatingRules::fullComboLabel(songMisses, hits(0), hits(1), hits(2), hits(3)));
}

void PlayState::reloadHealthBarColors() {
  auto colour = [](Character* c) {
    auto* arr = c ? c->healthColorArray.get() : nullptr;
    auto channel = [&](int i) { return std::clamp(static_cast<int>(element(arr, i)), 0, 255); };
    return int(0xFF000000u | unsigned(channel(0)) << 16 | unsigned(channel(1)) << 8 | unsigned(channel(2)));
  };
  healthBar->setColors(colour(dad.get()), colour(boyfriend.get()));
}

// ---------------------------------------------------------------------------------------
// Camera.

void PlayState::moveCameraSection(const Dynamic& sectionIndex) {
  int index = sectionIndex.isNull() ? curSection : sectionIndex.toInt();
  if (index < 0) index = 0;
  Dynamic section = sectionAt(index);
  if (section.isNull() || !camFollow) return;
  if (gf && Records::get(section, "gfSection").truthy()) {
    auto mid = gf->getMidpoint();
    camFollow->setPosition(mid->x + element(gf->cameraPosition, 0) + element(girlfriendCameraOffset.get(), 0),
                           mid->y + element(gf->cameraPosition, 1) + element(girlfriendCameraOffset.get(), 1));
    tweenCamIn();
    callOnScripts("onMoveCamera", list({Dynamic("gf")}));
    return;
  }
  const bool isDad = !Records::get(section, "mustHitSection").truthy();
  moveCamera(isDad);
  callOnScripts("onMoveCamera", list({Dynamic(isDad ? "dad" : "boyfriend")}));
}

void PlayState::moveCamera(bool isDad) {
  if (!camFollow) return;
  if (isDad) {
    auto mid = dad->getMidpoint();
    camFollow->setPosition(mid->x + 150 + element(dad->cameraPosition, 0) + element(opponentCameraOffset.get(), 0),
                           mid->y - 100 + element(dad->cameraPosition, 1) + element(opponentCameraOffset.get(), 1));
    tweenCamIn();
    return;
  }
  auto mid = boyfriend->getMidpoint();
  camFollow->setPosition(mid->x - 100 - (element(boyfriend->cameraPosition, 0) - element(boyfriendCameraOffset.get(), 0)),
                         mid->y - 100 + element(boyfriend->cameraPosition, 1) + element(boyfriendCameraOffset.get(), 1));
  tweenTutorialZoom(1);
}

void PlayState::tweenCamIn() { tweenTutorialZoom(1.3); }

void PlayState::tweenTutorialZoom(double zoom) {
  auto* cam = flixel::FlxG::camera();
  if (backend::Paths::formatToSongPath(songField("song").toString()) != "tutorial" || cameraTwn || !cam ||
      cam->getZoom() == zoom)
    return;
  flixel::tweens::TweenOptions o;
  o.ease = flixel::tweens::FlxEase::elasticInOut;
  o.onComplete = Dynamic(runtime::makeFunction([this](runtime::Args) {
    cameraTwn.reset();
    return Dynamic();
  }));
  auto values = runtime::make<runtime::Anon>();
  values->setField("zoom", Dynamic(zoom));
  cameraTwn = flixel::tweens::FlxTween::tween(cam, Dynamic(values), Conductor::stepCrochet * 4 / 1000, o);
  trackTween(cameraTwn);
}

// ---------------------------------------------------------------------------------------
// Sub-states, focus and tear-down.

void PlayState::openSubState(flixel::FlxSubState* subState) {
  eachBaseStage(*this, [&](backend::BaseStage& stage) { stage.openSubState(subState); });
  if (paused) {
    if (flixel::FlxG::sound->music) {
      flixel::FlxG::sound->music->pause();
      vocals->pause();
    }
    setTimedActive(false);
  }
  MusicBeatState::openSubState(subState);
}

void PlayState::setTimedActive(bool active) {
  for (auto* t : {startTimer.get(), finishTimer.get()})
    if (t && !t->finished) t->active = active;
  if (songSpeedTween) songSpeedTween->active = active;
  for (Character* c : {boyfriend.get(), gf.get(), dad.get()})
    if (c)
      if (auto* t = c->colorTween.as<flixel::tweens::FlxTween>()) t->active = active;
  for (const Dynamic& v : modchartTweens->valueList())
    if (auto* t = v.as<flixel::tweens::FlxTween>()) t->active = active;
  for (const Dynamic& v : modchartTimers->valueList())
    if (auto* t = v.as<flixel::util::FlxTimer>()) t->active = active;
}

void PlayState::closeSubState() {
  eachBaseStage(*this, [&](backend::BaseStage& stage) { stage.closeSubState(); });
  if (paused) {
    if (flixel::FlxG::sound->music && !startingSong) resyncVocals();
    setTimedActive(true);
    paused = false;
    callOnScripts("onResume");
    resetRPC(startTimer && startTimer->finished);
  }
  MusicBeatState::closeSubState();
}

void PlayState::onFocus() {
  if (health > 0 && !paused) resetRPC(Conductor::songPosition > 0);
  MusicBeatState::onFocus();
}

void PlayState::onFocusLost() { MusicBeatState::onFocusLost(); }

void PlayState::destroy() {
  if (isDestroyed()) return;
  const int luas = luaArray->length();
  for (int i = 0; i < luas && luaArray->length() > 0; ++i) {
    Dynamic script = luaArray->at(0);
    if (auto* s = script.asObject()) {
      Dynamic args[2] = {Dynamic("onDestroy"), Dynamic(runtime::make<runtime::Array>())};
      try {
        s->callMethod("call", runtime::Args(args, 2));
        s->callMethod("stop", {});
      } catch (...) {
      }
    }
    if (luaArray->length() > 0 && luaArray->at(0).asObject() == script.asObject()) luaArray->removeAt(0);
  }
  luaArray = runtime::make<runtime::Array>();
  for (int i = 0; i < hscriptArray->length(); ++i)
    if (auto* s = hscriptArray->at(i).asObject()) {
      Dynamic args[2] = {Dynamic("onDestroy"), Dynamic(runtime::make<runtime::Array>())};
      try {
        s->callMethod("call", runtime::Args(args, 2));
        s->callMethod("destroy", {});
      } catch (...) {
      }
    }
  while (hscriptArray->length() > 0) hscriptArray->removeAt(hscriptArray->length() - 1);
  if (!keyDownListener_.isNull())
    openfl::Lib::stage()->removeEventListener(openfl::events::KeyboardEvent::KEY_DOWN, keyDownListener_);
  if (!keyUpListener_.isNull())
    openfl::Lib::stage()->removeEventListener(openfl::events::KeyboardEvent::KEY_UP, keyUpListener_);
  keyDownListener_ = keyUpListener_ = Dynamic();

  flixel::animation::FlxAnimationController::globalSpeed = 1;
  if (flixel::FlxG::sound->music) flixel::FlxG::sound->music->setPitch(1);
  // Tweens, timers and the music's end call-back hold this state: they go first.
  forgetTimed();
  // Pending notes link to their neighbours both ways; destroying them breaks the links
  // so they are freed with the state.
  for (auto& n : unspawnNotes->items)
    if (n) n->destroy();
  unspawnNotes->items.clear();
  for (auto& stage : stages->items)
    if (stage) stage->destroy();
  stages->items.clear();
  Note::globalRgbShaders = runtime::make<Note::PaletteList>();
  Records::callStatic("backend.NoteTypesConfig", "clearNoteTypesData");
  if (instance == this) instance = nullptr;
  MusicBeatState::destroy();
}

// ---------------------------------------------------------------------------------------
// Built-in events.

Character* PlayState::eventCharacter(const std::string& who, double number, bool byNumber) {
  std::string w = EventValues::lower(who);
  if (w == "bf" || w == "boyfriend") return boyfriend.get();
  if (w == "gf" || w == "girlfriend") return gf.get();
  int n = byNumber ? static_cast<int>(std::floor(number + 0.5)) : EventValues::leadingInt(who);
  return n == 1 ? boyfriend.get() : n == 2 ? gf.get() : dad.get();
}

void PlayState::changeCharacter(int kind, const std::string& name) {
  auto swap = [&](Ref<Character>& current, Map* map, int type) {
    if (current->curCharacter == name) return false;
    if (!map->exists(Dynamic(name))) addCharacterToList(name, type);
    auto* next = map->get(Dynamic(name)).as<Character>();
    if (!next) {
      runtime::trace("Change Character: \"" + name + "\" could not be loaded");
      return false;
    }
    double alpha = current->getAlpha();
    current->setAlpha(0.00001);
    current = Ref<Character>(next);
    current->setAlpha(alpha);
    return true;
  };
  if (kind == 0) {
    if (swap(boyfriend, boyfriendMap.get(), 0)) iconP1->changeIcon(boyfriend->healthIcon.toString());
    setOnScripts("boyfriendName", Dynamic(boyfriend->curCharacter));
  } else if (kind == 1) {
    auto isGfModel = [](const std::string& c) { return StringTools::startsWith(c, "gf-") || c == "gf"; };
    const bool wasGf = isGfModel(dad->curCharacter);
    if (swap(dad, dadMap.get(), 1)) {
      if (gf) {
        if (!isGfModel(dad->curCharacter)) {
          if (wasGf) gf->visible = true;
        } else {
          gf->visible = false;
        }
      }
      iconP2->changeIcon(dad->healthIcon.toString());
    }
    setOnScripts("dadName", Dynamic(dad->curCharacter));
  } else if (kind == 2 && gf) {
    swap(gf, gfMap.get(), 2);
    setOnScripts("gfName", Dynamic(gf->curCharacter));
  }
  reloadHealthBarColors();
}

void PlayState::triggerEvent(const std::string& name, const std::string& value1, const std::string& value2,
                             double strumTime) {
  std::optional<double> n1 = EventValues::number(value1), n2 = EventValues::number(value2);
  auto* cam = flixel::FlxG::camera();
  if (name == "Hey!") {
    std::string who = EventValues::lower(value1);
    int target = who == "1" || who == "gf" || who == "girlfriend" ? 1 : who == "0" || who == "bf" || who == "boyfriend" ? 0 : 2;
    if (!n2 || *n2 <= 0) n2 = 0.6;
    if (target != 0) {
      Character* c = StringTools::startsWith(dad->curCharacter, "gf") ? dad.get() : gf.get();
      if (c) {
        c->playAnim("cheer", true);
        c->specialAnim = true;
        c->heyTimer = *n2;
      }
    }
    if (target != 1) {
      boyfriend->playAnim("hey", true);
      boyfriend->specialAnim = true;
      boyfriend->heyTimer = *n2;
    }
  } else if (name == "Set GF Speed") {
    if (!n1 || *n1 < 1) n1 = 1;
    gfSpeed = static_cast<int>(std::floor(*n1 + 0.5));
  } else if (name == "Add Camera Zoom") {
    if (flagSetting("camZooms") && cam && cam->getZoom() < 1.35) {
      if (!n1) n1 = 0.015;
      if (!n2) n2 = 0.03;
      cam->setZoom(cam->getZoom() + *n1);
      camHUD->setZoom(camHUD->getZoom() + *n2);
    }
  } else if (name == "Play Animation") {
    if (Character* c = eventCharacter(value2, n2.value_or(0), true)) {
      c->playAnim(value1, true);
      c->specialAnim = true;
    }
  } else if (name == "Camera Follow Pos") {
    if (camFollow) {
      isCameraOnForcedPos = false;
      if (n1 || n2) {
        isCameraOnForcedPos = true;
        camFollow->setPosition(n1.value_or(0), n2.value_or(0));
      }
    }
  } else if (name == "Alt Idle Animation") {
    if (Character* c = eventCharacter(value1, 0, false)) {
      c->idleSuffix = value2;
      c->recalculateDanceIdle();
    }
  } else if (name == "Screen Shake") {
    const std::pair<const std::string*, flixel::FlxCamera*> pairs[] = {{&value1, camGame.get()}, {&value2, camHUD.get()}};
    for (const auto& [value, camera] : pairs) {
      auto [duration, intensity] = EventValues::pair(*value);
      if (camera && duration > 0 && intensity != 0) camera->shake(intensity, duration);
    }
  } else if (name == "Change Character") {
    std::string who = EventValues::lower(value1);
    int kind = who == "gf" || who == "girlfriend" ? 2 : who == "dad" || who == "opponent" ? 1 : EventValues::leadingInt(value1);
    changeCharacter(kind, value2);
  } else if (name == "Change Scroll Speed") {
    if (songSpeedType != "constant") {
      if (!n1) n1 = 1;
      if (!n2) n2 = 0;
      double target = songField("speed").toFloat() * gameplay("scrollspeed", Dynamic(1.0)).toFloat() * *n1;
      if (*n2 <= 0) {
        set_songSpeed(target);
      } else {
        flixel::tweens::TweenOptions o;
        o.onComplete = Dynamic(runtime::makeFunction([this](runtime::Args) {
          songSpeedTween.reset();
          return Dynamic();
        }));
        auto values = runtime::make<runtime::Anon>();
        values->setField("songSpeed", Dynamic(target));
        songSpeedTween = flixel::tweens::FlxTween::tween(this, Dynamic(values), *n2 / playbackRate, o);
        trackTween(songSpeedTween);
      }
    }
  } else if (name == "Set Property") {
    try {
      EventValues::setProperty(Dynamic(this), value1, value2);
    } catch (const std::exception& e) {
      addTextToDebug("ERROR (\"Set Property\" Event) - " + HookDispatch::firstLine(e.what()), kRed);
    }
  } else if (name == "Play Sound") {
    if (!n2) n2 = 1;
    flixel::FlxG::sound->play(backend::Paths::sound(value1), *n2);
  }
  eachBaseStage(*this,
                [&](backend::BaseStage& stage) { stage.eventCalled(name, value1, value2, n1, n2, strumTime); });
  callOnScripts("onEvent", list({Dynamic(name), Dynamic(value1), Dynamic(value2), Dynamic(strumTime)}));
}

}  // namespace states

VORTA_REGISTER(states::PlayState, "states.PlayState", backend::MusicBeatState) {
  using states::PlayState;
  using runtime::Dynamic;
  b.ctor<>()
      .staticField("STRUM_X", &PlayState::STRUM_X)
      .staticField("STRUM_X_MIDDLESCROLL", &PlayState::STRUM_X_MIDDLESCROLL)
      .staticField("ratingStuff", &PlayState::ratingStuff)
      .staticField("curStage", &PlayState::curStage)
      .staticField("stageUI", &PlayState::stageUI)
      .staticMethod("get_isPixelStage", [] { return PlayState::get_isPixelStage(); })
      .staticProp("isPixelStage", [] { return PlayState::get_isPixelStage(); })
      .staticField("SONG", &PlayState::SONG)
      .staticField("isStoryMode", &PlayState::isStoryMode)
      .staticField("storyWeek", &PlayState::storyWeek)
      .staticField("storyPlaylist", &PlayState::storyPlaylist)
      .staticField("storyDifficulty", &PlayState::storyDifficulty)
      .staticField("prevCamFollow", &PlayState::prevCamFollow)
      .staticField("changedDifficulty", &PlayState::changedDifficulty)
      .staticField("chartingMode", &PlayState::chartingMode)
      .staticField("campaignScore", &PlayState::campaignScore)
      .staticField("campaignMisses", &PlayState::campaignMisses)
      .staticField("seenCutscene", &PlayState::seenCutscene)
      .staticField("deathCounter", &PlayState::deathCounter)
      .staticField("daPixelZoom", &PlayState::daPixelZoom)
      .staticProp("instance", [] { return Dynamic(static_cast<runtime::Object*>(PlayState::instance)); })
      .staticField("startOnTime", &PlayState::startOnTime)
      .staticMethod("cancelMusicFadeTween", [] { PlayState::cancelMusicFadeTween(); })
      .field("isCameraOnForcedPos", &PlayState::isCameraOnForcedPos)
      .field("boyfriendMap", &PlayState::boyfriendMap)
      .field("dadMap", &PlayState::dadMap)
      .field("gfMap", &PlayState::gfMap)
      .field("variables", &PlayState::variables)
      .field("hscriptArray", &PlayState::hscriptArray)
      .field("modchartTweens", &PlayState::modchartTweens)
      .field("modchartSprites", &PlayState::modchartSprites)
      .field("modchartTimers", &PlayState::modchartTimers)
      .field("modchartSounds", &PlayState::modchartSounds)
      .field("modchartTexts", &PlayState::modchartTexts)
      .field("modchartSaves", &PlayState::modchartSaves)
      .field("BF_X", &PlayState::BF_X)
      .field("BF_Y", &PlayState::BF_Y)
      .field("DAD_X", &PlayState::DAD_X)
      .field("DAD_Y", &PlayState::DAD_Y)
      .field("GF_X", &PlayState::GF_X)
      .field("GF_Y", &PlayState::GF_Y)
      .field("songSpeedTween", &PlayState::songSpeedTween)
      .prop("songSpeed", &PlayState::getSongSpeed, &PlayState::set_songSpeed)
      .field("songSpeedType", &PlayState::songSpeedType)
      .field("noteKillOffset", &PlayState::noteKillOffset)
      .prop("playbackRate", &PlayState::getPlaybackRate, &PlayState::set_playbackRate)
      .field("boyfriendGroup", &PlayState::boyfriendGroup)
      .field("dadGroup", &PlayState::dadGroup)
      .field("gfGroup", &PlayState::gfGroup)
      .field("spawnTime", &PlayState::spawnTime)
      .field("vocals", &PlayState::vocals)
      .field("inst", &PlayState::inst)
      .field("dad", &PlayState::dad)
      .field("gf", &PlayState::gf)
      .field("boyfriend", &PlayState::boyfriend)
      .field("notes", &PlayState::notes)
      .readonly("unspawnNotes", &PlayState::unspawnNotes)
      .readonly("eventNotes", &PlayState::eventNotes)
      .field("camFollow", &PlayState::camFollow)
      .field("strumLineNotes", &PlayState::strumLineNotes)
      .field("opponentStrums", &PlayState::opponentStrums)
      .field("playerStrums", &PlayState::playerStrums)
      .field("grpNoteSplashes", &PlayState::grpNoteSplashes)
      .field("camZooming", &PlayState::camZooming)
      .field("camZoomingMult", &PlayState::camZoomingMult)
      .field("camZoomingDecay", &PlayState::camZoomingDecay)
      .field("curSong", &PlayState::curSong)
      .field("gfSpeed", &PlayState::gfSpeed)
      .field("health", &PlayState::health)
      .field("combo", &PlayState::combo)
      .field("healthBar", &PlayState::healthBar)
      .field("timeBar", &PlayState::timeBar)
      .field("songPercent", &PlayState::songPercent)
      .field("ratingsData", &PlayState::ratingsData)
      .field("fullComboFunction", &PlayState::fullComboFunction)
      .field("generatedMusic", &PlayState::generatedMusic)
      .field("endingSong", &PlayState::endingSong)
      .field("startingSong", &PlayState::startingSong)
      .field("updateTime", &PlayState::updateTime)
      .field("healthGain", &PlayState::healthGain)
      .field("healthLoss", &PlayState::healthLoss)
      .field("instakillOnMiss", &PlayState::instakillOnMiss)
      .field("cpuControlled", &PlayState::cpuControlled)
      .field("practiceMode", &PlayState::practiceMode)
      .field("botplaySine", &PlayState::botplaySine)
      .field("botplayTxt", &PlayState::botplayTxt)
      .field("iconP1", &PlayState::iconP1)
      .field("iconP2", &PlayState::iconP2)
      .field("camHUD", &PlayState::camHUD)
      .field("camGame", &PlayState::camGame)
      .field("camOther", &PlayState::camOther)
      .field("cameraSpeed", &PlayState::cameraSpeed)
      .field("songScore", &PlayState::songScore)
      .field("songHits", &PlayState::songHits)
      .field("songMisses", &PlayState::songMisses)
      .field("scoreTxt", &PlayState::scoreTxt)
      .field("timeTxt", &PlayState::timeTxt)
      .field("scoreTxtTween", &PlayState::scoreTxtTween)
      .field("defaultCamZoom", &PlayState::defaultCamZoom)
      .field("singAnimations", &PlayState::singAnimations)
      .field("inCutscene", &PlayState::inCutscene)
      .field("skipCountdown", &PlayState::skipCountdown)
      .field("songLength", &PlayState::songLength)
      .field("boyfriendCameraOffset", &PlayState::boyfriendCameraOffset)
      .field("opponentCameraOffset", &PlayState::opponentCameraOffset)
      .field("girlfriendCameraOffset", &PlayState::girlfriendCameraOffset)
      .field("storyDifficultyText", &PlayState::storyDifficultyText)
      .field("detailsText", &PlayState::detailsText)
      .field("detailsPausedText", &PlayState::detailsPausedText)
      .field("keysPressed", &PlayState::keysPressed)
      .field("boyfriendIdleTime", &PlayState::boyfriendIdleTime)
      .field("boyfriendIdled", &PlayState::boyfriendIdled)
      .field("luaArray", &PlayState::luaArray)
      .field("luaDebugGroup", &PlayState::luaDebugGroup)
      .field("introSoundsSuffix", &PlayState::introSoundsSuffix)
      .field("keysArray", &PlayState::keysArray)
      .field("precacheList", &PlayState::precacheList)
      .field("songName", &PlayState::songName)
      .field("startCallback", &PlayState::startCallback)
      .field("endCallback", &PlayState::endCallback)
      .field("useMurklePause", &PlayState::useMurklePause)
      .method("set_songSpeed", &PlayState::set_songSpeed)
      .method("set_playbackRate", &PlayState::set_playbackRate)
      .method("addTextToDebug", &PlayState::addTextToDebug)
      .method("reloadHealthBarColors", &PlayState::reloadHealthBarColors)
      .method("addCharacterToList", &PlayState::addCharacterToList)
      .method("startCharacterPos", [](PlayState& p, objects::Character* c, bool check) { p.startCharacterPos(c, check); })
      .method("startVideo", &PlayState::startVideo)
      .method("startAndEnd", &PlayState::startAndEnd)
      .field("dialogueCount", &PlayState::dialogueCount)
      .field("startTimer", &PlayState::startTimer)
      .field("finishTimer", &PlayState::finishTimer)
      .field("countdownReady", &PlayState::countdownReady)
      .field("countdownSet", &PlayState::countdownSet)
      .field("countdownGo", &PlayState::countdownGo)
      .method("cacheCountdown", &PlayState::cacheCountdown)
      .method("startCountdown", &PlayState::startCountdown)
      .method("clearNotesBefore", &PlayState::clearNotesBefore)
      .method("updateScore", [](PlayState& p, bool miss) { p.updateScore(miss); })
      .method("setSongTime", &PlayState::setSongTime)
      .method("startSong", &PlayState::startSong)
      .field("debugNum", &PlayState::debugNum)
      .field("skipArrowStartTween", &PlayState::skipArrowStartTween)
      .method("generateStaticArrows", &PlayState::generateStaticArrows)
      .method("resyncVocals", &PlayState::resyncVocals)
      .field("paused", &PlayState::paused)
      .field("canReset", &PlayState::canReset)
      .field("startedCountdown", &PlayState::startedCountdown)
      .field("canPause", &PlayState::canPause)
      .method("openPauseMenu", &PlayState::openPauseMenu)
      .field("isDead", &PlayState::isDead)
      .method("doDeathCheck", [](PlayState& p, bool skip) { return p.doDeathCheck(skip); })
      .method("checkEventNote", &PlayState::checkEventNote)
      .method("triggerEvent", &PlayState::triggerEvent)
      .method("moveCameraSection", [](PlayState& p, runtime::Args a) {
        p.moveCameraSection(runtime::detail::argAt(a, 0));
        return Dynamic();
      })
      .field("cameraTwn", &PlayState::cameraTwn)
      .method("moveCamera", &PlayState::moveCamera)
      .method("tweenCamIn", &PlayState::tweenCamIn)
      .method("finishSong", [](PlayState& p, bool ignore) { p.finishSong(ignore); })
      .field("transitioning", &PlayState::transitioning)
      .method("endSong", &PlayState::endSong)
      .method("KillNotes", &PlayState::KillNotes)
      .field("totalPlayed", &PlayState::totalPlayed)
      .field("totalNotesHit", &PlayState::totalNotesHit)
      .field("showCombo", &PlayState::showCombo)
      .field("showComboNum", &PlayState::showComboNum)
      .field("showRating", &PlayState::showRating)
      .field("lastRating", &PlayState::lastRating)
      .field("lastCombo", &PlayState::lastCombo)
      .field("lastScore", &PlayState::lastScore)
      .method("cachePopUpScore", &PlayState::cachePopUpScore)
      .method("popUpScore", [](PlayState& p, objects::Note* n) { if (n) p.popUpScore(n); })
      .field("strumsBlocked", &PlayState::strumsBlocked)
      .method("keyPressed", &PlayState::keyPressed)
      .method("keyReleased", &PlayState::keyReleased)
      .method("keysCheck", &PlayState::keysCheck)
      .method("noteMiss", [](PlayState& p, objects::Note* n) { if (n) p.noteMiss(n); })
      .method("noteMissPress", [](PlayState& p, runtime::Args a) {
        p.noteMissPress(runtime::detail::argAt(a, 0).isNull() ? 1 : runtime::detail::argAt(a, 0).toInt());
        return Dynamic();
      })
      .method("noteMissCommon", [](PlayState& p, int lane, objects::Note* n) { p.noteMissCommon(lane, n); })
      .method("opponentNoteHit", [](PlayState& p, objects::Note* n) { if (n) p.opponentNoteHit(n); })
      .method("goodNoteHit", [](PlayState& p, objects::Note* n) { p.goodNoteHit(n); })
      .method("spawnNoteSplashOnNote", [](PlayState& p, objects::Note* n) { p.spawnNoteSplashOnNote(n); })
      .method("spawnNoteSplash",
              [](PlayState& p, double x, double y, int lane, objects::Note* n) { p.spawnNoteSplash(x, y, lane, n); })
      .field("lastStepHit", &PlayState::lastStepHit)
      .field("lastBeatHit", &PlayState::lastBeatHit)
      .method("callOnScripts", [](PlayState& p, runtime::Args a) {
        using runtime::detail::argAt;
        return p.callOnScripts(argAt(a, 0).toString(), runtime::Ref<runtime::ArrayBase>(argAt(a, 1).as<runtime::ArrayBase>()),
                               argAt(a, 2).truthy(), backend::Records::strings(argAt(a, 3)),
                               runtime::Ref<runtime::ArrayBase>(argAt(a, 4).as<runtime::ArrayBase>()));
      })
      .method("setOnScripts", [](PlayState& p, runtime::Args a) {
        using runtime::detail::argAt;
        p.setOnScripts(argAt(a, 0).toString(), argAt(a, 1), backend::Records::strings(argAt(a, 2)));
        return Dynamic();
      })
      .method("strumPlayAnim", &PlayState::strumPlayAnim)
      .field("ratingName", &PlayState::ratingName)
      .field("ratingPercent", &PlayState::ratingPercent)
      .field("ratingFC", &PlayState::ratingFC)
      .method("RecalculateRating", [](PlayState& p, bool bad) { p.RecalculateRating(bad); })
      .method("fullComboUpdate", &PlayState::fullComboUpdate)
      .field("runtimeShaders", &PlayState::runtimeShaders)
      .method("getLuaObject", [](PlayState& p, runtime::Args a) {
        using runtime::detail::argAt;
        return p.getLuaObject(argAt(a, 0).toString(), argAt(a, 1).isNull() ? true : argAt(a, 1).truthy());
      });
}
