/*
 * Holds the play state's shared data and its life cycle, and binds it all to the script side. Most
 * methods hand the state to a helper such as PlayCreation, SongNotes, NoteHits or SongFlow, which
 * work on its members directly. What stays here is what guards those members: the speed and rate
 * setters, the tracking of tweens and timers, pausing around sub-states, and the tear-down order.
 * Statics carry the chosen song and the story run from one play state to the next, and the
 * registration at the end decides what scripts can reach by name.
 */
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
#include "backend/NoteTypesConfig.h"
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
#include "runtime/Saturate.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/play/EventValues.h"
#include "runtime/sys/Sandbox.h"
#include "states/MenuKit.h"
#include "states/play/RatingRules.h"
#include "states/play/Countdown.h"
#include "states/play/NoteHits.h"
#include "states/play/PlayCamera.h"
#include "states/play/PlayCreation.h"
#include "states/play/PlayEvents.h"
#include "states/play/PlayFrame.h"
#include "states/play/PlayInput.h"
#include "states/play/PlayKit.h"
#include "states/play/PlayPresence.h"
#include "states/play/ScorePopUp.h"
#include "states/play/PlayDialogue.h"
#include "states/play/SongFlow.h"
#include "states/play/SongNotes.h"
#include "vortalua/BopkinLua.h"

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

// These statics outlive any single play state, so a later one starts with the values the earlier
// one left. Code that needs a fresh value must set it itself or have it reset in the launch list
// below.
int PlayState::STRUM_X = 42;
int PlayState::STRUM_X_MIDDLESCROLL = -278;
// Computed during static initialisation, so defaultTable must not depend on statics of another
// source file being ready.
Ref<runtime::ArrayBase> PlayState::ratingStuff = RatingRules::defaultTable();
std::string PlayState::curStage;
std::string PlayState::stageUI = "normal";
Dynamic PlayState::SONG;
bool PlayState::isStoryMode = false;
int PlayState::storyWeek = 0;
// Holds a list from the start, because the launch reset below clears its items without a null
// check.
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
// A plain pointer that owns nothing. The destructor and destroy clear it, so code that may run
// outside a song has to check it for null.
PlayState* PlayState::instance = nullptr;
double PlayState::startOnTime = 0;

// A fresh launch has no song chosen and no play state.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  // Dropping the song releases this static's hold on the chart data. A new static that must not
  // carry over into a fresh launch needs its own line in this list.
  PlayState::SONG = Dynamic();
  PlayState::instance = nullptr;
  PlayState::startOnTime = 0;
  PlayState::isStoryMode = false;
  PlayState::storyWeek = 0;
  PlayState::storyDifficulty = 1;
  PlayState::seenCutscene = false;
  PlayState::changedDifficulty = false;
  PlayState::campaignScore = 0;
  PlayState::campaignMisses = 0;
  // Empties the list in place instead of replacing it, so whoever holds the same list sees it
  // emptied too.
  PlayState::storyPlaylist->items.clear();
  PlayState::chartingMode = false;
  PlayState::stageUI = "normal";
  PlayState::deathCounter = 0;
});

PlayState::PlayState() {
  ratingsData = backend::Rating::loadDefault();
  singAnimations = runtime::make<StringList>();
  // The order is left, down, up, right, so index 0 is the left animation and index 3 the right
  // one. Reordering it would make characters sing in the wrong direction.
  singAnimations->items = {"singLEFT", "singDOWN", "singUP", "singRIGHT"};
}

PlayState::~PlayState() {
  // The next play state may already have set itself as the instance by the time this one is freed.
  // Clearing without the comparison would wipe the newer pointer.
  if (instance == this) instance = nullptr;
}

// Accepts a value of unknown type, since it comes in as a Dynamic. A null or a non-function only
// leaves a trace line, with the text in what naming the call-back; a function is called without
// arguments.
void PlayState::runCallback(const Dynamic& fn, const char* what) {
  if (auto* f = fn.as<runtime::Function>()) {
    f->call({});
  } else {
    runtime::trace(std::string("the play state's ") + what + " is not a function; nothing runs");
  }
}

// Finished ones are dropped as new ones come: a song keeps only what may still call back,
// not every pop-up's tween and the sprites it holds.
namespace {

// Finished entries are dropped once the list has grown by a quarter (at least eight)
// since the last sweep, so a song of many hits does not sweep all its running fades on
// every new one, and the list stays close to what still runs.
template <class T>
void keepRunning(std::vector<Ref<T>>& list, size_t& sweepAt, const Ref<T>& added) {
  // With 100 entries left after a sweep the next one waits until there are 125; with 12 left it
  // waits for 20, since 8 is more than 12 / 4 = 3. The threshold belongs to one list and must not
  // be shared with another. The new entry is added after the sweep, so it is never dropped by its
  // own call.
  if (list.size() >= sweepAt) {
    std::erase_if(list, [](const Ref<T>& t) { return !t || t->finished; });
    sweepAt = list.size() + std::max<size_t>(8, list.size() / 4);
  }
  list.push_back(added);
}

}  // namespace

// A null tween is ignored. Anything whose call-back refers to this state should come through here
// or through trackTimer, because forgetTimed can cancel only what it can find.
void PlayState::trackTween(const Ref<flixel::tweens::FlxTween>& tween) {
  if (tween) keepRunning(tweens_, tweenSweepAt_, tween);
}
void PlayState::trackTimer(const Ref<flixel::util::FlxTimer>& timer) {
  if (timer) keepRunning(timers_, timerSweepAt_, timer);
}
// Counts what the lists hold, which includes entries that have finished but have not been swept
// yet.
size_t PlayState::trackedTimed() const { return tweens_.size() + timers_.size(); }

