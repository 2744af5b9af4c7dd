// The modding guide cannot drift from the game: every file it quotes is the example mod's
// file byte for byte, every file of the example mod is quoted, and the mod played through
// play-tool (and its script run by script-tool) prints what the guide says it prints.
#include <SDL_keycode.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "backend/Mods.h"
#include "backend/Records.h"
#include "states/SongMetadata.h"
#include "tests/support/MenuGame.h"
#include "tests/support/PlayFixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSource(VORTA_SOURCE_DIR);
const fs::path kExampleMod = "docs/example-mod";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

const std::vector<std::string>& guide() {
  static const std::vector<std::string> text = lines(readFile(kSource / "docs/MODDING.md"));
  return text;
}

// The blocks fenced as "```lang file=PATH": PATH -> the block's text, each line ending
// in a newline.
std::map<std::string, std::string> quotedFiles() {
  std::map<std::string, std::string> files;
  const std::string mark = " file=";
  for (size_t i = 0; i < guide().size(); ++i) {
    const std::string& open = guide()[i];
    const size_t at = open.find(mark);
    if (!open.starts_with("```") || at == std::string::npos) continue;
    std::string body;
    for (++i; i < guide().size() && guide()[i] != "```"; ++i) body += guide()[i] + "\n";
    files[open.substr(at + mark.size())] = body;
  }
  return files;
}

// The indented lines right after the guide's line that ends with `intro`.
std::vector<std::string> shownAfter(const std::string& intro) {
  std::vector<std::string> shown;
  for (size_t i = 0; i < guide().size(); ++i) {
    if (!guide()[i].ends_with(intro)) continue;
    for (++i; i < guide().size() && (guide()[i].empty() || guide()[i].starts_with("    ")); ++i)
      if (!guide()[i].empty()) shown.push_back(guide()[i].substr(4));
    break;
  }
  return shown;
}

// The text between the first pair of backticks on the guide's line that starts with `start`.
std::string quotedOnLine(const std::string& start) {
  for (const std::string& line : guide()) {
    if (!line.starts_with(start)) continue;
    const size_t open = line.find('`'), close = line.find('`', open + 1);
    if (open != std::string::npos && close != std::string::npos) return line.substr(open + 1, close - open - 1);
  }
  return {};
}

TEST(ModdingGuide, QuotesEveryFileOfTheExampleModExactly) {
  const auto quoted = quotedFiles();
  std::set<std::string> onDisk;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / kExampleMod))
    if (entry.is_regular_file()) onDisk.insert(fs::relative(entry.path(), kSource / kExampleMod).string());
  ASSERT_FALSE(onDisk.empty());
  for (const std::string& file : onDisk) EXPECT_TRUE(quoted.count(file)) << file << " is not quoted in the guide";
  for (const auto& [file, text] : quoted) {
    ASSERT_TRUE(onDisk.count(file)) << "the guide quotes " << file << ", which the example mod does not have";
    EXPECT_EQ(text, readFile(kSource / kExampleMod / file)) << file;
  }
}

class ModdingGuidePlay : public states::testing::PlayFixture {};

TEST_F(ModdingGuidePlay, TheExampleModPrintsWhatTheGuideShows) {
  const std::vector<std::string> shown = shownAfter("Among the trace lines, in this order:");
  ASSERT_GE(shown.size(), 2u);
  const std::string out = playToolRunOf(kExampleMod, "lantern", "lantern");
  if (HasFailure()) return;
  size_t at = 0;
  for (const std::string& line : shown) {
    const size_t found = out.find(line + "\n", at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
    at = found;
  }
  // The result line holds every piece of the guide's abridged one.
  const std::string result = out.substr(out.rfind("\n{") + 1);
  const std::string abridged = quotedOnLine("and the result ends the output:");
  ASSERT_FALSE(abridged.empty());
  size_t from = 0;
  for (size_t cut; from <= abridged.size(); from = cut + 4) {
    cut = abridged.find(",...", from);
    if (cut == std::string::npos) cut = abridged.size();
    const std::string piece = abridged.substr(from, cut - from);
    EXPECT_NE(result.find(piece), std::string::npos) << piece << " not in " << result;
  }
  // The refused write left nothing outside the mods folder.
  EXPECT_FALSE(fs::exists(gameFolder() / "escape.txt"));
}

// The chart is found by its folder, the song's scripts by the chart's song name.
TEST_F(ModdingGuidePlay, TheSongNameNotTheChartFolderPicksTheSongsScripts) {
  const std::string out = playToolRunOf("tests/fixtures/modding-guide/song-field", "songfield", "limitsong");
  if (HasFailure()) return;
  EXPECT_NE(out.find("[debug] a script of the folder the song name picks started"), std::string::npos) << out;
  EXPECT_EQ(out.find("a script beside the chart started"), std::string::npos) << out;
  EXPECT_NE(out.find("\"ended\":true"), std::string::npos) << out;
}

// The road the guide gives: the example mod's week lists its song in the week song list,
// and choosing it there plays the mod's chart on the mod's stage.
class ModdingGuideMenus : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    ownModsBesideTheGamesMod();
    fs::copy(kSource / kExampleMod, folder_ / "mods/lantern", fs::copy_options::recursive);
    states::FreeplayState::curSelected = 0;
    states::FreeplayState::lastDifficultyName = "Normal";
  }
  void TearDown() override {
    states::FreeplayState::destroyFreeplayVocals();
    MenuGame::TearDown();
  }
};

TEST_F(ModdingGuideMenus, TheExampleWeekPutsItsSongInTheWeekSongList) {
  start(runtime::make<states::FreeplayState>());
  auto* list = screen<states::FreeplayState>();
  ASSERT_TRUE(list);
  int lantern = -1;
  for (int i = 0; i < list->songs->length(); ++i)
    if (list->songs->items[i]->songName == "Lantern") lantern = i;
  ASSERT_GE(lantern, 0) << "the week song list has no Lantern";
  EXPECT_EQ(list->songs->items[lantern]->folder, "lantern");
  seconds(1);
  list->changeSelection(lantern - states::FreeplayState::curSelected, false);
  EXPECT_EQ(list->diffText->getText(), "NORMAL");  // the week offers its one chart only
  tap(SDLK_RETURN);
  ASSERT_TRUE(states::PlayState::SONG.asObject()) << "no chart was loaded";
  EXPECT_EQ(backend::Records::text(states::PlayState::SONG, "song"), "Lantern");
  EXPECT_EQ(backend::Records::text(states::PlayState::SONG, "stage"), "lanternhall");
  EXPECT_EQ(backend::Mods::currentModDirectory, "lantern");
}

TEST(ModdingGuide, ScriptToolPrintsWhatTheGuideShows) {
  std::string command;
  for (const std::string& line : guide())
    if (const size_t at = line.find("build/bin/script-tool "); line.starts_with("    ") && at != std::string::npos)
      command = line.substr(at + std::string("build/bin/script-tool ").size());
  ASSERT_FALSE(command.empty());
  const std::string expected = quotedOnLine("prints `");
  ASSERT_FALSE(expected.empty());
  const std::string tool = (fs::read_symlink("/proc/self/exe").parent_path() / "script-tool").string();
  FILE* pipe = popen(("cd " + kSource.string() + " && " + tool + " " + command + " 2>&1").c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
  EXPECT_EQ(out, expected + "\n");
}

}  // namespace
