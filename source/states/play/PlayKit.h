#pragma once
// Small readers shared by the play state's units: the settings and gameplay modifiers, the
// chart's fields and sections, list elements as numbers, the characters' animation state,
// the stage's picture names, and screens by class name.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "backend/BaseStage.h"
#include "backend/MusicBeatState.h"
#include "runtime/Array.h"
#include "runtime/Dynamic.h"
#include "runtime/Registry.h"

namespace objects {
class Character;
}  // namespace objects

namespace states {

class PlayState;

class PlayKit {
 public:
  // The countdown's four sounds, before the stage UI's suffix.
  static constexpr const char* kIntroSounds[] = {"intro3", "intro2", "intro1", "introGo"};

  static runtime::Dynamic setting(std::string_view name);
  static bool flagSetting(std::string_view name);
  static double numberSetting(std::string_view name);
  // A gameplay modifier, the fallback when it is not set.
  static runtime::Dynamic gameplay(std::string_view name, const runtime::Dynamic& fallback);
  static runtime::Dynamic songField(std::string_view name);
  static runtime::Ref<runtime::ArrayBase> list(std::initializer_list<runtime::Dynamic> values);
  // Entry i of a list as a number; 0 when missing.
  static double element(const runtime::ArrayBase* values, int i);
  static double element(const runtime::Dynamic& values, int i);
  // The chart's section at an index; null outside the chart.
  static runtime::Dynamic sectionAt(int index);
  static std::string animName(objects::Character* c);
  // A character bops on a beat divisible by its interval; an interval of 0 never bops.
  static bool mayDance(objects::Character* c, int beat, int interval);
  // A sing animation (not a miss) held past the singer's hold time: the singer may dance.
  static bool doneSinging(objects::Character* c);
  // The countdown's "ready", "set" and "go" pictures in the stage's UI style.
  static std::vector<std::string> countdownImages();
  // A picture of the score pop-up (a judgement, "combo", a digit) in the stage's UI style.
  static std::string popUpImage(const std::string& key);
  // Every note, shown or still to come, stretched for a new scroll speed or rate.
  static void resizeNotes(PlayState& play, double ratio);
  static const runtime::ClassInfo* classNamed(std::string_view name);
  // Whether this build has a screen of that class that can be made.
  static bool screenExists(std::string_view name);
  // One trace line per missing screen, however often the player asks for it.
  static void traceMissingOnce(std::string_view name, std::string_view outcome);
  // Switches to a screen by its class name; a screen not in this build is a trace line.
  static void switchByName(std::string_view name, runtime::Args args = {});

  // The screen's stages that are built-in stage classes get the play state's hooks.
  template <class F>
  static void eachBaseStage(backend::MusicBeatState& screen, F fn) {
    screen.stagesFunc([&fn](flixel::FlxBasic& s) {
      if (auto* stage = dynamic_cast<backend::BaseStage*>(&s)) fn(*stage);
    });
  }
};

}  // namespace states
