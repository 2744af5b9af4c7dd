#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "openfl/display/BitmapData.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"
#include "openfl/render/Pixel.h"
#include "openfl/render/PngCodec.h"
#include "runtime/Trace.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using openfl::display::BitmapData;
using openfl::geom::Rectangle;

TEST(BitmapData, PixelsReadBackAsStraightColourWithinRounding) {
  BitmapData b(4, 4, true, 0);
  struct Case {
    uint32_t argb;
  } cases[] = {{0xFFFF8000}, {0x80FF0000}, {0x10204080}, {0x00000000}, {0x01FFFFFF}};
  for (const Case& c : cases) {
    b.setPixel32(1, 1, c.argb);
    const uint32_t got = b.getPixel32(1, 1);
    EXPECT_EQ(got >> 24, c.argb >> 24) << std::hex << c.argb;
    // Premultiplied storage loses colour precision as alpha falls.
    const int tolerance = (c.argb >> 24) == 0 ? 255 : 255 / int(c.argb >> 24) + 1;
    for (int shift : {16, 8, 0})
      EXPECT_NEAR(int(got >> shift & 0xFF), int(c.argb >> shift & 0xFF), tolerance) << std::hex << c.argb;
  }
}

TEST(BitmapData, OutOfRangeAndOpaqueBitmaps) {
  BitmapData b(3, 3, false, 0x00112233);
  EXPECT_EQ(b.getPixel32(0, 0), 0xFF112233u);  // opaque bitmaps ignore alpha
  b.setPixel32(1, 1, 0x00445566);
  EXPECT_EQ(b.getPixel32(1, 1), 0xFF445566u);
  b.setPixel32(-1, 0, 0xFFFFFFFF);
  b.setPixel32(3, 0, 0xFFFFFFFF);
  EXPECT_EQ(b.getPixel32(-1, 0), 0u);
  EXPECT_EQ(b.getPixel32(0, 3), 0u);
  BitmapData huge(100000, 2);  // refused, not allocated
  EXPECT_EQ(huge.width(), 0);
  EXPECT_EQ(huge.getPixel32(0, 0), 0u);
}

