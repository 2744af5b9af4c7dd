#pragma once
// The syntax tree of one script: a flat arena of 12-byte nodes addressed by index, with
// side tables for lists, texts, type annotations, function arguments and imports.
//
// Each node carries its kind, up to two operands (a, b) and a small per-kind byte (op).
// Kinds with more fields keep them in the integer pool; the accessors below decode every
// kind, so callers never depend on the layout. Positions (pmin, pmax inclusive, 0-based)
// and the line (from 1) are only read for messages, so they are kept apart and compactly:
// pmin as a 16-bit step from the first node of its group of 16, pmax as a span from pmin
// and the line as a small step from the group's line, with an exact side table for the
// rare nodes that do not fit.
//
// Fields by kind, in the order the language defines them (all ids are -1 when absent):
//   EConst(constant)                         constant(id)
//   EIdent(name, final)                      name(id), identFinal(id)
//   EVar(name, type, value, modifier, acc)   name, varType, varValue, modifier, varGetter/Setter
//   EFinal(name, type, value, modifier)      name, varType, varValue, modifier
//   EParent(e) / EThrow(e) / EReturn(e?)     child(id)
//   EBlock(list) / EArrayDecl(list)          items(id)
//   EField(e, name)                          child(id), name(id)
//   EBinop(op, l, r)                         op(id), left(id), right(id)
//   EUnop(op, prefix, e)                     op(id), unopPrefix(id), child(id)
//   ECall(callee, args)                      child(id), items(id)
//   EIf(cond, then, else?)                   cond(id), thenBranch(id), elseBranch(id)
//   EWhile / EDoWhile(cond, body)            cond(id), body(id)
//   EFor(var, iterated, body)                name(id), iterated(id), body(id)
//   ECoalesce(l, r, assign)                  left(id), right(id), coalesceAssign(id)
//   EBreak / EContinue                       no fields
//   EFunction(args, body, name?, ret?, modifier?, dynamic?)
//                                            functionArgs(id), body(id), name(id), functionRet(id),
//                                            modifier(id), functionDynamic(id)
//   EArray(e, index)                         left(id), right(id)
//   ENew(class, args)                        name(id), items(id)
//   ETry(body, var, type?, catchBody)        body(id), name(id), tryType(id), catchBody(id)
//   EObject(fields)                          objectFields(id)
//   ETernary(cond, then, else)               cond(id), thenBranch(id), elseBranch(id)
//   ESwitch(subject, cases, default?)        cond(id), switchCases(id), switchDefault(id)
//   EUsing / EImport(value, name, null)      importInfo(id), name(id)
//   EPackage(name?)                          name(id)
//   EMeta(name, args?, e)                    name(id), metaHasArgs(id), items(id), child(id)
//   ECheckType(e, type)                      child(id), checkType(id)

#include <cstdint>
#include <cstring>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hscriptBase/CType.h"
#include "hscriptBase/Expr.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

struct Expr {
  ExprKind kind;
  std::uint8_t op;     // Op, ConstKind or modifier code, by kind
  std::uint16_t bits;  // flags, position escape, line step, span
  std::int32_t a;
  std::int32_t b;
};
static_assert(sizeof(Expr) == 12);

// One function argument: ?name : t = value.
struct FunctionArg {
  NameId name = kNoName;
  bool opt = false;
  TypeId t = kNoType;
  ExprId value = kNoExpr;
};

// An import statement as written and as resolved.
struct ImportInfo {
  std::vector<std::string> path;  // the written path, without the star
  bool star = false;
  std::string alias;              // empty when no "as"
  std::string classPath;          // the class part of the path, dotted
  std::vector<std::string> rest;  // member names after the class
  runtime::Dynamic value;         // what the resolver found (null when nothing)
};

struct ObjectField {
  NameId name;
  ExprId e;
};

struct SwitchCase {
  std::span<const std::int32_t> values;
  ExprId expr;
};

