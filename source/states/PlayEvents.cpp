/*
 * Runs the built-in chart events on a play state. Each event brings a name and two text values;
 * the values are also read as numbers, the branch for the name acts on them, and then the base
 * stages and the scripts hear of the event whether or not a branch matched. Character swaps go
 * through changeCharacter, which relies on the per-role maps that addCharacterToList fills.
 */
#include "states/PlayEvents.h"

#include <cmath>
#include <optional>

#include "backend/BaseStage.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/misc/VarTween.h"
#include "runtime/Saturate.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/EventValues.h"

#include "states/PlayKit.h"
#include "states/PlayState.h"

namespace states {

using backend::ClientPrefs;
using backend::Conductor;
using backend::Records;
using objects::Character;
using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;
using runtime::Ref;
using runtime::StringTools;

// Names win over numbers, and whatever is neither 1 nor 2 means the opponent. The result is null
// when the girlfriend is asked for and the song has none, so callers check it.
Character* PlayEvents::eventCharacter(PlayState& p, const std::string& who, double number, bool byNumber) {
  std::string w = EventValues::lower(who);
  if (w == "bf" || w == "boyfriend") return p.boyfriend.get();
  if (w == "gf" || w == "girlfriend") return p.gf.get();
  // Rounds halves up: 1.5 becomes 2 and picks the girlfriend, 0.4 becomes 0 and picks the
  // opponent.
  int n = byNumber ? runtime::saturatingInt(std::floor(number + 0.5)) : EventValues::leadingInt(who);
  return n == 1 ? p.boyfriend.get() : n == 2 ? p.gf.get() : p.dad.get();
}

void PlayEvents::changeCharacter(PlayState& p, int kind, const std::string& name) {
  // Returns true only if the character really changed, so callers leave the icon alone otherwise.
  // A character missing from the map is loaded on the spot.
  auto swap = [&](Ref<Character>& current, PlayState::Map* map, int type) {
    if (current->curCharacter == name) return false;
    if (!map->exists(Dynamic(name))) p.addCharacterToList(name, type);
    auto* next = map->get(Dynamic(name)).as<Character>();
    if (!next) {
      runtime::trace("Change Character: \"" + name + "\" could not be loaded");
      return false;
    }
    // The old alpha must be read before the outgoing character is dimmed, or the new one would
    // inherit 0.00001 and be as good as invisible.
    double alpha = current->getAlpha();
    current->setAlpha(0.00001);
    current = Ref<Character>(next);
    current->setAlpha(alpha);
    return true;
  };
  if (kind == 0) {
    if (swap(p.boyfriend, p.boyfriendMap.get(), 0)) p.iconP1->changeIcon(p.boyfriend->healthIcon.toString());
    p.setOnScripts("boyfriendName", Dynamic(p.boyfriend->curCharacter));
  } else if (kind == 1) {
    auto isGfModel = [](const std::string& c) { return StringTools::startsWith(c, "gf-") || c == "gf"; };
    // Read before the swap, since afterwards p.dad is already the new character. It lets the
    // girlfriend reappear only when a girlfriend model leaves the opponent's place.
    const bool wasGf = isGfModel(p.dad->curCharacter);
    if (swap(p.dad, p.dadMap.get(), 1)) {
      if (p.gf) {
        if (!isGfModel(p.dad->curCharacter)) {
          if (wasGf) p.gf->visible = true;
        } else {
          p.gf->visible = false;
        }
      }
      p.iconP2->changeIcon(p.dad->healthIcon.toString());
    }
    p.setOnScripts("dadName", Dynamic(p.dad->curCharacter));
  } else if (kind == 2 && p.gf) {
    swap(p.gf, p.gfMap.get(), 2);
    p.setOnScripts("gfName", Dynamic(p.gf->curCharacter));
  }
  p.reloadHealthBarColors();
}

void PlayEvents::triggerEvent(PlayState& p, const std::string& name, const std::string& value1,
                              const std::string& value2, double strumTime) {
  std::optional<double> n1 = EventValues::number(value1), n2 = EventValues::number(value2);
  auto* cam = flixel::FlxG::camera();
  if (name == "Hey!") {
    std::string who = EventValues::lower(value1);
    int target = who == "1" || who == "gf" || who == "girlfriend"  ? 1
                 : who == "0" || who == "bf" || who == "boyfriend" ? 0
                                                                   : 2;
    // A missing, zero or negative duration falls back to 0.6.
    if (!n2 || *n2 <= 0) n2 = 0.6;
    if (target != 0) {
      Character* c = StringTools::startsWith(p.dad->curCharacter, "gf") ? p.dad.get() : p.gf.get();
      if (c) {
        c->playAnim("cheer", true);
        c->specialAnim = true;
        c->heyTimer = *n2;
      }
    }
    if (target != 1) {
      p.boyfriend->playAnim("hey", true);
      p.boyfriend->specialAnim = true;
      p.boyfriend->heyTimer = *n2;
    }
  } else if (name == "Set GF Speed") {
    if (!n1 || *n1 < 1) n1 = 1;
    p.gfSpeed = runtime::saturatingInt(std::floor(*n1 + 0.5));
  } else if (name == "Add Camera Zoom") {
    // The limit is tested before adding, so a zoom of 1.34 still grows to 1.355 and only the next
    // event is ignored.
    if (PlayKit::flagSetting("camZooms") && cam && cam->getZoom() < 1.35) {
      if (!n1) n1 = 0.015;
      if (!n2) n2 = 0.03;
      cam->setZoom(cam->getZoom() + *n1);
      p.camHUD->setZoom(p.camHUD->getZoom() + *n2);
    }
  } else if (name == "Play Animation") {
    if (Character* c = p.eventCharacter(value2, n2.value_or(0), true)) {
      c->playAnim(value1, true);
      c->specialAnim = true;
    }
  } else if (name == "Camera Follow Pos") {
    if (p.camFollow) {
      p.isCameraOnForcedPos = false;
      // With both values missing the camera is released; with one missing, that coordinate becomes
      // 0.
      if (n1 || n2) {
        p.isCameraOnForcedPos = true;
        p.camFollow->setPosition(n1.value_or(0), n2.value_or(0));
      }
    }
  } else if (name == "Alt Idle Animation") {
    if (Character* c = p.eventCharacter(value1, 0, false)) {
      c->idleSuffix = value2;
      c->recalculateDanceIdle();
    }
  } else if (name == "Screen Shake") {
    const std::pair<const std::string*, flixel::FlxCamera*> pairs[] = {{&value1, p.camGame.get()},
                                                                       {&value2, p.camHUD.get()}};
    for (const auto& [value, camera] : pairs) {
      auto [duration, intensity] = EventValues::pair(*value);
      if (camera && duration > 0 && intensity != 0) camera->shake(intensity, duration);
    }
  } else if (name == "Change Character") {
    std::string who = EventValues::lower(value1);
    // The numbers differ from eventCharacter: here 1 is the opponent and 0 the player, there 1 is
    // the player.
    int kind = who == "gf" || who == "girlfriend"  ? 2
               : who == "dad" || who == "opponent" ? 1
                                                   : EventValues::leadingInt(value1);
    p.changeCharacter(kind, value2);
  } else if (name == "Change Scroll Speed") {
    if (p.songSpeedType != "constant") {
      if (!n1) n1 = 1;
      if (!n2) n2 = 0;
      // The value multiplies the chart's speed and the player's setting: 2 * 1.5 * 0.5 gives 1.5.
      double target =
          PlayKit::songField("speed").toFloat() * PlayKit::gameplay("scrollspeed", Dynamic(1.0)).toFloat() * *n1;
      if (*n2 <= 0) {
        p.set_songSpeed(target);
      } else {
        flixel::tweens::TweenOptions o;
        o.onComplete = Dynamic(runtime::makeFunction([&p](runtime::Args) {
          p.songSpeedTween.reset();
          return Dynamic();
        }));
        auto values = runtime::make<runtime::Anon>();
        values->setField("songSpeed", Dynamic(target));
        // The duration is divided by the playback rate, so 2 seconds at rate 2 take 1. The
        // call-back holds a reference to the play state, hence the tracking that lets tear-down
        // cancel it.
        p.songSpeedTween = flixel::tweens::FlxTween::tween(&p, Dynamic(values), *n2 / p.playbackRate, o);
        p.trackTween(p.songSpeedTween);
      }
    }
  } else if (name == "Set Property") {
    try {
      EventValues::setProperty(Dynamic(&p), value1, value2);
    } catch (const std::exception& e) {
      p.addTextToDebug("ERROR (\"Set Property\" Event) - " + HookDispatch::firstLine(e.what()), PlayKit::kRed);
    }
  } else if (name == "Play Sound") {
    if (!n2) n2 = 1;
    flixel::FlxG::sound->play(backend::Paths::sound(value1), *n2);
  }
  // Stages get the numbers after a branch filled in its defaults, so "Hey!" without a second value
  // reaches them with 0.6. Scripts get the raw texts.
  PlayKit::eachBaseStage(
      *&p, [&](backend::BaseStage& stage) { stage.eventCalled(name, value1, value2, n1, n2, strumTime); });
  p.callOnScripts("onEvent", PlayKit::list({Dynamic(name), Dynamic(value1), Dynamic(value2), Dynamic(strumTime)}));
}

}  // namespace states
