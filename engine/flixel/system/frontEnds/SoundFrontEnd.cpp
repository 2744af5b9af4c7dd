/*
 * Keeps one music object and a list of other sounds, and applies a master volume and mute to them.
 * Sounds enter through load() or playMusic(); the installed hooks then drive their updates, focus
 * changes and the clean-up on a state switch. Key releases are queued by a stage listener and
 * acted on in update(), after the sounds have had their turn. The volume and mute setters end in
 * updateVolumes(), which passes the new values on to the sounds. The closing block exposes all
 * this to scripts.
 */
#include "flixel/system/frontEnds/SoundFrontEnd.h"

#include <algorithm>
#include <cmath>

#include "flixel/FlxG.h"
#include "openfl/Lib.h"
#include "openfl/events/KeyboardEvent.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace flixel::system::frontEnds {

using runtime::Dynamic;
using sound::FlxSound;

namespace {
// Flash key codes of the default volume keys: + and numpad +, - and numpad -, 0 and numpad 0.
constexpr int kPlus = 187, kNumpadPlus = 107, kMinus = 189, kNumpadMinus = 109, kZero = 48, kNumpadZero = 96;
}  // namespace

SoundFrontEnd::SoundFrontEnd() {
  // The member initialisers have already made the three key arrays; a release of either code in a
  // list triggers its action.
  volumeUpKeys->items = {kPlus, kNumpadPlus};
  volumeDownKeys->items = {kMinus, kNumpadMinus};
  muteKeys->items = {kZero, kNumpadZero};
}

// The callbacks hold a bare this, so the front end must outlive the hooks. The state switch passes
// false, which spares persistent sounds.
void SoundFrontEnd::installHooks() {
  auto& h = FlxG::hooks;
  h.updateSound = [this](double elapsed) { update(elapsed); };
  h.stateSwitchSound = [this] { destroy(false); };
  h.pauseSound = [this] { onFocusLost(); };
  h.resumeSound = [this] { onFocus(); };
}

FlxSound* SoundFrontEnd::load(const Dynamic& embeddedSound, double volume, bool looped, FlxSoundGroup* group,
                              bool autoDestroy, bool autoPlay, const Dynamic& onComplete) {
  if (embeddedSound.isNull()) {
    runtime::trace("FlxG.sound.load() requires either an embedded sound or a URL to work.");
    return nullptr;
  }
  // This local reference ends with the call, so the returned pointer stays valid only while
  // something else, such as the list, holds the sound.
  auto s = runtime::make<FlxSound>();
  s->loadEmbedded(embeddedSound, looped, autoDestroy, onComplete);
  s->setVolume(volume);
  (group ? group : defaultSoundGroup.get())->add(s.get());
  list->add(s.get());
  // Playback starts last, once the volume is set and the sound is in its group and the list.
  if (autoPlay) s->play();
  return s.get();
}

// Shares load() with autoPlay fixed to true, so a null sound gives the same trace line and a null
// result.
FlxSound* SoundFrontEnd::play(const Dynamic& embeddedSound, double volume, bool looped, FlxSoundGroup* group,
                              bool autoDestroy, const Dynamic& onComplete) {
  return load(embeddedSound, volume, looped, group, autoDestroy, true, onComplete);
}

void SoundFrontEnd::playMusic(const Dynamic& embeddedMusic, double volume, bool looped, FlxSoundGroup* group) {
  if (!music)
    music = runtime::make<FlxSound>();
  else if (music->exists)
    music->stop();
  // Tested after the stop above, so a music object that no longer exists by now is replaced
  // instead of being loaded again.
  if (!music->exists) music = runtime::make<FlxSound>();  // the old one was destroyed
  music->loadEmbedded(embeddedMusic, looped);
  music->setVolume(volume);
  // Set on each call, so that destroy(false) on a state switch leaves the music playing.
  music->persist = true;
  (group ? group : defaultMusicGroup.get())->add(music.get());
  music->play();
}

// Visits the music first, then the list, skipping sounds that no longer exist. The callback runs
// while the list is being walked, so it must not add or remove sounds.
void SoundFrontEnd::forEachSound(const std::function<void(FlxSound*)>& fn) {
  if (music && music->exists) fn(music.get());
  list->forEachOf([&](FlxSound* s) {
    if (s->exists) fn(s);
  });
}

