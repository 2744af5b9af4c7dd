/*
 * Turns script values that describe a syntax tree back into arena nodes by a recursive walk. A
 * node value passes through expr, which checks its shape and takes its position, then through
 * node, which picks a parameter layout from the enumeration index and reads the children before
 * the node itself is added. Type annotations take a similar path through type, and both share one
 * depth counter. Indices are cast straight to the C++ enums, so both orders have to agree, and
 * parameter positions have to match those ExprValues writes. A value of a rejected shape raises a
 * ScriptError.
 */
#include "hscriptBase/ExprReader.h"

#include <string>
#include <utility>

#include "hscriptBase/SyntaxEnums.h"
#include "runtime/Array.h"
#include "runtime/ClassValue.h"
#include "runtime/EnumType.h"
#include "runtime/ScriptError.h"

namespace hscriptBase {

namespace {

using runtime::Dynamic;

// Being noreturn, it can close a function whose other paths all return, as in node and constant.
// Null is spelled out here instead of going through toString. An operator text of "foo" yields
// "Expected an operator, got foo".
[[noreturn]] void refuse(const std::string& expected, const Dynamic& got) {
  throw runtime::ScriptError("Expected " + expected + ", got " + (got.isNull() ? "null" : got.toString()));
}

// A value that is no object gives null instead of an error, so the caller decides whether null
// means "not written" or has to be refused.
Dynamic fieldOf(const Dynamic& record, const char* name) {
  runtime::Object* o = record.asObject();
  return o ? o->getField(name) : Dynamic();
}

// The reference points into the value v holds, so v has to outlive it.
const runtime::EnumValue& enumValue(const runtime::EnumInfo* e, const Dynamic& v) {
  const runtime::EnumValue* ev = SyntaxEnums::valueOf(e, v);
  if (!ev) refuse("a value of " + e->name, v);
  return *ev;
}

// An enum value may carry fewer parameters than its kind reads; the missing tail then counts as
// null. The null is static because a reference to it is returned.
const Dynamic& param(const runtime::EnumValue& v, std::size_t i) {
  static const Dynamic null;
  return i < v.params.size() ? v.params[i] : null;
}

// The what text completes the message "Expected a list of ...". The result refers to the array
// inside v, so callers keep v alive while they loop over it.
runtime::ArrayBase& arrayOf(const Dynamic& v, const char* what) {
  auto* a = v.as<runtime::ArrayBase>();
  if (!a) refuse(std::string("a list of ") + what, v);
  return *a;
}

Op opOf(const Dynamic& v) {
  auto op = opFromText(v.toString());
  if (!op) refuse("an operator", v);
  return *op;
}

// Null means no modifier was written and gives an absent Modifier. A record whose f matches none
// of the five known texts is refused, so it can't pass silently as an absent one.
Modifier modifierOf(const Dynamic& v) {
  Modifier m;
  if (v.isNull()) return m;
  std::string f = fieldOf(v, "f").toString();
  for (auto k : {ModifierField::PrivateField, ModifierField::PublicField, ModifierField::InlineFunc,
                 ModifierField::InlineVar, ModifierField::InlineFinal})
    if (modifierFieldText(k) == f) m.f = k;
  if (!m.present()) refuse("a modifier record", v);
  // Exactly "public" counts as public; another text, such as "private", leaves the flag false.
  m.isPublic = fieldOf(v, "n").toString() == "public";
  return m;
}

// Keeps three states apart: null stays absent and does not become false, which Const needs for its
// interpolation flag.
std::optional<bool> optionalFlag(const Dynamic& v) {
  if (v.isNull()) return std::nullopt;
  return v.truthy();
}

// The dotted path an import value was found under: its class or enumeration name.
std::vector<std::string> importPath(const Dynamic& value, const std::string& name) {
  std::string dotted = name;
  if (auto* c = value.as<runtime::ClassValue>()) dotted = c->info()->name();
  if (auto* e = value.as<runtime::EnumType>()) dotted = e->info()->name;
  std::vector<std::string> path;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = dotted.find('.', start);
    // At the last piece dot is npos, so the count is huge and substr stops at the end of the text.
    // "a.b.C" gives "a", "b", "C". An empty text still gives one empty piece, so the path is never
    // empty and node may call back() on it.
    path.push_back(dotted.substr(start, dot - start));
    if (dot == std::string::npos) return path;
    start = dot + 1;
  }
}

}  // namespace

