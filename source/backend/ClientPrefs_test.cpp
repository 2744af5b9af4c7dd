/*
 * Drives the settings store through real save files: a test writes or edits a save, loads it,
 * changes settings or bindings, saves, and then restarts to see what the next launch reads.
 * Settings live in the save "bopkin" and bindings in "controls_v3". Tests that load or save
 * settings bind the main save first, because loadPrefs() and saveSettings() work on FlxG::save.
 * The state under test is static and shared (ClientPrefs, FlxG::sound, Achievements), so the tests
 * rely on the fixture for a fresh start. The last three tests work on the bindings alone and bind
 * no save.
 */
#include "backend/ClientPrefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/Array.h"
#include "states/TitleState.h"
#include "tests/support/ShellGame.h"

namespace {

using backend::ClientPrefs;
using backend::SaveVariables;
using flixel::FlxG;
using runtime::Dynamic;

// Fixture that adds a simulated restart, raw file access and flat views of key lists to ShellGame.
// The two list helpers return plain int vectors, so that a failed comparison prints the codes
// themselves.
class Settings : public ShellGame {
 protected:
  void SetUp() override {
    ShellGame::SetUp();
    startRecording();
  }
  // What a restart does: a fresh store, the main save bound again, the settings read.
  void restart() {
    // The old binding goes first, then the in-memory store, and the save is bound again before
    // loadPrefs() reads from it. The file on disk outlives destroy(), so the values checked after
    // a restart come from that file and not from memory.
    FlxG::save->destroy();
    resetStore();
    bindMainSave();
    ClientPrefs::loadPrefs();
  }
  // Plants a save as if an earlier run had left it, so it must be called before bindMainSave().
  // Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the end
  // of its statement, so the text is complete on disk when the save is bound.
  void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  // A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
  // comparison and not as an exception.
  static std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // A value that is not an array gives an empty vector. An expectation of {} therefore cannot tell
  // an emptied list from an entry that holds no list.
  static std::vector<int> codes(const ClientPrefs::BindMap& map, const char* action) {
    std::vector<int> out;
    if (auto* list = map.get(Dynamic(action)).as<runtime::ArrayBase>())
      for (int i = 0; i < list->length(); ++i) out.push_back(list->at(i).toInt());
    return out;
  }
  // A null list reads as empty too, so checks on switched-off volume keys hold for either form.
  static std::vector<int> items(const runtime::TypedArray<int>* list) {
    return list ? list->items : std::vector<int>{};
  }
};

TEST_F(Settings, FirstRunKeepsEveryDefault) {
  bindMainSave();
  ClientPrefs::loadPrefs();
  ASSERT_TRUE(ClientPrefs::data);
  ASSERT_TRUE(ClientPrefs::defaultData);
  auto fresh = runtime::make<SaveVariables>();
  std::vector<std::string> fields;
  fresh->fieldNames(fields);
  // Values are compared as text, which compares nested lists and maps by their contents. The two
  // objects hold separate containers, so comparing references would prove nothing about the
  // defaults.
  for (const auto& field : fields)
    EXPECT_EQ(ClientPrefs::data->getField(field).toString(), fresh->getField(field).toString()) << field;
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "note_up"), (std::vector<int>{87, 38}));
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "reset"), (std::vector<int>{82}));
  // Nothing here calls reloadVolumeKeys() directly; the three lists reach the sound front end
  // through loadPrefs().
  EXPECT_EQ(items(FlxG::sound->muteKeys.get()), (std::vector<int>{48}));
  EXPECT_EQ(items(FlxG::sound->volumeDownKeys.get()), (std::vector<int>{109, 189}));
  EXPECT_EQ(items(FlxG::sound->volumeUpKeys.get()), (std::vector<int>{107, 187}));
}

