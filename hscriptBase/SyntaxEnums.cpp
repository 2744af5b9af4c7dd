#include "hscriptBase/SyntaxEnums.h"

#include <string>
#include <vector>

#include "hscriptBase/CType.h"
#include "hscriptBase/Error.h"
#include "hscriptBase/Expr.h"
#include "runtime/Array.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"

namespace hscriptBase {

namespace {

using Ctors = std::vector<runtime::EnumInfo::Constructor>;
using runtime::Dynamic;

// What each field of a constructor holds, one letter a field: s text, b flag, i integer,
// f number, l list, L list of texts, e node record, C constant, T type, a anything. Null
// goes for every kind but C.
const std::vector<std::string_view>& fieldKinds(const runtime::EnumInfo& e);

[[noreturn]] void badField(const runtime::EnumInfo& e, int index, std::size_t field, const char* expected,
                           const Dynamic& v) {
  throw runtime::ScriptError(e.name + "." + e.constructors[std::size_t(index)].name + ": field " +
                             std::to_string(field + 1) + " must be " + expected + ", got " + v.toString());
}

void convertFields(const runtime::EnumInfo& e, int index, std::vector<Dynamic>& params) {
  std::string_view kinds = fieldKinds(e)[std::size_t(index)];
  for (std::size_t i = 0; i < params.size() && i < kinds.size(); ++i) {
    Dynamic& v = params[i];
    char k = kinds[i];
    if (v.isNull() && k != 'C') continue;
    switch (k) {
      case 's':
        if (!v.isString()) v = Dynamic(v.toString());
        break;
      case 'b':
        v = Dynamic(v.truthy());
        break;
      case 'i':
      case 'f':
        if (!v.isNumber()) badField(e, index, i, "a number", v);
        if (k == 'i') v = Dynamic(v.toInt());
        break;
      case 'l':
      case 'L': {
        auto* list = v.as<runtime::ArrayBase>();
        if (!list) badField(e, index, i, "a list", v);
        bool texts = true;
        for (int j = 0; k == 'L' && j < list->length(); ++j) texts = texts && list->at(j).isString();
        if (!texts) v = Dynamic(runtime::Array::from(runtime::ArrayBase::collect(v, &Dynamic::toString)));
        break;
      }
      case 'e':
        if (!v.asObject() || v.as<runtime::ArrayBase>()) badField(e, index, i, "an expression record", v);
        break;
      case 'C':
        if (!SyntaxEnums::valueOf(SyntaxEnums::constant(), v)) badField(e, index, i, "a hscriptBase.Const", v);
        break;
      case 'T':
        if (!SyntaxEnums::valueOf(SyntaxEnums::ctype(), v)) badField(e, index, i, "a hscriptBase.CType", v);
        break;
      default:
        break;
    }
  }
}

const runtime::EnumInfo* declare(const char* name, Ctors ctors) {
  runtime::EnumInfo* e = runtime::Registry::instance().declareEnum(name, std::move(ctors));
  e->convert = &convertFields;
  runtime::Registry::instance().touch();
  return e;
}

const std::vector<std::string_view>& fieldKinds(const runtime::EnumInfo& e) {
  static const std::vector<std::string_view> exprDef = {
      "C",      "sb", "sTeaL", "sTea", "e",  "l", "es",   "see", "sbe", "el",  "eee", "ee", "see", "eeb", "",    "",
      "lesTaa", "e",  "ee",    "l",    "sl", "e", "esTe", "l",   "eee", "ele", "ee",  "as", "asa", "s",   "sle", "eT"};
  static const std::vector<std::string_view> errorDef = {"s", "i", "s",   "s", "",  "",   "s", "s", "s",
                                                         "s", "s", "sss", "s", "s", "aa", "s", "s", ""};
  static const std::vector<std::string_view> token = {"", "C", "s", "s", "", "", "", "",  "",
                                                      "", "",  "",  "",  "", "", "", "s", "s"};
  static const std::vector<std::string_view> constant = {"i", "f", "sb"};
  static const std::vector<std::string_view> ctype = {"Ll", "lT", "l", "T", "T", "sT"};
  static const std::vector<std::string_view> moduleDecl = {"L", "Lbs", "a", "a"};
  static const std::vector<std::string_view> none(8, "");
  if (&e == SyntaxEnums::exprDef()) return exprDef;
  if (&e == SyntaxEnums::errorDef()) return errorDef;
  if (&e == SyntaxEnums::token()) return token;
  if (&e == SyntaxEnums::constant()) return constant;
  if (&e == SyntaxEnums::ctype()) return ctype;
  if (&e == SyntaxEnums::moduleDecl()) return moduleDecl;
  return none;
}

// Trailing node fields that may be left out when a kind is called directly
// (EIdent("x"), EVar("v", null, e), EReturn()).
int optionalExprFields(ExprKind k) {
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

runtime::Dynamic SyntaxEnums::make(const runtime::EnumInfo* e, int index, std::vector<runtime::Dynamic> params) {
  return runtime::Dynamic(runtime::EnumType::of(e)->make(index, std::move(params)));
}

const runtime::EnumValue* SyntaxEnums::valueOf(const runtime::EnumInfo* e, const runtime::Dynamic& v) {
  auto* ev = v.as<runtime::EnumValue>();
  return ev && ev->type == e ? ev : nullptr;
}

}  // namespace hscriptBase
