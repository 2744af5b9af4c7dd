#pragma once
// Script functions that tween objects and receptors and run timers, each kept under a
// script-chosen tag so a later call with the tag replaces it; completions call hooks on
// every Lua script.
#include <string>

#include "runtime/Dynamic.h"

namespace vortalua {

class FunctionTable;

class TweenFunctions {
 public:
  static void implement(FunctionTable& table);
  // The shared body of doTweenX, doTweenY, doTweenAngle, doTweenAlpha and doTweenZoom.
  static void objectTween(const std::string& tag, const std::string& path, const runtime::Dynamic& values,
                          double duration, const runtime::Dynamic& ease, const std::string& funcName);
};

}  // namespace vortalua
