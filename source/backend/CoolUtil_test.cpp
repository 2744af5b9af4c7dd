#include "backend/CoolUtil.h"

#include "runtime/Anon.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "tests/support/ContentFolder.h"

namespace {

using backend::CoolUtil;
using runtime::Dynamic;
using Lines = std::vector<std::string>;

using TextFiles = EmptyFolder;

TEST_F(TextFiles, LinesAreTrimmedAndALibraryPrefixFallsAway) {
  write("assets/shared/data/list.txt", "\r\na\r\n b \r\n\r\nc\r\n");
  EXPECT_EQ(CoolUtil::coolTextFile("shared:assets/shared/data/list.txt"), (Lines{"a", "b", "", "c"}));
  EXPECT_EQ(CoolUtil::coolTextFile("assets/shared/data/list.txt"), (Lines{"a", "b", "", "c"}));
  EXPECT_TRUE(CoolUtil::coolTextFile("assets/missing.txt").empty());
  EXPECT_TRUE(CoolUtil::coolTextFile("../outside.txt").empty());
  EXPECT_EQ(CoolUtil::listFromString(""), (Lines{""}));
  EXPECT_EQ(CoolUtil::listFromString(" x \n\ty\t"), (Lines{"x", "y"}));
}

TEST(TextUtilities, NumbersAndCapitals) {
  EXPECT_EQ(CoolUtil::capitalize("hELLO"), "Hello");
  EXPECT_EQ(CoolUtil::capitalize(""), "");
  struct Floor {
    double value;
    int decimals;
    double result;
  } floors[] = {{2.999, 2, 2.99}, {2.5, 0, 2}, {-0.5, 0, -1}, {-1.234, 2, -1.24}, {7.77, -3, 7}};
  for (const auto& f : floors) EXPECT_DOUBLE_EQ(CoolUtil::floorDecimal(f.value, f.decimals), f.result) << f.value;
  EXPECT_DOUBLE_EQ(CoolUtil::quantize(0.26, 4), 0.25);
  EXPECT_DOUBLE_EQ(CoolUtil::quantize(0.375, 4), 0.5);
  EXPECT_EQ(CoolUtil::numberArray(5), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(CoolUtil::numberArray(3, 5).empty());
}

TEST(TextUtilities, ColoursFromText) {
  struct Case {
    const char* text;
    uint32_t color;
  } cases[] = {
      {"0xFF00FF00", 0xFF00FF00}, {"FF0000", 0xFFFF0000}, {"#80112233", 0x80112233},    {"red", 0xFFFF0000},
      {"nonsense", 0xFFFFFFFF},   {"0x1234", 0xFFFFFFFF}, {"\t0x00FF00\n", 0xFF00FF00}, {"0x0000FF  ", 0xFF0000FF},
  };
  for (const auto& c : cases) EXPECT_EQ(CoolUtil::colorFromString(c.text), c.color) << c.text;
}

// A sprite as dominantColor reads it: frame size and a graphic whose bitmap answers
// getPixel32.
Dynamic spriteOf(int width, int height, std::function<uint32_t(int, int)> pixel) {
  auto bitmap = runtime::make<runtime::Anon>();
  bitmap->setField("getPixel32", Dynamic(runtime::makeFunction([pixel](runtime::Args a) {
                     return Dynamic(static_cast<double>(pixel(a[0].toInt(), a[1].toInt())));
                   })));
  auto graphic = runtime::make<runtime::Anon>();
  graphic->setField("bitmap", Dynamic(bitmap));
  auto sprite = runtime::make<runtime::Anon>();
  sprite->setField("frameWidth", width);
  sprite->setField("frameHeight", height);
  sprite->setField("graphic", Dynamic(graphic));
  return Dynamic(sprite);
}

TEST(TextUtilities, DominantColourSkipsOpaqueBlack) {
  Dynamic oneRed = spriteOf(4, 4, [](int x, int y) { return x == 2 && y == 1 ? 0xFFFF0000u : 0xFF000000u; });
  EXPECT_EQ(CoolUtil::dominantColor(oneRed), 0xFFFF0000u);
  Dynamic blank = spriteOf(3, 3, [](int, int) { return 0u; });
  EXPECT_EQ(CoolUtil::dominantColor(blank), 0xFF000000u);
  Dynamic mostlyBlue = spriteOf(3, 1, [](int x, int) { return x == 0 ? 0x800000FFu : 0xFF0000FFu; });
  EXPECT_EQ(CoolUtil::dominantColor(mostlyBlue), 0xFF0000FFu);
  EXPECT_EQ(CoolUtil::dominantColor(Dynamic("not a sprite")), 0xFF000000u);
  EXPECT_EQ(CoolUtil::dominantColor(Dynamic()), 0xFF000000u);
}

TEST(TextUtilities, BrowserLinksGetAScheme) {
  std::vector<std::string> opened;
  auto previous = CoolUtil::openLink;
  CoolUtil::openLink = [&](const std::string& link) { opened.push_back(link); };
  CoolUtil::browserLoad("example.org/page");
  CoolUtil::browserLoad("https://example.org");
  CoolUtil::browserLoad("HTTP://example.org");
  CoolUtil::openLink = previous;
  EXPECT_EQ(opened, (Lines{"http://example.org/page", "https://example.org", "http://HTTP://example.org"}));
}

// The game's own links (the credits menu) all open; a script's first link opens as the
// game's do, and after it one every few seconds, with a line for a refusal (once until
// its next link opens); a link of more than a few kB never.
TEST(TextUtilities, AScriptOpensAtMostOneLinkEveryFewSeconds) {
  static double clock = 0;
  runtime::WorkBudget::setClock([] { return clock; });
  std::vector<std::string> opened, lines;
  auto previous = CoolUtil::openLink;
  CoolUtil::openLink = [&](const std::string& link) { opened.push_back(link); };
  runtime::setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  clock += 1000;  // past any link an earlier run of this test opened
  for (int i = 0; i < 20; ++i) CoolUtil::scriptBrowserLoad("game.example.org/" + std::to_string(i));
  EXPECT_EQ(opened.size(), 20u);
  opened.clear();
  static const std::string script = "mods/links.lua", hook = "onUpdate";
  {
    runtime::WorkBudget::Call call(script, hook);
    for (int i = 0; i < 400; ++i) CoolUtil::scriptBrowserLoad("example.org/" + std::to_string(i));
    clock += CoolUtil::scriptLinkGap - 0.1;
    CoolUtil::scriptBrowserLoad("example.org/early");
    clock += 0.2;
    CoolUtil::scriptBrowserLoad("example.org/later");
    CoolUtil::scriptBrowserLoad("example.org/again");
    clock += CoolUtil::scriptLinkGap;
    CoolUtil::scriptBrowserLoad(std::string(CoolUtil::maxScriptLink + 1, 'x'));
    CoolUtil::scriptBrowserLoad(std::string(CoolUtil::maxScriptLink - 7, 'x'));
  }
  EXPECT_EQ(opened, (Lines{"http://example.org/0", "http://example.org/later",
                           "http://" + std::string(CoolUtil::maxScriptLink - 7, 'x')}));
  EXPECT_EQ(lines, (Lines{"mods/links.lua: browserLoad refused: a script opens at most one link every 5 seconds",
                          "mods/links.lua: browserLoad refused: a script opens at most one link every 5 seconds",
                          "mods/links.lua: browserLoad refused: the link is longer than 4096 bytes"}));
  runtime::setTraceSink({});
  CoolUtil::openLink = previous;
  runtime::WorkBudget::setClock(nullptr);
}

TEST(TextUtilities, SavePathEndsWithTheFileAsASaveName) {
  std::string path = CoolUtil::getSavePath();
  EXPECT_NE(path.find('/'), std::string::npos);
  // Script calls with a missing number read it as 0.
  const auto* cls = runtime::Registry::instance().findClass("backend.CoolUtil");
  Dynamic args[] = {Dynamic(2.5)};
  EXPECT_EQ(cls->findStatic("floorDecimal")->call(nullptr, args).toFloat(), 2);
  Dynamic max[] = {Dynamic(2)};
  EXPECT_EQ(cls->findStatic("numberArray")->call(nullptr, max).get("length").toInt(), 2);
}

}  // namespace