class Tree {
 public:
  // Node flags (bits 0..2 of Expr::bits).
  static constexpr std::uint16_t kFlag = 1;         // final / prefix / assign / dynamic / simple
  static constexpr std::uint16_t kInterp = 2;       // a "+" made by string interpolation
  static constexpr std::uint16_t kInterpFirst = 4;  // the first "+" of one interpolated string
  static constexpr std::uint16_t kVarFull = 2;      // EVar/EFinal: fields kept in the pool
  static constexpr std::uint16_t kCompr = 1;        // EBlock: made from an array comprehension
  static constexpr std::uint16_t kArrow = 2;        // EFunction: read from an arrow (x -> v); copied as kInterp
  // Compact forms (the accessors hide them): a list of one item (EBlock, EArrayDecl,
  // ECall, ENew) keeps the item in b instead of the pool, and an empty one has no pool
  // entry; an if without else keeps its branch in b.
  static constexpr std::uint16_t kOneItem = 2;
  static constexpr std::uint16_t kThenOnly = 1;  // EIf

  Tree();

  // The node parseString returned (a statement, or the block of all of them).
  ExprId root() const { return root_; }
  void setRoot(ExprId id) { root_ = id; }

  const std::string& origin() const { return origin_; }
  void setOrigin(std::string o) { origin_ = std::move(o); }

  std::size_t size() const { return nodes_.size(); }
  const Expr& node(ExprId id) const { return nodes_[std::size_t(id)]; }
  ExprKind kind(ExprId id) const { return nodes_[std::size_t(id)].kind; }
  std::int32_t pmin(ExprId id) const;
  std::int32_t pmax(ExprId id) const;
  std::int32_t line(ExprId id) const;
  bool hasFlag(ExprId id, std::uint16_t f) const { return (nodes_[std::size_t(id)].bits & f) != 0; }

  // Texts.
  NameId intern(std::string_view s);
  const std::string& text(NameId n) const { return names_[std::size_t(n)]; }
  std::size_t nameCount() const { return names_.size(); }

  // Builders (used by the parser and the tree tools).
  ExprId add(ExprKind kind, std::uint8_t op, std::uint16_t flags, std::int32_t a, std::int32_t b, std::int32_t pmin,
             std::int32_t pmax, std::int32_t line);
  std::int32_t addList(std::span<const ExprId> items);  // pool offset of [n, items...]
  std::int32_t addPool(std::initializer_list<std::int32_t> values);
  TypeId addType(CType t);
  std::int32_t addArgs(std::span<const FunctionArg> args);  // first index into args
  std::int32_t addImport(ImportInfo info);
  ImportInfo& importAt(std::int32_t index) { return imports_[std::size_t(index)]; }
  const ImportInfo& importAt(std::int32_t index) const { return imports_[std::size_t(index)]; }
  CType& typeAt(TypeId t) { return types_[std::size_t(t)]; }

  // In-place edits for the parser's operator rebalancing: the node is rebuilt around a new
  // first operand (EBinop left, ETernary condition, EUnop operand) with a new span.
  void setFirst(ExprId id, std::int32_t a) { nodes_[std::size_t(id)].a = a; }
  void setFlags(ExprId id, std::uint16_t set, std::uint16_t clear);
  void reposition(ExprId id, std::int32_t pmin, std::int32_t pmax, std::int32_t line);

