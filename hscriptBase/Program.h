#pragma once
// A parsed tree prepared for running: every name of the tree as an interned symbol, the
// value of every constant node, the declaration modifier of every node, and the cache
// slots of the name nodes that resolved to globals. Shared by the interpreter and every
// function value made from the tree.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hscriptBase/Names.h"
#include "hscriptBase/Tree.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

class Interp;
class Variables;

class Program {
 public:
  Program(std::shared_ptr<const Tree> tree, ExprId root);

  const Tree& tree() const { return *tree_; }
  ExprId root() const { return root_; }
  const std::string& origin() const { return tree_->origin(); }

  Symbol symbol(NameId n) const { return n < 0 ? kNoSymbol : names_[std::size_t(n)]; }
  // The symbol of a node's name (EIdent, EField, EVar, EFunction, EFor, ETry, ENew...).
  Symbol nodeSymbol(ExprId id) const { return steps_[std::size_t(id)].sym; }
  // Its text (empty for nodes without a name).
  std::string_view nodeText(ExprId id) const { return texts_[std::size_t(id)]; }
  const runtime::Dynamic& constant(ExprId id) const { return consts_[std::size_t(id)]; }
  // The encoded modifier (Modifier::encode) a node passes to the declaration it holds:
  // its own for EVar/EFinal, that of a block's first declaration, else 0.
  std::uint8_t declModifier(ExprId id) const { return id < 0 ? 0 : steps_[std::size_t(id)].mod; }

  // What the interpreter's hot paths read of a node, decoded once so that a step does
  // not go through the tree's accessors and look through parentheses every time:
  //   EBlock         c: its statements, as a list (see list())
  //   EBinop         a, b: the operands inside any parentheses
  //   EUnop          a: the operand; kPrefix
  //   EIf, ETernary  a: the condition inside any parentheses; b, c: the branches
  //   ECall          a: the callee as written; b: the callee inside any parentheses;
  //                  c: the arguments, as a list
  //   EParent        a: the node inside all parentheses, or itself when they hold a
  //                  declaration (whose modifier they pass on)
  //   EReturn, EField, EThrow, EMeta, ECheckType   a: the child
  //   EWhile, EDoWhile  a: the condition; b: the body
  //   EArray         a: the container; b: the index
  //   ESwitch        a: the subject; b: the default (or none); c: the cases, as a list
  //                  of (count of values, the values, the body) runs
  // The leaf bits say which of a and b are constants or names. kArith marks arithmetic
  // made only of number constants, names, fields of names and + - * / % (parentheses
  // looked through; a field counts only when it is a plain structure's or an engine
  // object's plain data member):
  // reading it has no effect, so it can be worked out on plain numbers and, should a
  // name not hold a number, worked out again by the general rules.
  struct Step {
    static constexpr std::uint8_t kAConst = 1, kAName = 2, kBConst = 4, kBName = 8, kPrefix = 16, kArith = 32;
    ExprKind kind;
    std::uint8_t op;
    std::uint8_t leaves;
    std::uint8_t mod;
    ExprId a;
    ExprId b;
    ExprId c;
    Symbol sym;
  };
  const Step* steps() const { return steps_.data(); }
  // A list of a Step: its length, then its items.
  const std::int32_t* lists() const { return lists_.data(); }
  const runtime::Dynamic* constants() const { return consts_.data(); }

  // Where a name node found its global last time (a field node: the place of its field
  // in the structure it read last, and the member it read on an engine object of class
  // `owner`, found under the registry's generation `generation`; `key`, the name's
  // shared string, which structures made by literals use as the field's key).
  struct GlobalCache {
    std::uint64_t table = 0;
    void* slot = nullptr;
    const void* owner = nullptr;
    unsigned generation = 0;
    const runtime::String* key = nullptr;
  };
  GlobalCache& globalCache(ExprId id) const { return caches_[std::size_t(id)]; }

  // Code the compiler made of a node (see Compiler), kept here once made, for every
  // function value of a body and every later evaluation of the node. One node has code of
  // several uses (a function's body, the top level, a node evaluated alone or as a body,
  // an assignment to it) in each mode (the usual paths, or the general ones only).
  using Compiled = std::function<runtime::Dynamic(Interp&)>;
  enum class Use : std::uint8_t { Body, TopLevel, Value, AsBody, AssignTo };
  struct CodeKey {
    ExprId node;
    std::uint8_t outer;  // the modifier the enclosing construct passes
    Use use;
    bool general;
    std::uint64_t packed() const {
      return std::uint64_t(std::uint32_t(node)) | std::uint64_t(outer) << 32 | std::uint64_t(use) << 40 |
             std::uint64_t(general) << 48;
    }
  };
  const Compiled* compiled(CodeKey key) const {
    auto it = compiled_.find(key.packed());
    return it == compiled_.end() ? nullptr : it->second.get();
  }
  const Compiled* keepCompiled(CodeKey key, Compiled code) const {
    auto& slot = compiled_[key.packed()];
    slot = std::make_unique<Compiled>(std::move(code));
    return slot.get();
  }

 private:
  std::int32_t addList(std::span<const std::int32_t> items);
  // The steps are made in three passes: each node's own step, then which are arithmetic
  // (which needs every step), then the modifiers blocks pass on.
  void fillStep(ExprId id);
  void markArithmetic();
  void passBlockModifiers();

  std::shared_ptr<const Tree> tree_;
  ExprId root_;
  std::vector<Symbol> names_;
  std::vector<Step> steps_;
  std::vector<std::string_view> texts_;  // Names' texts, which never move
  std::vector<std::int32_t> lists_;
  std::vector<runtime::Dynamic> consts_;
  mutable std::vector<GlobalCache> caches_;
  mutable std::unordered_map<std::uint64_t, std::unique_ptr<Compiled>> compiled_;
};

}  // namespace hscriptBase
