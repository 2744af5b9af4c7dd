#pragma once
// The note a screen shows when a save did not reach the disk (a full or read-only disk,
// a folder where the file should be), so the player knows and not only the console: a
// small text in the bottom-left corner for a few seconds, at most once per screen.
#include "flixel/FlxState.h"
#include "flixel/text/FlxText.h"
#include "runtime/Ref.h"

namespace backend {

class SaveFailNote {
 public:
  static constexpr double kSeconds = 4;

  // Failed writes before the screen was made are not this screen's to show.
  SaveFailNote();
  // Shows the note in the state when a write failed since, and takes it away again.
  void update(flixel::FlxState& state, double elapsed);
  // The note while it is on screen, else null.
  flixel::text::FlxText* text() const { return text_.get(); }
  // Whether this screen has shown it.
  bool shown() const { return shown_; }

 private:
  int seen_;
  bool shown_ = false;
  double left_ = 0;
  runtime::Ref<flixel::text::FlxText> text_;
};

}  // namespace backend
