// Saving and opening through the desktop's real zenity from the editors, the game in a
// window on a display of this test's own, so the dialogs and the keyboard focus meet no
// other test's windows. There is no window manager: the test gives zenity's window the
// focus itself and answers it with the keys, as a user would. The game pauses while
// the dialog has the focus, as it does on a desktop.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "flixel/FlxG.h"
#include "openfl/net/FileDialog.h"
#include "openfl/render/PngCodec.h"
#include "runtime/Json.h"
#include "states/editors/CharacterEditorState.h"
#include "states/editors/EditorNotice.h"
#include "states/editors/WeekEditorState.h"
#include "tests/support/EditorGame.h"
#include "tests/support/GLWindow.h"
#include "tests/support/XServer.h"

namespace {

namespace fs = std::filesystem;
using states::editors::CharacterEditorState;
using states::editors::EditorNotice;
using states::editors::WeekEditorState;

bool onPath(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// What a shell command prints (its last line break taken off).
std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    ::pclose(pipe);
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class DesktopFileDialog : public states::testing::EditorGame {
 protected:
  // Starts an X server of the test's own and makes it the display of this process and
  // of the programs it starts. The server ends with the test process.
  bool startDisplay(std::string& error) {
    const vorta::testing::XServer server = vorta::testing::XServer::start();
    if (server.display.empty()) return error = "Xvfb did not start", false;
    ::setenv("DISPLAY", server.display.c_str(), 1);
    ::unsetenv("WAYLAND_DISPLAY");
    // No session bus: no desktop portal is asked, and zenity starts none.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 1);
    ::unsetenv("VORTA_FILE_DIALOG");
    return true;
  }

  // Answers zenity's window of that title with xdotool's key commands (after giving it
  // the focus) and
  // runs frames until the editor's exchange has ended. On a busy machine the dialog may
  // not yet take keys when it first shows: while it is still open, it is answered again.
  void answer(const std::string& title, const std::vector<std::string>& keys, const std::function<bool()>& running) {
    for (int attempt = 0; attempt < 3 && running(); ++attempt) {
      const std::string window =
          output("timeout 30 xdotool search --sync --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
      if (window.empty()) break;
      std::system(("xdotool windowfocus --sync " + window + " >/dev/null 2>&1").c_str());
      for (const std::string& command : keys) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::system(("xdotool " + command + " >/dev/null 2>&1").c_str());
      }
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (running() && std::chrono::steady_clock::now() < until) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    ASSERT_FALSE(running()) << "zenity's " << title << " window was answered, yet the editor never heard";
  }

  // Writes the window as NAME.png beside the game folder, for a person to look at.
  static void shot(const std::string& name) {
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels));
    std::string error;
    const auto file = fs::path(VORTA_GAME_DIR).parent_path() / (name + ".png");
    EXPECT_TRUE(openfl::render::PngCodec::encodeFile(file.string(), 1280, 720, pixels.data(), error)) << error;
  }

  // What the notice on the screen says, a few frames after the answer.
  std::string notice() {
    step(2);
    auto* shown = EditorNotice::current();
    return shown && shown->visible ? shown->getText() : std::string("(nothing on screen)");
  }
};

TEST_F(DesktopFileDialog, TheEditorsSaveAndOpenThroughZenity) {
  if (!onPath("zenity")) GTEST_SKIP() << "zenity is not installed";
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  ASSERT_TRUE(onPath("Xvfb") && onPath("xdotool")) << "scripts/install-deps.sh installs Xvfb and xdotool";
  std::string error;
  ASSERT_TRUE(startDisplay(error)) << error;
  VORTA_NEED_GL_WINDOW();
  ASSERT_EQ(openfl::net::FileDialog::pick()->name(), "zenity") << "the desktop's dialog comes before the game's";

  // The character editor: Return takes the proposed bf.json in the game folder.
  start(runtime::make<CharacterEditorState>("bf", false));
  seconds(1);
  auto* character = screen<CharacterEditorState>();
  ASSERT_TRUE(character);
  character->saveCharacter();
  step();
  auto characterRunning = [&] { return character->fileExchange().running(); };
  ASSERT_TRUE(characterRunning());
  answer("Save", {"key Return"}, characterRunning);
  const fs::path saved = folder_ / "bf.json";
  EXPECT_EQ(notice(), "Saved " + saved.string());
  ASSERT_TRUE(fs::exists(saved));
  for (int i = 0; i < 100 && game->paused(); ++i) {
    step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(game->paused()) << "the game takes the keyboard back from the closed dialog";
  shot("editors-zenity-saved");
  const runtime::Dynamic record = runtime::Json::parse(read(saved));
  EXPECT_TRUE(record.get("animations").as<runtime::ArrayBase>()) << read(saved);
  // A second save opens the dialog again; Escape backs out of it.
  fs::remove(saved);
  character->saveCharacter();
  step();
  ASSERT_TRUE(characterRunning()) << "a second save opens the dialog again";
  answer("Save", {"key Escape"}, characterRunning);
  EXPECT_EQ(notice(), "Saving cancelled");
  EXPECT_FALSE(fs::exists(saved));

  // The week editor: a week saved, changed, and opened back.
  start(runtime::make<WeekEditorState>());
  seconds(1);
  auto* week = screen<WeekEditorState>();
  ASSERT_TRUE(week);
  type(*week->weekNameInputText, "Through Zenity");
  WeekEditorState::saveWeek(week->weekFile);
  step();
  auto weekRunning = [] { return WeekEditorState::exchange().running(); };
  answer("Save", {"key Return"}, weekRunning);
  EXPECT_EQ(notice(), "Saved " + (folder_ / "week1.json").string());
  ASSERT_TRUE(fs::exists(folder_ / "week1.json"));
  type(*week->weekNameInputText, "Changed");
  WeekEditorState::loadWeek();
  step();
  answer("Open", {"key ctrl+l", "type --delay 20 '" + (folder_ / "week1.json").string() + "'", "key Return"},
         weekRunning);
  seconds(0.5);
  week = screen<WeekEditorState>();
  ASSERT_TRUE(week);
  EXPECT_EQ(week->weekNameInputText->getText(), "Through Zenity");
}

}  // namespace