// Cancels whatever could still call back into this state, and is part of destroy. Calling it twice
// does no harm, because the lists are empty the second time and cancelling is all that happens to
// the script maps.
void PlayState::forgetTimed() {
  for (auto& t : tweens_)
    if (t) t->cancel();
  for (auto& t : timers_)
    if (t) t->cancel();
  tweens_.clear();
  timers_.clear();
  // Tweens and timers that scripts started live in maps of their own, outside the tracked lists.
  // Values of another type are skipped, and the entries stay in the maps.
  for (const Dynamic& v : modchartTweens->valueList()) {
    if (auto* t = v.as<flixel::tweens::FlxTween>()) t->cancel();
  }
  for (const Dynamic& v : modchartTimers->valueList()) {
    if (auto* t = v.as<flixel::util::FlxTimer>()) t->cancel();
  }
  // The end call-back would otherwise fire into a state that is being torn down.
  if (inst) inst->setOnComplete({});
}

// ---------------------------------------------------------------------------------------
// Properties.

double PlayState::set_songSpeed(double value) {
  // At a speed of nothing the notes stand still, and below it they scroll away from the
  // receptors: no note would ever be hit or pass. The speed keeps this far above zero.
  constexpr double kMinSpeed = 0.1;
  // NaN needs its own test, because every comparison with NaN is false and it would slip past the
  // lower bound. The division by value further down relies on this clamp.
  if (std::isnan(value) || value < kMinSpeed) value = kMinSpeed;
  // Before the notes exist there is nothing to resize, and an old speed of 0 would divide by zero.
  // Going from 2 to 3 hands resizeNotes a ratio of 1.5. The old speed is needed for that, so the
  // member is assigned only afterwards.
  if (generatedMusic && songSpeed != 0) {
    double ratio = value / songSpeed;
    if (ratio != 1) PlayKit::resizeNotes(*this, ratio);
  }
  songSpeed = value;
  // A faster scroll shortens the time a passed note is kept, but never below one step. With a step
  // of 125 and rate 1, speed 2 gives 175, while speed 3.5 would give 100 and is raised to 125. At
  // the lowest speed of 0.1 it is 3500.
  noteKillOffset = std::max(Conductor::stepCrochet, 350 / value * playbackRate);
  return value;
}

// Changes the song's rate everywhere it matters: the pitch of vocals and music, the note sizes,
// the global animation speed, the hit window and the variable that scripts read. The pitch and the
// notes are touched only once the song has been generated.
double PlayState::set_playbackRate(double value) {
  if (generatedMusic) {
    if (vocals) vocals->setPitch(value);
    if (flixel::FlxG::sound->music) flixel::FlxG::sound->music->setPitch(value);
    // The ratio is old over new, the reverse of the one for the scroll speed: going from rate 1 to
    // 2 resizes by 0.5. A new rate of 0 uses 1 and so skips the resize instead of dividing by
    // zero. The member still holds the old rate here, so its assignment has to stay below.
    double ratio = value != 0 ? playbackRate / value : 1;
    if (ratio != 1) PlayKit::resizeNotes(*this, ratio);
  }
  playbackRate = value;
  flixel::animation::FlxAnimationController::globalSpeed = value;
  // Turns a number of frames at 60 per second into milliseconds and scales it by the rate. A
  // setting of 10 frames gives about 166.7 at rate 1 and 250 at rate 1.5, so the window stays
  // equally long in real time.
  Conductor::safeZoneOffset = PlayKit::numberSetting("safeFrames") / 60 * 1000 * value;
  setOnScripts("playbackRate", Dynamic(value));
  return value;
}

// ---------------------------------------------------------------------------------------
// Creation.

void PlayState::create() {
  // PlayCreation builds the screen before the base class runs its own creation. The memory
  // clean-up comes last, when the new song's assets have been loaded and are in use.
  PlayCreation::create(*this);
  MusicBeatState::create();
  backend::Paths::clearUnusedMemory();
}

void PlayState::startCharacterPos(Character* c, bool gfCheck) { PlayCreation::startCharacterPos(*this, c, gfCheck); }

void PlayState::addCharacterToList(const std::string& name, int type) {
  PlayCreation::addCharacterToList(*this, name, type);
}

// Inserts at the group's own index, which moves the group one place up. Members are drawn in list
// order, so the object ends up directly behind that character's group and in front of whatever was
// before it.
void PlayState::addBehindGF(flixel::FlxBasic* obj) { insert(indexOf(gfGroup.get()), obj); }
void PlayState::addBehindBF(flixel::FlxBasic* obj) { insert(indexOf(boyfriendGroup.get()), obj); }
void PlayState::addBehindDad(flixel::FlxBasic* obj) { insert(indexOf(dadGroup.get()), obj); }

void PlayState::cacheCountdown() { PlayCreation::cacheCountdown(*this); }

void PlayState::cachePopUpScore() { PlayCreation::cachePopUpScore(*this); }

// ---------------------------------------------------------------------------------------
// Chart to notes.

void PlayState::generateSong(const std::string& arg0) { SongNotes::generateSong(*this, arg0); }

// The one-line methods here and below keep this class as the single face of the play state.
// PlayEvents, for example, calls addCharacterToList on the state, not on PlayCreation. The rules
// for each step sit in the helper, so a change in behaviour belongs there.
void PlayState::makeEvent(const Dynamic& entryValue, int index) { SongNotes::makeEvent(*this, entryValue, index); }

