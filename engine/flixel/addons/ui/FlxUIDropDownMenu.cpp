/*
 * Shows a chosen entry in a header and, while open, a scrolling panel of rows under it. Opening
 * and closing go through setOpen, which tells WidgetInput which list holds the mouse; update turns
 * presses, wheel and keys into scrolling, marking or a pick; and layout places and shows the
 * members from the current state. Indices in selected_, marked_ and top_ count entries, not screen
 * rows: row i shows entry top_ + i. A user's choice ends in pick, which closes the list before it
 * runs the callback and sends the event.
 */
#include "flixel/addons/ui/FlxUIDropDownMenu.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "flixel/addons/ui/StrNameLabel.h"
#include "flixel/addons/ui/WidgetArt.h"
#include "flixel/addons/ui/WidgetInput.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::ui {

using input::keyboard::FlxKey;

namespace {

// A list near the bottom of the screen still shows this many rows, if it has them, even when they
// run past the edge.
constexpr int kMinRows = 3;
constexpr int kArrowSize = FlxUIDropDownMenu::ROW_HEIGHT;
constexpr int kTextInset = 4;

// The text is 120 - 20 - 2 * 4 = 92 wide, which keeps it clear of the arrow in the header. The
// rows use the same width.
runtime::Ref<text::FlxText> rowText() {
  auto t = runtime::make<text::FlxText>(0, 0, FlxUIDropDownMenu::WIDTH - kArrowSize - 2 * kTextInset, "", 8);
  t->setColor(static_cast<int>(WidgetArt::INK & 0xFFFFFF));
  return t;
}

}  // namespace

FlxUIDropDownMenu::FlxUIDropDownMenu(double x, double y, const runtime::Dynamic& dataList,
                                     const runtime::Dynamic& callback)
    : FlxSpriteGroup(x, y), callback(callback) {
  header = runtime::make<FlxSprite>();
  header->loadGraphic(runtime::Dynamic(WidgetArt::box(WIDTH, ROW_HEIGHT, WidgetArt::FIELD, WidgetArt::FACE_EDGE)));
  headerText = rowText();
  headerArrow = runtime::make<FlxSprite>();
  headerArrow->loadGraphic(runtime::Dynamic(WidgetArt::arrowButton(kArrowSize, kArrowSize, WidgetArt::Arrow::Down)),
                           true, kArrowSize, kArrowSize);
  dropPanel = runtime::make<FlxSprite>();
  mark_ = runtime::make<FlxSprite>();
  mark_->loadGraphic(runtime::Dynamic(WidgetArt::box(WIDTH - 2, ROW_HEIGHT, 0xFFBFD7FF, 0xFFBFD7FF, false)));
  add(header.get());
  add(headerText.get());
  add(headerArrow.get());
  add(dropPanel.get());
  // Added after the panel and before the row texts, which layout creates later, so the mark is
  // drawn over the panel and under the words.
  add(mark_.get());
  setData(dataList);
}

// A null text becomes an empty one, and anything but a list gives an empty array. With useIndexID
// the texts bf and gf get the ids 0 and 1; without it equal texts share an id, and setSelectedId
// then finds the first of them.
runtime::Ref<runtime::ArrayBase> FlxUIDropDownMenu::makeStrIdLabelArray(const runtime::Dynamic& texts,
                                                                        bool useIndexID) {
  auto out = runtime::make<runtime::Array>();
  auto* list = texts.as<runtime::ArrayBase>();
  for (int i = 0; list && i < list->length(); ++i) {
    std::string text = list->at(i).isNull() ? std::string() : list->at(i).toString();
    out->push(runtime::Dynamic(runtime::make<StrNameLabel>(useIndexID ? std::to_string(i) : text, text)));
  }
  return out;
}

void FlxUIDropDownMenu::setData(const runtime::Dynamic& dataList) {
  entries_.clear();
  auto* list = dataList.as<runtime::ArrayBase>();
  for (int i = 0; list && i < list->length(); ++i) {
    runtime::Dynamic item = list->at(i);
    // Items that are not objects are left out, so an entry's index can be lower than its position
    // in the given list.
    if (!item.isObject()) continue;
    runtime::Dynamic id = item.get("name"), label = item.get("label");
    entries_.emplace_back(id.isNull() ? std::string() : id.toString(),
                          label.isNull() ? std::string() : label.toString());
  }
  selected_ = entries_.empty() ? -1 : 0;
  top_ = 0;
  headerText->setText(selected_ >= 0 ? entries_[selected_].second : std::string());
  // Closing comes after the entries are replaced. That is sound because layout hides the row texts
  // of a closed list without looking up their entries.
  if (open_) setOpen(false);
  // No row count equals -1, so the next opening draws the panel afresh.
  panelRows_ = -1;
}

