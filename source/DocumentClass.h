#pragma once
// The generated root class the engine's start-up knows by name: a Main that puts itself
// into a given container and then acts as if it had been added to the stage. The game
// itself starts through Main.main instead; mods may still make one by its class name.
#include "Main.h"
#include "openfl/display/DisplayObjectContainer.h"

class DocumentClass : public Main {
  VORTA_CLASS(DocumentClass)

  explicit DocumentClass(openfl::display::DisplayObjectContainer* parent);
};
