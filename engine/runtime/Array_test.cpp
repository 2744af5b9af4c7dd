/*
 * Runs the array methods through their script names on small lists and compares results as text,
 * so the bindings and their default arguments are exercised along with the algorithms. A table
 * covers the simple methods; separate tests cover sorting, callbacks and iterators.
 */
#include <gtest/gtest.h>

#include "runtime/Function.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using runtime::Dynamic;
using runtime::testing::array;
using runtime::testing::callOn;

// Wraps a C++ callable as a script function value, to pass where a method expects a callback.
Dynamic fn(std::function<Dynamic(runtime::Args)> f) { return Dynamic(runtime::makeFunction(std::move(f))); }

// A method that returns nothing shows up as "null" in the result column. Rows with fewer arguments
// than the method takes, such as slice with just 1, rely on the default.
TEST(Array, MethodResultsTable) {
  struct Case {
    const char* method;
    std::initializer_list<Dynamic> args;
    const char* result;  // the call's result
    const char* after;   // the list afterwards
  } cases[] = {
      {"push", {4}, "4", "[1,2,3,4]"},
      {"pop", {}, "3", "[1,2]"},
      {"shift", {}, "1", "[2,3]"},
      {"unshift", {0}, "null", "[0,1,2,3]"},
      {"insert", {1, 9}, "null", "[1,9,2,3]"},
      {"insert", {-1, 9}, "null", "[1,2,9,3]"},
      {"insert", {99, 9}, "null", "[1,2,3,9]"},
      {"remove", {2}, "true", "[1,3]"},
      {"remove", {7}, "false", "[1,2,3]"},
      {"indexOf", {3}, "2", "[1,2,3]"},
      {"indexOf", {1, 1}, "-1", "[1,2,3]"},
      {"indexOf", {2.0}, "1", "[1,2,3]"},  // 2 and 2.0 are equal values
      {"lastIndexOf", {1}, "0", "[1,2,3]"},
      {"contains", {"2"}, "false", "[1,2,3]"},
      {"join", {"-"}, "1-2-3", "[1,2,3]"},
      {"slice", {1}, "[2,3]", "[1,2,3]"},
      {"slice", {-2, -1}, "[2]", "[1,2,3]"},
      {"slice", {2, 1}, "[]", "[1,2,3]"},
      {"splice", {1, 1}, "[2]", "[1,3]"},
      {"splice", {-1, 5}, "[3]", "[1,2]"},
      {"splice", {5, 1}, "[]", "[1,2,3]"},
      {"splice", {0, -1}, "[]", "[1,2,3]"},
      {"reverse", {}, "null", "[3,2,1]"},
      {"concat", {array({4, 5})}, "[1,2,3,4,5]", "[1,2,3]"},
      {"copy", {}, "[1,2,3]", "[1,2,3]"},
      {"resize", {5}, "null", "[1,2,3,null,null]"},
      {"resize", {1}, "null", "[1]"},
  };
  for (const auto& c : cases) {
    // A new list for each row, so a row that changes it cannot affect the next.
    Dynamic list = array({1, 2, 3});
    EXPECT_EQ(callOn(list, c.method, c.args).toString(), c.result) << c.method;
    EXPECT_EQ(list.toString(), c.after) << c.method;
  }
  Dynamic empty = array({});
  // Checked apart from the table, where a null result would look the same as the text "null".
  EXPECT_TRUE(callOn(empty, "pop").isNull());
  EXPECT_TRUE(callOn(empty, "shift").isNull());
}

TEST(Array, SortIsStableAndSurvivesBadComparators) {
  // Sorted by the first letter only: items with the same letter keep their order.
  Dynamic words = array({"bx", "a1", "by", "a2", "c", "a3"});
  // The difference of the two first letters: "a1" against "bx" gives -1, and "bx" against "by"
  // gives 0, a tie that must keep their order.
  Dynamic byFirst = fn([](runtime::Args a) {
    return Dynamic(static_cast<int>(a[0].toString()[0]) - static_cast<int>(a[1].toString()[0]));
  });
  callOn(words, "sort", {byFirst});
  EXPECT_EQ(words.toString(), "[a1,a2,a3,bx,by,c]");

  // A comparator that answers nonsense gives some order of the same items.
  Dynamic numbers = array({5, 3, 9, 1, 7, 2, 8});
  int calls = 0;
  // Answers 0, 1, -1 in turn, whatever the items are.
  callOn(numbers, "sort", {fn([&](runtime::Args) { return Dynamic(++calls % 3 - 1); })});
  // The seven values all differ, so the right length with each value present means that none was
  // lost or doubled.
  EXPECT_EQ(numbers.get("length").asInt(), 7);
  for (int v : {5, 3, 9, 1, 7, 2, 8}) EXPECT_TRUE(callOn(numbers, "contains", {v}).asBool()) << v;

  // A comparator that throws leaves the list as it was.
  Dynamic kept = array({3, 1, 2});
  EXPECT_THROW(callOn(kept, "sort", {fn([](runtime::Args) -> Dynamic { throw runtime::ScriptError("boom"); })}),
               runtime::ScriptError);
  EXPECT_EQ(kept.toString(), "[3,1,2]");

  // The number 1 is no function: the call must fail with a message before any sorting starts.
  EXPECT_NE(runtime::testing::scriptErrorOf([&] { callOn(kept, "sort", {1}); }).find("expected a function"),
            std::string::npos);
}

TEST(Array, MapFilterAndIterators) {
  Dynamic list = array({1, 2, 3, 4});
  EXPECT_EQ(callOn(list, "map", {fn([](runtime::Args a) { return Dynamic(a[0].toInt() * 10); })}).toString(),
            "[10,20,30,40]");
  EXPECT_EQ(callOn(list, "filter", {fn([](runtime::Args a) { return Dynamic(a[0].toInt() % 2 == 0); })}).toString(),
            "[2,4]");

  // The iterator walks the list live: items pushed while walking are seen.
  Dynamic it = callOn(list, "iterator");
  std::string seen;
  // The push happens only at the value 1, so the list grows once and the walk ends after 5.
  while (callOn(it, "hasNext").asBool()) {
    Dynamic v = callOn(it, "next");
    if (v.toInt() == 1) callOn(list, "push", {5});
    seen += v.toString();
  }
  EXPECT_EQ(seen, "12345");

  Dynamic kv = callOn(array({"a", "b"}), "keyValueIterator");
  // Skips the pair for "a", so that the key checked next is 1 and not a zero that could come from
  // a default.
  callOn(kv, "next");
  Dynamic second = callOn(kv, "next");
  EXPECT_EQ(second.get("key").asInt(), 1);
  EXPECT_EQ(second.get("value").toString(), "b");
  EXPECT_FALSE(callOn(kv, "hasNext").asBool());
}

}  // namespace