// Counts the nesting of expr and type calls for as long as one of them runs. Without the limit a
// record that holds itself would recurse until the stack ran out.
struct ExprReader::Depth {
  ExprReader& r;
  explicit Depth(ExprReader& reader) : r(reader) {
    if (++r.depth_ > kMaxDepth) {
      // The destructor doesn't run for an object whose constructor throws, so this level is taken
      // back here. The counter goes straight to zero, ready for a later read with the same reader.
      // With a limit of 2000, level 2000 is accepted and level 2001 throws.
      r.depth_ = 0;
      throw runtime::ScriptError("Syntax tree too deep (or holding itself)");
    }
  }
  ~Depth() {
    // While the error above unwinds, the outer guards find the counter at zero already; the test
    // keeps it from going negative.
    if (r.depth_ > 0) --r.depth_;
  }
};

// The reader lives only for this call, so its links from node ids to records are gone when the
// tree is returned. A caller that needs recordOf has to keep an ExprReader of its own. Null gives
// a tree whose root is kNoExpr.
std::shared_ptr<Tree> ExprReader::read(const Dynamic& v) {
  auto tree = std::make_shared<Tree>();
  takeOrigin(*tree, v);
  ExprReader reader(*tree);
  tree->setRoot(reader.expr(v));
  return tree;
}

void ExprReader::takeOrigin(Tree& tree, const Dynamic& v) {
  Dynamic origin = fieldOf(v, "origin");
  if (!origin.isNull()) tree.setOrigin(origin.toString());
}

NameId ExprReader::name(const Dynamic& v) { return v.isNull() ? kNoName : tree_.intern(v.toString()); }

// A null element stays in the list as kNoExpr, so positions and length match the script's array.
std::vector<ExprId> ExprReader::list(const Dynamic& v, const char* what) {
  runtime::ArrayBase& a = arrayOf(v, what);
  std::vector<ExprId> out;
  out.reserve(std::size_t(a.length()));
  for (int i = 0; i < a.length(); ++i) out.push_back(expr(a.at(i)));
  return out;
}

std::vector<FunctionArg> ExprReader::arguments(const Dynamic& v) {
  runtime::ArrayBase& a = arrayOf(v, "argument records");
  std::vector<FunctionArg> out;
  for (int i = 0; i < a.length(); ++i) {
    Dynamic arg = a.at(i);
    FunctionArg f;
    f.name = name(fieldOf(arg, "name"));
    Dynamic opt = fieldOf(arg, "opt");
    f.opt = !opt.isNull() && opt.truthy();
    f.t = type(fieldOf(arg, "t"));
    // Absent defaults and types come back as kNoExpr and kNoType, the same marks ExprValues tests
    // before it writes these fields.
    f.value = expr(fieldOf(arg, "value"));
    out.push_back(f);
  }
  return out;
}

std::vector<MetaEntry> ExprReader::metadata(const Dynamic& v) {
  std::vector<MetaEntry> out;
  if (v.isNull()) return out;
  runtime::ArrayBase& a = arrayOf(v, "metadata entries");
  for (int i = 0; i < a.length(); ++i) {
    MetaEntry m;
    m.name = fieldOf(a.at(i), "name").toString();
    Dynamic params = fieldOf(a.at(i), "params");
    // Remembers whether a parameter list was there at all, since a null list and an empty one both
    // leave params empty.
    m.hasParams = !params.isNull();
    if (m.hasParams) m.params = list(params, "expressions");
    out.push_back(std::move(m));
  }
  return out;
}

