// The chart editor's frame: the clock kept on the music, paging, the cursor and clicks,
// the key commands, the playback rate, the info text, the hit sounds and metronome, and
// the widgets' events.
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/StageData.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxMath.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "runtime/Anon.h"
#include "runtime/Trace.h"
#include "states/LoadingState.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"
#include "states/editors/ChartEntries.h"
#include "states/editors/ChartMath.h"
#include "states/editors/ChartingState.h"
#include "states/editors/EditorKit.h"

namespace states::editors {

using backend::Conductor;
using backend::Records;
using flixel::FlxG;
using flixel::input::keyboard::FlxKey;
using runtime::Dynamic;

namespace {

// Runs the editor from the music's time: update copies it to Conductor::songPosition, places the
// strum line by it, and turns the page when the line leaves the grid. Mouse and key commands then
// act, and since they may move the music, the clock and the strum line are worked out a second
// time before the rate, text, hit sounds and metronome use them. notePass and metronomeTick find
// what was just crossed by comparing songPosition with lastConductorPos, which is why update
// stores that value after both. getEvent stands apart from this path and writes widget changes
// straight into the chart's fields.
flixel::sound::FlxSound* music() { return FlxG::sound->music.get(); }
double musicTime() { return music() ? music()->getTime() : 0; }
void setMusicTime(double ms) {
  if (music()) music()->setTime(ms);
}
void pauseMusic() {
  if (music()) music()->pause();
}
bool musicPlaying() { return music() && music()->getPlaying(); }
bool pressed(int key) { return FlxG::keys->pressed(key); }
bool justPressed(int key) { return FlxG::keys->justPressed(key); }

}  // namespace

// Pausing alone would leave the voices at their own position; seeking them to the music's time
// lines both tracks up for the next play.
void ChartingState::pauseVoicesAtMusic() {
  if (!vocals) return;
  vocals->pause();
  vocals->setTime(musicTime());
}

// Seeking with the wheel or W and S can pass either end of the track. Both ends lead back to time
// 0 with the music paused, but only running past the end also changes the section.
void ChartingState::keepMusicInBounds() {
  auto* m = music();
  if (!m) return;
  if (m->getTime() < 0) {
    m->pause();
    m->setTime(0);
  } else if (m->getTime() > m->getLength()) {
    m->pause();
    m->setTime(0);
    changeSection();
  }
}

void ChartingState::pageWithPlayback() {
  if (disableAutoScrolling && disableAutoScrolling->getChecked()) return;
  // Rounding up turns the page within the last pixel: on a grid 640 high, a line at 639.2 already
  // counts as 640.
  if (std::ceil(strumLine->y) >= gridBG->getHeight()) {
    // Playing past the last section extends the chart instead of stopping there.
    if (!ChartMath::section(_song, curSec + 1).isObject()) addSection();
    // The ten pixels of slack in the test below keep a line just above the top, say at -5, from
    // paging back.
    changeSection(curSec + 1, false);
  } else if (strumLine->y < -10) {
    changeSection(curSec - 1, false);
  }
}

void ChartingState::moveCursorAndClick() {
  const double mx = FlxG::mouse->worldX(), my = FlxG::mouse->worldY();
  // The height follows the section's beats and the zoom, four cells a beat: 4 beats at zoom 1 make
  // 16 cells. Positions exactly on an edge count as outside.
  const bool inside = mx > gridBG->x && mx < gridBG->x + gridBG->getWidth() && my > gridBG->y &&
                      my < gridBG->y + GRID_SIZE * getSectionBeats() * 4 * zoom();
  dummyArrow->visible = inside;
  if (inside) {
    // Snaps to the left edge of a cell: with 40-pixel cells, 95 becomes floor(2.375) * 40 = 80.
    dummyArrow->x = std::floor(mx / GRID_SIZE) * GRID_SIZE;
    dummyArrow->y = ChartMath::cursorY(my, quantization, pressed(FlxKey::SHIFT));
  }
  if (!FlxG::mouse->left().justPressed()) return;
  // Existing notes are tested first, so a click on one selects, retypes or deletes it and does not
  // add another on top.
  if (FlxG::mouse->overlaps(curRenderedNotes.get())) {
    curRenderedNotes->forEachAliveOf([&](objects::Note* note) {
      if (!FlxG::mouse->overlaps(note)) return;
      if (pressed(FlxKey::CONTROL)) {
        selectNote(note);
      } else if (pressed(FlxKey::ALT)) {
        selectNote(note);
        // Index 3 of a note entry holds its type. selectNote has to run first, because the type is
        // written to whatever curSelectedNote then holds.
        if (auto* selected = ChartEntries::list(curSelectedNote)) selected->setAt(3, curNoteTypes->at(currentType));
        updateGrid();
      } else {
        deleteNote(note);
      }
    });
  } else if (inside) {
    addNote();
  }
}

bool ChartingState::keyboardHeld() {
  for (auto& input : blockPressWhileTypingOn->items)
    if (input && input->getHasFocus()) {
      // Characters typed into a field would otherwise also work the volume keys.
      backend::ClientPrefs::toggleVolumeKeys(false);
      return true;
    }
  for (auto& stepper : blockPressWhileTypingOnStepper->items)
    if (stepper && stepper->text_field && stepper->text_field->getHasFocus()) {
      backend::ClientPrefs::toggleVolumeKeys(false);
      return true;
    }
  // Restored before the menus are tested: an open menu blocks the editor's commands but leaves the
  // volume keys working.
  backend::ClientPrefs::toggleVolumeKeys(true);
  for (auto& menu : blockPressWhileScrolling->items)
    if (menu && menu->isOpen()) return true;
  return false;
}

void ChartingState::snapMusic(bool forward, bool tween) {
  pauseMusic();
  // Runs before curDecBeat is read, since the snap starts from that beat.
  updateCurStep();
  // Despite the name beatToSeconds, the result is used as milliseconds, for the music's time and
  // below against stepCrochet.
  double target = Conductor::beatToSeconds(ChartMath::snapBeat(curDecBeat, quantization, forward));
  // The direct jump ends here; moving the voices and stretching a note belong to the tweened path.
  if (!tween) {
    setMusicTime(target);
    return;
  }
  flixel::tweens::TweenOptions options;
  options.ease = flixel::tweens::FlxEase::circOut;
  auto values = runtime::make<runtime::Anon>();
  values->setField("time", Dynamic(target));
  // The tween moves the music's "time" property to the target over a tenth of a second.
  if (music()) flixel::tweens::FlxTween::tween(music(), Dynamic(values), 0.1, options);
  pauseVoicesAtMusic();
  // Holding a digit stretches the selected note of that lane to the target.
  if (!ChartEntries::list(curSelectedNote)) return;
  const double start = std::trunc(ChartEntries::number(curSelectedNote, 0));
  bool anyDigit = false;
  for (int digit = 1; digit <= 8; ++digit) {
    if (!pressed(FlxKey::ZERO + digit)) continue;
    anyDigit = true;
    // The type test is needed because an event holds a list at index 1 where a note holds its
    // lane. For a note at 1000, a target of 1500 and steps of 125, the sustain becomes 1500 - 1000
    // - 125 = 375.
    if (ChartEntries::element(curSelectedNote, 1).isNumber() && ChartEntries::number(curSelectedNote, 1) == digit - 1)
      ChartEntries::list(curSelectedNote)->setAt(2, Dynamic(target - start - Conductor::stepCrochet));
  }
  if (!anyDigit) return;
  updateGrid();
  updateNoteUI();
}

// The key table, in order; false when the frame must end at once (the editor was left).
bool ChartingState::keyCommands(double elapsed) {
  const bool shift = pressed(FlxKey::SHIFT), ctrl = pressed(FlxKey::CONTROL), alt = pressed(FlxKey::ALT);
  // Taken before any command moves the music, so that notes placed by digit keys below use the
  // time at which the frame began.
  const double startPosition = Conductor::songPosition;
  if (justPressed(FlxKey::ESCAPE)) {
    pauseMusic();
    if (vocals) vocals->pause();
    autosaveSong();
    // The play-test is looked up by class name, so a build that lacks it still autosaves and shows
    // a message.
    if (const auto* playTest = PlayKit::classNamed("states.editors.EditorPlayState")) {
      playtesting = true;
      // The position and the music's end callback are kept here before the overlay opens.
      playtestingTime = Conductor::songPosition;
      playtestingOnComplete = music() ? music()->onComplete : Dynamic();
      Dynamic overlay = playTest->create(std::vector<Dynamic>{Dynamic(playbackSpeed)});
      if (auto* sub = overlay.as<flixel::FlxSubState>()) openSubState(sub);
    } else {
      PlayKit::traceMissingOnce("states.editors.EditorPlayState", "the chart was autosaved");
      showMissingText("The play-test is not part of this build.\nEnter plays the chart in the game.");
    }
  }
  if (justPressed(FlxKey::ENTER)) {
    autosaveSong();
    FlxG::mouse->setVisible(false);
    // The game gets the edited chart object itself, with no trip through a file; it must be in
    // place before PlayState is created.
    PlayState::SONG = _song;
    if (music()) music()->stop();
    if (vocals) vocals->stop();
    backend::StageData::loadDirectory(_song);
    MusicBeatState::switchState(LoadingState::getNextState(runtime::make<PlayState>(), false));
  }
  if (ChartEntries::list(curSelectedNote)) {
    if (justPressed(FlxKey::E)) changeNoteSustain(Conductor::stepCrochet);
    if (justPressed(FlxKey::Q)) changeNoteSustain(-Conductor::stepCrochet);
  }
  if (justPressed(FlxKey::BACKSPACE)) {
    autosaveSong();
    PlayState::chartingMode = false;
    EditorKit::leave();
    FlxG::mouse->setVisible(false);
    // Stops update at once, so nothing more of the frame runs after the editor was left.
    return false;
  }
  if (justPressed(FlxKey::Z) && ctrl) undo();
  // The bounds here and for X keep curZoom a valid index into zoomList; at either end the key does
  // nothing.
  if (justPressed(FlxKey::Z) && !ctrl && curZoom > 0) {
    --curZoom;
    updateZoom();
  }
  if (justPressed(FlxKey::X) && curZoom < zoomList->length() - 1) {
    ++curZoom;
    updateZoom();
  }
  if (justPressed(FlxKey::TAB)) {
    int tab = UI_box->getSelectedTab();
    if (shift) {
      // Wraps over tabs 0 to 2: Shift+Tab on tab 0 goes to 2, and Tab on tab 2 goes to 0.
      tab = tab - 1 == -1 ? 2 : tab - 1;
    } else {
      tab = tab + 1 >= 3 ? 0 : tab + 1;
    }
    UI_box->setSelectedTab(tab);
  }
  if (justPressed(FlxKey::SPACE)) {
    if (musicPlaying()) {
      pauseMusic();
      if (vocals) vocals->pause();
    } else {
      if (vocals) {
        vocals->play();
        vocals->pause();
        // The voices are moved to the music's time before their final play, so both tracks start
        // from the same place.
        vocals->setTime(musicTime());
        vocals->play();
      }
      if (music()) music()->play();
    }
  }
  if (justPressed(FlxKey::R) && !alt) resetSection(shift);
  if (FlxG::mouse->wheel != 0) {
    pauseMusic();
    // Without mouseQuant a notch moves 0.8 of a step against the wheel's sign: with steps of 125
    // ms, a wheel value of 1 goes back 100 ms. With it, the wheel goes from one snap point to the
    // next.
    if (!mouseQuant)
      setMusicTime(musicTime() - FlxG::mouse->wheel * Conductor::stepCrochet * 0.8);
    else
      snapMusic(FlxG::mouse->wheel < 0, false);
    pauseVoicesAtMusic();
  }
  if (pressed(FlxKey::W) || pressed(FlxKey::S)) {
    pauseMusic();
    // Ctrl wins over Shift. Scaling by the frame's time makes the speed independent of the frame
    // rate: a key held for one second moves 700 ms, 175 with Ctrl or 2800 with Shift.
    double factor = ctrl ? 0.25 : shift ? 4 : 1;
    double d = 700 * FlxG::elapsed * factor;
    setMusicTime(pressed(FlxKey::W) ? musicTime() - d : musicTime() + d);
    pauseVoicesAtMusic();
  }
  // The arrows jump at once here, while vortex mode tweens them further down. When Up and Down are
  // held together, Up decides and the snap goes backward.
  if (!vortex && (justPressed(FlxKey::UP) || justPressed(FlxKey::DOWN))) snapMusic(!pressed(FlxKey::UP), false);
  if (justPressed(FlxKey::RIGHT)) {
    // Wraps at both ends, so curQuant stays a valid index; quantization must be updated with it,
    // since snapping and the info text read that copy.
    curQuant = curQuant + 1 >= quantizations->length() ? 0 : curQuant + 1;
    quantization = quantizations->items[curQuant];
  }
  if (justPressed(FlxKey::LEFT)) {
    curQuant = curQuant - 1 < 0 ? quantizations->length() - 1 : curQuant - 1;
    quantization = quantizations->items[curQuant];
  }
  // The quantization's index doubles as the animation frame, so the order of the frames has to
  // match the quantizations list.
  quant->animation->play("q", true, false, curQuant);
  if (vortex) {
    // Digits 1 to 8 map to lanes 0 to 7. Shift places note type 3 whatever type is chosen.
    for (int digit = 1; digit <= 8; ++digit)
      if (justPressed(FlxKey::ZERO + digit)) doANoteThing(startPosition, digit - 1, shift ? 3 : currentType);
    if (justPressed(FlxKey::UP) || justPressed(FlxKey::DOWN)) snapMusic(!pressed(FlxKey::UP), true);
  }
  const int pageStep = shift ? 4 : 1;
  if (justPressed(FlxKey::D)) changeSection(curSec + pageStep);
  // At the first section A wraps round to the last one.
  if (justPressed(FlxKey::A)) changeSection(curSec <= 0 ? ChartMath::sectionCount(_song) - 1 : curSec - pageStep);
  (void)elapsed;
  return true;
}

void ChartingState::applyPlaybackRate() {
  const bool shift = pressed(FlxKey::SHIFT);
  // Without Shift a bracket counts once per press, 0.01 at a time; with Shift it repeats on each
  // frame while held.
  const bool left = shift ? pressed(FlxKey::LBRACKET) : justPressed(FlxKey::LBRACKET);
  const bool right = shift ? pressed(FlxKey::RBRACKET) : justPressed(FlxKey::RBRACKET);
  if (left) playbackSpeed -= 0.01;
  if (right) playbackSpeed += 0.01;
  // Alt with either bracket goes back to normal speed, overriding the step just made. The limits
  // below then hold the rate between 0.5 and 3.
  if (pressed(FlxKey::ALT) && (left || right)) playbackSpeed = 1;
  if (playbackSpeed <= 0.5) playbackSpeed = 0.5;
  if (playbackSpeed >= 3) playbackSpeed = 3;
  // Set again on each call, so tracks loaded since the last frame take the current rate too.
  if (music()) music()->setPitch(playbackSpeed);
  if (vocals) vocals->setPitch(playbackSpeed);
}

void ChartingState::writeInfoText() {
  using flixel::math::FlxMath;
  const double length = music() ? music()->getLength() : 0;
  // Cut to four characters, not rounded: 12.375 shows as 12.3 and 3.14159 as 3.14.
  std::string beat = runtime::numberToString(curDecBeat).substr(0, 4);
  bpmTxt->setText(runtime::numberToString(FlxMath::roundDecimal(Conductor::songPosition / 1000, 2)) + " / " +
                  runtime::numberToString(FlxMath::roundDecimal(length / 1000, 2)) +
                  "\nSection: " + std::to_string(curSec) + "\n\nBeat: " + beat +
                  "\n\nStep: " + std::to_string(curStep) + "\n\nBeat Snap: " + std::to_string(quantization) + "th");
}

void ChartingState::notePass(double elapsed) {
  // Allows one hit sound per direction in a pass, so notes for both sides in the same direction do
  // not double the sound.
  bool played[4] = {false, false, false, false};
  const bool mustHit = Records::flag(Records::get(ChartMath::section(_song, curSec), "mustHitSection"));
  const bool gfPlayer = Records::text(_song, "player1") == "gf";
  curRenderedNotes->forEachAliveOf([&](objects::Note* note) {
    // Alpha is worked out afresh each time, so notes light up again when the music is moved back
    // before them.
    note->setAlpha(1);
    const int lane = chartLaneOf(*note);
    // The selection is recognised by its exact time and then by lane. An event entry has no index
    // 2 and its note has a negative lane, which is how the two kinds are told apart.
    if (ChartEntries::list(curSelectedNote) && note->strumTime == ChartEntries::number(curSelectedNote, 0)) {
      const bool eventShown = !ChartEntries::has(curSelectedNote, 2) && lane < 0;
      const bool noteShown = ChartEntries::has(curSelectedNote, 2) && ChartEntries::number(curSelectedNote, 1) == lane;
      if (eventShown || noteShown) {
        colorSine += elapsed;
        // Pulses between 0.4 and 1, which is grey 102 to 255. While one note matches, a full cycle
        // takes two seconds.
        double v = 0.7 + std::sin(M_PI * colorSine) * 0.3;
        int grey = std::clamp(static_cast<int>(std::floor(v * 255 + 0.5)), 0, 255);
        note->setColor(int(0xFF000000u | (grey << 16) | (grey << 8) | grey));
      }
    }
    if (note->strumTime > Conductor::songPosition) return;
    note->setAlpha(0.4);
    // Only notes crossed since the last frame go on: with the last position 980 and the current
    // one 996, a note at 990 passes now but not on the next frame. Events, with noteData of -1 or
    // less, stop here.
    if (note->strumTime <= lastConductorPos || !musicPlaying() || note->noteData <= -1) return;
    const int direction = note->noteData % 4;
    if (auto* receptor = strumLineNotes->member(lane)) {
      receptor->playAnim("confirm", true);
      // Holds the lit receptor for the sustain plus 0.15 seconds, scaled by the rate: a sustain of
      // 500 ms gives 0.65 s at normal speed and 0.325 s at double.
      receptor->resetAnim = (note->sustainLength / 1000 + 0.15) / playbackSpeed;
    }
    const bool wanted = (playSoundBf && playSoundBf->getChecked() && note->mustPress) ||
                        (playSoundDad && playSoundDad->getChecked() && !note->mustPress);
    // Tested after the receptor has been lit, so a muted or doubled note still shows its hit.
    if (played[direction] || !note->hitsoundChartEditor || !wanted) return;
    // When player1 is "gf", directions 0 to 3 play GF_1 to GF_4 in place of the note's own hit
    // sound.
    std::string key = gfPlayer ? "GF_" + std::to_string(direction + 1) : note->hitsound;
    if (auto* sound = FlxG::sound->play(backend::Paths::sound(key), 1)) (void)sound;
    played[direction] = true;
  });
  (void)mustHit;
}

void ChartingState::metronomeTick() {
  if (!metronome || !metronome->getChecked() || Conductor::songPosition == lastConductorPos) return;
  // Seconds per beat, hence the division by 1000 below: 120 BPM gives 0.5, and moving from 990 to
  // 1005 ms takes the beat number from 1 to 2, which ticks.
  const double interval = 60 / metronomeStepper->getValue();
  const double offset = metronomeOffsetStepper->getValue();
  const double now = std::floor((Conductor::songPosition + offset) / interval / 1000);
  const double before = std::floor((lastConductorPos + offset) / interval / 1000);
  // Tests for a change, not an increase, so seeking backward over a beat ticks too, and a jump
  // over several beats ticks once.
  if (now != before) FlxG::sound->play(backend::Paths::sound("Metronome_Tick"), 1);
}

void ChartingState::update(double elapsed) {
  if (!files_.running()) _file = nullptr;  // the dialog answered
  curStep = recalculateSteps();
  keepMusicInBounds();
  Conductor::songPosition = musicTime();
  // The title field is the source of the song's name: it is copied into the chart on each update,
  // which is where the save functions read it.
  if (UI_songTitle)
    if (auto* chart = _song.asObject()) chart->setField("song", Dynamic(UI_songTitle->getText()));
  strumLineUpdateY();
  strumLineNotes->forEachOf([&](objects::StrumNote* receptor) { receptor->y = strumLine->y; });
  FlxG::mouse->setVisible(true);
  camPos->y = strumLine->y;
  // Paging comes before the click, so a click acts on the section that is now shown.
  pageWithPlayback();
  moveCursorAndClick();

  if (keyboardHeld()) {
    // While a field has focus the key table is skipped, so Enter only ends the typing and does not
    // start the game.
    if (justPressed(FlxKey::ENTER))
      for (auto& input : blockPressWhileTypingOn->items)
        if (input && input->getHasFocus()) input->setHasFocus(false);
  } else if (!keyCommands(elapsed)) {
    return;
  }

  quant->visible = vortex;
  strumLineNotes->visible = vortex;
  keepMusicInBounds();
  Conductor::songPosition = musicTime();
  strumLineUpdateY();
  camPos->y = strumLine->y;
  const double receptorAlpha = musicPlaying() ? 1 : 0.35;
  strumLineNotes->forEachOf([&](objects::StrumNote* receptor) {
    receptor->y = strumLine->y;
    receptor->setAlpha(receptorAlpha);
  });
  applyPlaybackRate();
  writeInfoText();
  notePass(elapsed);
  metronomeTick();
  // Stored last: any earlier and notePass and metronomeTick would see no movement.
  lastConductorPos = Conductor::songPosition;
  MusicBeatState::update(elapsed);
}

void ChartingState::getEvent(const std::string& id, runtime::Object* sender, const Dynamic& data, const Dynamic&) {
  using namespace flixel::addons::ui;
  // Both are null when the value is not an object, so each branch tests the one it needs before
  // writing.
  runtime::Object* chart = _song.asObject();
  runtime::Object* section = ChartMath::section(_song, curSec).asObject();
  if (id == FlxUICheckBox::CLICK_EVENT) {
    auto* box = dynamic_cast<FlxUICheckBox*>(sender);
    if (!box || !section) return;
    // Boxes are told apart by their visible label, so renaming one on screen means changing it
    // here too. Steppers go by name, and text inputs by identity.
    const std::string label = box->getText();
    const Dynamic ticked(box->getChecked());
    if (label == "Must hit section" || label == "GF section") {
      section->setField(label == "Must hit section" ? "mustHitSection" : "gfSection", ticked);
      updateGrid();
      updateHeads();
    } else if (label == "Change BPM") {
      section->setField("changeBPM", ticked);
    } else if (label == "Alt Animation") {
      section->setField("altAnim", ticked);
    }
  } else if (id == FlxUINumericStepper::CHANGE_EVENT) {
    auto* stepper = dynamic_cast<FlxUINumericStepper*>(sender);
    if (!stepper || !chart) return;
    const std::string& name = stepper->name;
    const double value = stepper->getValue();
    if (name == "section_beats" && section) {
      section->setField("sectionBeats", Dynamic(value));
      // The number of beats sets the grid's height, so the grid layer is rebuilt here where other
      // edits only need updateGrid.
      reloadGridLayer();
    } else if (name == "song_speed") {
      chart->setField("speed", Dynamic(value));
    } else if (name == "song_bpm") {
      // The stepper never goes below 1; a tempo that cannot be used is refused anyway.
      if (!Conductor::isValidTempo(value)) return;
      // Written first because mapBPMChanges works from the chart; the step size below needs the
      // stepCrochet of the new tempo.
      chart->setField("bpm", Dynamic(value));
      Conductor::mapBPMChanges(_song);
      Conductor::set_bpm(value);
      // Half a step, rounded up to whole milliseconds: 125 gives 62.5 and so 63.
      if (stepperSusLength) stepperSusLength->stepSize = std::ceil(Conductor::stepCrochet / 2);
      updateGrid();
    } else if (name == "note_susLength") {
      // Events have no index 2, so the sustain stepper leaves them alone.
      if (auto* note = ChartEntries::list(curSelectedNote); note && ChartEntries::has(curSelectedNote, 2)) {
        note->setAt(2, Dynamic(value));
        updateGrid();
      }
    } else if (name == "section_bpm" && section) {
      section->setField("bpm", Dynamic(value));
      updateGrid();
    } else if (name == "inst_volume") {
      if (music()) music()->setVolume(value);
    } else if (name == "voices_volume") {
      if (vocals) vocals->setVolume(value);
    }
  } else if (id == FlxUIInputText::CHANGE_EVENT) {
    auto* input = dynamic_cast<FlxUIInputText*>(sender);
    if (!input || !chart) return;
    const Dynamic typed(input->getText());
    if (input == noteSplashesInputText.get()) {
      chart->setField("splashSkin", typed);
    } else if (input == noteSkinInputText.get()) {
      chart->setField("arrowSkin", typed);
    } else if (input == gameOverCharacterInputText.get()) {
      chart->setField("gameOverChar", typed);
    } else if (input == gameOverSoundInputText.get()) {
      chart->setField("gameOverSound", typed);
    } else if (input == gameOverLoopInputText.get()) {
      chart->setField("gameOverLoop", typed);
    } else if (input == gameOverEndInputText.get()) {
      chart->setField("gameOverEnd", typed);
    } else if (ChartEntries::list(curSelectedNote)) {
      if (input == value1InputText.get() || input == value2InputText.get()) {
        // For an event, index 1 holds a list of triples; curEventSelected picks one, and its slots
        // 1 and 2 are the two values. For a plain note there is no such list and nothing is
        // written.
        auto* triples = ChartEntries::list(ChartEntries::element(curSelectedNote, 1));
        auto* event = triples ? ChartEntries::list(triples->at(curEventSelected)) : nullptr;
        if (!event) return;
        event->setAt(input == value1InputText.get() ? 1 : 2, typed);
        updateGrid();
      } else if (input == strumTimeInputText.get()) {
        char* end = nullptr;
        const std::string text = input->getText();
        double time = std::strtod(text.c_str(), &end);
        // Text that does not begin with a number, or gives an infinite or undefined one, counts as
        // 0, while "12abc" is read as 12.
        if (end == text.c_str() || !std::isfinite(time)) time = 0;
        ChartEntries::list(curSelectedNote)->setAt(0, Dynamic(time));
        updateGrid();
      }
    }
  }
}

}  // namespace states::editors
