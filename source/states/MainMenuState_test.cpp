/*
 * Drives the main menu with simulated key presses and counted frames, then reads back its public
 * fields, the name of the current screen and the sounds in play. A test usually sets the statics
 * it depends on, starts the menu, lets time pass with step or seconds, and checks the result. The
 * selected entry, the music and the free play voices live in statics that outlast a menu, so the
 * order of setting and starting matters. The last test needs no running game: it asks the class
 * registry for field names.
 */
#include "states/MainMenuState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "lime/app/Application.h"
#include "runtime/Registry.h"
#include "states/FreeplayState.h"
#include "tests/support/MenuGame.h"

namespace {

using states::MainMenuState;

class MainMenu : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
  }
  MainMenuState* menu() { return screen<MainMenuState>(); }
};

TEST_F(MainMenu, SelectionWrapsBothWays) {
  // Three entries are implied by the wrap: up from 0 lands on 2, and down from 2 lands on 0.
  start(runtime::make<MainMenuState>());
  EXPECT_EQ(MainMenuState::curSelected, 0);
  tap(SDLK_UP);
  EXPECT_EQ(MainMenuState::curSelected, 2);
  tap(SDLK_DOWN);
  EXPECT_EQ(MainMenuState::curSelected, 0);
  // Two keyDown calls before a single step make both presses new in the same frame, which two taps
  // could not do. One move up and one move down cancel out, so the selection ends on 0 again.
  keyDown(SDLK_UP);
  keyDown(SDLK_DOWN);
  step();
  EXPECT_EQ(MainMenuState::curSelected, 0);
  // The camera target follows the entry.
  EXPECT_EQ(menu()->camFollow->y, 370);
}

TEST_F(MainMenu, AnOutOfRangeSelectionIsBroughtBack) {
  // An index outside the range goes to the far end and is not reduced by remainder: 7 becomes 0 (7
  // % 3 would give 1), and -2 becomes the last entry, 2.
  for (auto [saved, shown] : {std::pair{7, 0}, std::pair{-2, 2}}) {
    MainMenuState::curSelected = saved;
    start(runtime::make<MainMenuState>());
    EXPECT_EQ(MainMenuState::curSelected, shown);
    // Each round tears its game down so that the next start builds a new one; curSelected is
    // static and survives this, which is why it is set at the top of each round.
    game->destroy();
    game.reset();
  }
}

TEST_F(MainMenu, EachEntryOpensItsScreenOnceTheFlickerEnds) {
  struct Case {
    int selected;
    const char* screen;
  };
  for (const Case& c : {Case{0, "states.MurkleFreeplayState"}, Case{2, "states.MurkleCreditsState"}}) {
    MainMenuState::curSelected = c.selected;
    start(runtime::make<MainMenuState>());
    seconds(1);
    tap(SDLK_RETURN);
    // The choice is locked in the very frame of the key press, long before the screen changes.
    EXPECT_TRUE(menu()->selectedSomethin);
    tap(SDLK_UP);  // no more input
    EXPECT_EQ(MainMenuState::curSelected, c.selected);
    // Brackets the length of the flicker: half a second after the choice the menu is still up, and
    // two seconds after it the new screen must have taken over.
    seconds(0.5);
    EXPECT_EQ(screenName(), "states.MainMenuState");
    seconds(1.5);
    EXPECT_EQ(screenName(), c.screen);
    game->destroy();
    game.reset();
  }
}

TEST_F(MainMenu, BackReturnsToTheTitle) {
  start(runtime::make<MainMenuState>());
  seconds(1);
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.TitleState");
}

TEST_F(MainMenu, ReopensOnTheLastChosenEntry) {
  MainMenuState::curSelected = 2;
  start(runtime::make<MainMenuState>());
  seconds(1);
  auto* items = menu()->menuItems.get();
  // The chosen entry sits at x 0 and the others are indented to 60; the streamed index tells which
  // entry failed.
  for (int i = 0; i < items->length(); ++i) EXPECT_EQ(items->member(i)->x, i == 2 ? 0 : 60) << i;
  EXPECT_EQ(menu()->camFollow->y, 570);
  // The decorative picture drifts with the camera: 0.3 of the scroll towards y 570.
  seconds(2);
  // Index 2 is the third object the menu added, so adding something before the picture would break
  // this lookup; the cast and the assertion catch an object of another type.
  const auto* art = dynamic_cast<const flixel::FlxSprite*>(menu()->members->items[2].get());
  ASSERT_TRUE(art);
  // A picture 923 pixels high centred on a 720 pixel screen starts at -101.5, partly above the top
  // edge.
  EXPECT_DOUBLE_EQ(art->y, (720 - 923) / 2.0);
  // With y 570 in the middle of the screen the camera has scrolled 570 - 360 = 210, and 0.3 of
  // that is 63. The half pixel of tolerance allows for a camera that eases towards its target.
  EXPECT_NEAR(art->scrollFactor->y * menu()->camGame->scroll->y, 63, 0.5);
}

