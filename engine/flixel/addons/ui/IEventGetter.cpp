/*
 * Script-side entry to getEvent: absent trailing arguments read as null, and a null id becomes an
 * empty string.
 */
#include "flixel/addons/ui/IEventGetter.h"

namespace flixel::addons::ui {

runtime::Dynamic IEventGetter::getEventFromScript(runtime::Args args) {
  auto arg = [&](size_t i) { return i < args.size() ? args[i] : runtime::Dynamic(); };
  getEvent(arg(0).isNull() ? std::string() : arg(0).toString(), arg(1).asObject(), arg(2), arg(3));
  return runtime::Dynamic();
}

}  // namespace flixel::addons::ui
