/*
 * Builds a menu of gameplay settings and edits them in place. Each setting is a GameplayOption in
 * optionsArray, and its index ties it to a title in grpOptions and, through ID, to either a
 * checkbox or a value text. update sends input to the option under the cursor; a change goes
 * through setValue, is redrawn by updateTextFrom or reloadCheckboxes, and is announced with
 * change(). The scroll type also governs the limits of the scroll speed, so those two rows have to
 * be kept in step. Settings are saved on leaving.
 */
#include "substates/GameplayChangersSubstate.h"

#include <cmath>

#include "backend/ClientPrefs.h"
#include "flixel/FlxG.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"

namespace substates {

using flixel::FlxG;
using runtime::Dynamic;
using states::MenuKit;

namespace {

// Whatever does not compare equal to true, null for instance, shows as unticked.
bool isTrue(const Dynamic& v) { return v == Dynamic(true); }

// Rounds halves upwards at the given decimal: 1.25 with one decimal gives floor(12.5 + 0.5) / 10 =
// 1.3. This clears the small binary errors that repeated steps of 0.05 or 0.1 would pile up.
double rounded(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::floor(value * scale + 0.5) / scale;
}

}  // namespace

GameplayChangersSubstate::GameplayChangersSubstate() {
  auto bg = MenuKit::solid(0, 0, FlxG::width, FlxG::height, static_cast<int>(0xFF000000));
  bg->setAlpha(0.6);
  add(bg.get());
  grpOptions = runtime::make<flixel::group::FlxTypedGroup<objects::Alphabet>>();
  add(grpOptions.get());
  grpTexts = runtime::make<flixel::group::FlxTypedGroup<objects::AttachedText>>();
  add(grpTexts.get());
  checkboxGroup = runtime::make<flixel::group::FlxTypedGroup<objects::CheckboxThingie>>();
  add(checkboxGroup.get());
  // The options must exist before the rows are made from them, and the rows before changeSelection
  // and reloadCheckboxes, which walk over the groups.
  getOptions();
  for (int i = 0; i < optionsArray->length(); ++i) addRow(i, optionsArray->items[i].get());
  changeSelection();
  reloadCheckboxes();
}

void GameplayChangersSubstate::getOptions() {
  using StringList = GameplayOption::StringList;
  // Returns a bare pointer for further setup; it stays valid because the array holds a counted
  // reference.
  auto add = [&](runtime::Ref<GameplayOption> option) {
    optionsArray->items.push_back(option);
    return option.get();
  };
  auto choices = runtime::make<StringList>();
  choices->items = {"multiplicative", "constant"};
  add(runtime::make<GameplayOption>("Scroll Type", "scrolltype", "string", Dynamic("multiplicative"), choices));

  GameplayOption* speed = add(runtime::make<GameplayOption>("Scroll Speed", "scrollspeed", "float", Dynamic(1)));
  speed->scrollSpeed = 2;
  speed->minValue = Dynamic(0.35);
  speed->changeValue = Dynamic(0.05);
  speed->decimals = 2;
  // The range depends on the scroll type in force when the menu opens: up to 6 shown plainly for
  // constant, up to 3 shown with an X otherwise. fitScrollSpeed repeats these figures for later
  // switches, so change both together.
  const bool constant = backend::ClientPrefs::getGameplaySetting("scrolltype").toString() == "constant";
  speed->displayFormat = constant ? "%v" : "%vX";
  speed->maxValue = Dynamic(constant ? 6 : 3);

  struct Rate {
    const char* name;
    const char* key;
    // hold is the change per second while a key is kept down, step the change for a single press.
    // At 2.5 a second, the health rows cross their range of 5 units in about 2 seconds.
    double hold, min, max, step;
    int decimals;
  };
  for (const Rate& r : {Rate{"Playback Rate", "songspeed", 1, 0.5, 3, 0.05, 2},
                        Rate{"Health Gain Multiplier", "healthgain", 2.5, 0, 5, 0.1, 1},
                        Rate{"Health Loss Multiplier", "healthloss", 2.5, 0.5, 5, 0.1, 1}}) {
    GameplayOption* row = add(runtime::make<GameplayOption>(r.name, r.key, "float", Dynamic(1)));
    row->scrollSpeed = r.hold;
    row->minValue = Dynamic(r.min);
    row->maxValue = Dynamic(r.max);
    row->changeValue = Dynamic(r.step);
    row->decimals = r.decimals;
    row->displayFormat = "%vX";
  }
  for (auto [name, key] : {std::pair{"Instakill on Miss", "instakill"}, std::pair{"Practice Mode", "practice"},
                           std::pair{"Botplay", "botplay"}})
    add(runtime::make<GameplayOption>(name, key, "bool", Dynamic(false)));
}

// Makes the title and the matching control for one option. The index i becomes the control's ID,
// which changeSelection and reloadCheckboxes use to find the option again, so rows must be added
// in array order.
void GameplayChangersSubstate::addRow(int i, GameplayOption* option) {
  auto text = runtime::make<objects::Alphabet>(200, 360, option->name, true);
  text->isMenuItem = true;
  text->setScale(0.8);
  text->targetY = i;
  grpOptions->add(text.get());
  if (option->get_type() == "bool") {
    text->x += 90;
    // startPosition moves along with x so that the snap keeps the indent. The snap comes before
    // the box is made because the box takes its place from the title.
    text->startPosition->x += 90;
    text->snapToPosition();
    auto box = runtime::make<objects::CheckboxThingie>(text->x - 105, text->y, isTrue(option->getValue()));
    box->sprTracker = text;
    box->offsetX -= 20;
    box->offsetY = -52;
    box->ID = i;
    checkboxGroup->add(box.get());
  } else {
    text->snapToPosition();
    // The raw value is just a first text; updateTextFrom below puts the formatted one in its
    // place, for example 1X for 1.
    auto value =
        runtime::make<objects::AttachedText>(option->getValue().toString(), text->getWidth() + 40, 0, true, 0.8);
    value->sprTracker = text;
    value->copyAlpha = true;
    value->ID = i;
    grpTexts->add(value.get());
    option->setChild(value.get());
  }
  updateTextFrom(option);
}

// Handles movement and back first, then edits the current option. Bool rows react to accept,
// string rows to single presses of left or right, and number rows to presses and to holding.
void GameplayChangersSubstate::update(double elapsed) {
  backend::Controls* controls = get_controls();
  if (controls && controls->UI_UP_P()) changeSelection(-1);
  if (controls && controls->UI_DOWN_P()) changeSelection(1);
  if (controls && controls->BACK()) {
    close();
    backend::ClientPrefs::saveSettings();
    MenuKit::sound("cancelMenu");
  }
  // nextAccept is a countdown in updates that blocks editing, though not moving or leaving. As it
  // is lowered after this test, a value of 5 blocks five updates.
  if (controls && nextAccept <= 0 && curOption) {
    GameplayOption* option = curOption.get();
    const std::string type = option->get_type();
    if (type == "bool") {
      if (controls->ACCEPT()) {
        MenuKit::sound("scrollMenu");
        option->setValue(Dynamic(!isTrue(option->getValue())));
        option->change();
        reloadCheckboxes();
      }
    } else if (controls->UI_LEFT() || controls->UI_RIGHT()) {
      // A fresh press makes one exact step. Only after more than 0.5 seconds of holding does the
      // value begin to run, so a short tap never moves it twice.
      const bool pressed = controls->UI_LEFT_P() || controls->UI_RIGHT_P();
      if (pressed) {
        if (type == "string")
          pickChoice(option, controls->UI_LEFT_P());
        else
          stepValue(option, controls->UI_LEFT());
        updateTextFrom(option);
        option->change();
        MenuKit::sound("scrollMenu");
      } else if (holdTime > 0.5 && type != "string") {
        holdValueOn(option, controls->UI_LEFT(), elapsed);
      }
      if (type != "string") holdTime += elapsed;
    } else if (controls->UI_LEFT_R() || controls->UI_RIGHT_R()) {
      // Reached in the update where the key is let go, so the next press starts its half second
      // anew.
      clearHold();
    }
    if (controls->RESET()) resetAll();
  }
  if (nextAccept > 0) --nextAccept;
  MusicBeatSubstate::update(elapsed);
}

// Moves the value by one step, limits it to the range, then rounds it: from 3 with a maximum of 3,
// a step of 0.05 gives 3.05 and is cut back to 3. A null limit means that side is open. The result
// stays in holdValue, where holdValueOn picks it up if the key is kept down.
void GameplayChangersSubstate::stepValue(GameplayOption* option, bool left) {
  const double step = option->changeValue.toFloat() * (left ? -1 : 1);
  holdValue = option->getValue().toFloat() + step;
  if (!option->minValue.isNull() && option->minValue.toFloat() > holdValue)
    holdValue = option->minValue.toFloat();
  else if (!option->maxValue.isNull() && option->maxValue.toFloat() < holdValue)
    holdValue = option->maxValue.toFloat();
  if (option->get_type() == "int") {
    holdValue = std::floor(holdValue + 0.5);
    option->setValue(Dynamic(static_cast<int>(holdValue)));
  } else {
    holdValue = rounded(holdValue, option->decimals);
    option->setValue(Dynamic(holdValue));
  }
}

// Runs the value on while a key is held. holdValue moves smoothly by a little each frame, about
// 0.04 at 2.5 a second and 60 frames, while the option receives a rounded figure; adding to the
// rounded one would lose such small moves.
void GameplayChangersSubstate::holdValueOn(GameplayOption* option, bool left, double elapsed) {
  holdValue += option->scrollSpeed * elapsed * (left ? -1 : 1);
  auto bound = [&](double v) {
    if (!option->maxValue.isNull()) v = std::min(v, option->maxValue.toFloat());
    if (!option->minValue.isNull()) v = std::max(v, option->minValue.toFloat());
    return v;
  };
  holdValue = bound(holdValue);
  if (option->get_type() == "int") {
    option->setValue(Dynamic(static_cast<int>(std::floor(holdValue + 0.5))));
  } else {
    // The shown value moves in whole steps: the next step above the running value.
    const double step = option->changeValue.toFloat();
    // With a step of 0.1 and a running value of 1.23 this gives 1.23 + 0.1 - 0.03 = 1.3. A step of
    // 0 is kept out because fmod by zero yields no number. The result can pass the maximum, hence
    // the second bound below.
    const double next = step != 0 ? holdValue + step - std::fmod(holdValue, step) : holdValue;
    option->setValue(Dynamic(rounded(bound(next), option->decimals)));
  }
  updateTextFrom(option);
  option->change();
}

// Moves to the neighbouring choice and wraps round at both ends: with two choices, left from 0
// gives -1 and so 1. An option with no choices is left alone.
void GameplayChangersSubstate::pickChoice(GameplayOption* option, bool left) {
  const int count = option->options ? option->options->length() : 0;
  if (count == 0) return;
  int choice = option->curOption + (left ? -1 : 1);
  if (choice < 0) choice = count - 1;
  if (choice >= count) choice = 0;
  option->curOption = choice;
  option->setValue(Dynamic(option->options->items[choice]));
  // Rows are matched by their shown name, so renaming this one or "Scroll Speed" would cut the
  // link between them.
  if (option->name == "Scroll Type") fitScrollSpeed(option->options->items[choice] == "constant");
}

void GameplayChangersSubstate::fitScrollSpeed(bool constant) {
  GameplayOption* speed = getOptionByName("Scroll Speed");
  if (!speed) return;
  speed->displayFormat = constant ? "%v" : "%vX";
  speed->maxValue = Dynamic(constant ? 6 : 3);
  // Needed in this direction only: a speed of 5.2 set under constant is beyond the limit of 3 and
  // is lowered to it, while each multiplicative speed fits within 6.
  if (!constant && speed->getValue().toFloat() > 3) speed->setValue(Dynamic(3.0));
  updateTextFrom(speed);
}

// Puts every row back to its default, not just the selected one.
void GameplayChangersSubstate::resetAll() {
  for (auto& row : optionsArray->items) {
    GameplayOption* option = row.get();
    option->setValue(option->defaultValue);
    if (option->get_type() != "bool") {
      if (option->get_type() == "string" && option->options) {
        const auto& items = option->options->items;
        // setValue is used here without pickChoice, so the index has to be looked up again;
        // otherwise the next press would move on from the old choice. A default that is not in the
        // list counts as the first.
        auto at = std::find(items.begin(), items.end(), option->getValue().toString());
        option->curOption = at != items.end() ? static_cast<int>(at - items.begin()) : 0;
      }
      updateTextFrom(option);
    }
    // The scroll type's default is multiplicative, so the speed row returns to that format and
    // limit. This follows its own reset, when the value is already back at 1.
    if (option->name == "Scroll Speed") fitScrollSpeed(false);
    option->change();
  }
  MenuKit::sound("cancelMenu");
  reloadCheckboxes();
}

// Moves the cursor with wrapping, so with eight rows -1 from row 0 leads to row 7 and 1 from row 7
// to row 0. A change of 0 simply redraws the highlight.
void GameplayChangersSubstate::changeSelection(int change) {
  const int count = optionsArray->length();
  curSelected += change;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  if (count == 0) curSelected = 0;
  int k = 0;
  grpOptions->forEachOf([&](objects::Alphabet* text) {
    // Titles were added one for each option, so counting them gives the row index. targetY is the
    // distance from the cursor: with row 2 selected, row 0 gets -2 and row 2 gets 0.
    text->targetY = k++ - curSelected;
    text->setAlpha(text->targetY == 0 ? 1 : 0.6);
  });
  // Matched by ID, not by counting, because bool rows have no value text and the positions in this
  // group therefore differ from the row numbers.
  grpTexts->forEachOf([&](objects::AttachedText* text) { text->setAlpha(text->ID == curSelected ? 1 : 0.6); });
  curOption = count > 0 ? optionsArray->items[curSelected] : runtime::Ref<GameplayOption>();
  MenuKit::sound("scrollMenu");
}

void GameplayChangersSubstate::clearHold() {
  // The closing sound is for a value that has been running; a short press already had its own.
  if (holdTime > 0.5) MenuKit::sound("scrollMenu");
  holdTime = 0;
}

// Gives the first row with this exact name, or null, which callers have to check. The option stays
// owned by the array.
GameplayOption* GameplayChangersSubstate::getOptionByName(const std::string& name) const {
  for (auto& row : optionsArray->items)
    if (row && row->name == name) return row.get();
  return nullptr;
}

void GameplayChangersSubstate::reloadCheckboxes() {
  checkboxGroup->forEachOf([&](objects::CheckboxThingie* box) {
    // Protects the array access below from a box whose ID matches no row.
    if (box->ID < 0 || box->ID >= optionsArray->length()) return;
    box->set_daValue(isTrue(optionsArray->items[box->ID]->getValue()));
  });
}

// Fills the option's format: "%vX" with 1.05 becomes 1.05X, and a percent option of 0.5 is shown
// as 50. Only the text changes, the stored value does not.
void GameplayChangersSubstate::updateTextFrom(GameplayOption* option) {
  if (!option) return;
  std::string text = option->displayFormat;
  Dynamic value = option->getValue();
  if (option->get_type() == "percent")
    value = value.isInt() ? Dynamic(value.toInt() * 100) : Dynamic(value.toFloat() * 100);
  auto replaceAll = [&](const std::string& what, const std::string& with) {
    // The search goes on behind the inserted text, so a value that itself contains the mark cannot
    // make this loop endless.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
      text.replace(at, what.size(), with);
  };
  replaceAll("%v", value.toString());
  replaceAll("%d", option->defaultValue.toString());
  option->set_text(text);
}

}  // namespace substates

