/*
 * Runs an overlay's frame: the time first goes to the shared screen timer, then the overlay's own
 * clock moves on, and last comes the engine's substate update. The registration offers the same
 * counts, hooks and clock methods by name.
 */
#include "backend/MusicBeatSubstate.h"

#include "backend/MusicBeatState.h"
#include "runtime/ClassBuilder.h"

namespace backend {

void MusicBeatSubstate::update(double elapsed) {
  if (!persistentUpdate) MusicBeatState::timePassedOnState += elapsed;
  // Done ahead of the engine update, so whatever runs in that call finds this frame's step and
  // beat.
  advanceClock();
  FlxSubState::update(elapsed);
}

void MusicBeatSubstate::stepHit() {
  // Step 8 raises beatHit and step 9 does not. An overlay that overrides stepHit without calling
  // this one gets no beatHit from its steps.
  if (curStep % 4 == 0) beatHit();
}

}  // namespace backend

VORTA_REGISTER(backend::MusicBeatSubstate, "backend.MusicBeatSubstate", flixel::FlxSubState) {
  using backend::MusicBeatSubstate;
  using runtime::Dynamic;
  b.ctor<>()
      .field("curSection", &MusicBeatSubstate::curSection)
      .field("stepsToDo", &MusicBeatSubstate::stepsToDo)
      .field("lastBeat", &MusicBeatSubstate::lastBeat)
      .field("lastStep", &MusicBeatSubstate::lastStep)
      .field("curStep", &MusicBeatSubstate::curStep)
      .field("curBeat", &MusicBeatSubstate::curBeat)
      .field("curDecStep", &MusicBeatSubstate::curDecStep)
      .field("curDecBeat", &MusicBeatSubstate::curDecBeat)
      .prop("controls", [](MusicBeatSubstate& s) { return Dynamic(static_cast<runtime::Object*>(s.get_controls())); })
      .method("update", &MusicBeatSubstate::update)
      .method("stepHit", &MusicBeatSubstate::stepHit)
      .method("beatHit", &MusicBeatSubstate::beatHit)
      .method("sectionHit", &MusicBeatSubstate::sectionHit)
      .method("get_controls",
              [](MusicBeatSubstate& s) { return Dynamic(static_cast<runtime::Object*>(s.get_controls())); })
      .method("updateSection", &MusicBeatSubstate::updateSection)
      .method("rollbackSection", &MusicBeatSubstate::rollbackSection)
      .method("updateBeat", &MusicBeatSubstate::updateBeat)
      .method("updateCurStep", &MusicBeatSubstate::updateCurStep)
      .method("getBeatsOnSection", &MusicBeatSubstate::getBeatsOnSection);
}
