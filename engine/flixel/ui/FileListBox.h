#pragma once
// A scrolling list of names for the engine's file dialog: a click marks a row, a
// second click on the marked row activates it, the wheel scrolls, and the dialog moves
// the mark with the keys.
#include <functional>
#include <string>
#include <vector>

#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/text/FlxText.h"

namespace flixel::ui {

class FileListBox : public group::FlxSpriteGroup {
  VORTA_CLASS(FileListBox)

  static constexpr int ROW_HEIGHT = 20;

  FileListBox(double x = 0, double y = 0, int width = 200, int rows = 10);

  void update(double elapsed) override;
  void draw() override;

  void setItems(std::vector<std::string> items);
  const std::vector<std::string>& items() const { return items_; }
  int getSelected() const { return selected_; }
  // Marks a row (clamped; -1 for none) and scrolls it into view.
  void select(int index);
  void moveSelection(int delta);
  // Shows a line of its own in place of the rows (a folder that cannot be read).
  void setNotice(const std::string& text);
  void setFocused(bool on) { focused_ = on; }
  bool getFocused() const { return focused_; }

  std::function<void(int)> onSelect;
  std::function<void(int)> onActivate;

 private:
  void layout();

  std::vector<std::string> items_;
  int selected_ = -1;
  int top_ = 0;
  int rowCount_;
  int width_;
  bool focused_ = false;
  double sinceClick_ = 10;
  std::string look_;
  runtime::Ref<FlxSprite> panel_;
  runtime::Ref<FlxSprite> mark_;
  runtime::Ref<text::FlxText> notice_;
  std::vector<runtime::Ref<text::FlxText>> rows_;
};

}  // namespace flixel::ui
