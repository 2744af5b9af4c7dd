/*
 * Turns nodes handed over as script values into small trees of their own and evaluates them on an
 * interpreter, either nested in the running code or as a separate run. Single expressions, loops,
 * assignments, increments and coalescing share one path: a Built reads the operands, a node is
 * made over them, and InterpAccess::evaluate runs it. Operator table entries lead back into that
 * path through ownBinop, which marks its root node in two thread-local variables. replacedBinop
 * checks that mark first, so an entry's own operator does not look itself up again.
 */
#include "hscriptBase/InterpAccess.h"

#include <memory>
#include <utility>

#include "hscriptBase/BinopTable.h"
#include "hscriptBase/ExprReader.h"
#include "hscriptBase/ExprValues.h"
#include "hscriptBase/Tree.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

namespace {

using runtime::Dynamic;

// The node a table entry of the interpreter's own is evaluating right now: that node
// takes the built-in operator, while the nodes under it still look at the table.
thread_local const Tree* ownTree = nullptr;
// Compared together with ownTree, since an id only identifies a node within its tree.
thread_local ExprId ownNode = kNoExpr;

Tree::Pos positionOf(const Dynamic& record) {
  auto field = [&](const char* name, int fallback) {
    Dynamic v = record.isObject() ? record.asObject()->getField(name) : Dynamic();
    return v.isNumber() ? v.toInt() : fallback;
  };
  return {field("pmin", 0), field("pmax", 0), field("line", 1)};
}

Op operatorOf(const std::string& text, const char* function) {
  auto op = opFromText(text);
  if (!op) throw runtime::ScriptError(std::string("Interp.") + function + ": unknown operator " + text);
  return *op;
}

// Evaluates the root of a program built from script values: in the running code's scope
// while the interpreter runs, else as a run of its own.
struct Built {
  // Declared before reader, which is bound to *tree while the members are initialised in this
  // order.
  std::shared_ptr<Tree> tree = std::make_shared<Tree>();
  ExprReader reader{*tree};

  explicit Built(const Dynamic& origin) { ExprReader::takeOrigin(*tree, origin); }
  ExprId read(const Dynamic& v) { return reader.expr(v); }

  Dynamic evaluate(Interp& in, ExprId root, bool asBody);
};

}  // namespace

// With busy_ at 0 the program gets a run of its own and asBody plays no part. Otherwise it is
// nested: the context is switched to the new program and put back afterwards, and asBody chooses
// between exprReturn and expr.
Dynamic InterpAccess::evaluate(Interp& in, std::shared_ptr<const Program> program, ExprId root, bool asBody) {
  {
    if (in.busy_ == 0) return in.run(std::move(program), root);
    // Works on a throw as well as on a normal return. It is built before the exposed frame, so it
    // is destroyed after it, and top is the stack height from before the exposure. When
    // curProgram_ differs from the context returned to, curHold_ takes the reference in ctxHold_
    // before the last step overwrites it.
    struct Restore {
      Interp& in;
      const Program* ctx;
      std::shared_ptr<const Program> hold;
      std::size_t top;
      ~Restore() {
        in.restoreTo(top);
        if (in.curProgram_ != ctx) in.curHold_ = in.ctxHold_;
        in.enter(ctx);
        in.ctxHold_ = std::move(hold);
      }
    } restore{in, in.ctx_, in.ctxHold_, in.stack_.size()};
    // The calling function's locals are in its scope.
    Interp::ExposedFrame exposed(in);
    // enter gets only a plain pointer, so the owning reference is stored first.
    in.ctxHold_ = program;
    in.enter(program.get());
    return asBody ? in.exprReturn(root) : in.expr(root);
  }
}

Dynamic Built::evaluate(Interp& in, ExprId root, bool asBody) {
  tree->setRoot(root);
  auto program = std::make_shared<const Program>(tree, root);
  return InterpAccess::evaluate(in, std::move(program), root, asBody);
}

