/*
 * Makes this otherwise empty screen constructible by its dotted name.
 */
#include "states/AchievementsMenuState.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(states::AchievementsMenuState, "states.AchievementsMenuState", backend::MusicBeatState) { b.ctor<>(); }
