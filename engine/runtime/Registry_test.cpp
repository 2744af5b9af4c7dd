/*
 * Checks that C++ classes registered once can be created, read, written and called by name. Shape
 * and Circle supply a base and a subclass with fields of several kinds, a clamped property,
 * methods and a static, while bindProbe counts when a class's binding runs. A typical test finds a
 * class in the shared Registry or wraps a Shape in a Dynamic, acts by name, then looks at the
 * result. Shape::made and declared classes outlive a single test, so tests set the one and give
 * the others new names. The last tests cover Dynamic's number rules and String's UTF-16 indexing.
 */
#include <gtest/gtest.h>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace {

using runtime::Dynamic;

class Shape : public runtime::Object {
  VORTA_CLASS(Shape)
  Shape() = default;
  Shape(double x, double y) : x(x), y(y) {}
  double x = 0, y = 0;
  int count = 0;
  bool visible = true;
  std::string label = "shape";
  runtime::Ref<Shape> child;
  runtime::Ref<Shape> frame;  // once given, the shape's own code draws it every time
  double getAlpha() const { return alpha; }
  // Clamps to 0..1, which lets a test tell a write through the setter from one straight into
  // alpha: 5 ends up as 1.
  void setAlpha(double a) { alpha = a < 0 ? 0 : a > 1 ? 1 : a; }
  int add(int a, int b) { return a + b; }
  void resize(double width, double height, bool keep) { x = width, y = height, visible = keep; }
  // Shared by every test in the process, so a test that writes it must not count on the value
  // another left behind.
  static int made;
  double alpha = 1;
};
int Shape::made = 3;

class Circle : public Shape {
  VORTA_CLASS(Circle)
  using Shape::Shape;
  // The inherited constructors take no radius, so a new Circle has 1 here.
  double radius = 1;
};

}  // namespace

// The tests depend on how these records differ: add gives no argument descriptions while resize
// names all three and gives two of them defaults, and frame is a needed field where child is a
// plain one. The order of the calls is the order in which field names are listed.
VORTA_REGISTER(Shape, "test.Shape", runtime::Object) {
  b.ctor<double, double>()
      .field("x", &Shape::x)
      .field("y", &Shape::y)
      .field("count", &Shape::count)
      .field("visible", &Shape::visible)
      .field("label", &Shape::label)
      .field("child", &Shape::child)
      .neededField("frame", &Shape::frame)
      .prop("alpha", &Shape::getAlpha, &Shape::setAlpha)
      .method("add", &Shape::add)
      .method("resize", &Shape::resize, runtime::arg("width"), runtime::arg("height") = 0, runtime::arg("keep") = true)
      .staticField("made", &Shape::made);
}

VORTA_REGISTER(Circle, "test.Circle", Shape) {
  // Only radius is added; the other members are found through Shape. The default for y lets a
  // Circle be made from a single argument.
  b.ctor<double, double>(runtime::arg("x"), runtime::arg("y") = 0.5).field("radius", &Circle::radius);
}

// The Lua host binds from the same records as the interpreter: names, defaults, counts.
TEST(Registry, DescribedArgumentsAreReadFromTheMethodRecord) {
  const auto* cls = runtime::Registry::instance().findClass("test.Circle");
  ASSERT_NE(cls, nullptr);
  // resize is registered on Shape, so finding it here also proves that the search goes on into the
  // base.
  const runtime::Member* resize = cls->findMember("resize");
  ASSERT_NE(resize, nullptr);
  EXPECT_EQ(resize->arity, 3);
  // Of the three arguments only width has no default, hence one required.
  EXPECT_EQ(resize->requiredCount(), 1);
  ASSERT_EQ(resize->args.size(), 3u);
  EXPECT_EQ(resize->args[0].name, "width");
  EXPECT_FALSE(resize->args[0].optional);
  EXPECT_EQ(resize->args[1].name, "height");
  EXPECT_TRUE(resize->args[1].optional);
  EXPECT_TRUE(resize->args[1].defaultValue.isFloat());  // an Int default given for a Float parameter
  EXPECT_EQ(resize->args[2].defaultValue.toString(), "true");

  const runtime::Member& made = cls->constructor();
  EXPECT_EQ(made.name, "new");
  EXPECT_EQ(made.arity, 2);
  EXPECT_EQ(made.requiredCount(), 1);
  EXPECT_EQ(made.args[1].defaultValue.toFloat(), 0.5);
  Dynamic one[] = {Dynamic(2)};
  // The single argument fills x with 2, and y comes from the described default.
  EXPECT_EQ(cls->create(one).get("y").toFloat(), 0.5);

  const runtime::Member* add = cls->findMember("add");
  EXPECT_EQ(add->arity, 2);
  EXPECT_TRUE(add->args.empty());  // undescribed
  // Without descriptions nothing is known to be required, so the count is 0 although the arity is
  // 2.
  EXPECT_EQ(add->requiredCount(), 0);
}

