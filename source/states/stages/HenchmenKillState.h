#pragma once
// The steps of the highway's kill sequence. Scripts see the enum
// states.stages.HenchmenKillState (WAIT, KILLING, SPEEDING_OFFSCREEN, SPEEDING, STOPPING).
#include "runtime/Dynamic.h"

namespace states::stages {

enum class HenchmenKillState { WAIT, KILLING, SPEEDING_OFFSCREEN, SPEEDING, STOPPING };

runtime::Dynamic henchmenKillStateToDynamic(HenchmenKillState state);
// From an enum value, its name or its index; anything else is WAIT.
HenchmenKillState henchmenKillStateFromDynamic(const runtime::Dynamic& value);

}  // namespace states::stages
