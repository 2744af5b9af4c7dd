/*
 * Turns key events and held lanes into note hits, misses and strum animations. A key event is
 * mapped to a lane and judged with the song position briefly set to the moment of the press. Once
 * a frame, unless botplay is on, keysCheck() handles what events do not: controller presses, hold
 * pieces under held lanes, and the return to dancing. Both paths share the lane press and release,
 * and both respect lanes that are blocked.
 */
#include "states/play/PlayInput.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/animation/FlxAnimationController.h"
#include "runtime/StringTools.h"

#include "states/play/Judgement.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"

namespace states {

using backend::Conductor;
using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;
using runtime::Ref;

void PlayInput::onKeyPress(PlayState& p, int keyCode, double timestamp) {
  const int lane = PlayState::getKeyFromEvent(p.keysArray->items, keyCode);
  // The system's key repeat sends more downs for a held key; only the first is a press.
  if (std::find(p.heldKeys_.begin(), p.heldKeys_.end(), keyCode) != p.heldKeys_.end()) return;
  // Recorded before the mode and lane checks, so repeats are dropped for every key; onKeyRelease()
  // likewise forgets the key before its own checks.
  p.heldKeys_.push_back(keyCode);
  auto* controls = p.get_controls();
  if (controls && controls->controllerMode) return;
  if (lane < 0) return;
  // The press is judged at the song position of its own moment: the position of the
  // last update moved on by the time between that update and the event.
  const double saved = Conductor::songPosition;
  // Without a saved frame, an event time or a running song there is nothing to move on from, and
  // the current position is used.
  if (p.frameReference_ && timestamp > 0 && p.startedCountdown && !p.paused && !p.startingSong)
    Conductor::songPosition = Judgement::pressPosition(p.framePosition_, p.frameClock_, timestamp, p.playbackRate);
  p.keyPressed(lane);
  // The shift is for this press alone. Left in place, it would be counted again when the next
  // update adds its elapsed time.
  Conductor::songPosition = saved;
}

void PlayInput::onKeyRelease(PlayState& p, int keyCode) {
  p.heldKeys_.erase(std::remove(p.heldKeys_.begin(), p.heldKeys_.end(), keyCode), p.heldKeys_.end());
  const int lane = PlayState::getKeyFromEvent(p.keysArray->items, keyCode);
  auto* controls = p.get_controls();
  if ((controls && controls->controllerMode) || lane < 0) return;
  p.keyReleased(lane);
}

void PlayInput::keyPressed(PlayState& p, int lane) {
  if (p.cpuControlled || !p.startedCountdown || p.paused || lane < 0 || lane > 3) return;
  if (p.notes->length() > 0 && !p.boyfriend->stunned && p.generatedMusic && !p.endingSong) {
    std::vector<Ref<Note>> candidates;
    p.notes->forEachAliveOf([&](Note* n) {
      // Hold pieces are left out here: keysCheck() hits them while the lane is held.
      if (n->noteData == lane && !laneBlocked(p, n->noteData) && n->mustPress && !n->tooLate &&
          Judgement::hittable(n->strumTime, Conductor::songPosition, Conductor::safeZoneOffset, n->earlyHitMult,
                              n->lateHitMult) &&
          !n->wasGoodHit && !n->isSustainNote && !n->blockHit)
        candidates.emplace_back(n);
    });
    // Notes are gathered first and hit afterwards, so goodNoteHit() does not run inside the walk
    // over the group. The stable sort keeps the group's order for notes that compare equal.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Ref<Note>& a, const Ref<Note>& b) {
      return PlayState::sortHitNotes(a.get(), b.get()) < 0;
    });
    if (!candidates.empty()) {
      std::vector<double> hitTimes;
      for (auto& c : candidates) {
        // One press hits several notes only if each lies less than 1 ms from all those already
        // hit. With times 500, 500.4 and 620 the first two are hit and the third ends the loop.
        bool stacked =
            std::all_of(hitTimes.begin(), hitTimes.end(), [&](double t) { return std::abs(c->strumTime - t) < 1; });
        if (!hitTimes.empty() && !stacked) break;
        hitTimes.push_back(c->strumTime);
        p.goodNoteHit(c.get());
      }
    } else {
      p.callOnScripts("onGhostTap", PlayKit::list({Dynamic(lane)}));
      // Tested again because the hook just called may have stunned the character.
      if (!p.boyfriend->stunned) p.noteMissPress(lane);
    }
    if (!p.keysPressed->contains(Dynamic(lane))) p.keysPressed->items.push_back(lane);
  }
  StrumNote* s = p.playerStrums->member(lane);
  // A strum already playing "confirm" keeps it, so the press does not cover the animation of a
  // hit.
  if (!laneBlocked(p, lane) && s && s->animation->getName() != "confirm") {
    s->playAnim("pressed");
    s->resetAnim = 0;
  }
  p.callOnScripts("onKeyPress", PlayKit::list({Dynamic(lane)}));
}

