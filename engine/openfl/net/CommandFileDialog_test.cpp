#include "openfl/net/CommandFileDialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "openfl/events/IOErrorEvent.h"
#include "openfl/net/FileFilter.h"
#include "openfl/net/FileReference.h"

namespace {

namespace fs = std::filesystem;
using openfl::net::CommandFileDialog;
using openfl::net::FileDialog;

TEST(CommandFileDialog, NamesFromTheGameStayOneArgumentEach) {
  FileDialog::Request save;
  save.save = true;
  save.defaultName = "my song; rm -rf ~ $(x).json";
  save.filterDescription = "JSON";
  save.extensions = {"json"};
  auto zenity = CommandFileDialog::arguments(CommandFileDialog::Tool::Zenity, save, "/home/p");
  EXPECT_EQ(zenity, (std::vector<std::string>{"zenity", "--file-selection", "--title=Save",
                                              "--filename=/home/p/my song; rm -rf ~ $(x).json", "--save",
                                              "--file-filter=JSON | *.json", "--file-filter=* | *"}));
  // A name that looks like an option is still a path: it follows the folder.
  save.defaultName = "--help";
  auto kdialog = CommandFileDialog::arguments(CommandFileDialog::Tool::Kdialog, save, "/home/p");
  EXPECT_EQ(kdialog, (std::vector<std::string>{"kdialog", "--getsavefilename", "/home/p/--help", "*.json|JSON"}));
}

TEST(FileFilter, ExtensionsInTheirUsualForms) {
  EXPECT_EQ(openfl::net::FileFilter("JSON", "json").extensions(), std::vector<std::string>{"json"});
  EXPECT_EQ(openfl::net::FileFilter("Charts", "*.json; *.txt").extensions(), (std::vector<std::string>{"json", "txt"}));
  EXPECT_TRUE(openfl::net::FileFilter("Any", "").extensions().empty());
}

// A stand-in for zenity on the PATH: it answers with the path the test asks for, or
// cancels, as the real one does by its exit status.
class FakeZenity : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("vorta-zenity-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // FAKE_LINGER: a helper of the program's outlives it, holding its output open, as a
    // bus or accessibility daemon started by a desktop program can. FAKE_STATUS: it fails.
    for (const char* tool : {"zenity", "kdialog"}) {
      std::ofstream(folder / tool) << "#!/bin/sh\n( exec 2>/dev/null; [ -n \"$FAKE_LINGER\" ] && exec sleep 20 ) &\n"
                                      "[ -n \"$FAKE_STATUS\" ] && exit \"$FAKE_STATUS\"\n"
                                      "[ -n \"$FAKE_ANSWER\" ] || exit 1\necho \"$FAKE_ANSWER\"\n";
      ::chmod((folder / tool).c_str(), 0755);
    }
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);
    ::setenv("VORTA_FILE_DIALOG", "zenity", 1);
  }
  void TearDown() override {
    ::setenv("PATH", oldPath.c_str(), 1);
    ::unsetenv("VORTA_FILE_DIALOG");
    for (const char* name : {"FAKE_ANSWER", "FAKE_LINGER", "FAKE_STATUS"}) ::unsetenv(name);
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  // Delivers answers as frames would, until one event came or a few seconds passed.
  void waitFor(const std::vector<std::string>& log) {
    for (int i = 0; i < 500 && log.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      openfl::net::FileReference::deliverAnswers();
    }
  }
  fs::path folder;
  std::string oldPath;
};

TEST_F(FakeZenity, TheHelpersAnswerComesBackOnTheMainThread) {
  const fs::path target = folder / "out" / "week1.json";
  ::setenv("FAKE_ANSWER", target.c_str(), 1);
  auto file = runtime::make<openfl::net::FileReference>();
  std::vector<std::string> log;
  const auto mainThread = std::this_thread::get_id();
  for (const char* type : {"select", "complete", "cancel", "ioError"})
    file->listen(type, [&](openfl::events::Event& e) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      log.push_back(e.type);
    });
  file->save(runtime::Dynamic("{\n\t\"weekName\": \"x\"\n}"), "week1.json");
  EXPECT_TRUE(log.empty()) << "nothing arrives before the next frame";
  waitFor(log);
  EXPECT_EQ(log, (std::vector<std::string>{"select", "complete"}));
  std::ifstream in(target);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "{\n\t\"weekName\": \"x\"\n}");
  // The helper closed without an answer: a cancel.
  ::unsetenv("FAKE_ANSWER");
  log.clear();
  file->browse();
  waitFor(log);
  EXPECT_EQ(log, std::vector<std::string>{"cancel"});
}

// Both helper programs: the answer is taken when the program ends, even while a helper
// it started still holds its output open; a failing program is an ioError saying so.
TEST_F(FakeZenity, EachHelpersEndIsItsAnswer) {
  for (const char* tool : {"zenity", "kdialog"}) {
    SCOPED_TRACE(tool);
    ::setenv("VORTA_FILE_DIALOG", tool, 1);
    const fs::path target = folder / (std::string(tool) + ".json");
    ::setenv("FAKE_ANSWER", target.c_str(), 1);
    ::setenv("FAKE_LINGER", "1", 1);
    auto file = runtime::make<openfl::net::FileReference>();
    std::vector<std::string> log;
    for (const char* type : {"select", "complete", "cancel", "ioError"})
      file->listen(type, [&](openfl::events::Event& e) {
        std::string line = e.type;
        if (auto* io = dynamic_cast<openfl::events::IOErrorEvent*>(&e)) line += " " + io->text;
        log.push_back(line);
      });
    file->save(runtime::Dynamic("{}"), "a.json");
    waitFor(log);  // a few seconds, far less than the lingering helper's
    EXPECT_EQ(log, (std::vector<std::string>{"select", "complete"}));
    EXPECT_TRUE(fs::exists(target));
    ::unsetenv("FAKE_LINGER");
    ::setenv("FAKE_STATUS", "5", 1);
    log.clear();
    EXPECT_TRUE(file->browse()) << "the first dialog is over";
    waitFor(log);
    EXPECT_EQ(log, std::vector<std::string>{std::string("ioError ") + tool + " ended with status 5"});
    ::unsetenv("FAKE_STATUS");
  }
}

}  // namespace
