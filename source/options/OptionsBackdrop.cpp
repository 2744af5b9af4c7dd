/*
 * Stacks a tinted picture and a moving grid on a screen, in that order, so the grid draws above
 * the picture.
 */
#include "options/OptionsBackdrop.h"

#include "flixel/addons/display/FlxBackdrop.h"
#include "flixel/addons/display/FlxGridOverlay.h"
#include "flixel/tweens/FlxEase.h"
#include "states/MenuKit.h"

namespace options {

runtime::Ref<flixel::FlxSprite> OptionsBackdrop::add(flixel::FlxState& screen, int tint) {
  auto bg = states::MenuKit::screenWide("murkleMenus/options/optionsBW");
  bg->setColor(tint);
  screen.add(bg.get());

  // A 160 pixel tile holds two by two cells of 80, so the alternating pattern continues across
  // repeats.
  auto grid = runtime::make<flixel::addons::display::FlxBackdrop>(runtime::Dynamic(
      flixel::addons::display::FlxGridOverlay::createGrid(80, 80, 160, 160, true, 0x33FFFFFF, 0x00000000).get()));
  grid->velocity->set(40, 40);
  grid->setAlpha(0);
  states::MenuKit::tween(grid.get(), {{"alpha", 1}}, 0.5, flixel::tweens::FlxEase::quadOut);
  screen.add(grid.get());
  return bg;
}

}  // namespace options