TEST(Registry, CreatesByDottedNameAndReadsFields) {
  const auto* cls = runtime::Registry::instance().findClass("test.Circle");
  ASSERT_NE(cls, nullptr);
  Dynamic args[] = {Dynamic(3), Dynamic(4.5)};
  Dynamic c = cls->create(args);
  ASSERT_TRUE(c.isObject());
  EXPECT_EQ(c.get("x").toFloat(), 3);
  EXPECT_EQ(c.get("y").toFloat(), 4.5);
  EXPECT_EQ(c.get("radius").toFloat(), 1);
  // Reading an unknown name gives null, whereas writing one raises, as a later test checks.
  EXPECT_TRUE(c.get("nothing").isNull());
  EXPECT_TRUE(cls->isSubclassOf(runtime::Registry::instance().findClass("test.Shape")));
}

TEST(Registry, TypedWriteConversions) {
  auto s = runtime::make<Shape>();
  Dynamic d(s);
  // Conversion to an integer member cuts towards zero: 2.9 becomes 2 and -2.9 becomes -2, where
  // rounding down would give -3.
  d.set("count", Dynamic(2.9));
  EXPECT_EQ(s->count, 2);
  d.set("count", Dynamic(-2.9));
  EXPECT_EQ(s->count, -2);
  d.set("visible", Dynamic(0));
  EXPECT_FALSE(s->visible);
  // The kind read back follows the C++ member, not the value written: an Int 7 put into a double
  // comes back as a Float.
  d.set("x", Dynamic(7));
  EXPECT_EQ(d.get("x").kind(), Dynamic::Kind::Float);
  EXPECT_EQ(d.get("count").kind(), Dynamic::Kind::Int);
  // A Circle fits a member typed as a reference to Shape, because the check accepts subclasses.
  d.set("child", Dynamic(runtime::make<Circle>(1.0, 2.0)));
  ASSERT_TRUE(s->child);
  EXPECT_EQ(s->child->y, 2);
  // Goes through the registered setter, so 5 is clamped to 1 before it is stored.
  d.set("alpha", Dynamic(5));
  EXPECT_EQ(s->alpha, 1);
  d.set("label", Dynamic(12));
  EXPECT_EQ(s->label, "12");
  // A plain reference member may be emptied with null; the needed member frame refuses the same
  // write in the next test.
  d.set("child", Dynamic());
  EXPECT_FALSE(s->child);
  d.set("frame", Dynamic(runtime::make<Circle>(3.0, 4.0)));
  EXPECT_EQ(s->frame->y, 4);
}

