#include "states/StoryMenuState.h"

#include "runtime/ClassBuilder.h"

namespace states {

runtime::Ref<runtime::haxe::ds::StringMap> StoryMenuState::weekCompleted = runtime::make<runtime::haxe::ds::StringMap>();

}  // namespace states

VORTA_REGISTER(states::StoryMenuState, "states.StoryMenuState", runtime::Object) {
  b.staticField("weekCompleted", &states::StoryMenuState::weekCompleted);
}