TEST_F(MainMenu, MenuMusicFadesInUpToFourFifths) {
  struct Case {
    double volume;
    bool grows;
  };
  for (const Case& c : {Case{0.0, true}, Case{0.79, true}, Case{0.8, false}, Case{1.0, false}}) {
    start(runtime::make<MainMenuState>());
    // The music is started after the menu is up, so exactly one frame of fading separates the
    // case's volume from the check.
    flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"), c.volume);
    step();
    // The fade adds 0.5 a second, or about 0.0083 in one frame: 0.79 rises to about 0.7983, while
    // 0.8 and anything louder is left alone.
    const double expected = c.grows ? c.volume + 0.5 / 60 : c.volume;
    EXPECT_NEAR(flixel::FlxG::sound->music->getVolume(), expected, 1e-9) << c.volume;
    // The camera's follow speed is 0.15 at sixty frames a second.
    EXPECT_NEAR(menu()->camGame->followLerp, 0.15, 1e-9);
    game->destroy();
    game.reset();
  }
}

TEST_F(MainMenu, BackAndAcceptInOneFrameBothRun) {
  MainMenuState::curSelected = 2;
  start(runtime::make<MainMenuState>());
  seconds(1);
  keyDown(SDLK_ESCAPE);
  keyDown(SDLK_RETURN);
  // One frame sees both keys as newly pressed, so neither handler may return early and hide the
  // other.
  step();
  keyUp(SDLK_ESCAPE);
  keyUp(SDLK_RETURN);
  EXPECT_TRUE(menu()->selectedSomethin);
  // Six frames are a tenth of a second: enough for the fade of the other entries to show, too
  // short for the switch to the title.
  step(6);
  // The title is on its way and the other entries are already fading.
  ASSERT_EQ(screenName(), "states.MainMenuState");
  EXPECT_LT(menu()->menuItems->member(0)->getAlpha(), 1);
  EXPECT_EQ(menu()->menuItems->member(2)->getAlpha(), 1);
  seconds(2);
  EXPECT_NE(screenName(), "states.MainMenuState");
  // The title was asked for first; the flicker ends with the menu, so credits never follow.
  EXPECT_EQ(screenName(), "states.TitleState");
}

TEST_F(MainMenu, TheVersionLinesNameTheEngineAndTheGame) {
  lime::app::Application::current()->meta["version"] = "0.2.8";
  start(runtime::make<MainMenuState>());
  // The Application object is shared with other tests, so the version is taken out again as soon
  // as the menu has built its text from it.
  lime::app::Application::current()->meta.erase("version");
  std::vector<flixel::text::FlxText*> lines;
  // Members are visited in the order they were added, which puts the engine's line before the
  // game's. The plain pointers stay valid because the menu keeps its members.
  for (auto& member : menu()->members->items)
    if (auto* text = dynamic_cast<flixel::text::FlxText*>(member.get())) lines.push_back(text);
  // Stops the test here on a wrong count, since the loop below indexes both lines.
  ASSERT_EQ(lines.size(), 2u);
  const std::pair<const char*, double> wanted[] = {{"Vorta Engine v0.7.1h", 676}, {"Bopkin Nights v0.2.8", 696}};
  for (size_t i = 0; i < 2; ++i) {
    const auto& line = *lines[i];
    EXPECT_EQ(line.getText(), wanted[i].first);
    EXPECT_EQ(line.x, 12);
    EXPECT_EQ(line.y, wanted[i].second);
    EXPECT_EQ(line.getFontSize(), 16);
    EXPECT_EQ(line.getFont(), "VCR OSD Mono");
    EXPECT_EQ(line.getBorderStyle(), flixel::text::FlxTextBorderStyle::OUTLINE);
    // A scroll factor of 0 keeps the line in place while the camera follows the entries.
    EXPECT_EQ(line.scrollFactor->y, 0);
  }
}

