#pragma once
// What FlxG.keys.pressed, .justPressed, .justReleased and a gamepad's lists are: an
// object whose fields are input names ("LEFT", "ENTER", "ANY"), each true when that
// input is in the list's state. Names are exact (upper case): any other name reads null.
#include <functional>
#include <optional>
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace flixel::input {

class FlxInputList : public runtime::Object {
  VORTA_CLASS(FlxInputList)

  // lookup: exact name to input id (nothing for an unknown name); check: id in the state?
  using Lookup = std::function<std::optional<int>(std::string_view)>;
  FlxInputList(int status, Lookup lookup, std::function<bool(int id, int status)> check)
      : status_(status), lookup_(std::move(lookup)), check_(std::move(check)) {}

  bool check(int id) const { return check_(id, status_); }
  // True, false, or null for a name that is no input.
  runtime::Dynamic checkName(std::string_view name) const;

  runtime::Dynamic getField(std::string_view name) override;
  bool hasField(std::string_view name) const override { return lookup_(name).has_value(); }

 private:
  int status_;
  Lookup lookup_;
  std::function<bool(int, int)> check_;
};

}  // namespace flixel::input