std::string FlxUIDropDownMenu::getSelectedId() const { return selected_ >= 0 ? entries_[selected_].first : ""; }

std::string FlxUIDropDownMenu::getSelectedLabel() const { return selected_ >= 0 ? entries_[selected_].second : ""; }

// The first entry with this id wins. An open list keeps its mark and scroll position.
void FlxUIDropDownMenu::setSelectedId(const std::string& id) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].first == id) {
      selected_ = static_cast<int>(i);
      headerText->setText(entries_[i].second);
      return;
    }
}

void FlxUIDropDownMenu::setSelectedLabel(const std::string& label) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].second == label) {
      selected_ = static_cast<int>(i);
      headerText->setText(label);
      return;
    }
}

int FlxUIDropDownMenu::visibleRows() const {
  // As many rows as fit between the header and the bottom of the screen.
  const double screenTop = getScreenPosition()->y + ROW_HEIGHT;
  // On a screen 720 high with the menu at y = 400 the rows start at 420, and (720 - 420) / 20 = 15
  // of them fit.
  int fit = static_cast<int>((FlxG::height - screenTop) / ROW_HEIGHT);
  fit = std::max(fit, kMinRows);
  return std::min(fit, length());
}

// Keeps the last page full: with 80 entries and 15 visible rows top_ stays between 0 and 65,
// however far the wheel turns.
void FlxUIDropDownMenu::scrollTo(int top) { top_ = std::clamp(top, 0, std::max(0, length() - visibleRows())); }

void FlxUIDropDownMenu::setOpen(bool open) {
  // An empty list stays closed, so the code that runs while open can count on at least one entry.
  if (open && entries_.empty()) open = false;
  open_ = open;
  if (open) {
    WidgetInput::setOpenList(this);
    marked_ = selected_;
    // The chosen entry shows in the list when it opens.
    const int rows = visibleRows();
    // An entry already in view leaves the scroll alone; otherwise it lands near the middle. With
    // 15 rows and top_ = 0, entry 40 gives scrollTo(40 - 7), so the list starts at 33.
    if (selected_ < top_ || selected_ >= top_ + rows) scrollTo(selected_ - rows / 2);
  } else {
    WidgetInput::listClosed(this);
  }
  layout();
}

void FlxUIDropDownMenu::pick(int index) {
  if (index < 0 || index >= length()) return;
  // The callback or a listener may release this menu; this reference holds it until the event is
  // sent.
  runtime::Ref<FlxUIDropDownMenu> keep(this);
  selected_ = index;
  headerText->setText(entries_[index].second);
  setOpen(false);
  // A copy, because the callback may call setData, which clears entries_ while the id is still
  // needed for the event.
  const std::string id = entries_[index].first;
  runtime::invoke(callback, id);
  broadcast(CLICK_EVENT, this, runtime::Dynamic(id));
}

int FlxUIDropDownMenu::rowUnderPointer() const {
  if (!open_ || !WidgetInput::pointerOver(*dropPanel)) return -1;
  // With the panel's top at 30 and the pointer at 75, 45 / 20 gives row 2; if top_ is 3, that is
  // entry 5.
  int row = static_cast<int>((WidgetInput::pointerY(*dropPanel) - dropPanel->y) / ROW_HEIGHT);
  int index = top_ + row;
  return index >= 0 && index < length() ? index : -1;
}

void FlxUIDropDownMenu::layout() {
  const int rows = open_ ? visibleRows() : 0;
  // The panel picture depends on the row count alone, so scrolling and marking do not redraw it.
  if (open_ && rows != panelRows_) {
    panelRows_ = rows;
    dropPanel->loadGraphic(runtime::Dynamic(
        WidgetArt::box(WIDTH, std::max(2, rows * ROW_HEIGHT + 2), WidgetArt::FIELD, WidgetArt::FACE_EDGE, false)));
  }
  // Row texts are made when first needed and then kept for later openings; spare ones are hidden
  // below.
  while (static_cast<int>(rows_.size()) < rows) {
    rows_.push_back(rowText());
    add(rows_.back().get());
  }
  header->setPosition(x, y);
  headerText->setPosition(x + kTextInset, y + (ROW_HEIGHT - 12) / 2.0);
  headerArrow->setPosition(x + WIDTH - kArrowSize, y);
  dropPanel->setPosition(x, y + ROW_HEIGHT);
  dropPanel->visible = open_ && visible;
  // The marked entry can be scrolled out of view by the wheel, and the mark then hides instead of
  // being drawn outside the panel.
  mark_->visible = open_ && visible && marked_ >= top_ && marked_ < top_ + rows;
  mark_->setPosition(x + 1, y + ROW_HEIGHT + 1 + (marked_ - top_) * ROW_HEIGHT);
  for (size_t i = 0; i < rows_.size(); ++i) {
    auto& text = *rows_[i];
    const int index = top_ + static_cast<int>(i);
    text.visible = open_ && visible && static_cast<int>(i) < rows;
    // Must come before the lookup: a spare row's index can lie past the end of entries_.
    if (!text.visible) continue;
    text.setText(entries_[index].second);
    text.setPosition(x + kTextInset, y + ROW_HEIGHT + 1 + i * ROW_HEIGHT + (ROW_HEIGHT - 12) / 2.0);
  }
}