void SoundFrontEnd::pause() {
  forEachSound([](FlxSound* s) {
    if (s->active) s->pause();
  });
}

void SoundFrontEnd::resume() {
  forEachSound([](FlxSound* s) {
    if (s->active) s->resume();
  });
}

// Unlike pause() and resume(), the focus pair has no active test: inactive sounds that still exist
// are told as well.
void SoundFrontEnd::onFocusLost() {
  forEachSound([](FlxSound* s) { s->onFocusLost(); });
}

void SoundFrontEnd::onFocus() {
  forEachSound([](FlxSound* s) { s->onFocus(); });
}

void SoundFrontEnd::destroy(bool forceDestroy) {
  if (music && (forceDestroy || !music->persist)) {
    music->destroy();
    music.reset();
  }
  // Gathered first and removed afterwards, so the list is not changed while it is walked. The
  // references also keep each sound alive between its removal and its destroy() call.
  std::vector<runtime::Ref<FlxSound>> doomed;
  list->forEachOf([&](FlxSound* s) {
    if (forceDestroy || !s->persist) doomed.emplace_back(s);
  });
  for (auto& s : doomed) {
    list->remove(s.get(), true);
    s->destroy();
  }
}

// Runs on each update but hooks the stage once. The listener only queues the code; update()
// decides what it does.
void SoundFrontEnd::listenForKeys() {
  if (listening_) return;
  listening_ = true;
  // A weak back-reference: the front end lives as long as the process.
  openfl::Lib::stage()->listen(openfl::events::KeyboardEvent::KEY_UP, [this](openfl::events::Event& e) {
    keyReleased(static_cast<openfl::events::KeyboardEvent&>(e).keyCode);
  });
}

void SoundFrontEnd::update(double elapsed) {
  // Holds a reference for the whole call, so a callback run by a sound cannot free this object
  // halfway through.
  runtime::Ref<SoundFrontEnd> keep(this);
  listenForKeys();
  // playMusic() does not put the music in the list, so it needs its own update.
  if (music && music->active) music->update(elapsed);
  list->update(elapsed);
  // Sounds that destroyed themselves at their end leave the list.
  std::vector<runtime::Ref<FlxSound>> gone;
  list->forEachOf([&](FlxSound* s) {
    if (!s->exists) gone.emplace_back(s);
  });
  // No destroy() here: these sounds have already stopped existing and only need to leave the list.
  for (auto& s : gone) list->remove(s.get(), true);

  // At most one action per update, with mute first: releasing 0 and + together only toggles the
  // mute, and two + releases in one update still raise the volume by a single 0.1.
  if (anyReleased(*muteKeys))
    toggleMuted();
  else if (anyReleased(*volumeUpKeys))
    changeVolume(0.1);
  else if (anyReleased(*volumeDownKeys))
    changeVolume(-0.1);
  // Cleared even when no key matched, so an old release cannot act in a later update.
  released_.clear();
}

bool SoundFrontEnd::anyReleased(const KeyList& keys) const {
  for (int k : released_)
    if (std::find(keys.items.begin(), keys.items.end(), k) != keys.items.end()) return true;
  return false;
}

// Called after volume_ or muted has its new value, so the transforms are worked out from the
// current state.
void SoundFrontEnd::updateVolumes() {
  forEachSound([](FlxSound* s) { s->updateTransform(); });
}

void SoundFrontEnd::setVolume(double v) {
  volume_ = std::clamp(v, 0.0, 1.0);
  updateVolumes();
}

// Leaves volume_ alone: muting at 0.6 and unmuting again returns to 0.6.
void SoundFrontEnd::setMuted(bool m) {
  muted = m;
  updateVolumes();
}

void SoundFrontEnd::changeVolume(double amount) {
  // A volume step in either direction also unmutes. The flag is cleared directly because the
  // setVolume() call below refreshes the sounds once for both changes. From 0.52, a step of 0.1
  // gives 0.62, which rounds to 0.6; from 1 it gives 1.1, which setVolume() clamps to 1.
  muted = false;
  // Whole tenths, so repeated steps land exactly on 0 and 1.
  setVolume(std::round((volume_ + amount) * 10.0) / 10.0);
}

}  // namespace flixel::system::frontEnds