void PlayInput::keyReleased(PlayState& p, int lane) {
  if (p.cpuControlled || !p.startedCountdown || p.paused) return;
  if (StrumNote* s = p.playerStrums->member(lane)) {
    s->playAnim("static");
    s->resetAnim = 0;
  }
  p.callOnScripts("onKeyRelease", PlayKit::list({Dynamic(lane)}));
}

void PlayInput::keysCheck(PlayState& p) {
  auto* controls = p.get_controls();
  bool held[4] = {}, pressedNow[4] = {}, released[4] = {};
  bool anyHeld = false, anyPressed = false, anyReleased = false;
  // A script may have shortened the list of lane actions: lanes past its end are not held.
  const int lanes = std::min(4, p.keysArray->length());
  for (int i = 0; i < lanes && controls; ++i) {
    const std::string& action = p.keysArray->items[size_t(i)];
    held[i] = controls->pressed(action);
    pressedNow[i] = controls->justPressed(action);
    released[i] = controls->justReleased(action);
    anyHeld |= held[i];
    anyPressed |= pressedNow[i];
    anyReleased |= released[i];
  }
  // onKeyPress() returns early in controller mode, so these presses are judged here, at the
  // frame's position.
  if (controls && controls->controllerMode && anyPressed)
    for (int i = 0; i < 4; ++i)
      if (pressedNow[i] && !laneBlocked(p, i)) p.keyPressed(i);
  if (p.startedCountdown && !p.boyfriend->stunned && p.generatedMusic) {
    if (p.notes->length() > 0)
      p.notes->forEachAliveOf([&](Note* n) {
        if (!laneBlocked(p, n->noteData) && n->isSustainNote && n->noteData >= 0 && n->noteData < 4 &&
            held[n->noteData] && n->canBeHit && n->mustPress && !n->tooLate && !n->wasGoodHit && !n->blockHit)
          p.goodNoteHit(n);
      });
    // Dances once the sing animation is over and no lane is held; when the song is ending, held
    // lanes no longer prevent it.
    if (!(anyHeld && !p.endingSong) && PlayKit::doneSinging(p.boyfriend.get())) p.boyfriend->dance();
  }
  bool anyBlocked = false;
  for (int i = 0; i < 4; ++i) anyBlocked |= laneBlocked(p, i);
  // Any release also resets the blocked lanes: with lane 2 blocked and lane 0 let go, both 0 and 2
  // are released.
  if (((controls && controls->controllerMode) || anyBlocked) && anyReleased)
    for (int i = 0; i < 4; ++i)
      if (released[i] || laneBlocked(p, i)) p.keyReleased(i);
}

// A lane outside the list counts as free, so a short or empty list is fine.
bool PlayInput::laneBlocked(const PlayState& p, int lane) {
  return lane >= 0 && lane < p.strumsBlocked->length() && p.strumsBlocked->items[size_t(lane)];
}

}  // namespace states
