/*
 * Checks the box through simulated clicks in a running screen: a click on a shown tab page,
 * changes made from code, and a click on a page whose tab is not chosen. Each test puts its
 * widgets into the state, steps the game, and then compares the box with the events the state has
 * collected.
 */
#include "flixel/addons/ui/FlxUICheckBox.h"

#include <gtest/gtest.h>

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "runtime/Anon.h"
#include "tests/support/WidgetGame.h"

namespace {

using flixel::addons::ui::FlxUI;
using flixel::addons::ui::FlxUICheckBox;
using flixel::addons::ui::FlxUITabMenu;
using runtime::Dynamic;

class CheckBoxTest : public flixel::testing::WidgetGameTest {};

// Builds the tab list the menu takes: one object per name, with the same text as its name and its
// label.
runtime::Ref<runtime::ArrayBase> tabList(std::initializer_list<const char*> names) {
  auto list = runtime::make<runtime::Array>();
  for (const char* n : names) {
    auto tab = runtime::make<runtime::Anon>();
    tab->setField("name", Dynamic(n));
    tab->setField("label", Dynamic(n));
    list->push(Dynamic(tab));
  }
  return list;
}

TEST_F(CheckBoxTest, AClickInsideATabPageFlipsTheBoxRunsTheCallbackThenTellsTheState) {
  auto menu = runtime::make<FlxUITabMenu>(Dynamic(), Dynamic(tabList({"Song", "Section"})), true);
  menu->resize(300, 400);
  menu->setPosition(600, 25);
  std::vector<std::string> order;
  auto box = runtime::make<FlxUICheckBox>(10, 25, Dynamic(), Dynamic(), "Must hit section", 100);
  box->callback = Dynamic(runtime::makeFunction([&](runtime::Args) {
    // The state's event list is still empty if the callback runs before the broadcast, so the
    // recorded word shows which came first.
    order.push_back(state->events.empty() ? "callback first" : "event first");
    return Dynamic();
  }));
  auto page = runtime::make<FlxUI>();
  page->name = "Section";
  page->add(box.get());
  menu->addGroup(page.get());
  // A page is hidden while another tab is chosen, so the click below needs this one selected.
  menu->setSelectedTabId("Section");
  state->add(menu.get());
  step();
  // The page sits under the tabs: box at (610, 25 + 20 + 25).
  EXPECT_DOUBLE_EQ(box->box->x, 610);
  EXPECT_DOUBLE_EQ(box->box->y, 70);
  // The box covers 610 to 626 across and 70 to 86 down, so this point lies inside it.
  click(615, 75);
  EXPECT_TRUE(box->getChecked());
  ASSERT_EQ(state->events.size(), 1u);
  EXPECT_EQ(state->events[0].id, "click_check_box");
  EXPECT_EQ(state->events[0].sender, box.get());
  EXPECT_TRUE(state->events[0].data.truthy());
  EXPECT_EQ(order, std::vector<std::string>{"callback first"});
  // The sender tells who it is: its class and its label.
  EXPECT_EQ(state->events[0].sender->classInfo()->name(), "flixel.addons.ui.FlxUICheckBox");
  EXPECT_EQ(Dynamic(state->events[0].sender).call("getLabel", runtime::Args()).get("text").toString(),
            "Must hit section");
  // A click on the label counts too.
  click(700, 75);
  // The label starts at 610 + 16 + 4 = 630 and is 100 wide, so x = 700 is on the label and clear
  // of the box. This second flip clears the state.
  EXPECT_FALSE(box->getChecked());
}

TEST_F(CheckBoxTest, SettingCheckedFromCodeRaisesNothing) {
  int calls = 0;
  auto box = runtime::make<FlxUICheckBox>(10, 10, Dynamic(), Dynamic(), "Notes", 100, Dynamic(),
                                          Dynamic(runtime::makeFunction([&](runtime::Args) {
                                            ++calls;
                                            return Dynamic();
                                          })));
  state->add(box.get());
  box->setChecked(true);
  // Goes through the registered property by name, as a script would, while the line before calls
  // the setter directly.
  Dynamic(box.get()).set("checked", Dynamic(false));
  step();
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(state->events.empty());
  EXPECT_FALSE(box->getChecked());
  EXPECT_FALSE(box->mark->visible);
}

TEST_F(CheckBoxTest, AHiddenTabsBoxDoesNotAnswerClicks) {
  auto menu = runtime::make<FlxUITabMenu>(Dynamic(), Dynamic(tabList({"A", "B"})), true);
  menu->resize(300, 200);
  auto box = runtime::make<FlxUICheckBox>(10, 10, Dynamic(), Dynamic(), "on B", 100);
  auto page = runtime::make<FlxUI>();
  page->name = "B";
  page->add(box.get());
  menu->addGroup(page.get());
  state->add(menu.get());
  step();
  EXPECT_FALSE(page->visible);
  // With the menu at the origin and the page 20 below it, the box stands at (10, 30). The point
  // would hit it, so the hidden page is what keeps the box unchanged.
  click(15, 35);
  EXPECT_FALSE(box->getChecked());
  EXPECT_TRUE(state->events.empty());
}

}  // namespace
