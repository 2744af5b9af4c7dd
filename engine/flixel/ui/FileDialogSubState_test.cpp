// Saving and opening through the engine's own dialog, driven the way a user does it,
// in a temporary folder.
#include "flixel/ui/FileDialogSubState.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "flixel/input/mouse/FlxMouse.h"
#include "openfl/events/IOErrorEvent.h"
#include "openfl/net/FileFilter.h"
#include "openfl/net/FileReference.h"
#include "tests/support/WidgetGame.h"

namespace {

namespace fs = std::filesystem;
using flixel::ui::FileDialogSubState;
using openfl::net::FileReference;
using runtime::Dynamic;

// Fixture that gives each test an empty folder of its own and makes the dialog start there. Tests
// call save() or browse() on a watched() file, step frames until the dialog is the sub-state,
// drive it by keys, clicks or direct calls, then compare the log and the disk.
class FileDialogTest : public flixel::testing::WidgetGameTest {
 protected:
  void SetUp() override {
    ::setenv("VORTA_FILE_DIALOG", "engine", 1);
    WidgetGameTest::SetUp();
    static int counter = 0;
    // The process id keeps test runs going on side by side apart, and the counter separates the
    // tests within one run: the second test of process 4711 gets vorta-dialog-4711-2.
    folder =
        fs::temp_directory_path() / ("vorta-dialog-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Clears what an earlier process with the same id may have left; a missing folder is no error
    // here.
    fs::remove_all(folder);
    fs::create_directories(folder / "charts");
    // lastFolder is static and outlives a test, so it must be set again before any dialog opens.
    FileDialogSubState::lastFolder = folder.string();
  }
  void TearDown() override {
    WidgetGameTest::TearDown();
    // With an error code remove_all reports a failure instead of throwing, so a failed clean-up
    // does not fail the test.
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // A file reference that logs its events ("select a.json", "complete", "ioError <text>").
  runtime::Ref<FileReference> watched() {
    auto file = runtime::make<FileReference>();
    for (const char* type : {"select", "complete", "cancel", "ioError"}) {
      // The listener captures a plain pointer rather than the Ref, so it does not own the object
      // it is attached to.
      file->listen(type, [this, file = file.get()](openfl::events::Event& e) {
        std::string line = e.type;
        if (e.type == "select") line += " " + file->name;
        if (auto* io = dynamic_cast<openfl::events::IOErrorEvent*>(&e)) line += " " + io->text;
        log.push_back(line);
      });
    }
    return file;
  }
  // Null when no sub-state is open or when it is of another type, so tests use it to check for
  // both opening and closing. Ask again after each step, since a pointer kept from before may
  // belong to a closed dialog.
  FileDialogSubState* dialog() { return dynamic_cast<FileDialogSubState*>(state->getSubState()); }
  // Reads in binary so that no line ending is converted. A file that cannot be opened gives an
  // empty string.
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path folder;
  // Shared by every watched file of a test, in order of arrival; a test clears it before checking
  // a second round.
  std::vector<std::string> log;
};

TEST_F(FileDialogTest, ASavedFileOpensAgainWithTheSameBytes) {
  // Tabs, newlines and a two-byte UTF-8 letter: any conversion on the way to disk or back would
  // change the comparison.
  const std::string text = "{\n\t\"song\": {\n\t\t\"song\": \"Caf\xC3\xA9\",\n\t\t\"bpm\": 150\n\t}\n}";
  auto file = watched();
  file->save(Dynamic(text), "cafe.json");
  step(2);
  // An assertion that stops the test, because the next lines dereference dialog().
  ASSERT_NE(dialog(), nullptr) << "the engine's dialog opens over the screen";
  EXPECT_EQ(dialog()->nameField()->getText(), "cafe.json");
  EXPECT_TRUE(dialog()->nameField()->getHasFocus()) << "saving starts in the name field";
  step(30);  // frames go on while it is open
  tap(SDLK_RETURN);
  step(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"select cafe.json", "complete"}));
  EXPECT_EQ(read(folder / "cafe.json"), text);
  EXPECT_EQ(file->path, (folder / "cafe.json").string());
  // Of what is in the folder now, only "charts" may lack the .json ending, so a leftover file with
  // another ending shows up here. notes.txt is written after this check.
  for (auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().extension(), entry.is_directory() ? "" : ".json") << "no temporary file is left";