void PlayState::eventPushed(EventNote* e) { SongNotes::eventPushed(*this, e); }

void PlayState::eventPushedUnique(EventNote* e) { SongNotes::eventPushedUnique(*this, e); }

double PlayState::eventEarlyTrigger(EventNote* e) { return SongNotes::eventEarlyTrigger(*this, e); }

void PlayState::KillNotes() { SongNotes::KillNotes(*this); }

void PlayState::clearNotesBefore(double time) { SongNotes::clearNotesBefore(*this, time); }

// ---------------------------------------------------------------------------------------
// Receptors, countdown and the song's start.

void PlayState::generateStaticArrows(int player) { Countdown::generateStaticArrows(*this, player); }

void PlayState::strumPlayAnim(bool opponent, int lane, double time) {
  // The lane counts within one side, so lane 0 exists for the opponent and for the player. A lane
  // without a receptor is ignored. The animation is forced, so a repeated hit restarts it.
  StrumNote* s = (opponent ? opponentStrums : playerStrums)->member(lane);
  if (!s) return;
  s->playAnim("confirm", true);
  s->resetAnim = time;
}

bool PlayState::startCountdown() { return Countdown::startCountdown(*this); }

void PlayState::countdownTick(int counter, int loopsLeft) { Countdown::countdownTick(*this, counter, loopsLeft); }

Ref<flixel::FlxSprite> PlayState::createCountdownSprite(const std::string& image, bool antialias) {
  return Countdown::createCountdownSprite(*this, image, antialias);
}

void PlayState::startSong() { SongFlow::startSong(*this); }

void PlayState::startAndEnd() { SongFlow::startAndEnd(*this); }

void PlayState::startVideo(const std::string& name) { SongFlow::startVideo(*this, name); }

void PlayState::startDialogue(const Dynamic& dialogueFile, const Dynamic& song) {
  PlayDialogue::startDialogue(*this, dialogueFile, song);
}
void PlayState::startNextDialogue() { PlayDialogue::startNextDialogue(*this); }
void PlayState::skipDialogue() { PlayDialogue::skipDialogue(*this); }

void PlayState::setSongTime(double time) { SongFlow::setSongTime(*this, time); }

void PlayState::resyncVocals() { SongFlow::resyncVocals(*this); }

void PlayState::finishSong(bool ignoreNoteOffset) { SongFlow::finishSong(*this, ignoreNoteOffset); }

bool PlayState::endSong() { return SongFlow::endSong(*this); }

bool PlayState::doDeathCheck(bool skipHealthCheck) { return SongFlow::doDeathCheck(*this, skipHealthCheck); }

void PlayState::openPauseMenu() { SongFlow::openPauseMenu(*this); }

void PlayState::openChartEditor() { SongFlow::openChartEditor(*this); }

void PlayState::openCharacterEditor() { SongFlow::openCharacterEditor(*this); }

void PlayState::resetRPC(bool showTime) { PlayPresence::send(*this, detailsText, showTime); }

void PlayState::cancelMusicFadeTween() {
  // Does nothing when no music is loaded, so it can be called from any screen.
  if (auto* m = flixel::FlxG::sound->music.get()) m->cancelFade();
}

// ---------------------------------------------------------------------------------------
// Frame update.

void PlayState::update(double elapsed) { PlayFrame::update(*this, elapsed); }

void PlayState::checkEventNote() { SongNotes::checkEventNote(*this); }

void PlayState::stepHit() { PlayFrame::stepHit(*this); }

void PlayState::beatHit() { PlayFrame::beatHit(*this); }

void PlayState::sectionHit() { PlayFrame::sectionHit(*this); }

// ---------------------------------------------------------------------------------------
// Input.

int PlayState::sortHitNotes(const Note* a, const Note* b) {
  // Low-priority notes sort behind all others whatever their time: a low-priority note at 1000
  // comes after a normal one at 1050. Time decides only between two notes of the same priority.
  if (a->lowPriority && !b->lowPriority) return 1;
  if (b->lowPriority && !a->lowPriority) return -1;
  return sortByTime(a->strumTime, b->strumTime);
}

int PlayState::getKeyFromEvent(const std::vector<std::string>& actions, int key) {
  // The result -1 covers an empty key, bindings that are not loaded and a key bound to none of the
  // actions. Callers have to check for it before they use the result as a lane.
  if (key == -1 || !ClientPrefs::keyBinds) return -1;
  for (size_t i = 0; i < actions.size(); ++i) {
    // An action without a list of keys gives null here and the loop condition skips it. If one key
    // is bound to two actions, the earlier in the list wins.
    auto* bound = ClientPrefs::keyBinds->get(Dynamic(actions[i])).as<runtime::ArrayBase>();
    for (int j = 0; bound && j < bound->length(); ++j)
      if (bound->at(j).toInt() == key) return static_cast<int>(i);
  }
  return -1;
}

void PlayState::onKeyPress(int keyCode, double timestamp) { PlayInput::onKeyPress(*this, keyCode, timestamp); }

void PlayState::onKeyRelease(int keyCode) { PlayInput::onKeyRelease(*this, keyCode); }

void PlayState::keyPressed(int lane) { PlayInput::keyPressed(*this, lane); }

void PlayState::keyReleased(int lane) { PlayInput::keyReleased(*this, lane); }

