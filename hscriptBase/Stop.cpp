#include "hscriptBase/Stop.h"

#include "runtime/Registry.h"

namespace hscriptBase {

namespace {

// Registered without parameters, in declaration order (the signals' kind indices).
const bool registered = [] {
  runtime::Registry::instance().declareEnum("hscriptBase._Interp.Stop",
                                            {{"SBreak", 0}, {"SContinue", 0}, {"SReturn", 0}});
  runtime::Registry::instance().touch();
  return true;
}();

}  // namespace

}  // namespace hscriptBase
