// The week, menu character, dialogue and portrait editors as a modder meets them, in a
// real window under Xvfb: from the title to the main menu, its editors key to the
// editors menu, then each editor opened from its entry, looked at, driven by its keys
// and left with Escape. Each editor is written as a PNG into the build folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include "states/editors/DialogueCharacterEditorState.h"
#include "states/editors/DialogueEditorState.h"
#include "states/editors/MasterEditorMenu.h"
#include "states/editors/MenuCharacterEditorState.h"
#include "states/editors/WeekEditorFreeplayState.h"
#include "states/editors/WeekEditorState.h"
#include "tests/support/WindowRoad.h"

namespace {

using namespace states::editors;

class EditorsRoad : public states::testing::WindowRoad {
 protected:
  template <class F>
  bool within(double s, F done) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  bool on(const std::string& name, double s = 4) {
    return within(s, [&] { return screenName() == name; });
  }
  // From the editors menu into the entry with this text.
  bool openEntry(const std::string& entry, const std::string& screen) {
    auto* menu = this->screen<MasterEditorMenu>();
    if (!menu) return false;
    for (int tries = 0; tries < 10 && menu->options->items[menu->curSelected] != entry; ++tries) press(SDLK_DOWN);
    press(SDLK_RETURN);
    return on(screen);
  }
  // Every key a player might try on an editor: none may leave it, freeze it or crash it.
  bool mash(const std::string& screen) {
    for (SDL_Keycode key :
         {SDLK_RETURN, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT,     SDLK_SPACE, SDLK_a, SDLK_d, SDLK_w,
          SDLK_s,      SDLK_o,  SDLK_p,    SDLK_h,    SDLK_q,         SDLK_e,     SDLK_r, SDLK_j, SDLK_k,
          SDLK_l,      SDLK_i,  SDLK_7,    SDLK_8,    SDLK_BACKSPACE, SDLK_TAB,   SDLK_F1})
      press(key);
    seconds(0.5);
    return screenName() == screen;
  }
  bool backToMenu() {
    press(SDLK_ESCAPE);
    return on("states.editors.MasterEditorMenu");
  }
};

TEST_F(EditorsRoad, EveryEditorOfTheMenuOpensDrawsAndLeaves) {
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  answeredFlashing(true);
  startGame();
  seconds(1.5);
  press(SDLK_RETURN);  // the cover goes
  seconds(4.5);
  press(SDLK_RETURN);
  ASSERT_TRUE(on("states.MainMenuState"));
  seconds(1);
  press(SDLK_7);
  ASSERT_TRUE(on("states.editors.MasterEditorMenu"));
  seconds(1);

  ASSERT_TRUE(openEntry("Week Editor", "states.editors.WeekEditorState"));
  seconds(1);
  EXPECT_GT(lit(shot("editor-week")), 200000);
  EXPECT_TRUE(mash("states.editors.WeekEditorState"));
  auto* week = screen<WeekEditorState>();
  ASSERT_NE(week, nullptr);
  backend::MusicBeatState::switchState(runtime::make<WeekEditorFreeplayState>(week->weekFile));
  ASSERT_TRUE(on("states.editors.WeekEditorFreeplayState"));
  seconds(1);
  press(SDLK_DOWN);
  seconds(0.5);
  EXPECT_GT(lit(shot("editor-week-freeplay")), 200000);
  EXPECT_TRUE(mash("states.editors.WeekEditorFreeplayState"));
  ASSERT_TRUE(backToMenu());
  seconds(1);

  ASSERT_TRUE(openEntry("Menu Character Editor", "states.editors.MenuCharacterEditorState"));
  seconds(1);
  press(SDLK_LEFT);
  press(SDLK_SPACE);
  EXPECT_GT(lit(shot("editor-menu-character")), 200000);
  EXPECT_TRUE(mash("states.editors.MenuCharacterEditorState"));
  ASSERT_TRUE(backToMenu());
  seconds(1);

  ASSERT_TRUE(openEntry("Dialogue Editor", "states.editors.DialogueEditorState"));
  seconds(1.5);
  press(SDLK_p);
  press(SDLK_s);
  seconds(1);
  EXPECT_GT(lit(shot("editor-dialogue")), 200000);
  EXPECT_TRUE(mash("states.editors.DialogueEditorState"));
  ASSERT_TRUE(backToMenu());
  seconds(1);

  ASSERT_TRUE(openEntry("Dialogue Portrait Editor", "states.editors.DialogueCharacterEditorState"));
  seconds(1.5);
  EXPECT_GT(lit(shot("editor-portrait")), 200000);
  auto* portrait = screen<DialogueCharacterEditorState>();
  ASSERT_NE(portrait, nullptr);
  portrait->UI_mainbox->setSelectedTabId("Animations");
  seconds(0.5);
  press(SDLK_a);
  press(SDLK_LEFT);
  EXPECT_GT(lit(shot("editor-portrait-offsets")), 200000);
  EXPECT_TRUE(mash("states.editors.DialogueCharacterEditorState"));
  ASSERT_TRUE(backToMenu());
}

}  // namespace
