/*
 * Builds the dotted names that script classes are registered and looked up under, and exposes a
 * declaration's name, package and flags to scripts.
 */
#include "ex/ClassDecl.h"

#include "runtime/ClassBuilder.h"

namespace ex {

std::string ClassDecl::dotted(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    // The dot goes in only once there is text before it: {"a", "b", "C"} gives "a.b.C", and an
    // empty list gives an empty string.
    if (!out.empty()) out += '.';
    out += part;
  }
  return out;
}

std::string ClassDecl::packageText() const { return pkg ? dotted(*pkg) : std::string(); }

std::string ClassDecl::fullName() const {
  if (!pkg) return name;
  std::string p = packageText();
  return p + "." + name;
}

}  // namespace ex

VORTA_REGISTER(ex::ClassDecl, "ex.ClassDecl", runtime::Object) {
  b.readonly("name", &ex::ClassDecl::name)
      .prop("pkg", [](ex::ClassDecl& c) { return c.pkg ? runtime::Dynamic(c.packageText()) : runtime::Dynamic(); })
      .field("isPrivate", &ex::ClassDecl::isPrivate)
      .field("isExtern", &ex::ClassDecl::isExtern);
}
