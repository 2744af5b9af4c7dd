/*
 * Registers the sound functions a Lua script can call, each as a name, a text that gives its
 * parameters with types and defaults, and a lambda that reads the arguments by position. Tagged
 * sounds are shared through the play state's modchartSounds map: playSound fills it and the other
 * functions find their sound there. When a tagged sound ends, its callback frees the tag and calls
 * onSoundFinished in the scripts. The fade and volume functions work on the music when the tag is
 * missing or empty.
 */
#include "vortalua/SoundFunctions.h"

#include <algorithm>
#include <memory>

#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "states/PlayState.h"
#include "vortalua/FunctionTable.h"
#include "vortalua/LuaUtils.h"

namespace vortalua {

using flixel::sound::FlxSound;
using runtime::Dynamic;
using states::PlayState;

namespace {

// The tagged sound, when the tag has at least `minimum` characters and names one.
FlxSound* tagged(const LuaArgs& a, size_t minimum = 1) {
  // The tag is looked up exactly as the script wrote it; a tag that names nothing gives null,
  // which the callers treat as nothing to do.
  const std::string tag = a.text(0);
  if (a.missing(0) || tag.size() < minimum) return nullptr;
  return LuaUtils::game().modchartSounds->get(Dynamic(tag)).as<FlxSound>();
}

// The tagged sound, or the music for an empty tag.
FlxSound* taggedOrMusic(const LuaArgs& a) {
  if (a.missing(0) || a.text(0).empty()) return flixel::FlxG::sound->music.get();
  return tagged(a);
}

}  // namespace

// The index passed to a.text, a.number or a.flag is the parameter's place in the declared text,
// counted from 0, so a parameter added in the middle shifts the indices after it.
void SoundFunctions::implement(FunctionTable& table) {
  table
      .global("playMusic", "name: text, volume: number = 1, loop: flag = false",
              [](const LuaArgs& a) {
                flixel::FlxG::sound->playMusic(backend::Paths::music(a.text(0)), a.number(1), a.flag(2));
                return Dynamic();
              })
      .global("playSound", "name: text, volume: number = 1, tag: text = \"\"",
              [](const LuaArgs& a) {
                const Dynamic sound = backend::Paths::sound(a.text(0));
                const double volume = a.number(1);
                std::string tag = a.text(2);
                // Without a tag there is no map entry and no callback, so the sound cannot be
                // reached later and its end is not reported.
                if (a.missing(2) || tag.empty()) {
                  flixel::FlxG::sound->play(sound, volume);
                  return Dynamic();
                }
                // Dots are dropped before storing: a sound played as 'hit.1' is kept as 'hit1',
                // and the later calls must pass 'hit1'.
                tag.erase(std::remove(tag.begin(), tag.end(), '.'), tag.end());
                PlayState& p = LuaUtils::game();
                if (auto* old = p.modchartSounds->get(Dynamic(tag)).as<FlxSound>()) old->stop();
                // Compared, never followed: only the sound that still holds the tag frees it.
                auto self = std::make_shared<const runtime::Object*>(nullptr);
                // Captures the tag but not the play state, which is looked up afresh because the
                // song may be over when the sound ends.
                auto done = runtime::makeFunction([tag, self](runtime::Args) {
                  PlayState* p = PlayState::instance;
                  if (!p) return Dynamic();
                  Dynamic key(tag);
                  // If 'hit' is played twice, the callback of the first sound finds the second
                  // under the tag and leaves it there. The scripts are told of the end in either
                  // case.
                  if (p->modchartSounds->get(key).asObject() == *self) p->modchartSounds->remove(key);
                  p->callOnLuas("onSoundFinished", runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(tag)}));
                  return Dynamic();
                });
                // Played once, not looped. The callback must exist before the sound it is compared
                // with, so the shared holder is filled only after play returns.
                FlxSound* played = flixel::FlxG::sound->play(sound, volume, false, nullptr, true, Dynamic(done));
                *self = played;
                p.modchartSounds->set(Dynamic(tag), Dynamic(played));
                return Dynamic();
              })
      .global("stopSound", "tag: text",
              [](const LuaArgs& a) {
                if (FlxSound* s = tagged(a, 2)) {
                  // The map may hold the last reference, so this one keeps the sound alive between
                  // its removal and the stop.
                  runtime::Ref<FlxSound> keep(s);
                  LuaUtils::game().modchartSounds->remove(Dynamic(a.text(0)));
                  s->stop();
                }
                return Dynamic();
              })
      .global("pauseSound", "tag: text",
              [](const LuaArgs& a) {
                if (FlxSound* s = tagged(a, 2)) s->pause();
                return Dynamic();
              })
      .global("resumeSound", "tag: text",
              [](const LuaArgs& a) {
                if (FlxSound* s = tagged(a, 2)) s->play();
                return Dynamic();
              })
      .global("soundFadeIn", "tag: text, duration: number, from: number = 0, to: number = 1",
              [](const LuaArgs& a) {
                if (FlxSound* s = taggedOrMusic(a)) s->fadeIn(a.number(1), a.number(2), a.number(3));
                return Dynamic();
              })
      .global("soundFadeOut", "tag: text, duration: number, to: number = 0",
              [](const LuaArgs& a) {
                if (FlxSound* s = taggedOrMusic(a)) s->fadeOut(a.number(1), a.number(2));
                return Dynamic();
              })
      .global("soundFadeCancel", "tag: text",
              [](const LuaArgs& a) {
                const bool music = a.missing(0) || a.text(0).empty();
                FlxSound* s = taggedOrMusic(a);
                // A sound that is not fading is left as it is and keeps its tag.
                if (!s || !s->fading()) return Dynamic();
                s->cancelFade();
                if (!music) LuaUtils::game().modchartSounds->remove(Dynamic(a.text(0)));
                return Dynamic();
              })
      .global("getSoundVolume", "tag: text",
              [](const LuaArgs& a) {
                FlxSound* s = taggedOrMusic(a);
                return Dynamic(s ? s->getVolume() : 0.0);
              })
      .global("setSoundVolume", "tag: text, volume: number",
              [](const LuaArgs& a) {
                if (FlxSound* s = taggedOrMusic(a)) s->setVolume(a.number(1));
                return Dynamic();
              })
      .global("getSoundTime", "tag: text",
              [](const LuaArgs& a) {
                // Uses tagged, so an empty tag gives 0 here and not the time of the music.
                FlxSound* s = tagged(a);
                return Dynamic(s ? s->getTime() : 0.0);
              })
      .global("setSoundTime", "tag: text, time: number", [](const LuaArgs& a) {
        FlxSound* s = tagged(a);
        if (!s) return Dynamic();
        // The sound is paused while its time changes and goes on only if it was playing before, so
        // a paused sound stays paused at the new time.
        const bool playing = s->getPlaying();
        s->pause();
        s->setTime(a.number(1));
        if (playing) s->play();
        return Dynamic();
      });
}

}  // namespace vortalua
