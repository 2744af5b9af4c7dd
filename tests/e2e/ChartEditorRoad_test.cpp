// The chart editor as a charter uses it, in a real window (Xvfb): from a song of the
// game's own mod the chart key opens the editor on that song; notes placed with the
// mouse are saved through the save dialog and played in the song. Each tab is written
// as chart-editor-*.png beside the game folder for a person to look at.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/ui/FlxButton.h"
#include "states/PlayState.h"
#include "states/editors/ChartEntries.h"
#include "states/editors/ChartingState.h"
#include "tests/support/ScriptedFileDialog.h"
#include "tests/support/WindowRoad.h"

namespace {

using runtime::Dynamic;
using states::editors::ChartEntries;
using states::editors::ChartingState;

class ChartEditorRoad : public states::testing::WindowRoad {
 protected:
  ChartingState* editor() { return screen<ChartingState>(); }
  // The button of the shown tab page with that label.
  flixel::ui::FlxButton* buttonLabelled(const std::string& text) {
    auto* page = editor()->UI_box->getTabGroup(editor()->UI_box->getSelectedTabId());
    flixel::ui::FlxButton* found = nullptr;
    for (int i = 0; i < page->length(); ++i)
      if (auto* b = dynamic_cast<flixel::ui::FlxButton*>(page->member(i)); b && b->getText() == text) found = b;
    return found;
  }
};

TEST_F(ChartEditorRoad, SevenInASongOpensTheEditorAndPlacedNotesAreSavedAndPlayed) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  answeredFlashing();
  startGame();
  // Accept on the title, the main menu's first entry (the game's own free play) and its
  // first song.
  seconds(3);
  for (int i = 0; i < 6 && screenName() != "states.PlayState"; ++i) {
    press(SDLK_RETURN);
    seconds(3);
  }
  seconds(4);
  ASSERT_EQ(screenName(), "states.PlayState");
  const std::string song = backend::Records::text(states::PlayState::SONG, "song");

  press(SDLK_7);
  seconds(2);
  ASSERT_EQ(screenName(), "states.editors.ChartingState");
  ASSERT_EQ(backend::Records::text(editor()->_song, "song"), song);
  EXPECT_TRUE(states::PlayState::chartingMode);
  EXPECT_GT(lit(shot("chart-editor-song")), 100000);

  // Four notes on the first, empty section: one per lane of the left half, a step apart.
  auto* notes =
      ChartEntries::sectionNotes(backend::Records::get(editor()->_song, "notes").as<runtime::ArrayBase>()->at(0));
  ASSERT_TRUE(notes);
  const int before = notes->length();
  for (int lane = 0; lane < 4; ++lane) clickAt(280 + (lane + 1) * 40 + 20, 360 + lane * 40 + 10);
  ASSERT_EQ(notes->length(), before + 4);
  shot("chart-editor-notes");

  const char* tabs[] = {"Song", "Section", "Note", "Events", "Charting", "Data"};
  for (int i = 0; i < 6; ++i) {
    clickAt(660 + 25 + 50 * i, 35);
    EXPECT_EQ(editor()->UI_box->getSelectedTabId(), tabs[i]);
    shot(std::string("chart-editor-tab-") + tabs[i]);
  }

  // Save through the dialog.
  const auto file = std::filesystem::path(folder_) / "saved-chart.json";
  openfl::testing::ScriptedFileDialog dialog;
  dialog.choose(file.string());
  clickAt(660 + 25, 35);
  auto* save = buttonLabelled("Save");
  ASSERT_TRUE(save);
  clickAt(save->x + save->getWidth() / 2, save->y + save->getHeight() / 2);
  seconds(0.5);
  ASSERT_EQ(dialog.requests().size(), 1u);
  EXPECT_EQ(dialog.requests()[0].defaultName, backend::Paths::formatToSongPath(song) + ".json");
  ASSERT_TRUE(std::filesystem::exists(file));
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  EXPECT_EQ(text.str().rfind("{\n\t\"song\": {", 0), 0u);
  EXPECT_EQ(text.str().back(), '}');
  Dynamic reread = backend::Song::parseJSONshit(text.str());
  auto* savedNotes = ChartEntries::sectionNotes(backend::Records::get(reread, "notes").as<runtime::ArrayBase>()->at(0));
  ASSERT_EQ(savedNotes->length(), before + 4);
  std::vector<double> times;
  for (int i = before; i < savedNotes->length(); ++i) {
    EXPECT_EQ(ChartEntries::number(savedNotes->at(i), 0), ChartEntries::number(notes->at(i), 0));
    times.push_back(ChartEntries::number(savedNotes->at(i), 0));
  }

  // And the edited chart plays.
  press(SDLK_RETURN);
  seconds(3);
  ASSERT_EQ(screenName(), "states.PlayState");
  auto* play = states::PlayState::instance;
  ASSERT_TRUE(play);
  int found = 0;
  for (double t : times)
    for (const auto& n : play->unspawnNotes->all())
      if (n && !n->isSustainNote && std::abs(n->strumTime - t) < 1e-6) {
        ++found;
        break;
      }
  for (auto& n : play->notes->members->items)
    if (auto* note = dynamic_cast<objects::Note*>(n.get()))
      for (double t : times) found += !note->isSustainNote && std::abs(note->strumTime - t) < 1e-6;
  EXPECT_EQ(found, 4);
  shot("chart-editor-played");
}

}  // namespace
