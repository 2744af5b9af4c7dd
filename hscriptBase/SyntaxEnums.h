#pragma once
// The enumerations of the syntax tree as scripts see them by name: node kinds, error kinds,
// tokens, constants, type annotations, field access words, module declarations and field
// kinds. Their values are plain enum values (Type.enumConstructor, Type.enumParameters and
// `switch` work on them); ExprValues and ExprReader convert between them and the arena tree.
#include "runtime/EnumType.h"

namespace hscriptBase {

class SyntaxEnums {
 public:
  static const runtime::EnumInfo* exprDef();
  static const runtime::EnumInfo* errorDef();
  static const runtime::EnumInfo* token();
  static const runtime::EnumInfo* constant();
  static const runtime::EnumInfo* ctype();
  static const runtime::EnumInfo* fieldAccess();
  static const runtime::EnumInfo* moduleDecl();
  static const runtime::EnumInfo* fieldKind();

  // The value of constructor `index` of the enumeration, with its parameters.
  static runtime::Dynamic make(const runtime::EnumInfo* e, int index, std::vector<runtime::Dynamic> params = {});
  // The enum value v holds when it belongs to e, else null.
  static const runtime::EnumValue* valueOf(const runtime::EnumInfo* e, const runtime::Dynamic& v);
};

}  // namespace hscriptBase