// Text written by name into a number or a Bool is read as one (chart events and data
// files only hold text); what can't be read, and an object of another class, is refused
// and the member keeps its value.
TEST(Registry, TextWritesConvertByTheMembersKindOrAreRefused) {
  struct Case {
    const char* member;
    Dynamic value;
    const char* expected;  // the member read back as text; null: refused
  } cases[] = {
      {"x", Dynamic("2"), "2"},
      {"x", Dynamic(" -1.5 "), "-1.5"},
      {"x", Dynamic("1e3"), "1000"},
      {"x", Dynamic("abc"), nullptr},
      {"x", Dynamic(""), nullptr},
      {"x", Dynamic("0x10"), nullptr},
      {"x", Dynamic("nan"), nullptr},
      {"x", Dynamic("2abc"), nullptr},
      {"count", Dynamic("7"), "7"},
      {"count", Dynamic("2.9"), "2"},
      {"count", Dynamic("many"), nullptr},
      {"visible", Dynamic("false"), "false"},
      {"visible", Dynamic("true"), "true"},
      {"visible", Dynamic("no"), nullptr},
      {"visible", Dynamic("0"), nullptr},
      {"alpha", Dynamic("0.25"), "0.25"},
      {"alpha", Dynamic("opaque"), nullptr},
      {"child", Dynamic("oops"), nullptr},
      {"child", Dynamic(new runtime::Array()), nullptr},
      // A member the class's own code needs is never emptied.
      {"frame", Dynamic(), nullptr},
      {"frame", Dynamic("oops"), nullptr},
      {"x", Dynamic(new runtime::Array()), nullptr},
      {"made", Dynamic("4"), "4"},
      {"made", Dynamic("x"), nullptr},
  };
  // Each case gets a new Shape with child and frame already filled, so a refused write has a real
  // reference to leave untouched.
  for (const Case& c : cases) {
    auto s = runtime::make<Shape>();
    s->child = runtime::make<Shape>();
    s->frame = runtime::make<Shape>();
    const auto* cls = runtime::Registry::instance().findClass("test.Shape");
    // A static belongs to the class and not to an object, so it is read and written through the
    // class record with a null object.
    const bool isStatic = std::string(c.member) == "made";
    auto read = [&] { return isStatic ? cls->findStatic("made")->get(nullptr) : Dynamic(s).get(c.member); };
    auto write = [&] {
      if (isStatic)
        cls->findStatic("made")->set(nullptr, c.value);
      else
        Dynamic(s).set(c.member, c.value);
    };
    // Read before the write, to compare with after a refusal. For the static this is what the
    // previous case left: the refused "x" must leave the 4 written just before it.
    const Dynamic before = read();
    if (c.expected) {
      EXPECT_NO_THROW(write()) << c.member << " = " << c.value.toString();
      EXPECT_EQ(read().toString(), c.expected) << c.member << " = " << c.value.toString();
    } else {
      EXPECT_THROW(write(), runtime::ScriptError) << c.member << " = " << c.value.toString();
      // Raising is not enough: a conversion that stored something first and then failed would show
      // up here.
      EXPECT_TRUE(read() == before) << c.member << " = " << c.value.toString();
    }
  }
  // The accepted case left 4 in the static, so the starting value is put back for other tests.
  Shape::made = 3;
}

TEST(Registry, ARefusedWriteNamesTheMemberAndTheValue) {
  Dynamic d(runtime::make<Shape>());
  // Caught by hand because the text of the error matters, not only its type; FAIL covers a write
  // that raises nothing.
  try {
    d.set("count", Dynamic("oops"));
    FAIL();
  } catch (const runtime::ScriptError& e) {
    EXPECT_EQ(e.value().toString(), "Cannot write \"oops\" into count: not a number");
  }
}

TEST(Registry, UnknownWriteRaisesInvalidField) {
  Dynamic d(runtime::make<Shape>());
  try {
    d.set("nope", Dynamic(1));
    FAIL();
  } catch (const runtime::ScriptError& e) {
    // A name the class doesn't have raises its own message, apart from that of a value that can't
    // be converted.
    EXPECT_EQ(e.value().toString(), "Invalid field:nope");
  }
}

TEST(Registry, NullAccessIsCatchable) {
  Dynamic n;
  // Dynamic itself raises on null, unlike Reflect::field, which answers null. The error is a
  // ScriptError, so a script can catch it.
  EXPECT_THROW(n.get("x"), runtime::ScriptError);
  EXPECT_THROW(n.set("x", Dynamic(1)), runtime::ScriptError);
}

TEST(Registry, MethodsAndStatics) {
  Dynamic d(runtime::make<Circle>(0.0, 0.0));
  Dynamic args[] = {Dynamic(2), Dynamic(40)};
  // add is registered on Shape and called on a Circle; both Ints pass through the record and come
  // back as 2 + 40.
  EXPECT_EQ(d.call("add", args).asInt(), 42);
  // A method read as a value stays bound to its object.
  Dynamic bound = d.get("add");
  // No object is passed here, so the right sum shows the value carries its own.
  EXPECT_EQ(bound(args).asInt(), 42);
  const auto* cls = runtime::Registry::instance().findClass("test.Shape");
  Shape::made = 3;  // other tests write it too
  EXPECT_EQ(cls->findStatic("made")->get(nullptr).asInt(), 3);
  // Statics convert like instance members: 9.7 is cut to 9.
  cls->findStatic("made")->set(nullptr, Dynamic(9.7));
  EXPECT_EQ(Shape::made, 9);
}

