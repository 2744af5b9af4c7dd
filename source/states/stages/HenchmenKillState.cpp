/*
 * Ties the C++ steps of the kill sequence to a script enum and converts values both ways. Both
 * directions go through info(), and a step's number is its place in the list.
 */
#include "states/stages/HenchmenKillState.h"

#include "runtime/EnumType.h"
#include "runtime/Registry.h"

namespace states::stages {

namespace {

const runtime::EnumInfo* info() {
  static const runtime::EnumInfo* e = [] {
    // The names stand in the order of the C++ enumerators: KILLING is 1 in both, and the casts
    // below rely on it.
    runtime::EnumInfo* declared = runtime::Registry::instance().declareEnum(
        "states.stages.HenchmenKillState", {{"WAIT"}, {"KILLING"}, {"SPEEDING_OFFSCREEN"}, {"SPEEDING"}, {"STOPPING"}});
    declared->textPrefix = "HenchmenKillState.";
    return declared;
  }();
  return e;
}

// Scripts can name the enum before any highway stage exists.
[[maybe_unused]] const runtime::EnumInfo* const kRegistered = info();

}  // namespace

runtime::Dynamic henchmenKillStateToDynamic(HenchmenKillState state) {
  return runtime::Dynamic(runtime::EnumType::of(info())->make(static_cast<int>(state)));
}

HenchmenKillState henchmenKillStateFromDynamic(const runtime::Dynamic& value) {
  const int index = runtime::EnumType::indexOf(info(), value);
  return index < 0 ? HenchmenKillState::WAIT : static_cast<HenchmenKillState>(index);
}

}  // namespace states::stages
