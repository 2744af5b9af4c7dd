/*
 * Moves numeric fields of an object, or of objects inside it, in step with the base class's scale.
 * The constructor resolves each path once to the object and field it ends in, and raises an error
 * before the tween can run if anything does not fit. begin() then takes the start values again,
 * and apply() writes the fields on each step.
 */
#include "flixel/tweens/misc/VarTween.h"

#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace flixel::tweens::misc {

using runtime::Dynamic;
using runtime::ScriptError;

VarTween::VarTween(runtime::Object* target, const Dynamic& values, double duration, const TweenOptions& options)
    : FlxTween(options), target_(target) {
  this->duration = duration;
  if (!target) throw ScriptError("Cannot tween variables of an object that is null.");
  runtime::Object* record = values.asObject();
  if (!record) throw ScriptError("Cannot tween variables: the values are not an object.");
  std::vector<std::string> names;
  record->fieldNames(names);
  for (const std::string& path : names) {
    Property p;
    p.path = path;
    runtime::Ref<runtime::Object> owner(target);
    size_t from = 0, dot;
    // For "scale.x" the loop reads the sub-object "scale", makes it the owner and leaves from at
    // 6, so the field becomes "x". A path without a dot skips the loop and the target stays the
    // owner.
    while ((dot = path.find('.', from)) != std::string::npos) {
      Dynamic next = owner->getField(std::string_view(path).substr(from, dot - from));
      if (!next.isObject()) throw ScriptError("The object does not have the property \"" + path + "\"");
      owner = runtime::Ref<runtime::Object>(next.asObject());
      from = dot + 1;
    }
    p.field = path.substr(from);
    if (!owner->hasField(p.field)) throw ScriptError("The object does not have the property \"" + path + "\"");
    if (const auto* info = owner->classInfo()) {
      const runtime::Member* m = info->findMember(p.field);
      // Only a member with a setter that is not a method is used directly; other fields go through
      // getField and setField by name.
      if (m && m->set && m->kind != runtime::Member::Kind::Method) p.member = m;
    }
    p.owner = owner;
    Dynamic now = p.member ? p.member->get(owner.get()) : owner->getField(p.field);
    if (!now.isNumber()) throw ScriptError("The property \"" + path + "\" is not numeric.");
    Dynamic goal = record->getField(path);
    if (!goal.isNumber()) throw ScriptError("The target value of \"" + path + "\" is not numeric.");
    p.start = now.toFloat();
    p.end = goal.toFloat();
    properties_.push_back(std::move(p));
  }
}

double VarTween::read(const Property& p) const {
  return (p.member ? p.member->get(p.owner.get()) : p.owner->getField(p.field)).toFloat();
}

void VarTween::begin() {
  // The fields may have changed since the constructor ran, for instance during a start delay, so
  // the run starts from their present values.
  for (auto& p : properties_) p.start = read(p);
}

void VarTween::apply() {
  for (auto& p : properties_) {
    Dynamic v(p.start + (p.end - p.start) * scale);
    if (p.member)
      p.member->set(p.owner.get(), v);
    else
      p.owner->setField(p.field, v);
  }
}

void VarTween::destroy() {
  FlxTween::destroy();
  properties_.clear();
  target_.reset();
}

bool VarTween::isTweenOf(const runtime::Object* target, std::string_view field) const {
  if (!target) return false;
  for (const auto& p : properties_) {
    bool sameObject = target == target_.get() || target == p.owner.get();
    if (!sameObject) continue;
    if (field.empty()) return true;
    // The tweened object is asked by full path, a sub-object by its own field name. For a tween of
    // "scale.x", the target matches "scale.x" but not "x", and the scale object matches "x".
    if (target == target_.get() ? p.path == field : p.field == field) return true;
  }
  return false;
}

}  // namespace flixel::tweens::misc

VORTA_REGISTER(flixel::tweens::misc::VarTween, "flixel.tweens.misc.VarTween", flixel::tweens::FlxTween) {}
