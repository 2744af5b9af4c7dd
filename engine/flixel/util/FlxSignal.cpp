/*
 * Keeps an ordered list of shared handler entries and calls them from a copy of that list. The
 * list and a running dispatch point at the same entries, so the removed flag set by remove or
 * removeAll reaches a dispatch already under way. Scripts get the same methods, with destroy bound
 * to removeAll.
 */
#include "flixel/util/FlxSignal.h"

#include <algorithm>
#include <memory>

#include "runtime/ClassBuilder.h"

namespace flixel::util {

void FlxSignal::addHandler(const Handler& handler, bool once) {
  // A null or already listed handler is ignored, so addOnce on a handler that add put in leaves it
  // permanent.
  if (!handler || has(handler)) return;
  auto e = std::make_shared<Entry>();
  e->fn = handler;
  e->once = once;
  handlers_.push_back(std::move(e));
}

FlxSignal::Handler FlxSignal::add(std::function<void(runtime::Args)> fn) {
  Handler h = runtime::makeFunction([fn = std::move(fn)](runtime::Args a) {
    fn(a);
    return runtime::Dynamic();
  });
  add(h);
  return h;
}

void FlxSignal::remove(const Handler& handler) {
  for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
    if ((*it)->fn == handler) {
      (*it)->removed = true;
      handlers_.erase(it);
      return;
    }
  }
}

bool FlxSignal::has(const Handler& handler) const {
  return std::any_of(handlers_.begin(), handlers_.end(), [&](auto& e) { return e->fn == handler; });
}

void FlxSignal::removeAll() {
  for (auto& e : handlers_) e->removed = true;
  handlers_.clear();
}

void FlxSignal::dispatch(runtime::Args args) {
  if (handlers_.empty()) return;
  auto snapshot = handlers_;
  // A handler may drop the last outside reference to this signal, and later once entries still
  // need handlers_.
  runtime::Ref<FlxSignal> keep(this);
  for (auto& e : snapshot) {
    if (e->removed) continue;
    // A once entry leaves the list before its call, so a nested dispatch does not run it again and
    // the handler can add itself anew.
    if (e->once) remove(e->fn);
    Handler fn = e->fn;
    fn->call(args);
  }
}

}  // namespace flixel::util

VORTA_REGISTER(flixel::util::FlxSignal, "flixel.util.FlxSignal", runtime::Object) {
  using flixel::util::FlxSignal;
  b.ctor<>()
      .method("add", [](FlxSignal& s, FlxSignal::Handler h) { s.add(h); })
      .method("addOnce", [](FlxSignal& s, FlxSignal::Handler h) { s.addOnce(h); })
      .method("remove", [](FlxSignal& s, FlxSignal::Handler h) { s.remove(h); })
      .method("has", [](FlxSignal& s, FlxSignal::Handler h) { return s.has(h); })
      .method("removeAll", &FlxSignal::removeAll)
      .method("dispatch",
              [](FlxSignal& s, runtime::Args a) {
                s.dispatch(a);
                return runtime::Dynamic();
              })
      .method("destroy", &FlxSignal::removeAll);
}
