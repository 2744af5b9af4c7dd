#pragma once
// What the packages below the play state (backend, objects, the atlas reader) read of
// it: the chart, the running instance and its flags. The play state installs the real
// view when the game's library loads; until then the view answers as a build without a
// play state would: no chart, no instance, a new play state's values.
#include <string>

#include "runtime/Dynamic.h"

namespace backend {

class PlayStateView {
 public:
  virtual ~PlayStateView() = default;

  // The installed view (the fallback one until the play state installs its own).
  static const PlayStateView& current();
  static void install(const PlayStateView* view);

  // `SONG`, the chart record (null without one).
  virtual runtime::Dynamic song() const { return {}; }
  // The running play state, or null.
  virtual runtime::Object* instance() const { return nullptr; }
  // True when the object is a play state.
  virtual bool isPlayState(const runtime::Object*) const { return false; }
  virtual bool isStoryMode() const { return false; }
  virtual bool seenCutscene() const { return false; }
  virtual int storyWeek() const { return 0; }
  virtual int storyDifficulty() const { return 1; }
  virtual bool isPixelStage() const { return false; }
  virtual double daPixelZoom() const { return 6; }
  virtual double strumX() const { return 42; }
  virtual double strumXMiddleScroll() const { return -278; }
  // A line on the running play state's debug text (nothing without one).
  virtual void addTextToDebug(const std::string&, int) const {}
};

}  // namespace backend
