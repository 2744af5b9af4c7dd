/*
 * Checks note type files from single values up to whole files applied to a note. The small note
 * class here is registered by name, so settings reach its members as they would a real note's, and
 * its type setter calls back into the apply code. The file tests pick a mod folder first, then
 * load or apply a type and look at the note, the cache and the traces.
 */
#include "backend/NoteTypesConfig.h"

#include <cmath>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/haxe/ds/StringMap.h"
#include "tests/support/ContentFolder.h"

using runtime::Dynamic;

namespace {

// The members a note offers to note-type files, with a type setter that applies the
// type's file the way the note does.
class TypedNote : public runtime::Object {
  VORTA_CLASS(TypedNote)
  TypedNote() {
    // The starting values differ from those the file sets, so a write that never happens shows up.
    multiplier->setField("speed", Dynamic(1.0));
    colors->items = {Dynamic(0), Dynamic(0), Dynamic(0)};
    auto row = runtime::make<runtime::Array>();
    // Puts an object at row 0, column 1, so a path can pass two indices before it reaches a
    // member.
    row->items = {Dynamic(), Dynamic(runtime::make<runtime::Anon>())};
    list->items = {Dynamic(row)};
  }
  std::string setNoteType(std::string type) {
    ++typeWrites;
    // Names of one character or none apply no file. The type is stored only after the file has
    // been applied, so a nested write finishes before the outer one stores its own.
    if (type.size() > 1) backend::NoteTypesConfig::applyNoteTypeData(Dynamic(this), type);
    noteType = type;
    return type;
  }

  std::string noteType;
  Dynamic label, flag, afterMissing, afterLoop, loose;
  // Counts every run of the setter, nested ones included, which shows how deep a repeat went.
  int typeWrites = 0;
  runtime::Ref<runtime::Anon> multiplier = runtime::make<runtime::Anon>();
  runtime::Ref<runtime::Array> colors = runtime::make<runtime::Array>();
  runtime::Ref<runtime::Array> list = runtime::make<runtime::Array>();
  runtime::Ref<runtime::haxe::ds::StringMap> extraData = runtime::make<runtime::haxe::ds::StringMap>();
};

}  // namespace

VORTA_REGISTER(TypedNote, "tests.TypedNote", runtime::Object) {
  // Registered with its setter, so a "noteType" line in a file runs setNoteType again instead of
  // just changing the text.
  b.prop(
       "noteType", [](TypedNote& n) { return n.noteType; }, &TypedNote::setNoteType)
      .field("label", &TypedNote::label)
      .field("flag", &TypedNote::flag)
      .field("afterMissing", &TypedNote::afterMissing)
      .field("afterLoop", &TypedNote::afterLoop)
      .field("loose", &TypedNote::loose)
      .field("multiplier", &TypedNote::multiplier)
      .field("colors", &TypedNote::colors)
      .field("list", &TypedNote::list)
      .field("extraData", &TypedNote::extraData);
}

TEST(NoteTypeValues, InterpretTable) {
  using backend::NoteTypesConfig;
  struct Case {
    const char* text;
    Dynamic expected;
  };
  const Case cases[] = {
      {"'quoted'", Dynamic("quoted")},
      {"\"abc'", Dynamic("abc")},
      {"'", Dynamic("'")},
      {"true", Dynamic(true)},
      {"false", Dynamic(false)},
      {"null", Dynamic()},
      {"TRUE", Dynamic()},
      {"", Dynamic()},
      {"3", Dynamic(3)},
      {"-12px", Dynamic(-12)},
      {"0x1F", Dynamic(31)},
      {"0xZZ", Dynamic(0)},
      {"word", Dynamic()},
      {"3.0", Dynamic(3.0)},
      {" 2.5e1x", Dynamic(25.0)},
  };
  for (const Case& c : cases) {
    Dynamic got = NoteTypesConfig::_interpretValue(c.text);
    // The kind is compared apart from the value, so that 3 and 3.0 cannot pass for each other.
    EXPECT_EQ(got.isFloat(), c.expected.isFloat()) << c.text;
    EXPECT_TRUE(got == c.expected) << c.text << " gave " << got.toString();
  }
  // Kept out of the table because NaN is not equal even to itself.
  EXPECT_TRUE(std::isnan(NoteTypesConfig::_interpretValue("image.png").toFloat()));
}

