/*
 * Checks the script-visible Std and Math functions by calling them by name through callStatic, so
 * the registration and argument conversion are exercised along with the C++ code. Tables cover the
 * parsers and rounding; single expectations cover type tests, NaN and the range of random numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::callStatic;

// Dynamic() stands for the null expected when no digit is found. "1e3" gives 1 because an integer
// has no exponent, and 2147483648 wraps to the lowest 32-bit value.
TEST(Std, ParseIntTable) {
  struct Case {
    const char* text;
    Dynamic expected;
  } cases[] = {
      {"42", 42},         {"  42", 42},       {"\t\n-7", -7},   {"+5", 5},
      {"12abc", 12},      {"0x1A", 26},       {"0X1a", 26},     {"-0x10", -16},
      {"0xFFFFFFFF", -1}, {"007", 7},         {"3.9", 3},       {"2147483648", -2147483648},
      {"", Dynamic()},    {"abc", Dynamic()}, {"-", Dynamic()}, {"0x", Dynamic()},
      {" x1", Dynamic()}, {"1e3", 1},
  };
  for (const auto& c : cases) {
    Dynamic r = callStatic("Std", "parseInt", {Dynamic(c.text)});
    // Kinds are compared as well as values, so a Float 42 would fail where an Int 42 is expected.
    EXPECT_EQ(r.kind(), c.expected.kind()) << c.text;
    EXPECT_TRUE(r.equals(c.expected)) << c.text << " gave " << r.toString();
  }
  EXPECT_TRUE(callStatic("Std", "parseInt", {Dynamic()}).isNull());
}

// "0x10" gives 0 since the scan stops at the "x", and "1e400" and "1e-400" reach the out-of-range
// branch from opposite ends.
TEST(Std, ParseFloatTable) {
  struct Case {
    const char* text;
    double expected;
  } cases[] = {{"1e3", 1000}, {" 2.5px", 2.5}, {".5", 0.5},    {"-.25", -0.25}, {"5.", 5},           {"1e", 1},
               {"1e+2", 100}, {"-3", -3},      {"1e-2", 0.01}, {"0x10", 0},     {"1e400", INFINITY}, {"1e-400", 0}};
  for (const auto& c : cases) {
    Dynamic r = callStatic("Std", "parseFloat", {Dynamic(c.text)});
    EXPECT_TRUE(r.isFloat()) << c.text;
    EXPECT_EQ(r.asFloat(), c.expected) << c.text;
  }
  // The words "NaN" and "Infinity" are not read as numbers: the scan finds no digit, so even
  // "Infinity" gives NaN.
  for (const char* bad : {"abc", "", "e5", ".", "-", "NaN", "Infinity"})
    EXPECT_TRUE(std::isnan(callStatic("Std", "parseFloat", {Dynamic(bad)}).asFloat())) << bad;
}

// Truncation goes toward zero, so -3.99 gives -3 where a floor would give -4. NaN becomes 0, and a
// whole Float prints without a decimal point.
TEST(Std, IntTruncatesAndStringForms) {
  EXPECT_EQ(callStatic("Std", "int", {Dynamic(3.99)}).asInt(), 3);
  EXPECT_EQ(callStatic("Std", "int", {Dynamic(-3.99)}).asInt(), -3);
  EXPECT_EQ(callStatic("Std", "int", {Dynamic(std::nan(""))}).asInt(), 0);
  EXPECT_EQ(callStatic("Std", "string", {Dynamic(1.0)}).toString(), "1");
  EXPECT_EQ(callStatic("Std", "string", {Dynamic(0.35)}).toString(), "0.35");
  EXPECT_EQ(callStatic("Std", "string", {Dynamic()}).toString(), "null");
}

// The numeric types are one-sided: an Int passes as Float, but 3.5 is no Int and 1 is no Bool.
TEST(Std, IsOfTypeWithBasicClasses) {
  auto cls = [](const char* n) { return Dynamic(runtime::ClassValue::find(n)); };
  auto is = [&](const Dynamic& v, const char* c) { return callStatic("Std", "isOfType", {v, cls(c)}).asBool(); };
  EXPECT_TRUE(is(Dynamic(3), "Int"));
  EXPECT_FALSE(is(Dynamic(3.5), "Int"));
  EXPECT_TRUE(is(Dynamic(3), "Float"));
  EXPECT_TRUE(is(Dynamic(3.5), "Float"));
  EXPECT_TRUE(is(Dynamic(true), "Bool"));
  EXPECT_FALSE(is(Dynamic(1), "Bool"));
  EXPECT_TRUE(is(Dynamic("x"), "String"));
  EXPECT_TRUE(is(runtime::testing::array({}), "Array"));
  EXPECT_FALSE(is(Dynamic("x"), "Array"));
  EXPECT_TRUE(is(Dynamic(0), "Dynamic"));
  EXPECT_FALSE(is(Dynamic(), "Dynamic"));
  // A type argument that is neither a class nor an enumeration answers false rather than throwing.
  EXPECT_FALSE(callStatic("Std", "isOfType", {Dynamic(1), Dynamic()}).asBool());
}

TEST(Std, RandomStaysInRange) {
  for (int i = 0; i < 200; ++i) {
    int r = callStatic("Std", "random", {Dynamic(3)}).asInt();
    EXPECT_TRUE(r >= 0 && r < 3) << r;
  }
  // Limits of 1 or less return 0 before anything is drawn.
  EXPECT_EQ(callStatic("Std", "random", {Dynamic(0)}).asInt(), 0);
  EXPECT_EQ(callStatic("Std", "random", {Dynamic(-5)}).asInt(), 0);
}

// Halves go up, not away from zero: -2.5 rounds as floor(-2.0) = -2, while -1.51 gives
// floor(-1.01) = -2.
TEST(Math, RoundingIsFloorOfHalfUpAndGivesInt) {
  struct Case {
    double v;
    int round, floor, ceil;
  } cases[] = {{2.5, 3, 2, 3}, {-2.5, -2, -3, -2}, {-0.5, 0, -1, 0}, {1.49, 1, 1, 2}, {-1.51, -2, -2, -1}};
  for (const auto& c : cases) {
    Dynamic r = callStatic("Math", "round", {Dynamic(c.v)});
    EXPECT_TRUE(r.isInt());
    EXPECT_EQ(r.asInt(), c.round) << c.v;
    EXPECT_EQ(callStatic("Math", "floor", {Dynamic(c.v)}).asInt(), c.floor) << c.v;
    EXPECT_EQ(callStatic("Math", "ceil", {Dynamic(c.v)}).asInt(), c.ceil) << c.v;
  }
  // Unlike the other roundings here, fround must keep the Float kind.
  EXPECT_EQ(callStatic("Math", "fround", {Dynamic(2.5)}).kind(), Dynamic::Kind::Float);
}

TEST(Math, NaNAndInfinity) {
  auto math = runtime::ClassValue::find("Math");
  double nan = math->getField("NaN").asFloat();
  EXPECT_TRUE(std::isnan(nan));
  EXPECT_TRUE(std::isinf(math->getField("POSITIVE_INFINITY").asFloat()));
  EXPECT_EQ(math->getField("PI").asFloat(), M_PI);
  // NaN has to win from either argument position; a plain comparison would let it through from one
  // side only.
  EXPECT_TRUE(std::isnan(callStatic("Math", "min", {Dynamic(1), Dynamic(nan)}).asFloat()));
  EXPECT_TRUE(std::isnan(callStatic("Math", "max", {Dynamic(nan), Dynamic(1)}).asFloat()));
  EXPECT_EQ(callStatic("Math", "max", {Dynamic(-1), Dynamic(4)}).toFloat(), 4);
  EXPECT_TRUE(callStatic("Math", "isNaN", {Dynamic(nan)}).asBool());
  EXPECT_FALSE(callStatic("Math", "isFinite", {math->getField("NEGATIVE_INFINITY")}).asBool());
  EXPECT_TRUE(std::isnan(callStatic("Math", "sqrt", {Dynamic(-1)}).asFloat()));
  EXPECT_EQ(callStatic("Math", "round", {Dynamic(nan)}).asInt(), 0);
  double r = callStatic("Math", "random").asFloat();
  // Std.random relies on 1 being excluded: a draw of exactly 1 would make it return max.
  EXPECT_TRUE(r >= 0 && r < 1);
}

}  // namespace
