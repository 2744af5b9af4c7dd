/*
 * Checks the tree services and the name-based type checks by running them on short scripts and
 * small values. Most tree tests parse a source string, apply one operation and compare the printed
 * result, so they also rest on the parser and the printer. The type checks work on three classes,
 * each derived from the one before, which are registered under dotted names; the tests later look
 * them up by those same strings. The registrations stand at global scope, so the namespace blocks
 * are closed before them and opened again after.
 */
#include "hscriptBase/Tools.h"

#include <gtest/gtest.h>

#include "hscriptBase/Parser.h"
#include "hscriptBase/Printer.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"
#include "runtime/Function.h"

namespace hscriptBase {
namespace {

// Three levels of classes, for the type checks.
class Animal : public runtime::Object {
  VORTA_CLASS(Animal)
};
class Dog : public Animal {
  VORTA_CLASS(Dog)
};
class Puppy : public Dog {
  VORTA_CLASS(Puppy)
};

}  // namespace
}  // namespace hscriptBase

// The string is the full name the compatibility tests pass in, and its last part is the short name
// getType gives by default. The third argument repeats the C++ base class, so the two must be
// changed together.
VORTA_REGISTER(hscriptBase::Animal, "tools.test.Animal", runtime::Object) { b.ctor<>(); }
VORTA_REGISTER(hscriptBase::Dog, "tools.test.Dog", hscriptBase::Animal) { b.ctor<>(); }
VORTA_REGISTER(hscriptBase::Puppy, "tools.test.Puppy", hscriptBase::Dog) { b.ctor<>(); }