class NoteTypeFiles : public ContentFolder {};

TEST_F(NoteTypeFiles, SettingsAreParsedAndAppliedByName) {
  backend::Mods::currentModDirectory = "goodmod";
  const auto& settings = backend::NoteTypesConfig::loadNoteTypeData("Spark");
  ASSERT_EQ(settings.size(), 12u);                                    // the two lines without a separator are skipped
  EXPECT_EQ(settings[0]->property, std::vector<std::string>{"a=b"});  // ":" wins over "="
  EXPECT_EQ(settings[1]->property, (std::vector<std::string>{"multiplier", "speed"}));

  auto note = runtime::make<TypedNote>();
  note->setNoteType("Spark");
  EXPECT_EQ(note->multiplier->getField("speed").toFloat(), 2.5);
  EXPECT_EQ(note->label.toString(), "quoted text");
  EXPECT_TRUE(note->flag == Dynamic(true));
  EXPECT_EQ(note->afterMissing.toInt(), 31);  // the line after an unknown member still applies
  EXPECT_EQ(note->colors->at(1).toInt(), 7);
  EXPECT_EQ(note->list->items[0].as<runtime::ArrayBase>()->at(1).get("x").toInt(), 3);
  Dynamic key[] = {Dynamic("kind")};
  EXPECT_EQ(note->extraData->callMethod("get", key).toString(), "spark");
  EXPECT_TRUE(note->loose.isNull());
  EXPECT_TRUE(traced({"missingField"}));
  EXPECT_TRUE(traced({"a=b"}));
  EXPECT_FALSE(traced({"ghost"}));  // a path through a missing member does nothing
  EXPECT_FALSE(traced({"deep"}));   // noteType paths are skipped
  // Just the call made by this test; nothing in the file ran the setter again.
  EXPECT_EQ(note->typeWrites, 1);
}

TEST_F(NoteTypeFiles, FileIsReadOnceUntilCleared) {
  backend::Mods::currentModDirectory = "goodmod";
  EXPECT_EQ(backend::NoteTypesConfig::loadNoteTypeData("Spark").size(), 12u);
  // With the file gone, the next load can still find 12 settings only in the cache.
  std::filesystem::remove("mods/goodmod/custom_notetypes/Spark.txt");
  EXPECT_EQ(backend::NoteTypesConfig::loadNoteTypeData("Spark").size(), 12u);
  backend::NoteTypesConfig::clearNoteTypesData();
  // Clearing forces a new look at the disk, where there is now nothing to read.
  EXPECT_TRUE(backend::NoteTypesConfig::loadNoteTypeData("Spark").empty());
  EXPECT_TRUE(backend::NoteTypesConfig::noteTypesData.count("Spark"));  // missing files are remembered too
}

TEST_F(NoteTypeFiles, ATypeThatSetsItselfStopsRepeating) {
  backend::Mods::currentModDirectory = "goodmod";
  auto note = runtime::make<TypedNote>();
  // The file's own "noteType" line makes the second write. The apply inside it finds "Loop" in
  // progress and returns, and afterLoop shows that the outer pass carried on past that line.
  note->setNoteType("Loop");
  EXPECT_EQ(note->afterLoop.toInt(), 1);
  EXPECT_EQ(note->typeWrites, 2);  // its own write of "noteType" runs once and goes no deeper
  EXPECT_TRUE(traced({"Loop"}));
}

TEST_F(NoteTypeFiles, TypeNamesCannotLeaveTheGameFolders) {
  write("secret.txt", "label: 'leaked'\n");
  EXPECT_TRUE(backend::NoteTypesConfig::loadNoteTypeData("../../secret").empty());
  // A missing file would give an empty list as well, so the trace is checked too.
  EXPECT_FALSE(traces.empty());
}

TEST_F(NoteTypeFiles, ScriptsReachTheHolderByName) {
  const auto* cls = runtime::Registry::instance().findClass("backend.NoteTypesConfig");
  ASSERT_NE(cls, nullptr);
  Dynamic text[] = {Dynamic("0x10")};
  // A static method has no object to be called on, hence the null. Hexadecimal 10 is 16.
  EXPECT_EQ(cls->findStatic("_interpretValue")->call(nullptr, text).toInt(), 16);
}
