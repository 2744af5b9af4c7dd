// The editors as a modder meets them, in a real window under Xvfb: from the main menu's
// editor key into the editors menu, the character editor on the game's own "bf", an
// offset nudged and saved into the mods folder, and a song that then plays the new
// offset. Each screen is written as a PNG into the build folder for a person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/Mods.h"
#include "backend/Song.h"
#include "states/MurkleFreeplayState.h"
#include "states/play/PlayKit.h"
#include "states/editors/EditorPlayState.h"
#include "states/PlayState.h"
#include "states/editors/CharacterEditorState.h"
#include "states/editors/MasterEditorMenu.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/WindowRoad.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;

class EditorRoad : public states::testing::WindowRoad {
 protected:
  void SetUp() override {
    WindowRoad::SetUp();
    ownModsBesideTheGamesMod();
    fs::create_directories(folder_ / "mods" / "characters");
  }
  static std::string offsetOf(objects::Character& c, const char* anim) {
    return c.animOffsets->get(Dynamic(anim)).toString();
  }
};

TEST_F(EditorRoad, AnOffsetSavedInTheCharacterEditorIsPlayedInASong) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  openfl::testing::ScriptedFileDialog user;
  user.choose((folder_ / "mods" / "characters" / "bf.json").string());
  answeredFlashing();
  startGame();
  step(2);
  backend::MusicBeatState::switchState(runtime::make<states::MainMenuState>());
  seconds(2);
  ASSERT_EQ(screenName(), "states.MainMenuState");

  press(SDLK_7);
  seconds(2);
  ASSERT_EQ(screenName(), "states.editors.MasterEditorMenu");
  EXPECT_GT(lit(shot("editors-menu")), 20000);
  press(SDLK_DOWN);
  seconds(0.5);
  press(SDLK_RETURN);
  seconds(2.5);
  auto* editor = screen<states::editors::CharacterEditorState>();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->daAnim, "bf");
  EXPECT_GT(lit(shot("editors-character")), 100000);

  press(SDLK_s);  // singLEFT
  ASSERT_EQ(editor->textAnim->getText(), "singLEFT");
  const std::string before = offsetOf(*editor->character, "singLEFT");
  for (int i = 0; i < 3; ++i) press(SDLK_LEFT);
  press(SDLK_UP);
  const std::string edited = offsetOf(*editor->character, "singLEFT");
  EXPECT_NE(edited, before);
  editor->saveCharacter();  // the "Save Character" button
  step(2);
  ASSERT_TRUE(fs::exists(folder_ / "mods" / "characters" / "bf.json"));
  press(SDLK_e);
  seconds(0.3);
  shot("editors-character-edited");

  press(SDLK_ESCAPE);
  seconds(2);
  ASSERT_EQ(screenName(), "states.editors.MasterEditorMenu");
  press(SDLK_ESCAPE);
  seconds(2);
  ASSERT_EQ(screenName(), "states.MainMenuState");
  press(SDLK_RETURN);  // free play
  seconds(2.5);
  ASSERT_EQ(screenName(), "states.MurkleFreeplayState");
  seconds(1);
  press(SDLK_RETURN);
  seconds(2.5);
  auto* play = screen<states::PlayState>();
  ASSERT_TRUE(play);
  ASSERT_TRUE(play->boyfriend);
  EXPECT_EQ(play->boyfriend->curCharacter, "bf");
  EXPECT_EQ(offsetOf(*play->boyfriend, "singLEFT"), edited) << "the song's player reads the saved file";
  seconds(2);
  shot("editors-song-after");

  // The song's character key opens the editor on its opponent; Escape starts it again.
  press(SDLK_8);
  seconds(2.5);
  editor = screen<states::editors::CharacterEditorState>();
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->goToPlayState);
  EXPECT_FALSE(editor->character->isPlayer);
  shot("editors-character-opponent");
  press(SDLK_ESCAPE);
  seconds(2.5);
  EXPECT_EQ(screenName(), "states.PlayState");
}

// The note-splash editor from the editors menu: the skin's splashes over the receptors,
// an offset moved, and back to the menu.
TEST_F(EditorRoad, TheSplashEditorShowsTheSkinsSplashes) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  answeredFlashing();
  startGame();
  step(2);
  backend::MusicBeatState::switchState(runtime::make<states::editors::MasterEditorMenu>());
  seconds(2);
  press(SDLK_UP);  // the last entry
  seconds(0.3);
  press(SDLK_RETURN);
  seconds(2.5);
  ASSERT_EQ(screenName(), "states.editors.NoteSplashDebugState");
  press(SDLK_d);
  press(SDLK_LEFT);
  seconds(0.2);
  EXPECT_GT(lit(shot("editors-splash")), 200000);
  press(SDLK_ESCAPE);
  seconds(2);
  EXPECT_EQ(screenName(), "states.editors.MasterEditorMenu");
}

// The chart editor's Esc opens the play-test over it on the game's own song; it plays
// the chart with the notes scrolling, and Esc gives the editor back.
TEST_F(EditorRoad, ThePlayTestRunsFromTheChartEditor) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  if (!states::PlayKit::screenExists("states.editors.ChartingState")) GTEST_SKIP() << "no chart editor in this build";
  answeredFlashing();
  startGame();
  step(2);
  backend::Mods::currentModDirectory = "revel";
  states::PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
  backend::MusicBeatState::switchState(runtime::make<states::editors::MasterEditorMenu>());
  seconds(2);
  press(SDLK_RETURN);  // "Chart Editor"
  seconds(3);
  ASSERT_EQ(screenName(), "states.editors.ChartingState");
  shot("editors-chart");
  press(SDLK_ESCAPE);
  seconds(3);
  auto* test = dynamic_cast<states::editors::EditorPlayState*>(overlay());
  ASSERT_TRUE(test) << "Esc opens the play-test";
  EXPECT_FALSE(test->startingSong);
  EXPECT_GT(test->notes->length() + static_cast<int>(test->unspawnNotes->items.size()), 0);
  EXPECT_GT(lit(shot("editors-playtest")), 20000);
  press(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(this->overlay(), nullptr);
  EXPECT_EQ(screenName(), "states.editors.ChartingState");
}

}  // namespace