  // Convenience builders for every kind, in kind order. Position arguments last.
  struct Pos {
    std::int32_t pmin, pmax, line;
  };
  ExprId mkConst(const Const& c, Pos p);
  ExprId mkIdent(NameId name, bool isFinal, Pos p);
  ExprId mkVar(bool isFinal, NameId name, TypeId type, ExprId value, Modifier m, bool accessors, NameId getter,
               NameId setter, Pos p);
  ExprId mkUnary(ExprKind kind, ExprId e, Pos p);                      // EParent, EThrow, EReturn
  ExprId mkList(ExprKind kind, std::span<const ExprId> items, Pos p);  // EBlock, EArrayDecl
  ExprId mkField(ExprId e, NameId name, Pos p);
  ExprId mkBinop(Op op, ExprId l, ExprId r, Pos p, std::uint16_t extraFlags = 0);
  ExprId mkUnop(Op op, bool prefix, ExprId e, Pos p);
  ExprId mkCall(ExprId callee, std::span<const ExprId> args, Pos p);
  ExprId mkIf(ExprKind kind, ExprId cond, ExprId thenE, ExprId elseE, Pos p);  // EIf, ETernary
  ExprId mkLoop(ExprKind kind, ExprId cond, ExprId body, Pos p);               // EWhile, EDoWhile
  ExprId mkFor(NameId var, ExprId it, ExprId body, Pos p);
  ExprId mkCoalesce(ExprId l, ExprId r, bool assign, Pos p);
  ExprId mkSimple(ExprKind kind, Pos p);  // EBreak, EContinue
  ExprId mkFunction(std::span<const FunctionArg> args, ExprId body, NameId name, TypeId ret, Modifier m, bool dynamic,
                    Pos p);
  ExprId mkArray(ExprId e, ExprId index, Pos p);
  ExprId mkNew(NameId cls, std::span<const ExprId> args, Pos p);
  ExprId mkTry(ExprId body, NameId var, TypeId type, ExprId catchBody, Pos p);
  ExprId mkObject(std::span<const ObjectField> fields, Pos p);
  ExprId mkSwitch(ExprId subject, std::span<const std::pair<std::vector<ExprId>, ExprId>> cases, ExprId def, Pos p);
  ExprId mkImport(ExprKind kind, std::int32_t importIndex, NameId name, Pos p);  // EImport, EUsing
  ExprId mkPackage(NameId name, Pos p);
  ExprId mkMeta(NameId name, bool hasArgs, std::span<const ExprId> args, ExprId e, Pos p);
  ExprId mkCheckType(ExprId e, TypeId t, Pos p);

  // Accessors (see the table at the top).
  Const constant(ExprId id) const;
  Op op(ExprId id) const { return Op(node(id).op); }
  NameId name(ExprId id) const;
  bool identFinal(ExprId id) const { return hasFlag(id, kFlag); }
  TypeId varType(ExprId id) const;
  ExprId varValue(ExprId id) const;
  NameId varGetter(ExprId id) const;
  NameId varSetter(ExprId id) const;
  bool varHasAccessors(ExprId id) const { return accessorsWritten(id); }
  Modifier modifier(ExprId id) const { return Modifier::decode(node(id).op); }
  ExprId child(ExprId id) const;
  ExprId left(ExprId id) const { return node(id).a; }
  ExprId right(ExprId id) const { return node(id).b; }
  bool unopPrefix(ExprId id) const { return hasFlag(id, kFlag); }
  bool coalesceAssign(ExprId id) const { return hasFlag(id, kFlag); }
  std::span<const std::int32_t> items(ExprId id) const {
    const Expr& e = node(id);
    switch (e.kind) {
      case ExprKind::EBlock:
      case ExprKind::EArrayDecl:
        return e.bits & kOneItem ? std::span<const std::int32_t>(&e.b, 1) : listAt(e.a);
      case ExprKind::ECall:
      case ExprKind::ENew:
        return e.bits & kOneItem ? std::span<const std::int32_t>(&e.b, 1) : listAt(e.b);
      case ExprKind::EMeta:
        return listAt(pool_[std::size_t(e.b)]);
      default:
        return {};
    }
  }
  ExprId cond(ExprId id) const { return node(id).a; }
  ExprId thenBranch(ExprId id) const { return thenOnly(id) ? node(id).b : pool_[std::size_t(node(id).b)]; }
  ExprId elseBranch(ExprId id) const { return thenOnly(id) ? kNoExpr : pool_[std::size_t(node(id).b) + 1]; }
  ExprId body(ExprId id) const;
  ExprId iterated(ExprId id) const { return pool_[std::size_t(node(id).a) + 1]; }
  std::span<const FunctionArg> functionArgs(ExprId id) const;
  TypeId functionRet(ExprId id) const { return pool_[std::size_t(node(id).b) + 1]; }
  bool functionDynamic(ExprId id) const { return hasFlag(id, kFlag); }
  bool functionArrow(ExprId id) const { return hasFlag(id, kArrow); }
  TypeId tryType(ExprId id) const { return pool_[std::size_t(node(id).b) + 1]; }
  ExprId catchBody(ExprId id) const { return pool_[std::size_t(node(id).b) + 2]; }
  std::vector<ObjectField> objectFields(ExprId id) const;
  std::vector<SwitchCase> switchCases(ExprId id) const;
  ExprId switchDefault(ExprId id) const { return pool_[std::size_t(node(id).b)]; }
  const ImportInfo& importInfo(ExprId id) const { return imports_[std::size_t(node(id).a)]; }
  bool metaHasArgs(ExprId id) const { return pool_[std::size_t(node(id).b)] >= 0; }
  TypeId checkType(ExprId id) const { return node(id).b; }

