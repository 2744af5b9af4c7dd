#include "runtime/Anon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using runtime::Anon;
using runtime::Dynamic;

// A record grows past the size where it starts keeping an index of its names, loses
// fields from the front, middle and end, and grows again: every field is found where
// entries() holds it, in the order it was added, and a name set again keeps its place.
TEST(Anon, FieldsAreFoundThroughGrowthAndRemoval) {
  auto record = runtime::make<Anon>();
  std::vector<std::string> names;
  auto checkAll = [&](const char* when) {
    ASSERT_EQ(record->size(), names.size()) << when;
    for (size_t i = 0; i < names.size(); ++i) {
      EXPECT_EQ(record->indexOf(names[i]), static_cast<int>(i)) << when << ": " << names[i];
      EXPECT_EQ(record->entries()[i].first.str(), names[i]) << when;
    }
    EXPECT_EQ(record->indexOf("absent"), -1) << when;
  };
  for (int i = 0; i < 5000; ++i) {
    names.push_back("f" + std::to_string(i));
    record->setField(names.back(), Dynamic(i));
    if (i < 40) checkAll("growing");
  }
  checkAll("grown");
  for (const char* gone : {"f0", "f2500", "f4999"}) {
    EXPECT_TRUE(record->deleteField(gone));
    names.erase(std::find(names.begin(), names.end(), gone));
  }
  EXPECT_FALSE(record->deleteField("f0"));
  checkAll("after removals");
  record->setField("f10", Dynamic("again"));
  const runtime::String shared("late");
  record->put(shared, Dynamic(1));
  names.push_back("late");
  checkAll("grown again");
  EXPECT_EQ(record->getField("f10").toString(), "again");
  // Fields given in one go are found as well.
  std::vector<std::pair<runtime::String, Dynamic>> given;
  for (int i = 0; i < 30; ++i) given.emplace_back(runtime::String("g" + std::to_string(i)), Dynamic(i));
  Anon made(std::move(given));
  EXPECT_EQ(made.getField("g29").toInt(), 29);
  made.setField("g30", Dynamic(30));
  EXPECT_EQ(made.indexOf("g30"), 30);
}

}  // namespace