  // Open it: only JSON files are listed; a click marks it, Open takes it.
  std::ofstream(folder / "notes.txt") << "x";
  log.clear();
  auto opened = watched();
  auto filters = runtime::make<runtime::Array>();
  filters->push(Dynamic(runtime::make<openfl::net::FileFilter>("JSON", "json")));
  EXPECT_TRUE(opened->browse(Dynamic(filters)));
  step(2);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(dialog()->fileList()->items(), std::vector<std::string>{"cafe.json"});
  EXPECT_EQ(dialog()->folderList()->items(), (std::vector<std::string>{"../", "charts/"}));
  auto* list = dialog()->fileList();
  // Ten pixels down is (10 - 1) / 20, row 0. That row is already marked by setItems(), but the
  // click timer starts at 10 seconds, so this click does not count as a second one.
  click(list->x + 20, list->y + 10);
  click(list->x + 20, list->y + 10);  // the second click on the marked file takes it
  step(2);
  EXPECT_EQ(log, std::vector<std::string>{"select cafe.json"});
  EXPECT_EQ(read(opened->path), text);
  EXPECT_EQ(Dynamic(opened.get()).get("__path").toString(), (folder / "cafe.json").string());
}

TEST_F(FileDialogTest, SavingOverAFileAsksFirst) {
  std::ofstream(folder / "week1.json") << "old";
  auto file = watched();
  file->save(Dynamic("new"), "week1.json");
  step(2);
  ASSERT_NE(dialog(), nullptr);
  tap(SDLK_RETURN);
  EXPECT_TRUE(dialog()->askingToReplace());
  // Escape withdraws the question and leaves the dialog open, so no cancel event may be logged and
  // the old content must stay.
  tap(SDLK_ESCAPE);  // not this one
  EXPECT_FALSE(dialog()->askingToReplace());
  EXPECT_EQ(read(folder / "week1.json"), "old");
  EXPECT_TRUE(log.empty());
  dialog()->confirm();
  ASSERT_TRUE(dialog()->askingToReplace());
  tap(SDLK_RETURN);
  step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"select week1.json", "complete"}));
  EXPECT_EQ(read(folder / "week1.json"), "new");
}

// The question stands in the middle of the dialog (700 x 460 at 1280 x 720): its box
// at (430, 300), 420 x 120, the buttons on its lower part. A click there answers it.
TEST_F(FileDialogTest, TheReplaceQuestionIsDrawnInItsBoxAndClickedThere) {
  std::ofstream(folder / "week1.json") << "old";
  auto file = watched();
  file->save(Dynamic("new"), "week1.json");
  step(2);
  ASSERT_NE(dialog(), nullptr);
  tap(SDLK_RETURN);
  ASSERT_TRUE(dialog()->askingToReplace());
  // Centred on the screen: (1280 - 420) / 2 = 430 and (720 - 120) / 2 = 300.
  const double boxX = 430, boxY = 300;
  // The button's corner is at (650, 380). Adding half of the default 80 x 20 size hits its middle,
  // (690, 390).
  click(boxX + 220 + 40, boxY + 80 + 10);  // Cancel
  step();
  EXPECT_FALSE(dialog()->askingToReplace()) << "the Cancel button is where it is drawn";
  dialog()->confirm();
  ASSERT_TRUE(dialog()->askingToReplace());
  click(boxX + 120 + 40, boxY + 80 + 10);  // Replace
  step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"select week1.json", "complete"}));
  EXPECT_EQ(read(folder / "week1.json"), "new");
}

// The proposed name's extension filters the files shown, even for a name that is only
// an extension; a name without one shows every file.
TEST_F(FileDialogTest, TheProposedNameFiltersTheFilesShown) {
  std::ofstream(folder / "a.json") << "{}";
  std::ofstream(folder / "b.txt") << "";
  // std::filesystem sees no extension in a name like ".json", so that case cannot rest on
  // path::extension() alone. In "chart.v2.txt" the last dot decides, which gives txt.
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {".json", {"a.json"}}, {"week1.json", {"a.json"}}, {"chart.v2.txt", {"b.txt"}}, {"notes", {"a.json", "b.txt"}}};
  for (const auto& [name, shown] : cases) {
    SCOPED_TRACE(name);
    auto file = watched();
    file->save(Dynamic("x"), name);
    step(2);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->fileList()->items(), shown);
    // Closes this dialog so that the next case opens a new one with its own filter.
    dialog()->cancel();
    step(2);
  }
}

