/*
 * Feeds module sources to `ParserEx` and compares a text form of the result with tables of
 * expected strings. `describe` renders the parsed declarations, and `module` wraps parsing and
 * rendering so that a parse error becomes text as well, which lets the good and the failing
 * sources share one table type. The remaining tests cover parsing with errors resumed and the
 * switches that parsing a module turns on.
 */
#include "ex/ParserEx.h"

#include <gtest/gtest.h>

#include "hscriptBase/Printer.h"

namespace ex {
namespace {

using namespace hscriptBase;

std::string join(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& x : v) s += (s.empty() ? "" : ".") + x;
  return s;
}

// One line per declaration; fields as name[access] kind(...).
std::string describe(const Module& m) {
  const Tree& t = *m.tree;
  Printer printer;
  // An absent type or expression has a reserved id and no node to print, so both helpers answer
  // "null" before the printer is asked.
  auto type = [&](TypeId id) { return id == kNoType ? std::string("null") : printer.typeToString(t, id); };
  auto expr = [&](ExprId id) { return id == kNoExpr ? std::string("null") : Printer::toString(t, id); };
  std::string out;
  for (const auto& d : m.decls) {
    if (!out.empty()) out += "\n";
    for (const auto& meta : d.meta)
      out += "@" + meta.name + (meta.hasParams ? "(" + std::to_string(meta.params.size()) + ")" : "") + " ";
    switch (d.kind) {
      case ModuleDeclKind::DPackage:
        out += "DPackage(" + join(d.path) + ")";
        break;
      case ModuleDeclKind::DImport:
        out += "DImport(" + join(d.path) + (d.everything ? ", true)" : ", false)");
        break;
      case ModuleDeclKind::DTypedef:
        out += "DTypedef(" + d.name + (d.isPrivate ? " private" : "") + " = " + type(d.t) + ")";
        break;
      case ModuleDeclKind::DClass: {
        out += "DClass(" + d.name + (d.isPrivate ? " private" : "") + (d.isExtern ? " extern" : "");
        if (d.extend != kNoType) out += " extends " + type(d.extend);
        for (TypeId i : d.implement) out += " implements " + type(i);
        out += " {";
        for (const auto& f : d.fields) {
          out += " " + f.name + "[";
          // Modifiers are printed in the order the parser stored them. The table relies on this:
          // `override public inline macro private` must come back in exactly that order, with both
          // visibilities kept.
          for (std::size_t i = 0; i < f.access.size(); ++i)
            out += (i ? "," : "") + std::string(fieldAccessName(f.access[i]));
          out += "]";
          if (f.kind == FieldKindTag::KFunction) {
            out += " KFunction(" + std::to_string(f.args.size()) + " args, " + type(f.ret) + ", " + expr(f.expr) + ")";
          } else {
            // A variable without an accessor pair shows `null, null`. With one, the words are
            // printed as stored, so `(whatever, x)` is accepted like `(get, never)`.
            out += " KVar(" + f.get.value_or("null") + ", " + f.set.value_or("null") + ", " + type(f.type) + ", " +
                   expr(f.expr) + ")";
          }
          out += ";";
        }
        out += " })";
        break;
      }
    }
  }
  return out;
}

// Each source gets a new parser, so no switch or position carries over from one table row to the
// next.
std::string module(const char* src) {
  ParserEx p;
  try {
    return describe(p.parseModule(src, "m"));
  } catch (const Error& e) {
    return "error " + e.toString();
  }
}

// `decls` is the complete expected text: rendered declarations in `kModules`, the error message in
// `kErrors`.
struct Case {
  const char* source;
  const char* decls;
};

// Some rows fix less obvious results: `import a.*.b;` keeps the path `a.b` and sets the wildcard
// flag, a second `extends` replaces the first, and a variable whose type ends in a brace needs no
// semicolon.
const Case kModules[] = {
    {"", ""},
    {"package a.b; import x.y.Z; import x.y.*;", "DPackage(a.b)\nDImport(x.y.Z, false)\nDImport(x.y, true)"},
    {"import a.*.b;", "DImport(a.b, true)"},
    {"private extern class C extends B implements I implements J {}",
     "DClass(C private extern extends B implements I implements J { })"},
    {"extern private class C extends A extends B {}", "DClass(C private extern extends B { })"},
    {"class C { public static var x(get, never):Int = 3; static function f(a, b:Int):Void {} }",
     "DClass(C { x[APublic,AStatic] KVar(get, never, Int, 3); f[AStatic] KFunction(2 args, Void, {}); })"},
    {"class C { override public inline macro private function g() return 1 }",
     "DClass(C { g[AOverride,APublic,AInline,AMacro,APrivate] KFunction(0 args, null, return 1); })"},
    {"class C { var a = {b;}; var o:{x:Int} var n:Int; }",
     "DClass(C { a[] KVar(null, null, null, {\n\tb;\n}); o[] KVar(null, null, { x : Int }, null); n[] KVar(null, null, "
     "Int, null); })"},
    {"class C { var a(whatever, x); }", "DClass(C { a[] KVar(whatever, x, null, null); })"},
    {"@:keep @author('me') class C {}", "@:keep @author(1) DClass(C { })"},
    {"typedef T = {a:Int}", "DTypedef(T = { a : Int })"},
    {"private typedef T = Int -> Void", "DTypedef(T private = Int -> Void)"},
};

TEST(ParserEx, ModuleTable) {
  for (const auto& c : kModules) EXPECT_EQ(module(c.source), c.decls) << c.source;
}

const Case kErrors[] = {
    {"class C { var x = 3 }", "error m:1: Unexpected \"}\""},
    {"class C { var n:Int }", "error m:1: Unexpected \"}\""},
    {"typedef T = Int;", "error m:1: Unexpected \";\""},
    {"class C<T> {}", "error m:1: Invalid operator: Unsupported class type parameters"},
    {"interface I {}", "error m:1: Unexpected \"interface\""},
    {"enum E {}", "error m:1: Unexpected \"enum\""},
    {"class C { dynamic function f() {} }", "error m:1: Unexpected \"dynamic\""},
    {"class C { final x = 1; }", "error m:1: Unexpected \"final\""},
    {"class C {\n static var x:Int = 1;\n", "error m:3: Unexpected \"<eof>\""},
    {"import a.(;", "error m:1: Unexpected \"(\""},
};

TEST(ParserEx, ModuleErrors) {
  for (const auto& c : kErrors) EXPECT_EQ(module(c.source), c.decls) << c.source;
}

TEST(ParserEx, ResumedModuleErrorsEnd) {
  // The sources break off at different depths or start with something unsupported. Returning at
  // all is part of the check: with errors resumed, a loop that waits for a closing token could go
  // on at the end of the input.
  for (const char* src :
       {"class C {", "class C { var", "interface I {}", "import", "class C { function f(", "typedef"}) {
    ParserEx p;
    p.resumeErrors = true;
    EXPECT_NO_THROW(p.parseModule(src, "m")) << src;
  }
}

TEST(ParserEx, ModulesSwitchTypesAndMetadataOn) {
  ParserEx p;
  // Types are switched off first, so finding them on afterwards shows that `parseModule` did it
  // and left the switch set.
  p.allowTypes = false;
  p.parseModule("class C {}", "m");
  EXPECT_TRUE(p.allowTypes);
  EXPECT_TRUE(p.allowMetadata);
}

}  // namespace
}  // namespace ex
