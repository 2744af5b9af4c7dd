/*
 * Keeps the connected controllers in numbered slots and feeds them the platform's events. An event
 * names a device, slotOfDevice_ turns that into a slot, and the pad there takes the button or
 * axis. Added and removed events fill and empty slots and tell listeners through the two signals.
 * A pad's id is its slot number and stays the same while other pads come and go. slots_ and
 * slotOfDevice_ must change together, so that a mapped device has a pad in its slot.
 */
#include "flixel/input/gamepad/FlxGamepadManager.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace flixel::input::gamepad {

using lime::app::InputEvent;

FlxGamepadManager::FlxGamepadManager() = default;

// Null for a device that was never added or has been removed. The slot needs no range check, since
// the map holds only slots that were filled.
FlxGamepad* FlxGamepadManager::byDevice(int device) const {
  auto it = slotOfDevice_.find(device);
  return it == slotOfDevice_.end() ? nullptr : slots_[it->second].get();
}

void FlxGamepadManager::handleEvent(const InputEvent& e) {
  switch (e.type) {
    case InputEvent::Type::GamepadAdded: {
      // A repeated event for a known device would otherwise take a second slot and leave the first
      // pad with no device mapped to it.
      if (byDevice(e.device)) return;
      // The lowest free slot is reused before the vector grows: with slot 0 empty and 1 taken, the
      // next pad gets 0 and the one after it gets 2.
      int slot = 0;
      while (slot < static_cast<int>(slots_.size()) && slots_[slot]) ++slot;
      if (slot == static_cast<int>(slots_.size())) slots_.emplace_back();
      auto pad = runtime::make<FlxGamepad>(slot, e.code, e.text);
      // A new pad starts from its own default, so a zone set earlier has to be copied in.
      pad->deadZone = globalDeadZone_;
      slots_[slot] = pad;
      slotOfDevice_[e.device] = slot;
      // Comes last, so that a listener can already find the pad by its id.
      deviceConnected->emit(runtime::Dynamic(pad));
      return;
    }
    case InputEvent::Type::GamepadRemoved: {
      auto it = slotOfDevice_.find(e.device);
      if (it == slotOfDevice_.end()) return;
      // The reference is moved out because the pad must outlive its slot: it is still reset below
      // and passed to the listeners.
      runtime::Ref<FlxGamepad> pad = std::move(slots_[it->second]);
      slots_[it->second].reset();
      // The slot number may go to another pad later, which must not pass for the one last used.
      if (lastActive_ == it->second) lastActive_ = -1;
      // Erasing invalidates the iterator, so this follows its last use.
      slotOfDevice_.erase(it);
      // Game code may still hold this pad, so it is left with no button held and its axes at 0.
      // reset() alone would keep the last stick readings. Listeners are told afterwards and see
      // this final state.
      pad->connected = false;
      pad->reset();
      pad->centreSticks();
      deviceDisconnected->emit(runtime::Dynamic(pad));
      return;
    }
    case InputEvent::Type::GamepadButtonDown:
    case InputEvent::Type::GamepadButtonUp:
    case InputEvent::Type::GamepadAxis: {
      FlxGamepad* pad = byDevice(e.device);
      if (!pad) return;
      if (e.type == InputEvent::Type::GamepadButtonDown)
        pad->buttonDown(e.code);
      else if (e.type == InputEvent::Type::GamepadButtonUp)
        pad->buttonUp(e.code);
      else
        pad->axisMoved(e.code, e.x);
      // Letting go of a button does not make a pad the last active one, but an axis event does,
      // even with a reading inside the dead zone.
      if (e.type != InputEvent::Type::GamepadButtonUp) lastActive_ = pad->id;
      return;
    }
    default:
      return;
  }
}

void FlxGamepadManager::update() {
  for (auto& p : slots_)
    if (p) p->update();
}

void FlxGamepadManager::reset() {
  for (auto& p : slots_)
    if (p) p->reset();
}

FlxGamepad* FlxGamepadManager::getByID(int id) const {
  return id >= 0 && id < static_cast<int>(slots_.size()) ? slots_[id].get() : nullptr;
}

int FlxGamepadManager::numActiveGamepads() const { return static_cast<int>(getActiveGamepads().size()); }

