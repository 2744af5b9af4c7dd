/*
 * Moves the camera's target, camFollow, to the character who has the focus and runs the tutorial's
 * zoom. moveCameraSection picks the side from the chart's section and tells the scripts, while
 * moveCamera only places the target. Both do nothing until camFollow exists.
 */
#include "states/play/PlayCamera.h"

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "runtime/StringTools.h"
#include "states/play/PlayKit.h"

#include "states/PlayState.h"

namespace states {

using backend::Conductor;
using backend::Records;
using runtime::Dynamic;

void PlayCamera::moveCameraSection(PlayState& p, const Dynamic& sectionIndex) {
  // A null index means the current section, and a negative one is read as the first.
  int index = sectionIndex.isNull() ? p.curSection : sectionIndex.toInt();
  if (index < 0) index = 0;
  Dynamic section = PlayKit::sectionAt(index);
  if (section.isNull() || !p.camFollow) return;
  // A gf section takes precedence over mustHitSection, but without a gf it falls through to the
  // two sides.
  if (p.gf && Records::get(section, "gfSection").truthy()) {
    auto mid = p.gf->getMidpoint();
    p.camFollow->setPosition(
        mid->x + PlayKit::element(p.gf->cameraPosition, 0) + PlayKit::element(p.girlfriendCameraOffset.get(), 0),
        mid->y + PlayKit::element(p.gf->cameraPosition, 1) + PlayKit::element(p.girlfriendCameraOffset.get(), 1));
    p.tweenCamIn();
    p.callOnScripts("onMoveCamera", PlayKit::list({Dynamic("gf")}));
    return;
  }
  // A section without the field counts as the opponent's.
  const bool isDad = !Records::get(section, "mustHitSection").truthy();
  p.moveCamera(isDad);
  p.callOnScripts("onMoveCamera", PlayKit::list({Dynamic(isDad ? "dad" : "boyfriend")}));
}

void PlayCamera::moveCamera(PlayState& p, bool isDad) {
  if (!p.camFollow) return;
  if (isDad) {
    auto mid = p.dad->getMidpoint();
    p.camFollow->setPosition(
        mid->x + 150 + PlayKit::element(p.dad->cameraPosition, 0) + PlayKit::element(p.opponentCameraOffset.get(), 0),
        mid->y - 100 + PlayKit::element(p.dad->cameraPosition, 1) + PlayKit::element(p.opponentCameraOffset.get(), 1));
    p.tweenCamIn();
    return;
  }
  auto mid = p.boyfriend->getMidpoint();
  // The character's own x is subtracted here: midpoint 900, camera x 20 and stage offset 5 give
  // 900 - 100 - (20 - 5) = 785.
  p.camFollow->setPosition(
      mid->x - 100 -
          (PlayKit::element(p.boyfriend->cameraPosition, 0) - PlayKit::element(p.boyfriendCameraOffset.get(), 0)),
      mid->y - 100 + PlayKit::element(p.boyfriend->cameraPosition, 1) +
          PlayKit::element(p.boyfriendCameraOffset.get(), 1));
  tweenTutorialZoom(p, 1);
}

void PlayCamera::tweenTutorialZoom(PlayState& p, double zoom) {
  auto* cam = flixel::FlxG::camera();
  // A running tween is left to finish, and no tween starts when the zoom is already there.
  if (backend::Paths::formatToSongPath(PlayKit::songField("song").toString()) != "tutorial" || p.cameraTwn || !cam ||
      cam->getZoom() == zoom)
    return;
  flixel::tweens::TweenOptions o;
  o.ease = flixel::tweens::FlxEase::elasticInOut;
  // Clearing the handle lets the next tween start; otherwise the test above would refuse it.
  o.onComplete = Dynamic(runtime::makeFunction([&p](runtime::Args) {
    p.cameraTwn.reset();
    return Dynamic();
  }));
  auto values = runtime::make<runtime::Anon>();
  values->setField("zoom", Dynamic(zoom));
  // Lasts four steps: at 125 ms each, 0.5 seconds.
  p.cameraTwn = flixel::tweens::FlxTween::tween(cam, Dynamic(values), Conductor::stepCrochet * 4 / 1000, o);
  p.trackTween(p.cameraTwn);
}

}  // namespace states
