// The gameplay-modifiers menu and its rows, opened from the free-play list on the
// headless backend: the rows' values in the settings' map, holding, the scroll-type
// coupling, reset, the first frames' guard, and saving on back.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "backend/ClientPrefs.h"
#include "states/FreeplayState.h"
#include "tests/support/MenuGame.h"
#include "substates/GameplayChangersSubstate.h"
#include "substates/GameplayOption.h"

namespace {

using runtime::Dynamic;
using substates::GameplayChangersSubstate;
using substates::GameplayOption;

// The fixture reads and writes the settings' gameplay map directly instead of asking the menu.
// That is enough to check a row, because rows keep no value of their own. Text on screen is a
// separate matter and is checked through shown().
class Modifiers : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
  }
  static Dynamic value(const char* key) { return backend::ClientPrefs::data->gameplaySettings->get(Dynamic(key)); }
  static void setValue(const char* key, const Dynamic& v) {
    backend::ClientPrefs::data->gameplaySettings->set(Dynamic(key), v);
  }
  // The free-play list with the menu opened over it by Control, past its first frames.
  GameplayChangersSubstate* open() {
    // The six steps at the end outlast the menu's nextAccept count of 5, so a test that starts
    // here can change values at once. The cast gives null when no such menu opened, which is why
    // callers assert on the result first.
    start(runtime::make<states::FreeplayState>());
    seconds(0.5);
    tap(SDLK_LCTRL);
    auto* menu = dynamic_cast<GameplayChangersSubstate*>(flixel::FlxG::state()->getSubState());
    step(6);
    return menu;
  }
  // Presses Down until the current row has the wanted name. The cap of ten is above the eight
  // rows, so a name that no row has ends the loop instead of hanging the test.
  void select(GameplayChangersSubstate* menu, const std::string& name) {
    for (int i = 0; i < 10 && menu->curOption->name != name; ++i) tap(SDLK_DOWN);
  }
  // Gives "(none)" both for an unknown row and for a row without a value text, which is how switch
  // rows such as Botplay answer.
  static std::string shown(GameplayChangersSubstate* menu, const std::string& row) {
    GameplayOption* option = menu->getOptionByName(row);
    return option && option->child ? option->child->text : std::string("(none)");
  }
};

TEST_F(Modifiers, ControlInFreePlayOpensTheMenuOnTheScrollType) {
  start(runtime::make<states::FreeplayState>());
  seconds(0.5);
  tap(SDLK_LCTRL);
  auto* menu = dynamic_cast<GameplayChangersSubstate*>(flixel::FlxG::state()->getSubState());
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(flixel::FlxG::state()->persistentUpdate);
  EXPECT_EQ(playing("scrollMenu", 1), 1);
  ASSERT_EQ(menu->optionsArray->length(), 8);
  EXPECT_EQ(menu->curOption->name, "Scroll Type");
  // The chosen row is drawn at full alpha and the others at 0.6, so this also proves that the menu
  // starts on row 0.
  for (int i = 0; i < menu->grpOptions->length(); ++i)
    EXPECT_DOUBLE_EQ(menu->grpOptions->member(i)->getAlpha(), i == 0 ? 1 : 0.6) << i;
  EXPECT_EQ(shown(menu, "Scroll Speed"), "1X");
  EXPECT_EQ(shown(menu, "Health Loss Multiplier"), "1X");
  EXPECT_EQ(shown(menu, "Botplay"), "(none)");
}

// The type starts as multiplicative, where the speed reads "1X" and is bound to 3. Constant drops
// the X and raises the bound to 6. The 4.5 written to the map fits constant only, so going back
// must cut it to 3.
TEST_F(Modifiers, TheScrollTypeDecidesTheSpeedsFormatAndBound) {
  auto* menu = open();
  ASSERT_NE(menu, nullptr);
  tap(SDLK_RIGHT);
  EXPECT_EQ(value("scrolltype").toString(), "constant");
  EXPECT_EQ(shown(menu, "Scroll Speed"), "1");
  EXPECT_DOUBLE_EQ(menu->getOptionByName("Scroll Speed")->maxValue.toFloat(), 6);
  setValue("scrollspeed", Dynamic(4.5));
  tap(SDLK_RIGHT);  // wraps to multiplicative
  EXPECT_EQ(value("scrolltype").toString(), "multiplicative");
  EXPECT_DOUBLE_EQ(value("scrollspeed").toFloat(), 3);
  EXPECT_EQ(shown(menu, "Scroll Speed"), "3X");
  tap(SDLK_LEFT);  // wraps back to constant
  EXPECT_EQ(value("scrolltype").toString(), "constant");
}

