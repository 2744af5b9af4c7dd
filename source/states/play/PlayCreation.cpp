/*
 * Builds the play state from the chart: cameras, stage, characters, HUD, song, scripts, events and
 * key listeners. create runs the steps in a fixed order, and they hand results on mostly through
 * fields of the play state, with the stage file and the camera's start passed along directly.
 * Missing chart or stage data is replaced by defaults, some of them written back into the chart so
 * later readers see the same value. The remaining methods place characters, add spare ones for a
 * later change, and load images and sounds ahead of use.
 */
#include "states/play/PlayCreation.h"

#include "substates/GameOverSubstate.h"
#include "substates/MurklePauseSubState.h"
#include "substates/PauseSubState.h"

#include <algorithm>
#include <utility>

#include "backend/BaseStage.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "backend/StageData.h"
#include "backend/WeekData.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "openfl/Lib.h"
#include "openfl/display/Stage.h"
#include "openfl/events/KeyboardEvent.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"

#include "states/MenuKit.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"
#include "substates/SongExit.h"

namespace states {

using backend::Conductor;
using backend::Records;
using objects::Character;
using runtime::Dynamic;
using runtime::Ref;
using runtime::StringTools;

// The order matters. The stage makes the groups the characters join, the characters supply the
// health icons, and buildHud makes the time bar that buildHealthHud measures from. The note group
// must also exist by buildHealthHud, which gives it a camera.
void PlayCreation::create(PlayState& p) {
  resetAndBind(p);
  makeCameras(p);
  readChart(p);
  const Dynamic stageFile = buildStage(p);
  p.startScriptFolders("scripts/");
  p.startLuasNamed("stages/" + PlayState::curStage + ".lua");
  p.startHScriptsNamed("stages/" + PlayState::curStage + ".hx");
  const auto cameraStart = makeCharacters(p, stageFile);
  completeStage(p);
  buildHud(p);
  p.generateSong(PlayKit::songField("song").toString());
  aimCamera(p, cameraStart);
  buildHealthHud(p);
  p.startChartScripts();
  queueEvents(p);
  p.startScriptFolders("data/" + p.songName + "/");
  // The call-back is read from its field only now, so whatever the field holds after the scripts
  // have started is what runs.
  p.runCallback(p.startCallback, "start call-back");
  p.RecalculateRating();
  loadAssets(p);
}

void PlayCreation::resetAndBind(PlayState& p) {
  backend::Paths::clearStoredMemory();
  // These functions hold the play state by reference, so they must not be called after it is gone.
  p.startCallback = Dynamic(runtime::makeFunction([&p](runtime::Args) { return Dynamic(p.startCountdown()); }));
  p.endCallback = Dynamic(runtime::makeFunction([&p](runtime::Args) { return Dynamic(p.endSong()); }));
  PlayState::instance = &p;

  p.set_playbackRate(PlayKit::gameplay("songspeed", Dynamic(1.0)).toFloat());
  p.fullComboFunction = Dynamic(runtime::makeFunction([&p](runtime::Args) {
    p.fullComboUpdate();
    return Dynamic();
  }));
  p.keysArray = runtime::make<PlayState::StringList>();
  p.keysArray->items = {"note_left", "note_down", "note_up", "note_right"};
  // There may be no music object at all, so it is tested first.
  if (flixel::FlxG::sound->music) flixel::FlxG::sound->music->stop();

  p.healthGain = PlayKit::gameplay("healthgain", Dynamic(1.0)).toFloat();
  p.healthLoss = PlayKit::gameplay("healthloss", Dynamic(1.0)).toFloat();
  p.instakillOnMiss = PlayKit::gameplay("instakill", Dynamic(false)).truthy();
  p.practiceMode = PlayKit::gameplay("practice", Dynamic(false)).truthy();
  p.cpuControlled = PlayKit::gameplay("botplay", Dynamic(false)).truthy();
}

void PlayCreation::makeCameras(PlayState& p) {
  p.camGame = runtime::make<flixel::FlxCamera>();
  p.camHUD = runtime::make<flixel::FlxCamera>();
  p.camOther = runtime::make<flixel::FlxCamera>();
  // A clear background lets the game camera show through the two cameras laid over it.
  p.camHUD->bgColor = 0;
  p.camOther->bgColor = 0;
  // The order is the drawing order: game, then HUD, then the top camera. Passing false keeps the
  // last two from being default cameras, so a sprite with no camera of its own is drawn by
  // camGame.
  flixel::FlxG::cameras().reset(p.camGame.get());
  flixel::FlxG::cameras().add(p.camHUD.get(), false);
  flixel::FlxG::cameras().add(p.camOther.get(), false);
  // Made early, but buildHud is what fills it and adds it to the state.
  p.grpNoteSplashes = runtime::make<PlayState::SplashGroup>();
  p.persistentUpdate = true;
  p.persistentDraw = true;
}

void PlayCreation::readChart(PlayState& p) {
  // SONG is static, so a chart chosen before this state was made is used as it is.
  if (PlayState::SONG.isNull()) {
    try {
      PlayState::SONG = backend::Song::loadFromJson("tutorial", "");
    } catch (const std::exception& e) {
      runtime::trace(std::string("the tutorial chart could not be read: ") + e.what());
    }
  }
  if (PlayState::SONG.isNull()) {
    // Nothing to play: the state is still made whole on an empty chart (its scripts and
    // HUD read it), and the player is sent back to the menu they came from at once,
    // never left in a song with no end.
    runtime::trace("no chart to play and no tutorial chart; going back to the menu");
    PlayState::SONG =
        Dynamic(runtime::make<backend::Song>("tutorial", Dynamic(runtime::make<runtime::Array>()), 100.0));
    substates::SongExit::toMenu("states.MurkleFreeplayState");
  }
  // Both calls read SONG, so they have to follow the fallbacks above.
  Conductor::mapBPMChanges(PlayState::SONG);
  Conductor::set_bpm(PlayKit::songField("bpm").toFloat());

  auto* difficulties = backend::Difficulty::list.get();
  // An index outside the list gives a null text: with three difficulties, 0 to 2 are valid and 3
  // is not.
  p.storyDifficultyText =
      difficulties && PlayState::storyDifficulty >= 0 && PlayState::storyDifficulty < difficulties->length()
          ? difficulties->at(PlayState::storyDifficulty)
          : Dynamic();
  p.detailsText = PlayState::isStoryMode
                      ? "Story Mode: " + Records::text(Dynamic(backend::WeekData::getCurrentWeek()), "weekName")
                      : "Freeplay";
  p.detailsPausedText = "Paused - " + p.detailsText;
  // These are static and outlive a play state; cleared here, so a value set during an earlier song
  // does not carry over.
  substates::PauseSubState::songName = Dynamic();
  substates::MurklePauseSubState::songName = Dynamic();
  substates::GameOverSubstate::resetVariables();
  // The formatted name is also the song's folder under data/ and the key for its default stage.
  p.songName = backend::Paths::formatToSongPath(PlayKit::songField("song").toString());
}

// Returns the stage file because makeCharacters still needs it to know whether gf is hidden.
Dynamic PlayCreation::buildStage(PlayState& p) {
  Dynamic stageName = PlayKit::songField("stage");
  // A chart with no stage gets one chosen by song name, and the choice is stored in the chart.
  if (stageName.isNull() || stageName.toString().empty()) {
    stageName = Dynamic(backend::StageData::vanillaSongStage(p.songName));
    if (auto* chart = PlayState::SONG.asObject()) chart->setField("stage", stageName);
  }
  PlayState::curStage = stageName.toString();
  Dynamic stageFile = backend::StageData::getStageFile(PlayState::curStage);
  if (stageFile.isNull()) stageFile = backend::StageData::dummy();
  p.defaultCamZoom = Records::get(stageFile, "defaultZoom").toFloat();
  // Set first because the static value would otherwise stay from the last stage. A text of blanks
  // counts as none, so "  " with isPixelStage true ends as "pixel".
  PlayState::stageUI = "normal";
  Dynamic ui = Records::get(stageFile, "stageUI");
  std::string uiText = ui.isNull() ? std::string() : ui.toString();
  if (uiText.find_first_not_of(" \t\r\n") != std::string::npos)
    PlayState::stageUI = uiText;
  else if (Records::get(stageFile, "isPixelStage").truthy())
    PlayState::stageUI = "pixel";
  p.BF_X = PlayKit::element(Records::get(stageFile, "boyfriend"), 0);
  p.BF_Y = PlayKit::element(Records::get(stageFile, "boyfriend"), 1);
  p.GF_X = PlayKit::element(Records::get(stageFile, "girlfriend"), 0);
  p.GF_Y = PlayKit::element(Records::get(stageFile, "girlfriend"), 1);
  p.DAD_X = PlayKit::element(Records::get(stageFile, "opponent"), 0);
  p.DAD_Y = PlayKit::element(Records::get(stageFile, "opponent"), 1);
  // Without a number in the file, cameraSpeed keeps the value it had.
  if (Records::get(stageFile, "camera_speed").isNumber())
    p.cameraSpeed = Records::get(stageFile, "camera_speed").toFloat();
  // A missing offset becomes a list of two zeros, so the camera code has a list to read in either
  // case.
  auto offsetOf = [&](const char* key) {
    auto* v = Records::get(stageFile, key).as<runtime::ArrayBase>();
    return v ? Ref<runtime::ArrayBase>(v) : PlayKit::list({Dynamic(0), Dynamic(0)});
  };
  p.boyfriendCameraOffset = offsetOf("camera_boyfriend");
  p.opponentCameraOffset = offsetOf("camera_opponent");
  p.girlfriendCameraOffset = offsetOf("camera_girlfriend");

  // A sprite group shifts what is added to it by its own position, so a character made at 0, 0
  // lands on the stage's spot.
  p.boyfriendGroup = runtime::make<flixel::group::FlxSpriteGroup>(p.BF_X, p.BF_Y);
  p.dadGroup = runtime::make<flixel::group::FlxSpriteGroup>(p.DAD_X, p.DAD_Y);
  p.gfGroup = runtime::make<flixel::group::FlxSpriteGroup>(p.GF_X, p.GF_Y);
  // The built-in stage classes come with their own stages; a stage without one is its
  // stage file and scripts.
  static const char* const kStages[][2] = {
      {"stage", "states.stages.StageWeek1"}, {"murkle", "states.stages.Murkle"},
      {"uptown", "states.stages.Uptown"},    {"limo", "states.stages.Limo"},
      {"mall", "states.stages.Mall"},        {"mallEvil", "states.stages.MallEvil"},
      {"school", "states.stages.School"},    {"schoolEvil", "states.stages.SchoolEvil"},
      {"tank", "states.stages.Tank"}};
  // A class that is missing or cannot be created is passed over. This runs before the character
  // groups are added, so what a stage adds to the state while being created is drawn behind them.
  for (const auto& [name, cls] : kStages)
    if (PlayState::curStage == name)
      if (const auto* info = PlayKit::classNamed(cls); info && info->canCreate()) info->create({});
  if (PlayState::get_isPixelStage()) p.introSoundsSuffix = "-pixel";
  // Added from back to front: gf, the opponent, then the boyfriend.
  p.add(p.gfGroup.get());
  p.add(p.dadGroup.get());
  p.add(p.boyfriendGroup.get());
  p.luaDebugGroup = runtime::make<flixel::group::FlxTypedGroup<vortalua::DebugLuaText>>();
  // Drawn by the top camera, so script messages lie over the HUD. The group is ready before create
  // starts any script folder.
  p.luaDebugGroup->setCameras(PlayKit::list({Dynamic(p.camOther)}));
  p.add(p.luaDebugGroup.get());
  return stageFile;
}

// Returns the point the camera starts from, worked out from gf and the stage's offset for her.
std::pair<double, double> PlayCreation::makeCharacters(PlayState& p, const Dynamic& stageFile) {
  // When the stage hides her, p.gf is not made here, which is why other code tests it before use.
  if (!Records::get(stageFile, "hide_girlfriend").truthy()) {
    Dynamic gfVersion = PlayKit::songField("gfVersion");
    // The default name is written to the chart as well, as with the stage.
    if (gfVersion.isNull() || gfVersion.toString().empty()) {
      gfVersion = Dynamic("gf");
      if (auto* chart = PlayState::SONG.asObject()) chart->setField("gfVersion", gfVersion);
    }
    p.gf = runtime::make<Character>(0, 0, gfVersion.toString());
    p.startCharacterPos(p.gf.get());
    p.gf->scrollFactor->set(0.95, 0.95);
    p.gfGroup->add(p.gf.get());
    p.startCharacterScripts(p.gf->curCharacter);
  }
  p.dad = runtime::make<Character>(0, 0, PlayKit::songField("player2").toString());
  // The extra true lets an opponent whose name starts with "gf" be treated as standing in gf's
  // place.
  p.startCharacterPos(p.dad.get(), true);
  p.dadGroup->add(p.dad.get());
  p.startCharacterScripts(p.dad->curCharacter);
  p.boyfriend = runtime::make<Character>(0, 0, PlayKit::songField("player1").toString(), true);
  p.startCharacterPos(p.boyfriend.get());
  p.boyfriendGroup->add(p.boyfriend.get());
  p.startCharacterScripts(p.boyfriend->curCharacter);

  // Without a gf the start is the bare offset. With her midpoint at 700, a camera position of 0
  // and an offset of 10, x is 710.
  double camX = PlayKit::element(p.girlfriendCameraOffset.get(), 0),
         camY = PlayKit::element(p.girlfriendCameraOffset.get(), 1);
  if (p.gf) {
    auto mid = p.gf->getMidpoint();
    camX += mid->x + PlayKit::element(p.gf->cameraPosition, 0);
    camY += mid->y + PlayKit::element(p.gf->cameraPosition, 1);
  }
  // Joining dadGroup moved this opponent by the group's position, so it is set back to gf's spot
  // here. The real gf is hidden so the two do not overlap.
  if (StringTools::startsWith(p.dad->curCharacter, "gf")) {
    p.dad->setPosition(p.GF_X, p.GF_Y);
    if (p.gf) p.gf->visible = false;
  }
  return {camX, camY};
}

void PlayCreation::completeStage(PlayState& p) {
  // The stages' second step, run once the characters exist.
  PlayKit::eachBaseStage(p, [&](backend::BaseStage& stage) { stage.createPost(); });
  Conductor::songPosition = -5000 / Conductor::songPosition;
}

void PlayCreation::aimCamera(PlayState& p, std::pair<double, double> start) {
  p.camFollow = runtime::make<flixel::FlxObject>(0, 0, 1, 1);
  p.camFollow->setPosition(start.first, start.second);
  // A target left by an earlier play state takes the place of the computed start, so the camera
  // goes on from there. Clearing the static makes sure it is used once.
  if (PlayState::prevCamFollow) {
    p.camFollow = PlayState::prevCamFollow;
    PlayState::prevCamFollow.reset();
  }
  p.add(p.camFollow.get());
  if (auto* cam = flixel::FlxG::camera()) {
    cam->follow(p.camFollow.get(), flixel::FlxCameraFollowStyle::LOCKON, 0);
    cam->setZoom(p.defaultCamZoom);
    // Puts the camera on its target at once instead of leaving it to the follow movement.
    cam->snapToTarget();
  }
  flixel::FlxG::worldBounds->set(0, 0, flixel::FlxG::width, flixel::FlxG::height);
  // Comes after the snap: the target moves to the current section's focus, but the camera itself
  // is not jumped there.
  p.moveCameraSection();
}

// Needs both characters for the icons, and the time bar from buildHud for the botplay text.
void PlayCreation::buildHealthHud(PlayState& p) {
  // On a screen 720 high the bar sits at 640.8, or at 79.2 with downscroll. It reads the health
  // through the function, on a range of 0 to 2.
  p.healthBar = runtime::make<objects::HealthBar>(
      0, flixel::FlxG::height * (PlayKit::flagSetting("downScroll") ? 0.11 : 0.89), "healthBar",
      runtime::makeFunction([&p](runtime::Args) { return Dynamic(p.health); }), 0, 2);
  p.healthBar->screenCenter(0x01);
  p.healthBar->set_leftToRight(false);
  p.healthBar->scrollFactor->set(0, 0);
  p.healthBar->visible = !PlayKit::flagSetting("hideHud");
  p.healthBar->setAlpha(PlayKit::numberSetting("healthBarAlpha"));
  p.reloadHealthBarColors();
  p.add(p.healthBar.get());
  p.iconP1 = runtime::make<objects::HealthIcon>(p.boyfriend->healthIcon.toString(), true);
  p.iconP1->y = p.healthBar->y - 75;
  p.iconP1->visible = !PlayKit::flagSetting("hideHud");
  p.iconP1->setAlpha(PlayKit::numberSetting("healthBarAlpha"));
  p.add(p.iconP1.get());
  p.iconP2 = runtime::make<objects::HealthIcon>(p.dad->healthIcon.toString(), false);
  p.iconP2->y = p.healthBar->y - 75;
  p.iconP2->visible = !PlayKit::flagSetting("hideHud");
  p.iconP2->setAlpha(PlayKit::numberSetting("healthBarAlpha"));
  p.add(p.iconP2.get());
  const std::string font = backend::Paths::font("vcr.ttf");
  p.scoreTxt = runtime::make<flixel::text::FlxText>(0, p.healthBar->y + 40, flixel::FlxG::width, "", 20);
  p.scoreTxt->setFormat(font, 20, int(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  p.scoreTxt->scrollFactor->set(0, 0);
  p.scoreTxt->setBorderSize(1.25);
  p.scoreTxt->visible = !PlayKit::flagSetting("hideHud");
  p.add(p.scoreTxt.get());
  p.botplayTxt = runtime::make<flixel::text::FlxText>(400, p.timeBar->y + 55, flixel::FlxG::width - 800, "BOTPLAY", 32);
  p.botplayTxt->setFormat(font, 32, int(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  p.botplayTxt->scrollFactor->set(0, 0);
  p.botplayTxt->setBorderSize(1.25);
  // The text is made in either case, and shown only when botplay is on.
  p.botplayTxt->visible = p.cpuControlled;
  p.add(p.botplayTxt.get());
  // With downscroll the time bar is near the bottom edge, so the text goes above it instead of
  // below.
  if (PlayKit::flagSetting("downScroll")) p.botplayTxt->y = p.timeBar->y - 78;
  auto hud = PlayKit::list({Dynamic(p.camHUD)});
  // The HUD parts from buildHud get their camera here too. Any object left out of this list would
  // be drawn by camGame and follow its zoom and movement.
  for (flixel::FlxBasic* b : std::initializer_list<flixel::FlxBasic*>{
           p.strumLineNotes.get(), p.grpNoteSplashes.get(), p.notes.get(), p.healthBar.get(), p.iconP1.get(),
           p.iconP2.get(), p.scoreTxt.get(), p.botplayTxt.get(), p.timeBar.get(), p.timeTxt.get()})
    b->setCameras(hud);
  p.startingSong = true;
}

void PlayCreation::queueEvents(PlayState& p) {
  // Both lists are dropped here, so whatever needs them has to run before this step, as
  // startChartScripts does in create.
  p.noteTypes.reset();
  p.eventsPushed.reset();
  if (p.eventNotes->length() > 1) {
    // Shifting comes before sorting because it can change the order: an event at 5000 with an
    // early trigger of 280 moves to 4720, ahead of one at 4800.
    for (auto& e : p.eventNotes->items) e->strumTime -= p.eventEarlyTrigger(e.get());
    // A stable sort keeps events of the same time in their existing order.
    std::stable_sort(p.eventNotes->items.begin(), p.eventNotes->items.end(),
                     [](const Ref<EventNote>& a, const Ref<EventNote>& b) { return a->strumTime < b->strumTime; });
  }
}

void PlayCreation::loadAssets(PlayState& p) {
  // The hit sound is loaded only when its volume lets it be heard.
  if (PlayKit::numberSetting("hitsoundVolume") > 0) p.precacheList->set(Dynamic("hitsound"), Dynamic("sound"));
  // The three sounds noteMissPress picks from, so the first miss does not wait for a load.
  for (const char* s : {"missnote1", "missnote2", "missnote3"}) p.precacheList->set(Dynamic(s), Dynamic("sound"));
  p.precacheList->set(Dynamic("alphabet"), Dynamic("image"));
  p.resetRPC();

  // The listeners are kept in fields and call into the play state by reference, so they must be
  // gone before it is.
  p.keyDownListener_ =
      openfl::Lib::stage()->listen(openfl::events::KeyboardEvent::KEY_DOWN, [&p](openfl::events::Event& e) {
        auto& k = static_cast<openfl::events::KeyboardEvent&>(e);
        p.onKeyPress(k.keyCode, k.timestamp);
      });
  p.keyUpListener_ = openfl::Lib::stage()->listen(
      openfl::events::KeyboardEvent::KEY_UP,
      [&p](openfl::events::Event& e) { p.onKeyRelease(static_cast<openfl::events::KeyboardEvent&>(e).keyCode); });
  // Called before the loop below, so anything a script adds to precacheList in this hook is loaded
  // as well.
  p.callOnScripts("onCreatePost");
  p.cacheCountdown();
  p.cachePopUpScore();
  // The map's key is the asset's name and its value the kind, such as "sound" or "image".
  for (const Dynamic& key : p.precacheList->keyList())
    backend::Paths::precache(key.toString(), p.precacheList->get(key).toString());
}

void PlayCreation::buildHud(PlayState& p) {
  const bool showTime = PlayKit::setting("timeBarType").toString() != "Disabled";
  const bool down = PlayKit::flagSetting("downScroll");
  const std::string font = backend::Paths::font("vcr.ttf");
  p.timeTxt =
      runtime::make<flixel::text::FlxText>(PlayState::STRUM_X + flixel::FlxG::width / 2.0 - 248, 19, 400, "", 32);
  p.timeTxt->setFormat(font, 32, int(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  p.timeTxt->scrollFactor->set(0, 0);
  // visible carries the player's setting, while an alpha of 0 keeps the text unseen until
  // something raises it. The time bar starts the same way.
  p.timeTxt->setAlpha(0);
  p.timeTxt->setBorderSize(2);
  p.timeTxt->visible = p.updateTime = showTime;
  // Has to come before the bar is made, since the bar takes its y from the text: 676 on a screen
  // 720 high.
  if (down) p.timeTxt->y = flixel::FlxG::height - 44;
  if (PlayKit::setting("timeBarType").toString() == "Song Name")
    p.timeTxt->setText(PlayKit::songField("song").toString());
  p.timeBar = runtime::make<objects::HealthBar>(
      0, p.timeTxt->y + p.timeTxt->getHeight() / 4, "timeBar",
      runtime::makeFunction([&p](runtime::Args) { return Dynamic(p.songPercent); }), 0, 1);
  p.timeBar->scrollFactor->set(0, 0);
  p.timeBar->screenCenter(0x01);
  p.timeBar->setAlpha(0);
  p.timeBar->visible = showTime;
  // The bar is added before the text so the text is drawn over it.
  p.add(p.timeBar.get());
  p.add(p.timeTxt.get());
  p.strumLineNotes = runtime::make<PlayState::StrumGroup>();
  p.add(p.strumLineNotes.get());
  p.add(p.grpNoteSplashes.get());
  // The smaller font is set after the bar was placed, so the bar keeps the position measured from
  // the size 32 text.
  if (PlayKit::setting("timeBarType").toString() == "Song Name") {
    p.timeTxt->setFontSize(24);
    p.timeTxt->y += 3;
  }
  auto splash = runtime::make<objects::NoteSplash>(100, 100);
  p.grpNoteSplashes->add(splash.get());
  // Not quite 0, because a sprite with alpha 0 is skipped when drawing. This one is drawn unseen,
  // which readies the splash before the first real one.
  splash->setAlpha(0.000001);
  // Its sheet too, so the first hit of the song does not read it from disk.
  if (splash->_configLoaded.isString()) backend::Paths::getSparrowAtlas(splash->_configLoaded.toString());
  // Left empty here and not added to the state; the group added for drawing is strumLineNotes.
  p.opponentStrums = runtime::make<PlayState::StrumGroup>();
  p.playerStrums = runtime::make<PlayState::StrumGroup>();
}

// Adds the character's own offset to where it stands, so calling it twice on one character would
// shift it twice.
void PlayCreation::startCharacterPos(PlayState& p, Character* c, bool gfCheck) {
  if (!c) return;
  // With gfCheck, a character named like gf takes her position, scroll factor and dance rate
  // before the offset is added.
  if (gfCheck && StringTools::startsWith(c->curCharacter, "gf")) {
    c->setPosition(p.GF_X, p.GF_Y);
    c->scrollFactor->set(0.95, 0.95);
    c->danceEveryNumBeats = 2;
  }
  c->x += PlayKit::element(c->positionArray, 0);
  c->y += PlayKit::element(c->positionArray, 1);
}

// Makes a character ahead of a change during the song. Type 0 is the boyfriend's side, 1 the
// opponent's and 2 gf's; any other type has no map and does nothing.
void PlayCreation::addCharacterToList(PlayState& p, const std::string& name, int type) {
  PlayState::Map* map = type == 0   ? p.boyfriendMap.get()
                        : type == 1 ? p.dadMap.get()
                        : type == 2 ? p.gfMap.get()
                                    : nullptr;
  flixel::group::FlxSpriteGroup* layer = type == 0   ? p.boyfriendGroup.get()
                                         : type == 1 ? p.dadGroup.get()
                                                     : p.gfGroup.get();
  // A name already in the map is not made again, and gf's side is refused when the stage has no
  // gf.
  if (!map || !layer || (type == 2 && !p.gf) || map->exists(Dynamic(name))) return;
  // The last argument is true for the boyfriend's side alone, as in makeCharacters.
  auto c = runtime::make<Character>(0, 0, name, type == 0);
  if (type == 2) c->scrollFactor->set(0.95, 0.95);
  map->set(Dynamic(name), Dynamic(c));
  layer->add(c.get());
  p.startCharacterPos(c.get(), type == 1);
  // Almost clear but not 0, so the character is still drawn and its image is ready before it is
  // needed.
  c->setAlpha(0.00001);
  p.startCharacterScripts(c->curCharacter);
}

void PlayCreation::cacheCountdown(PlayState& p) {
  // The results are dropped: the calls are made so the assets are loaded before the countdown asks
  // for them.
  for (const auto& k : PlayKit::countdownImages()) backend::Paths::image(k);
  // On a pixel stage the suffix set in buildStage is "-pixel", so those versions are the ones
  // loaded.
  for (const char* s : PlayKit::kIntroSounds) backend::Paths::sound(s + p.introSoundsSuffix);
}

void PlayCreation::cachePopUpScore(PlayState& p) {
  // Reads the ratings list, which must be filled by now.
  for (auto& r : p.ratingsData->items) backend::Paths::image(PlayKit::popUpImage(r->image));
  backend::Paths::image(PlayKit::popUpImage("combo"));  // made with every pop-up, shown or not
  // The ten digits, num0 to num9, from which any combo number can be put together.
  for (int i = 0; i < 10; ++i) backend::Paths::image(PlayKit::popUpImage("num" + std::to_string(i)));
}

}  // namespace states