TEST_F(FileDialogTest, CancelAndEscapeRaiseCancel) {
  auto file = watched();
  file->browse();
  step(2);
  ASSERT_NE(dialog(), nullptr);
  tap(SDLK_ESCAPE);
  step(2);
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"cancel"});
  log.clear();
  file->save(Dynamic("x"), "x.json");
  step(2);
  ASSERT_NE(dialog(), nullptr);
  dialog()->cancel();
  step(2);
  EXPECT_EQ(log, std::vector<std::string>{"cancel"});
  // The data was handed over before the dialog opened, yet a cancelled save must leave nothing on
  // disk.
  EXPECT_FALSE(fs::exists(folder / "x.json"));
}

TEST_F(FileDialogTest, AFolderThatCannotBeWrittenGivesAnIoErrorWithTheReason) {
  // A file where the folder should be: nothing can be written inside it.
  std::ofstream(folder / "blocked") << "";
  // A path through a regular file fails for every user, whereas write permissions would not stop a
  // test run as root.
  FileDialogSubState::lastFolder = (folder / "blocked").string();
  auto file = watched();
  file->save(Dynamic("data"), "chart.json");
  step(2);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_NE(dialog()->fileList()->items().size(), 1u);
  tap(SDLK_RETURN);
  step(2);
  // Exactly two entries are needed before indexing. The select event comes first because the
  // choice is made before the write is tried.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "select chart.json");
  // rfind with position 0 tests for a prefix. The reason after the colon is left out of the
  // comparison, as its wording comes from elsewhere.
  EXPECT_EQ(log[1].rfind("ioError " + (folder / "blocked" / "chart.json").string() + ": ", 0), 0u) << log[1];
}

TEST_F(FileDialogTest, KeysWalkTheFolders) {
  std::ofstream(folder / "charts" / "bopeebo.json") << "{}";
  auto file = watched();
  file->browse();
  step(2);
  ASSERT_NE(dialog(), nullptr);
  // Opening starts in the files, and without a name field Tab switches between the two lists.
  tap(SDLK_TAB);   // from the files to the folders
  tap(SDLK_DOWN);  // "../" -> "charts/"
  tap(SDLK_RETURN);
  EXPECT_EQ(dialog()->folder(), (folder / "charts").string());
  EXPECT_EQ(dialog()->fileList()->items(), std::vector<std::string>{"bopeebo.json"});
  tap(SDLK_TAB);  // to the files
  // Filling the list marked its first row, so Enter takes bopeebo.json without an arrow key.
  tap(SDLK_RETURN);
  step(2);
  EXPECT_EQ(log, std::vector<std::string>{"select bopeebo.json"});
}

// A desktop dialog whose program cannot be started gives way to the engine's own.
TEST_F(FileDialogTest, ADesktopDialogThatCannotStartFallsBackToTheEngines) {
  // Copied at once, because setenv may invalidate the pointer that getenv returned.
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("VORTA_FILE_DIALOG", "zenity", 1);
  ::setenv("PATH", (folder / "nothing-here").c_str(), 1);
  auto file = watched();
  file->browse();
  // The failed start is noticed at no fixed frame, so this polls, sleeping 5 ms a turn for up to
  // 300 turns (about 1.5 seconds), and stops as soon as the dialog is there.
  for (int i = 0; i < 300 && !dialog(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    step();
  }
  ::setenv("PATH", oldPath.c_str(), 1);
  ::setenv("VORTA_FILE_DIALOG", "engine", 1);
  // Checked after the environment is restored: a failing ASSERT leaves the test at once and would
  // pass the changed PATH on to later tests.
  ASSERT_NE(dialog(), nullptr);
  // The switch to the other dialog is silent: the caller gets no event until the user answers.
  EXPECT_TRUE(log.empty());
  tap(SDLK_ESCAPE);
  step(2);
  EXPECT_EQ(log, std::vector<std::string>{"cancel"});
}

}  // namespace