TEST(BitmapData, FillRectIsClippedToTheBitmap) {
  BitmapData b(4, 4, true, 0);
  b.fillRect(Rectangle(2, 2, 10, 10), 0xFF00FF00);
  EXPECT_EQ(b.getPixel32(1, 1), 0u);
  EXPECT_EQ(b.getPixel32(3, 3), 0xFF00FF00u);
  b.fillRect(Rectangle(-5, -5, 6, 6), 0xFFFF0000);
  EXPECT_EQ(b.getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(b.getPixel32(1, 1), 0u);
  const uint64_t v = b.version();
  b.fillRect(Rectangle(10, 10, 5, 5), 0xFFFFFFFF);  // outside: nothing changes
  EXPECT_EQ(b.version(), v);
}

TEST(BitmapData, DrawCompositesThroughMatrixAndColourTransform) {
  auto src = runtime::make<BitmapData>(2, 2, true, 0xFFFF0000);
  BitmapData dst(8, 8, true, 0xFF0000FF);
  openfl::geom::Matrix m;
  m.scale(2, 2);
  m.translate(4, 0);
  dst.draw(*src, &m);
  EXPECT_EQ(dst.getPixel32(3, 0), 0xFF0000FFu);
  EXPECT_EQ(dst.getPixel32(4, 0), 0xFFFF0000u);
  EXPECT_EQ(dst.getPixel32(7, 3), 0xFFFF0000u);
  EXPECT_EQ(dst.getPixel32(7, 4), 0xFF0000FFu);
  // Half transparent through the colour transform: red over blue.
  openfl::geom::ColorTransform half(1, 1, 1, 0.5, 0, 0, 0, 0);
  dst.draw(*src, nullptr, &half);
  const uint32_t p = dst.getPixel32(0, 0);
  EXPECT_NEAR(int(p >> 16 & 0xFF), 128, 2);
  EXPECT_NEAR(int(p & 0xFF), 127, 2);
  // A matrix that flattens the source covers nothing.
  openfl::geom::Matrix flat;
  flat.scale(0, 1);
  BitmapData untouched(4, 4, true, 0);
  untouched.draw(*src, &flat);
  EXPECT_EQ(untouched.getPixel32(2, 2), 0u);
}

TEST(BitmapData, DisposeImageKeepsTheTextureDisposeDropsAll) {
  BitmapData b(4, 2, true, 0xFFFFFFFF);
  b.disposeImage();
  EXPECT_FALSE(b.readable());
  EXPECT_EQ(b.width(), 4);
  ASSERT_TRUE(b.texture());
  EXPECT_EQ(b.texture()->width(), 4);
  EXPECT_EQ(b.getPixel32(0, 0), 0u);  // no pixels to read any more
  b.setPixel32(0, 0, 0xFF000000);     // nor to write
  b.dispose();
  EXPECT_TRUE(b.disposed());
  EXPECT_EQ(b.width(), 0);
  EXPECT_EQ(b.texture(), nullptr);
}

// A picture of one set pixel written to pic.png in a fresh folder, and read back.
runtime::Ref<BitmapData> readBackPicture(const std::filesystem::path& dir, BitmapData& made, int x, int y,
                                         uint32_t argb) {
  std::filesystem::create_directories(dir);
  made.setPixel32(x, y, argb);
  std::string error;
  const std::string path = (dir / "pic.png").string();
  EXPECT_TRUE(openfl::render::PngCodec::encodeFile(path, made.width(), made.height(), made.pixelData(), error))
      << error;
  return BitmapData::fromFile(path);
}

// A picture read from a file lets go of its CPU copy once uploaded and reads the file
// again when asked for a pixel; a picture changed since keeps its pixels.
TEST(BitmapData, AFilePictureReleasesItsPixelsAfterUploadAndReadsThemAgain) {
  auto dir = std::filesystem::temp_directory_path() / "vorta-bitmap-release";
  BitmapData b(2, 2, true, 0);
  auto pic = readBackPicture(dir, b, 1, 1, 0xFF00FF00);
  ASSERT_TRUE(pic);
  pic->releaseUploadedPixels();
  EXPECT_FALSE(pic->holdsPixels());
  EXPECT_TRUE(pic->readable());
  EXPECT_EQ(pic->getPixel32(1, 1), 0xFF00FF00u);
  EXPECT_TRUE(pic->holdsPixels());
  pic->setPixel32(0, 0, 0xFFFF0000);
  pic->releaseUploadedPixels();  // changed since it was read: kept
  EXPECT_TRUE(pic->holdsPixels());
  EXPECT_EQ(pic->getPixel32(0, 0), 0xFFFF0000u);
  b.releaseUploadedPixels();  // made, not read from a file: kept
  EXPECT_TRUE(b.holdsPixels());
  std::filesystem::remove_all(dir);
}

// A picture held as its file's bytes lets go of its texture and pixels, keeps its size,
// and gives the same pixels from those bytes when read, the file gone; a changed
// picture is not its file's and keeps what it holds.
TEST(BitmapData, APictureHeldAsItsFileBytesReadsTheSamePixelsWithoutTheFile) {
  auto dir = std::filesystem::temp_directory_path() / "vorta-bitmap-bytes";
  BitmapData b(3, 2, true, 0);
  auto pic = readBackPicture(dir, b, 2, 1, 0x80FF8000);
  ASSERT_TRUE(pic);
  const uint32_t expected = pic->getPixel32(2, 1);
  pic->texture();
  ASSERT_TRUE(pic->holdFileBytes());
  EXPECT_TRUE(pic->holdsFileBytes());
  EXPECT_FALSE(pic->holdsPixels());
  EXPECT_FALSE(pic->holdsTexture());
  EXPECT_EQ(pic->width(), 3);
  EXPECT_EQ(pic->height(), 2);
  std::filesystem::remove_all(dir);
  EXPECT_EQ(pic->getPixel32(2, 1), expected);
  EXPECT_EQ(pic->getPixel32(0, 0), 0u);
  EXPECT_FALSE(pic->holdsFileBytes());
  pic->setPixel32(0, 0, 0xFFFFFFFF);
  EXPECT_FALSE(pic->holdFileBytes());
  EXPECT_TRUE(pic->holdsPixels());
  EXPECT_FALSE(b.holdFileBytes());  // made, not read from a file
}

// A picture whose file became a pipe or a folder since it was read is not held as that
// file's bytes (reading a pipe would wait for ever): it keeps its pixels.
TEST(BitmapData, APictureWhoseFileIsNoLongerARegularFileKeepsItsPixels) {
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "a pipe" : "a folder");
    auto dir = std::filesystem::temp_directory_path() / "vorta-bitmap-bytes-swapped";
    std::filesystem::remove_all(dir);
    BitmapData b(3, 2, true, 0);
    auto pic = readBackPicture(dir, b, 1, 0, 0xFF0000FF);
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->getPixel32(1, 0), 0xFF0000FFu);  // its pixels are in memory now
    const std::string path = (dir / "pic.png").string();
    std::filesystem::remove(path);
    if (pipe)
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    else
      std::filesystem::create_directory(path);
    EXPECT_FALSE(pic->holdFileBytes());
    EXPECT_FALSE(pic->holdsFileBytes());
    EXPECT_TRUE(pic->holdsPixels());
    EXPECT_EQ(pic->getPixel32(1, 0), 0xFF0000FFu);
    std::filesystem::remove_all(dir);
  }
}