TEST_F(Settings, EveryFieldSurvivesARestartByName) {
  bindMainSave();
  ClientPrefs::loadPrefs();
  // A changed value of every field, chosen from the kind it holds.
  std::vector<std::string> fields;
  // The names come from the object itself, so a field added to the settings is tested here without
  // a change to this test.
  ClientPrefs::data->fieldNames(fields);
  std::map<std::string, std::string> expected;
  for (const auto& field : fields) {
    // The value is read once, before the writes, so the checks below test the original kind and
    // not the changed value. A framerate of 60 becomes 67, and false becomes true. Lists and maps
    // match none of the four kinds, which is why some of them are edited by hand afterwards.
    Dynamic value = ClientPrefs::data->getField(field);
    if (value.isBool()) ClientPrefs::data->setField(field, Dynamic(!value.asBool()));
    if (value.isInt()) ClientPrefs::data->setField(field, Dynamic(value.asInt() + 7));
    if (value.isFloat()) ClientPrefs::data->setField(field, Dynamic(value.asFloat() + 0.25));
    if (value.isString()) ClientPrefs::data->setField(field, Dynamic(value.toString() + " Remix"));
  }
  // The colour is above the int range, so the cast stores the negative number -15584170. This
  // checks that negative entries in a nested list come back unchanged.
  ClientPrefs::data->arrowRGB->at(2).as<runtime::ArrayBase>()->setAt(1, Dynamic(static_cast<int>(0xFF123456u)));
  ClientPrefs::data->arrowRGBPixel->at(0).as<runtime::ArrayBase>()->setAt(0, Dynamic(static_cast<int>(0xFF654321u)));
  ClientPrefs::data->comboOffset->setAt(3, Dynamic(-40));
  ClientPrefs::data->gameplaySettings->set(Dynamic("botplay"), Dynamic(true));
  ClientPrefs::data->gameplaySettings->set(Dynamic("scrollspeed"), Dynamic(2.5));
  ClientPrefs::data->gameplaySettings->set(Dynamic("fromAMod"), Dynamic("kept"));
  // The snapshot belongs after the last edit and before the save, because saveSettings() can
  // itself change the live settings by taking in values from the file.
  for (const auto& field : fields) expected[field] = ClientPrefs::data->getField(field).toString();
  // Entries the settings do not own stay in the save.
  FlxG::save->data.set("modCounter", Dynamic(42));
  ClientPrefs::saveSettings();
  ASSERT_TRUE(std::filesystem::exists(saveFile("bopkin")));
  ASSERT_TRUE(std::filesystem::exists(saveFile("controls_v3")));

  restart();
  for (const auto& field : fields) EXPECT_EQ(ClientPrefs::data->getField(field).toString(), expected[field]) << field;
  // The count includes the fromAMod entry set above, so a name added while the game runs is
  // restored along with the others.
  EXPECT_EQ(ClientPrefs::data->gameplaySettings->size(), 10);
  EXPECT_EQ(FlxG::save->data.get("modCounter").toInt(), 42);
  // A second save keeps them as well.
  ClientPrefs::saveSettings();
  restart();
  EXPECT_EQ(ClientPrefs::data->getField("gameplaySettings").toString(), expected["gameplaySettings"]);
  EXPECT_EQ(FlxG::save->data.get("modCounter").toInt(), 42);
}

// Two copies of the game on one save: copy A (a second binding of the main save, as
// another process has) turns on downscroll and saves; this copy, started before that,
// turns on middlescroll and saves. Both changes stay, here and in the file, through
// more saves by either copy.
TEST_F(Settings, TwoCopiesKeepEachOthersSettingsChanges) {
  bindMainSave();
  ClientPrefs::loadPrefs();
  // This first save gives both copies the same starting point: the second binding opens a file
  // that already holds this copy's settings, so later differences are real changes.
  ClientPrefs::saveSettings();
  flixel::util::FlxSave other;
  ASSERT_TRUE(other.bind("bopkin", backend::CoolUtil::getSavePath()));
  other.data.set("downScroll", Dynamic(true));
  // After this flush the file has downScroll on while the live settings here still have it off.
  // The next save must tell an untouched stale value from a deliberate change, or it would switch
  // downScroll off again.
  ASSERT_TRUE(other.flush());

  ClientPrefs::data->middleScroll = true;
  ClientPrefs::saveSettings();
  EXPECT_TRUE(ClientPrefs::data->downScroll);  // the live settings follow the save
  ClientPrefs::saveSettings();
  // The second binding has not been told about middleScroll. Its flush has to take that change in
  // from the file, and the loop below checks both its memory and the file's text.
  ASSERT_TRUE(other.flush());
  for (const char* field : {"downScroll", "middleScroll"}) {
    EXPECT_TRUE(other.data.get(field).truthy()) << field;
    // The search is for the literal text, for example "downScroll":true with no space after the
    // colon, so it depends on the save being written in that compact form.
    EXPECT_NE(readFile(saveFile("bopkin")).find(std::string("\"") + field + "\":true"), std::string::npos) << field;
  }
  // Bindings too: the other copy's new key for one action reaches this copy's.
  flixel::util::FlxSave otherControls;
  ASSERT_TRUE(otherControls.bind("controls_v3", backend::CoolUtil::getSavePath()));
  auto* keyboard = otherControls.data.get("keyboard").as<runtime::haxe::IMap>();
  ASSERT_TRUE(keyboard);
  // A whole new list with one code replaces the action's list. The check below expects exactly
  // {74}, so lists are taken over as a unit and not joined slot by slot.
  keyboard->set(Dynamic("note_left"), Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(74)})));
  ASSERT_TRUE(otherControls.flush());
  ClientPrefs::saveSettings();
  // The live map has the new key straight after the save, with no loadPrefs() in between.
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "note_left"), std::vector<int>{74});
  otherControls.destroy();
  // A setting both copies changed is the last writer's.
  other.data.set("framerate", Dynamic(90));
  ASSERT_TRUE(other.flush());
  // The other copy has already written 90. This copy moves away from its own earlier value to 144
  // and writes last, so 144 stands, while the earlier changes to other settings remain.
  ClientPrefs::data->framerate = 144;
  ClientPrefs::saveSettings();
  restart();
  EXPECT_EQ(ClientPrefs::data->framerate, 144);
  EXPECT_TRUE(ClientPrefs::data->downScroll);
  EXPECT_TRUE(ClientPrefs::data->middleScroll);
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "note_left"), std::vector<int>{74});
  other.destroy();
}

