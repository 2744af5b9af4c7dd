/*
 * Pins the JSON writer's exact output, mostly by parsing a text, writing it back and comparing
 * strings. The cases cover layout, number and string forms, key order after edits, shared lists,
 * cycles and stability over repeated round trips. Expected texts are compared byte for byte, so a
 * change in spacing or number form shows up here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Json.h"

namespace {

using runtime::Dynamic;
using runtime::Json;

// Mixes the cases that affect layout: nested lists, an empty list and an empty object, whole
// numbers written as 0.0 and 150.0, and a string with escapes.
const char* const kChart = R"({"song": {"song": "Tumblewick", "notes": [{"sectionNotes": [[0, 1, 0.0], [150.5, 2, 300]],
  "mustHitSection": true, "lengthInSteps": 16}, {"sectionNotes": []}], "bpm": 150.0, "speed": 2.5,
  "events": {}, "needsVoices": false, "player3": null, "label": "say \"hi\"\n"}})";

TEST(JsonWriter, OrderedFormIsByteExact) {
  const std::string expected =
      "{\n"
      "\t\"song\": {\n"
      "\t\t\"song\": \"Tumblewick\",\n"
      "\t\t\"notes\": [\n"
      "\t\t\t{\n"
      "\t\t\t\t\"sectionNotes\": [\n"
      "\t\t\t\t\t[\n"
      "\t\t\t\t\t\t0,\n"
      "\t\t\t\t\t\t1,\n"
      "\t\t\t\t\t\t0\n"
      "\t\t\t\t\t],\n"
      "\t\t\t\t\t[\n"
      "\t\t\t\t\t\t150.5,\n"
      "\t\t\t\t\t\t2,\n"
      "\t\t\t\t\t\t300\n"
      "\t\t\t\t\t]\n"
      "\t\t\t\t],\n"
      "\t\t\t\t\"mustHitSection\": true,\n"
      "\t\t\t\t\"lengthInSteps\": 16\n"
      "\t\t\t},\n"
      "\t\t\t{\n"
      "\t\t\t\t\"sectionNotes\": []\n"
      "\t\t\t}\n"
      "\t\t],\n"
      "\t\t\"bpm\": 150,\n"
      "\t\t\"speed\": 2.5,\n"
      "\t\t\"events\": {},\n"
      "\t\t\"needsVoices\": false,\n"
      "\t\t\"player3\": null,\n"
      "\t\t\"label\": \"say \\\"hi\\\"\\n\"\n"
      "\t}\n"
      "}";
  // The 0.0 and 150.0 of the input come out as 0 and 150. Both writers agree here because no
  // number in the chart needs more than 15 digits.
  EXPECT_EQ(Json::writeOrdered(Json::parseLenient(kChart)), expected);
  EXPECT_EQ(Json::stringify(Json::parseLenient(kChart), "\t"), expected);
}

TEST(JsonWriter, CompactAndSpaceIndented) {
  Dynamic v = Json::parse(R"({"a": [1, {"b": []}], "c": {}})");
  EXPECT_EQ(Json::stringify(v), R"({"a":[1,{"b":[]}],"c":{}})");
  // Any indent string works as the unit; here each level adds two spaces, and the empty list and
  // object stay on one line.
  EXPECT_EQ(Json::stringify(v, "  "), "{\n  \"a\": [\n    1,\n    {\n      \"b\": []\n    }\n  ],\n  \"c\": {}\n}");
  EXPECT_EQ(Json::writeOrdered(Json::parse("[]")), "[]");
  EXPECT_EQ(Json::writeOrdered(Json::parse("{}")), "{}");
  EXPECT_EQ(Json::writeOrdered(Json::parse("\"x\"")), "\"x\"");
}

// Goes through stringify, so a third is cut to 15 digits; the ordered and compact writers would
// give more.
TEST(JsonWriter, NumbersInTheRuntimeTextForm) {
  auto list = runtime::make<runtime::Array>();
  // The smallest Int is spelled as a subtraction because 2147483648 does not fit an int literal.
  // NaN and infinity are the two nulls at the end of the expected text.
  for (Dynamic d :
       {Dynamic(1.0), Dynamic(0.35), Dynamic(-2147483647 - 1), Dynamic(1.0 / 3), Dynamic(1e21), Dynamic(1e-7),
        Dynamic(-0.0), Dynamic(std::nan("")), Dynamic(std::numeric_limits<double>::infinity())})
    list->push(d);
  EXPECT_EQ(Json::stringify(Dynamic(list)), "[1,0.35,-2147483648,0.333333333333333,1e+21,1e-07,0,null,null]");
}

TEST(JsonWriter, StringsAreEscapedAndValidUtf8) {
  std::string text = "q\" b\\ \n\r\t\b\f \x01\x1F \x7F / \xC3\xA9 bad\xFF\xC3";
  std::string out = Json::stringify(Dynamic(text));
  EXPECT_EQ(out, "\"q\\\" b\\\\ \\n\\r\\t\\b\\f \\u0001\\u001f \x7F / \xC3\xA9 bad\xEF\xBF\xBD\xEF\xBF\xBD\"");
  // Whatever the writer gives, the strict reader takes back.
  EXPECT_EQ(Json::parse(out).toString(), "q\" b\\ \n\r\t\b\f \x01\x1F \x7F / \xC3\xA9 bad\xEF\xBF\xBD\xEF\xBF\xBD");
}

// An editor opens a file, changes one value and adds a key: everything else stays where
// it was, the new key goes last.
TEST(JsonWriter, ReadModifyWriteKeepsKeyOrder) {
  // The input uses a comment, single quotes, bare keys and a bare value. The comment is lost on
  // writing, and the bare word tutorial comes back as a quoted string.
  Dynamic week = Json::parseLenient(
      "{\n  // edited by hand\n  storyName: 'Old', songs: [['A', 'dad']], weekBefore: tutorial,"
      " startUnlocked: true}");
  week.set("storyName", Dynamic("New"));
  // This key is not in the file, so it must be appended after startUnlocked, while storyName above
  // keeps its first place.
  week.set("hideFreeplay", Dynamic(false));
  EXPECT_EQ(Json::writeOrdered(week),
            "{\n\t\"storyName\": \"New\",\n\t\"songs\": [\n\t\t[\n\t\t\t\"A\",\n\t\t\t\"dad\"\n\t\t]\n\t],\n"
            "\t\"weekBefore\": \"tutorial\",\n\t\"startUnlocked\": true,\n\t\"hideFreeplay\": false\n}");
}

// The editors hold the very lists of an opened file (a copied note is the chart's own
// list), and writing past a list's end grows it with nulls, as the scripts' arrays do.
TEST(JsonWriter, OpenedFilesAreSharedTreesWhoseListsGrowOnWrite) {
  Dynamic chart = Json::parseLenient(R"({"song": {"notes": [{"sectionNotes": [[0, 1, 0]], "mystery": 7}]}})");
  Dynamic note = chart.get("song")
                     .get("notes")
                     .as<runtime::ArrayBase>()
                     ->at(0)
                     .get("sectionNotes")
                     .as<runtime::ArrayBase>()
                     ->at(0);
  // The pointer refers to the list inside chart, not to a copy, so the writes below must show when
  // chart itself is written.
  auto* shared = note.as<runtime::ArrayBase>();
  ASSERT_NE(shared, nullptr);
  // Index 2 replaces the parsed 0. Index 4 is past the end of a three-item list, so index 3 is
  // filled with null.
  shared->setAt(2, Dynamic(250));
  shared->setAt(4, Dynamic("Hurt Note"));
  EXPECT_EQ(Json::stringify(chart),
            R"({"song":{"notes":[{"sectionNotes":[[0,1,250,null,"Hurt Note"]],"mystery":7}]}})");
}

// Each level finds the same record again, so the writer descends until the depth reaches
// Json::maxDepth and then throws instead of recursing without end.
TEST(JsonWriter, ValueThatHoldsItselfIsRefused) {
  auto record = runtime::make<runtime::Anon>();
  record->setField("self", Dynamic(record));
  EXPECT_THROW(Json::stringify(Dynamic(record)), runtime::JsonError);
  record->deleteField("self");  // break the cycle so nothing leaks
}

TEST(JsonWriter, WhatTheReadersGiveWritesBackTheSame) {
  const char* texts[] = {kChart, R"({"a":[1,2.5,"x",true,null,{"b":{}}],"c":-3})", "[[[[]]],{}]"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The first pass only settles the layout, since the inputs are spaced differently. That text
    // must then survive both readers unchanged.
    std::string once = Json::writeOrdered(Json::parseLenient(text));
    EXPECT_EQ(Json::writeOrdered(Json::parse(once)), once);
    EXPECT_EQ(Json::writeOrdered(Json::parseLenient(once)), once);
  }
}

}  // namespace
