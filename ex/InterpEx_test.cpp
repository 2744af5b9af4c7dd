// Class mode: modules of classes registered process-wide, their instances with members and
// super-class objects.
#include "ex/InterpEx.h"

#include <gtest/gtest.h>

#include <string>

#include "ex/AbstractScriptClass.h"
#include "ex/ScriptClass.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Parser.h"
#include "hscriptBase/Program.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"

namespace ex::probe {

// A game-side class a script class extends.
class Base : public runtime::Object {
  // Registered below as `cm.Base`, this holds one number, so a test can tell from `x` and
  // `twice()` which argument reached the super-class constructor and whether a write landed on the
  // native object.
  VORTA_CLASS(Base)
  Base(double x) : x(x) {}
  double twice() const { return x * 2; }
  double x;
};

}  // namespace ex::probe

// The string is the name scripts use, so `extends cm.Base` in the sources below finds this class.
// Only `x` and `twice` are registered, and the constructor takes the one number.
VORTA_REGISTER(ex::probe::Base, "cm.Base", runtime::Object) {
  b.ctor<double>().field("x", &ex::probe::Base::x).method("twice", &ex::probe::Base::twice);
}

namespace ex {
namespace {

using runtime::Dynamic;
using runtime::Ref;

// Gives the result as text, and a failure as text starting with "error ", so one string comparison
// covers both outcomes. `args` is taken by value, which keeps the storage behind `runtime::Args`
// alive for the whole call.
std::string callText(ScriptClass& c, const std::string& f, std::vector<Dynamic> args = {}) {
  try {
    return c.callFunction(f, runtime::Args(args.data(), args.size())).toString();
  } catch (...) {
    return "error " + hscriptBase::Interp::caughtValue().toString();
  }
}

// The interpreter here serves only to load the module and is dropped on return. The class stays in
// the process-wide registry and the instance has an interpreter of its own, so both outlive it.
// Because that registry is shared by the whole run, the tests use different class names.
Ref<ScriptClass> make(const std::string& module, const std::string& cls, std::vector<Dynamic> args = {}) {
  auto in = runtime::make<InterpEx>(nullptr, false);
  in->addModule(module);
  return in->createScriptClassInstance(cls, runtime::Args(args.data(), args.size()));
}

TEST(InterpExTest, RegistersModulesWithPackagesAndImports) {
  auto in = runtime::make<InterpEx>(nullptr, false);
  in->addModule("package a.b; import x.y.Base; class C extends Base {} ");
  // The registry key is the package and the class name joined by a dot: `a.b` and `C` give
  // `a.b.C`.
  Ref<ClassDecl> c = InterpEx::findScriptClassDescriptor("a.b.C");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->packageText(), "a.b");
  ASSERT_TRUE(c->extend.has_value());
  // The source says just `Base`; the import has already turned it into the full path by the time
  // the class is registered.
  EXPECT_EQ(c->extend->path, (std::vector<std::string>{"x", "y", "Base"}));
  EXPECT_EQ(in->pkg, std::optional<std::string>("a.b"));
  // The same interpreter loads a second module without a package. `Loose` must be found under its
  // bare name, which shows that `a.b` does not carry over from the first module.
  in->addModule("class Loose {}");
  ASSERT_TRUE(InterpEx::findScriptClassDescriptor("Loose"));
  EXPECT_FALSE(InterpEx::findScriptClassDescriptor("Loose")->pkg);
}

TEST(InterpExTest, MembersConstructorsAndDefaults) {
  // `n` is initialised to 10 before the constructor runs, so `n = start` has the last word and the
  // instance starts at 1.
  auto c = make(
      "class Counter { var n = 10; var unset; function new(start) { n = start; }"
      " function add(a, ?b = 5, c) { n += a + b; return [a, b, c, n]; }"
      " function five(a, b, c, d, e) { return 1; } function useThis() { return this.n; } }",
      "Counter", {Dynamic(1)});
  ASSERT_TRUE(c);
  // Only `a` is given: `b` falls back to 5 and `c`, which has no default, is null. `n` goes from 1
  // to 1 + 2 + 5 = 8, and the lines below read that same 8 through `this.n` and from outside.
  EXPECT_EQ(callText(*c, "add", {Dynamic(2)}), "[2,5,null,8]");
  EXPECT_EQ(callText(*c, "useThis"), "8");
  EXPECT_EQ(c->getField("n").toString(), "8");
  EXPECT_TRUE(c->getField("unset").isNull());
  c->setField("n", Dynamic(3));
  EXPECT_EQ(callText(*c, "useThis"), "3");
  // A function member is neither read nor written as a plain field, and the two attempts end in
  // different exception types.
  EXPECT_THROW(c->getField("five"), hscriptBase::Error);
  EXPECT_THROW(c->setField("add", Dynamic(1)), runtime::ScriptError);
  EXPECT_TRUE(c->getField("superClass").isNull());
  EXPECT_EQ(c->className(), "Counter");
}

TEST(InterpExTest, ParametersShadowMembersForTheCall) {
  auto c = make("class Shadow { var v = 'member'; function f(v) { return v; } function g() { return v; } }", "Shadow");
  // `f` runs first on purpose: its parameter takes the place of the member `v` during the call,
  // and `g` then shows that 'member' has been put back.
  EXPECT_EQ(callText(*c, "f", {Dynamic("arg")}), "arg");
  EXPECT_EQ(callText(*c, "g"), "member");
}

TEST(InterpExTest, SuperClassesFromTheGame) {
  // Without a `new` of its own the class hands its creation arguments straight to the super class,
  // so `x` is 4 and `twice()` is 8.
  auto plain = make("class Plain extends cm.Base {}", "Plain", {Dynamic(4)});
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->getField("x").toString(), "4");
  EXPECT_EQ(callText(*plain, "twice"), "8");
  // The write must reach the native object itself, because `twice()` computes from the C++ field:
  // 6 * 2 = 12.
  plain->setField("x", Dynamic(6));
  EXPECT_EQ(callText(*plain, "twice"), "12");

