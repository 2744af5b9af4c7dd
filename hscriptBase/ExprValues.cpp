/*
 * Builds the script-visible form of a syntax tree: nodes become records around enum values, and
 * types, constants, tokens, errors and module declarations become enum values. The walk starts at
 * expr, which wraps the result of kind in a position record, and kind calls back into expr, list
 * and type for the parts. Absent ids turn into null on the way. The parameter order of each enum
 * value is a contract with ExprReader, which reads the same positions back, so a change on one
 * side needs the same change on the other.
 */
#include "hscriptBase/ExprValues.h"

#include <string>
#include <utility>

#include "hscriptBase/ExprReader.h"
#include "hscriptBase/SyntaxEnums.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"

namespace hscriptBase {

namespace {

using runtime::Dynamic;
using Fields = std::vector<std::pair<runtime::String, Dynamic>>;

// Field order in the list is the order handed to the object; the braces at the call sites are
// moved in, not copied again.
Dynamic record(Fields fields) { return Dynamic(runtime::make<runtime::Anon>(std::move(fields))); }

Dynamic strings(const std::vector<std::string>& items) { return Dynamic(runtime::Array::from(items)); }

// The C++ enum value is used directly as the constructor index, so ExprKind must keep the order of
// the script enumeration. Kinds without fields, such as EBreak, use the empty default.
Dynamic exprKind(ExprKind k, std::vector<Dynamic> params = {}) {
  return SyntaxEnums::make(SyntaxEnums::exprDef(), int(k), std::move(params));
}

Dynamic typeKind(CTypeKind k, std::vector<Dynamic> params) {
  return SyntaxEnums::make(SyntaxEnums::ctype(), int(k), std::move(params));
}

// The modifier record {f, n, v: true} of a declaration, null when none was written.
Dynamic modifierRecord(Modifier m) {
  // The reader refuses a record without a known f, so an absent modifier has to be null and not a
  // record with an empty field.
  if (!m.present()) return Dynamic();
  return record({{"f", Dynamic(modifierFieldText(m.f))},
                 {"n", Dynamic(m.isPublic ? "public" : "private")},
                 {"v", Dynamic(true)}});
}

Dynamic optionalText(const std::optional<std::string>& s) { return s ? Dynamic(*s) : Dynamic(); }

}  // namespace

// Converts the whole subtree, since kind calls back here for each child. Nothing is cached: asking
// twice for a node without a known record builds two separate records.
Dynamic ExprValues::expr(ExprId e) const {
  if (e == kNoExpr) return Dynamic();
  // A node that was read from a script value gives back that same value, so its identity and any
  // extra fields survive. Its children are then not visited, as the stored value already contains
  // them.
  if (known_)
    if (const Dynamic* v = known_->recordOf(e)) return *v;
  return record({{"e", kind(e)},
                 {"pmin", Dynamic(tree_.pmin(e))},
                 {"pmax", Dynamic(tree_.pmax(e))},
                 {"origin", Dynamic(tree_.origin())},
                 {"line", Dynamic(tree_.line(e))}});
}

// Null stands for a missing name, for example a function without one, and ExprReader turns it back
// into kNoName.
Dynamic ExprValues::name(NameId n) const { return n == kNoName ? Dynamic() : Dynamic(tree_.text(n)); }

// Takes expression ids only. TypeId is the same integer type, so a list of type ids would compile
// here but be read as nodes; those go through typeList. An absent id becomes a null element and
// keeps its place.
Dynamic ExprValues::list(std::span<const std::int32_t> items) const {
  auto out = runtime::make<runtime::Array>();
  out->items.reserve(items.size());
  for (ExprId item : items) out->items.push_back(expr(item));
  return Dynamic(out);
}

// The name field is written even when it is null, unlike the optional fields.
Dynamic ExprValues::arguments(std::span<const FunctionArg> args) const {
  auto out = runtime::make<runtime::Array>();
  for (const FunctionArg& a : args) {
    // opt, t and value are present only when written.
    Fields f{{"name", name(a.name)}};
    if (a.opt) f.emplace_back("opt", Dynamic(true));
    if (a.t != kNoType) f.emplace_back("t", type(a.t));
    if (a.value != kNoExpr) f.emplace_back("value", expr(a.value));
    out->items.push_back(record(std::move(f)));
  }
  return Dynamic(out);
}

// Each case lists its parameters in the order ExprReader::node reads them by position. The switch
// has no default, which lets a compiler warn when a new kind is not handled.
Dynamic ExprValues::kind(ExprId e) const {
  const Tree& t = tree_;
  ExprKind k = t.kind(e);
  switch (k) {
    case ExprKind::EConst:
      return exprKind(k, {constant(t.constant(e))});
    case ExprKind::EIdent:
      // The flag is true or null, never false; the reader takes null as false.
      return exprKind(k, {name(t.name(e)), t.identFinal(e) ? Dynamic(true) : Dynamic()});
    case ExprKind::EVar: {
      Dynamic accessors;
      if (t.varHasAccessors(e)) {
        auto pair = runtime::make<runtime::Array>();
        // Both places are filled even if one accessor name is absent, so the getter stays at index
        // 0 and the setter at index 1.
        pair->items = {name(t.varGetter(e)), name(t.varSetter(e))};
        accessors = Dynamic(pair);
      }
      return exprKind(
          k, {name(t.name(e)), type(t.varType(e)), expr(t.varValue(e)), modifierRecord(t.modifier(e)), accessors});
    }
    // One parameter fewer than EVar: a final declaration has no accessors, and the reader doesn't
    // look for them either.
    case ExprKind::EFinal:
      return exprKind(k, {name(t.name(e)), type(t.varType(e)), expr(t.varValue(e)), modifierRecord(t.modifier(e))});
    case ExprKind::EParent:
    case ExprKind::EThrow:
    case ExprKind::EReturn:
      return exprKind(k, {expr(t.child(e))});
    case ExprKind::EBlock:
    case ExprKind::EArrayDecl:
      return exprKind(k, {list(t.items(e))});
    case ExprKind::EField:
      return exprKind(k, {expr(t.child(e)), name(t.name(e))});
    case ExprKind::EBinop:
      // Operators travel as their text, not as an index, and opFromText turns them back, so the
      // order of Op is not visible to scripts here.
      return exprKind(k, {Dynamic(opText(t.op(e))), expr(t.left(e)), expr(t.right(e))});
    case ExprKind::EUnop:
      return exprKind(k, {Dynamic(opText(t.op(e))), Dynamic(t.unopPrefix(e)), expr(t.child(e))});
    case ExprKind::ECall:
      return exprKind(k, {expr(t.child(e)), list(t.items(e))});
    case ExprKind::EIf:
    case ExprKind::ETernary:
      return exprKind(k, {expr(t.cond(e)), expr(t.thenBranch(e)), expr(t.elseBranch(e))});
    case ExprKind::EWhile:
    case ExprKind::EDoWhile:
      return exprKind(k, {expr(t.cond(e)), expr(t.body(e))});
    case ExprKind::EFor:
      return exprKind(k, {name(t.name(e)), expr(t.iterated(e)), expr(t.body(e))});
    case ExprKind::ECoalesce:
      return exprKind(k, {expr(t.left(e)), expr(t.right(e)), Dynamic(t.coalesceAssign(e))});
    case ExprKind::EBreak:
    case ExprKind::EContinue:
      return exprKind(k);
    case ExprKind::EFunction:
      // The last parameter is a {v: true} record when the function carries the dynamic mark and
      // null otherwise; the reader tests v in it.
      return exprKind(
          k, {arguments(t.functionArgs(e)), expr(t.body(e)), name(t.name(e)), type(t.functionRet(e)),
              modifierRecord(t.modifier(e)), t.functionDynamic(e) ? record({{"v", Dynamic(true)}}) : Dynamic()});
    case ExprKind::EArray:
      return exprKind(k, {expr(t.left(e)), expr(t.right(e))});
    case ExprKind::ENew:
      return exprKind(k, {name(t.name(e)), list(t.items(e))});
    case ExprKind::ETry:
      return exprKind(k, {expr(t.body(e)), name(t.name(e)), type(t.tryType(e)), expr(t.catchBody(e))});
    case ExprKind::EObject: {
      auto fields = runtime::make<runtime::Array>();
      for (const ObjectField& f : t.objectFields(e))
        fields->items.push_back(record({{"name", name(f.name)}, {"e", expr(f.e)}}));
      return exprKind(k, {Dynamic(fields)});
    }
    case ExprKind::ESwitch: {
      auto cases = runtime::make<runtime::Array>();
      for (const SwitchCase& c : t.switchCases(e))
        cases->items.push_back(record({{"values", list(c.values)}, {"expr", expr(c.expr)}}));
      // A switch without a default branch has null in the third place, because expr maps kNoExpr
      // to null.
      return exprKind(k, {expr(t.cond(e)), Dynamic(cases), expr(t.switchDefault(e))});
    }
    case ExprKind::EUsing:
      // The imported value is passed on as it was stored. The path, class path and alias are not
      // written, since the reader works them out again from the value and the name.
      return exprKind(k, {t.importInfo(e).value, name(t.name(e))});
    case ExprKind::EImport:
      // Has one place more than EUsing, always null here; the reader looks at the first two only.
      return exprKind(k, {t.importInfo(e).value, name(t.name(e)), Dynamic()});
    case ExprKind::EPackage:
      return exprKind(k, {name(t.name(e))});
    case ExprKind::EMeta:
      // Null arguments mean none were written, while an empty array means an empty list was, so
      // the flag decides and not the length.
      return exprKind(k, {name(t.name(e)), t.metaHasArgs(e) ? list(t.items(e)) : Dynamic(), expr(t.child(e))});
    case ExprKind::ECheckType:
      return exprKind(k, {expr(t.child(e)), type(t.checkType(e))});
  }
  return Dynamic();
}

// Separate from list because these ids index the tree's types, not its nodes.
Dynamic ExprValues::typeList(const std::vector<TypeId>& types) const {
  auto out = runtime::make<runtime::Array>();
  for (TypeId t : types) out->items.push_back(type(t));
  return Dynamic(out);
}

Dynamic ExprValues::metadata(const std::vector<MetaEntry>& meta) const {
  auto out = runtime::make<runtime::Array>();
  for (const MetaEntry& m : meta)
    out->items.push_back(record({{"name", Dynamic(m.name)}, {"params", m.hasParams ? list(m.params) : Dynamic()}}));
  return Dynamic(out);
}

// Nested types are converted by recursion, and kNoType becomes null, which is how an absent
// annotation appears in declarations and arguments.
Dynamic ExprValues::type(TypeId id) const {
  if (id == kNoType) return Dynamic();
  const CType& t = tree_.type(id);
  switch (t.kind) {
    case CTypeKind::CTPath:
      // A path without parameters gets null, one with an empty parameter list gets an empty array;
      // hasParams carries the difference back on reading.
      return typeKind(t.kind, {strings(t.path), t.hasParams ? typeList(t.params) : Dynamic()});
    case CTypeKind::CTFun:
      return typeKind(t.kind, {typeList(t.params), type(t.t)});
    case CTypeKind::CTAnon: {
      auto fields = runtime::make<runtime::Array>();
      for (const CTypeField& f : t.fields)
        fields->items.push_back(
            record({{"name", Dynamic(f.name)}, {"t", type(f.t)}, {"meta", f.hasMeta ? metadata(f.meta) : Dynamic()}}));
      return typeKind(t.kind, {Dynamic(fields)});
    }
    case CTypeKind::CTParent:
    case CTypeKind::CTOpt:
      return typeKind(t.kind, {type(t.t)});
    case CTypeKind::CTNamed:
      return typeKind(t.kind, {Dynamic(t.name), type(t.t)});
  }
  return Dynamic();
}

// Indices 0, 1 and 2 follow the order of ConstKind, to which ExprReader::constant casts them back.
// No tree is needed, so tokens can use it too.
Dynamic ExprValues::constant(const Const& c) {
  const runtime::EnumInfo* e = SyntaxEnums::constant();
  switch (c.kind) {
    case ConstKind::CInt:
      return SyntaxEnums::make(e, 0, {Dynamic(c.i)});
    case ConstKind::CFloat:
      return SyntaxEnums::make(e, 1, {Dynamic(c.f)});
    case ConstKind::CString:
      // The flag keeps three states: true, false, or null when it was never set.
      return SyntaxEnums::make(e, 2, {Dynamic(c.s), c.canInterpolate ? Dynamic(*c.canInterpolate) : Dynamic()});
  }
  return Dynamic();
}

Dynamic ExprValues::token(const Token& t) {
  const runtime::EnumInfo* e = SyntaxEnums::token();
  int index = int(t.kind);
  switch (t.kind) {
    case TokenKind::TConst:
      // The token's literal is wrapped as a constant value of its own, so a token holds an enum
      // value inside an enum value.
      return SyntaxEnums::make(e, index, {constant(t.toConst())});
    case TokenKind::TOp:
      return SyntaxEnums::make(e, index, {Dynamic(opText(t.op))});
    case TokenKind::TId:
    case TokenKind::TMeta:
    case TokenKind::TPrepro:
      return SyntaxEnums::make(e, index, {Dynamic(t.s)});
    default:
      return SyntaxEnums::make(e, index);
  }
}

Dynamic ExprValues::errorDef(const ErrorDef& d) {
  const runtime::EnumInfo* e = SyntaxEnums::errorDef();
  int index = int(d.kind);
  // The number of fields picks the shape, so kinds with the same count share a case. A kind with
  // three fields may have null as its last one.
  switch (errorKindFieldCount(d.kind)) {
    case 0:
      return SyntaxEnums::make(e, index);
    case 2:
      return SyntaxEnums::make(e, index, {Dynamic(d.a), Dynamic(d.b)});
    case 3:
      return SyntaxEnums::make(e, index, {Dynamic(d.a), Dynamic(d.b), optionalText(d.c)});
    default:
      // One-field errors carry a text, except EInvalidChar, whose field is the character code as a
      // number.
      return SyntaxEnums::make(e, index, {d.kind == ErrorKind::EInvalidChar ? Dynamic(d.code) : Dynamic(d.a)});
  }
}

Dynamic ExprValues::field(const FieldDecl& f) const {
  const runtime::EnumInfo* access = SyntaxEnums::fieldAccess();
  auto words = runtime::make<runtime::Array>();
  // Access words keep their written order and any repeats; each is an enum value indexed by
  // FieldAccess, whose order must therefore match the script enumeration.
  for (FieldAccess a : f.access) words->items.push_back(SyntaxEnums::make(access, int(a)));
  Dynamic kind;
  // Index 0 is a function and index 1 a variable. Everything that is not KFunction takes the
  // variable layout, where missing accessors, type or value become null.
  if (f.kind == FieldKindTag::KFunction) {
    kind = SyntaxEnums::make(SyntaxEnums::fieldKind(), 0,
                             {record({{"args", arguments(f.args)}, {"expr", expr(f.expr)}, {"ret", type(f.ret)}})});
  } else {
    kind = SyntaxEnums::make(SyntaxEnums::fieldKind(), 1,
                             {record({{"get", optionalText(f.get)},
                                      {"set", optionalText(f.set)},
                                      {"type", type(f.type)},
                                      {"expr", expr(f.expr)}})});
  }
  return record({{"name", Dynamic(f.name)}, {"meta", metadata(f.meta)}, {"access", Dynamic(words)}, {"kind", kind}});
}

// Indices are written as literals, 0 to 3, and have to match the order of the script enumeration.
// Ids inside d are looked up in this object's tree, so d must belong to it.
Dynamic ExprValues::declaration(const ModuleDecl& d) const {
  const runtime::EnumInfo* e = SyntaxEnums::moduleDecl();
  switch (d.kind) {
    case ModuleDeclKind::DPackage:
      return SyntaxEnums::make(e, 0, {strings(d.path)});
    case ModuleDeclKind::DImport:
      // The last parameter is always null; the flag before it carries the everything mark.
      return SyntaxEnums::make(e, 1, {strings(d.path), Dynamic(d.everything), Dynamic()});
    case ModuleDeclKind::DClass: {
      auto fields = runtime::make<runtime::Array>();
      for (const FieldDecl& f : d.fields) fields->items.push_back(field(f));
      // Type parameters are read and dropped by the module reader: the list stays empty.
      return SyntaxEnums::make(e, 2,
                               {record({{"name", Dynamic(d.name)},
                                        {"meta", metadata(d.meta)},
                                        {"params", Dynamic(runtime::make<runtime::Array>())},
                                        {"extend", type(d.extend)},
                                        {"implement", typeList(d.implement)},
                                        {"fields", Dynamic(fields)},
                                        {"isPrivate", Dynamic(d.isPrivate)},
                                        {"isExtern", Dynamic(d.isExtern)}})});
    }
    case ModuleDeclKind::DTypedef:
      return SyntaxEnums::make(e, 3,
                               {record({{"name", Dynamic(d.name)},
                                        {"meta", metadata(d.meta)},
                                        {"params", Dynamic(runtime::make<runtime::Array>())},
                                        {"isPrivate", Dynamic(d.isPrivate)},
                                        {"t", type(d.t)}})});
  }
  return Dynamic();
}

// The declarations of a module share one tree, so a single converter serves them all. The tree
// pointer is dereferenced at once and must not be null. A module without declarations gives an
// empty array.
Dynamic ExprValues::module(const Module& m) {
  ExprValues values(*m.tree);
  auto out = runtime::make<runtime::Array>();
  for (const ModuleDecl& d : m.decls) out->items.push_back(values.declaration(d));
  return Dynamic(out);
}

}  // namespace hscriptBase
