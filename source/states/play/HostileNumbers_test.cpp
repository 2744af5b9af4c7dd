// Numbers from charts, character files and event values meet integers in many places: an
// out-of-range value there (1e308, -1e9, NaN, Infinity) must clamp, never be cast
// unchecked (the sanitizer build checks float-to-integer overflow).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/Song.h"
#include "objects/Character.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/Saturate.h"
#include "tests/support/PlayFixture.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;
using states::PlayState;

// Adds a character writer to the play fixture, so a test can load a character file that is
// ordinary but for one extreme number.
class HostileNumbers : public states::testing::PlayFixture {
 protected:
  // A copy of the default character with one field replaced.
  void character(const std::string& name, const std::string& field, const Dynamic& value) {
    // Both paths are relative, so the test has to run from the folder that holds assets and mods.
    std::ifstream in("assets/characters/bf.json");
    std::stringstream text;
    text << in.rdbuf();
    Dynamic json = runtime::Json::parse(text.str());
    json.set(field, value);
    std::filesystem::create_directories("mods/playtest/characters");
    std::ofstream("mods/playtest/characters/" + name + ".json") << runtime::Json::stringify(json);
  }
};

TEST(Saturate, ClampsToTheRangeAndReadsNaNAsZero) {
  const double nan = std::nan(""), inf = 1.0 / 0.0;
  struct Case {
    double in;
    int out;
  } cases[] = {{1e308, INT_MAX},
               {-1e308, INT_MIN},
               {inf, INT_MAX},
               {-inf, INT_MIN},
               {nan, 0},
               {2147483647.0, INT_MAX},
               {2147483648.0, INT_MAX},
               {-2147483649.0, INT_MIN},
               {-1e9, -1000000000},
               {2.9, 2},
               {-2.9, -2}};
  for (const Case& c : cases) EXPECT_EQ(runtime::saturatingInt(c.in), c.out) << c.in;
  EXPECT_EQ(runtime::saturatingInt<int64_t>(1e308), INT64_MAX);
}

// Sends each extreme text through several built-in events. Only the speed is checked by value; the
// other events just have to get through without an unchecked conversion.
TEST_F(HostileNumbers, EventValuesOutOfRangeClamp) {
  Ref<PlayState> p = play("tiny");
  until(100);
  // "1e999" is beyond even a double, unlike "1e308", which is finite but far outside an int.
  for (const char* v : {"1e308", "-1e308", "-1e9", "NaN", "Infinity", "1e999"}) {
    p->triggerEvent("Set GF Speed", v, "", position());
    EXPECT_GE(p->gfSpeed, 1) << v;
    p->triggerEvent("Play Animation", "hey", v, position());
    p->triggerEvent("Hey!", v, v, position());
    p->triggerEvent("Add Camera Zoom", v, v, position());
    p->triggerEvent("Camera Follow Pos", v, v, position());
    p->triggerEvent("Screen Shake", std::string(v) + "," + v, v, position());
  }
  p->triggerEvent("Set GF Speed", "1e308", "", position());
  EXPECT_EQ(p->gfSpeed, INT_MAX);
  // Put back to 1 before the frames run, so they do not run at the INT_MAX speed just checked.
  p->triggerEvent("Set GF Speed", "1", "", position());
  frames(30);  // the beats after go on with a speed the bops can take
  EXPECT_FALSE(p->isDead);
}

TEST_F(HostileNumbers, ChartTemposSustainsAndSpeedsOutOfRangeAreRead) {
  for (double hostile : {1e308, -1e9, std::nan(""), 1.0 / 0.0}) {
    // The chart is loaded anew in each round because the lines below overwrite parts of it.
    PlayState::SONG = backend::Song::loadFromJson("tiny", "tiny");
    ASSERT_TRUE(PlayState::SONG.asObject());
    auto* sections = PlayState::SONG.get("notes").as<runtime::ArrayBase>();
    ASSERT_TRUE(sections && sections->length() > 0);
    auto* notes = sections->at(0).get("sectionNotes").as<runtime::ArrayBase>();
    ASSERT_TRUE(notes && notes->length() > 0);
    // In a note's array, index 2 is the sustain length.
    notes->at(0).as<runtime::ArrayBase>()->setAt(2, Dynamic(hostile));  // the sustain
    sections->at(0).set("bpm", Dynamic(hostile));
    sections->at(0).set("changeBPM", Dynamic(true));
    PlayState::SONG.set("speed", Dynamic(hostile));
    start(runtime::make<PlayState>());
    frames(5);
    ASSERT_TRUE(PlayState::instance) << hostile;
    // The game is torn down before the next round starts its own play state.
    game->destroy();
    game.reset();
  }
}

TEST_F(HostileNumbers, HealthBarColoursOutOfRangeClampToAChannel) {
  Ref<PlayState> p = play("tiny");
  auto colours = runtime::make<runtime::Array>();
  // Clamped to a channel, 1e308 becomes 255, -1e9 becomes 0 and NaN becomes 0, which together make
  // 0xFF0000. Both characters share the array, so the two bars must show the same colour.
  colours->items = {Dynamic(1e308), Dynamic(-1e9), Dynamic(std::nan(""))};
  p->boyfriend->healthColorArray = colours;
  p->dad->healthColorArray = colours;
  p->reloadHealthBarColors();
  // The mask keeps the three colour channels and drops the bits above them.
  EXPECT_EQ(p->healthBar->leftBar->getColor() & 0xFFFFFF, 0xFF0000);
  EXPECT_EQ(p->healthBar->rightBar->getColor() & 0xFFFFFF, 0xFF0000);
}

TEST_F(HostileNumbers, CharacterScalesOutOfRangeDoNotOverflowTheSize) {
  // Covers a huge, a negative and a nearly zero scale, as the size is worked out from each.
  for (double scale : {1e308, -1e9, 1e-308}) {
    character("hostile", "scale", Dynamic(scale));
    // Selects the mod folder the character file was written to, and has to come before the
    // character is made.
    backend::Mods::currentModDirectory = "playtest";
    auto c = runtime::make<objects::Character>(0, 0, "hostile");
    EXPECT_EQ(c->curCharacter, "hostile");
    c->destroy();
  }
}

}  // namespace
