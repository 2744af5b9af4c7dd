/*
 * Builds a chart section with an empty note list, traces its length in beats and registers the
 * class for scripts.
 */
#include "backend/Section.h"

#include "runtime/Trace.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace backend {

int Section::COPYCAT = 0;

// The list is made here because a Dynamic left alone would be null.
Section::Section(double sectionBeats) : sectionNotes(runtime::make<runtime::Array>()), sectionBeats(sectionBeats) {
  runtime::trace("test created section: " + runtime::numberToString(sectionBeats));
}

}  // namespace backend

VORTA_REGISTER(backend::Section, "backend.Section", runtime::Object) {
  using backend::Section;
  using runtime::Dynamic;
  // This default repeats the one in the class declaration, so the two must change together.
  b.ctor<double>(runtime::arg("sectionBeats") = 4)
      .field("sectionNotes", &Section::sectionNotes)
      .field("sectionBeats", &Section::sectionBeats)
      .field("gfSection", &Section::gfSection)
      .field("typeOfSection", &Section::typeOfSection)
      .field("mustHitSection", &Section::mustHitSection)
      .staticField("COPYCAT", &Section::COPYCAT);
}