void FlxUIDropDownMenu::update(double elapsed) {
  FlxSpriteGroup::update(elapsed);
  if (!visible) {
    // A list whose page gets hidden must close, or it would go on holding the mouse as the open
    // list.
    if (open_) setOpen(false);
    return;
  }
  if (!open_) {
    if (WidgetInput::pressedOn(*header)) {
      WidgetInput::takePress();
      setOpen(true);
    }
    layout();
    return;
  }
  if (FlxG::mouse->wheel != 0) scrollTo(top_ - FlxG::mouse->wheel);
  // The mark follows the pointer only when it moves, so a resting mouse does not undo the arrow
  // keys.
  if (FlxG::mouse->justMoved()) {
    if (int row = rowUnderPointer(); row >= 0) marked_ = row;
  }
  if (FlxG::mouse->left().justPressed() && !WidgetInput::pressTaken()) {
    // Taken before the row is known, so a press that merely closes the list does not also work a
    // widget elsewhere.
    WidgetInput::takePress();
    const int row = rowUnderPointer();
    if (row >= 0) {
      pick(row);
      // Leaves at once, since the callback may have changed or released the menu.
      return;
    }
    setOpen(false);
    return;
  }
  const int rows = visibleRows();
  if (FlxG::keys->justPressed(FlxKey::UP) || FlxG::keys->justPressed(FlxKey::DOWN)) {
    const int move = FlxG::keys->justPressed(FlxKey::UP) ? -1 : 1;
    marked_ = std::clamp(marked_ + move, 0, length() - 1);
    if (marked_ < top_) scrollTo(marked_);
    // Scrolls just far enough to make the mark the last visible row: with 15 rows from 0, moving
    // to entry 15 gives a top of 1.
    if (marked_ >= top_ + rows) scrollTo(marked_ - rows + 1);
  }
  if (FlxG::keys->justPressed(FlxKey::ENTER)) {
    pick(marked_);
    return;
  }
  if (FlxG::keys->justPressed(FlxKey::ESCAPE)) setOpen(false);
  layout();
}

void FlxUIDropDownMenu::draw() {
  sync();
  // Has to follow sync, which can show the members along with the group; layout hides the panel,
  // mark and rows of a closed list again.
  layout();
  FlxSpriteGroup::draw();
}

void FlxUIDropDownMenu::destroy() {
  // Gives up the mouse before the members go, so that a destroyed menu is not left as the open
  // list.
  WidgetInput::listClosed(this);
  open_ = false;
  FlxSpriteGroup::destroy();
}

}  // namespace flixel::addons::ui

VORTA_REGISTER(flixel::addons::ui::FlxUIDropDownMenu, "flixel.addons.ui.FlxUIDropDownMenu",
               flixel::group::FlxSpriteGroup) {
  using flixel::addons::ui::FlxUIDropDownMenu;
  using runtime::arg;
  using runtime::Dynamic;
  b.ctor<double, double, const Dynamic&, const Dynamic&>(arg("X") = 0, arg("Y") = 0, arg("DataList") = nullptr,
                                                         arg("Callback") = nullptr);
  flixel::addons::ui::IFlxUIWidget::bind(b);
  b.constant("CLICK_EVENT", Dynamic(FlxUIDropDownMenu::CLICK_EVENT))
      .staticMethod("makeStrIdLabelArray",
                    [](const Dynamic& texts, const Dynamic& useIndexID) {
                      return FlxUIDropDownMenu::makeStrIdLabelArray(texts, useIndexID.truthy());
                    })
      .field("callback", &FlxUIDropDownMenu::callback)
      .field("header", &FlxUIDropDownMenu::header)
      .field("dropPanel", &FlxUIDropDownMenu::dropPanel)
      .method("setData", &FlxUIDropDownMenu::setData)
      .prop("selectedId", &FlxUIDropDownMenu::getSelectedId, &FlxUIDropDownMenu::setSelectedId)
      .prop("selectedLabel", &FlxUIDropDownMenu::getSelectedLabel, &FlxUIDropDownMenu::setSelectedLabel)
      .prop("isOpen", &FlxUIDropDownMenu::isOpen, &FlxUIDropDownMenu::setOpen)
      .prop("length", &FlxUIDropDownMenu::length);
}
