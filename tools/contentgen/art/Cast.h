#pragma once
#include <string>

#include "art/Figure.h"

namespace contentgen {

// Everyone who appears in the game's art, so the sheets, icons, menus and portraits draw
// the same people the same way.
class Cast {
 public:
  static FigureLook player();    // the orange-haired kid in the green hoodie
  static FigureLook opponent();  // the tall swamp elder in the top hat
  static FigureLook dancer();    // the girl dancing on the speaker box
  static FigureLook quelby();    // the two murkle kids of "Gribble Jig"
  static FigureLook flimbo();
  static FigureLook plushKid();  // the kid of "Plushmire", and the jolly bloke
  static FigureLook jollyBloke();
  static FigureLook soldier();  // the olive-clad soldiers of the war stage
  static FigureLook captain();  // their captain, who talks in its intros
  // A credits portrait: a varied face per number.
  static FigureLook portrait(int number);
  // A relaxed stand; with a microphone it is held near the chin.
  static FigurePose rest(const FigureLook& look);
};

}  // namespace contentgen
