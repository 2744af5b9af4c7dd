/*
 * Registers the Lua functions that start and cancel tweens and timers, and keeps what they start
 * in the play state's maps under the script's tag. The start functions share one order: ask
 * mayMake, deal with the tag and its target, start the new object with a completion closure, then
 * store it under the tag. The closures run later, so they fetch PlayState::instance afresh and do
 * nothing to the maps when there is none. When a tween or timer ends, its tag is dropped before
 * the script's hook runs, so the hook can start a new one under the same tag.
 */
#include "vortalua/TweenFunctions.h"

#include <algorithm>
#include <cmath>

#include "backend/CoolUtil.h"
#include "flixel/FlxSprite.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxColor.h"
#include "flixel/util/FlxTimer.h"
#include "runtime/Anon.h"
#include "runtime/ScriptError.h"
#include "states/PlayState.h"
#include "vortalua/BopkinLua.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using flixel::util::FlxColor;
using runtime::Dynamic;
using states::PlayState;

namespace {

// The items are copied into a vector because the storage behind an initializer list ends with the
// calling expression, while the array lives on.
runtime::Ref<runtime::Array> list(std::initializer_list<Dynamic> items) {
  return runtime::make<runtime::Array>(std::vector<Dynamic>(items));
}

// Without a play state the call is dropped, and the argument array is not even built.
void hook(const std::string& name, std::initializer_list<Dynamic> args) {
  if (PlayState* p = PlayState::instance) p->callOnLuas(name, list(args));
}

// The tag leaves its map only while it still names this object: a hook that already
// put a new tween or timer under the tag keeps it.
void forget(runtime::haxe::ds::StringMap& map, const std::string& tag, const runtime::Object* object) {
  Dynamic key(tag);
  // The test is on the object's address, so a second tween with equal settings still counts as
  // another one.
  if (map.get(key).asObject() == object) map.remove(key);
}

// Builds the one-field object that FlxTween::tween takes as its goal values: record("x", 500)
// stands for {x = 500}.
Dynamic record(const char* field, const Dynamic& value) {
  auto values = runtime::make<runtime::Anon>();
  values->setField(field, value);
  return Dynamic(values);
}

// Completion of the single-property tweens: the tag goes, then "onTweenCompleted".
Dynamic completion(std::string tag, std::initializer_list<Dynamic> hookArgs) {
  // A copy the closure can own: the initializer list is gone long before the tween ends.
  std::vector<Dynamic> args(hookArgs);
  return Dynamic(runtime::makeFunction([tag, args](runtime::Args a) {
    // Looked up when the tween ends, not captured at its start, so a play state that has gone in
    // the meantime is not touched.
    if (PlayState* p = PlayState::instance) {
      // The tag must go before the hook is called: a hook that starts a tween under the same tag
      // would otherwise have its work mixed up with the one that just ended.
      forget(*p->modchartTweens, tag, a.empty() ? nullptr : a[0].asObject());
      p->callOnLuas("onTweenCompleted", runtime::make<runtime::Array>(args));
    }
    return Dynamic();
  }));
}

// Moves one property of one receptor. The note number wraps round the receptors: with 8 of them, 9
// becomes 9 % 8 = 1, and a negative number such as -3 is first raised to 0.
void noteTween(const LuaArgs& a, const char* field) {
  const std::string tag = a.text(0);
  PlayState& p = LuaUtils::game();
  // Asked before cancelTween, so a refused call leaves the tween that holds the tag as it was.
  if (!BopkinLua::mayMake(*p.modchartTweens, tag, "noteTween")) return;
  // Comes ahead of the receptor checks, so the old tween is cancelled even when the group turns
  // out to be empty.
  LuaUtils::cancelTween(tag);
  const int count = p.strumLineNotes ? p.strumLineNotes->length() : 0;
  // A missing group counts as empty too. The throw has to come before the % below, because an
  // integer modulo by zero is undefined in C++.
  if (count == 0) throw runtime::ScriptError("Mod by 0 Error.");
  const int index = std::max(0, a.integer(1)) % count;
  auto* receptor = p.strumLineNotes->members->at(index).asObject();
  // An empty slot ends the call quietly: no tween is stored and no hook will follow.
  if (!receptor) return;
  flixel::tweens::TweenOptions options;
  options.ease = LuaUtils::getTweenEaseByString(a.text(4));
  // Note tweens hand their hook the tag alone; object tweens add the object's path.
  options.onComplete = completion(tag, {Dynamic(tag)});
  auto tween = flixel::tweens::FlxTween::tween(receptor, record(field, Dynamic(a.number(2))), a.number(3), options);
  p.modchartTweens->set(Dynamic(tag), Dynamic(tween));
}

}  // namespace