void PlayState::keysCheck() { PlayInput::keysCheck(*this); }

// ---------------------------------------------------------------------------------------
// Hits and misses.

void PlayState::goodNoteHit(Note* note) { NoteHits::goodNoteHit(*this, note); }

void PlayState::opponentNoteHit(Note* note) { NoteHits::opponentNoteHit(*this, note); }

void PlayState::noteMiss(Note* note) { NoteHits::noteMiss(*this, note); }

void PlayState::noteMissPress(int direction) { NoteHits::noteMissPress(*this, direction); }

void PlayState::noteMissCommon(int direction, Note* note) { NoteHits::noteMissCommon(*this, direction, note); }

void PlayState::spawnNoteSplashOnNote(Note* note) { NoteHits::spawnNoteSplashOnNote(*this, note); }

void PlayState::spawnNoteSplash(double x, double y, int lane, Note* note) {
  NoteHits::spawnNoteSplash(*this, x, y, lane, note);
}

void PlayState::popUpScore(Note* note) { ScorePopUp::popUpScore(*this, note); }

void PlayState::updateScore(bool miss) { ScorePopUp::updateScore(*this, miss); }

void PlayState::RecalculateRating(bool badHit) { ScorePopUp::RecalculateRating(*this, badHit); }

void PlayState::fullComboUpdate() { ScorePopUp::fullComboUpdate(*this); }

void PlayState::reloadHealthBarColors() {
  auto colour = [](Character* c) {
    auto* arr = c ? c->healthColorArray.get() : nullptr;
    // Each channel is forced into 0 to 255 before it is shifted, or a bad value would spill into
    // its neighbours. A colour of 300, -5, 128 becomes 255, 0, 128 and packs to 0xFFFF0080, with
    // the alpha always full. A missing character passes a null list on to element.
    auto channel = [&](int i) { return std::clamp(runtime::saturatingInt(PlayKit::element(arr, i)), 0, 255); };
    return int(0xFF000000u | unsigned(channel(0)) << 16 | unsigned(channel(1)) << 8 | unsigned(channel(2)));
  };
  // The opponent's colour goes first and the player's second. changeCharacter calls this after a
  // swap so that the bar follows the new characters.
  healthBar->setColors(colour(dad.get()), colour(boyfriend.get()));
}

// ---------------------------------------------------------------------------------------
// Camera.

void PlayState::moveCameraSection(const Dynamic& sectionIndex) { PlayCamera::moveCameraSection(*this, sectionIndex); }

void PlayState::moveCamera(bool isDad) { PlayCamera::moveCamera(*this, isDad); }

void PlayState::tweenCamIn() { PlayCamera::tweenTutorialZoom(*this, 1.3); }

// ---------------------------------------------------------------------------------------
// Sub-states, focus and tear-down.

void PlayState::openSubState(flixel::FlxSubState* subState) {
  // Stages hear of the sub-state first, while the music and the timed objects are still as they
  // were.
  PlayKit::eachBaseStage(*this, [&](backend::BaseStage& stage) { stage.openSubState(subState); });
  // The flag, not the sub-state, decides whether the song stops, so whoever opens a pausing
  // sub-state must set paused beforehand. With the flag unset the music and the timers keep
  // running underneath.
  if (paused) {
    if (flixel::FlxG::sound->music) {
      flixel::FlxG::sound->music->pause();
      vocals->pause();
    }
    SongFlow::setTimedActive(*this, false);
  }
  MusicBeatState::openSubState(subState);
}

void PlayState::closeSubState() {
  PlayKit::eachBaseStage(*this, [&](backend::BaseStage& stage) { stage.closeSubState(); });
  if (paused) {
    // Before the song has started there is no position to bring the vocals back to, so the resync
    // is left out during the countdown.
    if (flixel::FlxG::sound->music && !startingSong) resyncVocals();
    SongFlow::setTimedActive(*this, true);
    // Cleared before the scripts hear onResume, so a script that reads the flag there already
    // finds the song running. Without this line the next sub-state would be treated as a pause
    // too.
    paused = false;
    callOnScripts("onResume");
    // The time is shown only once the start timer exists and has finished, that is, not while the
    // countdown is still going.
    resetRPC(startTimer && startTimer->finished);
  }
  MusicBeatState::closeSubState();
}

void PlayState::onFocus() {
  PlayPresence::onFocus(*this);
  MusicBeatState::onFocus();
}

void PlayState::onFocusLost() {
  PlayPresence::onFocusLost(*this);
  MusicBeatState::onFocusLost();
}