// Script names for the members. Volume and mute go through their setters, so a script's assignment
// reaches the sounds at once. Left out, autoDestroy is false for load but true for play.
VORTA_REGISTER(flixel::system::frontEnds::SoundFrontEnd, "flixel.system.frontEnds.SoundFrontEnd", runtime::Object) {
  using flixel::sound::FlxSound;
  using flixel::sound::FlxSoundGroup;
  using flixel::system::frontEnds::SoundFrontEnd;
  using runtime::arg;
  using runtime::Args;
  using runtime::Dynamic;
  // A script assigns a new key list: copy its codes (a null list means no keys).
  auto setKeys = [](SoundFrontEnd::KeyList& keys, runtime::ArrayBase* from) {
    keys.items.clear();
    if (from)
      for (auto& v : from->toVector()) keys.items.push_back(v.toInt());
  };
  b.prop(
       "music", [](SoundFrontEnd& f) { return f.music; },
       [](SoundFrontEnd& f, FlxSound* s) { f.music = runtime::Ref<FlxSound>(s); })
      .prop("list", [](SoundFrontEnd& f) { return Dynamic(static_cast<runtime::Object*>(f.list.get())); })
      .prop("defaultMusicGroup", [](SoundFrontEnd& f) { return f.defaultMusicGroup; })
      .prop("defaultSoundGroup", [](SoundFrontEnd& f) { return f.defaultSoundGroup; })
      .prop("volume", &SoundFrontEnd::getVolume, &SoundFrontEnd::setVolume)
      .prop("muted", &SoundFrontEnd::getMuted, &SoundFrontEnd::setMuted)
      .prop(
          "volumeUpKeys", [](SoundFrontEnd& f) { return f.volumeUpKeys; },
          [=](SoundFrontEnd& f, runtime::ArrayBase* a) { setKeys(*f.volumeUpKeys, a); })
      .prop(
          "volumeDownKeys", [](SoundFrontEnd& f) { return f.volumeDownKeys; },
          [=](SoundFrontEnd& f, runtime::ArrayBase* a) { setKeys(*f.volumeDownKeys, a); })
      .prop(
          "muteKeys", [](SoundFrontEnd& f) { return f.muteKeys; },
          [=](SoundFrontEnd& f, runtime::ArrayBase* a) { setKeys(*f.muteKeys, a); })
      .field("soundTrayEnabled", &SoundFrontEnd::soundTrayEnabled)
      .method(
          "load",
          [](SoundFrontEnd& f, const Dynamic& sound, double volume, bool looped, FlxSoundGroup* group, bool autoDestroy,
             bool autoPlay, const Dynamic& url, const Dynamic& onComplete) {
            // The url argument counts only when embeddedSound is null; the check and the load must
            // be given the same choice.
            FlxSound::checkScriptSound(sound.isNull() ? url : sound, "FlxG.sound.load");
            return f.load(sound.isNull() ? url : sound, volume, looped, group, autoDestroy, autoPlay, onComplete);
          },
          arg("embeddedSound") = nullptr, arg("volume") = 1, arg("looped") = false, arg("group") = nullptr,
          arg("autoDestroy") = false, arg("autoPlay") = false, arg("url") = nullptr, arg("onComplete") = nullptr)
      .method(
          "play",
          [](SoundFrontEnd& f, const Dynamic& sound, double volume, bool looped, FlxSoundGroup* group, bool autoDestroy,
             const Dynamic& onComplete) {
            FlxSound::checkScriptSound(sound, "FlxG.sound.play");
            return f.play(sound, volume, looped, group, autoDestroy, onComplete);
          },
          arg("embeddedSound"), arg("volume") = 1, arg("looped") = false,
              arg("group") = nullptr, arg("autoDestroy") = true, arg("onComplete") = nullptr)
      .method(
          "playMusic",
          [](SoundFrontEnd& f, const Dynamic& music, double volume, bool looped, FlxSoundGroup* group) {
            FlxSound::checkScriptSound(music, "FlxG.sound.playMusic");
            f.playMusic(music, volume, looped, group);
          },
          arg("embeddedMusic"), arg("volume") = 1, arg("looped") = true,
              arg("group") = nullptr)
      .method("pause", &SoundFrontEnd::pause)
      .method("resume", &SoundFrontEnd::resume)
      .method("toggleMuted", &SoundFrontEnd::toggleMuted)
      .method("changeVolume", &SoundFrontEnd::changeVolume)
      .method("destroy", &SoundFrontEnd::destroy, arg("forceDestroy") = false);
}
