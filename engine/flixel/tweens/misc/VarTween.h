#pragma once
// Moves named numeric fields of an object (through the registry, so any registered
// class or anonymous structure works) from their values at the start to targets.
#include <string>
#include <vector>

#include "flixel/tweens/FlxTween.h"
#include "runtime/ClassInfo.h"

namespace flixel::tweens::misc {

class VarTween : public FlxTween {
  VORTA_CLASS(VarTween)

  // Raises a ScriptError when a field is missing or not a number.
  VarTween(runtime::Object* target, const runtime::Dynamic& values, double duration, const TweenOptions& options);

  void destroy() override;
  bool isTweenOf(const runtime::Object* target, std::string_view field) const override;
  runtime::Object* target() const { return target_.get(); }

 protected:
  void begin() override;
  void apply() override;

 private:
  struct Property {
    runtime::Ref<runtime::Object> owner;      // the object holding the last part of the path
    std::string path;                         // as given ("scale.x")
    std::string field;                        // last part ("x")
    const runtime::Member* member = nullptr;  // resolved once when the owner is a class
    double start = 0;
    double end = 0;
  };
  double read(const Property& p) const;
  runtime::Ref<runtime::Object> target_;
  std::vector<Property> properties_;
};

}  // namespace flixel::tweens::misc
