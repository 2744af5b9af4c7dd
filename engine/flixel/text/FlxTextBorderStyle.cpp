#include "flixel/text/FlxTextBorderStyle.h"

#include "runtime/EnumType.h"
#include "runtime/Registry.h"

namespace flixel::text {

namespace {

const runtime::EnumInfo* info() {
  static const runtime::EnumInfo* e = runtime::Registry::instance().declareEnum(
      "flixel.text.FlxTextBorderStyle", {{"NONE"}, {"SHADOW"}, {"OUTLINE"}, {"OUTLINE_FAST"}});
  return e;
}

// Scripts can name the enum before any text exists.
[[maybe_unused]] const runtime::EnumInfo* const kRegistered = info();

}  // namespace

runtime::Dynamic borderStyleToDynamic(FlxTextBorderStyle style) {
  return runtime::Dynamic(runtime::EnumType::of(info())->make(static_cast<int>(style)));
}

FlxTextBorderStyle borderStyleFromDynamic(const runtime::Dynamic& value) {
  int index = -1;
  if (auto* e = value.as<runtime::EnumValue>())
    index = e->type == info() ? e->index : info()->indexOf(e->name());
  else if (value.isString())
    index = info()->indexOf(value.toString());
  else if (value.isNumber())
    index = value.toInt();
  if (index < 0 || index > static_cast<int>(FlxTextBorderStyle::OUTLINE_FAST)) return FlxTextBorderStyle::NONE;
  return static_cast<FlxTextBorderStyle>(index);
}

}  // namespace flixel::text
