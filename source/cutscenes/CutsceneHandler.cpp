/*
 * Runs a scene as a list of [time, action] pairs against a clock that update advances by the time
 * of each counted frame. Constructing a scene queues startScene at time 0 and joins the play
 * state, if there is one, whose updates then drive it. Each counted frame fires the due pairs from
 * the front of the sorted list. Once the clock reaches endTime, the finish callbacks run first and
 * tearDown comes last.
 */
#include "cutscenes/CutsceneHandler.h"

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "states/PlayState.h"

namespace cutscenes {

using runtime::Dynamic;
using states::PlayState;

// The start is an ordinary action at time 0, so onStart and music may still be set after
// construction.
CutsceneHandler::CutsceneHandler() {
  timer(0.0, [this] { startScene(); });
  if (PlayState::instance) PlayState::instance->add(this);
}

void CutsceneHandler::startScene() {
  if (!music.isNull()) {
    flixel::FlxG::sound->playMusic(backend::Paths::music(music.toString()), 0, false);
    if (auto& current = flixel::FlxG::sound->music) {
      current->cancelFade();
      current->fadeIn(1, 0, 1);
    }
  }
  runtime::invoke(onStart);
}

void CutsceneHandler::push(flixel::FlxSprite* sprite) {
  // Only records ownership for tearDown; the caller adds the sprite to the state itself.
  if (sprite) objects->items.emplace_back(sprite);
}

void CutsceneHandler::timer(double time, const Dynamic& action) {
  timedEvents->push(Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(time), action})));
  timedEvents->sort(&CutsceneHandler::sortByTime);
}

void CutsceneHandler::timer(double time, std::function<void()> action) {
  timer(time, Dynamic(runtime::makeFunction([action = std::move(action)](runtime::Args) {
          action();
          return Dynamic();
        })));
}

// An entry that is not an array counts as time 0, so it sorts to the front and fireDueActions
// drops it.
int CutsceneHandler::sortByTime(const Dynamic& a, const Dynamic& b) {
  const double ta = a.as<runtime::ArrayBase>() ? a.as<runtime::ArrayBase>()->at(0).toFloat() : 0;
  const double tb = b.as<runtime::ArrayBase>() ? b.as<runtime::ArrayBase>()->at(0).toFloat() : 0;
  return ta < tb ? -1 : ta > tb ? 1 : 0;
}

void CutsceneHandler::update(double elapsed) {
  FlxBasic::update(elapsed);
  if (ended_) return;
  // The first frame, and any frame while another state is current, adds nothing to the clock.
  if (!PlayState::instance || flixel::FlxG::state() != PlayState::instance || !firstFrame) {
    firstFrame = true;
    return;
  }
  runtime::Ref<CutsceneHandler> keep(this);
  cutsceneTime += elapsed;
  const bool ending = cutsceneTime >= endTime;
  if (ending) {
    // Set before the callbacks, so an update made from inside one of them returns early.
    ended_ = true;
    runtime::invoke(finishCallback);
    runtime::invoke(finishCallback2);
  }
  // Actions due in the ending frame still run, and they may touch the scene's sprites,
  // so those are destroyed only afterwards.
  fireDueActions();
  if (ending) tearDown();
}

void CutsceneHandler::fireDueActions() {
  while (timedEvents->length() > 0) {
    auto* pair = timedEvents->at(0).as<runtime::ArrayBase>();
    if (pair && pair->at(0).toFloat() > cutsceneTime) break;
    // Taken out before it runs: the action may call timer, which re-sorts the list, and index 0
    // could then be another pair.
    Dynamic action = pair ? pair->at(1) : Dynamic();
    timedEvents->removeAt(0);
    runtime::invoke(action);
  }
}

void CutsceneHandler::tearDown() {
  PlayState* p = PlayState::instance;
  for (auto& sprite : objects->items) {
    if (!sprite) continue;
    sprite->kill();
    if (p) p->remove(sprite.get(), true);
    sprite->destroy();
  }
  objects->items.clear();
  kill();
  // From here on only the scene's address is used; the reference held by update keeps it valid.
  destroy();
  if (p) p->remove(this, true);
}

}  // namespace cutscenes

VORTA_REGISTER(cutscenes::CutsceneHandler, "cutscenes.CutsceneHandler", flixel::FlxBasic) {
  using cutscenes::CutsceneHandler;
  using runtime::Dynamic;
  // timer is bound through a lambda because its two overloads make a plain member pointer
  // ambiguous.
  b.ctor<>()
      .field("timedEvents", &CutsceneHandler::timedEvents)
      .field("finishCallback", &CutsceneHandler::finishCallback)
      .field("finishCallback2", &CutsceneHandler::finishCallback2)
      .field("onStart", &CutsceneHandler::onStart)
      .field("endTime", &CutsceneHandler::endTime)
      .field("objects", &CutsceneHandler::objects)
      .field("music", &CutsceneHandler::music)
      .field("cutsceneTime", &CutsceneHandler::cutsceneTime)
      .field("firstFrame", &CutsceneHandler::firstFrame)
      .method("push", &CutsceneHandler::push)
      .method("timer", [](CutsceneHandler& c, double time, const Dynamic& action) { c.timer(time, action); })
      .staticMethod("sortByTime", &CutsceneHandler::sortByTime)
      .method("update", &CutsceneHandler::update);
}
