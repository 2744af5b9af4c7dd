/*
 * Plays the chart under edit from the editor's current position inside an overlay, with judging,
 * score text and a return to the editor. The constructor builds receptors, texts and the
 * time-sorted queue of unspawned notes; update then runs the lead-in, moves due notes into the
 * live group, hits holds, and drops what has passed. Key events reach goodNoteHit through
 * keyPressed, which judges against Conductor::songPosition, the clock shared by spawning, hits and
 * misses. Hits and misses meet in RecalculateRating, which refreshes the score line. endSong
 * closes the overlay once, whether reached by the back key, the music's end or the chart's end.
 */
#include "states/editors/EditorPlayState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxSort.h"
#include "openfl/Lib.h"
#include "openfl/display/Stage.h"
#include "openfl/events/KeyboardEvent.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "states/play/ChartNotes.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"
#include "states/play/PopUpMotion.h"
#include "states/editors/ChartMath.h"
#include "states/editors/ChartingState.h"
#include "states/play/RatingRules.h"

namespace states::editors {

using backend::Conductor;
using backend::Records;
using flixel::FlxG;
using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// The chart being edited.
Dynamic chart() { return PlayState::SONG; }
Dynamic songField(std::string_view name) { return Records::get(chart(), name); }

// Numbers written the shortest way (12.5, 3, 145.678).
std::string shortest(double v) {
  // Fifteen significant digits drop binary rounding noise, so 0.1 + 0.2 prints as 0.3 and 3.0
  // prints as 3. The longest such text, with sign and exponent, fits well within 40 bytes.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", v);
  return buffer;
}

// Builds a white, black-outlined text pinned to the screen by a zero scroll factor. The caller
// must add it to the state; a width of 0 lets the field size itself to its text.
Ref<flixel::text::FlxText> hudText(double x, double y, double width, const std::string& text, int size,
                                   const char* align, double border) {
  auto field = runtime::make<flixel::text::FlxText>(x, y, width, text, size);
  field->setFormat(backend::Paths::font("vcr.ttf"), size, int(0xFFFFFFFF), align,
                   flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  field->scrollFactor->set(0, 0);
  field->setBorderSize(border);
  return field;
}

}  // namespace

// The order matters: position and beat length are taken from Conductor before generateSong sets
// the chart's own tempo, and the receptors exist before the notes group is added, so notes draw
// above them.
EditorPlayState::EditorPlayState(double playbackRate)
    : playbackRate(playbackRate), ratingsData(backend::Rating::loadDefault()) {
  keysArray = runtime::make<runtime::TypedArray<std::string>>();
  keysArray->items = {"note_left", "note_down", "note_up", "note_right"};
  // Kept apart because songPosition moves during the lead-in; generateSong, startSong and
  // playMusicFromStart all start from this saved value.
  startPos = Conductor::songPosition;
  // Frames at 60 per second become milliseconds of song time. With safeFrames 10 that is 10 / 60 *
  // 1000 = 166.7 ms; at playbackRate 2 it is 333.3 ms of song, which is still 166.7 ms for the
  // player.
  Conductor::safeZoneOffset = PlayKit::numberSetting("safeFrames") / 60 * 1000 * playbackRate;
  // The lead-in lasts one beat of the tempo the editor stood at.
  startOffset = Conductor::crochet;
  // Counts down in real milliseconds. With a beat of 500 ms and a start at 10000, songPosition
  // runs from 9500 up to 10000 before startSong is called.
  timerToStart = startOffset;
  if (FlxG::sound->music) FlxG::sound->music->stop();
  cachePopUpScore();
  if (PlayKit::numberSetting("hitsoundVolume") > 0) backend::Paths::sound("hitsound");

  auto bg = runtime::make<flixel::FlxSprite>();
  bg->loadGraphic(backend::Paths::image("menuDesat"));
  bg->antialiasing = PlayKit::flagSetting("antialiasing");
  bg->scrollFactor->set(0, 0);
  bg->setColor(int(0xFF101010));
  bg->setAlpha(0.9);
  add(bg.get());

  strumLineNotes = runtime::make<StrumGroup>();
  add(strumLineNotes.get());
  grpNoteSplashes = runtime::make<SplashGroup>();
  add(grpNoteSplashes.get());
  auto first = runtime::make<objects::NoteSplash>(100, 100);
  // Nearly invisible but not zero, because a sprite with alpha 0 is skipped when drawing.
  first->setAlpha(0.000001);
  grpNoteSplashes->add(first.get());
  // The two side groups are not added to the state; they are lane lookups. Drawing and updating go
  // through strumLineNotes, which holds the same receptors.
  opponentStrums = runtime::make<StrumGroup>();
  playerStrums = runtime::make<StrumGroup>();
  generateStaticArrows(0);
  generateStaticArrows(1);

  scoreTxt = hudText(10, FlxG::height - 50, FlxG::width - 20, "", 20, "center", 1.25);
  scoreTxt->visible = !PlayKit::flagSetting("hideHud");
  add(scoreTxt.get());
  dataTxt = hudText(10, 580, FlxG::width - 20, "Section: 0", 20, "center", 1.25);
  add(dataTxt.get());
  add(hudText(10, FlxG::height - 24, 0, "Press ESC to Go Back to Chart Editor", 16, "left", 2).get());
  FlxG::mouse->setVisible(false);

  generateSong(songField("song").toString());

  // The overlay owns the stage's listeners and removes them when it goes, so they reach
  // it by plain pointer.
  keyDownListener_ = openfl::Lib::stage()->listen(
      openfl::events::KeyboardEvent::KEY_DOWN,
      [this](openfl::events::Event& e) { onKeyPress(static_cast<openfl::events::KeyboardEvent&>(e).keyCode); });
  keyUpListener_ = openfl::Lib::stage()->listen(
      openfl::events::KeyboardEvent::KEY_UP,
      [this](openfl::events::Event& e) { onKeyRelease(static_cast<openfl::events::KeyboardEvent&>(e).keyCode); });

  backend::DiscordClient::changePresence("Playtesting on Chart Editor", songField("song"), Dynamic(), true, songLength);
  // Nothing has been played yet, so this puts the starting line, with "?" for the rating, into
  // scoreTxt, which was created empty.
  RecalculateRating();
}

// Makes four receptors for one side, 0 for the opponent and 1 for the player. Lane order in the
// side group must match noteData, since hits and note movement look receptors up by that index.
void EditorPlayState::generateStaticArrows(int player) {
  const bool middle = PlayKit::flagSetting("middleScroll");
  const double x = middle ? PlayState::STRUM_X_MIDDLESCROLL : PlayState::STRUM_X;
  const double y = PlayKit::flagSetting("downScroll") ? FlxG::height - 150 : 50;
  for (int lane = 0; lane < 4; ++lane) {
    double alpha = 1;
    if (player == 0) {
      // Hidden opponent receptors still exist with alpha 0, because opponent notes need a receptor
      // to follow and to be hit on.
      if (!PlayKit::flagSetting("opponentStrums"))
        alpha = 0;
      else if (middle)
        alpha = 0.35;
    }
    auto strum = runtime::make<StrumNote>(x, y, lane, player);
    strum->downScroll = PlayKit::flagSetting("downScroll");
    strum->setAlpha(alpha);
    if (player == 1) {
      playerStrums->add(strum.get());
    } else {
      placeAcross(*strum, lane, false, true);
      opponentStrums->add(strum.get());
    }
    strumLineNotes->add(strum.get());
    // Called last, once the receptor has its side, position and groups.
    strum->postAddedToGroup();
  }
}

// Shifts a sprite sideways from its base x. On a 1280 wide screen a player's note moves 640 to the
// right. With middleScroll, opponent lanes 0 and 1 move 310 and lanes 2 and 3 move 310 + 640 + 25
// = 975, which leaves the middle free for the player.
void EditorPlayState::placeAcross(flixel::FlxSprite& sprite, int lane, bool player, bool receptor) {
  if (player) {
    // Receptors place themselves by side; notes move over to the player's half.
    if (!receptor) sprite.x += FlxG::width / 2.0;
    return;
  }
  if (!PlayKit::flagSetting("middleScroll")) return;
  sprite.x += 310;
  if (lane > 1) sprite.x += FlxG::width / 2.0 + 25;
}

// Fills unspawnNotes from the chart and prepares both tracks without starting them. songSpeed and
// the tempo must be set first, because hold pieces depend on the speed and on the length of a
// step.
void EditorPlayState::generateSong(const std::string&) {
  songSpeed = songField("speed").toFloat();
  const std::string type = PlayKit::gameplay("scrolltype", Dynamic("multiplicative")).toString();
  const double scroll = PlayKit::gameplay("scrollspeed", Dynamic(1.0)).toFloat();
  // A chart speed of 2.5 with a setting of 1.2 gives 3 when multiplicative and 1.2 when constant.
  // Another scroll type leaves the chart's speed as it is.
  if (type == "multiplicative")
    songSpeed *= scroll;
  else if (type == "constant")
    songSpeed = scroll;
  // How far past its time, in song milliseconds, a note may run before update drops it. At speed 2
  // and rate 1, 350 / 2 = 175; a step of 200 ms would win over that. Faster playback widens it so
  // that the real time stays equal.
  noteKillOffset = std::max(Conductor::stepCrochet, 350 / songSpeed * playbackRate);
  Conductor::set_bpm(songField("bpm").toFloat());

  const std::string song = songField("song").toString();
  vocals = runtime::make<flixel::sound::FlxSound>();
  // The vocals object is made even for a chart without voices, so the later calls to pause, play
  // and setVolume need no null check.
  if (songField("needsVoices").truthy())
    if (Dynamic voices = backend::Paths::voices(song); !voices.isNull()) vocals->loadEmbedded(voices);
  // Stays silent until startSong raises the volume; noteMiss mutes it again and the next hit
  // brings it back.
  vocals->setVolume(0);
  vocals->setPitch(playbackRate);
  FlxG::sound->list->add(vocals.get());
  inst = runtime::make<flixel::sound::FlxSound>();
  if (Dynamic music = backend::Paths::inst(song); !music.isNull()) inst->loadEmbedded(music);
  FlxG::sound->list->add(inst.get());
  if (FlxG::sound->music) FlxG::sound->music->setVolume(0);

  notes = runtime::make<NoteGroup>();
  add(notes.get());

  const Dynamic typeList(ChartingState::noteTypeList);
  // Turns a numeric note type into its entry in the editor's list. An index outside the list gives
  // a null value instead of reading past the end.
  auto typeAt = [&typeList](int index) {
    auto* list = typeList.as<runtime::ArrayBase>();
    return list && index >= 0 && index < list->length() ? list->at(index) : Dynamic();
  };
  // Hold pieces size themselves by their creator's scroll speed. The overlay is still
  // being made here, so a record holding the speed stands in for it.
  auto speed = runtime::make<runtime::Anon>();
  speed->setField("songSpeed", Dynamic(songSpeed));
  const Dynamic self(speed);
  const double step = Conductor::stepCrochet;
  for (const ChartNote& entry : ChartNotes::read(chart(), typeAt, 0, [](const std::string&) {})) {
    // Only what lies from the editor's position on is played.
    if (entry.strumTime < startPos) continue;
    // Links to the note made just before, in chart order, which may differ from the time order
    // after the sort below. The first note gets null.
    Note* previous = unspawnNotes->items.empty() ? nullptr : unspawnNotes->items.back().get();
    auto head = runtime::make<Note>(entry.strumTime, entry.lane, previous, false, false, self);
    head->mustPress = entry.mustPress;
    head->sustainLength = entry.sustainLength;
    head->gfNote = entry.gfNote;
    // A type stored as text wins over the name found through the editor's list. If neither is
    // text, the note keeps its default type.
    const Dynamic type = entry.type.isString() ? entry.type : entry.namedType;
    if (type.isString()) head->set_noteType(type.toString());
    head->scrollFactor->set(0, 0);
    placeAcross(*head, entry.lane, head->mustPress, false);
    unspawnNotes->items.push_back(head);

    // Whole steps in the hold. A length of 450 with a step of 150 gives 3, and the loop below
    // includes both ends, so four pieces are made at +0, +150, +300 and +450. A hold shorter than
    // one step gets none.
    const int pieces = static_cast<int>(std::floor(entry.sustainLength / step));
    if (pieces < 1) continue;
    for (int k = 0; k <= std::min(pieces, ChartNotes::kMaxHoldPieces); ++k) {
      // For k = 0 this is the head; after that it is the piece made in the previous round.
      Note* last = unspawnNotes->items.back().get();
      auto piece = runtime::make<Note>(entry.strumTime + step * k, entry.lane, last, true, false, self);
      piece->mustPress = head->mustPress;
      piece->gfNote = entry.gfNote;
      if (type.isString()) piece->set_noteType(type.toString());
      piece->scrollFactor->set(0, 0);
      // The head's tail holds the piece and the piece's parent holds the head, a cycle of
      // references that would keep both alive until destroy breaks it.
      head->getTail()->items.push_back(piece);
      piece->parent = head;
      unspawnNotes->items.push_back(piece);
      piece->correctionOffset = head->getHeight() / 2;
      if (!PlayState::get_isPixelStage()) {
        // A piece is stretched when its successor is made, so the final piece keeps its own size
        // as the end of the hold. Dividing by the rate matches the scroll speed, which update
        // divides too; at rate 2 a piece is half as tall.
        if (last->isSustainNote) {
          last->scale->y *= Note::SUSTAIN_SIZE / last->frameHeight;
          last->scale->y /= playbackRate;
          last->updateHitbox();
        }
        if (PlayKit::flagSetting("downScroll")) piece->correctionOffset = 0;
      }
      placeAcross(*piece, entry.lane, piece->mustPress, false);
    }
  }
  // update looks at just the front of the queue, so it must be in time order. The sort is stable
  // because a head and its first piece share a strumTime, and the head has to stay in front.
  std::stable_sort(unspawnNotes->items.begin(), unspawnNotes->items.end(),
                   [](const Ref<Note>& a, const Ref<Note>& b) { return a->strumTime < b->strumTime; });
  // The end used when there is no instrumental: the start of the section after the last one, or
  // the latest note end if that is later. Sections ending at 8000 and a hold of 500 at 7900 give
  // 8400.
  chartEnd_ = ChartMath::sectionStartTime(chart(), ChartMath::sectionCount(chart()));
  for (const Ref<Note>& n : unspawnNotes->items) chartEnd_ = std::max(chartEnd_, n->strumTime + n->sustainLength);
}

void EditorPlayState::update(double elapsed) {
  // Leaving comes before everything else. endSong destroys the vocals, so the frame stops here
  // instead of running on to code that uses them.
  if (get_controls()->BACK() || FlxG::keys->justPressed(flixel::input::keyboard::FlxKey::ESCAPE)) {
    endSong();
    MusicBeatSubstate::update(elapsed);
    return;
  }
  if (startingSong) {
    timerToStart -= elapsed * 1000;
    Conductor::songPosition = startPos - timerToStart;
    if (timerToStart < 0) startSong();
  } else {
    // Between resyncs the position is advanced by frame time, scaled by the rate: a 16 ms frame at
    // rate 1.5 moves the song 24 ms.
    Conductor::songPosition += elapsed * 1000 * playbackRate;
    // Without an instrumental no completion callback comes, so the end is found here. The
    // finishTimer test keeps a running end delay from being started again on the next frame.
    if (frameClock_ && !finishTimer && !ended_ && Conductor::songPosition >= songLength) {
      finishSong();
      // With no note offset finishSong has ended the song at once, and the vocals are already
      // destroyed.
      if (ended_) return;
    }
  }

  if (!unspawnNotes->items.empty()) {
    // How early a note enters the live group, in song milliseconds. Slow scrolling needs more
    // lead: a spawnTime of 2000 at rate 1.5 and songSpeed 0.5 gives 2000 * 1.5 / 0.5 = 6000. The
    // multiplier of the first waiting note is applied to the whole batch.
    double window = spawnTime * playbackRate;
    if (songSpeed < 1) window /= songSpeed;
    if (unspawnNotes->items.front()->getMultSpeed() < 1) window /= unspawnNotes->items.front()->getMultSpeed();
    while (!unspawnNotes->items.empty() && unspawnNotes->items.front()->strumTime - Conductor::songPosition < window) {
      // The reference keeps the note alive while it moves from the queue to the group, as erasing
      // the front drops the queue's own hold on it.
      Ref<Note> next = unspawnNotes->items.front();
      notes->insert(0, next.get());
      next->spawned = true;
      unspawnNotes->items.erase(unspawnNotes->items.begin());
    }
  }
  // Held lanes are hit before the loop below, so a piece caught in this frame is not counted as a
  // miss and can be clipped at once.
  keysCheck();
  if (notes->length() > 0) {
    // Milliseconds per beat at the chart's base tempo: 120 bpm gives 500.
    const double beat = 60 / songField("bpm").toFloat() * 1000;
    // Works on a copy, because hits and misses remove notes from the group while the loop runs.
    // The alive tests skip notes that went in the meantime, such as a twin removed by noteMiss.
    std::vector<Ref<Note>> shown;
    notes->forEachAliveOf([&](Note* n) { shown.emplace_back(n); });
    for (const Ref<Note>& note : shown) {
      if (!note->alive) continue;
      StrumGroup& strums = note->mustPress ? *playerStrums : *opponentStrums;
      StrumNote* strum = strums.member(note->noteData);
      // Song time passes playbackRate times faster than real time, so dividing the speed keeps the
      // notes' pace on screen unchanged.
      if (strum) note->followStrumNote(strum, beat, songSpeed / playbackRate);
      // hitByOpponent stops a hold piece, which stays in the group after its hit, from being hit
      // again every frame.
      if (!note->mustPress && note->wasGoodHit && !note->hitByOpponent && !note->ignoreNote)
        opponentNoteHit(note.get());
      if (!note->alive) continue;
      if (note->isSustainNote && strum && strum->sustainReduce) note->clipToStrumNote(strum);
      // With noteKillOffset 175 a note at 1000 goes once the position passes 1175. Hold pieces
      // that were hit also leave here, without a miss unless tooLate is set.
      if (Conductor::songPosition - note->strumTime > noteKillOffset) {
        if (note->mustPress && !note->ignoreNote && (note->tooLate || !note->wasGoodHit)) noteMiss(note.get());
        note->active = false;
        note->visible = false;
        removeNote(note.get());
      }
    }
  }

  dataTxt->setText("Time: " +
                   shortest(backend::CoolUtil::floorDecimal(
                       (Conductor::songPosition - PlayKit::numberSetting("noteOffset")) / 1000, 1)) +
                   " / " + shortest(songLength / 1000) + "\nSection: " + std::to_string(curSection) +
                   "\nBeat: " + std::to_string(curBeat) + "\nStep: " + std::to_string(curStep));
  MusicBeatSubstate::update(elapsed);
}

// The local reference keeps the note alive until destroy has run, since removing it from the group
// may release the last other one.
void EditorPlayState::removeNote(Note* note) {
  Ref<Note> keep(note);
  note->kill();
  notes->remove(note, true);
  note->destroy();
}

void EditorPlayState::startSong() {
  startingSong = false;
  // A song whose instrumental is missing has a silent one of no length in its place.
  if (inst->getSound() && inst->getLength() > 0) {
    // Not looped, so the track reaches its end and the completion callback can finish the session.
    FlxG::sound->playMusic(Dynamic(inst->getSound()), 1, false);
    playMusicFromStart();
  } else {
    // A chart without an instrumental is still played, for as long as its sections and
    // notes last; nothing else could say when it ends.
    frameClock_ = true;
    songLength = chartEnd_;
  }
  vocals->setVolume(1);
  vocals->setTime(startPos);
  vocals->play();
}

void EditorPlayState::playMusicFromStart() {
  auto& music = FlxG::sound->music;
  if (!music) return;
  music->setTime(startPos);
  music->setPitch(playbackRate);
  // Kept in a field so that destroy can tell whether the music still carries this callback or one
  // set by someone else.
  ownComplete_ = Dynamic(runtime::makeFunction([this](runtime::Args) {
    finishSong();
    return Dynamic();
  }));
  music->onComplete = ownComplete_;
  songLength = music->getLength();
}

// Compares the clocks on each step and resyncs once music or vocals drift more than 20 ms of real
// time from the position. At rate 1.5 that is 30 ms of song time. Vocals count only if the chart
// needs voices, and a song run by the frame clock has no music to compare with.
void EditorPlayState::stepHit() {
  auto& music = FlxG::sound->music;
  const double position = Conductor::songPosition - Conductor::offset;
  const double tolerance = 20 * playbackRate;
  if (!frameClock_ && music && music->getTime() >= -PlayKit::numberSetting("noteOffset") &&
      (std::abs(music->getTime() - position) > tolerance ||
       (songField("needsVoices").truthy() && std::abs(vocals->getTime() - position) > tolerance)))
    resyncVocals();
  MusicBeatSubstate::stepHit();
  lastStepHit = curStep;
}

// Makes the music the reference: songPosition takes its time, and the vocals are moved to match
// unless that time lies beyond their end. Once the end delay is running the music must not be
// started again.
void EditorPlayState::resyncVocals() {
  if (finishTimer) return;
  auto& music = FlxG::sound->music;
  if (!music) return;
  vocals->pause();
  music->play();
  music->setPitch(playbackRate);
  Conductor::songPosition = music->getTime();
  if (Conductor::songPosition <= vocals->getLength()) {
    vocals->setTime(Conductor::songPosition);
    vocals->setPitch(playbackRate);
  }
  vocals->play();
}

void EditorPlayState::beatHit() {
  if (lastBeatHit >= curBeat) return;
  const bool down = PlayKit::flagSetting("downScroll");
  // Later members are drawn on top, so the order puts notes nearest the receptors last: largest y
  // with downScroll, where receptors sit low, and smallest y otherwise.
  notes->sort(flixel::util::FlxSort::byY, down ? flixel::util::FlxSort::ASCENDING : flixel::util::FlxSort::DESCENDING);
  MusicBeatSubstate::beatHit();
  lastBeatHit = curBeat;
}

// Applies a section's tempo before the base class handles the section. An index outside the list
// leaves the tempo alone.
void EditorPlayState::sectionHit() {
  auto* sections = Records::get(chart(), "notes").as<runtime::ArrayBase>();
  if (sections && curSection >= 0 && curSection < sections->length()) {
    const Dynamic current = sections->at(curSection);
    if (Records::get(current, "changeBPM").truthy()) Conductor::set_bpm(Records::get(current, "bpm").toFloat());
  }
  MusicBeatSubstate::sectionHit();
}

// A positive note offset delays the end by that long, so 50 ms starts a timer of 0.05 s. With zero
// or a negative offset the song ends at once.
void EditorPlayState::finishSong() {
  const double offset = PlayKit::numberSetting("noteOffset");
  if (offset <= 0) return endSong();
  finishTimer = runtime::make<flixel::util::FlxTimer>();
  finishTimer->start(offset / 1000, [this](flixel::util::FlxTimer&) { endSong(); });
}

void EditorPlayState::endSong() {
  // The back key, the timer and the music's callback can each lead here; the flag keeps the vocals
  // from being destroyed twice.
  if (ended_) return;
  ended_ = true;
  vocals->pause();
  vocals->destroy();
  if (finishTimer) {
    finishTimer->cancel();
    finishTimer->destroy();
  }
  close();
}

// Both calls repeat what destroy does and find nothing left if it has run, so an overlay that is
// closed without destroy still lets go of its listeners and notes.
EditorPlayState::~EditorPlayState() {
  stopListening();
  releaseNotes();
}

void EditorPlayState::releaseNotes() {
  // Heads and hold pieces point at each other; notes never spawned are let go here.
  for (auto& n : unspawnNotes->items)
    if (n) n->destroy();
  unspawnNotes->items.clear();
}

void EditorPlayState::stopListening() {
  // An overlay closed without being destroyed must not hear the keys once it is gone.
  if (keyDownListener_.isNull() && keyUpListener_.isNull()) return;
  if (auto* stage = openfl::Lib::stage()) {
    stage->removeEventListener(openfl::events::KeyboardEvent::KEY_DOWN, keyDownListener_);
    stage->removeEventListener(openfl::events::KeyboardEvent::KEY_UP, keyUpListener_);
  }
  // The empty handles mark the listeners as removed, which makes a second call return early.
  keyDownListener_ = keyUpListener_ = Dynamic();
}

void EditorPlayState::destroy() {
  stopListening();
  releaseNotes();
  // The music outlives the overlay; its completion must not reach it any more (the chart
  // editor may already have put its own back).
  if (auto& music = FlxG::sound->music; music && music->onComplete.asObject() == ownComplete_.asObject())
    music->onComplete = Dynamic();
  // Cleared after the comparison above, which needs it to recognise the overlay's own callback.
  ownComplete_ = Dynamic();
  if (finishTimer) finishTimer->cancel();
  FlxG::mouse->setVisible(true);
  MusicBeatSubstate::destroy();
}

// ---- input

void EditorPlayState::onKeyPress(int keyCode) {
  const int lane = PlayState::getKeyFromEvent(keysArray->items, keyCode);
  // The system's key repeat sends more downs for a held key; only the first is a press.
  if (std::find(heldKeys_.begin(), heldKeys_.end(), keyCode) != heldKeys_.end()) return;
  // Recorded before the controller test, and released before it in onKeyRelease, so switching
  // input mode while a key is down does not leave it marked as held.
  heldKeys_.push_back(keyCode);
  if (get_controls()->controllerMode) return;
  keyPressed(lane);
}

void EditorPlayState::onKeyRelease(int keyCode) {
  heldKeys_.erase(std::remove(heldKeys_.begin(), heldKeys_.end(), keyCode), heldKeys_.end());
  const int lane = PlayState::getKeyFromEvent(keysArray->items, keyCode);
  if (get_controls()->controllerMode || lane < 0) return;
  keyReleased(lane);
}

// Hits the best note in the lane, plus notes stacked on it, and then shows the receptor as
// pressed. Both onKeyPress and, in controller mode, keysCheck come here; a key outside the lanes
// arrives as a negative number and does nothing.
void EditorPlayState::keyPressed(int key) {
  if (key >= 0 && notes->length() > 0) {
    const double saved = Conductor::songPosition;
    // A press is judged on the music's own clock (there is none without an instrumental).
    if (auto& music = FlxG::sound->music; Conductor::songPosition >= 0 && music && music->getSound())
      Conductor::songPosition = music->getTime();
    // Copied out with references first, because goodNoteHit removes notes from the group.
    std::vector<Ref<Note>> candidates;
    notes->forEachAliveOf([&](Note* n) {
      if (n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit && !n->isSustainNote && !n->blockHit &&
          n->noteData == key)
        candidates.emplace_back(n);
    });
    std::stable_sort(candidates.begin(), candidates.end(), [](const Ref<Note>& a, const Ref<Note>& b) {
      return PlayState::sortHitNotes(a.get(), b.get()) < 0;
    });
    std::vector<double> hitTimes;
    for (const Ref<Note>& c : candidates) {
      // True for the first candidate, as there is nothing to compare with yet. With candidates at
      // 1000, 1000.4 and 1150, the first two are hit by one press and the third ends the loop, so
      // it needs a press of its own.
      const bool stacked =
          std::all_of(hitTimes.begin(), hitTimes.end(), [&](double t) { return std::abs(c->strumTime - t) < 1; });
      if (!stacked) break;
      hitTimes.push_back(c->strumTime);
      goodNoteHit(c.get());
    }
    // The music's clock was borrowed for judging; spawning and scrolling go on from the frame
    // position.
    Conductor::songPosition = saved;
  }
  StrumNote* strum = key >= 0 ? playerStrums->member(key) : nullptr;
  // A successful hit has just set "confirm", which the pressed look must not replace.
  if (strum && strum->animation->getName() != "confirm") {
    strum->playAnim("pressed");
    strum->resetAnim = 0;
  }
}

void EditorPlayState::keyReleased(int key) {
  if (StrumNote* strum = key >= 0 ? playerStrums->member(key) : nullptr) {
    strum->playAnim("static");
    strum->resetAnim = 0;
  }
}

// Polls the controls once per frame. Hold pieces are caught here in both input modes, while single
// presses and releases are handled here just for a controller, since the keyboard sends those as
// events. Presses come before holds and releases after them.
void EditorPlayState::keysCheck() {
  auto* controls = get_controls();
  const int lanes = static_cast<int>(keysArray->items.size());
  std::vector<bool> held(lanes), pressed(lanes), released(lanes);
  for (int i = 0; i < lanes; ++i) {
    held[i] = controls->pressed(keysArray->items[i]);
    pressed[i] = controls->justPressed(keysArray->items[i]);
    released[i] = controls->justReleased(keysArray->items[i]);
  }
  if (controls->controllerMode)
    for (int i = 0; i < lanes; ++i)
      if (pressed[i]) keyPressed(i);
  // Collected first and hit afterwards, so the group does not change while it is being walked.
  std::vector<Ref<Note>> holds;
  notes->forEachAliveOf([&](Note* n) {
    if (n->isSustainNote && n->noteData >= 0 && n->noteData < lanes && held[n->noteData] && n->canBeHit &&
        n->mustPress && !n->tooLate && !n->wasGoodHit && !n->blockHit)
      holds.emplace_back(n);
  });
  for (const Ref<Note>& n : holds) goodNoteHit(n.get());
  if (controls->controllerMode)
    for (int i = 0; i < lanes; ++i)
      if (released[i]) keyReleased(i);
}

// ---- hits and misses

void EditorPlayState::goodNoteHit(Note* note) {
  if (note->wasGoodHit) return;
  note->wasGoodHit = true;
  const double hitsound = PlayKit::numberSetting("hitsoundVolume");
  if (hitsound > 0 && !note->hitsoundDisabled) FlxG::sound->play(backend::Paths::sound("hitsound"), hitsound);
  // Pressing such a note counts as a miss. The splash is spawned before removeNote, because it
  // reads the note's lane.
  if (note->hitCausesMiss) {
    noteMiss(note);
    if (!Records::get(Dynamic(note->splashSettings()), "disabled").truthy() && !note->isSustainNote)
      spawnNoteSplashOnNote(note);
    if (!note->isSustainNote) removeNote(note);
    return;
  }
  if (!note->isSustainNote) {
    // Raised before popUpScore, which draws the current combo, and capped at 9999.
    combo = std::min(combo + 1, 9999);
    popUpScore(note);
  }
  if (StrumNote* strum = playerStrums->member(note->noteData)) strum->playAnim("confirm", true);
  vocals->setVolume(1);
  if (!note->isSustainNote) removeNote(note);
}

void EditorPlayState::opponentNoteHit(Note* note) {
  if (songField("needsVoices").truthy()) vocals->setVolume(1);
  if (StrumNote* strum = opponentStrums->member(note->noteData)) {
    strum->playAnim("confirm", true);
    // One and a quarter steps in real seconds: a step of 150 ms at rate 1 gives 0.1875. The
    // opponent has no key release to put the receptor back.
    strum->resetAnim = Conductor::stepCrochet * 1.25 / 1000 / playbackRate;
  }
  note->hitByOpponent = true;
  if (!note->isSustainNote) removeNote(note);
}

// Counts one miss and leaves daNote itself to the caller. Other player notes of the same kind, in
// the same lane and within 1 ms, are removed uncounted, so a stack costs one miss.
void EditorPlayState::noteMiss(Note* daNote) {
  if (daNote->mustPress) {
    std::vector<Ref<Note>> twins;
    notes->forEachAliveOf([&](Note* n) {
      if (n != daNote && n->mustPress && n->noteData == daNote->noteData && n->isSustainNote == daNote->isSustainNote &&
          std::abs(daNote->strumTime - n->strumTime) < 1)
        twins.emplace_back(n);
    });
    for (const Ref<Note>& n : twins) removeNote(n.get());
  }
  ++songMisses;
  // Raises the number of judged notes without adding to totalNotesHit, which lowers the rating:
  // one hit worth 1 followed by a miss gives 1 / 2 = 50%.
  ++totalPlayed;
  RecalculateRating(true);
  vocals->setVolume(0);
  combo = 0;
}

// ---- judgement and pop-ups

Ref<flixel::FlxSprite> EditorPlayState::popUpPiece(const std::string& image) {
  auto piece = runtime::make<flixel::FlxSprite>();
  piece->loadGraphic(backend::Paths::image(image));
  piece->screenCenter();
  piece->antialiasing = PlayKit::flagSetting("antialiasing");
  return piece;
}

// Waits for the delay in seconds, then fades to transparent over 0.2 s divided by the rate. done
// runs after the fade and is where callers remove the sprite; an empty one sets no callback.
void EditorPlayState::fadeOut(const Ref<flixel::FlxSprite>& sprite, double delay, std::function<void()> done) {
  flixel::tweens::TweenOptions options;
  options.startDelay = delay;
  if (done)
    options.onComplete = Dynamic(runtime::makeFunction([done = std::move(done)](runtime::Args) {
      done();
      return Dynamic();
    }));
  auto values = runtime::make<runtime::Anon>();
  values->setField("alpha", Dynamic(0));
  flixel::tweens::FlxTween::tween(sprite.get(), Dynamic(values), 0.2 / playbackRate, options);
}

void EditorPlayState::popUpScore(Note* note) {
  // Distance from the note in song time, divided by the rate below so that windows are met in real
  // milliseconds. A note at 1000 hit at 1030 with no ratingOffset is 30 off; at rate 1.5 it is
  // judged as 20.
  const double error = std::abs(note->strumTime - Conductor::songPosition + PlayKit::numberSetting("ratingOffset"));
  vocals->setVolume(1);
  backend::Rating* rating = Conductor::judgeNote(ratingsData->items, error / playbackRate);
  if (!rating) return;
  totalNotesHit += rating->ratingMod;
  note->ratingMod = rating->ratingMod;
  if (!note->ratingDisabled) ++rating->hits;
  note->rating = rating->name;
  if (rating->noteSplash && !Records::get(Dynamic(note->splashSettings()), "disabled").truthy())
    spawnNoteSplashOnNote(note);
  if (!note->ratingDisabled) {
    ++songHits;
    ++totalPlayed;
    RecalculateRating(false);
  }

  const double rate = playbackRate;
  const bool hide = PlayKit::flagSetting("hideHud");
  auto* offsets = PlayKit::setting("comboOffset").as<runtime::ArrayBase>();
  auto judgement = popUpPiece(rating->image);
  PopUpMotion::judgement(*judgement, rate, offsets);
  judgement->visible = !hide && showRating;
  auto comboSpr = popUpPiece("combo");
  PopUpMotion::combo(*comboSpr, rate, offsets);
  comboSpr->visible = !hide && showCombo;
  // Inserted at the receptors' index, so the pop-ups are drawn behind them.
  insert(indexOf(strumLineNotes.get()), judgement.get());
  const bool stacking = PlayKit::flagSetting("comboStacking");
  // Without stacking, the previous pop-up disappears at once instead of fading under the new one.
  // Its tween still runs and does the final removal.
  if (!stacking) {
    if (lastRating) lastRating->kill();
    lastRating = judgement;
  }
  for (auto* s : {judgement.get(), comboSpr.get()}) {
    // Scales to 70% of the width in whole pixels, so 305 becomes 213. updateHitbox then brings the
    // size used for layout in line with the drawn one.
    s->setGraphicSize(std::trunc(s->getWidth() * 0.7));
    s->updateHitbox();
  }
  const std::vector<int> digits = PopUpMotion::digits(combo);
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
    auto num = popUpPiece("num" + std::to_string(digits[i]));
    PopUpMotion::digit(*num, static_cast<int>(i), rate, offsets);
    if (!stacking) lastScore->items.push_back(num);
    num->setGraphicSize(std::trunc(num->getWidth() * 0.5));
    num->updateHitbox();
    num->visible = !hide;
    if (showComboNum) insert(indexOf(strumLineNotes.get()), num.get());
    // The fades may outlast the overlay; they keep it until they end.
    Ref<EditorPlayState> self(this);
    // With a beat of 500 ms the delay is 500 * 0.002 = 1 s, or two beats, shortened by the rate.
    fadeOut(num, crochet * 0.002 / rate, [self, num] {
      self->remove(num.get(), true);
      num->destroy();
    });
    maxX = std::max(maxX, num->x);
  }
  // Places the combo sprite 50 pixels right of the rightmost digit's left edge, so it has to wait
  // until the digits are laid out.
  comboSpr->x = maxX + 50;
  // Begins to fade after one beat and has no clean-up of its own. The combo sprite's fade starts
  // after two beats, so its callback can destroy both; that fade runs even if showCombo kept the
  // sprite out of the state.
  fadeOut(judgement, crochet * 0.001 / rate);
  fadeOut(comboSpr, crochet * 0.002 / rate, [self = Ref<EditorPlayState>(this), comboSpr, judgement] {
    self->remove(comboSpr.get(), true);
    comboSpr->destroy();
    self->remove(judgement.get(), true);
    judgement->destroy();
  });
}

