/*
 * Checks that the three shifts reach the shader unchanged, by direct setter calls and by a
 * script-style property write.
 */
#include "shaders/ColorSwap.h"

#include <gtest/gtest.h>

#include "runtime/Registry.h"

namespace {

TEST(ColourSwap, ShiftsGoIntoTheOneUniformUnclamped) {
  shaders::ColorSwap swap;
  EXPECT_EQ(shaders::ShaderUniforms::get(*swap.shader, "uTime"), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(shaders::ShaderUniforms::get(*swap.shader, "awesomeOutline"), std::vector<double>{0});
  EXPECT_EQ(swap.set_hue(0.5), 0.5);
  swap.set_saturation(-3);
  swap.set_brightness(2);
  EXPECT_EQ(shaders::ShaderUniforms::get(*swap.shader, "uTime"), (std::vector<double>{0.5, -3, 2}));
  runtime::Dynamic made = runtime::Registry::instance().findClass("shaders.ColorSwap")->create({});
  // The write by name runs the registered setter; a bare field store would leave the uniform at 0.
  made.asObject()->setField("hue", runtime::Dynamic(0.25));
  EXPECT_EQ(shaders::ShaderUniforms::get(*made.as<shaders::ColorSwap>()->shader, "uTime")[0], 0.25);
}

}  // namespace
