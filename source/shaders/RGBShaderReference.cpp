/*
 * Stands between one sprite and a palette that other sprites may share. A setter compares the new
 * value with the original palette, makes a private copy on the first difference, and then writes
 * through parent, whichever palette that is by now. attach puts the current palette's shader on
 * the sprite, and allowNew makes the copy a one-time step.
 */
#include "shaders/RGBShaderReference.h"

#include <cmath>

#include "runtime/ClassBuilder.h"

namespace shaders {

RGBShaderReference::RGBShaderReference(flixel::FlxSprite* owner, const runtime::Ref<RGBPalette>& palette)
    : parent(palette), _original(palette), owner_(owner) {
  // Without a palette the fields stay 0, and the setters merely record values while parent is
  // null.
  if (!palette) return;
  attach(palette.get());
  // The palette already holds these (and its shader their uniforms): every note of a
  // lane starts from it, so nothing is written back.
  r = palette->r;
  g = palette->g;
  b = palette->b;
  mult = palette->mult;
}

void RGBShaderReference::holdOwner(flixel::FlxSprite* owner) {
  owner_ = owner;
  const bool ownsThis = owner && owner->getField("rgbShader").asObject() == this;
  heldOwner_ = ownsThis ? nullptr : runtime::Ref<flixel::FlxSprite>(owner);
}

void RGBShaderReference::attach(RGBPalette* palette) {
  if (owner_) owner_->shader = palette ? palette->shader : nullptr;
}

int RGBShaderReference::set_r(int color) {
  // The test must come before the write: a lane at red 0xFFFF0000 given 0xFF00FF00 copies first,
  // and the lane's own palette stays red. Once allowNew is false, later writes skip the test, even
  // back to the old colour.
  if (allowNew && _original && color != _original->r) cloneOriginal();
  return r = parent ? parent->set_r(color) : color;
}

int RGBShaderReference::set_g(int color) {
  if (allowNew && _original && color != _original->g) cloneOriginal();
  return g = parent ? parent->set_g(color) : color;
}

int RGBShaderReference::set_b(int color) {
  if (allowNew && _original && color != _original->b) cloneOriginal();
  return b = parent ? parent->set_b(color) : color;
}

double RGBShaderReference::set_mult(double value) {
  // NaN never equals anything, so it always counts as a different value.
  if (allowNew && _original && !(value == _original->mult)) cloneOriginal();
  return mult = parent ? parent->set_mult(value) : value;
}

bool RGBShaderReference::set_enabled(bool flag) {
  // Uses parent rather than the original, so a private copy comes back after a disable.
  attach(flag ? parent.get() : nullptr);
  return enabled = flag;
}

void RGBShaderReference::cloneOriginal() {
  if (!allowNew) return;
  // Cleared before the next test, so a parent replaced from outside is kept and later writes do
  // not try to copy again.
  allowNew = false;
  if (parent != _original || !_original) return;
  parent = runtime::make<RGBPalette>();
  // The setters fill the new shader's uniforms along with the fields; plain field copies would
  // leave the shader at the default colours.
  parent->set_r(_original->r);
  parent->set_g(_original->g);
  parent->set_b(_original->b);
  parent->set_mult(_original->mult);
  attach(parent.get());
}

}  // namespace shaders

VORTA_REGISTER(shaders::RGBShaderReference, "shaders.RGBShaderReference", runtime::Object) {
  using shaders::RGBPalette;
  using shaders::RGBShaderReference;
  b.ctor(
       [](flixel::FlxSprite* owner, const runtime::Ref<RGBPalette>& ref) {
         auto* made = new RGBShaderReference(owner, ref);
         // A reference this new cannot yet be its sprite's rgbShader, so one made by a script
         // holds its owner by count.
         made->holdOwner(owner);
         return made;
       },
       runtime::arg("owner"), runtime::arg("ref"))
      .prop(
          "r", [](RGBShaderReference& s) { return s.r; }, &RGBShaderReference::set_r)
      .prop(
          "g", [](RGBShaderReference& s) { return s.g; }, &RGBShaderReference::set_g)
      .prop(
          "b", [](RGBShaderReference& s) { return s.b; }, &RGBShaderReference::set_b)
      .prop(
          "mult", [](RGBShaderReference& s) { return s.mult; }, &RGBShaderReference::set_mult)
      .prop(
          "enabled", [](RGBShaderReference& s) { return s.enabled; }, &RGBShaderReference::set_enabled)
      .field("parent", &RGBShaderReference::parent)
      .prop(
          "_owner", [](RGBShaderReference& s) { return runtime::Dynamic(s.owner()); },
          [](RGBShaderReference& s, flixel::FlxSprite* owner) { s.holdOwner(owner); })
      .field("_original", &RGBShaderReference::_original)
      .field("allowNew", &RGBShaderReference::allowNew)
      .method("set_r", &RGBShaderReference::set_r)
      .method("set_g", &RGBShaderReference::set_g)
      .method("set_b", &RGBShaderReference::set_b)
      .method("set_mult", &RGBShaderReference::set_mult)
      .method("set_enabled", &RGBShaderReference::set_enabled)
      .method("cloneOriginal", &RGBShaderReference::cloneOriginal);
}
