/*
 * Builds one options screen from a list of rows and edits the selected row's setting from the
 * player's input. Rows are collected first, then build() creates a label for each plus a checkbox
 * or a value text, tied to the row by its index in the list. changeSelection() keeps the selected
 * row, its description and the highlighting in step, and update() hands input to that row. A
 * change goes to the option's value first, then to what is shown and to the option's change
 * callback, although a toggle redraws its checkbox after the callback.
 */
#include "options/BaseOptionsMenu.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxMath.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"

namespace options {

using flixel::FlxG;
using runtime::Dynamic;
using states::MenuKit;

namespace {

// A value that is not a boolean counts as off, even if it would be truthy, such as a non-zero
// number.
bool isTrue(const Dynamic& value) { return value.isBool() && value.truthy(); }

}  // namespace

// Rows must be added before build(), which creates the visuals once. The list holds the reference,
// so the returned pointer is for further set-up by the caller, not for ownership.
Option* BaseOptionsMenu::addOption(const runtime::Ref<Option>& option) {
  if (!optionsArray) optionsArray = runtime::make<OptionList>();
  optionsArray->items.push_back(option);
  return option.get();
}

// Needs the rows and titles in place; a title left null gets a general one. The order of the add()
// calls is the drawing order, with the picture at the back and the description text in front of
// its box.
void BaseOptionsMenu::build() {
  if (title.isNull()) title = Dynamic("Options");
  if (rpcTitle.isNull()) rpcTitle = Dynamic("Options Menu");
  backend::DiscordClient::changePresence(rpcTitle.toString(), Dynamic());

  add(MenuKit::screenWide("murkleMenus/options/options_bg").get());
  grpOptions = runtime::make<flixel::group::FlxTypedGroup<objects::Alphabet>>();
  add(grpOptions.get());
  grpTexts = runtime::make<flixel::group::FlxTypedGroup<objects::AttachedText>>();
  add(grpTexts.get());
  checkboxGroup = runtime::make<flixel::group::FlxTypedGroup<objects::CheckboxThingie>>();
  add(checkboxGroup.get());

  // Made one pixel in size, because changeSelection() stretches it to fit each description.
  descBox = MenuKit::solid(0, 0, 1, 1, static_cast<int>(0xFF000000));
  descBox->setAlpha(0.6);
  add(descBox.get());

  auto titleText = runtime::make<objects::Alphabet>(75, 45, title.toString(), true);
  titleText->setScale(0.6, 0.6);
  titleText->setAlpha(0.4);
  add(titleText.get());

  descText = runtime::make<flixel::text::FlxText>(50, 600, 1180, "", 32);
  descText->setFormat(backend::Paths::font("komikah.ttf"), 32, static_cast<int>(0xFFFFFFFF), "center",
                      flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  descText->scrollFactor->set(0, 0);
  descText->setBorderSize(2.4);
  add(descText.get());

  const int count = optionsArray ? optionsArray->length() : 0;
  for (int i = 0; i < count; ++i) {
    Option& option = *optionsArray->items[i];
    auto label = runtime::make<objects::Alphabet>(290, 260, option.name, false);
    label->isMenuItem = true;
    // The row index serves as the starting slot; changeSelection() below turns it into a distance
    // from the selected row.
    label->targetY = i;
    grpOptions->add(label.get());
    if (option.get_type() == "bool") {
      auto box = runtime::make<objects::CheckboxThingie>(label->x - 105, label->y, isTrue(option.getValue()));
      box->sprTracker = label;
      // Checkboxes and value texts sit in separate groups, so a position in either group is not a
      // row index. The ID carries the row index instead.
      box->ID = i;
      checkboxGroup->add(box.get());
    } else {
      // Rows with a value text start 80 pixels further left than checkbox rows. The start position
      // moves by the same amount, so that it agrees with the current one.
      label->x -= 80;
      label->startPosition->x -= 80;
      auto valueText = runtime::make<objects::AttachedText>(option.getValue().toString(), label->getWidth() + 60);
      valueText->sprTracker = label;
      valueText->copyAlpha = true;
      valueText->ID = i;
      grpTexts->add(valueText.get());
      // The option gets its text object before updateTextFrom() below writes the formatted value.
      option.child = valueText;
    }
    updateTextFrom(option);
  }
  // A change of 0 keeps row 0 but still fills in the description, dims the other rows and sets
  // curOption, without which update() would ignore value keys.
  changeSelection(0);
  reloadCheckboxes();
}

// Moving past either end wraps round: from row 0, -1 selects the last row, and one past the last
// selects row 0. An empty list returns early and leaves curOption unset.
void BaseOptionsMenu::changeSelection(int change) {
  const int count = optionsArray ? optionsArray->length() : 0;
  if (count == 0) return;
  curSelected += change;
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;

  Option& selected = *optionsArray->items[curSelected];
  descText->setText(selected.description);
  // Centring again on each call stops the 270 pixel shift from adding up between selections.
  descText->screenCenter(0x10);
  descText->y += 270;

  for (int i = 0; i < grpOptions->length(); ++i) {
    objects::Alphabet* label = grpOptions->member(i);
    if (!label) continue;
    // Signed distance from the selection: with row 2 selected, row 0 gets -2 and row 3 gets 1.
    label->targetY = i - curSelected;
    label->setAlpha(label->targetY == 0 ? 1 : 0.6);
  }
  grpTexts->forEachOf([&](objects::AttachedText* text) { text->setAlpha(text->ID == curSelected ? 1 : 0.6); });

  // The box is fitted after the text is set and placed, since its size comes from the new text: 20
  // pixels wider and 25 taller, starting 10 pixels up and left.
  descBox->setPosition(descText->x - 10, descText->y - 10);
  descBox->setGraphicSize(static_cast<int>(descText->getWidth() + 20), static_cast<int>(descText->getHeight() + 25));
  descBox->updateHitbox();

  curOption = optionsArray->items[curSelected];
  MenuKit::sound("scrollMenu");
}

// Moves and back work from the first frame, while accept, value keys and reset wait for nextAccept
// to run out. Selection moves come first, so a value key in the same frame acts on the newly
// selected row.
void BaseOptionsMenu::update(double elapsed) {
  auto* controls = get_controls();
  if (controls->UI_UP_P()) changeSelection(-1);
  if (controls->UI_DOWN_P()) changeSelection(1);
  if (controls->BACK()) {
    close();
    MenuKit::sound("cancelMenu");
  }

  if (nextAccept <= 0 && curOption) {
    Option& option = *curOption;
    const std::string type = option.get_type();
    if (type == "bool") {
      if (controls->ACCEPT()) {
        MenuKit::sound("scrollMenu");
        option.setValue(Dynamic(!isTrue(option.getValue())));
        option.change();
        reloadCheckboxes();
      }
    } else if (controls->UI_LEFT() || controls->UI_RIGHT()) {
      stepValue(option, elapsed);
    } else if (controls->UI_LEFT_R() || controls->UI_RIGHT_R()) {
      // Reached once neither direction is held any more, which ends the hold and clears its timer.
      clearHold();
    }

    if (controls->RESET()) {
      option.setValue(option.defaultValue);
      if (type != "bool") {
        if (type == "string") {
          const std::string text = option.defaultValue.toString();
          // The conditional yields a temporary copy that this reference keeps alive, so both
          // iterators below belong to the same vector.
          const auto& choices = option.options ? option.options->items : std::vector<std::string>();
          auto at = std::find(choices.begin(), choices.end(), text);
          // A default that is not among the choices gives -1. From there right leads to index 0,
          // and left wraps to the last choice.
          option.curOption = at == choices.end() ? -1 : static_cast<int>(at - choices.begin());
        }
        updateTextFrom(option);
      }
      option.change();
      MenuKit::sound("cancelMenu");
      reloadCheckboxes();
    }
  }

  // Lowered after the test above, so a start value of 5 blocks exactly five updates and the sixth
  // accepts input.
  if (nextAccept > 0) --nextAccept;
  MusicBeatSubstate::update(elapsed);
}

// A fresh press makes one step of changeValue. Holding a number row for more than half a second
// switches to a continuous run at scrollSpeed units per second.
void BaseOptionsMenu::stepValue(Option& option, double elapsed) {
  auto* controls = get_controls();
  const std::string type = option.get_type();
  const bool fresh = controls->UI_LEFT_P() || controls->UI_RIGHT_P();
  if (fresh || holdTime > 0.5) {
    if (fresh) {
      if (type == "string") {
        const int count = option.options ? option.options->length() : 0;
        int index = controls->UI_LEFT_P() ? option.curOption - 1 : option.curOption + 1;
        // With three choices, right from index 2 gives 3 and wraps to 0. With no choices the index
        // may end at -1 or 0, so the value is written under a count check.
        if (index < 0) index = count - 1;
        if (index >= count) index = 0;
        option.curOption = index;
        if (count > 0) option.setValue(Dynamic(option.options->items[index]));
      } else {
        double add = option.changeValue.toFloat();
        if (controls->UI_LEFT()) add = -add;
        // Starts from the stored value, not the last held one, and leaves the result in holdValue,
        // where a later hold picks it up.
        holdValue = clamped(option, option.getValue().toFloat() + add);
        holdValue = rounded(option, holdValue);
        option.setValue(type == "int" ? Dynamic(static_cast<int>(holdValue)) : Dynamic(holdValue));
      }
      updateTextFrom(option);
      option.change();
      MenuKit::sound("scrollMenu");
    } else if (type != "string") {
      // Scaled by the frame time: 20 a second at 60 frames a second adds about 0.33 per frame, and
      // the bounds are applied to the running value itself.
      holdValue = clamped(option, holdValue + option.scrollSpeed * elapsed * (controls->UI_LEFT() ? -1 : 1));
      // The running value keeps its fraction, so slow speeds still get past the rounding.
      const double shown = rounded(option, holdValue);
      option.setValue(type == "int" ? Dynamic(static_cast<int>(shown)) : Dynamic(shown));
      updateTextFrom(option);
      option.change();
    }
  }
  // Choice rows do not collect hold time, so they cannot repeat while a key is held.
  if (type != "string") holdTime += elapsed;
}

// A null bound leaves that side open.
double BaseOptionsMenu::clamped(const Option& option, double value) const {
  if (!option.minValue.isNull() && value < option.minValue.toFloat()) return option.minValue.toFloat();
  if (!option.maxValue.isNull() && value > option.maxValue.toFloat()) return option.maxValue.toFloat();
  return value;
}

// Whole numbers round halves upward, so 2.5 becomes 3 and -2.5 becomes -2. Other types use the
// option's own number of decimals.
double BaseOptionsMenu::rounded(Option& option, double value) {
  if (option.get_type() == "int") return std::floor(value + 0.5);
  return flixel::math::FlxMath::roundDecimal(value, option.decimals);
}

// The repeated steps of a hold are silent, so one sound marks the end of a long one. A short tap
// already had its sound on the press.
void BaseOptionsMenu::clearHold() {
  if (holdTime > 0.5) MenuKit::sound("scrollMenu");
  holdTime = 0;
}

void BaseOptionsMenu::updateTextFrom(Option& option) { option.set_text(Dynamic(option.displayText())); }

void BaseOptionsMenu::reloadCheckboxes() {
  checkboxGroup->forEachOf([&](objects::CheckboxThingie* box) {
    // The ID is used as an index into the rows, so one outside the list is skipped.
    if (box->ID >= 0 && box->ID < optionsArray->length())
      box->set_daValue(isTrue(optionsArray->items[box->ID]->getValue()));
  });
}

}  // namespace options

VORTA_REGISTER(options::BaseOptionsMenu, "options.BaseOptionsMenu", backend::MusicBeatSubstate) {
  using options::BaseOptionsMenu;
  b.field("curOption", &BaseOptionsMenu::curOption)
      .field("curSelected", &BaseOptionsMenu::curSelected)
      .field("optionsArray", &BaseOptionsMenu::optionsArray)
      .field("grpOptions", &BaseOptionsMenu::grpOptions)
      .field("checkboxGroup", &BaseOptionsMenu::checkboxGroup)
      .field("grpTexts", &BaseOptionsMenu::grpTexts)
      .field("descBox", &BaseOptionsMenu::descBox)
      .field("descText", &BaseOptionsMenu::descText)
      .field("title", &BaseOptionsMenu::title)
      .field("rpcTitle", &BaseOptionsMenu::rpcTitle)
      .field("nextAccept", &BaseOptionsMenu::nextAccept)
      .field("holdTime", &BaseOptionsMenu::holdTime)
      .field("holdValue", &BaseOptionsMenu::holdValue)
      .method("addOption", [](BaseOptionsMenu& m, const runtime::Ref<options::Option>& o) { m.addOption(o); })
      .method("changeSelection", [](BaseOptionsMenu& m, int change) { m.changeSelection(change); })
      .method("updateTextFrom",
              [](BaseOptionsMenu& m, options::Option* o) {
                // The method takes a reference, so a null option from the caller is dropped here.
                if (o) m.updateTextFrom(*o);
              })
      .method("clearHold", &BaseOptionsMenu::clearHold)
      .method("reloadCheckboxes", &BaseOptionsMenu::reloadCheckboxes)
      .method("update", [](BaseOptionsMenu& m, double elapsed) { m.update(elapsed); });
}