ExprId ExprReader::expr(const Dynamic& v) {
  if (v.isNull()) return kNoExpr;
  Depth guard(*this);
  ExprId id;
  if (auto* bare = SyntaxEnums::valueOf(SyntaxEnums::exprDef(), v)) {
    id = node(*bare, {0, 0, 1});
  } else {
    if (!v.asObject()) refuse("an expression record", v);
    const runtime::EnumValue& kind = enumValue(SyntaxEnums::exprDef(), fieldOf(v, "e"));
    id = node(kind, {fieldOf(v, "pmin").toInt(), fieldOf(v, "pmax").toInt(), fieldOf(v, "line").toInt()});
  }
  // Links the finished node to the very value it came from, so that ExprValues can hand back the
  // same object instead of a copy. A record reached twice is read in full twice, and each
  // resulting id leads to it.
  records_[id] = v;
  return id;
}

// The pointer leads into the map and stays valid while the reader lives and the entry is kept.
// Null values never get an entry, because expr returns before storing them.
const Dynamic* ExprReader::recordOf(ExprId id) const {
  auto it = records_.find(id);
  return it == records_.end() ? nullptr : &it->second;
}

// Children are read into locals before the call that adds their parent wherever two or more of
// them occur, because C++ leaves the evaluation order of function arguments open. This fixes the
// order in which children enter the tree, for instance left before right in a binary operation.
ExprId ExprReader::node(const runtime::EnumValue& kv, const Tree::Pos& p) {
  auto k = ExprKind(kv.index);
  auto at = [&kv](std::size_t i) -> const Dynamic& { return param(kv, i); };
  auto sub = [&](std::size_t i) { return expr(at(i)); };
  auto flag = [&](std::size_t i) { return !at(i).isNull() && at(i).truthy(); };
  switch (k) {
    case ExprKind::EConst:
      return tree_.mkConst(constant(at(0)), p);
    case ExprKind::EIdent:
      return tree_.mkIdent(name(at(0)), flag(1), p);
    case ExprKind::EVar:
    case ExprKind::EFinal: {
      bool isFinal = k == ExprKind::EFinal;
      TypeId t = type(at(1));
      ExprId value = sub(2);
      NameId getter = kNoName, setter = kNoName;
      // A final declaration has no accessor parameter, so parameter 4 is looked at for EVar alone.
      // Its array holds the getter name first, then the setter name.
      bool accessors = !isFinal && !at(4).isNull();
      if (accessors) {
        runtime::ArrayBase& pair = arrayOf(at(4), "two accessor names");
        getter = name(pair.at(0));
        setter = name(pair.at(1));
      }
      return tree_.mkVar(isFinal, name(at(0)), t, value, modifierOf(at(3)), accessors, getter, setter, p);
    }
    case ExprKind::EParent:
    case ExprKind::EThrow:
    case ExprKind::EReturn:
      return tree_.mkUnary(k, sub(0), p);
    case ExprKind::EBlock:
    case ExprKind::EArrayDecl:
      return tree_.mkList(k, list(at(0), "expressions"), p);
    case ExprKind::EField: {
      ExprId e = sub(0);
      return tree_.mkField(e, name(at(1)), p);
    }
    case ExprKind::EBinop: {
      Op op = opOf(at(0));
      ExprId l = sub(1);
      return tree_.mkBinop(op, l, sub(2), p);
    }
    case ExprKind::EUnop:
      return tree_.mkUnop(opOf(at(0)), flag(1), sub(2), p);
    case ExprKind::ECall: {
      ExprId callee = sub(0);
      return tree_.mkCall(callee, list(at(1), "arguments"), p);
    }
    case ExprKind::EIf:
    case ExprKind::ETernary: {
      ExprId c = sub(0), t = sub(1);
      return tree_.mkIf(k, c, t, sub(2), p);
    }
    case ExprKind::EWhile:
    case ExprKind::EDoWhile: {
      ExprId c = sub(0);
      return tree_.mkLoop(k, c, sub(1), p);
    }
    case ExprKind::EFor: {
      ExprId it = sub(1);
      return tree_.mkFor(name(at(0)), it, sub(2), p);
    }
    case ExprKind::ECoalesce: {
      ExprId l = sub(0);
      return tree_.mkCoalesce(l, sub(1), flag(2), p);
    }
    case ExprKind::EBreak:
    case ExprKind::EContinue:
      return tree_.mkSimple(k, p);
    case ExprKind::EFunction: {
      std::vector<FunctionArg> args = arguments(at(0));
      ExprId body = sub(1);
      NameId n = name(at(2));
      TypeId ret = type(at(3));
      // The mark is a record of the form {v: true}; a null parameter or a false v means it was not
      // written.
      bool dynamicMark = !at(5).isNull() && fieldOf(at(5), "v").truthy();
      return tree_.mkFunction(args, body, n, ret, modifierOf(at(4)), dynamicMark, p);
    }
    case ExprKind::EArray: {
      ExprId e = sub(0);
      return tree_.mkArray(e, sub(1), p);
    }
    case ExprKind::ENew:
      return tree_.mkNew(name(at(0)), list(at(1), "arguments"), p);
    case ExprKind::ETry: {
      ExprId body = sub(0);
      TypeId t = type(at(2));
      return tree_.mkTry(body, name(at(1)), t, sub(3), p);
    }
    case ExprKind::EObject: {
      runtime::ArrayBase& a = arrayOf(at(0), "field records");
      std::vector<ObjectField> fields;
      for (int i = 0; i < a.length(); ++i) {
        NameId n = name(fieldOf(a.at(i), "name"));
        // A braced list is evaluated left to right, and the name is read beforehand anyway, so
        // names and values are taken in field order.
        fields.push_back({n, expr(fieldOf(a.at(i), "e"))});
      }
      return tree_.mkObject(fields, p);
    }
    case ExprKind::ESwitch: {
      ExprId subject = sub(0);
      runtime::ArrayBase& a = arrayOf(at(1), "case records");
      std::vector<std::pair<std::vector<ExprId>, ExprId>> cases;
      for (int i = 0; i < a.length(); ++i) {
        std::vector<ExprId> values = list(fieldOf(a.at(i), "values"), "case values");
        cases.emplace_back(std::move(values), expr(fieldOf(a.at(i), "expr")));
      }
      return tree_.mkSwitch(subject, cases, sub(2), p);
    }
    case ExprKind::EUsing:
    case ExprKind::EImport: {
      ImportInfo info;
      info.value = at(0);
      std::string n = at(1).isNull() ? std::string() : at(1).toString();
      // The path comes from the class or enumeration itself when the value is one, and from the
      // written name otherwise.
      info.path = importPath(info.value, n);
      for (const std::string& piece : info.path) info.classPath += (info.classPath.empty() ? "" : ".") + piece;
      std::string last = info.path.back();
      // A name that differs from the last path piece is an alias. For the path a.b.C, the name "C"
      // leaves alias unset, while "D" is stored as the alias.
      if (!n.empty() && n != last) info.alias = n;
      return tree_.mkImport(k, tree_.addImport(std::move(info)), name(at(1)), p);
    }
    case ExprKind::EPackage:
      return tree_.mkPackage(name(at(0)), p);
    case ExprKind::EMeta: {
      // Null arguments and an empty argument list are different: the flag is false for the first
      // and true for the second, though args is empty in both.
      bool hasArgs = !at(1).isNull();
      std::vector<ExprId> args = hasArgs ? list(at(1), "expressions") : std::vector<ExprId>();
      return tree_.mkMeta(name(at(0)), hasArgs, args, sub(2), p);
    }
    case ExprKind::ECheckType: {
      ExprId e = sub(0);
      TypeId t = type(at(1));
      // Elsewhere a null type means "no annotation"; a type check makes no sense without one, so
      // null is refused here.
      if (t == kNoType) refuse("a type", at(1));
      return tree_.mkCheckType(e, t, p);
    }
  }
  // Reached only when the index matches no case above, as the cases all return.
  refuse("an expression kind", Dynamic());
}