TEST(Registry, FieldNamesInDeclarationOrderBaseFirst) {
  const auto* cls = runtime::Registry::instance().findClass("test.Circle");
  auto names = cls->instanceFieldNames();
  // Shape's names come before Circle's radius. The property alpha is listed among the fields,
  // while the methods and the static made are not.
  std::vector<std::string> expected = {"x", "y", "count", "visible", "label", "child", "frame", "alpha", "radius"};
  EXPECT_EQ(names, expected);
}

namespace {
// Counts the runs of bindProbe. It sits outside the tests because a binder is a plain function and
// can't capture a local; each check clears it first.
int bindings = 0;
// A member whose read or call gives `value`.
runtime::Member answering(const char* name, runtime::Member::Kind kind, int value) {
  runtime::Member m;
  m.name = name;
  m.kind = kind;
  // Only the function that suits the kind is set, so a probe must be used as the kind it was made
  // with: call for a method, get for a field.
  if (kind == runtime::Member::Kind::Method)
    m.call = [value](runtime::Object*, runtime::Args) { return Dynamic(value); };
  else
    m.get = [value](runtime::Object*) { return Dynamic(value); };
  return m;
}
// Adds exactly one field, one method, one static and a constructor, each answering its own number.
// The checks below rely on that: every list of names has size 1, and create gives 4.
void bindProbe(runtime::ClassInfo& c, void (*)()) {
  ++bindings;
  c.addMember(answering("own", runtime::Member::Kind::Field, 1));
  c.addMember(answering("act", runtime::Member::Kind::Method, 2));
  c.addStatic(answering("made", runtime::Member::Kind::Field, 3));
  c.setConstructor(answering("new", runtime::Member::Kind::Method, 4));
}
}  // namespace

// A class's binding runs when it is first asked about, once, by every way of asking;
// a subclass binds its bases; a binding handed over afterwards is still seen.
TEST(Registry, AClassIsBoundWhenFirstAskedAboutAndOnlyOnce) {
  using Ask = bool (*)(const runtime::ClassInfo&);
  // Each entry asks through a different ClassInfo method and gives true only if it saw what
  // bindProbe adds, so a way of asking that skipped the binding would fail under its own name.
  const std::pair<const char*, Ask> asks[] = {
      {"findMember", [](const runtime::ClassInfo& c) { return c.findMember("own") != nullptr; }},
      {"findStatic", [](const runtime::ClassInfo& c) { return c.findStatic("made") != nullptr; }},
      {"instanceFieldNames", [](const runtime::ClassInfo& c) { return c.instanceFieldNames().size() == 1; }},
      {"methodNames", [](const runtime::ClassInfo& c) { return c.methodNames().size() == 1; }},
      {"staticNames", [](const runtime::ClassInfo& c) { return c.staticNames().size() == 1; }},
      {"canCreate", [](const runtime::ClassInfo& c) { return c.canCreate(); }},
      {"create", [](const runtime::ClassInfo& c) { return c.create({}).toInt() == 4; }},
      {"constructor", [](const runtime::ClassInfo& c) { return c.constructor().name == "new"; }},
  };
  auto& registry = runtime::Registry::instance();
  // Classes stay declared for the process: every run of this test declares new ones.
  static int run = 0;
  // The run number keeps names new when the test is repeated in one process: the first run
  // declares "test.lazy1.findMember". With an old name, declareClass would return a class already
  // bound and the count would stay 0.
  const std::string prefix = "test.lazy" + std::to_string(++run) + ".";
  for (const auto& [way, ask] : asks) {
    runtime::ClassInfo* cls = registry.declareClass(prefix + way, nullptr);
    cls->addBinder(&bindProbe, nullptr);
    bindings = 0;
    // Looking a class up by name, or reading its name, must not bind it yet; only questions about
    // its members do.
    EXPECT_NE(registry.findClass(cls->name()), nullptr) << way;
    EXPECT_EQ(bindings, 0) << way << ": bound before it was asked about";
    EXPECT_TRUE(ask(*cls)) << way;
    // The repeat is on purpose: a second question must find the members without running the binder
    // again.
    EXPECT_TRUE(ask(*cls)) << way;
    EXPECT_EQ(bindings, 1) << way;
  }

  runtime::ClassInfo* base = registry.declareClass(prefix + "Base", nullptr);
  base->addBinder(&bindProbe, nullptr);
  runtime::ClassInfo* sub = registry.declareClass(prefix + "Sub", base);
  // The subclass has no binder so far, so the single run counted below is the base's, shared by
  // both questions.
  bindings = 0;
  ASSERT_NE(sub->findMember("own"), nullptr);  // only the base has it
  EXPECT_EQ(sub->methodNames(), std::vector<std::string>{"act"});
  EXPECT_EQ(bindings, 1);

  // A second binding for a class already asked about (another library's registration).
  sub->addBinder(
      [](runtime::ClassInfo& c, void (*)()) { c.addMember(answering("late", runtime::Member::Kind::Field, 5)); },
      nullptr);
  // sub has already been asked about, so finding this member shows that a binder added later still
  // runs.
  const runtime::Member* late = sub->findMember("late");
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(late->get(nullptr).toInt(), 5);
}

