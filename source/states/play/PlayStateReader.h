#pragma once
// The play state's statics and running instance as the packages below it read them
// (backend::PlayStateView); installed when the game's library loads.
#include "backend/PlayStateView.h"

namespace states {

class PlayStateReader final : public backend::PlayStateView {
 public:
  runtime::Dynamic song() const override;
  runtime::Object* instance() const override;
  bool isPlayState(const runtime::Object* object) const override;
  bool isStoryMode() const override;
  bool seenCutscene() const override;
  int storyWeek() const override;
  int storyDifficulty() const override;
  bool isPixelStage() const override;
  double daPixelZoom() const override;
  double strumX() const override;
  double strumXMiddleScroll() const override;
  void addTextToDebug(const std::string& text, int color) const override;
};

}  // namespace states
