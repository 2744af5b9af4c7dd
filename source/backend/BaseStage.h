#pragma once
// The base of the built-in stages: a non-drawing object beside the screen it decorates.
// It registers itself with the screen, gets the screen's clock, event and sub-state
// hooks, and reaches the play state's members through properties, so a stage class is
// written as if it were part of the play state.
#include <optional>
#include <string>
#include <utility>

#include "backend/Countdown.h"
#include "flixel/FlxBasic.h"
#include "runtime/Dynamic.h"

namespace flixel {
class FlxSubState;
}
namespace states {
class EventNote;
}

namespace backend {

class BaseStage : public flixel::FlxBasic {
  VORTA_CLASS(BaseStage)
  // Creation has two steps, so a stage class's own defaults are in place before its
  // create runs: the constructor only sets fields, then attach registers the stage
  // with the current screen and runs create. `make` does both; everything that builds
  // a stage (the play state, scripts through the class's constructor) goes through it.
  BaseStage() = default;
  template <class T, class... A>
  static runtime::Ref<T> make(A&&... args) {
    auto stage = runtime::make<T>(std::forward<A>(args)...);
    stage->attach();
    return stage;
  }
  // Takes the current screen as `game`, joins its stage list and runs create; without
  // a screen the stage destroys itself. A second call does nothing.
  void attach();
  // Lets go of the screen: the screen's stage list and the stage's `game` would
  // otherwise keep each other alive.
  void destroy() override;

  virtual void create() {}
  virtual void createPost() {}
  virtual void countdownTick(Countdown tick, int counter) {}
  virtual void beatHit() {}
  virtual void closeSubState() {}
  virtual void openSubState(flixel::FlxSubState* subState) {}
  virtual void eventCalled(const std::string& name, const std::string& value1, const std::string& value2,
                           std::optional<double> number1, std::optional<double> number2, double strumTime) {}
  virtual void eventPushed(states::EventNote* event) {}
  virtual void stepHit() {}
  virtual void sectionHit() {}
  virtual void eventPushedUnique(states::EventNote* event) {}

  runtime::Dynamic set_game(const runtime::Dynamic& value);
  // A member of the screen by name; null when the screen lacks it.
  runtime::Dynamic member(std::string_view name) const;
  void setMember(std::string_view name, const runtime::Dynamic& value);

  void add(flixel::FlxBasic* obj);
  void remove(flixel::FlxBasic* obj);
  void insert(int position, flixel::FlxBasic* obj);
  void addBehindGF(flixel::FlxBasic* obj);
  void addBehindBF(flixel::FlxBasic* obj);
  void addBehindDad(flixel::FlxBasic* obj);
  void setDefaultGF(const std::string& name);
  void setStartCallback(const runtime::Dynamic& fn);
  void setEndCallback(const runtime::Dynamic& fn);
  void precache(const std::string& key, const std::string& type);
  bool startCountdown();
  bool endSong();
  void moveCameraSection();
  void moveCamera(bool isDad);

  runtime::Dynamic game;
  bool onPlayState = false;
  int curBeat = 0;
  double curDecBeat = 0;
  int curStep = 0;
  double curDecStep = 0;
  int curSection = 0;

 private:
  bool attached_ = false;
  int indexOfGroup(const char* group) const;
  runtime::Object* playState() const;
};

}  // namespace backend
