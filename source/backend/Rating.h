#pragma once
// One judgement of a hit's timing error, with its window from the settings.
#include <string>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/TypedArray.h"

namespace backend {

class Rating : public runtime::Object {
  VORTA_CLASS(Rating)
  explicit Rating(std::string name);

  std::string name;
  std::string image;
  // Milliseconds, or null when the settings hold no "<name>Window".
  runtime::Dynamic hitWindow;
  double ratingMod = 1;
  int score = 350;
  bool noteSplash = true;
  int hits = 0;

  using List = runtime::TypedArray<runtime::Ref<Rating>>;
  // sick, good, bad, shit: a fresh list with the windows read now.
  static runtime::Ref<List> loadDefault();
};

}  // namespace backend