TEST_F(Settings, BindingsSurviveARestart) {
  bindMainSave();
  ClientPrefs::loadPrefs();
  // Only slot 1 is changed, so slot 0 must return as 65. The gamepad list for pause grows from {7}
  // to {7, 10}, which shows that a list's length is saved as it is and not cut to the default's.
  ClientPrefs::keyBinds->get(Dynamic("note_left")).as<runtime::ArrayBase>()->setAt(1, Dynamic(74));
  ClientPrefs::gamepadBinds->get(Dynamic("pause")).as<runtime::ArrayBase>()->push(Dynamic(10));
  ClientPrefs::keyBinds->get(Dynamic("volume_mute")).as<runtime::ArrayBase>()->setAt(0, Dynamic(77));
  ClientPrefs::saveSettings();
  restart();
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "note_left"), (std::vector<int>{65, 74}));
  EXPECT_EQ(codes(*ClientPrefs::gamepadBinds, "pause"), (std::vector<int>{7, 10}));
  // The saved mute key has to be restored before the volume keys are applied; in the other order
  // the sound front end would still hold 48.
  EXPECT_EQ(items(FlxG::sound->muteKeys.get()), (std::vector<int>{77}));
}

TEST_F(Settings, SavedBindingsOnlyReplaceKnownActions) {
  // The five entries cover the load rules. Codes convert to int by truncation, so 2.9 becomes 2.
  // The unknown action made_up is dropped, "back" holds no list and keeps its default {8, 27}, the
  // absent "reset" keeps {82}, and the gamepad map is read the same way as the keyboard map.
  writeFile(saveFile("controls_v3"), R"({"keyboard": {"note_up": [1, 2.9], "made_up": [5], "back": "oops"},
                                          "gamepad": {"accept": [3]}})");
  bindMainSave();
  ClientPrefs::loadPrefs();
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "note_up"), (std::vector<int>{1, 2}));
  EXPECT_FALSE(ClientPrefs::keyBinds->exists(Dynamic("made_up")));
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "back"), (std::vector<int>{8, 27}));
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "reset"), (std::vector<int>{82}));
  EXPECT_EQ(codes(*ClientPrefs::gamepadBinds, "accept"), (std::vector<int>{3}));
}

TEST_F(Settings, ACorruptSaveIsKeptAsideAndReadsAsDefaults) {
  // The text stops in the middle of a value, so it cannot be parsed.
  writeFile(saveFile("bopkin"), "{\"downScroll\": tru");
  bindMainSave();
  ClientPrefs::loadPrefs();
  EXPECT_FALSE(ClientPrefs::data->downScroll);
  // The damaged bytes are found unchanged under the added suffix, which leaves the normal name
  // free for the next save. The copy must still be there after that save and a restart.
  EXPECT_EQ(readFile(saveFile("bopkin").string() + ".bad"), "{\"downScroll\": tru");
  ClientPrefs::data->downScroll = true;
  ClientPrefs::saveSettings();
  restart();
  EXPECT_TRUE(ClientPrefs::data->downScroll);
  EXPECT_TRUE(std::filesystem::exists(saveFile("bopkin").string() + ".bad"));
}

