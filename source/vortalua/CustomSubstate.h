#pragma once
// An empty overlay a script opens over the play state and fills with its own objects;
// it only tells the scripts when it is created, updated and destroyed.
#include <string>

#include "backend/MusicBeatSubstate.h"

namespace vortalua {

class FunctionTable;

class CustomSubstate : public backend::MusicBeatSubstate {
  VORTA_CLASS(CustomSubstate)

  explicit CustomSubstate(const std::string& name);
  ~CustomSubstate() override;

  void destroy() override;
  void update(double elapsed) override;
  void create() override;

  // openCustomSubstate, closeCustomSubstate and insertToCustomSubstate.
  static void implement(FunctionTable& table);

  static std::string name;
  static CustomSubstate* instance;
};

}  // namespace vortalua
