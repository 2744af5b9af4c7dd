// Scripts calling bound C++ functions: described arguments take their defaults when left
// out or null, and an argument the binding cannot take raises a script error naming the
// class, the function and the argument (caught here by the script itself).
#include <gtest/gtest.h>

#include <string>

#include "hscriptBase/Interp.h"
#include "hscriptBase/Names.h"
#include "hscriptBase/Parser.h"
#include "hscriptBase/Program.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassValue.h"

namespace {

using runtime::arg;
using runtime::Dynamic;

class Lamp : public runtime::Object {
  VORTA_CLASS(Lamp)
  Lamp(double x, std::string name) : x(x), name(std::move(name)) {}
  std::string paint(int width, int height, int color, bool unique, const std::string& key) {
    return std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(color) + " " +
           (unique ? "unique" : "shared") + " '" + key + "'";
  }
  std::string follow(Lamp* target, double lerp) {
    return (target ? target->name : "nobody") + " at " + runtime::Dynamic(lerp).toString();
  }
  std::string label(std::string text) { return "<" + text + ">"; }
  int legacy(int a, int b) { return a + b; }
  double x;
  std::string name;
};

class Moth : public runtime::Object {
  VORTA_CLASS(Moth)
};

std::string onCallback(const runtime::Ref<runtime::Function>& fn) { return fn ? "called" : "none"; }

}  // namespace

VORTA_REGISTER(Lamp, "test.Lamp", runtime::Object) {
  b.ctor<double, std::string>(arg("x") = 0, arg("name") = "lamp")
      .field("x", &Lamp::x)
      .field("name", &Lamp::name)
      .method("paint", &Lamp::paint, arg("width"), arg("height"), arg("color") = 0xFFFFFFFF, arg("unique") = false,
              arg("key") = "")
      .method("follow", &Lamp::follow, arg("target"), arg("lerp") = 1)
      .method("label", &Lamp::label, arg("text"))
      .method("legacy", &Lamp::legacy)
      .staticMethod("onCallback", &onCallback, arg("fn") = nullptr);
}

VORTA_REGISTER(Moth, "test.Moth", runtime::Object) { b.ctor<>(); }

namespace hscriptBase {
namespace {

// Runs the script with Lamp and Moth reachable by name; the result's text, or the
// error's text when the script raises one.
std::string run(const std::string& code) {
  auto in = runtime::make<Interp>();
  in->variables().put(Names::intern("Lamp"), Dynamic(runtime::ClassValue::of(Lamp::staticClass())));
  in->variables().put(Names::intern("Moth"), Dynamic(runtime::ClassValue::of(Moth::staticClass())));
  Parser parser;
  try {
    auto tree = parser.parseString("var lamp = new Lamp(); var other = new Lamp(2, 'other');\n" + code, "test");
    auto program = std::make_shared<const Program>(tree, tree->root());
    return in->execute(program).toString();
  } catch (...) {
    return "error " + Interp::caughtValue().toString();
  }
}

// Calls the expression inside a script try, giving what the script caught.
std::string caught(const std::string& call) {
  return run("try { " + call + "; } catch (e:Dynamic) { 'caught ' + e; }");
}

struct Case {
  const char* call;
  const char* expected;
};

TEST(NativeArguments, DefaultsFillLeftOutAndNullArguments) {
  const Case cases[] = {
      {"lamp.paint(2, 3)", "2x3 -1 shared ''"},
      {"lamp.paint(2, 3, 255)", "2x3 255 shared ''"},
      {"lamp.paint(2, 3, null, true, 'k')", "2x3 -1 unique 'k'"},
      {"lamp.paint(2.9, 3)", "2x3 -1 shared ''"},  // a Float truncates where an Int is expected
      {"lamp.paint(2, 3, 0xFF00FF00)", "2x3 -16711936 shared ''"},
      {"lamp.paint(2, 3, -1, false, 5)", "2x3 -1 shared '5'"},  // a number where a String is expected reads as its text
      {"lamp.follow(other)", "other at 1"},
      {"lamp.follow(null, 2)", "nobody at 2"},
      {"lamp.follow(other, 3)", "other at 3"},                         // an Int where a Float is expected
      {"lamp.paint(1, 1, 1, false, '', 'extra')", "1x1 1 shared ''"},  // extra arguments are ignored
      {"lamp.name + ' ' + lamp.x + ' ' + other.name + ' ' + other.x", "lamp 0 other 2"},
      {"Lamp.onCallback()", "none"},
      {"Lamp.onCallback(function() {})", "called"},
      {"lamp.legacy(1)", "1"},  // an undescribed argument left out still reads as null
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.call), c.expected) << c.call;
}

TEST(NativeArguments, WrongOrMissingArgumentsRaiseScriptErrors) {
  const Case cases[] = {
      {"lamp.paint()", "caught test.Lamp.paint: missing argument \"width\""},
      {"lamp.paint(1)", "caught test.Lamp.paint: missing argument \"height\""},
      {"lamp.paint('wide', 3)", "caught test.Lamp.paint: argument \"width\" should be Int, not String"},
      {"lamp.paint(2, 3, 'red')", "caught test.Lamp.paint: argument \"color\" should be Int, not String"},
      {"lamp.paint(2, 3, 0, 1)", "caught test.Lamp.paint: argument \"unique\" should be Bool, not Int"},
      {"lamp.paint(2, 3, 0, false, [])", "caught test.Lamp.paint: argument \"key\" should be String, not Array"},
      {"lamp.paint(true, 3)", "caught test.Lamp.paint: argument \"width\" should be Int, not Bool"},
      {"lamp.follow()", "caught test.Lamp.follow: missing argument \"target\""},
      {"lamp.follow(new Moth())", "caught test.Lamp.follow: argument \"target\" should be test.Lamp, not test.Moth"},
      {"lamp.follow(other, 'fast')", "caught test.Lamp.follow: argument \"lerp\" should be Float, not String"},
      {"lamp.label(lamp)", "caught test.Lamp.label: argument \"text\" should be String, not test.Lamp"},
      {"lamp.legacy('a', 2)", "caught test.Lamp.legacy: argument 1 should be Int, not String"},
      {"new Lamp('left')", "caught test.Lamp.new: argument \"x\" should be Float, not String"},
      {"Lamp.onCallback(3)", "caught test.Lamp.onCallback: argument \"fn\" should be Function, not Int"},
  };
  for (const Case& c : cases) EXPECT_EQ(caught(c.call), c.expected) << c.call;
}

TEST(NativeArguments, TheFirstWrongArgumentIsTheOneReported) {
  EXPECT_EQ(caught("lamp.paint('a', 'b', 'c')"),
            "caught test.Lamp.paint: argument \"width\" should be Int, not String");
}

}  // namespace
}  // namespace hscriptBase
