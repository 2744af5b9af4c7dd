#pragma once
// The backend tests run on: no window and no GL, a virtual clock that sleeping advances
// at once, and events that tests push.
#include <deque>

#include "lime/app/Backend.h"

namespace lime::app {

class HeadlessBackend : public Backend {
 public:
  bool isHeadless() const override { return true; }
  bool openWindow(const ui::WindowAttributes& attributes) override;
  void closeWindow() override { open_ = false; }
  bool hasWindow() const override { return open_; }
  void setTitle(const std::string& title) override { title_ = title; }
  void setFullscreen(bool on) override { fullscreen_ = on; }
  bool fullscreen() const override { return fullscreen_; }
  void windowSize(int& width, int& height) const override;
  void resizeWindow(int width, int height) override;
  void moveWindow(int x, int y) override;
  void windowPosition(int& x, int& y) const override;
  void swapBuffers() override { ++swaps_; }
  void pollEvents(std::vector<InputEvent>& out) override;
  void startTextInput() override { textInput_ = true; }
  void stopTextInput() override { textInput_ = false; }
  void setCursorVisible(bool visible) override { cursorVisible_ = visible; }
  std::string clipboardText() override { return clipboard_; }
  void setClipboardText(const std::string& text) override { clipboard_ = text; }
  void showMessageBox(const std::string& title, const std::string& message) override;
  double now() const override { return clock_; }
  void sleepUntil(double time) override;

  // Test hooks.
  void push(InputEvent event);
  void advanceClock(double seconds) { clock_ += seconds; }
  // Back to a fresh start: the clock at 0 and no event waiting, so one test's time and
  // keys never reach the next.
  void restart() {
    clock_ = 0;
    queue_.clear();
  }
  const std::string& title() const { return title_; }
  bool textInputActive() const { return textInput_; }
  bool cursorVisible() const { return cursorVisible_; }
  int swaps() const { return swaps_; }

 private:
  std::deque<InputEvent> queue_;
  std::string title_;
  std::string clipboard_;
  double clock_ = 0;
  int width_ = 1280, height_ = 720, x_ = 0, y_ = 0;
  int swaps_ = 0;
  bool open_ = false, fullscreen_ = false, textInput_ = false, cursorVisible_ = true;
};

}  // namespace lime::app
