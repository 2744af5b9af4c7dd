#pragma once
// The game's one window, as scripts and the engine see it. Sizes are window pixels.
#include <string>

#include "lime/ui/WindowAttributes.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace lime::ui {

class Window : public runtime::Object {
  VORTA_CLASS(Window)

  explicit Window(const WindowAttributes& attributes);

  const std::string& getTitle() const { return title_; }
  void setTitle(const std::string& title);
  bool getFullscreen() const;
  void setFullscreen(bool on);
  int getWidth() const;
  int getHeight() const;
  void resize(int width, int height);
  int getX() const;
  int getY() const;
  void move(int x, int y);
  bool hasFocus() const { return focused_; }
  void setFocused(bool focused) { focused_ = focused; }
  // A blocking alert (message box) with the window as its parent.
  void alert(const std::string& message, const std::string& title);
  void close();
  const WindowAttributes& attributes() const { return attributes_; }

 private:
  WindowAttributes attributes_;
  std::string title_;
  bool focused_ = true;
};

}  // namespace lime::ui
