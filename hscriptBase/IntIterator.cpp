/*
 * Registers the script class "IntIterator", built from two ints; its "min" field is the moving
 * cursor, which next() raises.
 */
#include "hscriptBase/IntIterator.h"

#include "runtime/ClassBuilder.h"

VORTA_REGISTER(hscriptBase::IntIterator, "IntIterator", runtime::Object) {
  b.ctor<int, int>()
      .field("min", &hscriptBase::IntIterator::cur)
      .field("max", &hscriptBase::IntIterator::max)
      .method("hasNext", &hscriptBase::IntIterator::hasNext)
      .method("next", &hscriptBase::IntIterator::next);
}
