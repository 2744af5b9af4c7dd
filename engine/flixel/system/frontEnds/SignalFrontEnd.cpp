/*
 * Registers the signal holder with the runtime's class system, offering each signal as a read-only
 * property under the name of its field.
 */
#include "flixel/system/frontEnds/SignalFrontEnd.h"

#include "runtime/ClassBuilder.h"

using flixel::system::frontEnds::SignalFrontEnd;

VORTA_REGISTER(SignalFrontEnd, "flixel.system.frontEnds.SignalFrontEnd", runtime::Object) {
  // The names are given as strings apart from the member pointers, so a renamed field needs both
  // changed. A new signal needs an entry here as well as its field in the class.
  b.readonly("preUpdate", &SignalFrontEnd::preUpdate)
      .readonly("postUpdate", &SignalFrontEnd::postUpdate)
      .readonly("preDraw", &SignalFrontEnd::preDraw)
      .readonly("postDraw", &SignalFrontEnd::postDraw)
      .readonly("preStateSwitch", &SignalFrontEnd::preStateSwitch)
      .readonly("postStateSwitch", &SignalFrontEnd::postStateSwitch)
      .readonly("preStateCreate", &SignalFrontEnd::preStateCreate)
      .readonly("preGameStart", &SignalFrontEnd::preGameStart)
      .readonly("postGameStart", &SignalFrontEnd::postGameStart)
      .readonly("preGameReset", &SignalFrontEnd::preGameReset)
      .readonly("postGameReset", &SignalFrontEnd::postGameReset)
      .readonly("gameResized", &SignalFrontEnd::gameResized)
      .readonly("focusGained", &SignalFrontEnd::focusGained)
      .readonly("focusLost", &SignalFrontEnd::focusLost);
}
