#pragma once
// The base of every screen. It keeps the step, beat and section count of the song
// clock, hands its hooks and the frame update to the play state's built-in stages,
// keeps the time spent on the screen, and is how screens change: switches and restarts
// play the outgoing wipe first, and every screen's create opens the incoming one.
#include <functional>

#include "backend/BeatClock.h"
#include "backend/Controls.h"
#include "backend/SaveFailNote.h"
#include "flixel/FlxBasic.h"
#include "flixel/FlxCamera.h"
#include "flixel/addons/ui/FlxUIState.h"
#include "runtime/TypedArray.h"

namespace backend {

class MusicBeatState : public flixel::addons::ui::FlxUIState, public BeatClock {
  VORTA_CLASS(MusicBeatState)

  using StageList = runtime::TypedArray<runtime::Ref<flixel::FlxBasic>>;

  MusicBeatState() = default;

  void create() override;
  void update(double elapsed) override;
  // Destroys the screen's stages too: each holds the screen as its game.
  void destroy() override;

  void stepHit() override;
  void beatHit() override;
  void sectionHit() override;

  // Calls fn for every stage that exists and is active, in list order.
  void stagesFunc(const std::function<void(flixel::FlxBasic&)>& fn);
  Controls* get_controls() const { return Controls::instance.get(); }

  static void switchState(const runtime::Ref<flixel::FlxState>& next = {});
  static void resetState();
  static void startTransition(const runtime::Ref<flixel::FlxState>& next = {});
  // The current screen as a base state; null when there is none. Raises an
  // invalid-cast error when the current screen is of another kind.
  static MusicBeatState* getState();

  runtime::Ref<StageList> stages = runtime::make<StageList>();
  // The note shown when one of the game's saves failed while this screen was up.
  SaveFailNote saveFailNote;

  static runtime::Ref<flixel::FlxCamera> camBeat;
  static double timePassedOnState;
};

}  // namespace backend
