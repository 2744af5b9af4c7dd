/*
 * Base screen that passes the music's steps, beats and sections on to its stages and fades between
 * screens. On creation it resets the per-screen state and opens the incoming fade. Every update
 * moves the clock before the stages, and a step that falls on a beat also triggers the beat hook.
 * Leaving works through a fade laid over the current screen, whose finish callback does the real
 * switch or reset. Two one-time flags skip the outgoing or incoming fade and are cleared once
 * used.
 */
#include "backend/MusicBeatState.h"

#include "backend/CustomFadeTransition.h"
#include "backend/GameSave.h"
#include "backend/Mods.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace backend {

using flixel::FlxG;
using flixel::addons::transition::FlxTransitionableState;
using runtime::Dynamic;

runtime::Ref<flixel::FlxCamera> MusicBeatState::camBeat;
double MusicBeatState::timePassedOnState = 0;

void MusicBeatState::create() {
  camBeat = runtime::Ref<flixel::FlxCamera>(FlxG::camera());
  // Copied before the base create runs, so nothing that call does to the flag can change the
  // choice made below.
  const bool skipIncoming = FlxTransitionableState::skipNextTransOut;
  // Makes the next Mods::parseList on this screen rebuild the list from the folders.
  Mods::updatedOnState = false;
  FlxUIState::create();
  if (!skipIncoming) openSubState(new CustomFadeTransition(0.7, true));
  // The skip holds for one screen; left set, it would suppress the fade of later screens too.
  FlxTransitionableState::skipNextTransOut = false;
  timePassedOnState = 0;
}

void MusicBeatState::update(double elapsed) {
  timePassedOnState += elapsed;
  advanceClock();
  // Copies the window's real mode into the save data each frame, so a change made outside the
  // options menu is kept as well. Nothing is stored while the save data is no object.
  if (auto* data = GameSave::data().asObject()) data->setField("fullscreen", Dynamic(FlxG::getFullscreen()));
  stagesFunc([elapsed](flixel::FlxBasic& stage) { stage.update(elapsed); });
  saveFailNote.update(*this, elapsed);
  FlxUIState::update(elapsed);
}

void MusicBeatState::destroy() {
  // A stage and its screen hold each other; destroying the stages lets go of both.
  if (stages) {
    // Empty slots and stages already destroyed are passed over, so no stage is destroyed twice
    // from here.
    for (auto& stage : stages->items)
      if (stage && !stage->isDestroyed()) stage->destroy();
    stages->items.clear();
  }
  FlxUIState::destroy();
}

void MusicBeatState::stepHit() {
  stagesFunc([this](flixel::FlxBasic& stage) {
    // The counters are set by field name before the hook is called, so the hook reads the step
    // that was just reached.
    stage.setField("curStep", Dynamic(curStep));
    stage.setField("curDecStep", Dynamic(curDecStep));
    stage.callMethod("stepHit", {});
  });
  // Four steps make a beat: step 8 triggers beatHit, step 9 does not, and step 0 does. It runs
  // after the stages had their stepHit.
  if (curStep % 4 == 0) beatHit();
}

void MusicBeatState::beatHit() {
  stagesFunc([this](flixel::FlxBasic& stage) {
    stage.setField("curBeat", Dynamic(curBeat));
    stage.setField("curDecBeat", Dynamic(curDecBeat));
    stage.callMethod("beatHit", {});
  });
}

void MusicBeatState::sectionHit() {
  stagesFunc([this](flixel::FlxBasic& stage) {
    stage.setField("curSection", Dynamic(curSection));
    stage.callMethod("sectionHit", {});
  });
}

void MusicBeatState::stagesFunc(const std::function<void(flixel::FlxBasic&)>& fn) {
  if (!stages) return;
  // A stage's hook may add or remove stages; visit the list as it stood.
  std::vector<runtime::Ref<flixel::FlxBasic>> visit = stages->items;
  // The copy holds references, so a stage removed by an earlier hook stays alive until the pass
  // ends. Each stage is tested at its turn, so one that an earlier hook switched off is skipped.
  for (auto& stage : visit)
    if (stage && stage->exists && stage->active) fn(*stage);
}

void MusicBeatState::switchState(const runtime::Ref<flixel::FlxState>& nextState) {
  // A null target stands for the current screen, which turns the switch into a reset.
  runtime::Ref<flixel::FlxState> next = nextState ? nextState : runtime::Ref<flixel::FlxState>(FlxG::state());
  if (next.get() == FlxG::state()) {
    // resetState looks at the skip flag and clears it itself, so returning early leaves no flag
    // behind.
    resetState();
    return;
  }
  if (FlxTransitionableState::skipNextTransIn)
    FlxG::switchState(next);
  else
    startTransition(next);
  FlxTransitionableState::skipNextTransIn = false;
}

