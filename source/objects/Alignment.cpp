#include "objects/Alignment.h"

#include "runtime/EnumType.h"
#include "runtime/Registry.h"

namespace objects {

namespace {

const runtime::EnumInfo* info() {
  static const runtime::EnumInfo* e = [] {
    runtime::EnumInfo* i = runtime::Registry::instance().declareEnum("objects.Alignment");
    if (i->constructors.empty()) i->constructors = {{"LEFT"}, {"CENTERED"}, {"RIGHT"}};
    return i;
  }();
  return e;
}

// Scripts can name the enum before any text exists.
[[maybe_unused]] const runtime::EnumInfo* const kRegistered = info();

}  // namespace

runtime::Dynamic alignmentToDynamic(Alignment alignment) {
  return runtime::Dynamic(runtime::EnumType::of(info())->make(static_cast<int>(alignment)));
}

Alignment alignmentFromDynamic(const runtime::Dynamic& value) {
  int index = -1;
  if (auto* e = value.as<runtime::EnumValue>())
    index = e->type == info() ? e->index : info()->indexOf(e->name());
  else if (value.isString())
    index = info()->indexOf(value.toString());
  else if (value.isNumber())
    index = value.toInt();
  if (index < 0 || index > static_cast<int>(Alignment::RIGHT)) return Alignment::LEFT;
  return static_cast<Alignment>(index);
}

}  // namespace objects