// The press itself makes one step, from 1 to 1.05, and nothing more happens until half a second
// has passed. After 1.45 seconds about 0.95 seconds of climbing have added about 0.95, hence
// roughly 2.0, with a margin for frame lengths.
TEST_F(Modifiers, HoldingClimbsAfterHalfASecondInWholeStepsToTheBound) {
  auto* menu = open();
  ASSERT_NE(menu, nullptr);
  select(menu, "Playback Rate");
  keyDown(SDLK_RIGHT);
  step();
  EXPECT_DOUBLE_EQ(value("songspeed").toFloat(), 1.05);
  seconds(0.45);
  EXPECT_DOUBLE_EQ(value("songspeed").toFloat(), 1.05);
  seconds(1);
  const double climbed = value("songspeed").toFloat();
  EXPECT_NEAR(climbed, 2.0, 0.15);
  // Adding 0.5 before the remainder absorbs rounding: 1.95 gives 195.5 and a remainder of 0.5,
  // while a bare 194.9999 would leave almost 5 and fail though the value is right.
  EXPECT_NEAR(std::fmod(climbed * 100 + 0.5, 5), 0.5, 0.01) << "a multiple of 0.05";
  seconds(2);
  EXPECT_DOUBLE_EQ(value("songspeed").toFloat(), 3);
  EXPECT_EQ(shown(menu, "Playback Rate"), "3X");
  // Counted just before the key goes up, so that the one extra sound can only come from the
  // release that ends a hold.
  const int before = playing("scrollMenu", 1);
  keyUp(SDLK_RIGHT);
  step();
  EXPECT_EQ(playing("scrollMenu", 1), before + 1);
  EXPECT_DOUBLE_EQ(menu->holdTime, 0);
}

TEST_F(Modifiers, StepsStopAtEachRowsBounds) {
  auto* menu = open();
  ASSERT_NE(menu, nullptr);
  // Starting on the lower bound shows that a step left from 0 does not go negative.
  setValue("healthgain", Dynamic(0));
  select(menu, "Health Gain Multiplier");
  tap(SDLK_LEFT);
  EXPECT_DOUBLE_EQ(value("healthgain").toFloat(), 0);
  select(menu, "Health Loss Multiplier");
  // Eight presses must bring the row from 1 down to its bound of 0.5 and hold it there.
  for (int i = 0; i < 8; ++i) tap(SDLK_LEFT);
  EXPECT_DOUBLE_EQ(value("healthloss").toFloat(), 0.5);
  EXPECT_EQ(shown(menu, "Health Loss Multiplier"), "0.5X");
}

TEST_F(Modifiers, AcceptFlipsASwitchAndDoesNothingOnANumber) {
  auto* menu = open();
  ASSERT_NE(menu, nullptr);
  select(menu, "Scroll Speed");
  tap(SDLK_RETURN);
  EXPECT_EQ(value("scrollspeed"), Dynamic(1));
  select(menu, "Botplay");
  tap(SDLK_RETURN);
  EXPECT_EQ(value("botplay"), Dynamic(true));
  int boxes = 0;
  menu->checkboxGroup->forEachOf([&](objects::CheckboxThingie* box) {
    ++boxes;
    // Boxes carry their row's index as ID. Botplay is the last of the eight rows, so its box is
    // number 7.
    if (box->ID == 7) {
      EXPECT_TRUE(box->daValue);
    }
  });
  EXPECT_EQ(boxes, 3);
  tap(SDLK_RETURN);
  EXPECT_EQ(value("botplay"), Dynamic(false));
}

// A speed of 5.5 is legal only under constant, so reset has to restore the type, the value, the
// bound of 3 and the "1X" text together. The opponentplay key lives in the same map and must
// survive.
TEST_F(Modifiers, ResetPutsEveryRowBackButLeavesOpponentPlay) {
  auto* menu = open();
  ASSERT_NE(menu, nullptr);
  tap(SDLK_RIGHT);  // constant
  setValue("scrollspeed", Dynamic(5.5));
  setValue("practice", Dynamic(true));
  setValue("healthgain", Dynamic(2.5));
  setValue("opponentplay", Dynamic(true));
  const int cancels = playing("cancelMenu", 1);
  tap(SDLK_r);
  EXPECT_EQ(value("scrolltype").toString(), "multiplicative");
  EXPECT_EQ(value("scrollspeed"), Dynamic(1));
  EXPECT_EQ(value("healthgain"), Dynamic(1));
  EXPECT_EQ(value("practice"), Dynamic(false));
  EXPECT_EQ(value("opponentplay"), Dynamic(true));
  EXPECT_EQ(shown(menu, "Scroll Speed"), "1X");
  EXPECT_DOUBLE_EQ(menu->getOptionByName("Scroll Speed")->maxValue.toFloat(), 3);
  EXPECT_EQ(playing("cancelMenu", 1), cancels + 1);
}