  // The constructor receives 2 and passes 20 on through `super(v * 10)`, so `bump()` reads 20 and
  // returns 21.
  auto withCtor = make(
      "class WithCtor extends cm.Base { override function new(v) { super(v * 10); }"
      " function bump() { x = x + 1; return x; } }",
      "WithCtor", {Dynamic(2)});
  ASSERT_TRUE(withCtor);
  EXPECT_EQ(callText(*withCtor, "bump"), "21");

  auto in = runtime::make<InterpEx>(nullptr, false);
  // Loading the module succeeds; the error appears when an instance is created and the constructor
  // body ends without a super-class object.
  in->addModule("class NoSuper extends cm.Base { function new() {} }");
  try {
    in->createScriptClassInstance("NoSuper", {});
    FAIL();
  } catch (const hscriptBase::Error& e) {
    EXPECT_EQ(hscriptBase::errorMessage(e.e), "super() not called");
  }
  // An unknown super class is no obstacle to registering the declaration either. It is looked up
  // per instance, so creation is what fails.
  in->addModule("class Lost extends no.Such {}");
  try {
    in->createScriptClassInstance("Lost", {});
    FAIL();
  } catch (const hscriptBase::Error& e) {
    EXPECT_EQ(hscriptBase::errorMessage(e.e), "could not resolve super class: no.Such");
  }
}

TEST(InterpExTest, OverrideIsRequiredForSuperCalls) {
  auto c = make(
      "class O extends cm.Base { function twice() { return 0; } function viaSuper() { super.twice(); return 1; } }",
      "O", {Dynamic(1)});
  ASSERT_TRUE(c);
  // `twice` exists on `cm.Base`, so the missing `override` is reported instead of the script body
  // being run.
  EXPECT_EQ(callText(*c, "twice"),
            "error Field twice should be declared with 'override' since it is inherited from superclass cm.Base");
  // `cm.Base` has no `viaSuper`; here the statement `super.twice();` in the body is what calls for
  // `override`. The message is the same in both cases.
  EXPECT_EQ(callText(*c, "viaSuper"),
            "error Field viaSuper should be declared with 'override' since it is inherited from superclass cm.Base");
}

