/*
 * Fills one function table by passing it to eight groups in turn, each adding its own functions; a
 * new group needs its header included here and a call added to implement.
 */
#include "vortalua/LuaFunctions.h"

#include "vortalua/CharacterFunctions.h"
#include "vortalua/LayoutFunctions.h"
#include "vortalua/MouseFunctions.h"
#include "vortalua/ScriptFunctions.h"
#include "vortalua/SoundFunctions.h"
#include "vortalua/SongFunctions.h"
#include "vortalua/SpriteFunctions.h"
#include "vortalua/TweenFunctions.h"

namespace vortalua {

void LuaFunctions::implement(FunctionTable& table) {
  ScriptFunctions::implement(table);
  SongFunctions::implement(table);
  TweenFunctions::implement(table);
  MouseFunctions::implement(table);
  CharacterFunctions::implement(table);
  SpriteFunctions::implement(table);
  LayoutFunctions::implement(table);
  SoundFunctions::implement(table);
}

}  // namespace vortalua