TEST_F(MainMenu, UpAndDownTogetherPlayBothSounds) {
  start(runtime::make<MainMenuState>());
  seconds(1);
  keyDown(SDLK_UP);
  keyDown(SDLK_DOWN);
  step();
  // Both moves are really made, 0 to 2 and back to 0, so two sounds play although the selection
  // looks untouched.
  EXPECT_EQ(playing("scrollMenu", 1), 2);
  EXPECT_EQ(MainMenuState::curSelected, 0);
}

TEST_F(MainMenu, TheFreePlayVoicesFadeInWithTheMusicOnly) {
  // The voices start at 0.3 in both rounds, so their own volume cannot explain the difference:
  // they rise to about 0.3083 beside music at 0.5 and stay put beside music at 0.9.
  for (double music : {0.5, 0.9}) {
    start(runtime::make<MainMenuState>());
    flixel::FlxG::sound->playMusic(backend::Paths::music("freakyMenu"), music);
    auto voices = runtime::make<flixel::sound::FlxSound>();
    voices->setVolume(0.3);
    states::FreeplayState::vocals = voices;
    step();
    // Clears the shared static before anything is checked; the local reference keeps the sound
    // alive for the line below.
    states::FreeplayState::vocals.reset();
    EXPECT_NEAR(voices->getVolume(), music < 0.8 ? 0.3 + 0.5 / 60 : 0.3, 1e-9) << music;
    game->destroy();
    game.reset();
  }
}

TEST_F(MainMenu, EachVisitRebuildsTheGlobalModsAndMakesTheTopModCurrent) {
  namespace fs = std::filesystem;
  // std::filesystem::remove deletes a link itself, not its target, and throws on a directory that
  // still has content.
  fs::remove(folder_ / "mods");  // this test's own mods, not the game's
  for (const char* mod : {"swamp", "bog", "fen"}) fs::create_directories(folder_ / "mods" / mod);
  // The unnamed stream is destroyed at the end of the statement, so the file is closed and
  // complete before the menu starts.
  std::ofstream(folder_ / "mods" / "bog" / "pack.json") << R"({"runsGlobally": true})";
  std::ofstream(folder_ / "mods" / "fen" / "pack.json") << R"({"runsGlobally": true})";
  std::ofstream(folder_ / "modsList.txt") << "swamp|1\nbog|1\nfen|0\n";
  // Starts from a wrong value, so the last check can only pass if the menu replaces it.
  backend::Mods::currentModDirectory = "fen";
  start(runtime::make<MainMenuState>());
  // Only bog qualifies: swamp is on but has no pack.json asking to run globally, and fen asks for
  // it but is switched off.
  EXPECT_EQ(backend::Records::strings(backend::Mods::globalMods.get()), std::vector<std::string>{"bog"});
  EXPECT_EQ(backend::Mods::currentModDirectory, "swamp");
}

// Scripts and the save read these members by name, in this order.
TEST(MenuScreens, ListTheirMembersInDeclarationOrder) {
  struct Case {
    const char* cls;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"states.MainMenuState",
       {"menuItems", "camGame", "camAchievement", "optionShit", "unselectButts", "selectButts", "buttYs", "magenta",
        "camFollow", "camFollowPoses", "selectedSomethin"}},
      {"states.MurkleCreditsState",
       {"tops", "selected", "bottoms", "bg", "downArrow", "upArrow", "bar", "barSelect", "creditPoop", "port",
        "listLength", "selectInt", "nameText", "roleText", "bodyText", "controlsEnabled"}},
      {"states.OutdatedState", {"warnText"}},
  };
  for (const Case& c : cases) {
    const auto* cls = runtime::Registry::instance().findClass(c.cls);
    ASSERT_TRUE(cls) << c.cls;
    const std::vector<std::string> names = cls->instanceFieldNames();
    // The names begin with the inherited ones, so the parent's count is the index of the class's
    // first own field.
    const size_t base = cls->super()->instanceFieldNames().size();
    // Has to be an assertion that stops the test: it also guarantees that base lies within names
    // for the iterator below.
    ASSERT_EQ(names.size(), base + c.fields.size()) << c.cls;
    EXPECT_EQ(std::vector<std::string>(names.begin() + base, names.end()), c.fields) << c.cls;
  }
}

}  // namespace
