/*
 * Turns a script's read of a named field into a query on one input state: lookup_ maps the name to
 * an id, and check_ answers for that id.
 */
#include "flixel/input/FlxInputList.h"

#include "flixel/input/FlxInput.h"
#include "runtime/ClassBuilder.h"

namespace flixel::input {

runtime::Dynamic FlxInputList::checkName(std::string_view name) const {
  std::optional<int> id = lookup_(name);
  return id ? runtime::Dynamic(check(*id)) : runtime::Dynamic();
}

runtime::Dynamic FlxInputList::getField(std::string_view name) {
  // Registered members such as check win over input names, so methods stay reachable.
  if (const auto* info = classInfo(); info && info->findMember(name)) return Object::getField(name);
  return checkName(name);
}

}  // namespace flixel::input

VORTA_REGISTER(flixel::input::FlxInputList, "flixel.input.FlxBaseKeyList", runtime::Object) {
  using flixel::input::FlxInputList;
  b.method("check", [](FlxInputList& l, int id) { return l.check(id); });
}
