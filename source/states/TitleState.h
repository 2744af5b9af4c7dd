#pragma once
// The first screen. For now a plain placeholder that does what start-up relies on: it
// binds the main save as "bopkin", loads the settings and the high scores.
#include "backend/MusicBeatState.h"
#include "runtime/TypedArray.h"

namespace states {

class TitleState : public backend::MusicBeatState {
  VORTA_CLASS(TitleState)

  using KeyList = runtime::TypedArray<int>;

  TitleState() = default;

  void create() override;

  // The engine's volume keys while they are on; the settings store fills them from the
  // "volume_mute", "volume_down" and "volume_up" bindings.
  static runtime::Ref<KeyList> muteKeys;
  static runtime::Ref<KeyList> volumeDownKeys;
  static runtime::Ref<KeyList> volumeUpKeys;
};

}  // namespace states
