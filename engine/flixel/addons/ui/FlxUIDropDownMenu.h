#pragma once
// A drop-down list: a header showing the chosen entry; a click opens the list under it,
// a click on an entry picks it (callback(id), then "click_dropdown"), a click anywhere
// else closes it. A long list shows as many rows as fit above the bottom of the screen
// and scrolls with the mouse wheel; while open, Up and Down move the mark, Enter picks
// and Escape closes. While the list is open no other widget answers the mouse.
// Setting selectedId or selectedLabel from code picks silently; an unknown one changes
// nothing.
#include <string>
#include <utility>
#include <vector>

#include "flixel/addons/ui/IFlxUIWidget.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/text/FlxText.h"
#include "runtime/Array.h"

namespace flixel::addons::ui {

class FlxUIDropDownMenu : public group::FlxSpriteGroup, public IFlxUIWidget {
  VORTA_CLASS(FlxUIDropDownMenu)

  static constexpr const char* CLICK_EVENT = "click_dropdown";
  static constexpr int WIDTH = 120;
  static constexpr int ROW_HEIGHT = 20;

  // dataList: a list of StrNameLabel (or of objects with name and label); callback(id).
  FlxUIDropDownMenu(double x = 0, double y = 0, const runtime::Dynamic& dataList = runtime::Dynamic(),
                    const runtime::Dynamic& callback = runtime::Dynamic());

  void update(double elapsed) override;
  void draw() override;
  void destroy() override;

  // Entries of a list of texts: the id is the text itself, or its position with useIndexID.
  static runtime::Ref<runtime::ArrayBase> makeStrIdLabelArray(const runtime::Dynamic& texts, bool useIndexID = false);

  // Replaces the entries; the first one is chosen (none for an empty list).
  void setData(const runtime::Dynamic& dataList);
  std::string getSelectedId() const;
  void setSelectedId(const std::string& id);
  std::string getSelectedLabel() const;
  void setSelectedLabel(const std::string& label);
  int length() const { return static_cast<int>(entries_.size()); }

  bool isOpen() const { return open_; }
  void setOpen(bool open);
  // The first entry shown while the list is open.
  int getScrollTop() const { return top_; }

  runtime::Dynamic callback;
  runtime::Ref<FlxSprite> header;
  runtime::Ref<text::FlxText> headerText;
  runtime::Ref<FlxSprite> headerArrow;
  // Visible exactly while the list is open.
  runtime::Ref<FlxSprite> dropPanel;

 private:
  int visibleRows() const;
  void scrollTo(int top);
  void pick(int index);
  void layout();
  int rowUnderPointer() const;

  std::vector<std::pair<std::string, std::string>> entries_;  // id, label
  int selected_ = -1;
  int marked_ = -1;  // the row the keyboard or pointer points at while open
  int top_ = 0;
  bool open_ = false;
  runtime::Ref<FlxSprite> mark_;
  std::vector<runtime::Ref<text::FlxText>> rows_;
  int panelRows_ = -1;
};

}  // namespace flixel::addons::ui
