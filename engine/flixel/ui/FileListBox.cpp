/*
 * Shows a window of rowCount_ rows onto a longer list of names, reusing a fixed set of text
 * objects. Input and the setters change just the indexes top_ and selected_; layout() turns these
 * into positions and texts on every draw. Marking a row reports through onSelect, and a quick
 * second click on it also through onActivate.
 */
#include "flixel/ui/FileListBox.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "flixel/addons/ui/WidgetArt.h"
#include "flixel/addons/ui/WidgetInput.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "runtime/ClassBuilder.h"

namespace flixel::ui {

using addons::ui::WidgetArt;
using addons::ui::WidgetInput;

namespace {

constexpr double kDoubleClickSeconds = 0.45;

}  // namespace

FileListBox::FileListBox(double x, double y, int width, int rows)
    : FlxSpriteGroup(x, y), rowCount_(std::max(1, rows)), width_(std::max(20, width)) {
  panel_ = runtime::make<FlxSprite>();
  mark_ = runtime::make<FlxSprite>();
  mark_->loadGraphic(runtime::Dynamic(WidgetArt::box(width_ - 2, ROW_HEIGHT, 0xFFBFD7FF, 0xFFBFD7FF, false)));
  notice_ = runtime::make<text::FlxText>(0, 0, width_ - 8, "", 8);
  notice_->setColor(0xA02020);
  // Children are added back to front: the panel, the mark on it, then the texts, so the mark does
  // not cover a name.
  add(panel_.get());
  add(mark_.get());
  add(notice_.get());
  for (int i = 0; i < rowCount_; ++i) {
    auto row = runtime::make<text::FlxText>(0, 0, 0, "", 8);
    row->setColor(static_cast<int>(WidgetArt::INK & 0xFFFFFF));
    rows_.push_back(row);
    add(row.get());
  }
}

// Marks the first row of the new list, so onSelect runs with 0 from inside this call; an empty
// list marks nothing and calls nothing.
void FileListBox::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  notice_->setText("");
  top_ = 0;
  selected_ = -1;
  select(items_.empty() ? -1 : 0);
}

void FileListBox::setNotice(const std::string& text) {
  items_.clear();
  selected_ = -1;
  top_ = 0;
  notice_->setText(text);
}

// Scrolls no further than needed: with 10 rows and top_ at 0, selecting 12 sets top_ to 12 - 10 +
// 1 = 3. Clearing the mark returns before onSelect.
void FileListBox::select(int index) {
  selected_ = items_.empty() ? -1 : std::clamp(index, -1, static_cast<int>(items_.size()) - 1);
  if (selected_ < 0) return;
  if (selected_ < top_) top_ = selected_;
  if (selected_ >= top_ + rowCount_) top_ = selected_ - rowCount_ + 1;
  if (onSelect) onSelect(selected_);
}

void FileListBox::moveSelection(int delta) {
  if (items_.empty()) return;
  // With nothing marked, a step in either direction marks the first row.
  select(selected_ < 0 ? 0 : selected_ + delta);
}

void FileListBox::update(double elapsed) {
  FlxSpriteGroup::update(elapsed);
  sinceClick_ += elapsed;
  if (!visible) return;
  // The last scroll position that still fills the box: 25 names in 10 rows give 15, and a list
  // that fits gives 0.
  const int maxTop = std::max(0, static_cast<int>(items_.size()) - rowCount_);
  if (FlxG::mouse->wheel != 0 && WidgetInput::hovering(*panel_))
    top_ = std::clamp(top_ - FlxG::mouse->wheel, 0, maxTop);
  if (WidgetInput::pressedOn(*panel_)) {
    WidgetInput::takePress();
    // The 1 is the panel's border: 45 pixels down is (45 - 1) / 20, row 2.
    const int row = static_cast<int>((WidgetInput::pointerY(*panel_) - panel_->y - 1) / ROW_HEIGHT);
    const int index = top_ + row;
    if (index < 0 || index >= static_cast<int>(items_.size())) return;
    // Must be worked out before select() moves the mark, or every quick click would look like a
    // second one.
    const bool again = index == selected_ && sinceClick_ < kDoubleClickSeconds;
    sinceClick_ = 0;
    select(index);
    if (again && onActivate) onActivate(index);
  }
}

void FileListBox::layout() {
  const uint32_t edge = focused_ ? WidgetArt::FOCUS : WidgetArt::FACE_EDGE;
  const std::string look = std::to_string(edge);
  // Redraws the panel picture only when the edge colour changes. look_ starts empty, so the first
  // pass always loads it.
  if (look != look_) {
    look_ = look;
    panel_->loadGraphic(
        runtime::Dynamic(WidgetArt::box(width_, rowCount_ * ROW_HEIGHT + 2, WidgetArt::FIELD, edge, false)));
  }
  panel_->setPosition(x, y);
  notice_->setPosition(x + 4, y + 4);
  // The wheel can scroll the marked row out of view, and then the mark is hidden, not moved.
  mark_->visible = visible && selected_ >= top_ && selected_ < top_ + rowCount_;
  mark_->setPosition(x + 1, y + 1 + (selected_ - top_) * ROW_HEIGHT);
  for (int i = 0; i < rowCount_; ++i) {
    auto& row = *rows_[i];
    const int index = top_ + i;
    row.visible = visible && index < static_cast<int>(items_.size());
    if (!row.visible) continue;
    row.setText(items_[index]);
    row.setPosition(x + 4, y + 1 + i * ROW_HEIGHT + (ROW_HEIGHT - 12) / 2.0);
  }
}

void FileListBox::draw() {
  sync();
  // Has to run before the clipping below, which measures from each row's new position.
  layout();
  // Long names are cut at the box's right edge.
  const double right = x + width_ - 4;
  for (auto& row : rows_) {
    if (!row->visible) continue;
    // The rectangle is relative to the row: in a box 200 wide a row starts at 4 and keeps 192
    // pixels.
    auto clip = runtime::make<math::FlxRect>(0, 0, std::max(0.0, right - row->x), ROW_HEIGHT);
    row->setClipRect(clip.get());
  }
  FlxSpriteGroup::draw();
}

}  // namespace flixel::ui

VORTA_REGISTER(flixel::ui::FileListBox, "flixel.ui.FileListBox", flixel::group::FlxSpriteGroup) {
  b.ctor<double, double, int, int>();
}
