#pragma once
// Turns syntax trees and type annotations back into script text. Blocks and object
// literals take one line per statement or field, indented with tabs; everything else is
// written on one line with fixed spacing. The text reads back as the same program: apart
// from the parentheses the tree holds, only a call's callee (other than a constant, a name
// or a field) and the conditions of loops and switches are enclosed; string literals with
// `$` parts and array comprehensions are written back in their literal form, and strings
// are escaped so that nothing in them is read as code.

#include <string>
#include <utility>
#include <vector>

#include "hscriptBase/Error.h"
#include "hscriptBase/Tree.h"

namespace hscriptBase {

class Printer {
 public:
  Printer() = default;

  // tabs: the indentation the text starts at (for a text that goes inside another).
  std::string exprToString(const Tree& tree, ExprId e, std::string_view tabs = {});
  std::string typeToString(const Tree& tree, TypeId t);

  static std::string toString(const Tree& tree, ExprId e) { return Printer().exprToString(tree, e); }
  // "origin:line: message".
  static std::string errorToString(const Error& e) { return e.toString(); }

  // The text of a float constant that the lexer reads back as the same number.
  static std::string floatText(double f);
  // A string as a double-quoted literal; when asCode is set, "$" is doubled so that the
  // text is not interpolated when read again.
  static std::string quote(const std::string& s, bool asCode);

 private:
  void expr(ExprId e);
  void leftOperand(ExprId e);
  void enclosed(ExprId e);
  void node(ExprId e);  // e's own text, also when it is a literal's value
  // node's writers, one per family of kinds.
  void value(ExprId e);
  void operation(ExprId e);
  void unop(ExprId e);
  void statement(ExprId e);
  void switchStatement(ExprId e);
  void declaration(ExprId e);
  void function(ExprId e);
  void type(TypeId t);
  void addType(TypeId t);
  void add(std::string_view s) { buf_ += s; }
  void name(NameId n);
  void list(std::span<const std::int32_t> items);
  void block(std::span<const std::int32_t> items, ExprId comprLoop = kNoExpr);
  void literal(ExprId e);
  bool lambda(ExprId e);
  void comprehension(ExprId loop);
  void whileHead(ExprId cond);
  void doWhileTail(ExprId cond);
  void meta(const MetaEntry& m);
  void modifier(Modifier m);
  bool calleeNeedsParens(ExprId callee) const;
  bool needsSemicolonBeforeElse(ExprId e) const;

  const Tree* tree_ = nullptr;
  std::string buf_;
  std::string tabs_;
  ExprId top_ = kNoExpr;    // the node exprToString was given
  bool continued_ = false;  // what is printed now is followed by an operator
  // While a literal is written back, the nodes rebalanced into it stand for the operand
  // they took in.
  std::vector<std::pair<ExprId, ExprId>> standIns_;
  ExprId resolve(ExprId e) const;
};

}  // namespace hscriptBase
