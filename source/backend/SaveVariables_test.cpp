/*
 * Tests the settings record mostly through access by name, the way in that converts values. The
 * cases cover the field order, the defaults, the conversion of plain fields and the fallback of
 * container fields. Expected values are spelled out here instead of being taken from the default
 * functions, so a changed default or a moved field fails a test.
 */
#include "backend/SaveVariables.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Registry.h"

namespace {

using backend::SaveVariables;
using runtime::Dynamic;

// Both lists are compared whole and in order, so a new setting or modifier has to be added here at
// the same place as in the registration.
TEST(SaveVariables, ListsEveryFieldInSaveOrderWithTheNineModifiers) {
  auto record = runtime::make<SaveVariables>();
  std::vector<std::string> names;
  record->fieldNames(names);
  const std::vector<std::string> expected = {
      "downScroll",     "middleScroll", "opponentStrums",  "showFPS",       "flashing",         "autoPause",
      "antialiasing",   "noteSkin",     "splashSkin",      "splashAlpha",   "lowQuality",       "shaders",
      "cacheOnGPU",     "framerate",    "camZooms",        "hideHud",       "noteOffset",       "arrowRGB",
      "arrowRGBPixel",  "ghostTapping", "timeBarType",     "scoreZoom",     "noReset",          "healthBarAlpha",
      "hitsoundVolume", "pauseMusic",   "checkForUpdates", "comboStacking", "gameplaySettings", "comboOffset",
      "ratingOffset",   "sickWindow",   "goodWindow",      "badWindow",     "safeFrames",       "discordRPC"};
  EXPECT_EQ(names, expected);

  std::vector<std::string> keys;
  for (const Dynamic& k : record->gameplaySettings->keyList()) keys.push_back(k.toString());
  EXPECT_EQ(keys, (std::vector<std::string>{"scrollspeed", "scrolltype", "songspeed", "healthgain", "healthloss",
                                            "instakill", "practice", "botplay", "opponentplay"}));
  // Colours are opaque ARGB held as signed 32-bit values.
  auto* left = record->arrowRGB->at(0).as<runtime::ArrayBase>();
  EXPECT_EQ(left->at(0).asInt(), static_cast<int>(0xFFC24B99u));
  EXPECT_EQ(record->arrowRGBPixel->at(3).as<runtime::ArrayBase>()->at(2).asInt(), static_cast<int>(0xFF6C0000u));
}

TEST(SaveVariables, RecordsNeverShareTheirListsOrMap) {
  auto a = runtime::make<SaveVariables>();
  auto b = runtime::make<SaveVariables>();
  // The write goes to a colour inside a lane, so the test also fails if two records had separate
  // outer lists but shared the lanes.
  a->arrowRGB->at(1).as<runtime::ArrayBase>()->setAt(0, Dynamic(123));
  a->comboOffset->setAt(0, Dynamic(9));
  a->gameplaySettings->set(Dynamic("botplay"), Dynamic(true));
  EXPECT_EQ(b->arrowRGB->at(1).as<runtime::ArrayBase>()->at(0).asInt(), static_cast<int>(0xFF00FFFFu));
  EXPECT_EQ(b->comboOffset->at(0).toInt(), 0);
  EXPECT_FALSE(b->gameplaySettings->get(Dynamic("botplay")).truthy());
}

TEST(SaveVariables, WritesByNameConvertToTheFieldsType) {
  struct Case {
    const char* field;
    Dynamic written;
    Dynamic read;
  };
  // Several fields start with a value other than zero, which shows that a refused write stores
  // zero and does not keep the old value: showFPS starts true and "yes" leaves it false. Fractions
  // are cut toward zero, so -2.7 gives -2. The text "1e400" is too large for a double and ends as
  // 0.0 in the same way as infinity.
  const Case cases[] = {
      {"downScroll", Dynamic(), Dynamic(false)},
      {"downScroll", Dynamic(1), Dynamic(true)},
      {"downScroll", Dynamic(0.0), Dynamic(false)},
      {"showFPS", Dynamic("yes"), Dynamic(false)},
      {"framerate", Dynamic(2.7), Dynamic(2)},
      {"framerate", Dynamic(-2.7), Dynamic(-2)},
      {"noteOffset", Dynamic(true), Dynamic(1)},
      {"noteOffset", Dynamic("twelve"), Dynamic(0)},
      {"noteOffset", Dynamic(), Dynamic(0)},
      {"splashAlpha", Dynamic(), Dynamic(0.0)},
      {"splashAlpha", Dynamic(3), Dynamic(3.0)},
      {"safeFrames", Dynamic("fast"), Dynamic(0.0)},
      {"noteSkin", Dynamic(5), Dynamic("5")},
      {"timeBarType", Dynamic("Whatever"), Dynamic("Whatever")},
      // Text is read by the field's kind, as every by-name write of text is.
      {"noteOffset", Dynamic(" 12 "), Dynamic(12)},
      {"framerate", Dynamic("144.9"), Dynamic(144)},
      {"safeFrames", Dynamic("7.5"), Dynamic(7.5)},
      {"downScroll", Dynamic("true"), Dynamic(true)},
      {"showFPS", Dynamic("false"), Dynamic(false)},
      {"splashAlpha", Dynamic("1e400"), Dynamic(0.0)},
      {"splashAlpha", Dynamic(std::numeric_limits<double>::infinity()), Dynamic(0.0)},
      {"hideHud", Dynamic(runtime::make<runtime::Array>()), Dynamic(false)},
  };
  for (const Case& c : cases) {
    // A new record for each case keeps one write from hiding the result of the next.
    auto record = runtime::make<SaveVariables>();
    record->setField(c.field, c.written);
    Dynamic read = record->getField(c.field);
    // The kind is compared as well as the value, so a field that stored the written value
    // unconverted would be caught even where the two compare equal.
    EXPECT_EQ(read.kind(), c.read.kind()) << c.field << " <- " << c.written.toString();
    EXPECT_TRUE(read.equals(c.read)) << c.field << " <- " << c.written.toString() << " read " << read.toString();
  }
}

TEST(SaveVariables, ContainerFieldsOfTheWrongShapeKeepAUsableDefault) {
  auto record = runtime::make<SaveVariables>();
  // A number is neither a map nor a record, so the nine default modifiers come back.
  record->setField("gameplaySettings", Dynamic(3));
  ASSERT_TRUE(record->gameplaySettings);
  EXPECT_EQ(record->gameplaySettings->size(), 9);

  // Three lanes fail on the lane count before the empty lanes are looked at, and the default
  // palette of four takes their place.
  auto threeLanes = runtime::make<runtime::Array>();
  for (int i = 0; i < 3; ++i) threeLanes->push(Dynamic(runtime::make<runtime::Array>()));
  record->setField("arrowRGB", Dynamic(threeLanes));
  ASSERT_TRUE(record->arrowRGB);
  EXPECT_EQ(record->arrowRGB->length(), 4);
  record->setField("arrowRGBPixel", Dynamic("red"));
  EXPECT_EQ(record->arrowRGBPixel->length(), 4);

  // A well-formed palette is taken as the object itself, so edits reach the record.
  auto palette = SaveVariables::defaultArrowRGB();
  record->setField("arrowRGB", Dynamic(palette));
  EXPECT_EQ(record->arrowRGB.get(), palette.get());

  // The three elements read as 1, 0 and -30, and the fourth place is filled with zero to reach the
  // length of 4.
  auto offsets = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(1.9), Dynamic("x"), Dynamic("-30")});
  record->setField("comboOffset", Dynamic(offsets));
  ASSERT_EQ(record->comboOffset->length(), 4);
  EXPECT_EQ(record->comboOffset->at(0).toInt(), 1);
  EXPECT_EQ(record->comboOffset->at(1).toInt(), 0);
  EXPECT_EQ(record->comboOffset->at(2).toInt(), -30);

  // A JSON object read back from a save becomes the modifier map.
  auto saved = runtime::make<runtime::Anon>();
  saved->setField("botplay", Dynamic(true));
  record->setField("gameplaySettings", Dynamic(saved));
  // One entry, not nine: the saved record replaces the modifiers and is not merged with the
  // defaults.
  EXPECT_EQ(record->gameplaySettings->size(), 1);
  EXPECT_TRUE(record->gameplaySettings->get(Dynamic("botplay")).truthy());
}

// Reading and writing differ on purpose here: an unknown name reads as null, but writing to it
// raises, so a misspelled key is not silently lost.
TEST(SaveVariables, UnknownNamesReadNullAndRaiseOnWrite) {
  auto record = runtime::make<SaveVariables>();
  EXPECT_TRUE(record->getField("noSuchSetting").isNull());
  EXPECT_ANY_THROW(record->setField("noSuchSetting", Dynamic(1)));
  const runtime::ClassInfo* cls = runtime::Registry::instance().findClass("backend.SaveVariables");
  ASSERT_TRUE(cls);
  // Creating through the registry runs the registered constructor without arguments, so the record
  // has the same defaults as one made in C++.
  Dynamic made = cls->create({});
  ASSERT_TRUE(made.as<SaveVariables>());
  EXPECT_EQ(made.as<SaveVariables>()->pauseMusic, "Tea Time");
}

}  // namespace