namespace hscriptBase {
namespace {

// Uses a parser with its default settings; tests that need metadata build their own Parser and set
// allowMetadata before parsing. The returned pointer keeps the tree alive after the local parser
// is gone.
std::shared_ptr<Tree> parse(const char* src) {
  Parser p;
  return p.parseString(src, "t");
}

TEST(Tools, Keys) {
  // The first and last entries are checked along with the size, so reordering the list can fail
  // here even when its words stay the same.
  const auto& k = Tools::keys();
  EXPECT_EQ(k.size(), 43u);
  EXPECT_EQ(k.front(), "import");
  EXPECT_EQ(k.back(), "super");
  for (const char* word : {"private", "in", "from", "to", "cast", "untyped", "null"})
    EXPECT_TRUE(Tools::isKey(word)) << word;
  // These words have a meaning in scripts but are not in the list, so isKey must answer false for
  // them.
  for (const char* word : {"true", "false", "this", "inline"}) EXPECT_FALSE(Tools::isKey(word)) << word;
}

// children holds the printed children joined by "|"; an empty string means that nothing was
// visited.
struct IterCase {
  const char* source;
  const char* children;
};

// The direct children of the root, in order, as printed.
const IterCase kIter[] = {
    {"var x = a", "a"},
    {"var x;", ""},
    {"(a)", "a"},
    {"{a; b;}", "a|b"},
    {"a.b", "a"},
    {"a + b", "a|b"},
    {"-a", "a"},
    {"f(a, b)", "f|a|b"},
    {"if (c) a else b", "c|a|b"},
    {"if (c) a", "c|a"},
    {"while (c) a", "(c)|a"},
    {"do a while (c)", "(c)|a"},
    {"for (i in xs) a", "xs|a"},
    {"function(x = 1) a", "a"},
    {"return a", "a"},
    {"return;", ""},
    {"a[i]", "a|i"},
    {"[a, b]", "a|b"},
    {"new A(a, b)", "a|b"},
    {"throw a", "a"},
    {"try a catch (e) b", "a|b"},
    {"{x: a, y: b}", "a|b"},
    {"c ? a : b", "c|a|b"},
    {"switch (s) { case 1, 2: a; default: b; }", "(s)|1|2|a|b"},
    {"(a : Int)", "a"},
    {"a ?? b", "a|b"},
    {"break;", ""},
};

// Some orders differ from the source: a do loop gives its condition before its body, and a switch
// gives its subject, then the case values, the case body and the default. The parentheses of a
// while condition are a node of their own and stay in the text, while those of an if are not. A
// parameter's default value is not visited, so "function(x = 1) a" yields just "a".
TEST(Tools, IterVisitsTheDirectChildrenInOrder) {
  for (const auto& c : kIter) {
    auto t = parse(c.source);
    std::string got;
    // The separator is added once there is earlier text, so "f(a, b)" grows as "f", "f|a",
    // "f|a|b".
    Tools::iter(*t, t->root(), [&](ExprId e) { got += (got.empty() ? "" : "|") + Printer::toString(*t, e); });
    EXPECT_EQ(got, c.children) << c.source;
  }
  Parser p;
  p.allowMetadata = true;
  auto t = p.parseString("@m(1, 2) x", "t");
  // Metadata arguments come before the expression they annotate. No separator is used here, so 1,
  // 2 and x join to "12x".
  std::string got;
  Tools::iter(*t, t->root(), [&](ExprId e) { got += Printer::toString(*t, e); });
  EXPECT_EQ(got, "12x");
}

// Trees that differ only in what the printer may add or shorten mean the same; a
// parenthesis that regroups the operators does not.
TEST(Tools, SameMeaningLooksThroughParenthesesAndShortForms) {
  struct Row {
    const char* a;
    const char* b;
    bool sameTree;
    bool sameMeaning;
  };
  // Regrouping changes the value: with a=5, b=3, c=1, a - (b - c) is 3 but a - b - c is 1. A bare
  // Void argument counts as no argument, whereas the parenthesised (Void) does not.
  const Row rows[] = {
      {"f(1)", "(f)(1)", false, true},
      {"while (x) y", "while x y", false, true},
      {"a - (b - c)", "a - b - c", false, false},
      {"(a - b) - c", "a - b - c", false, true},
      {"var f:() -> Int", "var f:Void -> Int", false, true},
      {"var f:() -> Int", "var f:(Void) -> Int", false, false},
      {"var f:Int -> Int", "var f:Void -> Int", false, false},
      {"@m() x", "@m x", false, true},
      {"@m(1) x", "@m x", false, false},
      {"f(a)", "f(b)", false, false},
  };
  for (const Row& r : rows) {
    Parser p;
    p.allowMetadata = true;
    auto x = p.parseString(std::string(r.a) + ";", "t");
    auto y = p.parseString(std::string(r.b) + ";", "t");
    // The two sources live in separate trees, so each root is passed with the tree it belongs to.
    EXPECT_EQ(Tools::sameTree(*x, x->root(), *y, y->root()), r.sameTree) << r.a << " / " << r.b;
    EXPECT_EQ(Tools::sameMeaning(*x, x->root(), *y, y->root()), r.sameMeaning) << r.a << " / " << r.b;
  }
}

TEST(Tools, MapWithTheIdentityMakesANewTreeThatPrintsTheSame) {
  const char* src =
      "var a = [for (x in xs) x * 2]; switch (s) { case 1, 2: f('v=$v ${w + 1}'); default: g(); }\n"
      "try { throw {k: 1}; } catch (e) trace(e); final c = a ?? b; while (c) if (d) e else x++;\n"
      "function(q = 1) return q; new A(1)[0].b; (z : Int); import Math; var n = -5;\n"
      "1 - 2 * 'a$b'; 1 * 2 + 'a$b'; !'a$b' && c; x + '${c ? 1 : 2}';";
  auto t = parse(src);
  // map rebuilds one level and calls copy for the children, which calls map again, until a node
  // without children ends the recursion. The std::function gives the lambda a name it can capture
  // by reference to call itself.
  std::function<ExprId(ExprId)> copy = [&](ExprId e) { return Tools::map(*t, e, copy); };
  ExprId root = t->root();
  ExprId again = copy(root);
  EXPECT_NE(again, root);
  EXPECT_EQ(Printer::toString(*t, again), Printer::toString(*t, root));
  EXPECT_TRUE(Tools::sameTree(*t, again, *t, root));
  // sameTree ignores positions, so the root's are compared separately.
  EXPECT_EQ(t->pmin(again), t->pmin(root));
  EXPECT_EQ(t->pmax(again), t->pmax(root));
  // A map that made a new root but reused the old children would still print the same, so the
  // child ids are compared too. The sizes must match first, because the loop indexes both lists by
  // the length of one.
  std::vector<ExprId> before, after;
  Tools::iter(*t, root, [&](ExprId e) { before.push_back(e); });
  Tools::iter(*t, again, [&](ExprId e) { after.push_back(e); });
  ASSERT_EQ(before.size(), after.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NE(before[i], after[i]);
}

TEST(Tools, MapRebuildsChildren) {
  auto t = parse("f(a, b + a)");
  // Names are compared as interned ids, so both are interned in the tree being rewritten.
  NameId a = t->intern("a");
  NameId z = t->intern("z");
  // A matching identifier is replaced and everything else is rebuilt through map. In f(a, b + a),
  // f and b are copied, the first a becomes z, and the sum is entered to reach the second.
  std::function<ExprId(ExprId)> rename = [&](ExprId e) {
    if (t->kind(e) == ExprKind::EIdent && t->name(e) == a)
      return t->mkIdent(z, false, {t->pmin(e), t->pmax(e), t->line(e)});
    return Tools::map(*t, e, rename);
  };
  EXPECT_EQ(Printer::toString(*t, rename(t->root())), "f(z, b + z)");
}

// An absent node throws, unlike a node such as "return;", which exists and merely has no children.
TEST(Tools, NullNodesAreRefused) {
  Tree t;
  EXPECT_THROW(Tools::iter(t, kNoExpr, [](ExprId) {}), runtime::ScriptError);
  EXPECT_THROW(Tools::map(t, kNoExpr, [](ExprId e) { return e; }), runtime::ScriptError);
  EXPECT_THROW(Tools::expr(t, kNoExpr), runtime::ScriptError);
  EXPECT_THROW(Tools::ctToType(t, kNoType), runtime::ScriptError);
}

TEST(Tools, MkCopiesAKindToAnotherPosition) {
  auto t = parse("alpha + beta");
  ExprId right = t->right(t->root());
  // The kind comes from the second argument and the position from the third: the copy is the whole
  // sum, placed where beta stands.
  ExprId copy = Tools::mk(*t, t->root(), right);
  EXPECT_EQ(Tools::expr(*t, copy), ExprKind::EBinop);
  EXPECT_EQ(t->pmin(copy), t->pmin(right));
  EXPECT_EQ(t->pmax(copy), t->pmax(right));
  EXPECT_EQ(Printer::toString(*t, copy), "alpha + beta");
}

// Field and index accesses are peeled off from the outside: a.b[1].c, a.b[1], a.b, a. A call ends
// the search, so f().x has no root name.
TEST(Tools, GetIdentFindsTheRootName) {
  const std::pair<const char*, const char*> cases[] = {{"a.b[1].c", "a"}, {"a[0].b", "a"}, {"x", "x"},
                                                       {"f()", ""},       {"f().x", ""},   {"1", ""}};
  for (const auto& [src, name] : cases) {
    auto t = parse(src);
    EXPECT_EQ(Tools::getIdent(*t, t->root()).value_or(""), name) << src;
  }
}

TEST(Tools, CtToType) {
  const std::pair<const char*, const char*> cases[] = {{"Null<Float>", "Float"},          {"Int", "Int"},
                                                       {"Array<Int>", "Array"},           {"(Int) -> Void", "Function"},
                                                       {"Int -> Void", "Function"},       {"{ x : Int }", "Anon"},
                                                       {"flixel.FlxSprite", "FlxSprite"}, {"(Int)", "Function"}};
  for (const auto& [type, name] : cases) {
    // The annotation is read as part of a variable declaration, then fetched from the root with
    // varType.
    auto t = parse((std::string("var v:") + type + ";").c_str());
    EXPECT_EQ(Tools::ctToType(*t, t->varType(t->root())).value_or("null"), name) << type;
  }
  auto f = parse("var f:(x:Int, ?y:Int) -> Void;");
  const CType& fn = f->type(f->varType(f->root()));
  EXPECT_FALSE(Tools::ctToType(*f, fn.params[0]).has_value());             // a named argument
  // This goes one level inside the second parameter, through t, and uses the overload that takes a
  // type id.
  EXPECT_FALSE(Tools::ctToType(*f, f->type(fn.params[1]).t).has_value());  // an optional one
  // Null without a parameter has nothing to unwrap, so it throws instead of returning no name.
  auto bad = parse("var n:Null;");
  EXPECT_THROW(Tools::ctToType(*bad, bad->varType(bad->root())), runtime::ScriptError);
}

TEST(Tools, GetType) {
  EXPECT_EQ(Tools::getType(runtime::Dynamic()), "null");
  EXPECT_EQ(Tools::getType(runtime::Dynamic(1)), "Int");
  EXPECT_EQ(Tools::getType(runtime::Dynamic(1.5)), "Float");
  EXPECT_EQ(Tools::getType(runtime::Dynamic(true)), "Bool");
  EXPECT_EQ(Tools::getType(runtime::Dynamic(runtime::String("abc"))), "String");
  runtime::Dynamic puppy = Puppy::staticClass()->create({});
  EXPECT_EQ(Tools::getType(puppy), "Puppy");
  EXPECT_EQ(Tools::getType(puppy, true), "tools.test.Puppy");
  // A structure is "Object" as a value, while ctToType names its annotation "Anon".
  EXPECT_EQ(Tools::getType(runtime::Dynamic(runtime::Ref<runtime::Anon>(new runtime::Anon()))), "Object");
}

TEST(Tools, CompatibleNames) {
  struct Row {
    // No name at all (nullopt) differs from the name "null", which getType gives for a null value.
    std::optional<std::string_view> expected, actual;
    bool ok;
  };
  const Row rows[] = {
      {"Float", "Int", true},
      {"Int", "Float", false},
      {"Dynamic", "String", true},
      {"Dynamic", std::nullopt, true},
      {"Int", "null", true},
      {"Int", "Int", false},  // equal names are the caller's test
      {std::nullopt, "Int", false},
      {"tools.test.Animal", "tools.test.Dog", true},
      // A grandchild is accepted for its grandparent too.
      {"tools.test.Animal", "tools.test.Puppy", true},
      // The direct superclass of the expected class stays accepted.
      {"tools.test.Dog", "tools.test.Animal", true},
      {"tools.test.Puppy", "tools.test.Animal", false},
      {"tools.test.Dog", "tools.test.Dog", false},
      {"tools.test.Dog", "Missing", false},
  };
  for (const auto& r : rows)
    EXPECT_EQ(Tools::compatibleWithEachOther(r.expected, r.actual), r.ok)
        << r.expected.value_or("(none)") << " / " << r.actual.value_or("(none)");
}

TEST(Tools, ReachableByName) {
  runtime::Dynamic tools = runtime::ClassValue::find("hscriptBase.Tools");
  // Stops the test here, since the lines below call through the object.
  ASSERT_FALSE(tools.isNull());
  // Reached by name, keys is read as a field that already holds the array, not called as in C++.
  runtime::Dynamic keys = tools.asObject()->getField("keys");
  ASSERT_NE(keys.as<runtime::ArrayBase>(), nullptr);
  EXPECT_EQ(keys.as<runtime::ArrayBase>()->length(), 43);
  runtime::Dynamic one[] = {runtime::Dynamic(1), runtime::Dynamic()};
  EXPECT_EQ(tools.asObject()->callMethod("getType", one).toString(), "Int");
  runtime::Dynamic names[] = {runtime::Dynamic(runtime::String("tools.test.Animal")),
                              runtime::Dynamic(runtime::String("tools.test.Puppy"))};
  EXPECT_TRUE(tools.asObject()->callMethod("compatibleWithEachOther", names).truthy());
}

TEST(Tools, CompatibleObjects) {
  runtime::Dynamic animal = runtime::ClassValue::of(Animal::staticClass());
  runtime::Dynamic dog = runtime::ClassValue::of(Dog::staticClass());
  runtime::Dynamic puppy = runtime::ClassValue::of(Puppy::staticClass());
  // Takes a class value plus a name and follows the same rule as the name check: descendants at
  // either depth pass, and so does the direct superclass, but Animal is two levels above Puppy and
  // fails.
  EXPECT_TRUE(Tools::compatibleWithEachOtherObjects(animal, "tools.test.Dog"));
  EXPECT_TRUE(Tools::compatibleWithEachOtherObjects(animal, "tools.test.Puppy"));
  EXPECT_TRUE(Tools::compatibleWithEachOtherObjects(dog, "tools.test.Animal"));
  EXPECT_FALSE(Tools::compatibleWithEachOtherObjects(puppy, "tools.test.Animal"));
  EXPECT_FALSE(Tools::compatibleWithEachOtherObjects(dog, "tools.test.Dog"));
  // A string holding the class's name is not a class value; it gives false, as do a null class and
  // a missing name.
  EXPECT_FALSE(
      Tools::compatibleWithEachOtherObjects(runtime::Dynamic(runtime::String("tools.test.Animal")), "tools.test.Dog"));
  EXPECT_FALSE(Tools::compatibleWithEachOtherObjects(runtime::Dynamic(), "tools.test.Dog"));
  EXPECT_FALSE(Tools::compatibleWithEachOtherObjects(animal, std::nullopt));
}

}  // namespace
}  // namespace hscriptBase
