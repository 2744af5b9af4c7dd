/*
 * Checks sprite-sheet loading end to end: descriptions go in as inline text or temporary files,
 * and the tests look at the frames, quads and trace lines that come out. The pictures are blank
 * bitmaps, since what counts is geometry and not pixels. Quad tests read positions in the
 * untrimmed source box and scale texture coordinates by 32, the default sheet side, to get sheet
 * pixels. Tests that expect complaints put a TraceLog on the stack before loading, because it
 * hears only what is traced during its lifetime.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/graphics/frames/FlxTileFrames.h"
#include "openfl/display/BitmapData.h"
#include "runtime/Trace.h"

namespace {

using flixel::graphics::FlxGraphic;
using flixel::graphics::frames::FlxAtlasFrames;
using flixel::graphics::frames::FlxFrame;
using openfl::display::BitmapData;
using runtime::Dynamic;

// Collects trace lines for the lifetime of the object.
struct TraceLog {
  std::vector<std::string> lines;
  TraceLog() {
    // The sink holds this object's address, so a log must stay where it was built: a copied or
    // moved one would leave the sink writing to the old place.
    runtime::setTraceSink([this](std::string_view l) { lines.emplace_back(l); });
  }
  // Clears the sink so that later traces don't reach a dead object. It does not put back an
  // earlier sink, so two logs must not overlap.
  ~TraceLog() { runtime::setTraceSink({}); }
  bool mentions(const std::string& word) const {
    for (auto& l : lines)
      if (l.find(word) != std::string::npos) return true;
    return false;
  }
};

Dynamic sheet(int w = 32, int h = 32) { return Dynamic(runtime::make<BitmapData>(w, h, true, 0)); }

// The texture pixel a frame-space point of the quad maps to (bilinear over the quad's
// corners is exact for the axis-aligned and quarter-turned rectangles frames make).
void uvAt(const float uv[8], double u, double v, double& su, double& sv) {
  // Corners are stored as x, y pairs: index 0 is top-left, 2 top-right, 6 bottom-left. Stepping
  // from the top-left along two edges reaches the whole quad, so the bottom-right pair at 4 is not
  // needed.
  su = uv[0] + (uv[2] - uv[0]) * u + (uv[6] - uv[0]) * v;
  sv = uv[1] + (uv[3] - uv[1]) * u + (uv[7] - uv[1]) * v;
}

TEST(AtlasFrames, SparrowTrimmedFrameKeepsItsSourceBox) {
  const char* xml = R"(<?xml version="1.0"?>
<TextureAtlas imagePath="sheet.png">
  <SubTexture name="idle0000" x="4" y="8" width="6" height="5" frameX="-2" frameY="-3" frameWidth="10" frameHeight="12"/>
  <SubTexture name="idle0001" x="12" y="0" width="10" height="12"/>
</TextureAtlas>)";
  auto frames = FlxAtlasFrames::fromSparrow(sheet(), xml);
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->numFrames(), 2);
  FlxFrame* trimmed = frames->getByName("idle0000");
  ASSERT_TRUE(trimmed);
  EXPECT_EQ(trimmed->sourceSize->x, 10);
  EXPECT_EQ(trimmed->sourceSize->y, 12);
  // The description gives the source box relative to the trimmed picture, so the offset is its
  // negation: frameX -2 becomes 2.
  EXPECT_EQ(trimmed->offset->x, 2);
  EXPECT_EQ(trimmed->offset->y, 3);
  float pos[8], uv[8];
  ASSERT_TRUE(trimmed->quad(false, false, nullptr, pos, uv));
  // The trimmed pixels sit 2 right and 3 down inside the 10x12 box.
  EXPECT_FLOAT_EQ(pos[0], 2);
  EXPECT_FLOAT_EQ(pos[1], 3);
  // Index 4 is the bottom-right corner: offset plus trimmed size, 2 + 6 = 8 across and 3 + 5 = 8
  // down.
  EXPECT_FLOAT_EQ(pos[4], 8);
  EXPECT_FLOAT_EQ(pos[5], 8);
  EXPECT_FLOAT_EQ(uv[0] * 32, 4);
  EXPECT_FLOAT_EQ(uv[1] * 32, 8);
  // Mirrored, the trimmed rectangle mirrors over the whole source box.
  ASSERT_TRUE(trimmed->quad(true, false, nullptr, pos, uv));
  // Each x becomes 10 - x, so the left edge goes from 2 to 8 and the right edge from 8 to 2. The
  // texture coordinates stay with their corners, which is what turns the picture over.
  EXPECT_FLOAT_EQ(pos[0], 8);
  EXPECT_FLOAT_EQ(pos[2], 2);
  FlxFrame* whole = frames->getByName("idle0001");
  // Without the frame attributes the source box is the rectangle itself and nothing is trimmed.
  EXPECT_EQ(whole->sourceSize->x, 10);
  EXPECT_EQ(whole->offset->x, 0);
}

TEST(AtlasFrames, RotatedFrameTurnsBackToItsOriginalOrientation) {
  // A 6 wide, 4 high picture stored turned a quarter clockwise: 4 wide, 6 high in the
  // sheet at (10, 2). Its top-left pixel is stored at the sheet rectangle's top-right.
  const char* xml = R"(<TextureAtlas>
  <SubTexture name="turned" x="10" y="2" width="4" height="6" rotated="true"/>
  <SubTexture name="turnedTrim" x="0" y="0" width="4" height="6" rotated="true" frameX="-1" frameY="-1" frameWidth="8" frameHeight="6"/>
</TextureAtlas>)";
  auto frames = FlxAtlasFrames::fromSparrow(sheet(), xml);
  ASSERT_TRUE(frames);
  FlxFrame* f = frames->getByName("turned");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->angle, -90);
  // With no frameWidth or frameHeight the source size comes from the stored 4 x 6 rectangle with
  // its sides swapped, as the picture is shown turned back.
  EXPECT_EQ(f->sourceSize->x, 6);
  EXPECT_EQ(f->sourceSize->y, 4);
  float pos[8], uv[8];
  ASSERT_TRUE(f->quad(false, false, nullptr, pos, uv));
  EXPECT_FLOAT_EQ(pos[2], 6);  // shown 6 wide
  EXPECT_FLOAT_EQ(pos[5], 4);  // and 4 high
  double su, sv;
  uvAt(uv, 0, 0, su, sv);  // shown top-left
  // At the shown top-left the stored x is the full width, 4, so the sheet pixel is 10 + 4 = 14.
  EXPECT_NEAR(su * 32, 14, 1e-4);
  EXPECT_NEAR(sv * 32, 2, 1e-4);
  uvAt(uv, 1, 0, su, sv);  // shown top-right: sheet bottom-right
  EXPECT_NEAR(su * 32, 14, 1e-4);
  // Moving 6 to the right in the shown picture moves 6 down in the sheet: 2 + 6 = 8.
  EXPECT_NEAR(sv * 32, 8, 1e-4);
  uvAt(uv, 0, 1, su, sv);  // shown bottom-left: sheet top-left
  // Moving 4 down in the shown picture moves 4 to the left in the sheet: 14 - 4 = 10.
  EXPECT_NEAR(su * 32, 10, 1e-4);
  EXPECT_NEAR(sv * 32, 2, 1e-4);

  FlxFrame* t = frames->getByName("turnedTrim");
  ASSERT_TRUE(t);
  // Given frame sizes are already in the shown orientation, so 8 x 6 is not swapped, unlike the
  // stored width and height.
  EXPECT_EQ(t->sourceSize->x, 8);
  EXPECT_EQ(t->sourceSize->y, 6);
  ASSERT_TRUE(t->quad(false, false, nullptr, pos, uv));
  EXPECT_FLOAT_EQ(pos[0], 1);
  // Offset 1 plus the shown width 6 is 7; below, offset 1 plus the shown height 4 is 5.
  EXPECT_FLOAT_EQ(pos[2], 7);
  EXPECT_FLOAT_EQ(pos[5], 5);
}

TEST(AtlasFrames, BadEntriesAreSkippedWithATraceAndTheRestLoads) {
  TraceLog log;
  const char* xml = R"(<TextureAtlas>
  <SubTexture name="noX" y="0" width="4" height="4"/>
  <SubTexture x="0" y="0" width="4" height="4"/>
  <SubTexture name="good" x="0" y="0" width="4" height="4"/>
  <SubTexture name="good" x="8" y="8" width="2" height="2"/>
</TextureAtlas>)";
  auto frames = FlxAtlasFrames::fromSparrow(sheet(), xml);
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->numFrames(), 1);  // a repeated name keeps its first frame
  // The two entries named "good" differ in width, 4 and 2, so this tells which one was kept.
  EXPECT_EQ(frames->getByName("good")->frame->width, 4);
  EXPECT_TRUE(log.mentions("lacks"));
}

// A place or size that is no number reads as 0, as before, and the sheet's file is named
// once with the first such frame and how many there are.
TEST(AtlasFrames, PlacesAndSizesThatAreNotNumbersAreToldOnceWithTheFile) {
  auto dir = std::filesystem::temp_directory_path() / "vorta-atlas-numbers";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* what;
    const char* attributes;
    const char* quoted;
  };
  // Two frames in a file carry the same bad attributes. The quoted text is the part of the trace
  // that names the first of them and its raw value.
  const Case cases[] = {
      {"x as a word", R"(x="left" y="0" width="4" height="4")", R"("a" x="left")"},
      {"a width with a unit", R"(x="0" y="0" width="4px" height="4")", R"("a" width="4px")"},
      {"an empty height", R"(x="0" y="0" width="4" height="")", R"("a" height="")"},
      {"a trimmed size that is no number", R"(x="0" y="0" width="4" height="4" frameX="0" frameY="0"
          frameWidth="wide" frameHeight="4")", R"("a" frameWidth="wide")"},
  };
  int run = 0;
  for (const Case& c : cases) {
    const std::string xmlPath = (dir / ("sheet" + std::to_string(++run) + ".xml")).string();
    // The unnamed stream closes at the end of this statement, so the file is complete before it is
    // read. Frame "c" has blanks around a fraction, " 1.5 ", which is a valid number and must not
    // be counted.
    std::ofstream(xmlPath) << "<TextureAtlas><SubTexture name=\"a\" " << c.attributes
                           << "/><SubTexture name=\"b\" " << c.attributes
                           << "/><SubTexture name=\"c\" x=\" 1.5 \" y=\"2\" width=\"3\" height=\"4\"/></TextureAtlas>";
    TraceLog log;
    auto frames = FlxAtlasFrames::fromSparrow(sheet(), xmlPath);
    ASSERT_TRUE(frames) << c.what;
    EXPECT_EQ(frames->numFrames(), 3) << c.what;  // every frame is still there
    // Two damaged frames must still give a single line, with the count inside it.
    ASSERT_EQ(log.lines.size(), 1u) << c.what;
    EXPECT_EQ(log.lines[0], "Damaged file " + xmlPath +
                                ": 2 SubTextures have a place or size that is not a number (the first: " + c.quoted +
                                "); read as 0")
        << c.what;
  }
  std::filesystem::remove_all(dir);
}

TEST(AtlasFrames, UnreadableDescriptionsGiveAnEmptySetNotACrash) {
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {
      {"broken xml", "<TextureAtlas><SubTexture name=\"a\""},
      {"no atlas element", "<Other/>"},
      {"empty text", ""},
      {"missing description file", "/no/such/folder/sheet.xml"},
  };
  for (const Case& c : cases) {
    TraceLog log;
    // The picture is good in these cases, so the result is a set with no frames; null is kept for
    // a picture that cannot be had.
    auto frames = FlxAtlasFrames::fromSparrow(sheet(), c.text);
    ASSERT_TRUE(frames) << c.what;
    EXPECT_EQ(frames->numFrames(), 0) << c.what;
    EXPECT_FALSE(log.lines.empty()) << c.what;
  }
}

TEST(AtlasFrames, MissingOrCorruptPicturesGiveNull) {
  auto dir = std::filesystem::temp_directory_path() / "vorta-atlas-test";
  std::filesystem::create_directories(dir);
  const std::string corrupt = (dir / "corrupt.png").string();
  // This file exists but cannot be decoded, which is a different failure from the missing path
  // tested beside it.
  std::ofstream(corrupt) << "\x89PNG this is not a picture";
  for (const std::string& path : {std::string("/no/such/sheet.png"), corrupt}) {
    TraceLog log;
    EXPECT_FALSE(FlxAtlasFrames::fromSparrow(Dynamic(path), "<TextureAtlas/>")) << path;
    EXPECT_FALSE(FlxAtlasFrames::fromSpriteSheetPacker(Dynamic(path), "a = 0 0 1 1")) << path;
    // One log spans both readers, so this shows that the path was named at least once, not that
    // both readers named it.
    EXPECT_TRUE(log.mentions(path)) << path;
  }
  std::filesystem::remove_all(dir);
}

TEST(AtlasFrames, SparrowDescriptionReadFromAFile) {
  auto dir = std::filesystem::temp_directory_path() / "vorta-atlas-file";
  std::filesystem::create_directories(dir);
  const std::string xmlPath = (dir / "sheet.xml").string();
  std::ofstream(xmlPath)
      << "<TextureAtlas><SubTexture name=\"a0\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/></TextureAtlas>";
  auto frames = FlxAtlasFrames::fromSparrow(sheet(), xmlPath);
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->numFrames(), 1);
  // A y of 2 could only come from the file's content, as the path itself holds no entries.
  EXPECT_EQ(frames->getByName("a0")->frame->y, 2);
  std::filesystem::remove_all(dir);
}

TEST(AtlasFrames, PackerTextListsOneFramePerLine) {
  TraceLog log;
  // The text mixes a CRLF ending, a blank line, a name with a space in it, and "=" with and
  // without blanks around it. The blank line is passed over without counting as bad; the line
  // without "=" and the one with three numbers are the two that count.
  auto frames = FlxAtlasFrames::fromSpriteSheetPacker(sheet(),
                                                      "arrow left = 0 0 8 8\r\n\nno equals sign\n"
                                                      "short = 1 2 3\narrow down=8 0 8 4\n");
  ASSERT_TRUE(frames);
  ASSERT_EQ(frames->numFrames(), 2);
  FlxFrame* down = frames->getByName("arrow down");
  ASSERT_TRUE(down);
  EXPECT_EQ(down->frame->x, 8);
  EXPECT_EQ(down->frame->height, 4);
  EXPECT_TRUE(frames->exists("arrow left"));
  // The two bad lines are told in one line, not one each: a junk file has thousands.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.mentions("2 lines are not")) << log.lines[0];
}

TEST(AtlasFrames, ASheetIsReadOnceForItsGraphic) {
  const char* xml = "<TextureAtlas><SubTexture name=\"n0\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/></TextureAtlas>";
  // The graphic is passed in directly, so both loads below share one picture and can share its
  // frames.
  auto graphic = FlxGraphic::fromBitmapData(runtime::make<BitmapData>(8, 8, true, 0), false, "atlas-once");
  auto a = FlxAtlasFrames::fromSparrow(Dynamic(graphic), xml);
  auto b = FlxAtlasFrames::fromSparrow(Dynamic(graphic), xml);
  // The same graphic with the same text gives back the very same object, so a change made through
  // one holder is seen by the other.
  EXPECT_EQ(a.get(), b.get());
  // Another description of the same picture is its own set.
  auto c = FlxAtlasFrames::fromSparrow(Dynamic(graphic), "<TextureAtlas/>");
  EXPECT_NE(c.get(), a.get());
  EXPECT_EQ(c->numFrames(), 0);
  // Destroying the graphic must also end the reuse of its sets, even when a new graphic takes the
  // same key.
  graphic->destroy();
  auto fresh = FlxGraphic::fromBitmapData(runtime::make<BitmapData>(8, 8, true, 0), false, "atlas-once");
  auto d = FlxAtlasFrames::fromSparrow(Dynamic(fresh), xml);
  // The old set is still held by a, so its address cannot be reused and differing pointers do
  // prove a new set.
  EXPECT_NE(d.get(), a.get());
  EXPECT_EQ(d->parent.get(), fresh.get());
}

TEST(AtlasFrames, GridCutsWholeCellsLeftToRightTopToBottom) {
  auto g = FlxGraphic::fromBitmapData(runtime::make<BitmapData>(10, 7, true, 0), true);
  auto tiles = flixel::graphics::frames::FlxTileFrames::fromGraphic(g, 4, 3);
  ASSERT_TRUE(tiles);
  // 10 / 4 = 2 columns, 7 / 3 = 2 rows; the partial cells are dropped.
  ASSERT_EQ(tiles->numFrames(), 4);
  // Frames run along a row first: index 1 is the second cell of the top row, at x 4, and index 2
  // opens the second row, at y 3.
  EXPECT_EQ(tiles->getByIndex(1)->frame->x, 4);
  EXPECT_EQ(tiles->getByIndex(2)->frame->y, 3);
}

}  // namespace
