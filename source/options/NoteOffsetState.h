#pragma once
// The calibration screen behind "Adjust Delay and Combo": the first stage with its two
// characters dancing to a practice track. In combo placement the judgement picture
// and the combo digits are moved with keys, the mouse or a gamepad pointer; in the
// delay mode a bar shows the audio delay, left and right change it, and a camera
// pulse and a "Beat Hit!" cue show where the beats fall with it. Changes go into the
// live settings at once; the hub that back returns to saves them.
#include <optional>

#include "backend/MusicBeatState.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/math/FlxBasePoint.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "objects/Alphabet.h"
#include "objects/Character.h"
#include "objects/HealthBar.h"

namespace options {

class NoteOffsetState : public backend::MusicBeatState {
  VORTA_CLASS(NoteOffsetState)

  NoteOffsetState() = default;

  void create() override;
  void update(double elapsed) override;
  void beatHit() override;
  void destroy() override;

  void createTexts();
  void reloadTexts();
  void repositionCombo();
  void updateMode();
  void updateNoteDelay();

  std::string stageDirectory = "week1";
  runtime::Ref<objects::Character> boyfriend;
  runtime::Ref<objects::Character> gf;
  runtime::Ref<flixel::FlxCamera> camHUD;
  runtime::Ref<flixel::FlxCamera> camGame;
  runtime::Ref<flixel::FlxCamera> camOther;
  runtime::Ref<flixel::text::FlxText> coolText;
  runtime::Ref<flixel::FlxSprite> rating;
  runtime::Ref<flixel::group::FlxSpriteGroup> comboNums;
  runtime::Ref<flixel::group::FlxTypedGroup<flixel::text::FlxText>> dumbTexts;
  double barPercent = 0;
  int delayMin = -500;
  int delayMax = 500;
  runtime::Ref<objects::HealthBar> timeBar;
  runtime::Ref<flixel::text::FlxText> timeTxt;
  runtime::Ref<objects::Alphabet> beatText;
  runtime::Ref<flixel::tweens::FlxTween> beatTween;
  runtime::Ref<flixel::text::FlxText> changeModeText;
  runtime::Ref<flixel::FlxSprite> controllerPointer;
  bool _lastControllerMode = false;
  double holdTime = 0;
  bool onComboMenu = true;
  std::optional<bool> holdingObjectType;
  runtime::Ref<flixel::math::FlxBasePoint> startMousePos = runtime::make<flixel::math::FlxBasePoint>();
  runtime::Ref<flixel::math::FlxBasePoint> startComboOffset = runtime::make<flixel::math::FlxBasePoint>();
  runtime::Ref<flixel::tweens::FlxTween> zoomTween;
  int lastBeatHit = -1;

 private:
  // An entry of the combo offsets; past the list's end it reads 0, and writing extends it.
  int offset(int index) const;
  void setOffset(int index, int value);
  void comboKeys(int step);
  void comboPointer(double elapsed, bool& stickMoved);
  void delayKeys(double elapsed, int step);
  // Adds the part of a hold past its first half second not yet added.
  void addHeld(double heldSeconds, double direction, int step);
  // Whether a keyboard key is bound to UI left or right.
  static bool isDelayKey(int keyCode);
  void leave();
  // The mouse, or in controller mode the pointer, on the HUD camera.
  std::pair<double, double> pointerOnHud() const;
  // A held delay key is timed by the keys' own timestamps where the platform gives them,
  // so the delay moves by how long the key was really held, to the millisecond.
  runtime::Dynamic keyDownListener_, keyUpListener_;
  double heldSince_ = 0;  // stamp of the press that began the hold; 0: none
  double releasedAt_ = 0;
  double holdAdded_ = 0;  // seconds of the hold past the half second already added
  double holdDirection_ = 1;
  runtime::Ref<flixel::text::FlxText> hudText(double x, double y, double width, int size, const std::string& align,
                                              bool border);
};

}  // namespace options