void PlayState::destroy() {
  // Makes a second call harmless. The steps below assume that they run once and in this order:
  // scripts, key listeners, global speeds, timed objects, notes, and the base class last.
  if (isDestroyed()) return;
  // Lua scripts stop first, while the characters, notes and cameras they may refer to still exist.
  // The fresh empty array afterwards keeps later hook calls from finding a null one.
  stopLuas();
  luaArray = runtime::make<runtime::Array>();
  // Functions that interpreted scripts gave to Lua scripts end with this song.
  vortalua::BopkinLua::customFunctions = runtime::make<vortalua::BopkinLua::Map>();
  for (int i = 0; i < hscriptArray->length(); ++i)
    if (auto* s = hscriptArray->at(i).asObject()) {
      Dynamic args[2] = {Dynamic("onDestroy"), Dynamic(runtime::make<runtime::Array>())};
      // Each script has its own try block, so one that throws cannot keep the other scripts or the
      // rest of the tear-down from being reached.
      try {
        s->callMethod("call", runtime::Args(args, 2));
        s->callMethod("destroy", {});
      } catch (...) {
      }
    }
  while (hscriptArray->length() > 0) hscriptArray->removeAt(hscriptArray->length() - 1);
  // The stage outlives this state, so a listener left on it would pass key presses to a destroyed
  // play state. The stored value must be the same one that was added, which is why it is kept in a
  // member until here.
  if (!keyDownListener_.isNull())
    openfl::Lib::stage()->removeEventListener(openfl::events::KeyboardEvent::KEY_DOWN, keyDownListener_);
  if (!keyUpListener_.isNull())
    openfl::Lib::stage()->removeEventListener(openfl::events::KeyboardEvent::KEY_UP, keyUpListener_);
  keyDownListener_ = keyUpListener_ = Dynamic();

  // The animation speed and the music's pitch are global and were changed by set_playbackRate.
  // Left alone, the menus after a song played at 1.5 would animate and sound at 1.5 as well.
  flixel::animation::FlxAnimationController::globalSpeed = 1;
  if (flixel::FlxG::sound->music) flixel::FlxG::sound->music->setPitch(1);
  // Tweens, timers and the music's end call-back hold this state: they go first.
  forgetTimed();
  // Pending notes link to their neighbours both ways; destroying them breaks the links
  // so they are freed with the state.
  for (auto& n : unspawnNotes->items)
    if (n) n->destroy();
  unspawnNotes->clearAll();
  // A note can be in both lists, and one that was never spawned has just been destroyed above. The
  // check keeps it from being destroyed twice.
  for (auto& n : chartNotes)
    if (!n->isDestroyed()) n->destroy();
  chartNotes.clear();
  // The shared palettes are replaced by an empty list, so the next song builds its own and those
  // of this one can be freed.
  Note::globalRgbShaders = runtime::make<Note::PaletteList>();
  backend::NoteTypesConfig::clearNoteTypesData();
  // The same comparison as in the destructor: a successor that has already registered itself stays
  // in place.
  if (instance == this) instance = nullptr;
  MusicBeatState::destroy();
}

// ---------------------------------------------------------------------------------------
// Built-in events.

void PlayState::triggerEvent(const std::string& name, const std::string& value1, const std::string& value2,
                             double strumTime) {
  PlayEvents::triggerEvent(*this, name, value1, value2, strumTime);
}

}  // namespace states

