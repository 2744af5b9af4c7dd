/*
 * Runs the chart events that the play state handles itself. A trigger parses both text values once
 * into a shared call record, looks the name up in a table and runs the matching handler on the
 * play state. The record then goes to the stages, so defaults a handler filled in are visible
 * there, while scripts get the original text. Character swaps draw on per-role maps that
 * preloading fills, so preloading and swapping must agree on the role.
 */
#include "states/play/PlayEvents.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "backend/BaseStage.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxColor.h"
#include "runtime/Saturate.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/play/EventValues.h"
#include "vortalua/LuaUtils.h"

#include "states/play/PlayKit.h"
#include "states/PlayState.h"

namespace states {

using flixel::util::FlxColor;
using objects::Character;
using runtime::Dynamic;
using runtime::Ref;
using runtime::StringTools;

// Words win over numbers, and whatever is not 1 or 2 means the opponent, including 0 and text
// without a number. This differs from characterKind, where 0 is the player. With byNumber the
// value is rounded half up, so 1.5 gives 2, the third character. The result is null when that
// character is absent, so callers test it.
Character* PlayEvents::eventCharacter(PlayState& p, const std::string& who, double number, bool byNumber) {
  std::string w = EventValues::lower(who);
  if (w == "bf" || w == "boyfriend") return p.boyfriend.get();
  if (w == "gf" || w == "girlfriend") return p.gf.get();
  int n = byNumber ? runtime::saturatingInt(std::floor(number + 0.5)) : EventValues::leadingInt(who);
  return n == 1 ? p.boyfriend.get() : n == 2 ? p.gf.get() : p.dad.get();
}

void PlayEvents::changeCharacter(PlayState& p, int kind, const std::string& name) {
  auto swap = [&](Ref<Character>& current, PlayState::Map* map, int type) {
    // Asking for the character already shown counts as no swap, so the icon and visibility steps
    // that depend on the result are skipped.
    if (current->curCharacter == name) return false;
    if (!map->exists(Dynamic(name))) p.addCharacterToList(name, type);
    auto* next = map->get(Dynamic(name)).as<Character>();
    if (!next) {
      runtime::trace("Change Character: \"" + name + "\" could not be loaded");
      return false;
    }
    // The alpha is read before the outgoing character is dimmed and then handed to its
    // replacement, so a faded character stays equally faded. Since current refers to the play
    // state's own field, the second setAlpha reaches the new character.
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
    // Must be read before the swap, which replaces p.dad.
    const bool wasGf = isGfModel(p.dad->curCharacter);
    if (swap(p.dad, p.dadMap.get(), 1)) {
      if (p.gf) {
        if (!isGfModel(p.dad->curCharacter)) {
          // Shown again only when the opponent stops being a gf model; a swap between two other
          // opponents leaves a third character hidden by something else as it was.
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

namespace {

// One run of a built-in event: its text values and their leading numbers. A handler may
// put a default in place of a missing number; the stages are told the numbers it used.
struct EventCall {
  const std::string& value1;
  const std::string& value2;
  std::optional<double> n1, n2;
};
using Handler = void (*)(PlayState&, EventCall&);

void hey(PlayState& p, EventCall& e) {
  std::string who = EventValues::lower(e.value1);
  // Unrecognised text, such as "dad", gives 2, which makes both characters react.
  int target = who == "1" || who == "gf" || who == "girlfriend"  ? 1
               : who == "0" || who == "bf" || who == "boyfriend" ? 0
                                                                 : 2;
  if (!e.n2 || *e.n2 <= 0) e.n2 = 0.6;
  if (target != 0) {
    // When the opponent is itself a gf character, it cheers in place of the third one.
    Character* c = StringTools::startsWith(p.dad->curCharacter, "gf") ? p.dad.get() : p.gf.get();
    if (c) {
      c->playAnim("cheer", true);
      c->specialAnim = true;
      c->heyTimer = *e.n2;
    }
  }
  if (target != 1) {
    p.boyfriend->playAnim("hey", true);
    p.boyfriend->specialAnim = true;
    p.boyfriend->heyTimer = *e.n2;
  }
}

void setGfSpeed(PlayState& p, EventCall& e) {
  // Values under 1 are raised to 1, and the rest are rounded half up: 0.5 gives 1 and 2.5 gives 3.
  if (!e.n1 || *e.n1 < 1) e.n1 = 1;
  p.gfSpeed = runtime::saturatingInt(std::floor(*e.n1 + 0.5));
}

void addCameraZoom(PlayState& p, EventCall& e) {
  auto* cam = flixel::FlxG::camera();
  // The limit is tested before adding, so a zoom of 1.34 still grows to 1.355 and only the next
  // event is ignored. Returning here also leaves missing numbers unfilled for the stages.
  if (!PlayKit::flagSetting("camZooms") || !cam || cam->getZoom() >= 1.35) return;
  if (!e.n1) e.n1 = 0.015;
  if (!e.n2) e.n2 = 0.03;
  cam->setZoom(cam->getZoom() + *e.n1);
  p.camHUD->setZoom(p.camHUD->getZoom() + *e.n2);
}

void playAnimation(PlayState& p, EventCall& e) {
  if (Character* c = PlayEvents::eventCharacter(p, e.value2, e.n2.value_or(0), true)) {
    c->playAnim(e.value1, true);
    c->specialAnim = true;
  }
}

void cameraFollowPos(PlayState& p, EventCall& e) {
  if (!p.camFollow) return;
  p.isCameraOnForcedPos = false;
  // Presence counts, not value: "0" and "0" pin the camera target to the origin, while two values
  // without numbers release it. A single missing number is taken as 0.
  if (e.n1 || e.n2) {
    p.isCameraOnForcedPos = true;
    p.camFollow->setPosition(e.n1.value_or(0), e.n2.value_or(0));
  }
}

void altIdleAnimation(PlayState& p, EventCall& e) {
  if (Character* c = PlayEvents::eventCharacter(p, e.value1, 0, false)) {
    c->idleSuffix = e.value2;
    c->recalculateDanceIdle();
  }
}

void screenShake(PlayState& p, EventCall& e) {
  const std::pair<const std::string*, flixel::FlxCamera*> pairs[] = {{&e.value1, p.camGame.get()},
                                                                     {&e.value2, p.camHUD.get()}};
  // Each value carries its own duration and intensity, the first for the game camera and the
  // second for the HUD; shake takes them in the opposite order.
  for (const auto& [value, camera] : pairs) {
    auto [duration, intensity] = EventValues::pair(*value);
    if (camera && duration > 0 && intensity != 0) camera->shake(intensity, duration);
  }
}

void changeCharacter(PlayState& p, EventCall& e) {
  PlayEvents::changeCharacter(p, PlayEvents::characterKind(e.value1), e.value2);
}

void changeScrollSpeed(PlayState& p, EventCall& e) {
  if (p.songSpeedType == "constant") return;
  if (!e.n1) e.n1 = 1;
  if (!e.n2) e.n2 = 0;
  // Built from the chart's speed, not the current one, so repeated events do not compound: 2.0
  // with a modifier of 1.5 and a value of 1.2 always gives 3.6.
  double target =
      PlayKit::songField("speed").toFloat() * PlayKit::gameplay("scrollspeed", Dynamic(1.0)).toFloat() * *e.n1;
  if (*e.n2 <= 0) {
    p.set_songSpeed(target);
    return;
  }
  flixel::tweens::TweenOptions o;
  o.onComplete = Dynamic(runtime::makeFunction([&p](runtime::Args) {
    p.songSpeedTween.reset();
    return Dynamic();
  }));
  auto values = runtime::make<runtime::Anon>();
  values->setField("songSpeed", Dynamic(target));
  // Dividing by the playback rate keeps the change in step with the song: 2 seconds at rate 2
  // lasts 1 second.
  p.songSpeedTween = flixel::tweens::FlxTween::tween(&p, Dynamic(values), *e.n2 / p.playbackRate, o);
  p.trackTween(p.songSpeedTween);
}

void setProperty(PlayState& p, EventCall& e) {
  try {
    // The same object paths as the script functions: tags, stored variables, "[i]".
    const auto elements = vortalua::LuaUtils::split(e.value1);
    // A path of one element is set on the play state itself; a longer one is walked to the object
    // holding its last element.
    const Dynamic holder = elements.size() > 1 ? vortalua::LuaUtils::getPropertyLoop(elements) : Dynamic(&p);
    vortalua::LuaUtils::setVarInArray(holder, elements.back(), Dynamic(e.value2));
  } catch (const std::exception& error) {
    p.addTextToDebug("ERROR (\"Set Property\" Event) - " + HookDispatch::firstLine(error.what()), FlxColor::RED);
  }
}

void playSound(PlayState&, EventCall& e) {
  if (!e.n2) e.n2 = 1;
  flixel::FlxG::sound->play(backend::Paths::sound(e.value1), *e.n2);
}

const std::unordered_map<std::string_view, Handler>& handlers() {
  // Built on the first call and then kept; the string_view keys stay valid because they point at
  // literals. Names must match exactly, including case.
  static const std::unordered_map<std::string_view, Handler> table = {
      {"Hey!", hey},
      {"Set GF Speed", setGfSpeed},
      {"Add Camera Zoom", addCameraZoom},
      {"Play Animation", playAnimation},
      {"Camera Follow Pos", cameraFollowPos},
      {"Alt Idle Animation", altIdleAnimation},
      {"Screen Shake", screenShake},
      {"Change Character", changeCharacter},
      {"Change Scroll Speed", changeScrollSpeed},
      {"Set Property", setProperty},
      {"Play Sound", playSound},
  };
  return table;
}

}  // namespace

bool PlayEvents::isBuiltIn(std::string_view name) { return handlers().count(name) > 0; }

int PlayEvents::characterKind(const std::string& who) {
  const std::string w = EventValues::lower(who);
  if (w == "gf" || w == "girlfriend") return 2;
  if (w == "dad" || w == "opponent") return 1;
  // Numbers outside 0 to 2 pass through, so "5" gives 5 and changeCharacter then swaps nobody.
  // Text without a leading number, such as "bf", gives 0.
  return EventValues::leadingInt(who);
}

void PlayEvents::triggerEvent(PlayState& p, const std::string& name, const std::string& value1,
                              const std::string& value2, double strumTime) {
  EventCall call{value1, value2, EventValues::number(value1), EventValues::number(value2)};
  // Has to run before the stages are told, because handlers write into call. A name not in the
  // table skips this step but still reaches stages and scripts, which is how custom events work.
  if (auto it = handlers().find(name); it != handlers().end()) it->second(p, call);
  PlayKit::eachBaseStage(
      p, [&](backend::BaseStage& stage) { stage.eventCalled(name, value1, value2, call.n1, call.n2, strumTime); });
  p.callOnScripts("onEvent", PlayKit::list({Dynamic(name), Dynamic(value1), Dynamic(value2), Dynamic(strumTime)}));
}

}  // namespace states