// The type is built in a local and added last, so the types nested in it are already in the tree
// and their ids are known. Each nested call counts towards the same depth limit as expressions.
TypeId ExprReader::type(const Dynamic& v) {
  if (v.isNull()) return kNoType;
  Depth guard(*this);
  const runtime::EnumValue& kv = enumValue(SyntaxEnums::ctype(), v);
  CType t;
  t.kind = CTypeKind(kv.index);
  auto at = [&kv](std::size_t i) -> const Dynamic& { return param(kv, i); };
  auto typeList = [this](const Dynamic& list) {
    runtime::ArrayBase& a = arrayOf(list, "types");
    std::vector<TypeId> out;
    for (int i = 0; i < a.length(); ++i) out.push_back(type(a.at(i)));
    return out;
  };
  switch (t.kind) {
    case CTypeKind::CTPath:
      t.path = runtime::ArrayBase::collect(at(0), &Dynamic::toString);
      if (!at(0).as<runtime::ArrayBase>()) refuse("a list of path names", at(0));
      t.hasParams = !at(1).isNull();
      if (t.hasParams) t.params = typeList(at(1));
      break;
    case CTypeKind::CTFun:
      t.params = typeList(at(0));
      t.t = type(at(1));
      break;
    case CTypeKind::CTAnon: {
      runtime::ArrayBase& a = arrayOf(at(0), "field records");
      for (int i = 0; i < a.length(); ++i) {
        CTypeField f;
        f.name = fieldOf(a.at(i), "name").toString();
        f.t = type(fieldOf(a.at(i), "t"));
        Dynamic meta = fieldOf(a.at(i), "meta");
        // metadata turns null into an empty list, so this flag is what tells missing metadata from
        // an empty list.
        f.hasMeta = !meta.isNull();
        f.meta = metadata(meta);
        t.fields.push_back(std::move(f));
      }
      break;
    }
    case CTypeKind::CTParent:
    case CTypeKind::CTOpt:
      t.t = type(at(0));
      break;
    case CTypeKind::CTNamed:
      t.name = at(0).toString();
      t.t = type(at(1));
      break;
  }
  return tree_.addType(std::move(t));
}

