#pragma once
// Type annotations (x:Int, f:Int->Void, {a:Int}), stored by index in a Tree.

#include <cstdint>
#include <string>
#include <vector>

#include "hscriptBase/Expr.h"

namespace hscriptBase {

enum class CTypeKind : std::uint8_t { CTPath, CTFun, CTAnon, CTParent, CTOpt, CTNamed };

// One metadata entry: @name or @name(args); params is absent without parentheses.
struct MetaEntry {
  std::string name;
  bool hasParams = false;
  std::vector<ExprId> params;
};

struct CTypeField {
  std::string name;
  TypeId t = kNoType;
  bool hasMeta = false;
  std::vector<MetaEntry> meta;
};

// Fields by kind:
//   CTPath   path, params (hasParams false when no <...> was written)
//   CTFun    params = argument types, t = return type
//   CTAnon   fields
//   CTParent t;  CTOpt t;  CTNamed name, t
struct CType {
  CTypeKind kind = CTypeKind::CTPath;
  std::vector<std::string> path;
  bool hasParams = false;
  std::vector<TypeId> params;
  TypeId t = kNoType;
  std::string name;
  std::vector<CTypeField> fields;
};

}  // namespace hscriptBase
