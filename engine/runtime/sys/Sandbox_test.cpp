#include "runtime/sys/Sandbox.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "runtime/ScriptError.h"
#include "runtime/WorkBudget.h"
#include "tests/runtime/SandboxFolder.h"

namespace {

namespace fs = std::filesystem;
using runtime::sys::RegularFile;
using runtime::sys::Sandbox;

// The game folder with a mod holding links of every kind, and a folder beside it that
// stands for the rest of the machine.
class SandboxCheck : public runtime::testing::SandboxFolder {
 protected:
  void SetUp() override {
    SandboxFolder::SetUp();
    outside_ = root_.parent_path() / (root_.filename().string() + "-outside");
    fs::remove_all(outside_);
    fs::create_directories(outside_ / "dir");
    std::ofstream(outside_ / "secret.txt") << "secret";
    write("mods/m/own.txt", "own");
    write("assets/a.txt", "asset");
    fs::create_symlink(outside_ / "secret.txt", root_ / "mods/m/out.txt");
    fs::create_directory_symlink(outside_ / "dir", root_ / "mods/m/outDir");
    fs::create_symlink(outside_ / "created.txt", root_ / "mods/m/dangling.txt");
    fs::create_symlink("../../../" + outside_.filename().string() + "/secret.txt", root_ / "mods/m/relOut.txt");
    fs::create_symlink("own.txt", root_ / "mods/m/alias.txt");
    fs::create_directory_symlink(root_ / "mods/m", root_ / "mods/mLink");
    fs::create_symlink("loop2", root_ / "mods/m/loop1");
    fs::create_symlink("loop1", root_ / "mods/m/loop2");
  }
  void TearDown() override {
    fs::remove_all(outside_);
    SandboxFolder::TearDown();
  }
  static std::string refusal(bool write, const std::string& path) {
    try {
      write ? Sandbox::checkWrite(path, "test") : Sandbox::checkRead(path, "test");
    } catch (const runtime::ScriptError& e) {
      return e.what();
    }
    return "";
  }
  fs::path outside_;
};

TEST_F(SandboxCheck, ReadsStayInTheGameFolderAndWritesInItsModsFolder) {
  struct Case {
    std::string path;
    bool read, write;
  };
  const Case cases[] = {
      {"mods/m/own.txt", true, true},
      {at("mods/m/own.txt"), true, true},  // absolute, resolving inside
      {"mods/m/new.txt", true, true},      // a missing name: its folder is judged
      {"mods/m/missing/deeper/new.txt", true, true},
      {"mods/m/../m/own.txt", true, true},
      {"mods/mLink/own.txt", true, true},  // a link to a folder inside
      {"mods/m/alias.txt", true, false},   // a link as the final name is not written through
      {"assets/a.txt", true, false},
      {"next-to-the-program", true, false},
      {"mods", true, false},
      {".", true, false},
      {"mods/m/out.txt", false, false},
      {"mods/m/relOut.txt", false, false},
      {"mods/m/outDir/x.txt", false, false},
      {"mods/m/dangling.txt", false, false},  // would create its target outside
      {"mods/m/missing/../../../../x", false, false},
      {"../x", false, false},
      {(outside_ / "secret.txt").string(), false, false},
      {"/etc/hostname", false, false},
      {"mods/m/loop1", false, false},
      {"", false, false},
      {std::string("mods/m/a\0b", 10), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal(false, c.path).empty(), c.read) << "read " << c.path << ": " << refusal(false, c.path);
    EXPECT_EQ(refusal(true, c.path).empty(), c.write) << "write " << c.path << ": " << refusal(true, c.path);
  }
  EXPECT_NE(refusal(true, "mods/m/alias.txt").find("link"), std::string::npos);
  EXPECT_NE(refusal(false, "/etc/hostname").find("test: refused \"/etc/hostname\""), std::string::npos);
  EXPECT_FALSE(fs::exists(outside_ / "created.txt"));
}

TEST_F(SandboxCheck, TheResolvedPathIsTheRealPlaceTakenFromTheRoot) {
  EXPECT_EQ(Sandbox::checkRead("mods/mLink/own.txt", "t"), root_ / "mods/m/own.txt");
  EXPECT_EQ(Sandbox::checkWrite("mods/mLink/missing/../new.txt", "t"), root_ / "mods/m/new.txt");
  // Relative paths belong to the game folder even when the process works elsewhere.
  const fs::path cwd = fs::current_path();
  fs::current_path(outside_);
  EXPECT_EQ(Sandbox::checkRead("mods/m/own.txt", "t"), root_ / "mods/m/own.txt");
  EXPECT_EQ(Sandbox::checkRead("secret.txt", "t"), root_ / "secret.txt");
  fs::current_path(cwd);
}

TEST_F(SandboxCheck, LinkedContentFoldersOfTheGameItselfAreRead) {
  // An install may share its assets through a link; links below it are still judged.
  fs::remove_all(root_ / "assets");
  fs::create_directories(outside_ / "shared-assets");
  fs::create_directory_symlink(outside_ / "shared-assets", root_ / "assets");
  EXPECT_EQ(refusal(false, "assets/x.png"), "");
  EXPECT_NE(refusal(true, "assets/x.png"), "");
  EXPECT_NE(refusal(false, (outside_ / "secret.txt").string()), "");
}

TEST_F(SandboxCheck, AnEmptyRootLiftsTheLimit) {
  Sandbox::setRoot("");
  EXPECT_EQ(Sandbox::checkWrite((outside_ / "tool.txt").string(), "t"), outside_ / "tool.txt");
  EXPECT_EQ(Sandbox::checkRead((outside_ / "secret.txt").string(), "t"), outside_ / "secret.txt");
}

TEST_F(SandboxCheck, ScriptReadsRefuseHardLinksInModsPipesAndLinksOut) {
  // A hard link looks like the mod's own file; its content lies wherever it was made.
  fs::create_hard_link(outside_ / "secret.txt", root_ / "mods/m/hard.txt");
  write("assets/shared.txt", "shared");
  fs::create_hard_link(root_ / "assets/shared.txt", root_ / "assets/shared-again.txt");
  ASSERT_EQ(::mkfifo((root_ / "mods/m/pipe.txt").c_str(), 0600), 0);
  fs::create_directories(root_ / "mods/m/folder.txt");
  const std::pair<std::string, const char*> refused[] = {
      {"mods/m/hard.txt", "hard link"},
      {"mods/m/out.txt", "inside the game folder"},
      {"mods/m/pipe.txt", "named pipe"},
      {"mods/m/folder.txt", "folder"},
      {"mods/m/missing.txt", "No such file"},
  };
  for (const auto& [path, why] : refused) {
    std::string error;
    try {
      Sandbox::readText(path, "test");
    } catch (const runtime::ScriptError& e) {
      error = e.what();
    }
    EXPECT_NE(error.find("test: refused \"" + path + "\""), std::string::npos) << path << ": " << error;
    EXPECT_NE(error.find(why), std::string::npos) << path << ": " << error;
  }
  // The game's own files may share their bytes; a mod's own file and a link to it read.
  EXPECT_EQ(Sandbox::readText("assets/shared-again.txt", "test"), "shared");
  EXPECT_EQ(Sandbox::readText("mods/m/alias.txt", "test"), "own");
  EXPECT_THROW(Sandbox::readText("mods/m/own.txt", "test", 2), runtime::ScriptError);
}

}  // namespace