namespace {

using runtime::Dynamic;
using states::PlayState;

// The three hook calls and the three variable writes take their script arguments alike.
using HookCall = runtime::Dynamic (PlayState::*)(const std::string&, const runtime::Ref<runtime::ArrayBase>&, bool,
                                                 const std::vector<std::string>&,
                                                 const runtime::Ref<runtime::ArrayBase>&);
using VariableWrite = void (PlayState::*)(const std::string&, const runtime::Dynamic&, const std::vector<std::string>&);

void bindHookCall(runtime::ClassBuilder<PlayState>& b, const char* name, HookCall call) {
  using runtime::arg;
  // Only the hook's name is required, so a script can call with that alone. The three functions
  // bound this way share one signature, and a change to one of them has to be made to all three
  // and to the HookCall type.
  b.method(name, call, arg("hook"), arg("args") = nullptr, arg("ignoreStops") = false, arg("exclusions") = nullptr,
           arg("excludeValues") = nullptr);
}
void bindVariableWrite(runtime::ClassBuilder<PlayState>& b, const char* name, VariableWrite write) {
  using runtime::arg;
  // The name and the value must both be given; only the list of scripts to leave out may be
  // missing.
  b.method(name, write, arg("name"), arg("value"), arg("exclusions") = nullptr);
}
// The time of a timed entry (a note or a queued event) for the sorting statics.
double entryTime(const runtime::Dynamic& entry) { return backend::Records::get(entry, "strumTime").toFloat(); }

// The statics: the song being played, the story run, the stage and the sorting helpers.
void registerStatics(runtime::ClassBuilder<PlayState>& b) {
  // The fields are bound by address, so a script's write is seen by the C++ side at once and the
  // other way round. The sorting helpers are wrapped because scripts pass loose values: sortByTime
  // reads strumTime from each entry, and sortHitNotes calls two notes equal when either is null.
  // The instance can also be set from a script, and that pointer still owns nothing.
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
      .neededStaticField("storyPlaylist", &PlayState::storyPlaylist)
      .staticField("storyDifficulty", &PlayState::storyDifficulty)
      .staticField("prevCamFollow", &PlayState::prevCamFollow)
      .staticField("changedDifficulty", &PlayState::changedDifficulty)
      .staticField("chartingMode", &PlayState::chartingMode)
      .staticField("campaignScore", &PlayState::campaignScore)
      .staticField("campaignMisses", &PlayState::campaignMisses)
      .staticField("seenCutscene", &PlayState::seenCutscene)
      .staticField("deathCounter", &PlayState::deathCounter)
      .staticField("daPixelZoom", &PlayState::daPixelZoom)
      .staticProp(
          "instance", [] { return Dynamic(static_cast<runtime::Object*>(PlayState::instance)); },
          [](PlayState* play) { PlayState::instance = play; })
      .staticField("startOnTime", &PlayState::startOnTime)
      .staticMethod("sortByTime",
                    [](Dynamic a, Dynamic b) { return PlayState::sortByTime(entryTime(a), entryTime(b)); })
      .staticMethod("sortHitNotes",
                    [](objects::Note* a, objects::Note* b) { return a && b ? PlayState::sortHitNotes(a, b) : 0; })
      .staticMethod(
          "getKeyFromEvent",
          [](Dynamic actions, int key) { return PlayState::getKeyFromEvent(backend::Records::strings(actions), key); })
      .staticMethod("cancelMusicFadeTween", [] { PlayState::cancelMusicFadeTween(); });
}

// The stage, its characters and the notes and strums of the song.
void registerStageFields(runtime::ClassBuilder<PlayState>& b) {
  // The events use dad and boyfriend without a null check, and both are bound with neededField; gf
  // may be absent and is bound with field. Keep that difference in mind when adding a member. The
  // scroll speed and the playback rate are bound through their setters, so a script's write also
  // resizes the notes and updates what depends on them.
  b.field("isCameraOnForcedPos", &PlayState::isCameraOnForcedPos)
      .field("boyfriendMap", &PlayState::boyfriendMap)
      .field("dadMap", &PlayState::dadMap)
      .field("gfMap", &PlayState::gfMap)
      .field("variables", &PlayState::variables)
      .neededField("hscriptArray", &PlayState::hscriptArray)
      .neededField("modchartTweens", &PlayState::modchartTweens)
      .field("modchartSprites", &PlayState::modchartSprites)
      .neededField("modchartTimers", &PlayState::modchartTimers)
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
      .finiteProp("playbackRate", &PlayState::getPlaybackRate, &PlayState::set_playbackRate)
      .field("boyfriendGroup", &PlayState::boyfriendGroup)
      .field("dadGroup", &PlayState::dadGroup)
      .field("gfGroup", &PlayState::gfGroup)
      .field("spawnTime", &PlayState::spawnTime)
      .neededField("vocals", &PlayState::vocals)
      .neededField("inst", &PlayState::inst)
      .neededField("dad", &PlayState::dad)
      .field("gf", &PlayState::gf)
      .neededField("boyfriend", &PlayState::boyfriend)
      .neededField("notes", &PlayState::notes)
      .field("unspawnNotes", &PlayState::unspawnNotes)
      .field("eventNotes", &PlayState::eventNotes)
      .neededField("camFollow", &PlayState::camFollow)
      .field("strumLineNotes", &PlayState::strumLineNotes)
      .neededField("opponentStrums", &PlayState::opponentStrums)
      .neededField("playerStrums", &PlayState::playerStrums)
      .neededField("grpNoteSplashes", &PlayState::grpNoteSplashes);
}

// The running song: the camera's zoom, health, score, the HUD, cutscenes and the keys.
void registerSongFields(runtime::ClassBuilder<PlayState>& b) {
  // Almost all of these bind the bare member, with no setter in between. A script that writes to
  // one changes the value and nothing else, so whatever is derived from it stays as it was until
  // the matching method runs.
  b.field("camZooming", &PlayState::camZooming)
      .field("camZoomingMult", &PlayState::camZoomingMult)
      .field("camZoomingDecay", &PlayState::camZoomingDecay)
      .field("curSong", &PlayState::curSong)
      .field("gfSpeed", &PlayState::gfSpeed)
      .finiteField("health", &PlayState::health)
      .field("combo", &PlayState::combo)
      .neededField("healthBar", &PlayState::healthBar)
      .neededField("timeBar", &PlayState::timeBar)
      .field("songPercent", &PlayState::songPercent)
      .neededField("ratingsData", &PlayState::ratingsData)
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
      .neededField("iconP1", &PlayState::iconP1)
      .neededField("iconP2", &PlayState::iconP2)
      .neededField("camHUD", &PlayState::camHUD)
      .field("camGame", &PlayState::camGame)
      .field("camOther", &PlayState::camOther)
      .field("cameraSpeed", &PlayState::cameraSpeed)
      .field("songScore", &PlayState::songScore)
      .field("songHits", &PlayState::songHits)
      .field("songMisses", &PlayState::songMisses)
      .neededField("scoreTxt", &PlayState::scoreTxt)
      .neededField("timeTxt", &PlayState::timeTxt)
      .field("scoreTxtTween", &PlayState::scoreTxtTween)
      .field("defaultCamZoom", &PlayState::defaultCamZoom)
      .neededField("singAnimations", &PlayState::singAnimations)
      .field("inCutscene", &PlayState::inCutscene)
      .field("skipCountdown", &PlayState::skipCountdown)
      .field("songLength", &PlayState::songLength)
      .field("boyfriendCameraOffset", &PlayState::boyfriendCameraOffset)
      .field("opponentCameraOffset", &PlayState::opponentCameraOffset)
      .field("girlfriendCameraOffset", &PlayState::girlfriendCameraOffset)
      .field("storyDifficultyText", &PlayState::storyDifficultyText)
      .field("detailsText", &PlayState::detailsText)
      .field("detailsPausedText", &PlayState::detailsPausedText)
      .neededField("keysPressed", &PlayState::keysPressed)
      .field("boyfriendIdleTime", &PlayState::boyfriendIdleTime)
      .field("boyfriendIdled", &PlayState::boyfriendIdled)
      .neededField("luaArray", &PlayState::luaArray)
      .field("luaDebugGroup", &PlayState::luaDebugGroup)
      .field("introSoundsSuffix", &PlayState::introSoundsSuffix)
      .neededField("keysArray", &PlayState::keysArray)
      .field("precacheList", &PlayState::precacheList)
      .field("songName", &PlayState::songName)
      .field("startCallback", &PlayState::startCallback)
      .field("endCallback", &PlayState::endCallback)
      .field("useMurklePause", &PlayState::useMurklePause);
}

// Getting to the first note: characters, dialogue, the countdown and the song's start.
void registerStartMethods(runtime::ClassBuilder<PlayState>& b) {
  // The quoted names are what scripts use, so renaming a C++ method is harmless while changing its
  // string breaks scripts. set_songSpeed is reachable both as a method and through the songSpeed
  // property, and both ways end in the same setter with its lower limit.
  b.method("set_songSpeed", &PlayState::set_songSpeed)
      .method("set_playbackRate", &PlayState::set_playbackRate)
      .method("addTextToDebug",
              [](PlayState& p, const std::string& text, int color) { p.addTextToDebug(text, color, true); })
      .method("reloadHealthBarColors", &PlayState::reloadHealthBarColors)
      .method("addCharacterToList", &PlayState::addCharacterToList)
      .method("startCharacterPos",
              [](PlayState& p, objects::Character* c, bool check) { p.startCharacterPos(c, check); })
      .method("startVideo", &PlayState::startVideo)
      .method(
          "startDialogue", [](PlayState& p, const Dynamic& file, const Dynamic& song) { p.startDialogue(file, song); },
          runtime::arg("dialogueFile"), runtime::arg("song") = nullptr)
      .method("startNextDialogue", &PlayState::startNextDialogue)
      .method("skipDialogue", &PlayState::skipDialogue)
      .method("startAndEnd", &PlayState::startAndEnd)
      .field("dialogueCount", &PlayState::dialogueCount)
      .field("vortaDialogue", &PlayState::vortaDialogue)
      .field("startTimer", &PlayState::startTimer)
      .field("finishTimer", &PlayState::finishTimer)
      .field("countdownReady", &PlayState::countdownReady)
      .field("countdownSet", &PlayState::countdownSet)
      .field("countdownGo", &PlayState::countdownGo)
      .method("cacheCountdown", &PlayState::cacheCountdown)
      .method("startCountdown", &PlayState::startCountdown)
      .method("createCountdownSprite", &PlayState::createCountdownSprite)
      .method("addBehindGF", &PlayState::addBehindGF)
      .method("addBehindBF", &PlayState::addBehindBF)
      .method("addBehindDad", &PlayState::addBehindDad)
      .method("clearNotesBefore", &PlayState::clearNotesBefore)
      .method("updateScore", [](PlayState& p, bool miss) { p.updateScore(miss); })
      .method("setSongTime", &PlayState::setSongTime)
      .method("startSong", &PlayState::startSong);
}

// The song as it runs: its events, pausing, death, the camera and its end.
void registerSongFlow(runtime::ClassBuilder<PlayState>& b) {
  // The event methods are wrapped because a script can pass null where the C++ side expects an
  // entry. eventEarlyTrigger has to return a number even then and gives 0, meaning no head start.
  b.field("debugNum", &PlayState::debugNum)
      .field("noteTypes", &PlayState::noteTypes)
      .field("eventsPushed", &PlayState::eventsPushed)
      .method("generateSong", [](PlayState& p, const std::string& name) { p.generateSong(name); })
      .method("eventPushed",
              [](PlayState& p, states::EventNote* e) {
                // A null entry is dropped here, so the helper behind this method can rely on a
                // real one.
                if (e) p.eventPushed(e);
              })
      .method("eventPushedUnique",
              [](PlayState& p, states::EventNote* e) {
                if (e) p.eventPushedUnique(e);
              })
      .method("eventEarlyTrigger", [](PlayState& p, states::EventNote* e) { return e ? p.eventEarlyTrigger(e) : 0.0; })
      .method("makeEvent", &PlayState::makeEvent)
      .field("skipArrowStartTween", &PlayState::skipArrowStartTween)
      .method("generateStaticArrows", &PlayState::generateStaticArrows)
      .method("resetRPC", [](PlayState& p, bool showTime) { p.resetRPC(showTime); })
      .method("resyncVocals", &PlayState::resyncVocals)
      .field("paused", &PlayState::paused)
      .field("canReset", &PlayState::canReset)
      .field("startedCountdown", &PlayState::startedCountdown)
      .field("canPause", &PlayState::canPause)
      .method("openPauseMenu", &PlayState::openPauseMenu)
      .method("openChartEditor", &PlayState::openChartEditor)
      .method("openCharacterEditor", &PlayState::openCharacterEditor)
      .field("isDead", &PlayState::isDead)
      .method("doDeathCheck", [](PlayState& p, bool skip) { return p.doDeathCheck(skip); })
      .method("checkEventNote", &PlayState::checkEventNote)
      .method("triggerEvent", &PlayState::triggerEvent)
      .method("moveCameraSection", &PlayState::moveCameraSection, runtime::arg("sec") = nullptr)
      .field("cameraTwn", &PlayState::cameraTwn)
      .method("moveCamera", &PlayState::moveCamera)
      .method("tweenCamIn", &PlayState::tweenCamIn)
      .method("finishSong", [](PlayState& p, bool ignore) { p.finishSong(ignore); })
      .field("transitioning", &PlayState::transitioning)
      .method("endSong", &PlayState::endSong)
      .method("KillNotes", &PlayState::KillNotes);
}

// Hits, misses and the rating.
void registerNoteHits(runtime::ClassBuilder<PlayState>& b) {
  // Scripts can replay or fake hits and misses through these bindings. Where a wrapper tests its
  // note or event, null ends the call quietly, and a new binding that hands over a pointer needs
  // the same decision.
  b.field("totalPlayed", &PlayState::totalPlayed)
      .field("totalNotesHit", &PlayState::totalNotesHit)
      .field("showCombo", &PlayState::showCombo)
      .field("showComboNum", &PlayState::showComboNum)
      .field("showRating", &PlayState::showRating)
      .field("lastRating", &PlayState::lastRating)
      .field("lastCombo", &PlayState::lastCombo)
      .neededField("lastScore", &PlayState::lastScore)
      .method("cachePopUpScore", &PlayState::cachePopUpScore)
      .method("popUpScore",
              [](PlayState& p, objects::Note* n) {
                if (n) p.popUpScore(n);
              })
      .neededField("strumsBlocked", &PlayState::strumsBlocked)
      .method("onKeyPress",
              [](PlayState& p, openfl::events::KeyboardEvent* e) {
                // Scripts hand over a whole keyboard event, while the C++ method takes plain
                // values. The timestamp goes along because onKeyPress expects the time of the
                // press as well as the key.
                if (e) p.onKeyPress(e->keyCode, e->timestamp);
              })
      .method("keyPressed", &PlayState::keyPressed)
      .method("onKeyRelease",
              [](PlayState& p, openfl::events::KeyboardEvent* e) {
                // A release needs the key code alone, so the timestamp is not passed on.
                if (e) p.onKeyRelease(e->keyCode);
              })
      .method("keyReleased", &PlayState::keyReleased)
      .method("keysCheck", &PlayState::keysCheck)
      .method("noteMiss",
              [](PlayState& p, objects::Note* n) {
                if (n) p.noteMiss(n);
              })
      .method("noteMissPress", &PlayState::noteMissPress, runtime::arg("direction") = 1)
      .method("noteMissCommon", [](PlayState& p, int lane, objects::Note* n) { p.noteMissCommon(lane, n); })
      .method("opponentNoteHit",
              [](PlayState& p, objects::Note* n) {
                if (n) p.opponentNoteHit(n);
              })
      .method("goodNoteHit", [](PlayState& p, objects::Note* n) { p.goodNoteHit(n); })
      .method("spawnNoteSplashOnNote", [](PlayState& p, objects::Note* n) { p.spawnNoteSplashOnNote(n); })
      .method("spawnNoteSplash",
              [](PlayState& p, double x, double y, int lane, objects::Note* n) { p.spawnNoteSplash(x, y, lane, n); })
      .field("lastStepHit", &PlayState::lastStepHit)
      .field("lastBeatHit", &PlayState::lastBeatHit)
      .method("strumPlayAnim", &PlayState::strumPlayAnim)
      .field("ratingName", &PlayState::ratingName)
      .field("ratingPercent", &PlayState::ratingPercent)
      .field("ratingFC", &PlayState::ratingFC)
      .method("RecalculateRating", [](PlayState& p, bool bad) { p.RecalculateRating(bad); })
      .method("fullComboUpdate", &PlayState::fullComboUpdate);
}

// The scripts the song runs and the calls into them.
void registerScriptCalls(runtime::ClassBuilder<PlayState>& b) {
  // The optional arguments are declared here and not in the C++ signatures: getLuaObject also
  // looks at texts unless told otherwise, and initLuaShader assumes GLSL version 120.
  b.field("runtimeShaders", &PlayState::runtimeShaders)
      .method("getLuaObject", &PlayState::getLuaObject, runtime::arg("tag"), runtime::arg("text") = true)
      .method("startLuasNamed", &PlayState::startLuasNamed)
      .method("startHScriptsNamed", &PlayState::startHScriptsNamed)
      .method("startCharacterScripts", &PlayState::startCharacterScripts)
      .method("initHScript",
              [](PlayState& p, const std::string& file) {
                // The path comes from a script, so it is checked before initHScript gets to act on
                // it. The check returns nothing that is used here, so it can stop the load only by
                // throwing. C++ code that calls initHScript directly does not pass through this
                // line.
                runtime::sys::Sandbox::checkNamedFile(file, "initHScript");
                p.initHScript(file);
              })
      .method("initLuaShader", &PlayState::initLuaShader, runtime::arg("name"), runtime::arg("glslVersion") = 120)
      .method("createRuntimeShader", &PlayState::createRuntimeShader, runtime::arg("name"));
  // Each family has one entry for all scripts and one each for the Lua and the interpreted ones.
  // Binding them through the same helper keeps their optional arguments identical, so a script can
  // switch from one to another by changing only the name.
  bindHookCall(b, "callOnScripts", &PlayState::callOnScripts);
  bindHookCall(b, "callOnLuas", &PlayState::callOnLuas);
  bindHookCall(b, "callOnHScript", &PlayState::callOnHScript);
  bindVariableWrite(b, "setOnScripts", &PlayState::setOnScripts);
  bindVariableWrite(b, "setOnLuas", &PlayState::setOnLuas);
  bindVariableWrite(b, "setOnHScript", &PlayState::setOnHScript);
}

}  // namespace

// Makes the class known to scripts under its quoted name, with MusicBeatState as its base. The
// members are split by theme over seven functions that all add to the same builder. A member bound
// in none of them is not registered here by name.
VORTA_REGISTER(states::PlayState, "states.PlayState", backend::MusicBeatState) {
  registerStatics(b);
  registerStageFields(b);
  registerSongFields(b);
  registerStartMethods(b);
  registerSongFlow(b);
  registerNoteHits(b);
  registerScriptCalls(b);
}
