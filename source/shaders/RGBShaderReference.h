#pragma once
// One sprite's view of a lane palette. Writes that differ from the shared palette give
// the sprite a private copy first (copy-on-write), so the rest of the lane keeps its
// colours; `enabled` attaches or removes the palette's shader on the sprite.
#include "flixel/FlxSprite.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"
#include "runtime/Ref.h"
#include "shaders/RGBPalette.h"

namespace shaders {

class RGBShaderReference : public runtime::Object {
  VORTA_CLASS(RGBShaderReference)
  RGBShaderReference(flixel::FlxSprite* owner, const runtime::Ref<RGBPalette>& palette);

  int set_r(int color);
  int set_g(int color);
  int set_b(int color);
  double set_mult(double value);
  bool set_enabled(bool flag);
  void cloneOriginal();

  flixel::FlxSprite* owner() const { return owner_; }
  // An owner set from outside (a script) is held, unless it holds this reference itself
  // (as notes, receptors and splashes do): nothing else would keep it alive.
  void holdOwner(flixel::FlxSprite* owner);
  // The owner is going away: the reference no longer touches it.
  void detachOwner() {
    owner_ = nullptr;
    heldOwner_.reset();
  }

  int r = 0;
  int g = 0;
  int b = 0;
  double mult = 0;
  bool enabled = true;
  runtime::Ref<RGBPalette> parent;
  runtime::Ref<RGBPalette> _original;
  bool allowNew = true;

 private:
  void attach(RGBPalette* palette);
  // The owner sprite holds its reference, so the reference keeps only a plain pointer
  // back (cleared by the owner when it goes) instead of a cycle of counts.
  flixel::FlxSprite* owner_ = nullptr;
  runtime::Ref<flixel::FlxSprite> heldOwner_;
};

}  // namespace shaders
