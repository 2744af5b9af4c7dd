#include "objects/Alignment.h"

#include "runtime/EnumType.h"
#include "runtime/Registry.h"

namespace objects {

namespace {

const runtime::EnumInfo* info() {
  static const runtime::EnumInfo* e = [] {
    runtime::EnumInfo* declared =
        runtime::Registry::instance().declareEnum("objects.Alignment", {{"LEFT"}, {"CENTERED"}, {"RIGHT"}});
    declared->textPrefix = "Alignment.";
    return declared;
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
  const int index = runtime::EnumType::indexOf(info(), value);
  if (index < 0) return Alignment::LEFT;
  return static_cast<Alignment>(index);
}

}  // namespace objects
