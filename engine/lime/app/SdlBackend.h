#pragma once
// The real platform: one SDL2 window with an OpenGL 2.1 compatibility context (the
// renderer loads GL functions through libepoxy), SDL game controllers with hot plug,
// the system clipboard and message boxes.
#include <unordered_map>

#include "lime/app/Backend.h"

struct SDL_Window;
struct _SDL_GameController;

namespace lime::app {

class SdlBackend : public Backend {
 public:
  // The exit status when the X display goes away under the game (the saves are written
  // first, by the std::at_quick_exit handlers).
  static constexpr int kDisplayLostStatus = 3;

  SdlBackend();
  ~SdlBackend() override;

  bool isHeadless() const override { return false; }
  bool openWindow(const ui::WindowAttributes& attributes) override;
  void closeWindow() override;
  bool hasWindow() const override { return window_ != nullptr; }
  void setTitle(const std::string& title) override;
  void takeFocus() override;
  void setFullscreen(bool on) override;
  bool fullscreen() const override;
  void windowSize(int& width, int& height) const override;
  void drawableSize(int& width, int& height) const override;
  void resizeWindow(int width, int height) override;
  void moveWindow(int x, int y) override;
  void windowPosition(int& x, int& y) const override;
  void swapBuffers() override;
  void pollEvents(std::vector<InputEvent>& out) override;
  void startTextInput() override;
  void stopTextInput() override;
  void setCursorVisible(bool visible) override;
  std::string clipboardText() override;
  void setClipboardText(const std::string& text) override;
  void showMessageBox(const std::string& title, const std::string& message) override;
  double now() const override;
  void sleepUntil(double time) override;

 private:
  void openController(int deviceIndex, std::vector<InputEvent>& out);
  bool videoReady_ = false;
  SDL_Window* window_ = nullptr;
  void* glContext_ = nullptr;
  std::unordered_map<int, _SDL_GameController*> controllers_;  // by instance id
};

}  // namespace lime::app