// Requests the judgement and digit images that popUpPiece will ask for, before play begins.
void EditorPlayState::cachePopUpScore() {
  for (const auto& rating : ratingsData->items) backend::Paths::image(rating->image);
  for (int i = 0; i < 10; ++i) backend::Paths::image("num" + std::to_string(i));
}

void EditorPlayState::spawnNoteSplashOnNote(Note* note) {
  if (StrumNote* strum = note ? playerStrums->member(note->noteData) : nullptr)
    spawnNoteSplash(strum->x, strum->y, note->noteData, note);
}

void EditorPlayState::spawnNoteSplash(double x, double y, int data, Note* note) {
  // Takes a finished splash from the group if there is one and makes a new one otherwise;
  // setupNoteSplash then sets it up for this note.
  objects::NoteSplash* splash = grpNoteSplashes->recycle([] { return runtime::make<objects::NoteSplash>(); });
  splash->setupNoteSplash(x, y, data, note);
  grpNoteSplashes->add(splash);
}

// Call after changing the counters. It goes from percentage to combo label to text, because the
// text uses both earlier results.
void EditorPlayState::RecalculateRating(bool badHit) {
  // Skipped before the first judged note, which avoids dividing by zero. Hits worth 1 and 0.5 plus
  // one miss give 1.5 / 3 = 0.5.
  if (totalPlayed != 0) ratingPercent = std::clamp(totalNotesHit / totalPlayed, 0.0, 1.0);
  fullComboUpdate();
  updateScore(badHit);
}