TEST(InterpExTest, AMapSubclassKeepsItsOverridesAtACallSiteThatMetPlainMaps) {
  // One call site `m.set`/`m.get`/`m.exists` meets a plain map, then the script instance, then
  // another plain map. For the instance, `set` and `exists` go to its super-class map while `get`
  // must be the override, hence `own a true` between two `5 true`.
  auto c = make(
      "class Over extends haxe.ds.StringMap { override function get(k) { return 'own ' + k; }"
      " function probe() { var s = ''; for (m in [['a' => 1], this, [2 => 3]]) { m.set('a', 5);"
      " s += m.get('a') + ' ' + m.exists('a') + ','; } return s; } }",
      "Over");
  ASSERT_TRUE(c);
  EXPECT_EQ(callText(*c, "probe"), "5 true,own a true,5 true,");
}

TEST(InterpExTest, ScriptClassChainsAndMissingMembers) {
  auto in = runtime::make<InterpEx>(nullptr, false);
  in->addModule("package chain; class Mid extends cm.Base { var mid = 'm'; } class Top extends Mid { var top = 't'; }");
  Dynamic arg(3);
  // Neither `Top` nor `Mid` has a constructor, so the 3 travels through both to `cm.Base`, and
  // reading `x` walks the same chain.
  auto top = in->createScriptClassInstance("chain.Top", runtime::Args(&arg, 1));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->getField("x").toString(), "3");
  EXPECT_EQ(top->getField("mid").toString(), "m");
  try {
    top->getField("nothing");
    FAIL();
  } catch (const runtime::ScriptError& e) {
    // The message names the class asked and its direct super class, not the whole chain.
    EXPECT_STREQ(e.what(), "field 'nothing' does not exist in script class 'chain.Top' or super class 'chain.Mid'");
  }
  // The instance's own reflected members describe it, not its super-class instance.
  EXPECT_EQ(top->getField("className").toString(), "chain.Top");
  EXPECT_EQ(top->getField("superClassName").toString(), "chain.Mid");
  EXPECT_EQ(top->superClass.get("className").toString(), "chain.Mid");
  EXPECT_EQ(top->superClass.get("superClassName").toString(), "cm.Base");
}

TEST(InterpExTest, NamesInsideInstances) {
  auto in = runtime::make<InterpEx>(nullptr, false);
  in->addModule(
      "package p; import q.D; class Names extends cm.Base {"
      " var log = '';"
      " override function new() { log += (super == null ? 'null' : 'ctor'); super(5); log += ',' + "
      "Std.string(super.x); }"
      " function self() { return this; }"
      " function plainCall() { return twice(); }"
      " function makeLocal() { return new Local(); }"
      " function makeImported() { return new D(); }"
      " function setX() { var x = 100; x = bump(); return x; }"
      " var bumps = 0;"
      " function bump() { bumps++; return 42; } }"
      " class Local { var tag = 'local'; }");
  // `q.D` is registered after the module that imports it. That is early enough, since the name is
  // needed only when `makeImported` runs.
  in->addModule("package q; class D { var tag = 'imported'; }");
  auto c = in->createScriptClassInstance("p.Names", {});
  ASSERT_TRUE(c);
  // Inside the constructor `super` is not null even before `super(5)`, which gives 'ctor'. After
  // the call it is the super-class object, whose `x` is 5.
  EXPECT_EQ(c->getField("log").toString(), "ctor,5");
  EXPECT_EQ(callText(*c, "self"), "ScriptClass");
  // The text alone would fit another instance, so the object itself is compared: `this` has to be
  // the very instance.
  EXPECT_EQ(c->callFunction("self", {}).asObject(), c.get());
  // `twice()` without a receiver is no member of `Names` and is found on the super-class object: 5
  // * 2 = 10.
  EXPECT_EQ(callText(*c, "plainCall"), "10");
  // `Local` is written without its package and found as `p.Local`, in the package of the calling
  // instance's module.
  Dynamic local = c->callFunction("makeLocal", {});
  ASSERT_TRUE(local.as<ScriptClass>());
  EXPECT_EQ(local.get("tag").toString(), "local");
  Dynamic imported = c->callFunction("makeImported", {});
  ASSERT_TRUE(imported.as<ScriptClass>());
  EXPECT_EQ(imported.get("tag").toString(), "imported");
  // A plain name the super-class object has is written there, even over a local; the
  // value is computed once.
  EXPECT_EQ(callText(*c, "setX"), "100");
  // `x` was 5 from the constructor and now has the 42 that `bump()` returned, while the local kept
  // its 100.
  EXPECT_EQ(c->getField("x").toString(), "42");
  EXPECT_EQ(c->getField("bumps").toString(), "1");
  // A native class is created but is no script class.
  EXPECT_FALSE(in->createScriptClassInstance("cm.Base", {}));
  auto pos = in->posInfos();
  EXPECT_TRUE(pos.get("fileName").isString());
  auto fresh = runtime::make<InterpEx>(nullptr, false);
  EXPECT_EQ(fresh->posInfos().get("fileName").toString(), "SScriptX");
}

