#pragma once
// The playable handle of one atlas animation: its root symbol instance, a frame rate of
// its own (else the library's) and stepping by elapsed time.
#include <optional>
#include <string>
#include <vector>

#include "animateatlas/displayobject/SpriteSymbol.h"
#include "openfl/display/Sprite.h"

namespace animateatlas::displayobject {

class SpriteMovieClip : public openfl::display::Sprite {
  VORTA_CLASS(SpriteMovieClip)
  explicit SpriteMovieClip(const runtime::Ref<SpriteSymbol>& symbol);
  // A new clip holding the symbol as its child (added once the clip is held).
  static runtime::Ref<SpriteMovieClip> make(const runtime::Ref<SpriteSymbol>& symbol);

  int getFrame(const std::string& label) const { return symbol ? symbol->getFrame(label) : -1; }
  std::vector<std::string> getFrameLabels() const {
    return symbol ? symbol->getFrameLabels() : std::vector<std::string>{};
  }
  void update(double elapsedMs);

  double get_framerate() const;
  double set_framerate(double value) { return *(_framerate = value); }
  runtime::Dynamic get_currentLabel() const { return symbol ? symbol->get_currentLabel() : runtime::Dynamic(); }
  std::string set_currentLabel(const std::string& label);

  runtime::Ref<SpriteSymbol> symbol;
  std::optional<double> _framerate;
  double frameElapsed = 0;
};

}  // namespace animateatlas::displayobject