  const CType& type(TypeId t) const { return types_[std::size_t(t)]; }
  std::size_t typeCount() const { return types_.size(); }

  // Nodes that are the whole value of one quoted string literal with `$` parts (the
  // outermost "+" of its chain, or the one part it held), so the printer can write them
  // back as a literal. An operator written before the literal may be rebalanced into it
  // (2 * 'a$b' is (2 * "a") + b): the node made for that operator is recorded with the
  // literal, outermost last, so that the literal can still be written back.
  void markLiteral(ExprId id);
  bool isLiteral(ExprId id) const;
  void addRotation(ExprId literal, ExprId inserted) { rotations_.push_back({literal, inserted}); }
  std::vector<ExprId> rotations(ExprId literal) const;

  // Gives back the spare capacity of the tables once the tree is complete.
  void shrink();

  // Bytes held by the tree (nodes, pool, side tables, texts); for the memory figure.
  std::size_t memoryBytes() const;

 private:
  bool accessorsWritten(ExprId id) const;
  bool thenOnly(ExprId id) const { return kind(id) == ExprKind::EIf && hasFlag(id, kThenOnly); }
  // The list operand of a list kind: -1 (empty), the one item (flagged kOneItem), or a
  // pool list.
  struct ListRef {
    std::int32_t value;
    std::uint16_t flags;
  };
  ListRef listRef(std::span<const ExprId> items);
  std::span<const std::int32_t> listAt(std::int32_t offset) const {
    if (offset < 0) return {};
    auto n = std::size_t(pool_[std::size_t(offset)]);
    return {pool_.data() + offset + 1, n};
  }

  struct Aside {
    ExprId id;
    std::int32_t pmin;
    std::int32_t pmax;
    std::int32_t line;
  };
  const Aside& asideOf(ExprId id) const;

  ExprId root_ = kNoExpr;
  std::string origin_ = "hscript";
  std::vector<Expr> nodes_;
  std::vector<std::int32_t> lineBase_;  // line of every 16th node
  std::vector<std::int32_t> pminBase_;  // pmin of every 16th node
  std::vector<std::int16_t> pminStep_;  // pmin of each node from its group's
  std::vector<Aside> aside_;            // exact positions of nodes that do not fit, by id
  std::vector<std::int32_t> pool_;
  std::deque<std::string> names_;
  std::unordered_map<std::string_view, NameId> nameIndex_;  // emptied by shrink, rebuilt on use
  std::vector<CType> types_;
  std::vector<FunctionArg> args_;
  std::vector<ImportInfo> imports_;
  std::vector<ExprId> literals_;                      // ascending
  std::vector<std::pair<ExprId, ExprId>> rotations_;  // literal, node rebalanced into it
};

}  // namespace hscriptBase
