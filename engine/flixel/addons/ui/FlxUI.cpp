/*
 * Draws a sprite group with its open drop-down menus on top and delivers interface events to a
 * state that can receive them. Drawing works on the group's members, while event is static and
 * finds its receiver from the current game state.
 */
#include "flixel/addons/ui/FlxUI.h"

#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/addons/ui/FlxUIDropDownMenu.h"
#include "flixel/addons/ui/IEventGetter.h"
#include "runtime/ClassBuilder.h"

namespace flixel::addons::ui {

FlxUI::FlxUI(const runtime::Dynamic&, runtime::Object*) {}

void FlxUI::draw() {
  sync();
  if (!group) return;
  runtime::Ref<runtime::ArrayBase> saved = defaultCamerasOverride;
  // Members without cameras of their own use these while the group draws; the saved value goes
  // back at the end.
  if (cameras_) defaultCamerasOverride = cameras_;
  std::vector<runtime::Ref<FlxBasic>> onTop;
  for (size_t i = 0; i < group->members->items.size(); ++i) {
    runtime::Ref<FlxBasic> m = group->members->items[i];
    if (!m || !m->exists || !m->visible) continue;
    if (auto* list = dynamic_cast<FlxUIDropDownMenu*>(m.get()); list && list->isOpen()) {
      // Held back until the other members are drawn, so the open list covers those that come after
      // it in the group.
      onTop.push_back(m);
      continue;
    }
    m->draw();
  }
  for (auto& m : onTop) m->draw();
  defaultCamerasOverride = saved;
}

void FlxUI::event(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                  const runtime::Dynamic& params) {
  std::vector<FlxState*> chain;
  for (FlxState* s = FlxG::state(); s; s = s->getSubState()) chain.push_back(s);
  // Asks the innermost substate first and stops at the first one that takes events: with B open
  // over A, A hears of it only if B is no IEventGetter.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (auto* getter = dynamic_cast<IEventGetter*>(*it)) {
      runtime::Ref<runtime::Object> keep(*it);
      getter->getEvent(id, sender, data, params);
      return;
    }
  }
}

}  // namespace flixel::addons::ui

VORTA_REGISTER(flixel::addons::ui::FlxUI, "flixel.addons.ui.FlxUI", flixel::group::FlxSpriteGroup) {
  using flixel::addons::ui::FlxUI;
  using runtime::arg;
  using runtime::Dynamic;
  b.ctor([](const Dynamic& data) { return runtime::make<FlxUI>(data); }, arg("data") = nullptr)
      .field("name", &FlxUI::name)
      .staticMethod("event", &FlxUI::event, arg("id"), arg("sender"), arg("data"), arg("params") = nullptr);
}
