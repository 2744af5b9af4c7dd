#pragma once
// One entry of a drop-down list: its identifier (name) and the text shown (label).
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace flixel::addons::ui {

class StrNameLabel : public runtime::Object {
  VORTA_CLASS(StrNameLabel)

  explicit StrNameLabel(std::string name = "", std::string label = "")
      : name(std::move(name)), label(std::move(label)) {}

  std::string name;
  std::string label;
};

}  // namespace flixel::addons::ui
