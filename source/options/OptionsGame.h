#pragma once
// Tests of the options screens on the headless backend: the menus' fixture with the
// flashing question answered, the hub entered from the main menu, and a way to open
// one of its categories and reach the overlay it opened.
#include <SDL_keycode.h>

#include "options/OptionsState.h"
#include "tests/support/MenuGame.h"

namespace options::testing {

class OptionsGame : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    OptionsState::curSelected = 0;
    OptionsState::onPlayState = false;
  }
  void TearDown() override {
    OptionsState::onPlayState = false;
    MenuGame::TearDown();
  }
  // The hub with the category at `index` selected (-1: the one kept from the last
  // visit), past its opening.
  void openHub(int index = -1) {
    if (index >= 0) OptionsState::curSelected = index;
    start(runtime::make<OptionsState>());
    seconds(1);
  }
  // The overlay the hub has open, as T (null when none or another).
  template <class T>
  T* overlay() {
    auto* hub = screen<OptionsState>();
    return hub ? dynamic_cast<T*>(hub->getSubState()) : nullptr;
  }
  // Opens the category at `index` and lets `frames` frames pass.
  template <class T>
  T* openCategory(int index, int frames) {
    openHub(index);
    tap(SDLK_RETURN);
    step(frames);
    return overlay<T>();
  }
  // A fresh start of the game: the live settings gone, read again from the save.
  void restart() {
    game->destroy();
    game.reset();
    resetStore();
    bindMainSave();
    backend::ClientPrefs::loadPrefs();
  }
};

}  // namespace options::testing
