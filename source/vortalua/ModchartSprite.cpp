/*
 * A sprite that keeps a drawing offset for each animation name. addOffset only stores the pair;
 * playAnim applies it when that animation is next played.
 */
#include "vortalua/ModchartSprite.h"

#include "backend/ClientPrefs.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace vortalua {

ModchartSprite::ModchartSprite(double x, double y) : FlxSprite(x, y) {
  // Read once here, so a later change of the setting does not reach this sprite through this line.
  antialiasing = backend::ClientPrefs::smoothing();
}

void ModchartSprite::playAnim(const std::string& name, bool forced, bool reverse, int startFrame) {
  animation->play(name, forced, reverse, startFrame);
  runtime::Dynamic key(name);
  // An animation without an entry keeps whatever offset the previous one left.
  if (!animOffsets->exists(key)) return;
  auto* entry = animOffsets->get(key).as<runtime::ArrayBase>();
  // An entry that is not a list resets the offset to 0, 0.
  offset->set(entry ? entry->at(0).toFloat() : 0, entry ? entry->at(1).toFloat() : 0);
}

void ModchartSprite::addOffset(const std::string& name, double x, double y) {
  // Adding the same name again replaces its earlier pair.
  animOffsets->set(runtime::Dynamic(name),
                   runtime::Dynamic(runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{x, y})));
}

}  // namespace vortalua

VORTA_REGISTER(vortalua::ModchartSprite, "vortalua.ModchartSprite", flixel::FlxSprite) {
  using runtime::arg;
  using vortalua::ModchartSprite;
  b.ctor<double, double>(arg("x") = 0, arg("y") = 0)
      .neededField("animOffsets", &ModchartSprite::animOffsets)
      .method("playAnim", &ModchartSprite::playAnim, arg("name"), arg("forced") = false, arg("reverse") = false,
              arg("startFrame") = 0)
      .method("addOffset", &ModchartSprite::addOffset, arg("name"), arg("x") = 0, arg("y") = 0);
}