TEST(Dynamic, NumberTextForms) {
  // Text keeps at most fifteen significant digits, so 0.1 + 0.2, stored as slightly more than 0.3,
  // prints as 0.3, and a third stops after fifteen threes. Whole values print without a decimal
  // point, and negative zero loses its sign.
  struct Case {
    double v;
    const char* text;
  } cases[] = {{1.0, "1"},
               {0.35, "0.35"},
               {0.1 + 0.2, "0.3"},
               {-2.5, "-2.5"},
               {1e21, "1e+21"},
               {123456789012345.0, "123456789012345"},
               {1.0 / 3, "0.333333333333333"},
               {-0.0, "0"}};
  for (auto& c : cases) EXPECT_EQ(Dynamic(c.v).toString(), c.text) << c.v;
  EXPECT_EQ(Dynamic(std::nan("")).toString(), "NaN");
  EXPECT_EQ(Dynamic(-1.0 / 0.0).toString(), "-Infinity");
  EXPECT_EQ(Dynamic(int64_t(5)).kind(), Dynamic::Kind::Int);
  // Two to the fortieth is too large for the Int kind, so it is held as a Float instead of being
  // cut.
  EXPECT_EQ(Dynamic(int64_t(1) << 40).kind(), Dynamic::Kind::Float);
}

TEST(Dynamic, IntAndFloatEqualityAndTruth) {
  // Int and Float compare by value, but zero is not null and text never equals a number without a
  // conversion.
  EXPECT_TRUE(Dynamic(1) == Dynamic(1.0));
  EXPECT_FALSE(Dynamic(0) == Dynamic());
  EXPECT_FALSE(Dynamic("1") == Dynamic(1));
  EXPECT_FALSE(Dynamic(0.0).truthy());
  EXPECT_TRUE(Dynamic("").truthy());
  EXPECT_EQ(Dynamic(3.99).toInt(), 3);
  EXPECT_EQ(Dynamic(-3.99).toInt(), -3);
}

TEST(String, Utf16Lengths) {
  runtime::String s("h\xC3\xA9llo \xF0\x9F\x8E\xB5!");  // é and a note outside the BMP
  // Lengths and indices count UTF-16 units, not bytes or characters. The first six characters take
  // one unit each, the note takes two and the final mark one, which makes 9, though the UTF-8 text
  // holds 12 bytes.
  EXPECT_EQ(s.length(), 9);
  EXPECT_EQ(s.charCodeAt(1), 0xE9);
  // Index 6 is the first half of the note's surrogate pair; taking two units from there gives the
  // whole character back as its four UTF-8 bytes.
  EXPECT_EQ(s.charCodeAt(6), 0xD83C);
  EXPECT_EQ(s.substrUnits(6, 2).str(), "\xF0\x9F\x8E\xB5");
  EXPECT_EQ(runtime::String("plain").length(), 5);
}