namespace {

// Whatever code opens a file while a script call runs, the file is judged where it lies;
// outside a call the game opens what it likes.
TEST_F(SandboxCheck, EveryFileOpenedDuringAScriptCallIsJudgedOnItsDescriptor) {
  fs::create_hard_link(outside_ / "secret.txt", root_ / "mods/m/hard.txt");
  write("mods/m/big.txt", "b");
  fs::resize_file(root_ / "mods/m/big.txt", RegularFile::kMediaLimit + 1);
  const std::pair<std::string, const char*> cases[] = {
      {at("mods/m/own.txt"), nullptr},
      {at("assets/a.txt"), nullptr},
      {at("mods/m/alias.txt"), nullptr},
      {(outside_ / "secret.txt").string(), "scripts may only read inside the game folder"},
      {at("mods/m/out.txt"), "scripts may only read inside the game folder"},
      {at("mods/m/relOut.txt"), "scripts may only read inside the game folder"},
      {at("mods/m/hard.txt"), "it is a hard link (2 names)"},
      {at("mods/m/big.txt"), "too large to read"},
  };
  const std::string script = "m.lua", hook = "onCreate";
  {
    const runtime::WorkBudget::Call call(script, hook);
    for (const auto& [path, why] : cases) {
      RegularFile file(path);
      if (!why) {
        EXPECT_TRUE(file.ok()) << path << ": " << file.error();
        continue;
      }
      EXPECT_FALSE(file.ok()) << path;
      EXPECT_NE(file.refusal().find(why), std::string::npos) << path << ": " << file.refusal();
      EXPECT_NE(file.error().find("refused \"" + path + "\""), std::string::npos) << file.error();
    }
    // The game's own store may hold a place outside open for its own reads, for as long
    // as it opens them.
    {
      const Sandbox::GameOwned own(outside_ / "secret.txt");
      EXPECT_EQ(RegularFile((outside_ / "secret.txt").string()).readAll(), "secret");
      EXPECT_FALSE(RegularFile((outside_ / "dir").string()).ok());
    }
    EXPECT_FALSE(RegularFile((outside_ / "secret.txt").string()).ok());
  }
  // Outside a script call nothing changes.
  EXPECT_EQ(RegularFile((outside_ / "secret.txt").string()).readAll(), "secret");
  EXPECT_EQ(RegularFile(at("mods/m/hard.txt")).readAll(), "secret");
}

}  // namespace