// The pointers are borrowed from slots_; a caller that keeps a pad beyond its unplugging needs a
// Ref of its own.
std::vector<FlxGamepad*> FlxGamepadManager::getActiveGamepads() const {
  std::vector<FlxGamepad*> out;
  for (auto& p : slots_)
    if (p && p->connected) out.push_back(p.get());
  return out;
}

FlxGamepad* FlxGamepadManager::firstActive() const {
  for (auto& p : slots_)
    if (p && p->connected) return p.get();
  return nullptr;
}

FlxGamepad* FlxGamepadManager::lastActive() const {
  // lastActive_ is -1 before the first input and after that pad is unplugged. getByID gives null
  // for it, and the first connected pad stands in; with no pads the result is null.
  FlxGamepad* pad = getByID(lastActive_);
  return pad ? pad : firstActive();
}

int FlxGamepadManager::getFirstActiveGamepadID() const {
  FlxGamepad* pad = firstActive();
  return pad ? pad->id : -1;
}

bool FlxGamepadManager::anyHasState(int id, int status) const {
  if (id == FlxGamepadInputID::NONE) return false;
  for (auto& p : slots_)
    if (p && p->connected && p->checkStatus(id, status)) return true;
  return false;
}

bool FlxGamepadManager::anyInput() const {
  for (auto& p : slots_)
    if (p && p->connected && p->anyInput()) return true;
  return false;
}

// Replaces zones set on single pads as well.
void FlxGamepadManager::setGlobalDeadZone(double zone) {
  globalDeadZone_ = zone;
  for (auto& p : slots_)
    if (p) p->deadZone = zone;
}

runtime::Ref<runtime::ArrayBase> FlxGamepadManager::list() const {
  auto out = runtime::make<runtime::Array>();
  // Free slots are pushed too, so an index in the array equals the pad's id.
  for (auto& p : slots_) out->push(runtime::Dynamic(p));
  return out;
}

}  // namespace flixel::input::gamepad

VORTA_REGISTER(flixel::input::gamepad::FlxGamepadManager, "flixel.input.gamepad.FlxGamepadManager", runtime::Object) {
  using flixel::input::gamepad::FlxGamepadManager;
  using runtime::Dynamic;
  auto obj = [](auto* p) { return Dynamic(static_cast<runtime::Object*>(p)); };
  b.prop("firstActive", [obj](FlxGamepadManager& m) { return obj(m.firstActive()); })
      .prop("lastActive", [obj](FlxGamepadManager& m) { return obj(m.lastActive()); })
      .prop("numActiveGamepads", &FlxGamepadManager::numActiveGamepads)
      .prop("globalDeadZone", &FlxGamepadManager::getGlobalDeadZone, &FlxGamepadManager::setGlobalDeadZone)
      .prop("list", &FlxGamepadManager::list)
      .readonly("deviceConnected", &FlxGamepadManager::deviceConnected)
      .readonly("deviceDisconnected", &FlxGamepadManager::deviceDisconnected)
      .method("getByID", [obj](FlxGamepadManager& m, int id) { return obj(m.getByID(id)); })
      .method("getFirstActiveGamepadID", &FlxGamepadManager::getFirstActiveGamepadID)
      .method("getFirstActiveGamepad", [obj](FlxGamepadManager& m) { return obj(m.firstActive()); })
      .method("getActiveGamepads",
              [](FlxGamepadManager& m) {
                auto out = runtime::make<runtime::Array>();
                // Free slots are left out, so an index here is not an id, unlike in list: with
                // slot 0 empty, the first entry may be the pad with id 1.
                for (auto* p : m.getActiveGamepads()) out->push(Dynamic(static_cast<runtime::Object*>(p)));
                return out;
              })
      .method("anyHasState", &FlxGamepadManager::anyHasState)
      .method("anyPressed", &FlxGamepadManager::anyPressed)
      .method("anyJustPressed", &FlxGamepadManager::anyJustPressed)
      .method("anyJustReleased", &FlxGamepadManager::anyJustReleased)
      .method("anyInput", &FlxGamepadManager::anyInput)
      .method("reset", &FlxGamepadManager::reset);
}
