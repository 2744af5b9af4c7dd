#pragma once
// Services over syntax trees (walking, rebuilding, root names) and the run-time type check
// of typed variables (type names of annotations and values, and which names accept
// which), with the reserved words of the language.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hscriptBase/Tree.h"
#include "runtime/Dynamic.h"

namespace hscriptBase {

class Tools {
 public:
  // The 43 reserved words; a script host refuses them as variable names.
  static std::vector<std::string>& keys();
  static bool isKey(std::string_view word);

  // Calls f on each direct child of e, in the language's order.
  static void iter(const Tree& tree, ExprId e, const std::function<void(ExprId)>& f);
  // A new node of the same kind and position whose children are f of the old ones.
  static ExprId map(Tree& tree, ExprId e, const std::function<ExprId(ExprId)>& f);
  // A new node with the kind (and fields) of kindOf and the position of p.
  static ExprId mk(Tree& tree, ExprId kindOf, ExprId p);
  static ExprKind expr(const Tree& tree, ExprId e);
  // The root name of a.b[1].c ("a"); none for anything else.
  static std::optional<std::string> getIdent(const Tree& tree, ExprId e);

  // The type name of an annotation: Null<T> is T, a path its last part, function types
  // "Function", structures "Anon"; none for optional and named arguments.
  static std::optional<std::string> ctToType(const Tree& tree, TypeId t);
  static std::optional<std::string> ctToType(const Tree& tree, const CType& t);
  // The type name of a value: "null", "Int", "Float", "Bool", "Function", a class's name
  // (dotted when includePackage), "Object" for a structure.
  static std::string getType(const runtime::Dynamic& v, bool includePackage = false);
  // Whether a value whose type is named actual may be stored where expected is asked for
  // (equal names are tested by the caller).
  static bool compatibleWithEachOther(std::optional<std::string_view> expected, std::optional<std::string_view> actual);
  // Whether a value of the class named name may be stored where the class value cls is
  // asked for.
  static bool compatibleWithEachOtherObjects(const runtime::Dynamic& cls, std::optional<std::string_view> name);

  // Structural equality of two trees: kinds, operators, names, constants, types and
  // children; positions and lines are not compared. For checking that printed text reads
  // back to the tree it came from. Float constants may differ by the relative floatTolerance
  // (literals of more than 17 digits are rounded at every digit and may not have a
  // text of their own that reads back exactly).
  static bool sameTree(const Tree& a, ExprId x, const Tree& b, ExprId y, double floatTolerance = 0);
  static bool sameType(const Tree& a, TypeId x, const Tree& b, TypeId y, double floatTolerance = 0);
  // The same as sameTree for what the trees mean when run: parentheses are looked through,
  // a function type's one argument Void is no argument, and metadata with an empty
  // argument list is metadata without one. For checking printed text that adds enclosing
  // parentheses (a call's callee, a loop's condition) or writes the short forms.
  static bool sameMeaning(const Tree& a, ExprId x, const Tree& b, ExprId y, double floatTolerance = 0);

 private:
  static bool matchTree(const Tree& a, ExprId x, const Tree& b, ExprId y, double tol, bool meaning);
  static bool matchType(const Tree& a, TypeId x, const Tree& b, TypeId y, double tol, bool meaning);
};

}  // namespace hscriptBase