TEST_F(Settings, WrongTypesInTheSaveConvertOrFallBack) {
  // Each entry takes a different path. The word "fast" is no number, so framerate falls back to
  // 60; 12.9 truncates to 12; null becomes 0.0 for a number; 3 becomes the string "3". A list
  // setting given as 5 takes its default, while [1, "x"] keeps the 1, reads "x" as 0 and is filled
  // with zeros to four entries.
  writeFile(saveFile("bopkin"), R"({"framerate": "fast", "showFPS": "yes", "noteOffset": 12.9, "splashAlpha": null,
      "arrowRGB": 5, "comboOffset": [1, "x"], "noteSkin": 3,
      "gameplaySettings": {"scrollspeed": "x", "botplay": true, "songspeed": 2, "practice": 1}})");
  bindMainSave();
  ClientPrefs::loadPrefs();
  auto& d = *ClientPrefs::data;
  EXPECT_EQ(d.framerate, 60);
  // The fallback value, not the unusable one, is also what reaches the engine.
  EXPECT_EQ(FlxG::getUpdateFramerate(), 60);
  EXPECT_FALSE(d.showFPS);
  EXPECT_EQ(d.noteOffset, 12);
  EXPECT_EQ(d.splashAlpha, 0.0);
  EXPECT_EQ(d.arrowRGB->toString(), SaveVariables::defaultArrowRGB()->toString());
  EXPECT_EQ(d.comboOffset->toString(), "[1,0,0,0]");
  EXPECT_EQ(d.noteSkin, "3");
  EXPECT_EQ(ClientPrefs::getGameplaySetting("scrollspeed").toFloat(), 1.0);
  EXPECT_TRUE(ClientPrefs::getGameplaySetting("botplay").truthy());
  // The whole number 2 is accepted where the default is 1.0, so int and float count as the same
  // kind here.
  EXPECT_EQ(ClientPrefs::getGameplaySetting("songspeed").toFloat(), 2.0);
  EXPECT_FALSE(ClientPrefs::getGameplaySetting("practice").truthy());  // 1 is no bool
}

TEST_F(Settings, UnlockedAchievementsSurviveTheFirstSettingsSave) {
  // Achievements share the main save with the settings. A save that wrote out settings alone would
  // erase these two entries.
  writeFile(saveFile("bopkin"), R"({"achievementsMap": {"ur_good": true}, "henchmenDeath": 3})");
  bindMainSave();
  ClientPrefs::loadPrefs();
  EXPECT_TRUE(backend::Achievements::isAchievementUnlocked("ur_good"));
  ClientPrefs::saveSettings();
  restart();  // the store and the achievements start empty again
  EXPECT_TRUE(backend::Achievements::isAchievementUnlocked("ur_good"));
  EXPECT_EQ(backend::Achievements::henchmenDeath, 3);
}

// Every title screen loads the settings again; an unlock made since start-up and not
// saved yet stays unlocked.
TEST_F(Settings, LoadingTheSettingsAgainKeepsUnsavedUnlocks) {
  writeFile(saveFile("bopkin"), R"({"achievementsMap": {"ur_good": true}})");
  bindMainSave();
  ClientPrefs::loadPrefs();
  // At this point toastie exists in memory alone and ur_good in the file as well. The second load
  // must join the two; replacing memory with the file's map would lose toastie.
  backend::Achievements::unlockAchievement("toastie");
  ClientPrefs::loadPrefs();
  EXPECT_TRUE(backend::Achievements::isAchievementUnlocked("toastie"));
  EXPECT_TRUE(backend::Achievements::isAchievementUnlocked("ur_good"));
}

TEST_F(Settings, GameplaySettingFallsBackToTheDefaults) {
  bindMainSave();
  ClientPrefs::loadPrefs();
  // With the live entry gone, the lookup goes on to the record of defaults and finds 1.0 there.
  ClientPrefs::data->gameplaySettings->remove(Dynamic("songspeed"));
  EXPECT_EQ(ClientPrefs::getGameplaySetting("songspeed"), Dynamic(1.0));
  // With the last argument true, the caller's 5 is returned for a name the live map lacks. Without
  // it the fallback is passed over and the defaults decide, which gives null for a name they lack
  // too. A value in the live map wins over both.
  EXPECT_EQ(ClientPrefs::getGameplaySetting("nothing", Dynamic(5), true), Dynamic(5));
  EXPECT_TRUE(ClientPrefs::getGameplaySetting("nothing", Dynamic(5)).isNull());
  ClientPrefs::data->gameplaySettings->set(Dynamic("nothing"), Dynamic("mod"));
  EXPECT_EQ(ClientPrefs::getGameplaySetting("nothing", Dynamic(5), true), Dynamic("mod"));
  // A script may have edited the map directly with a wrong kind.
  ClientPrefs::data->gameplaySettings->set(Dynamic("healthgain"), Dynamic("lots"));
  EXPECT_EQ(ClientPrefs::getGameplaySetting("healthgain"), Dynamic(1.0));
}

