#pragma once
// A parsed tree prepared for running: every name of the tree as an interned symbol, the
// value of every constant node, the declaration modifier of every node, and the cache
// slots of the name nodes that resolved to globals. Shared by the interpreter and every
// function value made from the tree.
#include <cstdint>
#include <memory>
#include <vector>

#include "hscriptBase/Names.h"
#include "hscriptBase/Tree.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

class Variables;

class Program {
 public:
  Program(std::shared_ptr<const Tree> tree, ExprId root);

  const Tree& tree() const { return *tree_; }
  ExprId root() const { return root_; }
  const std::string& origin() const { return tree_->origin(); }

  Symbol symbol(NameId n) const { return n < 0 ? kNoSymbol : names_[std::size_t(n)]; }
  // The symbol of a node's name (EIdent, EField, EVar, EFunction, EFor, ETry, ENew...).
  Symbol nodeSymbol(ExprId id) const { return nodeSym_[std::size_t(id)]; }
  const runtime::Dynamic& constant(ExprId id) const { return consts_[std::size_t(id)]; }
  // The encoded modifier (Modifier::encode) a node passes to the declaration it holds:
  // its own for EVar/EFinal, that of a block's first declaration, else 0.
  std::uint8_t declModifier(ExprId id) const { return id < 0 ? 0 : declMod_[std::size_t(id)]; }

  // Where a name node found its global last time.
  struct GlobalCache {
    std::uint64_t table = 0;
    void* slot = nullptr;
  };
  GlobalCache& globalCache(ExprId id) const { return caches_[std::size_t(id)]; }

 private:
  std::shared_ptr<const Tree> tree_;
  ExprId root_;
  std::vector<Symbol> names_;
  std::vector<Symbol> nodeSym_;
  std::vector<runtime::Dynamic> consts_;
  std::vector<std::uint8_t> declMod_;
  mutable std::vector<GlobalCache> caches_;
};

}  // namespace hscriptBase
