/*
 * Bakes small atlas folders and checks the names, sizes and pixels of the frames, along with the
 * traces left when a folder or a frame is turned down. The "broken" and "edge" folders are written
 * by the tests themselves and borrow the sheet of "atlasGuy". All but the last test call construct
 * directly; that one reaches the atlas through a Character.
 */
#include "animateatlas/AtlasFrameMaker.h"

#include <gtest/gtest.h>

#include "objects/Character.h"
#include "tests/support/GameplayFixture.h"

namespace {

using animateatlas::AtlasFrameMaker;
using runtime::Dynamic;

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class AtlasBaking : public objects::testing::GameplayFolder {};

TEST_F(AtlasBaking, FramesAreNamedByLabelAndIndexAndSizedToTheDrawing) {
  auto frames = AtlasFrameMaker::construct("atlasGuy");
  ASSERT_TRUE(frames);
  std::vector<std::string> names;
  for (auto& f : frames->frames->items) names.push_back(f->name);
  // The index starts again at 0 with each label.
  EXPECT_EQ(names, (std::vector<std::string>{"idle0", "idle1", "idle2", "sing0", "sing1"}));
  EXPECT_TRUE(traced({"Creating: [idle,sing]"}));

  auto* idle = frames->getByName("idle0");
  // The body at (10, 20) and the arm turned back over (0..20, 0..10): a 20 x 30 box from
  // the origin.
  EXPECT_EQ(idle->frame->width, 20);
  EXPECT_EQ(idle->frame->height, 30);
  EXPECT_EQ(idle->sourceSize->x, 20);
  auto* pixels = idle->parent->bitmap.get();
  EXPECT_EQ(pixels->getPixel32(15, 25), 0xFFFF0000u);  // body
  EXPECT_EQ(pixels->getPixel32(5, 5), 0xFF00FF00u);    // arm
  // Below the arm and left of the body, so the transparent fill the bitmap was made with still
  // shows.
  EXPECT_EQ(pixels->getPixel32(5, 25), 0u);            // nothing there
  auto* sing = frames->getByName("sing1");
  // The 10 x 10 body doubles to 20 x 20, and from (30, 20) it reaches (50, 40). The pixel read at
  // (45, 35) lies inside it.
  EXPECT_EQ(sing->frame->width, 50);  // body scaled twice at (30, 20)
  EXPECT_EQ(sing->frame->height, 40);
  EXPECT_EQ(sing->parent->bitmap->getPixel32(45, 35), 0xFFFF0000u);
}

TEST_F(AtlasBaking, LabelListsPickAndRepeatedLabelsKeepTheFirstSet) {
  // The second "sing" bakes the same two names again and is dropped, and "nothing" matches no
  // label, which leaves two frames.
  auto only = AtlasFrameMaker::construct("atlasGuy", std::vector<std::string>{"sing", "sing", "nothing"});
  ASSERT_TRUE(only);
  EXPECT_EQ(only->numFrames(), 2);
  EXPECT_EQ(only->frames->items[0]->name, "sing0");
}

TEST_F(AtlasBaking, RefusedAndBrokenFoldersGiveNothing) {
  EXPECT_FALSE(AtlasFrameMaker::construct("atlasOld"));
  EXPECT_TRUE(traced({"Only Spritemaps made with Adobe Animate 2018 are supported"}));
  EXPECT_FALSE(AtlasFrameMaker::construct("noSuchAtlas"));
  // The JSON is well formed but holds no timeline. With all three files in place, construct gets
  // past its check for missing ones and fails by an exception, which the trace below confirms.
  write("assets/shared/images/broken/Animation.json", R"({"ANIMATION": {"SYMBOL_name": "x"}})");
  write("assets/shared/images/broken/spritemap.json", "{}");
  std::filesystem::copy("assets/shared/images/atlasGuy/spritemap.png", "assets/shared/images/broken/spritemap.png");
  EXPECT_FALSE(AtlasFrameMaker::construct("broken"));
  EXPECT_TRUE(traced({"broken", "could not be read"}));
}

TEST_F(AtlasBaking, FramesThatDrawNothingInTheirBoxAreLeftOutWithATrace) {
  // m30 shifts in x: the 10-wide body then spans -50 to -40, wholly left of the bitmap.
  const std::string matrix = R"({"m00": 1, "m01": 0, "m10": 0, "m11": 1, "m30": -50, "m31": 0})";
  // The two frames come out empty in different ways. "off" draws a picture outside the box, while
  // "lost" names a sprite the sheet does not have, so no picture is drawn and the extent is (0,
  // 0).
  write("assets/shared/images/edge/Animation.json",
        R"({"ANIMATION": {"SYMBOL_name": "edge", "TIMELINE": {"LAYERS": [{"Layer_name": "l", "Frames": [
            {"index": 0, "duration": 1, "name": "off", "elements": [{"SYMBOL_Instance": {"SYMBOL_name": "body",
              "symbolType": "graphic", "Matrix3D": )" +
            matrix + R"(}}]},
            {"index": 1, "duration": 1, "name": "lost", "elements": [{"ATLAS_SPRITE_instance":
              {"name": "nope", "Position": {"x": 0, "y": 0}}}]}]}]}},
          "SYMBOL_DICTIONARY": {"Symbols": [{"SYMBOL_name": "body", "TIMELINE": {"LAYERS": [{"Layer_name": "l",
            "Frames": [{"index": 0, "duration": 1, "elements": [{"ATLAS_SPRITE_instance":
              {"name": "0", "Position": {"x": 0, "y": 0}}}]}]}]}}]}})");
  write("assets/shared/images/edge/spritemap.json", read("assets/shared/images/atlasGuy/spritemap.json"));
  std::filesystem::copy("assets/shared/images/atlasGuy/spritemap.png", "assets/shared/images/edge/spritemap.png");
  auto frames = AtlasFrameMaker::construct("edge");
  // An atlas that was read but gave no usable frame yields an empty collection; null is kept for
  // folders that fail.
  ASSERT_TRUE(frames);
  EXPECT_EQ(frames->numFrames(), 0);
  EXPECT_TRUE(traced({"frame 0", "\"off\"", "left out"}));
  EXPECT_TRUE(traced({"no sprite named \"nope\""}));
}

TEST_F(AtlasBaking, CharactersAnimateAtlasFramesByLabel) {
  // Here "name" is the atlas label and "anim" the character's own name for it, so "singLEFT"
  // collects sing0 and sing1.
  write("assets/characters/atlas-guy.json", R"({"image": "atlasGuy", "scale": 1,
    "animations": [{"anim": "idle", "name": "idle", "fps": 12, "loop": false},
                   {"anim": "singLEFT", "name": "sing", "fps": 12, "loop": false}]})");
  auto guy = runtime::make<objects::Character>(0, 0, "atlas-guy");
  // An ASSERT, because the lines below dereference the animation.
  ASSERT_NE(guy->animation->getByName("idle"), nullptr);
  EXPECT_EQ(guy->animation->getByName("idle")->numFrames(), 3);
  EXPECT_EQ(guy->animation->getByName("singLEFT")->numFrames(), 2);
  // Nothing has been played by hand, so the character starts in "idle" by itself.
  EXPECT_EQ(guy->animation->getName(), "idle");
}

}  // namespace
