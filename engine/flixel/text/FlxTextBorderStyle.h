#pragma once
// How a text's border is drawn: none, a drop shadow, a full outline, or a cheaper
// outline of four diagonal copies. Scripts see it as the enum
// flixel.text.FlxTextBorderStyle (NONE, SHADOW, OUTLINE, OUTLINE_FAST).
#include "runtime/Convert.h"
#include "runtime/Dynamic.h"

namespace flixel::text {

enum class FlxTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

// The enum value scripts see.
runtime::Dynamic borderStyleToDynamic(FlxTextBorderStyle style);
// From an enum value, its name ("OUTLINE") or its index; anything else is NONE.
FlxTextBorderStyle borderStyleFromDynamic(const runtime::Dynamic& value);

}  // namespace flixel::text

// Bound functions take the style as scripts hand it over: any value reads as a style.
template <>
struct runtime::Convert<flixel::text::FlxTextBorderStyle> {
  static Dynamic to(flixel::text::FlxTextBorderStyle v) { return flixel::text::borderStyleToDynamic(v); }
  static flixel::text::FlxTextBorderStyle from(const Dynamic& v) { return flixel::text::borderStyleFromDynamic(v); }
  static bool accepts(const Dynamic&) { return true; }
  static std::string expected() { return "flixel.text.FlxTextBorderStyle"; }
};
