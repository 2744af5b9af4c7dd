/*
 * Stores a script's syntax as flat tables linked by integer ids and reads it back. Nearly all the
 * builders end in add, which appends one node and packs its position; fields that do not fit in
 * the two operands go first to the pool or the argument table, and the node keeps their offset.
 * The accessors decode by the same offsets, so a record's layout must change in its builder and
 * its readers together. Spans handed out point straight into the tables, so they must not be held
 * while more is being built.
 */
#include "hscriptBase/Tree.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

#include "runtime/WorkBudget.h"

namespace hscriptBase {

namespace {
// Layout of Expr::bits: flags in bits 0 to 2, this escape in bit 3, the line step in bits 4 to 6
// and the span in bits 7 to 15. The limits below are the largest values those fields hold, so
// shifts and limits must change together.
constexpr std::uint16_t kAside = 8;
constexpr int kLineShift = 4;
constexpr int kLineMax = 7;
constexpr int kSpanShift = 7;
constexpr int kSpanMax = 511;
constexpr int kLineChunk = 16;
}  // namespace

Tree::Tree() {
  nodes_.reserve(256);
  pool_.reserve(256);
}

NameId Tree::intern(std::string_view s) {
  // shrink drops the index but keeps the names, so the first intern after it rebuilds the index;
  // otherwise a known text would get a second id and ids could no longer be compared for equality.
  if (nameIndex_.empty() && !names_.empty())
    for (std::size_t i = 0; i < names_.size(); ++i) nameIndex_.emplace(std::string_view(names_[i]), NameId(i));
  auto it = nameIndex_.find(s);
  if (it != nameIndex_.end()) return it->second;
  names_.emplace_back(s);
  auto id = NameId(names_.size() - 1);
  // The key views the stored string, not the caller's s, which may not outlive the call. This
  // relies on names_ being a deque: appending to it never moves existing strings, so the views
  // stay valid.
  nameIndex_.emplace(std::string_view(names_.back()), id);
  return id;
}

ExprId Tree::add(ExprKind kind, std::uint8_t op, std::uint16_t flags, std::int32_t a, std::int32_t b, std::int32_t pmin,
                 std::int32_t pmax, std::int32_t line) {
  // The nodes of a text a script gives are the script's memory.
  runtime::WorkBudget::claim(sizeof(Expr));
  auto id = ExprId(nodes_.size());
  // Ids 0 to 15 share group 0 and id 16 opens group 1. The bases are pushed before the steps are
  // taken, so back() is this node's own group and a group's first node has steps of 0.
  if (id % kLineChunk == 0) {
    lineBase_.push_back(line);
    pminBase_.push_back(pmin);
  }
  // The differences are taken in 64 bits, so extreme 32-bit positions cannot overflow before the
  // range test.
  std::int64_t step = std::int64_t(line) - lineBase_.back();
  std::int64_t span = std::int64_t(pmax) - pmin;
  std::int64_t from = std::int64_t(pmin) - pminBase_.back();
  std::uint16_t bits = flags & 7;
  if (step >= 0 && step <= kLineMax && span >= 0 && span <= kSpanMax && from >= INT16_MIN && from <= INT16_MAX) {
    bits |= std::uint16_t(step << kLineShift) | std::uint16_t(span << kSpanShift);
    pminStep_.push_back(std::int16_t(from));
  } else {
    bits |= kAside;
    // Ids only grow, so appending keeps aside_ sorted by id, which the binary searches need.
    aside_.push_back({id, pmin, pmax, line});
    // A placeholder: pminStep_ is indexed by node id and needs one entry per node.
    pminStep_.push_back(0);
  }
  nodes_.push_back(Expr{kind, op, bits, a, b});
  return id;
}

void Tree::setFlags(ExprId id, std::uint16_t set, std::uint16_t clear) {
  Expr& e = nodes_[std::size_t(id)];
  // Both masks are cut to the three flag bits, so a caller cannot disturb the packed position. A
  // bit in both set and clear ends up set.
  e.bits = std::uint16_t((e.bits & ~(clear & 7u)) | (set & 7u));
}

void Tree::reposition(ExprId id, std::int32_t pmin, std::int32_t pmax, std::int32_t line) {
  Expr& e = nodes_[std::size_t(id)];
  // The group comes from the id, not from back() as in add, since the node may be in an earlier
  // group. The group's bases stay as they are even when its first node moves, because its other
  // nodes are measured from them.
  auto group = std::size_t(id / kLineChunk);
  std::int64_t step = std::int64_t(line) - lineBase_[group];
  std::int64_t span = std::int64_t(pmax) - pmin;
  std::int64_t from = std::int64_t(pmin) - pminBase_[group];
  // When the node already has an exact entry this finds it; otherwise it is the place where an
  // insertion keeps aside_ sorted.
  auto it = std::lower_bound(aside_.begin(), aside_.end(), id, [](const Aside& x, ExprId v) { return x.id < v; });
  bool hadAside = (e.bits & kAside) != 0;
  std::uint16_t flags = e.bits & 7;
  if (step >= 0 && step <= kLineMax && span >= 0 && span <= kSpanMax && from >= INT16_MIN && from <= INT16_MAX) {
    e.bits = flags | std::uint16_t(step << kLineShift) | std::uint16_t(span << kSpanShift);
    pminStep_[std::size_t(id)] = std::int16_t(from);
    // The entry goes once the packed form holds the position again, so an entry exists exactly
    // when kAside is set.
    if (hadAside) aside_.erase(it);
  } else {
    e.bits = flags | kAside;
    if (hadAside) {
      it->pmin = pmin;
      it->pmax = pmax;
      it->line = line;
    } else {
      aside_.insert(it, {id, pmin, pmax, line});
    }
  }
}

// Only for a node with kAside set: the search result is dereferenced without checking that it was
// found.
const Tree::Aside& Tree::asideOf(ExprId id) const {
  return *std::lower_bound(aside_.begin(), aside_.end(), id, [](const Aside& x, ExprId v) { return x.id < v; });
}

std::int32_t Tree::pmin(ExprId id) const {
  // An absent node (-1) reports position 0 rather than indexing the tables.
  if (id < 0) return 0;
  if (nodes_[std::size_t(id)].bits & kAside) return asideOf(id).pmin;
  return pminBase_[std::size_t(id / kLineChunk)] + pminStep_[std::size_t(id)];
}

std::int32_t Tree::pmax(ExprId id) const {
  if (id < 0) return 0;
  const Expr& e = nodes_[std::size_t(id)];
  if (e.bits & kAside) return asideOf(id).pmax;
  // The span fills the top bits, so the shift alone isolates it: bits of 1184 give 9, and pmin 205
  // gives 214.
  return pmin(id) + (e.bits >> kSpanShift);
}

std::int32_t Tree::line(ExprId id) const {
  const Expr& e = nodes_[std::size_t(id)];
  if (e.bits & kAside) return asideOf(id).line;
  return lineBase_[std::size_t(id / kLineChunk)] + ((e.bits >> kLineShift) & kLineMax);
}

// Writes the count before the items, as listAt expects; an empty list still gets an entry with
// count 0. The items must not be a span into pool_, because the first push may move its storage.
std::int32_t Tree::addList(std::span<const ExprId> items) {
  auto off = std::int32_t(pool_.size());
  pool_.push_back(std::int32_t(items.size()));
  pool_.insert(pool_.end(), items.begin(), items.end());
  return off;
}

std::int32_t Tree::addPool(std::initializer_list<std::int32_t> values) {
  auto off = std::int32_t(pool_.size());
  pool_.insert(pool_.end(), values.begin(), values.end());
  return off;
}

TypeId Tree::addType(CType t) {
  types_.push_back(std::move(t));
  return TypeId(types_.size() - 1);
}

std::int32_t Tree::addArgs(std::span<const FunctionArg> args) {
  auto first = std::int32_t(args_.size());
  args_.insert(args_.end(), args.begin(), args.end());
  return first;
}

std::int32_t Tree::addImport(ImportInfo info) {
  imports_.push_back(std::move(info));
  return std::int32_t(imports_.size() - 1);
}

ExprId Tree::mkConst(const Const& c, Pos p) {
  switch (c.kind) {
    case ConstKind::CInt:
      return add(ExprKind::EConst, std::uint8_t(c.kind), 0, c.i, 0, p.pmin, p.pmax, p.line);
    case ConstKind::CFloat: {
      // The double is split bit for bit over the two operands, low half in a and high half in b,
      // so the exact value survives. 1.0 is stored as a = 0 and b = 0x3FF00000.
      std::uint64_t bitsOf;
      std::memcpy(&bitsOf, &c.f, sizeof bitsOf);
      return add(ExprKind::EConst, std::uint8_t(c.kind), 0, std::int32_t(std::uint32_t(bitsOf)),
                 std::int32_t(std::uint32_t(bitsOf >> 32)), p.pmin, p.pmax, p.line);
    }
    case ConstKind::CString: {
      // b: 0 flag absent, 1 false, 2 true.
      std::int32_t flag = c.canInterpolate ? (*c.canInterpolate ? 2 : 1) : 0;
      return add(ExprKind::EConst, std::uint8_t(c.kind), 0, intern(c.s), flag, p.pmin, p.pmax, p.line);
    }
  }
  return kNoExpr;
}

Const Tree::constant(ExprId id) const {
  const Expr& e = node(id);
  switch (ConstKind(e.op)) {
    case ConstKind::CInt:
      return Const::makeInt(e.a);
    case ConstKind::CFloat: {
      // Each half passes through uint32 first. Widening a negative a directly would extend its
      // sign and fill the high half with ones.
      std::uint64_t bitsOf = std::uint64_t(std::uint32_t(e.a)) | (std::uint64_t(std::uint32_t(e.b)) << 32);
      double f;
      std::memcpy(&f, &bitsOf, sizeof f);
      return Const::makeFloat(f);
    }
    case ConstKind::CString: {
      std::optional<bool> flag;
      // A zero b leaves the optional empty, so an absent flag stays distinct from a written false
      // (1).
      if (e.b) flag = e.b == 2;
      return Const::makeString(text(e.a), flag);
    }
  }
  return {};
}

ExprId Tree::mkIdent(NameId name, bool isFinal, Pos p) {
  return add(ExprKind::EIdent, 0, isFinal ? kFlag : 0, name, 0, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkVar(bool isFinal, NameId name, TypeId type, ExprId value, Modifier m, bool accessors, NameId getter,
                   NameId setter, Pos p) {
  auto kind = isFinal ? ExprKind::EFinal : ExprKind::EVar;
  // The common variable, with no type and no accessors, needs no pool record and keeps its value
  // in b. Without kVarFull the readers take b as the value itself, not as an offset.
  if (type == kNoType && !accessors) return add(kind, m.encode(), 0, name, value, p.pmin, p.pmax, p.line);
  // Record order is type, value, accessors written, getter, setter; the var accessors read it at
  // offsets 0 to 4.
  auto off = addPool({type, value, accessors ? 1 : 0, getter, setter});
  return add(kind, m.encode(), kVarFull, name, off, p.pmin, p.pmax, p.line);
}

TypeId Tree::varType(ExprId id) const { return hasFlag(id, kVarFull) ? pool_[std::size_t(node(id).b)] : kNoType; }
ExprId Tree::varValue(ExprId id) const {
  return hasFlag(id, kVarFull) ? pool_[std::size_t(node(id).b) + 1] : node(id).b;
}
bool Tree::accessorsWritten(ExprId id) const {
  return hasFlag(id, kVarFull) && pool_[std::size_t(node(id).b) + 2] != 0;
}
NameId Tree::varGetter(ExprId id) const { return hasFlag(id, kVarFull) ? pool_[std::size_t(node(id).b) + 3] : kNoName; }
NameId Tree::varSetter(ExprId id) const { return hasFlag(id, kVarFull) ? pool_[std::size_t(node(id).b) + 4] : kNoName; }

ExprId Tree::mkUnary(ExprKind kind, ExprId e, Pos p) { return add(kind, 0, 0, e, 0, p.pmin, p.pmax, p.line); }

Tree::ListRef Tree::listRef(std::span<const ExprId> items) {
  if (items.empty()) return {-1, 0};
  if (items.size() == 1) return {items[0], kOneItem};
  return {addList(items), 0};
}

ExprId Tree::mkList(ExprKind kind, std::span<const ExprId> items, Pos p) {
  // These kinds read an empty or longer list through a but a single item through b, so the
  // one-item form puts -1 in a. mkCall and mkNew need a for another field and use b in both cases.
  ListRef l = listRef(items);
  if (l.flags & kOneItem) return add(kind, 0, kOneItem, -1, l.value, p.pmin, p.pmax, p.line);
  return add(kind, 0, 0, l.value, 0, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkField(ExprId e, NameId name, Pos p) {
  return add(ExprKind::EField, 0, 0, e, name, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkBinop(Op op, ExprId l, ExprId r, Pos p, std::uint16_t extraFlags) {
  return add(ExprKind::EBinop, std::uint8_t(op), extraFlags, l, r, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkUnop(Op op, bool prefix, ExprId e, Pos p) {
  return add(ExprKind::EUnop, std::uint8_t(op), prefix ? kFlag : 0, e, 0, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkCall(ExprId callee, std::span<const ExprId> args, Pos p) {
  ListRef l = listRef(args);
  return add(ExprKind::ECall, 0, l.flags, callee, l.value, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkIf(ExprKind kind, ExprId c, ExprId t, ExprId e, Pos p) {
  // Only EIf has the compact form, and thenOnly tests the kind as well, because flag value 1 means
  // other things on other nodes. A ternary always stores both branches in the pool.
  if (kind == ExprKind::EIf && e == kNoExpr) return add(kind, 0, kThenOnly, c, t, p.pmin, p.pmax, p.line);
  return add(kind, 0, 0, c, addPool({t, e}), p.pmin, p.pmax, p.line);
}

ExprId Tree::mkLoop(ExprKind kind, ExprId c, ExprId body, Pos p) {
  return add(kind, 0, 0, c, body, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkFor(NameId var, ExprId it, ExprId body, Pos p) {
  return add(ExprKind::EFor, 0, 0, addPool({var, it}), body, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkCoalesce(ExprId l, ExprId r, bool assign, Pos p) {
  return add(ExprKind::ECoalesce, 0, assign ? kFlag : 0, l, r, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkSimple(ExprKind kind, Pos p) { return add(kind, 0, 0, 0, 0, p.pmin, p.pmax, p.line); }

ExprId Tree::mkFunction(std::span<const FunctionArg> args, ExprId body, NameId name, TypeId ret, Modifier m,
                        bool dynamic, Pos p) {
  auto first = addArgs(args);
  // The arguments sit in args_ as one run, so the record needs only the first index and the count,
  // after the name and the return type.
  auto off = addPool({name, ret, first, std::int32_t(args.size())});
  return add(ExprKind::EFunction, m.encode(), dynamic ? kFlag : 0, body, off, p.pmin, p.pmax, p.line);
}

std::span<const FunctionArg> Tree::functionArgs(ExprId id) const {
  auto off = std::size_t(node(id).b);
  return {args_.data() + pool_[off + 2], std::size_t(pool_[off + 3])};
}

ExprId Tree::mkArray(ExprId e, ExprId index, Pos p) {
  return add(ExprKind::EArray, 0, 0, e, index, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkNew(NameId cls, std::span<const ExprId> args, Pos p) {
  ListRef l = listRef(args);
  return add(ExprKind::ENew, 0, l.flags, cls, l.value, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkTry(ExprId body, NameId var, TypeId type, ExprId catchBody, Pos p) {
  return add(ExprKind::ETry, 0, 0, body, addPool({var, type, catchBody}), p.pmin, p.pmax, p.line);
}

ExprId Tree::mkObject(std::span<const ObjectField> fields, Pos p) {
  // A count followed by name and value pairs: field 0 is at off + 1 and off + 2, field 1 at off +
  // 3 and off + 4.
  auto off = std::int32_t(pool_.size());
  pool_.push_back(std::int32_t(fields.size()));
  for (const auto& f : fields) {
    pool_.push_back(f.name);
    pool_.push_back(f.e);
  }
  return add(ExprKind::EObject, 0, 0, off, 0, p.pmin, p.pmax, p.line);
}

std::vector<ObjectField> Tree::objectFields(ExprId id) const {
  auto off = std::size_t(node(id).a);
  auto n = std::size_t(pool_[off]);
  std::vector<ObjectField> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back({pool_[off + 1 + 2 * i], pool_[off + 2 + 2 * i]});
  return out;
}

ExprId Tree::mkSwitch(ExprId subject, std::span<const std::pair<std::vector<ExprId>, ExprId>> cases, ExprId def,
                      Pos p) {
  std::vector<std::int32_t> valueLists;
  valueLists.reserve(cases.size());
  // The value lists go into the pool before the case record starts. Adding them while it is being
  // written would put them in its middle and break the fixed stride switchCases steps by.
  for (const auto& c : cases) valueLists.push_back(addList(c.first));
  auto off = std::int32_t(pool_.size());
  pool_.push_back(def);
  pool_.push_back(std::int32_t(cases.size()));
  for (std::size_t i = 0; i < cases.size(); ++i) {
    pool_.push_back(valueLists[i]);
    pool_.push_back(cases[i].second);
  }
  return add(ExprKind::ESwitch, 0, 0, subject, off, p.pmin, p.pmax, p.line);
}

std::vector<SwitchCase> Tree::switchCases(ExprId id) const {
  auto off = std::size_t(node(id).b);
  auto n = std::size_t(pool_[off + 1]);
  std::vector<SwitchCase> out;
  out.reserve(n);
  // Cases start after the default and the count, two slots apiece: case 1 has its list offset at
  // off + 4 and its body at off + 5. The values are views into the pool, not copies.
  for (std::size_t i = 0; i < n; ++i) out.push_back({listAt(pool_[off + 2 + 2 * i]), pool_[off + 3 + 2 * i]});
  return out;
}

ExprId Tree::mkImport(ExprKind kind, std::int32_t importIndex, NameId name, Pos p) {
  return add(kind, 0, 0, importIndex, name, p.pmin, p.pmax, p.line);
}

ExprId Tree::mkPackage(NameId name, Pos p) { return add(ExprKind::EPackage, 0, 0, name, 0, p.pmin, p.pmax, p.line); }

ExprId Tree::mkMeta(NameId name, bool hasArgs, std::span<const ExprId> args, ExprId e, Pos p) {
  // -1 marks a meta written without parentheses or arguments, while an empty argument list gets a
  // real offset with count 0; metaHasArgs tells them apart by the sign.
  auto list = hasArgs ? addList(args) : -1;
  return add(ExprKind::EMeta, 0, 0, name, addPool({list, e}), p.pmin, p.pmax, p.line);
}

ExprId Tree::mkCheckType(ExprId e, TypeId t, Pos p) {
  return add(ExprKind::ECheckType, 0, 0, e, t, p.pmin, p.pmax, p.line);
}

NameId Tree::name(ExprId id) const {
  const Expr& e = node(id);
  switch (e.kind) {
    case ExprKind::EIdent:
    case ExprKind::EVar:
    case ExprKind::EFinal:
    case ExprKind::ENew:
    case ExprKind::EMeta:
    case ExprKind::EPackage:
      return e.a;
    case ExprKind::EField:
    case ExprKind::EImport:
    case ExprKind::EUsing:
      return e.b;
    case ExprKind::EFor:
      // The builders put the name first in these pool records, so the operand is its offset; a
      // holds it for EFor and b for EFunction and ETry.
      return pool_[std::size_t(e.a)];
    case ExprKind::EFunction:
    case ExprKind::ETry:
      return pool_[std::size_t(e.b)];
    default:
      return kNoName;
  }
}

ExprId Tree::child(ExprId id) const {
  const Expr& e = node(id);
  // A meta keeps its name in a, so its expression is the second slot of the pool pair.
  if (e.kind == ExprKind::EMeta) return pool_[std::size_t(e.b) + 1];
  return e.a;
}

ExprId Tree::body(ExprId id) const {
  const Expr& e = node(id);
  switch (e.kind) {
    case ExprKind::EWhile:
    case ExprKind::EDoWhile:
    case ExprKind::EFor:
      return e.b;
    default:
      return e.a;  // EFunction, ETry
  }
}

void Tree::markLiteral(ExprId id) {
  // Inserting at the lower bound keeps literals_ ascending for the binary search in isLiteral, and
  // marking a node twice has no effect.
  auto it = std::lower_bound(literals_.begin(), literals_.end(), id);
  if (it == literals_.end() || *it != id) literals_.insert(it, id);
}

// Scans all pairs and keeps the order in which addRotation recorded them, which carries the
// nesting.
std::vector<ExprId> Tree::rotations(ExprId literal) const {
  std::vector<ExprId> out;
  for (const auto& [l, inserted] : rotations_)
    if (l == literal) out.push_back(inserted);
  return out;
}

bool Tree::isLiteral(ExprId id) const { return id >= 0 && std::binary_search(literals_.begin(), literals_.end(), id); }

void Tree::shrink() {
  nodes_.shrink_to_fit();
  lineBase_.shrink_to_fit();
  pminBase_.shrink_to_fit();
  pminStep_.shrink_to_fit();
  // Swapping with an empty map frees the bucket array too, which clear would not promise.
  std::unordered_map<std::string_view, NameId>().swap(nameIndex_);
  aside_.shrink_to_fit();
  pool_.shrink_to_fit();
  types_.shrink_to_fit();
  args_.shrink_to_fit();
  imports_.shrink_to_fit();
  literals_.shrink_to_fit();
  rotations_.shrink_to_fit();
}

// An estimate that counts capacity rather than size, so it shows what shrink gives back. Memory
// owned inside the types and imports is not included.
std::size_t Tree::memoryBytes() const {
  std::size_t bytes = nodes_.capacity() * sizeof(Expr) + lineBase_.capacity() * 4 + pminBase_.capacity() * 4 +
                      pminStep_.capacity() * 2 + aside_.capacity() * sizeof(Aside) + pool_.capacity() * 4 +
                      args_.capacity() * sizeof(FunctionArg) + types_.capacity() * sizeof(CType) +
                      imports_.capacity() * sizeof(ImportInfo) + literals_.capacity() * sizeof(ExprId) +
                      rotations_.capacity() * sizeof(std::pair<ExprId, ExprId>);
  // Texts of up to 15 characters are taken to live inside the string object; only longer ones add
  // their heap buffer.
  for (const auto& s : names_) bytes += sizeof(std::string) + (s.size() > 15 ? s.capacity() : 0);
  bytes += nameIndex_.size() * (sizeof(void*) * 2 + sizeof(std::string_view) + sizeof(NameId)) +
           nameIndex_.bucket_count() * sizeof(void*);
  return bytes;
}

}  // namespace hscriptBase
