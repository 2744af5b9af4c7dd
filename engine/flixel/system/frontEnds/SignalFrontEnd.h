/*
 * Holds one signal object for each global moment of the game: updates, draws, state switches, game
 * start and reset, resizing and focus. It only stores them, and whoever runs the game has to
 * dispatch them.
 */
#pragma once
// The game's global signals (FlxG.signals).
#include "flixel/util/FlxSignal.h"

namespace flixel::system::frontEnds {

class SignalFrontEnd : public runtime::Object {
  VORTA_CLASS(SignalFrontEnd)

  using Signal = runtime::Ref<util::FlxSignal>;
  // The initializers create every signal along with the object, so listeners can be attached as
  // soon as it exists.
  Signal preUpdate = runtime::make<util::FlxSignal>();
  Signal postUpdate = runtime::make<util::FlxSignal>();
  Signal preDraw = runtime::make<util::FlxSignal>();
  Signal postDraw = runtime::make<util::FlxSignal>();
  Signal preStateSwitch = runtime::make<util::FlxSignal>();
  Signal postStateSwitch = runtime::make<util::FlxSignal>();
  Signal preStateCreate = runtime::make<util::FlxSignal>();  // (state)
  Signal preGameStart = runtime::make<util::FlxSignal>();
  Signal postGameStart = runtime::make<util::FlxSignal>();
  Signal preGameReset = runtime::make<util::FlxSignal>();
  Signal postGameReset = runtime::make<util::FlxSignal>();
  Signal gameResized = runtime::make<util::FlxSignal>();  // (width, height)
  Signal focusGained = runtime::make<util::FlxSignal>();
  Signal focusLost = runtime::make<util::FlxSignal>();
};

}  // namespace flixel::system::frontEnds
