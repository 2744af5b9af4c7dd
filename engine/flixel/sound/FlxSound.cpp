/*
 * Plays one sound through an audio source and reports its end, its loops and its fades to
 * callbacks. Loading hands a Sound to attach, which sets up a new source; play or resume starts
 * it, and update then moves the fade, the source and the end checks on. A sound that ends goes
 * through finished, while stop and kill skip the completion call. paused_ tells a held sound from
 * a stopped one, and lastTime_ is the position the loop check compares with.
 */
#include "flixel/sound/FlxSound.h"

#include <algorithm>

#include "flixel/FlxG.h"
#include "flixel/sound/FlxSoundGroup.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "openfl/utils/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/sys/Sandbox.h"

namespace flixel::sound {

using openfl::media::Sound;
using runtime::Dynamic;

FlxSound::FlxSound() : source_(lime::media::AudioSource::create()) {}

FlxSound::~FlxSound() = default;

FlxSound* FlxSound::loadEmbedded(const Dynamic& sound, bool loop, bool destroyAtEnd, const Dynamic& complete) {
  runtime::Ref<Sound> s;
  if (auto* obj = sound.as<Sound>())
    s = runtime::Ref<Sound>(obj);
  else if (sound.isString())
    s = openfl::utils::Assets::getSound(sound.toString());
  else
    s = runtime::make<Sound>();  // nothing to play: silent, completes at once
  attach(s, loop, destroyAtEnd, complete);
  return this;
}

// A string is resolved to its path first, so the check sees the file and not the asset id. The
// script bindings call this; loadEmbedded itself does not.
void FlxSound::checkScriptSound(const Dynamic& sound, std::string_view action) {
  if (sound.isString()) runtime::sys::Sandbox::checkNamedFile(openfl::utils::Assets::getPath(sound.toString()), action);
}

FlxSound* FlxSound::loadStream(const std::string& path, bool loop, bool destroyAtEnd, const Dynamic& complete) {
  attach(Sound::fromFile(path), loop, destroyAtEnd, complete);
  return this;
}

// Does nothing on a destroyed sound, though the load methods still return this. Loading does not
// start playback.
void FlxSound::attach(const runtime::Ref<Sound>& sound, bool loop, bool destroyAtEnd, const Dynamic& complete) {
  if (!exists) return;
  cleanup(false);
  cancelFade();
  sound_ = sound;
  looped = loop;
  autoDestroy = destroyAtEnd;
  onComplete = complete;
  // The loop point and end belong to the previous sound, so they must not carry over to the new
  // one.
  loopTime = 0;
  endTime.reset();
  source_ = lime::media::AudioSource::create();
  if (sound_ && sound_->valid()) {
    if (sound_->streamed())
      source_->openStream(sound_->path());
    else
      source_->openBuffer(sound_->buffer());
  }
  // Pitch and volume are kept in this object, so the new source has to be given them again.
  source_->setPitch(pitch_);
  updateTransform();
}

// The source gets an end only for a looped sound, as the point to wrap at. Without looping it gets
// -1, and update checks endTime itself.
void FlxSound::applyLooping() { source_->setLooping(looped, loopTime, looped && endTime ? *endTime : -1); }

FlxSound* FlxSound::play(bool forceRestart, double startTime, std::optional<double> end) {
  if (!exists) return this;
  // The forced path also clears paused_, so the code below starts at startTime instead of
  // resuming.
  if (forceRestart)
    cleanup(false, true);
  else if (getPlaying())
    return this;
  // Set on a resume too: a call without an end clears the earlier one. A sound left playing above
  // keeps its endTime.
  endTime = end;
  if (paused_)
    resume();
  else
    startAt(startTime);
  return this;
}

void FlxSound::startAt(double ms) {
  paused_ = false;
  applyLooping();
  updateTransform();
  source_->seekMs(std::max(0.0, ms));
  source_->play();
  // Read after the seek, so the first update compares with the real start and does not take an
  // old, later position for a loop.
  lastTime_ = source_->positionMs();
  // A silent (failed) sound ends the moment it starts; say so at the next update.
}

void FlxSound::pause() {
  if (!getPlaying()) return;
  source_->pause();
  paused_ = true;
}

void FlxSound::resume() {
  if (!paused_ || !exists) return;
  paused_ = false;
  applyLooping();
  updateTransform();
  source_->play();
  lastTime_ = source_->positionMs();
}

// With autoDestroy set, stopping destroys the sound instead of rewinding it.
void FlxSound::stop() { cleanup(autoDestroy, true); }

void FlxSound::cleanup(bool destroySound, bool resetPosition) {
  if (destroySound) {
    destroy();
    return;
  }
  if (resetPosition) {
    source_->stop();
    paused_ = false;
  } else {
    source_->pause();
  }
  amplitude_ = 0;
  lastTime_ = 0;
}

// Rewinds before the callback runs, so the callback can call play again; a sound restarted that
// way is not destroyed despite autoDestroy. The callback is copied first because it may replace
// onComplete, and keep holds the object until the last line is done.
void FlxSound::finished() {
  runtime::Ref<FlxSound> keep(this);
  Dynamic callback = onComplete;
  cleanup(false, true);
  runtime::invoke(callback);
  if (autoDestroy && exists && !getPlaying()) destroy();
}

FlxSound* FlxSound::fadeIn(double duration, double from, double to, const Dynamic& complete) {
  if (!getPlaying()) play();
  fade_ = Fade{true, from, to, std::max(0.0, duration), 0, complete};
  setVolume(from);
  if (fade_.duration <= 0) stepFade(0);
  return this;
}

// Starts from the current volume and only lowers or raises it: the sound plays on at the end value
// unless the callback stops it.
FlxSound* FlxSound::fadeOut(double duration, double to, const Dynamic& complete) {
  fade_ = Fade{true, volume_, to, std::max(0.0, duration), 0, complete};
  if (fade_.duration <= 0) stepFade(0);
  return this;
}

void FlxSound::stepFade(double elapsed) {
  if (!fade_.active) return;
  fade_.elapsed += elapsed;
  // Linear fade in seconds: from 0 to 0.8 over 0.5 s, 0.25 s gives k = 0.5 and volume 0.4. A zero
  // duration takes k = 1, which avoids the division and ends the fade at once.
  double k = fade_.duration > 0 ? std::min(1.0, fade_.elapsed / fade_.duration) : 1.0;
  setVolume(fade_.from + (fade_.to - fade_.from) * k);
  if (k < 1) return;
  // The fade is closed and its callback moved out before the call, so the callback can start
  // another fade without it being overwritten here.
  fade_.active = false;
  Dynamic callback = std::move(fade_.onComplete);
  runtime::invoke(callback, Dynamic(this));
}

void FlxSound::update(double elapsed) {
  if (!exists) return;
  runtime::Ref<FlxSound> keep(this);
  // Runs before the playing check, so a fade also advances while the sound is paused.
  stepFade(elapsed);
  if (!getPlaying()) {
    // A sound that could not load (or ended between updates) still reports completion.
    if (source_->ended() && !paused_) finished();
    return;
  }
  updateTransform();
  // looped, loopTime and endTime are plain fields that may change while the sound plays.
  applyLooping();
  // Frame time is in seconds, the source works in milliseconds.
  source_->update(elapsed * 1000.0);
  if (source_->ended()) {
    finished();
    return;
  }
  double now = source_->positionMs();
  // A position more than 1 ms behind the last one counts as a loop: 1990 then 1510 calls
  // onComplete, while a step back from 1990 to 1989.5 does not.
  if (looped && now + 1 < lastTime_) runtime::invoke(onComplete);  // wrapped to loopTime
  lastTime_ = now;
  if (!looped && endTime && now >= *endTime) {
    finished();
    return;
  }
  amplitude_ = source_->amplitude() * getActualVolume();
}

// Runs once. Leaving the group may drop the last other reference, so keep holds the object to the
// end.
void FlxSound::destroy() {
  if (destroyed_) return;
  runtime::Ref<FlxSound> keep(this);
  if (group_) group_->remove(this);
  source_->stop();
  // An empty source replaces the old one because getTime, setVolume and others use source_ without
  // a null check.
  source_ = lime::media::AudioSource::create();
  sound_.reset();
  onComplete = Dynamic();
  cancelFade();
  // cancelFade only clears the active flag; the callback and what it holds are released here.
  fade_.onComplete = Dynamic();
  paused_ = false;
  amplitude_ = 0;
  FlxBasic::destroy();
}

void FlxSound::kill() {
  FlxBasic::kill();
  cleanup(false);
}

void FlxSound::onFocusLost() {
  // A sound the game had already paused is not playing here, so the flag stays false and onFocus
  // leaves it paused.
  resumeOnFocus_ = getPlaying();
  if (resumeOnFocus_) pause();
}

void FlxSound::onFocus() {
  if (!resumeOnFocus_) return;
  resumeOnFocus_ = false;
  resume();
}

double FlxSound::getTime() const { return source_->positionMs(); }

void FlxSound::setTime(double ms) {
  source_->seekMs(std::max(0.0, ms));
  // Moves the loop check's reference along, so seeking backwards is not reported as a loop.
  lastTime_ = source_->positionMs();
}

double FlxSound::getLength() const { return source_->lengthMs(); }

void FlxSound::setVolume(double v) {
  volume_ = std::clamp(v, 0.0, 1.0);
  updateTransform();
}

void FlxSound::setPitch(double p) {
  // Written this way round to reject NaN as well as zero and negative values; the old pitch stays.
  if (!(p > 0)) return;
  pitch_ = p;
  source_->setPitch(p);
}

double FlxSound::getActualVolume() const {
  // Own 0.8, group 0.5 and master 0.5 give 0.2. A missing group or front end counts as 1.
  double v = volume_ * (group_ ? group_->getVolume() : 1.0);
  if (auto& front = FlxG::sound) v *= front->muted ? 0.0 : front->getVolume();
  return v;
}

void FlxSound::updateTransform() { source_->setGain(getActualVolume()); }

void FlxSound::setGroup(FlxSoundGroup* group) {
  // group_ itself is written by the group's add and remove, not here.
  if (group_ == group) return;
  if (group_) group_->remove(this);
  if (group) group->add(this);
}

void FlxSound::setOnComplete(std::function<void()> fn) {
  // An empty function becomes a null Dynamic rather than a wrapper that would throw when called.
  onComplete = fn ? Dynamic(runtime::makeFunction([fn = std::move(fn)](runtime::Args) {
    fn();
    return Dynamic();
  }))
                  : Dynamic();
}

}  // namespace flixel::sound