TEST(InterpExTest, UnknownMembersOfInstances) {
  auto in = runtime::make<InterpEx>(nullptr, false);
  in->addModule("class Holder { var v = 1; }");
  auto h = in->createScriptClassInstance("Holder", {});
  in->variables().put(hscriptBase::Names::intern("h"), Dynamic(h));
  // Every call parses its own program but executes on the same interpreter, so `h` and the changes
  // made to it carry over from one line to the next.
  auto run = [&](const std::string& code) {
    hscriptBase::Parser parser;
    try {
      auto tree = parser.parseString(code, "t");
      return in->execute(std::make_shared<const hscriptBase::Program>(tree, tree->root())).toString();
    } catch (...) {
      return "error " + hscriptBase::Interp::caughtText();
    }
  };
  EXPECT_EQ(run("h.v + 1"), "2");
  EXPECT_EQ(run("h.v = 5; h.v"), "5");
  EXPECT_EQ(run("h.nope"), "error t:1: Unknown variable: nope");
  EXPECT_EQ(run("h.nope = 1"), "error t:1: Unknown variable: nope");
  // From here on errors are resumed: the unknown write no longer raises and the expression yields
  // the assigned 1. The flag stays set on `in`, so this check has to come last.
  in->resumeError = true;
  EXPECT_EQ(run("h.nope = 1"), "1");
}

}  // namespace
}  // namespace ex

namespace ex {
namespace {

// Runaway recursion through class-mode calls ends in a script error, not a crashed
// process: a method calling itself, and a constructor making its own class.
TEST(InterpExTest, RunawayClassRecursionIsAStackOverflow) {
  // `down` has no end condition, so each call nests another one until the interpreter's own limit
  // answers with an ordinary error.
  auto c = make("class R extends cm.Base { function down(n) { return down(n + 1); } }", "R", {Dynamic(1)});
  ASSERT_TRUE(c);
  EXPECT_EQ(callText(*c, "down", {Dynamic(0)}), "error SScriptX:1: Stack overflow");
  auto in = runtime::make<InterpEx>(nullptr, false);
  // Here the recursion runs through instance creation: `super(v)` has completed before `new
  // Twin(v)` starts the next constructor.
  in->addModule("class Twin extends cm.Base { override function new(v) { super(v); new Twin(v); } }");
  Dynamic arg(1);
  try {
    in->createScriptClassInstance("Twin", runtime::Args(&arg, 1));
    FAIL() << "no error";
  } catch (...) {
    EXPECT_NE(hscriptBase::Interp::caughtValue().toString().find("Stack overflow"), std::string::npos)
        << hscriptBase::Interp::caughtValue().toString();
  }
  // The interpreter is usable afterwards.
  auto again = make("class Fine extends cm.Base { function one() { return 1; } }", "Fine", {Dynamic(1)});
  EXPECT_EQ(callText(*again, "one"), "1");
}

// A class extending a script class calls its own methods that the super class lacks.
TEST(InterpExTest, OwnMethodsOfAScriptSubclassNeedNoOverride) {
  auto in = runtime::make<InterpEx>(nullptr, false);
  // `own` is missing from `A`, so `B` may declare it plainly. `shared` is found on `A` and
  // therefore needs `override`; in `A` itself it needs none, as `cm.Base` has no such member.
  in->addModule(
      "class A extends cm.Base { function shared() { return 'a'; } }"
      " class B extends A { function own() { return 'own'; } override function shared() { return 'b'; } }");
  Dynamic arg(1);
  auto b = in->createScriptClassInstance("B", runtime::Args(&arg, 1));
  ASSERT_TRUE(b);
  EXPECT_EQ(callText(*b, "own"), "own");
  EXPECT_EQ(callText(*b, "shared"), "b");
}

}  // namespace
}  // namespace ex
