#include "vortalua/FunctionTable.h"

#include "vortalua/BopkinLua.h"

namespace vortalua {

namespace {
runtime::Ref<runtime::Function> wrap(FunctionTable::Body body) {
  return runtime::makeFunction([body = std::move(body)](runtime::Args args) { return body(LuaArgs(args)); });
}
}  // namespace

FunctionTable& FunctionTable::global(const char* name, Body body) {
  funk_.addCallback(name, wrap(std::move(body)));
  return *this;
}

FunctionTable& FunctionTable::local(const char* name, Body body) {
  funk_.addLocalCallback(name, wrap(std::move(body)));
  return *this;
}

}  // namespace vortalua
