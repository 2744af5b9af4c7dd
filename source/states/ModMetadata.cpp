/*
 * Turns the pack record of a mod folder into the values one row of the mods menu shows. The
 * constructor starts from usable defaults and replaces them field by field, so a missing or
 * partial record still gives a complete row. The row's title and icon sprites are filled in later
 * by the menu.
 */
#include "states/ModMetadata.h"

#include <algorithm>
#include <cmath>

#include "backend/Mods.h"
#include "backend/Records.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "states/ModsMenuState.h"

namespace states {

using runtime::Dynamic;

namespace {
// A text of one character or more; numbers and booleans have no length.
bool hasText(const Dynamic& v) { return v.isString() && !v.toString().empty(); }
}  // namespace

// Each element is floored and clamped to 0..255, and one that is missing, not a number or not
// finite takes its fallback. For example [300, -5] gives 255, 0 and 255, packed as 0xFFFF00FF.
int ModMetadata::packColor(const Dynamic& rgb) {
  const int fallback[3] = {170, 0, 255};
  auto* list = rgb.as<runtime::ArrayBase>();
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    Dynamic v = list && i < list->length() ? list->at(i) : Dynamic();
    const double d = v.isNumber() ? v.toFloat() : fallback[i];
    // The finite check has to come before the cast: converting NaN or infinity to int is
    // undefined.
    parts[i] = std::isfinite(d) ? static_cast<int>(std::clamp(std::floor(d), 0.0, 255.0)) : fallback[i];
  }
  return static_cast<int>(0xFF000000u + parts[0] * 65536u + parts[1] * 256u + parts[2]);
}

ModMetadata::ModMetadata(const std::string& folderName)
    : folder(folderName), name(folderName), color(ModsMenuState::defaultColor) {
  Dynamic pack = backend::Mods::getPack(folder);
  auto* record = pack.asObject();
  // With no record the mod keeps its folder name, the default description and the default colour.
  if (!record) return;
  Dynamic title = record->getField("name");
  // A title still reading "Name" counts as not filled in, so the folder name stays; "Description"
  // is treated alike below.
  if (hasText(title) && title.toString() != "Name") name = title.toString();
  Dynamic about = record->getField("description");
  if (hasText(about)) description = about.toString() == "Description" ? "No description provided." : about.toString();
  Dynamic rgb = record->getField("color");
  // A colour that is not a list keeps the default (the pack's reader says why).
  if (rgb.as<runtime::ArrayBase>()) color = packColor(rgb);
  restart = record->getField("restart").truthy();
}

}  // namespace states

VORTA_REGISTER(states::ModMetadata, "states.ModMetadata", runtime::Object) {
  using states::ModMetadata;
  b.ctor<std::string>()
      .field("folder", &ModMetadata::folder)
      .field("name", &ModMetadata::name)
      .field("description", &ModMetadata::description)
      .field("color", &ModMetadata::color)
      .field("restart", &ModMetadata::restart)
      .field("alphabet", &ModMetadata::alphabet)
      .field("icon", &ModMetadata::icon);
}