// A picture made as one colour holds no pixels until read, lets go of them again once
// uploaded and fills itself again when read; one drawn on since keeps them.
TEST(BitmapData, AOneColourPictureHoldsNoPixelsUntilReadAndFillsThemAgain) {
  BitmapData dim(4, 3, true, 0x99000000);
  EXPECT_FALSE(dim.holdsPixels());
  uint32_t texel = 0;
  EXPECT_TRUE(dim.oneColour(texel));
  EXPECT_EQ(texel, openfl::render::Pixel::fromARGB(0x99000000));
  EXPECT_EQ(dim.getPixel32(3, 2), 0x99000000u);
  EXPECT_TRUE(dim.holdsPixels());
  dim.releaseUploadedPixels();
  EXPECT_FALSE(dim.holdsPixels());
  EXPECT_EQ(dim.clone()->getPixel32(0, 1), 0x99000000u);
  EXPECT_TRUE(dim.holdsPixels());
  dim.releaseUploadedPixels();
  dim.fillRect(openfl::geom::Rectangle(0, 0, 1, 1), 0xFFFFFFFF);  // fills again, then draws
  EXPECT_EQ(dim.getPixel32(0, 0), 0xFFFFFFFFu);
  EXPECT_EQ(dim.getPixel32(1, 0), 0x99000000u);
  dim.releaseUploadedPixels();
  EXPECT_TRUE(dim.holdsPixels());
  EXPECT_FALSE(dim.oneColour(texel));
  BitmapData opaque(2, 2, false, 0x00336699);  // an opaque picture ignores the alpha
  opaque.releaseUploadedPixels();
  EXPECT_EQ(opaque.getPixel32(1, 1), 0xFF336699u);
}

TEST(BitmapData, PngFilesRoundTripAndBadOnesGiveNull) {
  auto dir = std::filesystem::temp_directory_path() / "vorta-bitmap-test";
  std::filesystem::create_directories(dir);
  BitmapData b(3, 2, true, 0);
  b.setPixel32(0, 0, 0xFFFF0000);
  b.setPixel32(2, 1, 0x80FFFFFF);
  std::string error;
  const std::string path = (dir / "out.png").string();
  ASSERT_TRUE(openfl::render::PngCodec::encodeFile(path, 3, 2, b.pixelData(), error)) << error;
  auto back = BitmapData::fromFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(back->getPixel32(2, 1) >> 24, 0x80u);
  EXPECT_EQ(back->getPixel32(1, 0), 0u);

  std::ofstream(dir / "truncated.png", std::ios::binary)
      << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x40\0\0\0\x40\0", 24);
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  EXPECT_FALSE(BitmapData::fromFile((dir / "truncated.png").string()));
  EXPECT_FALSE(BitmapData::fromFile((dir / "missing.png").string()));
  runtime::setTraceSink({});
  EXPECT_EQ(lines.size(), 2u);
  std::filesystem::remove_all(dir);
}

TEST(BitmapData, ScriptsUseWordsAsColours) {
  using runtime::Dynamic;
  using runtime::testing::callOn;
  Dynamic b = runtime::testing::construct("openfl.display.BitmapData",
                                          {Dynamic(2), Dynamic(2), Dynamic(true), Dynamic(double(0xFF336699u))});
  EXPECT_EQ(uint32_t(callOn(b, "getPixel32", {Dynamic(1), Dynamic(1)}).toInt()), 0xFF336699u);
  EXPECT_EQ(callOn(b, "getPixel", {Dynamic(1), Dynamic(1)}).toInt(), 0x336699);
  callOn(b, "setPixel32", {Dynamic(0), Dynamic(0), Dynamic(double(0xFFFFFFFFu))});
  EXPECT_EQ(uint32_t(callOn(b, "getPixel32", {Dynamic(0), Dynamic(0)}).toInt()), 0xFFFFFFFFu);
}

}  // namespace
