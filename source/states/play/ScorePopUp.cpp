#include "states/play/ScorePopUp.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxTweenManager.h"
#include "flixel/tweens/misc/VarTween.h"
#include "runtime/StringTools.h"
#include "states/play/RatingRules.h"

#include "states/play/Judgement.h"
#include "states/play/PlayKit.h"
#include "states/PlayState.h"
#include "states/play/PopUpMotion.h"
#include "vortalua/BopkinLua.h"

namespace states {

using backend::Conductor;
using backend::Records;
using objects::Note;
using runtime::Dynamic;
using runtime::Ref;

namespace {

// A pop-up picture as the song first found it: a dense song shows thousands a second,
// and each search of the mod folders asks the disk.
Dynamic popUpGraphic(PlayState& p, const std::string& key) {
  Dynamic& held = p.popUpGraphics[key];
  auto* graphic = held.as<flixel::graphics::FlxGraphic>();
  if (!graphic || graphic->isDestroyed() || !graphic->bitmap) held = backend::Paths::image(key);
  return held;
}

// The end of a pop-up's fade: its pieces leave the display list, are destroyed in order,
// and go back to the pool.
void releasePieces(PlayState& p, const std::vector<Ref<flixel::FlxSprite>>& pieces) {
  for (const auto& piece : pieces) {
    p.remove(piece.get(), true);
    piece->destroy();
  }
  for (const auto& piece : pieces) p.popUpPool.give(piece);
}

}  // namespace

void ScorePopUp::popUpScore(PlayState& p, Note* note) {
  const double error = std::abs(note->strumTime - Conductor::songPosition + PlayKit::numberSetting("ratingOffset"));
  p.vocals->setVolume(1);
  backend::Rating* rating = Judgement::judge(p.ratingsData->items, error / p.playbackRate);
  if (!rating) return;
  note->ratingMod = rating->ratingMod;
  if (!note->ratingDisabled) ++rating->hits;
  note->rating = rating->name;
  if (rating->noteSplash && !Records::get(Dynamic(note->splashSettings()), "disabled").truthy())
    p.spawnNoteSplashOnNote(note);
  // Practice and bot play earn no score, but their hits are rated like any other: the
  // weights and the count of judged notes grow together, or a miss could rate perfect.
  if (!p.practiceMode && !p.cpuControlled) p.songScore += rating->score;
  if (!note->ratingDisabled) {
    p.totalNotesHit += rating->ratingMod;
    ++p.songHits;
    ++p.totalPlayed;
    p.RecalculateRating(false);
  }

  // The pop-up: the judgement picture and the combo digits, thrown up and faded.
  const bool aa =
      PlayState::stageUI != "normal" ? !PlayState::get_isPixelStage() : PlayKit::flagSetting("antialiasing");
  const bool hide = PlayKit::flagSetting("hideHud");
  auto* offsets = PlayKit::setting("comboOffset").as<runtime::ArrayBase>();
  // Made again when anything changed it: it holds the HUD camera alone.
  auto& hud = p.popUpCameras;
  if (!hud || hud->length() != 1 || hud->at(0).asObject() != p.camHUD.get())
    hud = PlayKit::list({Dynamic(p.camHUD)});
  const double rate = p.playbackRate;
  auto makePiece = [&](const std::string& image) {
    Ref<flixel::FlxSprite> s = p.popUpPool.take();
    s->loadGraphic(popUpGraphic(p, PlayKit::popUpImage(image)));
    s->setCameras(hud);
    s->screenCenter();
    s->antialiasing = aa;
    return s;
  };
  // A script may reach a pop-up's fade through the tween manager: then each is a tween
  // of its own. With none running, the song's one fade list runs them all.
  const bool scripted = !p.luaArray->items.empty() || !p.hscriptArray->items.empty();
  if (!scripted && (!p.popUpFades || !p.popUpFades->manager())) {
    p.popUpFades = runtime::make<PopUpFades>([&p](const std::vector<Ref<flixel::FlxSprite>>& pieces) {
      releasePieces(p, pieces);
    });
    flixel::tweens::FlxTween::globalManager().add(p.popUpFades.get(), true);
    p.trackTween(p.popUpFades);
  }
  // The tweens read their targets when made and keep none of the record: one serves all.
  Ref<runtime::Anon> faded;
  auto fade = [&](const Ref<flixel::FlxSprite>& s, double delay, std::vector<Ref<flixel::FlxSprite>> frees) {
    if (!scripted) {
      p.popUpFades->add(s, delay, 0.2 / rate, std::move(frees));
      return;
    }
    if (!faded) {
      faded = runtime::make<runtime::Anon>();
      faded->setField("alpha", Dynamic(0));
    }
    flixel::tweens::TweenOptions o;
    o.startDelay = delay;
    if (!frees.empty())
      o.onComplete = Dynamic(runtime::makeFunction([&p, frees](runtime::Args) {
        releasePieces(p, frees);
        return Dynamic();
      }));
    p.trackTween(flixel::tweens::FlxTween::tween(s.get(), Dynamic(faded), 0.2 / rate, o));
  };
  auto judgement = makePiece(rating->image);
  PopUpMotion::judgement(*judgement, rate, offsets);
  judgement->visible = !hide && p.showRating;
  auto comboSpr = makePiece("combo");
  PopUpMotion::combo(*comboSpr, rate, offsets);
  comboSpr->visible = !hide && p.showCombo;
  // Each piece goes in just before the receptors: found once, then one further on per piece.
  // Searched from the back: the receptors sit near the end, behind the pop-ups in flight.
  auto& items = p.members->items;
  auto at = std::find_if(items.rbegin(), items.rend(),
                         [&p](const Ref<flixel::FlxBasic>& m) { return m.get() == p.strumLineNotes.get(); });
  int below = p.strumLineNotes && at != items.rend() ? int(items.rend() - at) - 1 : -1;
  // The pieces are new, or reused ones that nothing holds: no list holds them yet.
  auto putBelowReceptors = [&](flixel::FlxBasic* piece) {
    const int before = p.length();
    p.insertUnlisted(below, piece);
    if (below >= 0 && p.length() > before) ++below;
  };
  putBelowReceptors(judgement.get());
  const bool stacking = PlayKit::flagSetting("comboStacking");
  if (!stacking) {
    if (p.lastRating) p.lastRating->kill();
    p.lastRating = judgement;
  }
  const bool pixel = PlayState::get_isPixelStage();
  for (auto& s : {judgement, comboSpr})
    s->setGraphicSize(std::trunc(s->getWidth() * (pixel ? PlayState::daPixelZoom * 0.85 : 0.7)));
  comboSpr->updateHitbox();
  judgement->updateHitbox();
  const std::vector<int> digits = PopUpMotion::digits(p.combo);
  if (p.showCombo) putBelowReceptors(comboSpr.get());
  if (!stacking) {
    if (p.lastCombo) p.lastCombo->kill();
    p.lastCombo = comboSpr;
  }
  for (auto& s : p.lastScore->items)
    if (s) s->kill();
  p.lastScore->items.clear();
  double maxX = 0;
  const double crochet = Conductor::crochet;
  for (size_t i = 0; i < digits.size(); ++i) {
    auto num = makePiece("num" + std::to_string(digits[i]));
    PopUpMotion::digit(*num, static_cast<int>(i), rate, offsets);
    if (!stacking) p.lastScore->items.push_back(num);
    num->setGraphicSize(std::trunc(num->getWidth() * (pixel ? PlayState::daPixelZoom : 0.5)));
    num->updateHitbox();
    num->visible = !hide;
    if (p.showComboNum) putBelowReceptors(num.get());
    fade(num, crochet * 0.002 / rate, {num});
    maxX = std::max(maxX, num->x);
  }
  comboSpr->x = maxX + 50;
  fade(judgement, crochet * 0.001 / rate, {});
  fade(comboSpr, crochet * 0.002 / rate, {comboSpr, judgement});
}

void ScorePopUp::updateScore(PlayState& p, bool miss) {
  std::string text = p.ratingName;
  if (p.totalPlayed != 0)
    text +=
        " (" + RatingRules::percentText(p.ratingPercent) + "%) - " + (p.ratingFC.isNull() ? "" : p.ratingFC.toString());
  p.scoreTxt->setText("Score: " + std::to_string(p.songScore) + " | Misses: " + std::to_string(p.songMisses) +
                      " | Rating: " + text);
  if (PlayKit::flagSetting("scoreZoom") && !miss && !p.cpuControlled) {
    if (p.scoreTxtTween) p.scoreTxtTween->cancel();
    p.scoreTxt->scale->set(1.075, 1.075);
    flixel::tweens::TweenOptions o;
    o.onComplete = Dynamic(runtime::makeFunction([&p](runtime::Args) {
      p.scoreTxtTween.reset();
      return Dynamic();
    }));
    auto values = runtime::make<runtime::Anon>();
    values->setField("scale.x", Dynamic(1));
    values->setField("scale.y", Dynamic(1));
    p.scoreTxtTween = flixel::tweens::FlxTween::tween(p.scoreTxt.get(), Dynamic(values), 0.2, o);
    p.trackTween(p.scoreTxtTween);
  }
  p.callOnScripts("onUpdateScore", PlayKit::list({Dynamic(miss)}));
}

void ScorePopUp::RecalculateRating(PlayState& p, bool badHit) {
  p.setOnScripts("score", Dynamic(p.songScore));
  p.setOnScripts("misses", Dynamic(p.songMisses));
  p.setOnScripts("hits", Dynamic(p.songHits));
  p.setOnScripts("combo", Dynamic(p.combo));
  Dynamic result = p.callOnScripts("onRecalculateRating", {}, true);
  if (result != vortalua::BopkinLua::Function_Stop) {
    p.ratingName = "?";
    if (p.totalPlayed != 0) {
      p.ratingPercent = std::clamp(p.totalNotesHit / p.totalPlayed, 0.0, 1.0);
      p.ratingName = RatingRules::nameFor(p.ratingPercent, PlayState::ratingStuff.get());
    }
    p.runCallback(p.fullComboFunction, "full-combo function");
  }
  p.updateScore(badHit);
  p.setOnScripts("rating", Dynamic(p.ratingPercent));
  p.setOnScripts("ratingName", Dynamic(p.ratingName));
  p.setOnScripts("ratingFC", p.ratingFC);
}

void ScorePopUp::fullComboUpdate(PlayState& p) {
  auto hits = [&](int i) { return i < p.ratingsData->length() ? p.ratingsData->items[size_t(i)]->hits : 0; };
  p.ratingFC = Dynamic(RatingRules::fullComboLabel(p.songMisses, hits(0), hits(1), hits(2), hits(3)));
}

}  // namespace states
