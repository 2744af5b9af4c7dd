/*
 * Applies the outcome of a note to the play state: a hit by the player or the opponent, a missed
 * note, or a key pressed with no note. Hits give health, play the singer's and the receptor's
 * animation and turn the vocals up, while the misses meet in noteMissCommon, which takes health,
 * breaks the combo and mutes the vocals. A player's note that counts as a miss when hit goes from
 * goodNoteHit to noteMiss. The hit paths call the script hooks before the note leaves the group,
 * because Lua is given its index there.
 */
#include "states/play/NoteHits.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/StringTools.h"

#include "states/play/PlayKit.h"
#include "states/PlayState.h"
#include "states/play/SongNotes.h"
#include "vortalua/BopkinLua.h"

namespace states {

using backend::Conductor;
using backend::Records;
using objects::Character;
using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;
using runtime::Ref;

namespace {
// The sing animation of a lane: lanes past the end of the list take its last name, and a
// list a script emptied gives none.
std::string singAnimation(const PlayState& p, int lane) {
  const auto& names = p.singAnimations->items;
  if (names.empty()) return {};
  return names[size_t(std::clamp(lane, 0, static_cast<int>(names.size()) - 1))];
}
}  // namespace

// Lua scripts get the index, lane, type and sustain flag, HScript gets the note itself. With no
// Lua script the result stays Function_Continue, so HScript is still called; any of the three stop
// values from Lua keeps the hook from it.
void NoteHits::noteHitHooks(PlayState& p, const char* hook, Note* note, const Dynamic& lane) {
  // The Lua scripts are told the note's place in the group, a walk over it: looked for
  // only when there are Lua scripts to tell.
  Dynamic result = vortalua::BopkinLua::Function_Continue;
  if (p.luaArray && !p.luaArray->items.empty())
    result = p.callOnLuas(
        hook, PlayKit::list({Dynamic(p.notes->indexOf(note)), lane, note->noteType_, Dynamic(note->isSustainNote)}));
  if (result != vortalua::BopkinLua::Function_Stop && result != vortalua::BopkinLua::Function_StopHScript &&
      result != vortalua::BopkinLua::Function_StopAll)
    p.callOnHScript(hook, PlayKit::list({Dynamic(note)}));
}

void NoteHits::goodNoteHit(PlayState& p, Note* note) {
  // A second hit on the same note does nothing, so it cannot score twice.
  if (!note || note->wasGoodHit) return;
  if (p.cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;
  // Holds a reference so the note outlives its removal from the group and whatever a script does
  // in the hook.
  Ref<Note> keep(note);
  note->wasGoodHit = true;
  const double hitVolume = PlayKit::numberSetting("hitsoundVolume");
  if (hitVolume > 0 && !note->hitsoundDisabled)
    flixel::FlxG::sound->play(backend::Paths::sound(note->hitsound), hitVolume);
  const int lane = std::clamp(note->noteData, 0, 3);
  // This branch ends early: no score, no health gain and no goodNoteHit hook, only the miss and
  // its effects.
  if (note->hitCausesMiss) {
    p.noteMiss(note);
    if (!Records::get(Dynamic(note->splashSettings()), "disabled").truthy() && !note->isSustainNote)
      p.spawnNoteSplashOnNote(note);
    if (!note->noMissAnimation && note->getNoteType() == "Hurt Note" &&
        p.boyfriend->animOffsets->exists(Dynamic("hurt"))) {
      p.boyfriend->playAnim("hurt", true);
      p.boyfriend->specialAnim = true;
    }
    if (!note->isSustainNote) SongNotes::removeNote(p, note);
    return;
  }
  // Sustain pieces still give health and animate, but do not raise the combo or show a rating.
  if (!note->isSustainNote) {
    p.combo = std::min(p.combo + 1, 9999);
    p.popUpScore(note);
  }
  p.health += note->hitHealth * p.healthGain;
  if (!note->noAnimation) {
    std::string anim = singAnimation(p, lane) + note->animSuffix;
    Character* singer = note->gfNote ? p.gf.get() : p.boyfriend.get();
    const char* special = note->gfNote ? "cheer" : "hey";
    if (singer) {
      singer->playAnim(anim, true);
      singer->holdTimer = 0;
      // The special animation replaces the sing animation started just above, if the character has
      // it.
      if (note->getNoteType() == "Hey!" && singer->animOffsets->exists(Dynamic(special))) {
        singer->playAnim(special, true);
        singer->specialAnim = true;
        singer->heyTimer = 0.6;
      }
    }
  }
  if (!p.cpuControlled) {
    if (StrumNote* s = p.playerStrums->member(lane)) s->playAnim("confirm", true);
  } else {
    // Botplay has no key release to end the glow, so it is timed: a step of 125 ms gives 125 *
    // 1.25 / 1000 = 0.156 seconds, halved at playback rate 2.
    p.strumPlayAnim(false, lane, Conductor::stepCrochet * 1.25 / 1000 / p.playbackRate);
  }
  // Undoes the muting of an earlier miss.
  p.vocals->setVolume(1);
  noteHitHooks(p, "goodNoteHit", note, Dynamic(lane));
  // The hook may have destroyed the note already, hence the second test.
  if (!note->isSustainNote && !note->isDestroyed()) SongNotes::removeNote(p, note);
}

// The note must not be null: its fields are read without a test.
void NoteHits::opponentNoteHit(PlayState& p, Note* note) {
  Ref<Note> keep(note);
  if (backend::Paths::formatToSongPath(PlayKit::songField("song").toString()) != "tutorial") p.camZooming = true;
  const int lane = std::clamp(note->noteData, 0, 3);
  // Unlike in goodNoteHit, the special animation is played instead of the sing animation, not
  // after it.
  if (note->getNoteType() == "Hey!" && p.dad->animOffsets->exists(Dynamic("hey"))) {
    p.dad->playAnim("hey", true);
    p.dad->specialAnim = true;
    p.dad->heyTimer = 0.6;
  } else if (!note->noAnimation) {
    std::string suffix = note->animSuffix;
    Dynamic section = PlayKit::sectionAt(p.curSection);
    // An alternate section overrides the note's own suffix, unless the section belongs to gf.
    if (!section.isNull() && Records::get(section, "altAnim").truthy() && !Records::get(section, "gfSection").truthy())
      suffix = "-alt";
    std::string anim = singAnimation(p, lane) + suffix;
    Character* singer = note->gfNote ? p.gf.get() : p.dad.get();
    if (singer) {
      singer->playAnim(anim, true);
      singer->holdTimer = 0;
    }
  }
  if (PlayKit::songField("needsVoices").truthy()) p.vocals->setVolume(1);
  p.strumPlayAnim(true, lane, Conductor::stepCrochet * 1.25 / 1000 / p.playbackRate);
  note->hitByOpponent = true;
  noteHitHooks(p, "opponentNoteHit", note, Dynamic(double(lane)));
  if (!note->isSustainNote && !note->isDestroyed()) SongNotes::removeNote(p, note);
}

void NoteHits::noteMiss(PlayState& p, Note* note) {
  Ref<Note> keep(note);
  // Notes of the same lane and kind less than 1 ms away go with the missed one, so 1000 and 1000.4
  // are one miss. They are collected first because removing them would change the group during the
  // walk.
  std::vector<Ref<Note>> stacked;
  p.notes->forEachAliveOf([&](Note* m) {
    if (m != note && note->mustPress && m->noteData == note->noteData && m->isSustainNote == note->isSustainNote &&
        std::abs(note->strumTime - m->strumTime) < 1)
      stacked.emplace_back(m);
  });
  for (auto& m : stacked) SongNotes::removeNote(p, m.get());
  p.noteMissCommon(note->noteData, note);
  noteHitHooks(p, "noteMiss", note, Dynamic(note->noteData));
}

void NoteHits::noteMissPress(PlayState& p, int direction) {
  // With ghost tapping on, a stray key press costs nothing.
  if (PlayKit::flagSetting("ghostTapping")) return;
  p.noteMissCommon(direction);
  flixel::FlxG::sound->play(backend::Paths::soundRandom("missnote", 1, 3), flixel::FlxG::random->floatRange(0.1, 0.2));
  p.callOnScripts("noteMissPress", PlayKit::list({Dynamic(direction)}));
}

void NoteHits::noteMissCommon(PlayState& p, int direction, Note* note) {
  // A stray press has no note and costs 0.05, scaled by healthLoss.
  p.health -= (note ? note->missHealth : 0.05) * p.healthLoss;
  if (p.instakillOnMiss) {
    p.vocals->setVolume(0);
    p.doDeathCheck(true);
  }
  // Kept before the reset, since gf's reaction below depends on the combo just lost.
  const int broken = p.combo;
  p.combo = 0;
  if (!p.practiceMode) p.songScore -= 10;
  if (!p.endingSong) ++p.songMisses;
  ++p.totalPlayed;
  p.RecalculateRating(true);
  Dynamic section = PlayKit::sectionAt(p.curSection);
  Character* c = p.boyfriend.get();
  // The singer may be null here when there is no gf, so it is tested before use.
  if ((note && note->gfNote) || (!section.isNull() && Records::get(section, "gfSection").truthy())) c = p.gf.get();
  if (c && c->hasMissAnimations) {
    // A name "singLEFT" with suffix "-alt" gives "singLEFTmiss-alt".
    c->playAnim(singAnimation(p, direction) + "miss" + (note ? note->animSuffix : std::string()), true);
    // Gf reacts to a lost combo of six or more, and not when she is the one who missed.
    if (c != p.gf.get() && broken > 5 && p.gf && p.gf->animOffsets->exists(Dynamic("sad"))) {
      p.gf->playAnim("sad");
      p.gf->specialAnim = true;
    }
  }
  p.vocals->setVolume(0);
}

void NoteHits::spawnNoteSplashOnNote(PlayState& p, Note* note) {
  if (!note) return;
  // A lane with no receptor gives no splash.
  if (StrumNote* s = p.playerStrums->member(note->noteData)) p.spawnNoteSplash(s->x, s->y, note->noteData, note);
}

void NoteHits::spawnNoteSplash(PlayState& p, double x, double y, int lane, Note* note) {
  // Reuses a finished splash when the group has one, and makes another only when it has none.
  auto* splash = p.grpNoteSplashes->recycle([] { return runtime::make<objects::NoteSplash>(); });
  splash->setupNoteSplash(x, y, lane, note);
  p.grpNoteSplashes->add(splash);
}

}  // namespace states
