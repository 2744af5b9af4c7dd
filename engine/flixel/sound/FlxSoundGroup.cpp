/*
 * Keeps a list of sounds that share one volume factor and are paused or resumed together. The list
 * holds references, while each sound points back through a plain group_ pointer, so add, remove
 * and the destructor update both sides.
 */
#include "flixel/sound/FlxSoundGroup.h"

#include <algorithm>

#include "runtime/ClassBuilder.h"

namespace flixel::sound {

FlxSoundGroup::FlxSoundGroup(double volume) : volume_(std::clamp(volume, 0.0, 1.0)) {}

// Sounds can outlive the group, so their plain pointers back to it must be cleared.
FlxSoundGroup::~FlxSoundGroup() {
  for (auto& s : sounds->items)
    if (s && s->group_ == this) s->group_ = nullptr;
}

bool FlxSoundGroup::add(FlxSound* sound) {
  if (!sound) return false;
  auto& items = sounds->items;
  if (std::find(items.begin(), items.end(), runtime::Ref<FlxSound>(sound)) != items.end()) return false;
  if (sound->group_) sound->group_->remove(sound);
  items.emplace_back(sound);
  sound->group_ = this;
  // Comes after group_ is set, since the gain is worked out from the group's volume.
  sound->updateTransform();
  return true;
}

bool FlxSoundGroup::remove(FlxSound* sound) {
  auto& items = sounds->items;
  auto it = std::find(items.begin(), items.end(), runtime::Ref<FlxSound>(sound));
  if (it == items.end()) return false;
  // The list may hold the last reference, and the sound is still used after the erase.
  runtime::Ref<FlxSound> keep = *it;
  items.erase(it);
  if (keep->group_ == this) keep->group_ = nullptr;
  keep->updateTransform();
  return true;
}

void FlxSoundGroup::pause() {
  for (auto s : sounds->items)
    if (s) s->pause();
}

// Resumes each paused member, including one that was paused on its own before the group was.
void FlxSoundGroup::resume() {
  for (auto s : sounds->items)
    if (s) s->resume();
}

void FlxSoundGroup::setVolume(double v) {
  // Stored before the loop because each sound reads it back through getVolume.
  volume_ = std::clamp(v, 0.0, 1.0);
  for (auto& s : sounds->items)
    if (s) s->updateTransform();
}

}  // namespace flixel::sound

VORTA_REGISTER(flixel::sound::FlxSoundGroup, "flixel.sound.FlxSoundGroup", runtime::Object) {
  using flixel::sound::FlxSound;
  using flixel::sound::FlxSoundGroup;
  b.ctor<double>(runtime::arg("volume") = 1)
      .prop("volume", &FlxSoundGroup::getVolume, &FlxSoundGroup::setVolume)
      .prop("sounds", [](FlxSoundGroup& g) { return g.sounds; })
      .method("add", [](FlxSoundGroup& g, FlxSound* s) { return g.add(s); })
      .method("remove", [](FlxSoundGroup& g, FlxSound* s) { return g.remove(s); })
      .method("pause", &FlxSoundGroup::pause)
      .method("resume", &FlxSoundGroup::resume);
}
