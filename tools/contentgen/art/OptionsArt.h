#pragma once
#include "common/OutputDir.h"

namespace contentgen {

// Pieces of the options menus: the animated check box of yes/no rows, the note colour
// editor's part buttons, colour wheel, swatch palette and copy/paste buttons, and the
// controls menu's page icon and the PlayStation button glyphs.
class OptionsArt {
 public:
  static void generate(const OutputDir& out);

 private:
  static void checkbox(const OutputDir& out);
  static void noteColorMenu(const OutputDir& out);
  static void controls(const OutputDir& out);
};

}  // namespace contentgen
