#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// Title screen, main menu, the game's own free-play, credits, options, pause and story-menu
// pictures, the generic menu backgrounds, the revel mod's icon, the preloading picture and
// the title layout file. Full-screen overlay pictures are
// 1280 x 720, so the art itself places each element on the screen.
class MenuArt {
 public:
  static void generate(const OutputDir& out);

 private:
  static void title(const OutputDir& out);
  static void mainMenu(const OutputDir& out);
  static void freeplay(const OutputDir& out);
  static void credits(const OutputDir& out);
  static void options(const OutputDir& out);
  static void pause(const OutputDir& out);
  static void storyMenu(const OutputDir& out);
  static void modIcon(const OutputDir& out);
  static void loadingScreen(const OutputDir& out);
};

}  // namespace contentgen
