/*
 * Names runtime values and written types as strings and compares such names for the script
 * language. getType starts from a live value and ctToType from a type annotation in a tree; the
 * compatibility tests look names up in the runtime's class registry and go one inheritance level.
 * The keyword list at the end stands on its own.
 */
#include "hscriptBase/TypeCheck.h"

#include <algorithm>

#include "hscriptBase/Tree.h"
#include "runtime/Anon.h"
#include "runtime/ClassValue.h"
#include "runtime/EnumValue.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"

namespace hscriptBase {

using runtime::Dynamic;

namespace {

const runtime::ClassInfo* classNamed(const std::string& name) {
  if (name.empty()) return nullptr;
  return runtime::Registry::instance().findClass(name);
}

}  // namespace

std::string TypeCheck::getType(const Dynamic& v, bool full) {
  switch (v.kind()) {
    case Dynamic::Kind::Null: return "null";
    case Dynamic::Kind::Int: return "Int";
    case Dynamic::Kind::Float: return "Float";
    case Dynamic::Kind::Bool: return "Bool";
    case Dynamic::Kind::String: return "String";
    case Dynamic::Kind::Object: break;
  }
  runtime::Object* o = v.asObject();
  // The special object kinds are tested before the class info, so they get these general names
  // whatever class they report.
  if (dynamic_cast<runtime::Function*>(o)) return "Function";
  if (dynamic_cast<runtime::EnumValue*>(o)) return "Enum";
  if (dynamic_cast<runtime::Anon*>(o) || dynamic_cast<runtime::ClassValue*>(o)) return "Object";
  const runtime::ClassInfo* c = o->classInfo();
  if (!c) return "Object";
  const std::string& name = c->name();
  if (full) return name;
  // The short form keeps what follows the last dot: a.b.C becomes C, and a name without a dot is
  // returned whole.
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(dot + 1);
}

std::string TypeCheck::ctToType(const Tree& tree, const CType& t) {
  switch (t.kind) {
    case CTypeKind::CTPath: {
      std::string out;
      for (const std::string& part : t.path) {
        if (!out.empty()) out += '.';
        out += part;
      }
      return out;
    }
    case CTypeKind::CTFun: return "Function";
    case CTypeKind::CTAnon: return "Anon";
    case CTypeKind::CTOpt: return "Null";
    case CTypeKind::CTParent:
    // Wrappers take the name of the type they hold, found by its index in the same tree; a
    // negative index gives an empty string.
    case CTypeKind::CTNamed: return t.t >= 0 ? ctToType(tree, tree.type(t.t)) : std::string();
  }
  return {};
}

bool TypeCheck::compatibleWithEachOther(const std::string& first, const std::string& second) {
  const runtime::ClassInfo* a = classNamed(first);
  const runtime::ClassInfo* b = classNamed(second);
  // Looks at the direct parent only, so a grandparent does not match.
  if (a && b && a->super() == b) return true;
  // These rules have a direction: Float accepts Int but not the reverse, Dynamic counts only as
  // the first name and null only as the second.
  return (first == "Float" && second == "Int") || first == "Dynamic" || second == "null";
}

bool TypeCheck::compatibleWithEachOtherObjects(const Dynamic& cls, const std::string& fullName) {
  auto* cv = cls.as<runtime::ClassValue>();
  if (!cv || !cv->info() || fullName.empty()) return false;
  const runtime::ClassInfo* named = classNamed(fullName);
  if (!named) return false;
  // Either side may be the direct parent of the other. The same class on both sides does not match
  // by itself.
  return named->super() == cv->info() || cv->info()->super() == named;
}

const std::vector<std::string>& TypeCheck::keys() {
  // Built once on the first call and kept for the rest of the program, so the returned reference
  // stays valid.
  static const std::vector<std::string> words = {
      "import", "package", "if", "var", "for", "while", "final", "do", "as", "using", "break",
      "continue", "public", "private", "static", "overload", "override", "class", "function", "else", "try",
      "catch", "abstract", "case", "switch", "untyped", "cast", "typedef", "dynamic", "default", "enum",
      "extern", "extends", "implements", "in", "macro", "new", "null", "return", "throw", "from",
      "to", "super"};
  return words;
}

bool TypeCheck::isKeyword(std::string_view word) {
  const auto& k = keys();
  // An exact, case-sensitive search through the whole list, so the order of the words does not
  // matter.
  return std::find(k.begin(), k.end(), word) != k.end();
}

}  // namespace hscriptBase