VORTA_REGISTER(substates::GameplayChangersSubstate, "substates.GameplayChangersSubstate", backend::MusicBeatSubstate) {
  using substates::GameplayChangersSubstate;
  b.ctor<>()
      .field("curOption", &GameplayChangersSubstate::curOption)
      .field("curSelected", &GameplayChangersSubstate::curSelected)
      .field("optionsArray", &GameplayChangersSubstate::optionsArray)
      .field("grpOptions", &GameplayChangersSubstate::grpOptions)
      .field("checkboxGroup", &GameplayChangersSubstate::checkboxGroup)
      .field("grpTexts", &GameplayChangersSubstate::grpTexts)
      .field("nextAccept", &GameplayChangersSubstate::nextAccept)
      .field("holdTime", &GameplayChangersSubstate::holdTime)
      .field("holdValue", &GameplayChangersSubstate::holdValue)
      .method("update", [](GameplayChangersSubstate& s, double elapsed) { s.update(elapsed); })
      .method("getOptions", &GameplayChangersSubstate::getOptions)
      .method("changeSelection", [](GameplayChangersSubstate& s, int change) { s.changeSelection(change); })
      .method("clearHold", &GameplayChangersSubstate::clearHold)
      .method("getOptionByName", [](GameplayChangersSubstate& s, std::string name) { return s.getOptionByName(name); })
      .method("reloadCheckboxes", &GameplayChangersSubstate::reloadCheckboxes)
      .method("updateTextFrom",
              [](GameplayChangersSubstate& s, substates::GameplayOption* option) { s.updateTextFrom(option); });
}
