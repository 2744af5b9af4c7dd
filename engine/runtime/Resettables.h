#pragma once
// State the game keeps in statics across screens (the loaded mod and week lists, the
// current song, the asset caches, the menus' remembered choices) registers, next to its
// definition, how to put it back as a fresh launch finds it. Tests that start from a
// fresh launch put all of it back with one call instead of keeping their own lists.
#include <functional>

namespace runtime {

class Resettables {
 public:
  // Registers a reset; returns true so it can initialise a constant at namespace scope.
  static bool add(std::function<void()> reset);
  // Runs every registered reset, in the order they were registered.
  static void resetAll();
};

}  // namespace runtime
