/*
 * Drives the hub through key presses and simulated time, then checks the static selection, the
 * loaded music's path, the current screen's name and the save file. The tests rely on the fixture
 * resetting selection and way back before each one. Pauses after a key press give screen changes
 * time to finish.
 */
#include "options/OptionsState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <fstream>

#include "backend/ClientPrefs.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "options/GameplaySettingsSubState.h"
#include "openfl/media/Sound.h"
#include "states/MainMenuState.h"
#include "options/OptionsGame.h"
#include "states/PlayState.h"

namespace {

using options::OptionsState;

// Both helpers look up the current object on each call, because screens and music are replaced
// during a test.
class Hub : public options::testing::OptionsGame {
 protected:
  OptionsState* hub() { return screen<OptionsState>(); }
  // Empty when no music or no sound is loaded, so a failed search prints an empty path.
  std::string musicPath() const {
    auto& music = flixel::FlxG::sound->music;
    return music && music->getSound() ? music->getSound()->path() : std::string();
  }
};

TEST_F(Hub, TheMainMenuOptionsEntryOpensTheHubWithItsMusic) {
  states::MainMenuState::curSelected = 1;
  start(runtime::make<states::MainMenuState>());
  seconds(1);
  tap(SDLK_RETURN);
  seconds(3);
  ASSERT_EQ(screenName(), "options.OptionsState");
  EXPECT_NE(musicPath().find("murkleSettings1"), std::string::npos) << musicPath();
  EXPECT_FALSE(OptionsState::onPlayState);
}

// Up from row 0 wraps to 5 and down returns to 0; three more downs reach 3. The second openHub
// passes no index, so the 3 can only come from the static.
TEST_F(Hub, SelectionWrapsAndIsKeptBetweenVisits) {
  openHub();
  tap(SDLK_UP);
  EXPECT_EQ(OptionsState::curSelected, 5);
  EXPECT_EQ(hub()->grpOptions->member(5)->getText(), "> Gameplay <");
  EXPECT_EQ(hub()->grpOptions->member(0)->getText(), "Note Colors");
  tap(SDLK_DOWN);
  EXPECT_EQ(OptionsState::curSelected, 0);
  tap(SDLK_DOWN);
  tap(SDLK_DOWN);
  tap(SDLK_DOWN);
  game->destroy();
  openHub();
  EXPECT_EQ(OptionsState::curSelected, 3);
  EXPECT_EQ(hub()->grpOptions->member(3)->getText(), "> Graphics <");
}

TEST_F(Hub, TheCategoryTextsStandAtTheirPlaces) {
  openHub();
  // Centred on a 720 pixel high screen; the shifts are (i - 3) * 80 + 50.
  const double centre = (720 - hub()->grpOptions->member(0)->getHeight()) / 2;
  const double shifts[] = {-190, -110, -30, 50, 130, 210};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(hub()->grpOptions->member(i)->y, centre + shifts[i], 1e-6) << i;
}

TEST_F(Hub, AnOverlaySwapsTheTrackAndClosingSwapsBackAtTheSamePlaceAndSaves) {
  flixel::FlxG::sound->playMusic(backend::Paths::music("murkleSettings1"));
  openHub(5);
  // Opening the hub has already saved, so the file is removed to make its later existence prove
  // the save on closing.
  std::filesystem::remove(saveFile("bopkin"));
  tap(SDLK_RETURN);
  const std::string overlayTrack = musicPath();
  EXPECT_TRUE(overlayTrack.find("murkleSettings2") != std::string::npos ||
              overlayTrack.find("murkleSettings3") != std::string::npos ||
              overlayTrack.find("murkleSettings4") != std::string::npos)
      << overlayTrack;
  ASSERT_TRUE(dynamic_cast<options::GameplaySettingsSubState*>(hub()->getSubState()));
  seconds(0.5);
  const double before = flixel::FlxG::sound->music->getTime();
  tap(SDLK_ESCAPE);
  EXPECT_EQ(hub()->getSubState(), nullptr);
  EXPECT_NE(musicPath().find("murkleSettings1"), std::string::npos);
  // In milliseconds; the slack covers the frames that pass around the key press.
  EXPECT_NEAR(flixel::FlxG::sound->music->getTime(), before, 100);
  EXPECT_TRUE(std::filesystem::exists(saveFile("bopkin")));
}

TEST_F(Hub, BackGoesToTheMainMenuWithItsMusic) {
  openHub();
  tap(SDLK_ESCAPE);
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.MainMenuState");
  EXPECT_NE(musicPath().find("freakyMenu"), std::string::npos);
}

TEST_F(Hub, BackFromAPauseMenuGoesIntoANewPlayStateOfTheSameChartWithTheMusicSilenced) {
  // The mod directory is chosen before the chart is loaded, as the song is looked up by name.
  backend::Mods::currentModDirectory = "revel";
  states::PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
  ASSERT_FALSE(states::PlayState::SONG.isNull());
  OptionsState::onPlayState = true;
  flixel::FlxG::sound->playMusic(backend::Paths::music("murkleSettings1"));
  openHub();
  tap(SDLK_ESCAPE);
  // Checked before the wait, while the options track is still the loaded music.
  EXPECT_DOUBLE_EQ(flixel::FlxG::sound->music->getVolume(), 0);
  seconds(1.5);
  EXPECT_EQ(screenName(), "states.PlayState");
  EXPECT_TRUE(OptionsState::onPlayState);
}

// The change is made after the hub's opening save, so the reload on destroy brings back the stored
// false.
TEST_F(Hub, TheHubReloadsTheSavedSettingsWhenItIsLeft) {
  openHub();
  backend::ClientPrefs::data->downScroll = true;  // changed, never saved
  game->destroy();
  game.reset();
  EXPECT_FALSE(backend::ClientPrefs::data->downScroll);
}

}  // namespace
