/*
 * Registers StrNameLabel with the runtime under its dotted name, with a two-string constructor and
 * both fields.
 */
#include "flixel/addons/ui/StrNameLabel.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(flixel::addons::ui::StrNameLabel, "flixel.addons.ui.StrNameLabel", runtime::Object) {
  using flixel::addons::ui::StrNameLabel;
  b.ctor<std::string, std::string>().field("name", &StrNameLabel::name).field("label", &StrNameLabel::label);
}
