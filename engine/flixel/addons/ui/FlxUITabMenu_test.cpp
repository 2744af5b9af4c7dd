/*
 * Checks a menu with three stretched tabs and one page for each: which page is shown, how tabs are
 * chosen and where pages stand. The fixture builds it at (100, 50), 300 by 400, adds the pages,
 * then the menu to the state, and runs one frame so that the tests start from settled places.
 */
#include "flixel/addons/ui/FlxUITabMenu.h"

#include <gtest/gtest.h>

#include "flixel/addons/ui/FlxUI.h"
#include "runtime/Anon.h"
#include "tests/support/WidgetGame.h"

namespace {

using flixel::addons::ui::FlxUI;
using flixel::addons::ui::FlxUITabMenu;
using runtime::Dynamic;

class TabMenuTest : public flixel::testing::WidgetGameTest {
 protected:
  void SetUp() override {
    WidgetGameTest::SetUp();
    auto list = runtime::make<runtime::Array>();
    for (const char* n : {"Song", "Section", "Note"}) {
      auto tab = runtime::make<runtime::Anon>();
      tab->setField("name", Dynamic(n));
      tab->setField("label", Dynamic(n));
      list->push(Dynamic(tab));
    }
    menu = runtime::make<FlxUITabMenu>(Dynamic(), Dynamic(list), true);
    menu->resize(300, 400);
    menu->setPosition(100, 50);
    // The page names repeat the tab names, as that is the only link between the two.
    for (const char* n : {"Song", "Section", "Note"}) {
      auto page = runtime::make<FlxUI>();
      page->name = n;
      page->add(runtime::make<flixel::FlxSprite>(10, 10).get());
      menu->addGroup(page.get());
      pages.push_back(page);
    }
    state->add(menu.get());
    step();
  }

  // Counts a page only if both flags are set; one that is just visible or just active doesn't
  // count.
  int shownPages() const {
    int n = 0;
    for (auto& p : pages) n += p->visible && p->active;
    return n;
  }

  runtime::Ref<FlxUITabMenu> menu;
  std::vector<runtime::Ref<FlxUI>> pages;
};

TEST_F(TabMenuTest, OnlyTheSelectedPageIsShownAndActive) {
  EXPECT_EQ(menu->getSelectedTab(), 0);
  EXPECT_EQ(menu->getSelectedTabId(), "Song");
  EXPECT_TRUE(pages[0]->visible);
  EXPECT_EQ(shownPages(), 1);
  // Tabs share the width: "Note" is the third 100 pixels.
  click(100 + 250, 60);
  EXPECT_EQ(menu->getSelectedTabId(), "Note");
  EXPECT_TRUE(pages[2]->visible && pages[2]->active);
  EXPECT_EQ(shownPages(), 1);
  // The members of hidden pages are hidden with them.
  step();
  EXPECT_FALSE(pages[0]->member(0)->visible);
  EXPECT_TRUE(pages[2]->member(0)->visible);
}

TEST_F(TabMenuTest, SelectingByIndexAndByNameFromCodeAndScripts) {
  // Goes through the registered properties, then reads the other one back to show that index and
  // name stay in step.
  Dynamic(menu.get()).set("selected_tab", Dynamic(1));
  EXPECT_EQ(Dynamic(menu.get()).get("selected_tab_id").toString(), "Section");
  Dynamic(menu.get()).set("selected_tab_id", Dynamic("Note"));
  EXPECT_EQ(menu->getSelectedTab(), 2);
  // Unknown tabs change nothing.
  menu->setSelectedTabId("Data");
  menu->setSelectedTab(7);
  // -1 is the menu's own mark for having no tab, but it can't be set from outside.
  menu->setSelectedTab(-1);
  EXPECT_EQ(menu->getSelectedTab(), 2);
  step();
  EXPECT_EQ(shownPages(), 1);
  EXPECT_TRUE(pages[2]->visible);
}

TEST_F(TabMenuTest, PagesStandUnderTheTabsAndTheBoxKeepsItsSize) {
  EXPECT_DOUBLE_EQ(pages[0]->member(0)->x, 110);
  // The menu's 50, the tab row's 20 and the member's own 10 add up to 80.
  EXPECT_DOUBLE_EQ(pages[0]->member(0)->y, 50 + FlxUITabMenu::TAB_HEIGHT + 10);
  EXPECT_DOUBLE_EQ(menu->getWidth(), 300);
  EXPECT_DOUBLE_EQ(menu->getHeight(), 400);
  // Moving the box moves the pages.
  menu->x += 20;
  // The members take over the menu's new place during this frame, so it has to run before the
  // check.
  step();
  EXPECT_DOUBLE_EQ(pages[0]->member(0)->x, 130);
}

}  // namespace
