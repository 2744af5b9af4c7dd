#pragma once

namespace contentgen {

// The menu theme's tempo: the title screen bumps its logo on these beats, so the title
// layout file and the music must agree.
struct MenuTempo {
  static constexpr double bpm = 102.0;
};

}  // namespace contentgen