namespace {

// Evaluates EBinop(op, a, b) with the interpreter's own operator at the top.
Dynamic ownBinop(Interp& in, Op op, const Dynamic& a, const Dynamic& b) {
  Built built(a);
  ExprId l = built.read(a), r = built.read(b);
  ExprId node = built.tree->mkBinop(op, l, r, positionOf(a));
  // Entries can nest: a script's replacement may call an own entry while another is still being
  // evaluated. The outer mark is therefore saved here and put back by Reset.
  const Tree* outerTree = ownTree;
  ExprId outerNode = ownNode;
  ownTree = built.tree.get();
  ownNode = node;
  // Also runs when the evaluation throws. Being declared after built, it is destroyed first, so
  // the mark is moved off this tree before built lets go of it.
  struct Reset {
    const Tree* tree;
    ExprId node;
    ~Reset() {
      ownTree = tree;
      ownNode = node;
    }
  } reset{outerTree, outerNode};
  return built.evaluate(in, node, false);
}

// A table entry that calls back into its interpreter while it lives.
Dynamic tableEntry(Interp& in, std::function<Dynamic(Interp&, runtime::Args)> body) {
  std::weak_ptr<InterpLink> weak = in.link();
  return Dynamic(runtime::makeFunction(
      [weak, body = std::move(body)](runtime::Args args) -> Dynamic {
        auto link = weak.lock();
        if (!link || !link->interp) throw runtime::ScriptError("binops: the interpreter is gone");
        return body(*link->interp, args);
      },
      2, runtime::FunctionWork::Script));
}

// An operand the caller left out reads as null. The static value gives the returned reference
// something lasting to point to.
const Dynamic& argAt(runtime::Args args, std::size_t i) {
  static const Dynamic null;
  return i < args.size() ? args[i] : null;
}

}  // namespace

Dynamic InterpAccess::binops(Interp& in) {
  if (!in.binops_) {
    in.binops_ = runtime::make<BinopTable>();
    // binops_ must be set by now, because initOps returns at once when there is no table.
    initOps(in);
    // Every operator now meets the table: code is made on the general paths.
    in.generalPathsOnly_ = true;
  }
  return Dynamic(static_cast<runtime::Object*>(in.binops_.get()));
}

// Clearing first also drops replacements and entries added by assignOp. setOwn records each new
// entry so that isOwn can recognise it in replacedBinop.
void InterpAccess::initOps(Interp& in) {
  if (!in.binops_) return;
  in.binops_->clear();
  for (Op op : BinopTable::order()) {
    in.binops_->setOwn(op, tableEntry(in, [op](Interp& i, runtime::Args args) {
                         return ownBinop(i, op, argAt(args, 0), argAt(args, 1));
                       }));
  }
}

// Needs an existing table, and e must belong to the tree of the current context.
bool InterpAccess::replacedBinop(Interp& in, ExprId e, Dynamic& out) {
  const Tree& tree = in.ctx_->tree();
  // Example: with "+" replaced by a subtraction, the kept own entry called on 1 and the node 4 + 1
  // still adds at its root, but the inner "+" goes to the replacement and gives 3, so the result
  // is 4.
  if (&tree == ownTree && e == ownNode) return false;
  Op op = tree.op(e);
  Dynamic key(std::string(opText(op)));
  Dynamic entry = in.binops_->get(key);
  if (in.binops_->isOwn(op, entry)) return false;
  // A removed entry makes the operator invalid. raise can return when errors are resumed, so out
  // becomes null and true keeps the caller from applying the built-in operator.
  if (entry.isNull()) {
    in.raise(ErrorDef::make(ErrorKind::EInvalidOp, std::string(opText(op))));
    out = Dynamic();
    return true;
  }
  // The operands go over as nodes, not values, so the replacement decides whether, when and how
  // often each is evaluated.
  ExprValues values(tree);
  Dynamic args[2] = {values.expr(tree.left(e)), values.expr(tree.right(e))};
  out = in.call(Dynamic(), entry, runtime::Args(args, 2));
  return true;
}

