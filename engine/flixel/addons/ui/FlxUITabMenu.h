#pragma once
// A box of pages with a row of tabs along its top. A click on a tab (or setting
// selected_tab / selected_tab_id) shows that tab's page; only the page shown is drawn
// and updated. Tabs keep the order they were given in.
#include <string>
#include <vector>

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/IFlxUIWidget.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/ui/FlxButton.h"

namespace flixel::addons::ui {

class FlxUITabMenu : public group::FlxSpriteGroup, public IFlxUIWidget {
  VORTA_CLASS(FlxUITabMenu)

  static constexpr int TAB_HEIGHT = 20;

  // back: a picture for the box (null: the engine's own); tabs: a list of {name, label};
  // stretchTabs: the tabs share the whole width (else each is as wide as a button).
  FlxUITabMenu(const runtime::Dynamic& back = runtime::Dynamic(), const runtime::Dynamic& tabs = runtime::Dynamic(),
               bool stretchTabs = false);

  void update(double elapsed) override;
  void draw() override;
  double getWidth() const override { return width_; }
  double getHeight() const override { return height_; }

  // The box's size, tabs included.
  void resize(double width, double height);
  // Adds a page; it belongs to the tab whose name equals the page's name.
  void addGroup(FlxUI* page);
  FlxUI* getTabGroup(const std::string& name) const;

  int getSelectedTab() const { return selected_; }
  // An index outside the tabs changes nothing.
  void setSelectedTab(int index);
  std::string getSelectedTabId() const;
  // An unknown name changes nothing.
  void setSelectedTabId(const std::string& name);
  int tabCount() const { return static_cast<int>(tabs_.size()); }

 private:
  struct Tab {
    std::string name;
    runtime::Ref<flixel::ui::FlxButton> button;
  };
  void layoutTabs();
  void showSelected();

  std::vector<Tab> tabs_;
  std::vector<runtime::Ref<FlxUI>> pages_;
  runtime::Ref<FlxSprite> back_;
  bool customBack_ = false;
  bool stretch_ = false;
  int selected_ = -1;
  double width_ = 200;
  double height_ = 200;
};

}  // namespace flixel::addons::ui
