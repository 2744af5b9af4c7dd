/*
 * Declares the border style enum to the script runtime and converts between its script values and
 * the C++ enum by index.
 */
#include "flixel/text/FlxTextBorderStyle.h"

#include "runtime/EnumType.h"
#include "runtime/Registry.h"

namespace flixel::text {

namespace {

const runtime::EnumInfo* info() {
  // The names must stay in the C++ enum's order, since both conversions cast the index: SHADOW is
  // 1 on either side.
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
  const int index = runtime::EnumType::indexOf(info(), value);
  if (index < 0) return FlxTextBorderStyle::NONE;
  return static_cast<FlxTextBorderStyle>(index);
}

}  // namespace flixel::text