void MusicBeatState::resetState() {
  if (FlxTransitionableState::skipNextTransIn)
    FlxG::resetState();
  else
    startTransition();
  FlxTransitionableState::skipNextTransIn = false;
}

// Returns before the change has happened: the old screen stays in place under the fade, and the
// callback set below makes the change when the fade finishes. Without a current screen there is
// nothing to fade, so the call does nothing.
void MusicBeatState::startTransition(const runtime::Ref<flixel::FlxState>& nextState) {
  flixel::FlxState* current = FlxG::state();
  if (!current) return;
  runtime::Ref<flixel::FlxState> next = nextState ? nextState : runtime::Ref<flixel::FlxState>(current);
  current->openSubState(new CustomFadeTransition(0.6, false));
  // A reset needs its own callback, because the current screen has to be built anew and not
  // switched to itself.
  if (next.get() == current)
    CustomFadeTransition::setFinishCallback(runtime::makeFunction([](runtime::Args) {
      FlxG::resetState();
      return Dynamic();
    }));
  else
    CustomFadeTransition::setFinishCallback(runtime::makeFunction([next](runtime::Args) {
      // The callback holds its own reference to the next screen, which keeps it alive while the
      // fade runs.
      FlxG::switchState(next);
      return Dynamic();
    }));
}

// Returns null when there is no screen at all, but throws a script error when the screen is of
// another kind. Callers must be ready for both.
MusicBeatState* MusicBeatState::getState() {
  flixel::FlxState* current = FlxG::state();
  if (!current) return nullptr;
  auto* state = dynamic_cast<MusicBeatState*>(current);
  if (!state) throw runtime::ScriptError("Invalid cast: the current state is no backend.MusicBeatState");
  return state;
}

}  // namespace backend

VORTA_REGISTER(backend::MusicBeatState, "backend.MusicBeatState", flixel::addons::ui::FlxUIState) {
  using backend::MusicBeatState;
  using runtime::Dynamic;
  b.ctor<>()
      .field("curSection", &MusicBeatState::curSection)
      .field("stepsToDo", &MusicBeatState::stepsToDo)
      .field("curStep", &MusicBeatState::curStep)
      .field("curBeat", &MusicBeatState::curBeat)
      .field("curDecStep", &MusicBeatState::curDecStep)
      .field("curDecBeat", &MusicBeatState::curDecBeat)
      .prop("controls", [](MusicBeatState& s) { return Dynamic(static_cast<runtime::Object*>(s.get_controls())); })
      .field("stages", &MusicBeatState::stages)
      .method("create", &MusicBeatState::create)
      .method("update", &MusicBeatState::update)
      .method("stepHit", &MusicBeatState::stepHit)
      .method("beatHit", &MusicBeatState::beatHit)
      .method("sectionHit", &MusicBeatState::sectionHit)
      .method("stagesFunc",
              [](MusicBeatState& s, Dynamic fn) {
                // The script function is captured by value, and it is called under the same rules
                // as native hooks: existing, active stages from a copied list.
                s.stagesFunc([fn](flixel::FlxBasic& stage) { runtime::invoke(fn, Dynamic(&stage)); });
              })
      .method("get_controls",
              [](MusicBeatState& s) { return Dynamic(static_cast<runtime::Object*>(s.get_controls())); })
      .method("updateSection", &MusicBeatState::updateSection)
      .method("rollbackSection", &MusicBeatState::rollbackSection)
      .method("updateBeat", &MusicBeatState::updateBeat)
      .method("updateCurStep", &MusicBeatState::updateCurStep)
      .method("getBeatsOnSection", &MusicBeatState::getBeatsOnSection)
      .staticField("camBeat", &MusicBeatState::camBeat)
      .staticField("timePassedOnState", &MusicBeatState::timePassedOnState)
      .staticMethod("switchState",
                    [](flixel::FlxState* s) { MusicBeatState::switchState(runtime::Ref<flixel::FlxState>(s)); })
      .staticMethod("resetState", &MusicBeatState::resetState)
      .staticMethod("startTransition",
                    [](flixel::FlxState* s) { MusicBeatState::startTransition(runtime::Ref<flixel::FlxState>(s)); })
      .staticMethod("getState", [] { return Dynamic(static_cast<runtime::Object*>(MusicBeatState::getState())); });
}