// The table is made first if need be. The entry keeps its own copies of op and fop, and op is only
// looked up when the entry runs, in evalAssignOp.
void InterpAccess::assignOp(Interp& in, const std::string& op, const Dynamic& fop) {
  binops(in);
  in.binops_->set(Dynamic(op), tableEntry(in, [op, fop](Interp& i, runtime::Args args) {
                    return evalAssignOp(i, op, fop, argAt(args, 0), argAt(args, 1));
                  }));
}

// Builds a new map on each call, so changing it does not affect the interpreter; setDynamicFuncs
// does that.
Dynamic InterpAccess::dynamicFuncs(Interp& in) {
  auto map = runtime::make<runtime::haxe::ds::StringMap>();
  for (Symbol s : in.dynamicFuncs()) map->set(Dynamic(Names::text(s)), Dynamic(true));
  return Dynamic(map);
}

// Null empties the set, while a value that is no map throws before anything is cleared. Keys with
// a false value are left out: f => true, g => false keeps only f.
void InterpAccess::setDynamicFuncs(Interp& in, const Dynamic& names) {
  auto* map = names.as<runtime::haxe::IMap>();
  if (!names.isNull() && !map) throw runtime::ScriptError("Interp.dynamicFuncs: expected a map of names");
  in.dynamicFuncs().clear();
  if (!map) return;
  for (const Dynamic& key : map->keyList())
    if (map->get(key).truthy()) in.dynamicFuncs().insert(Names::intern(key.toString()));
}

// Covers the stack from base_ up, so with base_ 3 and 5 entries it gives two records. The old
// field is always null.
Dynamic InterpAccess::declared(Interp& in) {
  auto list = runtime::make<runtime::Array>();
  for (std::size_t i = in.base_; i < in.stack_.size(); ++i) {
    auto undo = runtime::make<runtime::Anon>();
    undo->setField("n", Dynamic(Names::text(in.stack_[i].sym)));
    undo->setField("old", Dynamic());
    list->push(Dynamic(undo));
  }
  return Dynamic(list);
}

// The length counts from base_, like the list from declared: with base_ 3, a length of 1 cuts the
// stack back to 4 entries.
void InterpAccess::restore(Interp& in, int length) {
  if (length < 0) throw runtime::ScriptError("Interp.restore: negative length");
  in.restoreTo(in.base_ + std::size_t(length));
}

// The copy is a separate map, but its values are the same objects as in the original.
Dynamic InterpAccess::duplicate(const Dynamic& locals) {
  auto* map = locals.as<runtime::haxe::IMap>();
  if (!map) throw runtime::ScriptError("Interp.duplicate: expected a map of locals, got " + locals.toString());
  return Dynamic(static_cast<runtime::Object*>(map->copy().get()));
}

Dynamic InterpAccess::setPsr(Interp& in, const Dynamic& parser) {
  in.parserValue_ = parser;
  return parser;
}

// Null detaches the host; any other value that is no ScriptHost throws before in.script changes.
Dynamic InterpAccess::setScr(Interp& in, const Dynamic& host) {
  runtime::Object* o = host.asObject();
  auto* script = dynamic_cast<ScriptHost*>(o);
  if (!host.isNull() && !script) throw runtime::ScriptError("Interp.setScr: not a script host: " + host.toString());
  in.script = script;
  return host;
}

// The null result is reached only when raise returns instead of throwing.
Dynamic InterpAccess::error(Interp& in, const Dynamic& kind) {
  in.raise(ExprReader::errorDef(kind));
  return Dynamic();
}

// Does not go through evaluate, so the program does not see the locals of a calling function,
// unlike a node given to expr.
Dynamic InterpAccess::execute(Interp& in, const Dynamic& program) {
  auto tree = ExprReader::read(program);
  return in.execute(std::make_shared<const Program>(tree, tree->root()));
}

Dynamic InterpAccess::expr(Interp& in, const Dynamic& e) {
  Built built(e);
  return built.evaluate(in, built.read(e), false);
}

