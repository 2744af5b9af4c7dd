#pragma once
// What FlxG.keys.pressed, .justPressed, .justReleased and a gamepad's lists are: an
// object whose fields are input names ("LEFT", "ENTER", "ANY"), each true when that
// input is in the list's state. Unknown names read false.
#include <functional>
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace flixel::input {

class FlxInputList : public runtime::Object {
  VORTA_CLASS(FlxInputList)

  // lookup: name to input id (-1 unknown, -2 ANY); check: id in the state?
  FlxInputList(int status, std::function<int(std::string_view)> lookup, std::function<bool(int id, int status)> check)
      : status_(status), lookup_(std::move(lookup)), check_(std::move(check)) {}

  bool check(int id) const { return id != -1 && check_(id, status_); }
  bool checkName(std::string_view name) const { return check(lookup_(name)); }

  runtime::Dynamic getField(std::string_view name) override;
  bool hasField(std::string_view name) const override { return lookup_(name) != -1; }

 private:
  int status_;
  std::function<int(std::string_view)> lookup_;
  std::function<bool(int, int)> check_;
};

}  // namespace flixel::input
