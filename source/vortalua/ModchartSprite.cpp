#include "vortalua/ModchartSprite.h"

#include "backend/ClientPrefs.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace vortalua {

ModchartSprite::ModchartSprite(double x, double y) : FlxSprite(x, y) {
  antialiasing = backend::ClientPrefs::smoothing();
}

void ModchartSprite::playAnim(const std::string& name, bool forced, bool reverse, int startFrame) {
  animation->play(name, forced, reverse, startFrame);
  runtime::Dynamic key(name);
  if (!animOffsets->exists(key)) return;
  auto* entry = animOffsets->get(key).as<runtime::ArrayBase>();
  offset->set(entry ? entry->at(0).toFloat() : 0, entry ? entry->at(1).toFloat() : 0);
}

void ModchartSprite::addOffset(const std::string& name, double x, double y) {
  animOffsets->set(runtime::Dynamic(name),
                   runtime::Dynamic(runtime::make<runtime::Array>(std::vector<runtime::Dynamic>{x, y})));
}

}  // namespace vortalua

VORTA_REGISTER(vortalua::ModchartSprite, "vortalua.ModchartSprite", flixel::FlxSprite) {
  using runtime::detail::numberArg;
  using vortalua::ModchartSprite;
  b.ctor([](runtime::Args a) {
     return runtime::Dynamic(static_cast<runtime::Object*>(new ModchartSprite(numberArg(a, 0, 0), numberArg(a, 1, 0))));
   })
      .field("animOffsets", &ModchartSprite::animOffsets)
      .method("playAnim",
              [](ModchartSprite& s, runtime::Args a) {
                s.playAnim(runtime::detail::argAt(a, 0).toString(), runtime::detail::flagArg(a, 1, false),
                           runtime::detail::flagArg(a, 2, false), runtime::detail::intArg(a, 3, 0));
                return runtime::Dynamic();
              })
      .method("addOffset", [](ModchartSprite& s, runtime::Args a) {
        s.addOffset(runtime::detail::argAt(a, 0).toString(), numberArg(a, 1, 0), numberArg(a, 2, 0));
        return runtime::Dynamic();
      });
}
