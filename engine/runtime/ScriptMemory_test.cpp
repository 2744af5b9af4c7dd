#include "runtime/ScriptMemory.h"

#include <gtest/gtest.h>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/RowList.h"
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

}  // namespace
}  // namespace runtime
