#pragma once
// A notice that a newer engine version exists: accept opens the release page in the
// browser, back does not; either way the text fades and the main menu follows.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/text/FlxText.h"

namespace states {

class OutdatedState : public backend::MusicBeatState {
  VORTA_CLASS(OutdatedState)

  OutdatedState() = default;

  void create() override;
  void update(double elapsed) override;

  static std::string noticeText();

  static const char* const releasePage;
  static bool leftState;
  runtime::Ref<flixel::text::FlxText> warnText;
};

}  // namespace states
