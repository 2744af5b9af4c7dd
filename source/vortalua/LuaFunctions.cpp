#include "vortalua/LuaFunctions.h"

#include "vortalua/ScriptFunctions.h"
#include "vortalua/SongFunctions.h"
#include "vortalua/SpriteFunctions.h"
#include "vortalua/TweenFunctions.h"

namespace vortalua {

void LuaFunctions::implement(FunctionTable& table) {
  ScriptFunctions::implement(table);
  SongFunctions::implement(table);
  TweenFunctions::implement(table);
  SpriteFunctions::implement(table);
}

}  // namespace vortalua
