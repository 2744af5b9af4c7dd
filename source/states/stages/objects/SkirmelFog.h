#pragma once
// Two banks of smoke drifting towards each other across the lower part of the first
// stage during its spotlight; the group's alpha is their brightness.
#include "flixel/group/FlxSpriteGroup.h"

namespace states::stages::objects {

class SkirmelFog : public flixel::group::FlxSpriteGroup {
  VORTA_CLASS(SkirmelFog)
  SkirmelFog();
};

}  // namespace states::stages::objects