void TweenFunctions::implement(FunctionTable& table) {
  static constexpr const char* kNoteTween =
      "tag: text, note: integer, value: number, duration: number, ease: text = \"linear\"";
  static constexpr const char* kOldTween =
      "tag: text, object: text, value: number, duration: number, ease: text = \"linear\"";
  static constexpr const char* kZoomTween =
      "tag: text, camera: text, value: number, duration: number, ease: text = \"linear\"";
  // The registered functions hold this script by reference, so it must outlive them.
  BopkinLua& funk = table.script();
  // Makes one Lua function per property. Both captured pointers must stay valid as long as the
  // function, which holds for the string literals passed below.
  auto oldTween = [&funk](const char* field, const char* name) {
    return [&funk, field, name](const LuaArgs& a) {
      funk.oldTweenFunction(a.text(0), a.text(1), record(field, Dynamic(a.number(2))), a.number(3), a.value(4), name);
      return Dynamic();
    };
  };
  auto noteTweenOf = [](const char* field) {
    return [field](const LuaArgs& a) {
      noteTween(a, field);
      return Dynamic();
    };
  };
  // The indexes given to LuaArgs follow the parameter order in each signature text, so moving a
  // parameter there means changing the indexes in its function too.
  table
      .global("startTween", "tag: text, object: text, values: table, duration: number, options: table = {}",
              [](const LuaArgs& a) {
                const std::string tag = a.text(0), path = a.text(1);
                if (!BopkinLua::mayMake(*LuaUtils::game().modchartTweens, tag, "startTween")) return Dynamic();
                Dynamic target = LuaUtils::tweenPrepare(tag, path);
                if (target.isNull()) {
                  BopkinLua::luaTrace("startTween: Couldnt find object: " + path, {.color = FlxColor::RED});
                  return Dynamic();
                }
                if (a.missing(2)) {
                  BopkinLua::luaTrace("startTween: No values on 2nd argument!", {.color = FlxColor::RED});
                  return Dynamic();
                }
                auto options = LuaUtils::getLuaTween(a.value(4));
                // Turns a hook name from the options into a callback: onComplete = 'ended' gives a
                // function that calls ended(tag, path). A null name stays null.
                auto named = [tag, path](const Dynamic& name) {
                  if (name.isNull()) return Dynamic();
                  const std::string hookName = name.toString();
                  return Dynamic(runtime::makeFunction([tag, path, hookName](runtime::Args) {
                    hook(hookName, {Dynamic(tag), Dynamic(path)});
                    return Dynamic();
                  }));
                };
                // Must be taken before options.onComplete is overwritten below, since the wrapper
                // calls this one.
                Dynamic onComplete = named(options.onComplete);
                const int type = options.type;
                options.onUpdate = named(options.onUpdate);
                options.onStart = named(options.onStart);
                options.onComplete = Dynamic(runtime::makeFunction([tag, onComplete, type](runtime::Args a) {
                  // Other types, such as a looping tween, come here once per cycle and must keep
                  // their tag, or cancelTween could no longer find them.
                  const bool ends =
                      type == flixel::tweens::FlxTween::ONESHOT || type == flixel::tweens::FlxTween::BACKWARD;
                  if (ends)
                    if (PlayState* p = PlayState::instance)
                      forget(*p->modchartTweens, tag, a.empty() ? nullptr : a[0].asObject());
                  runtime::invoke(onComplete);
                  return Dynamic();
                }));
                auto* object = target.asObject();
                // A path that leads to a plain value, such as a number, is an error, while a path
                // that leads nowhere is only traced above.
                if (!object) throw runtime::ScriptError("startTween: " + path + " is not an object");
                auto tween = flixel::tweens::FlxTween::tween(object, a.value(2), a.number(3), options);
                LuaUtils::game().modchartTweens->set(Dynamic(tag), Dynamic(tween));
                return Dynamic();
              })
      .global("doTweenX", kOldTween, oldTween("x", "doTweenX"))
      .global("doTweenY", kOldTween, oldTween("y", "doTweenY"))
      .global("doTweenAngle", kOldTween, oldTween("angle", "doTweenAngle"))
      .global("doTweenAlpha", kOldTween, oldTween("alpha", "doTweenAlpha"))
      .global("doTweenZoom", kZoomTween, oldTween("zoom", "doTweenZoom"))
      .global("doTweenColor", "tag: text, object: text, color: text, duration: number, ease: text = \"linear\"",
              [](const LuaArgs& a) {
                const std::string tag = a.text(0), path = a.text(1);
                if (!BopkinLua::mayMake(*LuaUtils::game().modchartTweens, tag, "doTweenColor")) return Dynamic();
                // A missing object and an object that is no sprite both give null here, and so
                // share one message.
                auto* sprite = LuaUtils::tweenPrepare(tag, path).as<flixel::FlxSprite>();
                if (!sprite) {
                  BopkinLua::luaTrace("doTweenColor: Couldnt find object: " + path, {.color = FlxColor::RED});
                  return Dynamic();
                }
                // Scales opacity to a byte: 0.5 * 255 = 127.5 rounds to 128. The clamp keeps the
                // shift below inside the top 8 bits.
                const int alpha = std::clamp(static_cast<int>(std::lround(sprite->getAlpha() * 255)), 0, 255);
                // Puts opacity above the sprite's RGB: white at 128 becomes 0x80FFFFFF.
                const int from = (sprite->getColor() & 0xFFFFFF) | (alpha << 24);
                const int to = int(backend::CoolUtil::colorFromString(a.text(2)));
                flixel::tweens::TweenOptions options;
                options.ease = LuaUtils::getTweenEaseByString(a.text(4));
                options.onComplete = completion(tag, {Dynamic(tag), Dynamic(path)});
                auto tween = flixel::tweens::FlxTween::color(sprite, a.number(3), from, to, options);
                LuaUtils::game().modchartTweens->set(Dynamic(tag), Dynamic(tween));
                return Dynamic();
              })
      .global("noteTweenX", kNoteTween, noteTweenOf("x"))
      .global("noteTweenY", kNoteTween, noteTweenOf("y"))
      .global("noteTweenAngle", kNoteTween, noteTweenOf("angle"))
      .global("noteTweenDirection", kNoteTween, noteTweenOf("direction"))
      .global("noteTweenAlpha", kNoteTween, noteTweenOf("alpha"))
      .global("cancelTween", "tag: text",
              [](const LuaArgs& a) {
                LuaUtils::cancelTween(a.text(0));
                return Dynamic();
              })
      .global(
          "runTimer", "tag: text, seconds: number = 1, loops: integer = 1",
          [](const LuaArgs& a) {
            const std::string tag = a.text(0);
            if (!BopkinLua::mayMake(*LuaUtils::game().modchartTimers, tag, "runTimer")) return Dynamic();
            LuaUtils::cancelTimer(tag);
            auto timer = runtime::make<flixel::util::FlxTimer>();
            // A negative count is raised to 0: -2 loops is passed on as 0.
            const int loops = std::max(0, a.integer(2));
            timer->start(
                a.number(1),
                [tag](flixel::util::FlxTimer& t) {
                  PlayState* p = PlayState::instance;
                  if (!p) return;
                  // Dropping the tag may release the map's hold on the timer, and its loop counts
                  // are still read for the hook.
                  runtime::Ref<flixel::util::FlxTimer> keep(&t);
                  // Only the last loop frees the tag; until then cancelTimer can still reach the
                  // timer.
                  if (t.finished) forget(*p->modchartTimers, tag, &t);
                  // The last argument is the loops left: a timer of 3 loops reports 2, then 1,
                  // then 0.
                  hook("onTimerCompleted", {Dynamic(tag), Dynamic(t.loops), Dynamic(t.loops - t.getElapsedLoops())});
                },
                loops);
            LuaUtils::game().modchartTimers->set(Dynamic(tag), Dynamic(timer));
            return Dynamic();
          })
      .global("cancelTimer", "tag: text", [](const LuaArgs& a) {
        LuaUtils::cancelTimer(a.text(0));
        return Dynamic();
      });
}

// Starts the tween under the tag and reports its end through onTweenCompleted with tag and path.
// The traces carry funcName, so the script sees the function it called.
void TweenFunctions::objectTween(const std::string& tag, const std::string& vars, const Dynamic& tweenValue,
                                 double duration, const Dynamic& ease, const std::string& funcName) {
  if (!BopkinLua::mayMake(*LuaUtils::game().modchartTweens, tag, funcName.c_str())) return;
  Dynamic target = LuaUtils::tweenPrepare(tag, vars);
  auto* object = target.asObject();
  if (!object) {
    BopkinLua::luaTrace(funcName + ": Couldnt find object: " + vars, {.color = FlxColor::RED});
    return;
  }
  flixel::tweens::TweenOptions options;
  // A null ease is looked up under an empty name.
  options.ease = LuaUtils::getTweenEaseByString(ease.isNull() ? "" : ease.toString());
  options.onComplete = completion(tag, {Dynamic(tag), Dynamic(vars)});
  auto tween = flixel::tweens::FlxTween::tween(object, tweenValue, duration, options);
  LuaUtils::game().modchartTweens->set(Dynamic(tag), Dynamic(tween));
}

}  // namespace vortalua
