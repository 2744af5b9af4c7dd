#pragma once
// Reads the reachable form of a syntax tree (records and enum values a script walked or
// built, see ExprValues) back into an arena Tree, so the printer and the tree tools can
// work on it. A value of the wrong shape raises a ScriptError that names what was
// expected; an ExprDef value standing where a node record is expected reads as a node at
// the start of the text.
#include <memory>
#include <unordered_map>

#include "hscriptBase/Error.h"
#include "hscriptBase/Token.h"
#include "hscriptBase/Tree.h"
#include "runtime/Dynamic.h"
#include "runtime/EnumValue.h"

namespace hscriptBase {

class ExprReader {
 public:
  explicit ExprReader(Tree& tree) : tree_(tree) {}

  // A tree whose root is the node v (its origin taken from v's record).
  static std::shared_ptr<Tree> read(const runtime::Dynamic& v);
  // Gives the tree the origin of record v, when it has one.
  static void takeOrigin(Tree& tree, const runtime::Dynamic& v);

  // The node of record v, added with its children; kNoExpr for null.
  ExprId expr(const runtime::Dynamic& v);
  // The type annotation of a CType value; kNoType for null.
  TypeId type(const runtime::Dynamic& v);

  // The value node id was read from (a record, or a bare ExprDef value); null when the
  // node was made otherwise.
  const runtime::Dynamic* recordOf(ExprId id) const;

  static Const constant(const runtime::Dynamic& v);
  static Token token(const runtime::Dynamic& v);
  static ErrorDef errorDef(const runtime::Dynamic& v);

  // The function arguments of an array of argument records.
  std::vector<FunctionArg> arguments(const runtime::Dynamic& v);

  // Values nested deeper than this (or a record that holds itself) are refused.
  static constexpr int kMaxDepth = 2000;

 private:
  struct Depth;
  ExprId node(const runtime::EnumValue& kind, const Tree::Pos& p);
  NameId name(const runtime::Dynamic& v);
  std::vector<ExprId> list(const runtime::Dynamic& v, const char* what);
  std::vector<MetaEntry> metadata(const runtime::Dynamic& v);

  Tree& tree_;
  int depth_ = 0;
  std::unordered_map<ExprId, runtime::Dynamic> records_;
};

}  // namespace hscriptBase
