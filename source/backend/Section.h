#pragma once
// One section of a chart, as scripts create it by name; loaded charts keep their
// sections as open records.
#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace backend {

class Section : public runtime::Object {
  VORTA_CLASS(Section)
  explicit Section(double sectionBeats = 4);

  runtime::Dynamic sectionNotes;
  double sectionBeats = 4;
  bool gfSection = false;
  int typeOfSection = 0;
  bool mustHitSection = true;

  static int COPYCAT;
};

}  // namespace backend
