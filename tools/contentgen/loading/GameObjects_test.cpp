// The generated sheets as the gameplay objects load them: every animation a character file
// names finds its frames, and notes, sustain pieces and receptors find theirs in the note
// sheet, so nothing falls back to a placeholder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/Paths.h"
#include "objects/Character.h"
#include "objects/NoteBatch.h"
#include "states/editors/CharacterEditorState.h"
#include "tests/support/GameplayFixture.h"
#include "objects/HealthIcon.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "objects/StrumNote.h"

namespace {

namespace fs = std::filesystem;

class GeneratedObjects : public objects::testing::GameplayFolder {
 protected:
  std::string fixture() const override { return ""; }
  void SetUp() override {
    GameplayFolder::SetUp();
    for (const char* tree : {"assets", "mods"}) fs::create_directory_symlink(fs::path(VORTA_GAME_DIR) / tree, tree);
  }
};

// No game content may make the game trace a missing frame.
bool missingFrame(const std::vector<std::string>& traces) {
  for (const auto& t : traces)
    if (t.find("no frames start with") != std::string::npos || t.find(" has no ") != std::string::npos) {
      ADD_FAILURE() << t;
      return true;
    }
  return false;
}

TEST_F(GeneratedObjects, CharactersFindEveryAnimationTheirFilesName) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(fs::path(VORTA_GAME_DIR) / "assets/characters"))
    names.push_back(e.path().stem().string());
  ASSERT_GE(names.size(), 9u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    std::ifstream in(fs::path(VORTA_GAME_DIR) / "assets/characters" / (name + ".json"));
    const auto file = nlohmann::json::parse(in);
    auto ch = runtime::make<objects::Character>(0, 0, name, name.rfind("bf", 0) == 0);
    EXPECT_EQ(ch->imageFile, file["image"].get<std::string>());
    for (const auto& a : file["animations"]) {
      const std::string anim = a["anim"];
      const auto* found = ch->animation->getByName(anim);
      ASSERT_NE(found, nullptr) << anim;
      EXPECT_GT(found->numFrames(), 0) << anim;
    }
    if (name == "bf") {
      EXPECT_TRUE(ch->hasMissAnimations);
    }
    if (name == "gf" || name == "gf-pixel") {
      EXPECT_TRUE(ch->danceIdle);
    }
    // The pixel cast is drawn small and blown up without smoothing.
    if (name.find("pixel") != std::string::npos || name.rfind("dovrin", 0) == 0) {
      EXPECT_EQ(file["scale"].get<double>(), 6) << name;
      EXPECT_TRUE(file["no_antialiasing"].get<bool>()) << name;
    }
  }
  EXPECT_FALSE(missingFrame(traces));
}

// "Load Template" in the character editor shows a character of the game's own sheet, with
// every animation the template lists.
TEST_F(GeneratedObjects, TheCharacterEditorsTemplateFindsItsSheet) {
  const auto file = nlohmann::json::parse(states::editors::CharacterEditorState::TemplateCharacter);
  const std::string image = file["image"];
  auto frames = runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(
      backend::Paths::getSparrowAtlas(image).as<flixel::graphics::frames::FlxFramesCollection>());
  ASSERT_TRUE(frames) << image;
  ASSERT_EQ(file["animations"].size(), 5u);
  for (const auto& a : file["animations"])
    EXPECT_TRUE(objects::NoteBatch::hasFramePrefix(frames.get(), a["name"].get<std::string>())) << a["name"];
}

TEST_F(GeneratedObjects, NotesSustainsAndReceptorsFindTheirFrames) {
  const char* colours[] = {"purple", "blue", "green", "red"};
  for (int lane = 0; lane < 4; ++lane) {
    SCOPED_TRACE(lane);
    auto head = runtime::make<objects::Note>(0, lane);
    EXPECT_TRUE(head->animation->exists(std::string(colours[lane]) + "Scroll"));
    auto hold = runtime::make<objects::Note>(100, lane, head.get(), true);
    EXPECT_TRUE(hold->animation->exists(std::string(colours[lane]) + "holdend"));
    EXPECT_TRUE(hold->animation->exists(std::string(colours[lane]) + "hold"));
    auto strum = runtime::make<objects::StrumNote>(0, 0, lane, 1);
    for (const char* anim : {"static", "pressed", "confirm"}) {
      const auto* found = strum->animation->getByName(anim);
      EXPECT_TRUE(found && found->numFrames() > 0) << anim;
    }
    // A note and its sustain hold each other; destroying them lets both go.
    hold->destroy();
    head->destroy();
    strum->destroy();
  }
  EXPECT_FALSE(missingFrame(traces));
}

TEST_F(GeneratedObjects, HealthIconsOfTheCastAreTheirOwn) {
  for (const std::string name : {"bf", "dad", "gf", "face"}) {
    auto icon = runtime::make<objects::HealthIcon>(name);
    EXPECT_EQ(icon->getCharacter(), name);
    // Two faces side by side: normal and losing.
    EXPECT_EQ(icon->animation->getByName(name)->numFrames(), 2) << name;
  }
}

// Both splash skins, the default and the one the visuals menu lists, give every lane its
// two variants and come with their configuration text.
TEST_F(GeneratedObjects, SplashSkinsGiveEveryLaneTwoVariants) {
  for (const std::string skin : {"noteSplashes/noteSplashes", "noteSplashes/noteSplashes-electric"}) {
    SCOPED_TRACE(skin);
    auto splash = runtime::make<objects::NoteSplash>();
    const runtime::Dynamic config = splash->loadAnims(skin);
    EXPECT_FALSE(config.isNull()) << "no configuration text";
    EXPECT_EQ(splash->maxAnims, 2);
    for (int lane = 0; lane < 4; ++lane)
      for (int variant = 1; variant <= 2; ++variant)
        EXPECT_TRUE(splash->animation->exists("note" + std::to_string(lane) + "-" + std::to_string(variant)))
            << lane << " " << variant;
    splash->destroy();
  }
  // Counting the variants asks for one past the last; that probe is no missing frame.
  EXPECT_FALSE(missingFrame(traces));
}

}  // namespace