Dynamic InterpAccess::exprReturn(Interp& in, const Dynamic& e) {
  Built built(e);
  return built.evaluate(in, built.read(e), true);
}

void InterpAccess::whileLoop(Interp& in, const Dynamic& cond, const Dynamic& body, bool doWhile) {
  Built built(cond);
  // Both parts are read into one tree, because the loop node refers to them by ids of that tree.
  ExprId c = built.read(cond), b = built.read(body);
  built.evaluate(in, built.tree->mkLoop(doWhile ? ExprKind::EDoWhile : ExprKind::EWhile, c, b, positionOf(cond)),
                 false);
}

void InterpAccess::forLoop(Interp& in, const std::string& name, const Dynamic& iterable, const Dynamic& body) {
  Built built(iterable);
  ExprId it = built.read(iterable), b = built.read(body);
  built.evaluate(in, built.tree->mkFor(built.tree->intern(name), it, b, positionOf(iterable)), false);
}

Dynamic InterpAccess::makeIterator(Interp& in, const Dynamic& v) {
  Dynamic it = in.makeIterator(v);
  // in.makeIterator hands an array back as it is, which has no hasNext or next for a script to
  // call, so its iterator is asked for.
  if (Interp::asArray(it)) return it.call("iterator", {});
  return it;
}

// Uses the built-in assignment at the root whatever the table holds for "=", while operators
// inside target and value still meet the table.
Dynamic InterpAccess::assign(Interp& in, const Dynamic& target, const Dynamic& value) {
  return ownBinop(in, Op::Assign, target, value);
}

Dynamic InterpAccess::evalAssignOp(Interp& in, const std::string& op, const Dynamic& fop, const Dynamic& target,
                                   const Dynamic& value) {
  // Checked before fop is looked at, so an unknown operator throws even when a function is given.
  Op compound = operatorOf(op, "evalAssignOp");
  if (fop.isNull()) return ownBinop(in, compound, target, value);
  // A function of its own: old value and operand in, the value to store out. The store
  // reads it from a global of a name no script can write.
  Dynamic args[2] = {expr(in, target), expr(in, value)};
  Dynamic v = in.call(Dynamic(), fop, runtime::Args(args, 2));
  static const Symbol kStored = Names::intern(" assignOp value");
  in.variables().put(kStored, v);
  // Removes the temporary global even if the store throws. Example: with w at 5, operand 2 and a
  // function that adds, v is 7, the store writes 7 to w, and the global is gone afterwards.
  struct Drop {
    Interp& in;
    ~Drop() { in.variables().erase(kStored); }
  } drop{in};
  Built built(target);
  ExprId t = built.read(target);
  Tree::Pos p = positionOf(target);
  ExprId stored = built.tree->mkIdent(built.tree->intern(Names::text(kStored)), false, p);
  return built.evaluate(in, built.tree->mkBinop(Op::Assign, t, stored, p), false);
}

// From n = 1, a postfix step of 1 returns 1 and leaves 2; a prefix step of -1 returns 0 and leaves
// 0.
Dynamic InterpAccess::increment(Interp& in, const Dynamic& e, bool prefix, int delta) {
  if (delta != 1 && delta != -1) throw runtime::ScriptError("Interp.increment: the step is 1 or -1");
  Built built(e);
  ExprId target = built.read(e);
  return built.evaluate(in, built.tree->mkUnop(delta > 0 ? Op::Incr : Op::Decr, prefix, target, positionOf(e)), false);
}

// With assign, a null left also receives the right value: c = null with right 8 returns 8 and
// leaves c at 8.
Dynamic InterpAccess::coalesce(Interp& in, const Dynamic& left, const Dynamic& right, bool assign) {
  Built built(left);
  ExprId l = built.read(left), r = built.read(right);
  return built.evaluate(in, built.tree->mkCoalesce(l, r, assign, positionOf(left)), false);
}

}  // namespace hscriptBase
