// A call site keeps the method it found for the class it met, looks again for another
// class, and gives nothing where a class answers calls by name in its own way.
#include "hscriptBase/MethodCache.h"

#include <gtest/gtest.h>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassValue.h"
#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {
namespace {

using runtime::Dynamic;

TEST(MethodCache, FindsTheMethodOfEachClassItMeets) {
  MethodCache site;
  Symbol exists = Names::intern("exists");
  auto strings = runtime::make<runtime::haxe::ds::StringMap>();
  auto ints = runtime::make<runtime::haxe::ds::IntMap>();
  strings->set(Dynamic("a"), Dynamic(1));
  ints->set(Dynamic(7), Dynamic(1));
  const runtime::Member* m = site.find(*strings, exists);
  ASSERT_NE(m, nullptr);
  Dynamic key("a");
  EXPECT_TRUE(m->call(strings.get(), runtime::Args(&key, 1)).truthy());
  // Another class at the same site: its own lookup, the same inherited method here.
  const runtime::Member* again = site.find(*ints, exists);
  ASSERT_NE(again, nullptr);
  Dynamic seven(7);
  EXPECT_TRUE(again->call(ints.get(), runtime::Args(&seven, 1)).truthy());
  EXPECT_EQ(site.find(*strings, exists), m);
}

TEST(MethodCache, LeavesFieldsUnknownNamesAndOwnCallsToTheByNameCall) {
  auto list = runtime::make<runtime::Array>();
  auto anon = runtime::make<runtime::Anon>();
  MethodCache length, unknown, push, own;
  EXPECT_EQ(length.find(*list, Names::intern("length")), nullptr);  // a property, no method
  EXPECT_EQ(unknown.find(*list, Names::intern("noSuchMethod")), nullptr);
  EXPECT_NE(push.find(*list, Names::intern("push")), nullptr);
  // Structures call the function a field holds, which no cached member can stand for.
  EXPECT_EQ(own.find(*anon, Names::intern("push")), nullptr);
  EXPECT_EQ(push.find(*anon, Names::intern("push")), nullptr);
}

TEST(MethodCache, AClassValueGivesItsStaticsCalledOnNoObject) {
  MethodCache site;
  auto math = runtime::ClassValue::find("Math");
  ASSERT_TRUE(math);
  auto list = runtime::make<runtime::Array>();
  const runtime::Member* abs = site.find(*math, Names::intern("abs"));
  ASSERT_NE(abs, nullptr);
  EXPECT_EQ(site.receiver(math.get()), nullptr);
  Dynamic minusFour(-4);
  EXPECT_EQ(abs->call(site.receiver(math.get()), runtime::Args(&minusFour, 1)).toString(), "4");
  // An instance at the same site is called on itself.
  EXPECT_NE(site.find(*list, Names::intern("push")), nullptr);
  EXPECT_EQ(site.receiver(list.get()), list.get());
  EXPECT_EQ(site.find(*math, Names::intern("noSuchStatic")), nullptr);
}

}  // namespace
}  // namespace hscriptBase