// Opens the menu by hand, since the six steps in open() would use up the guard. Right and reset
// both have to fall within the guarded frames.
TEST_F(Modifiers, TheFirstFiveFramesIgnoreChangesButNotMoving) {
  start(runtime::make<states::FreeplayState>());
  seconds(0.5);
  tap(SDLK_LCTRL);
  auto* menu = dynamic_cast<GameplayChangersSubstate*>(flixel::FlxG::state()->getSubState());
  ASSERT_NE(menu, nullptr);
  tap(SDLK_RIGHT);
  tap(SDLK_r);
  EXPECT_EQ(value("scrolltype").toString(), "multiplicative");
  tap(SDLK_DOWN);
  EXPECT_EQ(menu->curOption->name, "Scroll Speed");
}

TEST_F(Modifiers, BackSavesTheMapAndItIsThereAfterARestart) {
  auto* menu = open();
  ASSERT_NE(menu, nullptr);
  select(menu, "Playback Rate");
  tap(SDLK_RIGHT);
  tap(SDLK_RIGHT);
  select(menu, "Instakill on Miss");
  tap(SDLK_RETURN);
  tap(SDLK_ESCAPE);
  step();
  EXPECT_EQ(flixel::FlxG::state()->getSubState(), nullptr);
  EXPECT_TRUE(flixel::FlxG::state()->persistentUpdate);
  // A restart: the settings as the next launch reads them from the save.
  backend::ClientPrefs::data.reset();
  // With both objects dropped, the values checked below have to come from the save and not from
  // memory. Two steps of 0.05 make the rate 1.1.
  backend::ClientPrefs::defaultData.reset();
  backend::ClientPrefs::loadPrefs();
  EXPECT_DOUBLE_EQ(value("songspeed").toFloat(), 1.1);
  EXPECT_EQ(value("instakill"), Dynamic(true));
  EXPECT_EQ(value("botplay"), Dynamic(false));
}

// Building a row writes its default to the map only when the key is absent, so "fresh" is removed
// first and "pick" is stored beforehand.
TEST_F(Modifiers, ARowTakesItsDefaultFromItsKindAndKeepsAStoredValue) {
  backend::ClientPrefs::data->gameplaySettings->remove(Dynamic("fresh"));
  GameplayOption plain("Fresh", "fresh");
  EXPECT_EQ(plain.get_type(), "bool");
  EXPECT_EQ(value("fresh"), Dynamic(false));
  EXPECT_TRUE(plain.get_text().isNull());

  GameplayOption percent("Share", "share", "percent");
  EXPECT_EQ(percent.defaultValue, Dynamic(1));
  EXPECT_EQ(percent.displayFormat, "%v%");
  EXPECT_DOUBLE_EQ(percent.changeValue.toFloat(), 0.01);
  EXPECT_DOUBLE_EQ(percent.scrollSpeed, 0.5);
  EXPECT_EQ(percent.decimals, 2);

  auto two = runtime::make<GameplayOption::StringList>();
  two->items = {"one", "two"};
  setValue("pick", Dynamic("two"));
  GameplayOption choice("Pick", "pick", "string", Dynamic(), two);
  EXPECT_EQ(choice.defaultValue.toString(), "one");
  EXPECT_EQ(choice.curOption, 1);
  EXPECT_EQ(value("pick").toString(), "two") << "a stored value is kept";

  struct Kind {
    const char* given;
    const char* read;
  };
  // Covers upper case, surrounding spaces, short aliases and an unknown word, which falls back to
  // bool. The explicit default of 0 keeps the choice of a default out of this check.
  for (const Kind& k : {Kind{"INTEGER", "int"}, Kind{" str ", "string"}, Kind{"Fl", "float"}, Kind{"weird", "bool"},
                        Kind{"float", "float"}}) {
    GameplayOption row("Row", "row", k.given, Dynamic(0));
    EXPECT_EQ(row.get_type(), k.read) << k.given;
  }
}

// The row is not in the menu's list; updateTextFrom needs only an option with a child text. For
// percent kinds %v is the value times a hundred, so 0.45 reads 45, while %d prints the default as
// it is, 0.45.
TEST_F(Modifiers, APercentRowShowsItsValueTimesAHundred) {
  auto* menu = open();
  ASSERT_NE(menu, nullptr);
  auto row = runtime::make<GameplayOption>("Share", "share", "percent", Dynamic(0.45));
  auto text = runtime::make<objects::Alphabet>(0, 0, "", true);
  row->setChild(text.get());
  row->setValue(Dynamic(0.45));
  menu->updateTextFrom(row.get());
  EXPECT_EQ(text->text, "45%");
  row->displayFormat = "%v of %d";
  row->setValue(Dynamic(1));
  menu->updateTextFrom(row.get());
  EXPECT_EQ(text->text, "100 of 0.45");
}

}  // namespace
