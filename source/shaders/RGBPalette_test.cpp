/*
 * Pins down how a palette feeds its shader and how a sprite's reference shares or copies that
 * palette. The first tests use a palette alone: defaults, clamping and the program text. The later
 * ones use a fixture with one sprite and one shared palette, and follow a reference through
 * copying, disabling, ownership and creation by name. Comparing the pointers of palettes and
 * shaders tells a shared palette from a private one.
 */
#include "shaders/RGBPalette.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/Registry.h"
#include "shaders/RGBShaderReference.h"

namespace {

using runtime::Dynamic;
using shaders::RGBPalette;
using shaders::RGBShaderReference;

std::vector<double> rgb(double r, double g, double b) { return {r, g, b}; }

TEST(LanePalette, NewPaletteIsTheIdentity) {
  RGBPalette palette;
  EXPECT_EQ(palette.shader->uniform("r"), rgb(1, 0, 0));
  EXPECT_EQ(palette.shader->uniform("g"), rgb(0, 1, 0));
  EXPECT_EQ(palette.shader->uniform("b"), rgb(0, 0, 1));
  EXPECT_EQ(palette.shader->uniform("mult"), std::vector<double>{1});
}

TEST(LanePalette, StrengthIsClampedButReturnedAsGiven) {
  RGBPalette palette;
  EXPECT_EQ(palette.set_mult(1.5), 1.5);
  EXPECT_EQ(palette.mult, 1);
  EXPECT_EQ(palette.shader->uniform("mult"), std::vector<double>{1});
  palette.set_mult(-0.2);
  EXPECT_EQ(palette.mult, 0);
  palette.set_r(int(0x80336699));  // the alpha byte never reaches the shader
  // Exact comparison holds because setColor does the same division by 255.0.
  EXPECT_EQ(palette.shader->uniform("r"), rgb(0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0));
}

TEST(LanePalette, FragmentFollowsTheEngineForm) {
  RGBPalette palette;
  const std::string& text = palette.shader->glFragmentSource();
  // The palette text reads hasTransform without declaring it, so the declaration has to arrive
  // with the expanded header.
  EXPECT_NE(text.find("uniform bool hasTransform;"), std::string::npos);
  EXPECT_NE(text.find("uniform vec3 r;"), std::string::npos);
  EXPECT_NE(text.find("uniform float mult;"), std::string::npos);
  EXPECT_EQ(text.find("#pragma header"), std::string::npos);  // expanded into the standard header
}

class PaletteReference : public ::testing::Test {
 protected:
  runtime::Ref<flixel::FlxSprite> sprite = runtime::make<flixel::FlxSprite>();
  runtime::Ref<RGBPalette> shared = runtime::make<RGBPalette>();
  void TearDown() override {
    // A reference keeps a plain pointer to its sprite, so it is cleared here while the fixture's
    // sprite still exists.
    for (auto& ref : made) ref->detachOwner();
  }
  runtime::Ref<RGBShaderReference> reference(flixel::FlxSprite* owner) {
    auto ref = runtime::make<RGBShaderReference>(owner, shared);
    made.push_back(ref);
    return ref;
  }
  std::vector<runtime::Ref<RGBShaderReference>> made;
};

TEST_F(PaletteReference, WritesCloneOnlyWhenTheyDiffer) {
  auto ref = reference(sprite.get());
  // Construction alone attaches the shared shader to the sprite.
  EXPECT_EQ(sprite->shader.get(), shared->shader.get());
  ref->set_r(shared->r);  // same value: still shared
  EXPECT_TRUE(ref->allowNew);
  EXPECT_EQ(ref->parent.get(), shared.get());

  // A different green makes the copy first and then writes into it, so the shared green stays as
  // it was.
  ref->set_g(int(0xFF123456));
  EXPECT_FALSE(ref->allowNew);
  RGBPalette* own = ref->parent.get();
  ASSERT_NE(own, shared.get());
  EXPECT_EQ(sprite->shader.get(), own->shader.get());
  EXPECT_EQ(shared->g, int(0xFF00FF00));

  ref->set_g(int(0xFF00FF00));  // back to the shared value: goes to the private palette, no new clone
  EXPECT_EQ(ref->parent.get(), own);
  EXPECT_EQ(own->g, int(0xFF00FF00));

  shared->set_b(int(0xFFFFFFFF));  // the lane changes; the cloned sprite keeps its colours
  EXPECT_EQ(own->b, int(0xFF0000FF));
}

TEST_F(PaletteReference, StrengthWriteRecordsTheGivenValue) {
  auto ref = reference(sprite.get());
  EXPECT_EQ(ref->set_mult(1.5), 1.5);
  // The reference keeps what the palette's setter returns, the unclamped 1.5, while the palette
  // itself holds 1.
  EXPECT_EQ(ref->mult, 1.5);
  EXPECT_EQ(ref->parent->mult, 1);
  EXPECT_FALSE(ref->allowNew);  // 1.5 differs from the shared 1

  auto other = reference(runtime::make<flixel::FlxSprite>().get());
  // The sprite was a temporary that may be gone by now, and the clone made by the next write would
  // attach its shader through the plain pointer, so the pointer is cleared first.
  other->detachOwner();
  other->set_mult(std::nan(""));  // NaN always counts as different
  EXPECT_NE(other->parent.get(), shared.get());
}

TEST_F(PaletteReference, EnabledAttachesWhateverPaletteIsCurrent) {
  auto ref = reference(sprite.get());
  ref->set_enabled(false);
  EXPECT_EQ(sprite->shader.get(), nullptr);
  ref->set_r(int(0xFF101010));  // clones while disabled: the sprite still draws plainly
  EXPECT_EQ(sprite->shader.get(), ref->parent->shader.get());
  ref->set_enabled(false);
  ref->set_enabled(true);
  EXPECT_EQ(sprite->shader.get(), ref->parent->shader.get());
  EXPECT_NE(sprite->shader.get(), shared->shader.get());
}

TEST_F(PaletteReference, NoCloneOnceNotAllowedWritesTheSharedPalette) {
  auto ref = reference(sprite.get());
  // With copying switched off, even a different colour goes straight through to the shared
  // palette.
  ref->allowNew = false;
  ref->set_r(int(0xFF000000));
  EXPECT_EQ(ref->parent.get(), shared.get());
  EXPECT_EQ(shared->r, int(0xFF000000));
}

TEST_F(PaletteReference, AScriptMadeReferenceKeepsItsOwner) {
  Dynamic args[] = {Dynamic(runtime::make<flixel::FlxSprite>().get()), Dynamic(shared.get())};
  Dynamic made = runtime::Registry::instance().findClass("shaders.RGBShaderReference")->create(args);
  auto* ref = made.as<RGBShaderReference>();
  ASSERT_NE(ref->owner(), nullptr);
  ref->set_r(int(0xFF123456));  // the sprite it was made for is still there to take the clone
  EXPECT_EQ(ref->owner()->shader.get(), ref->parent->shader.get());
  // A null owner passes through holdOwner, which drops both the plain pointer and the counted one.
  made.asObject()->setField("_owner", Dynamic());
  EXPECT_EQ(ref->owner(), nullptr);
}

TEST_F(PaletteReference, ScriptsCreateAndWriteByName) {
  auto& registry = runtime::Registry::instance();
  runtime::Dynamic args[] = {runtime::Dynamic(sprite.get()), runtime::Dynamic(shared.get())};
  runtime::Dynamic made = registry.findClass("shaders.RGBShaderReference")->create(args);
  auto* ref = made.as<RGBShaderReference>();
  ASSERT_NE(ref, nullptr);
  // The local made hides the fixture's list, hence this->; joining the list gets the reference
  // detached in TearDown.
  this->made.emplace_back(ref);
  ref->setField("r", runtime::Dynamic(4278190335.0));  // 0xFF0000FF as a script number
  // 4278190335 is above the int range, so the same bits read back as -16776961.
  EXPECT_EQ(ref->parent->r, int(0xFF0000FF));
  EXPECT_NE(ref->parent.get(), shared.get());
  EXPECT_TRUE(registry.findClass("shaders.RGBPalette")->create({}).as<RGBPalette>());
  EXPECT_TRUE(registry.findClass("shaders.RGBPaletteShader")->create({}).asObject());
}

}  // namespace
