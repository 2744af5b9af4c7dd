#pragma once
// Runs a content test inside a fresh copy of a fixture tree from tests/fixtures/ (the
// game reads "assets/", "mods/" and "modsList.txt" relative to the working folder),
// with the content layer's statics reset and the trace lines collected.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/Mods.h"
#include "backend/NoteTypesConfig.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/StageData.h"
#include "backend/WeekData.h"
#include "runtime/Trace.h"

class ContentFolder : public ::testing::Test {
 protected:
  // The fixture tree to copy; "" starts from an empty folder.
  virtual std::string fixture() const { return "content"; }

  void SetUp() override {
    namespace fs = std::filesystem;
    previous_ = fs::current_path();
    root_ = fs::temp_directory_path() /
            ("vorta-content-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    if (!fixture().empty())
      fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests" / "fixtures" / fixture(), root_, fs::copy_options::recursive);
    fs::current_path(root_);
    resetContentState();
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }

  void TearDown() override {
    runtime::setTraceSink({});
    resetContentState();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }

  static void resetContentState() {
    backend::Mods::currentModDirectory.clear();
    backend::Mods::globalMods = backend::Records::stringList({});
    backend::Mods::updatedOnState = false;
    backend::Paths::currentLevel.reset();
    backend::StageData::forceNextDirectory.reset();
    backend::WeekData::weeksList = backend::Records::stringList({});
    backend::WeekData::weeksLoaded.clear();
    backend::Difficulty::list = backend::Records::stringList({});
    backend::NoteTypesConfig::clearNoteTypesData();
    backend::Conductor::set_bpm(100);
    backend::Conductor::bpmChangeMap = runtime::make<backend::Conductor::ChangeMap>();
  }

  static void write(const std::string& path, std::string_view text) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // True when some trace line holds every one of the parts.
  bool traced(std::initializer_list<std::string_view> parts) const {
    for (const auto& line : traces) {
      bool all = true;
      for (auto part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  std::vector<std::string> traces;

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

// The same, starting from an empty folder.
class EmptyFolder : public ContentFolder {
 protected:
  std::string fixture() const override { return ""; }
};