void EditorPlayState::fullComboUpdate() {
  // Finds a judgement's hit count by name; a name missing from the list counts as 0.
  auto hitsOf = [this](const char* name) {
    for (const auto& r : ratingsData->items)
      if (r && r->name == name) return r->hits;
    return 0;
  };
  ratingFC = RatingRules::fullComboLabel(songMisses, hitsOf("sick"), hitsOf("good"), hitsOf("bad"), hitsOf("shit"));
}

void EditorPlayState::updateScore(bool) {
  const std::string rating =
      totalPlayed == 0 ? std::string("?") : RatingRules::percentText(ratingPercent) + "% - " + ratingFC;
  scoreTxt->setText("Hits: " + std::to_string(songHits) + " | Misses: " + std::to_string(songMisses) +
                    " | Rating: " + rating);
}

}  // namespace states::editors

// Makes the class reachable by name at run time. The strings are the names by which fields and
// methods are looked up, so renaming a C++ member does not change them, but altering a string
// breaks those who use it.
VORTA_REGISTER(states::editors::EditorPlayState, "states.editors.EditorPlayState", backend::MusicBeatSubstate) {
  using objects::Note;
  using runtime::arg;
  using states::editors::EditorPlayState;
  // Default arguments have to be given here, since a member pointer does not carry those of the
  // C++ declaration.
  b.ctor<double>(arg("playbackRate") = 1.0)
      .field("finishTimer", &EditorPlayState::finishTimer)
      .field("noteKillOffset", &EditorPlayState::noteKillOffset)
      .field("spawnTime", &EditorPlayState::spawnTime)
      .field("startingSong", &EditorPlayState::startingSong)
      .field("playbackRate", &EditorPlayState::playbackRate)
      .field("vocals", &EditorPlayState::vocals)
      .field("inst", &EditorPlayState::inst)
      .field("notes", &EditorPlayState::notes)
      .field("unspawnNotes", &EditorPlayState::unspawnNotes)
      .field("ratingsData", &EditorPlayState::ratingsData)
      .field("strumLineNotes", &EditorPlayState::strumLineNotes)
      .field("opponentStrums", &EditorPlayState::opponentStrums)
      .field("playerStrums", &EditorPlayState::playerStrums)
      .field("grpNoteSplashes", &EditorPlayState::grpNoteSplashes)
      .field("combo", &EditorPlayState::combo)
      .field("lastRating", &EditorPlayState::lastRating)
      .field("lastCombo", &EditorPlayState::lastCombo)
      .field("lastScore", &EditorPlayState::lastScore)
      .field("keysArray", &EditorPlayState::keysArray)
      .field("songHits", &EditorPlayState::songHits)
      .field("songMisses", &EditorPlayState::songMisses)
      .field("songLength", &EditorPlayState::songLength)
      .field("songSpeed", &EditorPlayState::songSpeed)
      .field("totalPlayed", &EditorPlayState::totalPlayed)
      .field("totalNotesHit", &EditorPlayState::totalNotesHit)
      .field("ratingPercent", &EditorPlayState::ratingPercent)
      .field("ratingFC", &EditorPlayState::ratingFC)
      .field("showCombo", &EditorPlayState::showCombo)
      .field("showComboNum", &EditorPlayState::showComboNum)
      .field("showRating", &EditorPlayState::showRating)
      .field("startOffset", &EditorPlayState::startOffset)
      .field("startPos", &EditorPlayState::startPos)
      .field("timerToStart", &EditorPlayState::timerToStart)
      .field("scoreTxt", &EditorPlayState::scoreTxt)
      .field("dataTxt", &EditorPlayState::dataTxt)
      .field("lastStepHit", &EditorPlayState::lastStepHit)
      .field("lastBeatHit", &EditorPlayState::lastBeatHit)
      .method("destroy", [](EditorPlayState& s) { s.destroy(); })
      .method("update", [](EditorPlayState& s, double e) { s.update(e); })
      .method("stepHit", [](EditorPlayState& s) { s.stepHit(); })
      .method("beatHit", [](EditorPlayState& s) { s.beatHit(); })
      .method("sectionHit", [](EditorPlayState& s) { s.sectionHit(); })
      .method("generateStaticArrows", &EditorPlayState::generateStaticArrows)
      .method("generateSong", &EditorPlayState::generateSong)
      .method("startSong", &EditorPlayState::startSong)
      .method("resyncVocals", &EditorPlayState::resyncVocals)
      .method("finishSong", &EditorPlayState::finishSong)
      .method("endSong", &EditorPlayState::endSong)
      .method("keyPressed", &EditorPlayState::keyPressed)
      .method("keyReleased", &EditorPlayState::keyReleased)
      .method("keysCheck", &EditorPlayState::keysCheck)
      .method("goodNoteHit", &EditorPlayState::goodNoteHit)
      .method("opponentNoteHit", &EditorPlayState::opponentNoteHit)
      .method("noteMiss", &EditorPlayState::noteMiss)
      .method("popUpScore", &EditorPlayState::popUpScore)
      .method("cachePopUpScore", &EditorPlayState::cachePopUpScore)
      .method("spawnNoteSplashOnNote", &EditorPlayState::spawnNoteSplashOnNote)
      .method("spawnNoteSplash", &EditorPlayState::spawnNoteSplash, arg("x"), arg("y"), arg("data"),
              arg("note") = nullptr)
      .method("RecalculateRating", &EditorPlayState::RecalculateRating, arg("badHit") = false)
      .method("fullComboUpdate", &EditorPlayState::fullComboUpdate)
      .method("updateScore", &EditorPlayState::updateScore, arg("miss") = false);
}
