// A long list of short rows read from a data file stays packed while only its values are
// read, and becomes a list of real rows, each the same object on every read, once a row
// is taken or the list is changed.
#include "runtime/RowList.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Json.h"

namespace {

using runtime::ArrayBase;
using runtime::Dynamic;
using runtime::Json;
using runtime::RowList;

// `count` rows [i, i % 8, 0] with the given extra text appended inside the last row.
std::string rows(int count, const std::string& lastExtra = "") {
  std::string text = "[";
  for (int i = 0; i < count; ++i)
    text += (i ? ", [" : "[") + std::to_string(i) + ", " + std::to_string(i % 8) + ", 0" +
            (i == count - 1 ? lastExtra : "") + "]";
  return text + "]";
}

TEST(RowList, OnlyALongListOfShortPlainRowsIsPacked) {
  struct Case {
    std::string text;
    bool packed;
  } cases[] = {
      {rows(RowList::kMinRows), true},
      {rows(RowList::kMinRows - 1), false},
      {rows(40, ", \"Hurt Note\", true, null, 2.5"), true},
      {rows(40, ", [1]"), false},                           // a row holding a list
      {rows(40, ", {\"a\": 1}"), false},                    // or a record
      {rows(40, ", 1, 2, 3, 4, 5, 6"), false},              // a row too long
      {rows(20).substr(0, rows(20).size() - 1) + ", 5]", false},  // an item that is no row
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(c.text.size() > 60 ? c.text.size() - 60 : 0));
    Dynamic v = Json::parseLenient(c.text, "rows.json");
    auto* list = v.as<RowList>();
    EXPECT_EQ(list != nullptr, c.packed);
    // Either way the list reads the same.
    EXPECT_EQ(Json::stringify(v), Json::stringify(Json::parse(c.text)));
  }
}

TEST(RowList, ValuesAreReadInPlaceAndARowTakenIsTheSameRowEachTime) {
  Dynamic v = Json::parseLenient(rows(100, ", \"Alt Animation\""), "rows.json");
  auto* list = v.as<RowList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->length(), 100);
  EXPECT_EQ(RowList::cell(*list, 99, 0).toInt(), 99);
  EXPECT_TRUE(RowList::cell(*list, 99, 0).isInt());
  EXPECT_EQ(RowList::cell(*list, 99, 3).toString(), "Alt Animation");
  EXPECT_TRUE(RowList::cell(*list, 98, 3).isNull());  // past its row's end
  EXPECT_TRUE(RowList::cell(*list, 100, 0).isNull());
  EXPECT_TRUE(RowList::cell(*list, -1, 0).isNull());
  EXPECT_EQ(RowList::rowLength(*list, 99), 4);
  EXPECT_EQ(RowList::rowLength(*list, 100), -1);
  EXPECT_TRUE(list->packed());

  Dynamic row = list->at(7);
  EXPECT_FALSE(list->packed());
  ASSERT_NE(row.as<ArrayBase>(), nullptr);
  EXPECT_EQ(row.asObject(), list->at(7).asObject());
  // A change through a row taken is the list's own, and the in-place reading sees it.
  row.as<ArrayBase>()->setAt(0, Dynamic(700.5));
  EXPECT_DOUBLE_EQ(RowList::cell(*list, 7, 0).toFloat(), 700.5);
  EXPECT_EQ(RowList::rowLength(*list, 7), 3);
}

TEST(RowList, AChangedListIsAnOrdinaryList) {
  Dynamic v = Json::parseLenient(rows(30), "rows.json");
  auto* list = v.as<RowList>();
  ASSERT_NE(list, nullptr);
  list->removeAt(0);
  EXPECT_FALSE(list->packed());
  list->push(Dynamic(5));
  list->insertAt(0, Dynamic("first"));
  EXPECT_EQ(list->length(), 31);
  EXPECT_EQ(list->at(0).toString(), "first");
  EXPECT_EQ(RowList::cell(*list, 1, 0).toInt(), 1);
  EXPECT_EQ(RowList::rowLength(*list, 30), -1);  // 5 is no row
  EXPECT_THROW(list->setAt(ArrayBase::kMaxGrowth * 2, Dynamic(1)), std::exception);
  list->clearAll();
  EXPECT_EQ(list->length(), 0);
}

}  // namespace
