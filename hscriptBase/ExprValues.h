#pragma once
// The reachable form of a syntax tree: turns arena nodes into the records scripts walk,
// {e, pmin, pmax, origin, line} with `e` an hscriptBase.ExprDef value, and types, constants,
// tokens, error kinds and module declarations into their enum values. ExprReader goes the
// other way.
#include <vector>

#include "hscriptBase/Error.h"
#include "hscriptBase/ModuleDecl.h"
#include "hscriptBase/Token.h"
#include "hscriptBase/Tree.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

class ExprReader;

class ExprValues {
 public:
  // With a reader, nodes it read from script values give back those very values.
  explicit ExprValues(const Tree& tree, const ExprReader* known = nullptr) : tree_(tree), known_(known) {}

  // The record of node e and everything under it; null for no node.
  runtime::Dynamic expr(ExprId e) const;
  // A CType value; null for no type.
  runtime::Dynamic type(TypeId t) const;

  static runtime::Dynamic constant(const Const& c);
  static runtime::Dynamic token(const Token& t);
  static runtime::Dynamic errorDef(const ErrorDef& e);
  // The declarations of a module, as an array of ModuleDecl values.
  static runtime::Dynamic module(const Module& m);

  // Parts of declarations, for the parser's own routines that read them one at a time.
  runtime::Dynamic list(std::span<const std::int32_t> items) const;
  runtime::Dynamic arguments(std::span<const FunctionArg> args) const;
  runtime::Dynamic metadata(const std::vector<MetaEntry>& meta) const;
  runtime::Dynamic declaration(const ModuleDecl& d) const;
  runtime::Dynamic field(const FieldDecl& f) const;

 private:
  runtime::Dynamic kind(ExprId e) const;
  runtime::Dynamic name(NameId n) const;
  runtime::Dynamic typeList(const std::vector<TypeId>& types) const;

  const Tree& tree_;
  const ExprReader* known_;
};

}  // namespace hscriptBase
