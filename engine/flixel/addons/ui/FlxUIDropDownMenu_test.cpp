/*
 * Drives the drop-down with simulated clicks, wheel turns and keys, and checks what it selects,
 * reports and covers. The fixture builds menus whose callback appends each picked id to a shared
 * list, so a test can tell a pick by the user from a selection made in code. Positions are worked
 * out from the row height, with row 0 directly under the header.
 */
#include "flixel/addons/ui/FlxUIDropDownMenu.h"

#include <gtest/gtest.h>

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "tests/support/WidgetGame.h"

namespace {

using flixel::addons::ui::FlxUI;
using flixel::addons::ui::FlxUICheckBox;
using flixel::addons::ui::FlxUIDropDownMenu;
using runtime::Dynamic;

class DropDownTest : public flixel::testing::WidgetGameTest {
 protected:
  // Ids are positions, so picking the third name records the text 2. The callback holds the
  // fixture itself, and picked outlives the single clicks.
  runtime::Ref<FlxUIDropDownMenu> make(std::vector<std::string> names, double x = 10, double y = 10) {
    auto texts = runtime::make<runtime::Array>();
    for (auto& n : names) texts->push(Dynamic(n));
    auto list = FlxUIDropDownMenu::makeStrIdLabelArray(Dynamic(texts), true);
    auto menu =
        runtime::make<FlxUIDropDownMenu>(x, y, Dynamic(list), Dynamic(runtime::makeFunction([this](runtime::Args a) {
                                           picked.push_back(a[0].toString());
                                           return Dynamic();
                                         })));
    return menu;
  }
  // The middle of row i of the open list under a menu at (x, y).
  static double rowY(double y, int i) { return y + FlxUIDropDownMenu::ROW_HEIGHT * (i + 1.5) + 1; }
  std::vector<std::string> picked;
};

TEST_F(DropDownTest, EntriesWithIndexIdsAndPickingByMouse) {
  auto menu = make({"bf", "gf", "dad"});
  state->add(menu.get());
  step();
  EXPECT_EQ(menu->getSelectedId(), "0");
  EXPECT_EQ(menu->getSelectedLabel(), "bf");
  click(20, 15);
  EXPECT_TRUE(menu->isOpen());
  EXPECT_TRUE(menu->dropPanel->visible);
  // rowY(10, 2) is 10 + 20 * 3.5 + 1 = 81. The panel starts at 30, so the pointer is 51 into it,
  // which is row 2.
  click(20, rowY(10, 2));
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(picked, std::vector<std::string>{"2"});
  EXPECT_EQ(menu->getSelectedLabel(), "dad");
  ASSERT_EQ(state->events.size(), 1u);
  EXPECT_EQ(state->events[0].id, "click_dropdown");
}

TEST_F(DropDownTest, SelectingFromCodeIsSilentAndUnknownLabelsChangeNothing) {
  auto menu = make({"stage", "spooky"});
  state->add(menu.get());
  Dynamic(menu.get()).set("selectedLabel", Dynamic("spooky"));
  EXPECT_EQ(menu->getSelectedId(), "1");
  // Neither this label nor the id below exists, so both calls must leave the earlier choice in
  // place.
  menu->setSelectedLabel("nowhere");
  menu->setSelectedId("9");
  EXPECT_EQ(menu->getSelectedLabel(), "spooky");
  menu->setSelectedId("0");
  EXPECT_EQ(menu->getSelectedLabel(), "stage");
  step();
  EXPECT_TRUE(picked.empty());
  EXPECT_TRUE(state->events.empty());
}

TEST_F(DropDownTest, AnOpenListTakesTheMouseFromTheWidgetsUnderIt) {
  // As the editors build their pages: the box first, the list added last.
  auto page = runtime::make<FlxUI>();
  // The box's top is 61 - 8 = 53 and it is 16 high, so the middle of row 1, at 61, falls on the
  // box as well.
  auto box = runtime::make<FlxUICheckBox>(10, rowY(10, 1) - 8, Dynamic(), Dynamic(), "under", 100);
  auto menu = make({"a", "b", "c"});
  page->add(box.get());
  page->add(menu.get());
  state->add(page.get());
  step();
  click(20, 15);
  ASSERT_TRUE(menu->isOpen());
  click(15, rowY(10, 1));
  EXPECT_FALSE(box->getChecked()) << "the row covers the box";
  EXPECT_EQ(menu->getSelectedLabel(), "b");
  // A click outside an open list only closes it.
  click(20, 15);
  ASSERT_TRUE(menu->isOpen());
  // This point is off both the header and the panel, so the list closes without a second pick.
  click(600, 600);
  EXPECT_FALSE(menu->isOpen());
  EXPECT_EQ(picked, std::vector<std::string>{"1"});
  // Closed, the box answers again.
  click(15, rowY(10, 1));
  EXPECT_TRUE(box->getChecked());
}

TEST_F(DropDownTest, ALongListScrollsAndTheKeyboardPicks) {
  std::vector<std::string> names;
  for (int i = 0; i < 80; ++i) names.push_back("song" + std::to_string(i));
  auto menu = make(names, 10, 400);
  state->add(menu.get());
  step();
  click(20, 405);
  ASSERT_TRUE(menu->isOpen());
  // Rows fit between the header and the bottom of the 720-pixel screen.
  const int rows = (720 - 420) / FlxUIDropDownMenu::ROW_HEIGHT;
  // The panel is two pixels taller than its rows: 420 + 15 * 20 + 2 = 722.
  EXPECT_LE(menu->dropPanel->y + menu->dropPanel->getHeight(), 720 + 2);
  wheel(-3);
  EXPECT_EQ(menu->getScrollTop(), 3);
  wheel(-200);
  // Far more wheel than entries: the scroll stops at 80 - 15 = 65, where the last entry is in the
  // bottom row.
  EXPECT_EQ(menu->getScrollTop(), 80 - rows);
  click(20, rowY(400, 0));
  EXPECT_EQ(picked.back(), std::to_string(80 - rows));
  // Keys: open, move down twice, Enter.
  click(20, 405);
  tap(SDLK_DOWN);
  tap(SDLK_DOWN);
  tap(SDLK_RETURN);
  // The list reopens with the mark on the chosen entry 65, so two steps down reach 67. The click
  // on the header does not move the mark, as the pointer is not over the panel.
  EXPECT_EQ(picked.back(), std::to_string(80 - rows + 2));
  click(20, 405);
  tap(SDLK_ESCAPE);
  EXPECT_FALSE(menu->isOpen());
}

TEST_F(DropDownTest, SetDataReplacesTheEntries) {
  auto menu = make({"a"});
  auto texts = runtime::make<runtime::Array>();
  texts->push(Dynamic("x"));
  texts->push(Dynamic("y"));
  Dynamic data[] = {Dynamic(FlxUIDropDownMenu::makeStrIdLabelArray(Dynamic(texts)))};
  // Calls by name, which also covers the registered method.
  Dynamic(menu.get()).call("setData", runtime::Args(data, 1));
  EXPECT_EQ(menu->length(), 2);
  EXPECT_EQ(menu->getSelectedId(), "x") << "without index ids the id is the text";
}

}  // namespace