TEST_F(Settings, DefaultBindingsAreCopiesAndResetByDevice) {
  // This is a raw pointer to a list owned by the live map. The keyboard reset further down
  // replaces that list, so the test fetches it from the map again afterwards.
  auto* noteUp = ClientPrefs::keyBinds->get(Dynamic("note_up")).as<runtime::ArrayBase>();
  noteUp->setAt(0, Dynamic(74));  // rebinding edits the live list in place
  ClientPrefs::gamepadBinds->get(Dynamic("back")).as<runtime::ArrayBase>()->setAt(0, Dynamic(3));
  // Rebinding edits lists in place, so the defaults need lists of their own. A shared list would
  // change along with the live one and leave a reset nothing to restore.
  EXPECT_EQ(codes(*ClientPrefs::defaultKeys, "note_up"), (std::vector<int>{87, 38}));

  ClientPrefs::resetKeys(Dynamic(true));  // gamepad only
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "note_up"), (std::vector<int>{74, 38}));
  EXPECT_EQ(codes(*ClientPrefs::gamepadBinds, "back"), (std::vector<int>{1}));

  // The gamepad reset has just put this slot back, so it is changed again to show that the
  // keyboard reset leaves it alone.
  ClientPrefs::gamepadBinds->get(Dynamic("back")).as<runtime::ArrayBase>()->setAt(0, Dynamic(3));
  ClientPrefs::resetKeys(Dynamic(false));  // keyboard only
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "note_up"), (std::vector<int>{87, 38}));
  EXPECT_EQ(codes(*ClientPrefs::gamepadBinds, "back"), (std::vector<int>{3}));
  ClientPrefs::resetKeys();
  EXPECT_EQ(codes(*ClientPrefs::gamepadBinds, "back"), (std::vector<int>{1}));
  // A reset installs new lists: editing them leaves the defaults alone again.
  ClientPrefs::keyBinds->get(Dynamic("note_up")).as<runtime::ArrayBase>()->setAt(1, Dynamic(1));
  EXPECT_EQ(codes(*ClientPrefs::defaultKeys, "note_up"), (std::vector<int>{87, 38}));
}

TEST_F(Settings, ClearInvalidKeysDropsClearedSlots) {
  auto* list = ClientPrefs::keyBinds->get(Dynamic("note_up")).as<runtime::ArrayBase>();
  // A slot of -1 marks a cleared key. Removing it closes the gap, so {-1, 38} becomes {38} and the
  // second key moves to slot 0.
  list->setAt(0, Dynamic(-1));
  ClientPrefs::gamepadBinds->get(Dynamic("note_up")).as<runtime::ArrayBase>()->setAt(0, Dynamic(-1));
  ClientPrefs::gamepadBinds->get(Dynamic("note_up")).as<runtime::ArrayBase>()->setAt(1, Dynamic(-1));
  ClientPrefs::clearInvalidKeys("note_up");
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "note_up"), (std::vector<int>{38}));
  // With both slots cleared, the action is left without codes; the default buttons do not come
  // back.
  EXPECT_EQ(codes(*ClientPrefs::gamepadBinds, "note_up"), (std::vector<int>{}));
  ClientPrefs::clearInvalidKeys("volume_up");  // no gamepad entry: skipped
  EXPECT_EQ(codes(*ClientPrefs::keyBinds, "volume_up"), (std::vector<int>{107, 187}));
}

TEST_F(Settings, VolumeKeysCanBeSwitchedOffAndBack) {
  // No settings are loaded in this test, so the key lists are first filled from the bindings.
  // Switching back on below relies on them.
  ClientPrefs::reloadVolumeKeys();
  ClientPrefs::toggleVolumeKeys(false);
  EXPECT_TRUE(items(FlxG::sound->muteKeys.get()).empty());
  EXPECT_TRUE(items(FlxG::sound->volumeUpKeys.get()).empty());
  ClientPrefs::toggleVolumeKeys(true);
  // This compares pointers: switching on installs the very list that TitleState holds and not a
  // copy. The list must therefore survive the switch-off unchanged.
  EXPECT_EQ(FlxG::sound->volumeUpKeys.get(), states::TitleState::volumeUpKeys.get());
  EXPECT_EQ(items(FlxG::sound->volumeDownKeys.get()), (std::vector<int>{109, 189}));
}

}  // namespace
