#include "states/TitleState.h"

#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/Highscore.h"
#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "runtime/ClassBuilder.h"

namespace states {

using Key = flixel::input::keyboard::FlxKey;

namespace {
runtime::Ref<TitleState::KeyList> keyList(std::vector<int> codes) {
  auto list = runtime::make<TitleState::KeyList>();
  list->items = std::move(codes);
  return list;
}
}  // namespace

runtime::Ref<TitleState::KeyList> TitleState::muteKeys = keyList({Key::ZERO});
runtime::Ref<TitleState::KeyList> TitleState::volumeDownKeys = keyList({Key::NUMPADMINUS, Key::MINUS});
runtime::Ref<TitleState::KeyList> TitleState::volumeUpKeys = keyList({Key::NUMPADPLUS, Key::PLUS});

void TitleState::create() {
  flixel::FlxG::save->bind("bopkin", backend::CoolUtil::getSavePath());
  backend::ClientPrefs::loadPrefs();
  backend::Highscore::load();
  MusicBeatState::create();
}

}  // namespace states

VORTA_REGISTER(states::TitleState, "states.TitleState", backend::MusicBeatState) {
  using states::TitleState;
  b.ctor<>()
      .staticField("muteKeys", &TitleState::muteKeys)
      .staticField("volumeDownKeys", &TitleState::volumeDownKeys)
      .staticField("volumeUpKeys", &TitleState::volumeUpKeys);
}
