#pragma once
// How the one window opens. Start-up fills it from the game's defaults and then from
// "--window-<name>=<value>" command-line arguments.
#include <string>
#include <string_view>
#include <vector>

namespace lime::ui {

struct WindowAttributes {
  std::string title = "Murkle Fest";
  int width = 1280;
  int height = 720;
  int x = -1;  // -1: centred
  int y = -1;
  bool fullscreen = false;
  bool resizable = true;
  bool borderless = false;
  bool vsync = false;
  bool hidden = false;
  bool maximized = false;
  bool alwaysOnTop = false;
  bool minimized = false;
  bool allowHighDPI = false;
  int frameRate = 60;
  int antialiasing = 0;
  int background = 0;  // clear colour, 0xRRGGBB

  // Applies one setting by its argument name ("width", "fullscreen", ...; case does not
  // matter). Returns false
  // (and changes nothing) for an unknown name or a value of the wrong form.
  bool apply(std::string_view name, std::string_view value);
  // Applies every "--window-<name>=<value>" argument; other arguments are ignored.
  // Bad ones are reported with a trace line and skipped.
  void applyArguments(const std::vector<std::string>& args);
};

}  // namespace lime::ui
