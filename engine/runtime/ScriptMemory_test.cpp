#include "runtime/ScriptMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/NativeCharge.h"
#include "runtime/RowList.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/haxe/ds/StringMap.h"

namespace runtime {
namespace {

class Memory : public ::testing::Test {
 protected:
  void SetUp() override {
    savedPerScript_ = ScriptMemory::perScript;
    savedTotal_ = ScriptMemory::total;
    ScriptMemory::perScript = std::size_t(4) << 20;
    ScriptMemory::total = std::size_t(6) << 20;
  }
  void TearDown() override {
    for (const char* s : {"a.lua", "b.lua", "c.hx"}) ScriptMemory::forget(s);
    ScriptMemory::perScript = savedPerScript_;
    ScriptMemory::total = savedTotal_;
  }
  static Dynamic text(std::size_t bytes) { return Dynamic(std::string(bytes, 'x')); }

 private:
  std::size_t savedPerScript_ = 0, savedTotal_ = 0;
};

constexpr std::size_t kMiB = std::size_t(1) << 20;

TEST_F(Memory, SizesFollowTextListsMapsAndObjectsOnce) {
  auto list = make<Array>();
  for (int i = 0; i < 8; ++i) list->items.push_back(text(kMiB));
  auto shared = make<Array>(std::vector<Dynamic>{Dynamic(list), Dynamic(list), Dynamic(list)});
  auto map = make<haxe::ds::StringMap>();
  map->set(Dynamic("k"), text(kMiB));
  auto anon = make<Anon>();
  anon->setField("f", text(kMiB));
  auto self = make<Array>();
  self->items.push_back(Dynamic(self));
  struct Row {
    const char* name;
    Dynamic value;
    std::size_t atLeast, atMost;
  };
  const Row rows[] = {
      {"text", text(kMiB), kMiB, kMiB + 256},
      {"list", Dynamic(list), 8 * kMiB, 8 * kMiB + 4096},
      {"sharedOnce", Dynamic(shared), 8 * kMiB, 8 * kMiB + 4096},
      {"map", Dynamic(map), kMiB, kMiB + 512},
      {"object", Dynamic(anon), kMiB, kMiB + 512},
      {"itself", Dynamic(self), 1, 512},
      {"number", Dynamic(3), 1, 64},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::size_t bytes = ScriptMemory::sizeOf(r.value, 64 * kMiB);
    EXPECT_GE(bytes, r.atLeast);
    EXPECT_LE(bytes, r.atMost);
  }
  // The walk stops once past what it is asked about.
  EXPECT_LT(ScriptMemory::sizeOf(Dynamic(list), 2 * kMiB), 4 * kMiB);
  self->items.clear();  // counted references: the list holding itself would never go
}

// A chart's packed rows weigh what the same rows as lists weigh, and stay packed.
TEST_F(Memory, PackedRowsAreSizedWithoutBeingMade) {
  std::string text = "[";
  for (int i = 0; i < 100; ++i) text += (i ? ", [" : "[") + std::to_string(i) + ", 1, 0, \"Hurt Note\"]";
  text += "]";
  Dynamic packed = Json::parseLenient(text, "chart.json");
  ASSERT_NE(packed.as<RowList>(), nullptr);
  EXPECT_EQ(ScriptMemory::sizeOf(packed, 64 * kMiB), ScriptMemory::sizeOf(Json::parse(text), 64 * kMiB));
  EXPECT_TRUE(packed.as<RowList>()->packed());
}

TEST_F(Memory, AStoreReplacesWhatTheSlotHeldAndNullFreesIt) {
  ScriptMemory::store("a.lua", "var:big", text(3 * kMiB));
  ScriptMemory::store("a.lua", "var:big", text(kMiB));
  EXPECT_LT(ScriptMemory::held("a.lua"), 2 * kMiB);
  EXPECT_FALSE(ScriptMemory::over("a.lua"));
  ScriptMemory::store("a.lua", "var:other", text(4 * kMiB));
  EXPECT_TRUE(ScriptMemory::over("a.lua"));
  ScriptMemory::store("a.lua", "var:other", Dynamic());
  EXPECT_FALSE(ScriptMemory::over("a.lua"));
  // Stores with no script running are the game's own.
  ScriptMemory::store("var:game", text(8 * kMiB));
  EXPECT_LT(ScriptMemory::heldByAll(), 2 * kMiB);
}

TEST_F(Memory, TheRunningScriptIsTheOneCharged) {
  const std::string script = "c.hx", hook = "onUpdate";
  {
    WorkBudget::Call call(script, hook);
    ScriptMemory::store("var:x", text(kMiB));
    ScriptMemory::storeObject("sprite:s");
  }
  EXPECT_GE(ScriptMemory::held("c.hx"), kMiB + ScriptMemory::kGameObjectBytes);
}

TEST_F(Memory, PastTheTotalThoseHoldingTheirShareGoFirst) {
  ScriptMemory::setHeap("a.lua", 3 * kMiB + kMiB / 2);
  ScriptMemory::setHeap("b.lua", 3 * kMiB);
  ScriptMemory::setHeap("c.hx", kMiB / 4);
  EXPECT_TRUE(ScriptMemory::over("a.lua"));
  EXPECT_TRUE(ScriptMemory::over("b.lua"));
  EXPECT_FALSE(ScriptMemory::over("c.hx"));
  ScriptMemory::forget("a.lua");
  EXPECT_FALSE(ScriptMemory::over("b.lua"));
  EXPECT_EQ(ScriptMemory::switchedOffLine("b.lua"), "b.lua was switched off: it holds more than 4 MB");
}

// What the game holds natively for a script's objects: bound to the script whose call
// made them, freed with them, refused past the caps before anything is taken.
TEST_F(Memory, NativeChargesFollowTheirObjectsAndStopAtTheCaps) {
  const std::string script = "a.lua", other = "b.lua", hook = "onCreate";
  std::vector<std::string> lines;
  setTraceSink([&](std::string_view line) { lines.emplace_back(line); });
  NativeCharge outside;
  EXPECT_TRUE(outside.claim(64 * kMiB, "picture"));  // the game's own
  EXPECT_FALSE(outside.forScript());
  EXPECT_EQ(ScriptMemory::heldByAll(), 0u);
  auto picture = std::make_unique<NativeCharge>();
  NativeCharge buffer;
  {
    WorkBudget::Call call(script, hook);
    ASSERT_TRUE(picture->claim(2 * kMiB, "picture"));
    ASSERT_TRUE(buffer.claim(kMiB, "text buffer"));
  }
  EXPECT_EQ(ScriptMemory::native(script), 3 * kMiB);
  // Grown later, from anywhere, it is still the script's.
  ASSERT_TRUE(buffer.claim(kMiB / 2, "text buffer"));
  EXPECT_EQ(ScriptMemory::held(script), 3 * kMiB + kMiB / 2);
  picture.reset();
  EXPECT_EQ(ScriptMemory::native(script), kMiB + kMiB / 2);
  // Past the script's own cap: nothing charged, one line, and the script is over.
  EXPECT_FALSE(buffer.claim(3 * kMiB, "text buffer"));
  EXPECT_FALSE(buffer.claim(3 * kMiB, "text buffer"));
  EXPECT_EQ(buffer.bytes(), kMiB + kMiB / 2);
  EXPECT_TRUE(ScriptMemory::over(script));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "a.lua: a 3 MB text buffer was refused: the script would hold more than 4 MB");
  // Once the script has ended its objects still count for all scripts together, until
  // they are freed.
  ScriptMemory::forget(script);
  EXPECT_EQ(ScriptMemory::heldByAll(), kMiB + kMiB / 2);
  ScriptMemory::total = 4 * kMiB;
  NativeCharge another;
  {
    WorkBudget::Call call(other, hook);
    EXPECT_FALSE(another.claim(3 * kMiB, "sound"));
  }
  EXPECT_EQ(lines.back(), "b.lua: a 3 MB sound was refused: all scripts would hold more than 4 MB");
  buffer.release();
  EXPECT_EQ(ScriptMemory::heldByAll(), 0u);
  // A script that starts again under the same name starts afresh.
  NativeCharge again;
  {
    WorkBudget::Call call(script, hook);
    EXPECT_TRUE(again.claim(2 * kMiB, "picture"));
  }
  EXPECT_FALSE(ScriptMemory::over(script));
  EXPECT_EQ(ScriptMemory::held(script), 2 * kMiB);
  setTraceSink({});
}

}  // namespace
}  // namespace runtime