VORTA_REGISTER(flixel::sound::FlxSound, "flixel.sound.FlxSound", flixel::FlxBasic) {
  using flixel::sound::FlxSound;
  using runtime::arg;
  using runtime::Args;
  using runtime::Dynamic;
  b.ctor<>()
      .field("looped", &FlxSound::looped)
      .field("loopTime", &FlxSound::loopTime)
      .field("autoDestroy", &FlxSound::autoDestroy)
      .field("persist", &FlxSound::persist)
      .field("onComplete", &FlxSound::onComplete)
      .field("name", &FlxSound::name)
      .prop(
          "endTime", [](FlxSound& s) { return s.endTime ? Dynamic(*s.endTime) : Dynamic(); },
          [](FlxSound& s, const Dynamic& v) {
            // Null from a script means no end, and the getter gives null back for it.
            if (v.isNull())
              s.endTime.reset();
            else
              s.endTime = v.toFloat();
          })
      .prop("time", &FlxSound::getTime, &FlxSound::setTime)
      .prop("length", &FlxSound::getLength)
      .prop("playing", &FlxSound::getPlaying)
      .prop("volume", &FlxSound::getVolume, &FlxSound::setVolume)
      .prop("pitch", &FlxSound::getPitch, &FlxSound::setPitch)
      .prop("amplitude", &FlxSound::getAmplitude)
      .prop(
          "group", [](FlxSound& s) { return Dynamic(static_cast<runtime::Object*>(s.getGroup())); },
          [](FlxSound& s, flixel::sound::FlxSoundGroup* g) { s.setGroup(g); })
      .prop("_sound", [](FlxSound& s) { return Dynamic(static_cast<runtime::Object*>(s.getSound())); })
      .method("getActualVolume", &FlxSound::getActualVolume)
      .method(
          "loadEmbedded",
          [](FlxSound& s, const runtime::Dynamic& sound, bool looped, bool autoDestroy,
             const runtime::Dynamic& onComplete) {
            FlxSound::checkScriptSound(sound, "FlxSound.loadEmbedded");
            return s.loadEmbedded(sound, looped, autoDestroy, onComplete);
          },
          arg("embeddedSound"), arg("looped") = false,
              arg("autoDestroy") = false, arg("onComplete") = nullptr)
      .method(
          "loadStream",
          [](FlxSound& s, const std::string& path, bool looped, bool autoDestroy, const runtime::Dynamic& onComplete) {
            // The path is checked as given, with no asset lookup, because loadStream opens it
            // directly.
            runtime::sys::Sandbox::checkNamedFile(path, "FlxSound.loadStream");
            return s.loadStream(path, looped, autoDestroy, onComplete);
          },
          arg("soundPath"), arg("looped") = false, arg("autoDestroy") = false,
              arg("onComplete") = nullptr)
      .method("play", &FlxSound::play, arg("forceRestart") = false, arg("startTime") = 0, arg("endTime") = nullptr)
      .method("pause", &FlxSound::pause)
      .method("resume", &FlxSound::resume)
      .method("stop", &FlxSound::stop)
      .method("fadeIn", &FlxSound::fadeIn, arg("duration") = 1, arg("from") = 0, arg("to") = 1,
              arg("onComplete") = nullptr)
      .method("fadeOut", &FlxSound::fadeOut, arg("duration") = 1, arg("to") = 0, arg("onComplete") = nullptr)
      .method("cancelFade", &FlxSound::cancelFade)
      .prop("fading", &FlxSound::fading);
}
