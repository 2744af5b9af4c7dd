#pragma once
// The interpreter's steps as scripts call them by name: nodes come in their reachable form
// (records and ExprDef values, see ExprValues), are read into a small program of their
// own and evaluated on the interpreter. While the interpreter is running, a node is
// evaluated in the scope of the running code, so it sees the caller's locals; otherwise
// in a fresh scope over the globals.
//
// It also keeps the operator table scripts read as `binops`: the table is made on the
// first read, and from then on that interpreter runs code made on the general paths,
// whose every binary operator meets the table first, so an entry a script replaces is the
// one called (with the two operand nodes).
#include <memory>
#include <string>

#include "hscriptBase/Interp.h"

namespace hscriptBase {

class InterpAccess {
 public:
  // The operator table, made on first use.
  static runtime::Dynamic binops(Interp& in);
  // Refills the table with the interpreter's own operators (nothing when none was made).
  static void initOps(Interp& in);
  // When the table's entry for the operator of EBinop node e was replaced by a script, its
  // result in out (true); false when the interpreter's own operator applies.
  static bool replacedBinop(Interp& in, ExprId e, runtime::Dynamic& out);
  // Puts a compound assignment under op into the table: fop(old, value) gives the value
  // stored (null fop: the operator before "=").
  static void assignOp(Interp& in, const std::string& op, const runtime::Dynamic& fop);

  static runtime::Dynamic dynamicFuncs(Interp& in);
  static void setDynamicFuncs(Interp& in, const runtime::Dynamic& names);
  // The locals of the current call in declaration order, as {n, old} undo records.
  static runtime::Dynamic declared(Interp& in);
  static void restore(Interp& in, int length);
  static runtime::Dynamic duplicate(const runtime::Dynamic& locals);

  static runtime::Dynamic parser(Interp& in) { return in.parserValue_; }
  static runtime::Dynamic setPsr(Interp& in, const runtime::Dynamic& parser);
  static runtime::Dynamic setScr(Interp& in, const runtime::Dynamic& host);
  static runtime::Dynamic error(Interp& in, const runtime::Dynamic& kind);

  static runtime::Dynamic execute(Interp& in, const runtime::Dynamic& program);
  static runtime::Dynamic expr(Interp& in, const runtime::Dynamic& e);
  static runtime::Dynamic exprReturn(Interp& in, const runtime::Dynamic& e);
  static void whileLoop(Interp& in, const runtime::Dynamic& cond, const runtime::Dynamic& body, bool doWhile);
  static void forLoop(Interp& in, const std::string& name, const runtime::Dynamic& iterable,
                      const runtime::Dynamic& body);
  // The iterator a for loop drives: arrays and ranges give theirs too (the loop itself
  // goes through those directly).
  static runtime::Dynamic makeIterator(Interp& in, const runtime::Dynamic& v);
  static runtime::Dynamic assign(Interp& in, const runtime::Dynamic& target, const runtime::Dynamic& value);
  static runtime::Dynamic evalAssignOp(Interp& in, const std::string& op, const runtime::Dynamic& fop,
                                       const runtime::Dynamic& target, const runtime::Dynamic& value);
  static runtime::Dynamic increment(Interp& in, const runtime::Dynamic& e, bool prefix, int delta);
  static runtime::Dynamic coalesce(Interp& in, const runtime::Dynamic& left, const runtime::Dynamic& right,
                                   bool assign);

  // Evaluates the root of a program built for one of the calls above (asBody: as a
  // function body, turning a return into the value).
  static runtime::Dynamic evaluate(Interp& in, std::shared_ptr<const Program> program, ExprId root, bool asBody);
};

}  // namespace hscriptBase
