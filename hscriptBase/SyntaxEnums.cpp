/*
 * Declares the syntax enumerations in the runtime registry under their "hscriptBase." names and
 * hands out their descriptions. Each accessor declares its enumeration on the first call and keeps
 * the pointer in a function-local static, so later calls return the same one. A static initializer
 * calls all eight accessors, so the names are registered at start-up even if no C++ code asks for
 * them. make and valueOf build and recognise values by these pointers.
 */
#include "hscriptBase/SyntaxEnums.h"

#include <string>
#include <vector>

#include "hscriptBase/CType.h"
#include "hscriptBase/Error.h"
#include "hscriptBase/Expr.h"
#include "runtime/Registry.h"

namespace hscriptBase {

namespace {

using Ctors = std::vector<runtime::EnumInfo::Constructor>;

// In each entry the first number counts the constructor's fields and the second, where given, how
// many at the end may be left out: {"CString", 2, 1} takes one or two arguments.
const runtime::EnumInfo* declare(const char* name, Ctors ctors) {
  runtime::EnumInfo* e = runtime::Registry::instance().declareEnum(name, std::move(ctors));
  runtime::Registry::instance().touch();
  return e;
}

// Trailing node fields that may be left out when a kind is called directly
// (EIdent("x"), EVar("v", null, e), EReturn()).
int optionalExprFields(ExprKind k) {
  // Fields can be dropped from the end only: EVar("v", null, e) still passes null for the type to
  // reach the value behind it.
  switch (k) {
    case ExprKind::EIdent:
    case ExprKind::EFinal:
    case ExprKind::EIf:
    case ExprKind::ECoalesce:
    case ExprKind::EReturn:
    case ExprKind::ESwitch:
    case ExprKind::EImport:
    case ExprKind::EPackage:
      return 1;
    case ExprKind::EVar:
    case ExprKind::EFunction:
      return 4;
    default:
      return 0;
  }
}

// It goes through the accessors instead of calling declare itself, so an enumeration that another
// static initializer asked for earlier is not declared a second time.
const bool registered = [] {
  SyntaxEnums::exprDef();
  SyntaxEnums::errorDef();
  SyntaxEnums::token();
  SyntaxEnums::constant();
  SyntaxEnums::ctype();
  SyntaxEnums::fieldAccess();
  SyntaxEnums::moduleDecl();
  SyntaxEnums::fieldKind();
  return true;
}();

}  // namespace

const runtime::EnumInfo* SyntaxEnums::exprDef() {
  static const runtime::EnumInfo* e = [] {
    Ctors c;
    // Filled in the order of ExprKind's numbers, so a constructor's place in the list equals the
    // number of its node kind.
    for (int i = 0; i < kExprKindCount; ++i) {
      auto k = ExprKind(i);
      c.push_back({std::string(exprKindName(k)), exprKindFieldCount(k), optionalExprFields(k)});
    }
    return declare("hscriptBase.ExprDef", std::move(c));
  }();
  return e;
}

const runtime::EnumInfo* SyntaxEnums::errorDef() {
  static const runtime::EnumInfo* e = [] {
    Ctors c;
    for (int i = 0; i < kErrorKindCount; ++i) {
      auto k = ErrorKind(i);
      c.push_back({std::string(errorKindName(k)), errorKindFieldCount(k), k == ErrorKind::EUnmatchingType ? 1 : 0});
    }
    return declare("hscriptBase.ErrorDef", std::move(c));
  }();
  return e;
}

const runtime::EnumInfo* SyntaxEnums::token() {
  // The entries stand in the order of TokenKind, so a token kind's number is also its
  // constructor's place; a kind added to one must go to the same place in the other.
  static const runtime::EnumInfo* e = declare("hscriptBase.Token", {{"TEof"},
                                                                    {"TConst", 1},
                                                                    {"TId", 1},
                                                                    {"TOp", 1},
                                                                    {"TPOpen"},
                                                                    {"TPClose"},
                                                                    {"TBrOpen"},
                                                                    {"TBrClose"},
                                                                    {"TDot"},
                                                                    {"TComma"},
                                                                    {"TStatement"},
                                                                    {"TEol"},
                                                                    {"TBkOpen"},
                                                                    {"TBkClose"},
                                                                    {"TQuestion"},
                                                                    {"TDoubleDot"},
                                                                    {"TMeta", 1},
                                                                    {"TPrepro", 1}});
  return e;
}

const runtime::EnumInfo* SyntaxEnums::constant() {
  static const runtime::EnumInfo* e = declare("hscriptBase.Const", {{"CInt", 1}, {"CFloat", 1}, {"CString", 2, 1}});
  return e;
}

const runtime::EnumInfo* SyntaxEnums::ctype() {
  static const runtime::EnumInfo* e =
      declare("hscriptBase.CType",
              {{"CTPath", 2, 1}, {"CTFun", 2}, {"CTAnon", 1}, {"CTParent", 1}, {"CTOpt", 1}, {"CTNamed", 2}});
  return e;
}

const runtime::EnumInfo* SyntaxEnums::fieldAccess() {
  static const runtime::EnumInfo* e = [] {
    Ctors c;
    // The words are listed by hand, and their order here fixes the constructors' places.
    for (auto a : {FieldAccess::APublic, FieldAccess::APrivate, FieldAccess::AInline, FieldAccess::AOverride,
                   FieldAccess::AStatic, FieldAccess::AMacro})
      c.push_back({std::string(fieldAccessName(a))});
    return declare("hscriptBase.FieldAccess", std::move(c));
  }();
  return e;
}

const runtime::EnumInfo* SyntaxEnums::moduleDecl() {
  static const runtime::EnumInfo* e =
      declare("hscriptBase.ModuleDecl", {{"DPackage", 1}, {"DImport", 3, 1}, {"DClass", 1}, {"DTypedef", 1}});
  return e;
}

const runtime::EnumInfo* SyntaxEnums::fieldKind() {
  static const runtime::EnumInfo* e = declare("hscriptBase.FieldKind", {{"KFunction", 1}, {"KVar", 1}});
  return e;
}

// params are moved into the new value; index is passed on without a check here.
runtime::Dynamic SyntaxEnums::make(const runtime::EnumInfo* e, int index, std::vector<runtime::Dynamic> params) {
  return runtime::Dynamic(runtime::EnumType::of(e)->make(index, std::move(params)));
}

// Comparing pointers is enough because each accessor keeps one description. A value that is no
// enum value, or one of another enumeration, gives null.
const runtime::EnumValue* SyntaxEnums::valueOf(const runtime::EnumInfo* e, const runtime::Dynamic& v) {
  auto* ev = v.as<runtime::EnumValue>();
  return ev && ev->type == e ? ev : nullptr;
}

}  // namespace hscriptBase
