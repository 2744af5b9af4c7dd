#pragma once
// The real renderer for screenshots: a hidden-from-the-clock SDL window whose GL context
// the GL renderer draws into, while the headless backend keeps the run's virtual clock
// and its injected keys. A frame is read back from the window and written as PNG.
#include <memory>
#include <string>

namespace lime::app {
class SdlBackend;
}

namespace playtool {

class ShotWindow {
 public:
  ShotWindow();
  ~ShotWindow();
  ShotWindow(const ShotWindow&) = delete;
  ShotWindow& operator=(const ShotWindow&) = delete;

  // Opens the window and installs the GL renderer; false (with the reason) without a
  // display.
  bool open(int width, int height, std::string& error);
  // Writes the last drawn frame to a PNG file; false with the reason.
  bool capture(const std::string& file, std::string& error) const;
  // Takes the GL renderer out while its context lives (before the window closes).
  void close();

 private:
  std::unique_ptr<lime::app::SdlBackend> window_;
  int width_ = 0, height_ = 0;
};

}  // namespace playtool