Const ExprReader::constant(const Dynamic& v) {
  const runtime::EnumValue& c = enumValue(SyntaxEnums::constant(), v);
  switch (ConstKind(c.index)) {
    case ConstKind::CInt:
      return Const::makeInt(param(c, 0).toInt());
    case ConstKind::CFloat:
      return Const::makeFloat(param(c, 0).toFloat());
    case ConstKind::CString:
      // A string constant without text reads as an empty string, while its flag may stay absent.
      return Const::makeString(param(c, 0).isNull() ? std::string() : param(c, 0).toString(),
                               optionalFlag(param(c, 1)));
  }
  refuse("a constant", v);
}

Token ExprReader::token(const Dynamic& v) {
  const runtime::EnumValue& t = enumValue(SyntaxEnums::token(), v);
  auto kind = TokenKind(t.index);
  switch (kind) {
    case TokenKind::TConst:
      return Token::constant(constant(param(t, 0)));
    case TokenKind::TOp:
      return Token::oper(opOf(param(t, 0)));
    case TokenKind::TId:
    case TokenKind::TMeta:
    case TokenKind::TPrepro: {
      // Identifier, metadata and preprocessor tokens all carry one text, so they are built alike
      // and then given their real kind.
      Token out = Token::ident(param(t, 0).toString());
      out.kind = kind;
      return out;
    }
    default:
      return Token::simple(kind);
  }
}

// Missing texts become empty strings, which also lets kinds without fields go through the general
// make call at the end. The third text of EUnmatchingType is the exception: null stays absent
// there.
ErrorDef ExprReader::errorDef(const Dynamic& v) {
  const runtime::EnumValue& e = enumValue(SyntaxEnums::errorDef(), v);
  auto kind = ErrorKind(e.index);
  auto text = [&e](std::size_t i) { return param(e, i).isNull() ? std::string() : param(e, i).toString(); };
  if (kind == ErrorKind::EInvalidChar) return ErrorDef::invalidChar(param(e, 0).toInt());
  if (kind == ErrorKind::EUnmatchingType)
    return ErrorDef::unmatchingType(text(0), text(1),
                                    param(e, 2).isNull() ? std::nullopt : std::optional<std::string>(text(2)));
  if (kind == ErrorKind::EUnexistingField) return ErrorDef::unexistingField(text(0), text(1));
  return ErrorDef::make(kind, text(0));
}

}  // namespace hscriptBase
