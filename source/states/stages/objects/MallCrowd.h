#pragma once
// The row of shoppers bopping at the bottom of the mall. A cheer ("hey") is held for
// heyTimer seconds, during which the beat's idle bops are ignored; then the crowd goes
// back to its idle at once.
#include <string>

#include "objects/BGSprite.h"

namespace states::stages::objects {

class MallCrowd : public ::objects::BGSprite {
  VORTA_CLASS(MallCrowd)
  MallCrowd(double x = 0, double y = 0, const std::string& sprite = "christmas/bottomBop",
            const std::string& idle = "Bottom Level Boppers Idle", const std::string& hey = "Bottom Level Boppers HEY");

  void dance(bool force = false) override;
  void update(double elapsed) override;

  double heyTimer = 0;
};

}  // namespace states::stages::objects
