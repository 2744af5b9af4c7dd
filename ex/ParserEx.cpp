#include "ex/ParserEx.h"

#include "hscriptBase/ParserObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"

namespace ex {

ParserEx::ParserEx() : hscriptBase::Parser() {}

namespace {

// Scripts know the class mode's parser by its own name: a script parser in everything.
[[maybe_unused]] const bool registered = [] {
  using hscriptBase::ParserObject;
  auto* info = runtime::Registry::instance().declareClass("ex.ParserEx", ParserObject::staticClass());
  runtime::ClassBuilder<ParserObject> b(*info);
  b.ctor([]() { return runtime::Dynamic(static_cast<runtime::Object*>(runtime::make<ParserObject>().get())); });
  return true;
}();

}  // namespace

}  // namespace ex
