#include "runtime/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/StringMap.h"

namespace runtime {
namespace {

// Counts the objects still alive, so a chain let go is seen freed whole.
class Link : public Object {
 public:
  explicit Link(Dynamic next) : next(std::move(next)) { ++alive; }
  ~Link() override { --alive; }
  Dynamic next;
  static long alive;
};
long Link::alive = 0;

// Far deeper than the stack could free one link at a time.
constexpr int kDeep = 3'000'000;

TEST(Object, ValuesNestedMillionsDeepAreFreedWithoutRunningTheStackOut) {
  const struct {
    const char* kind;
    std::function<Dynamic(Dynamic)> wrap;
  } kinds[] = {
      {"array", [](Dynamic v) { return Dynamic(make<Array>(std::vector<Dynamic>{std::move(v)})); }},
      {"anonymous", [](Dynamic v) {
         auto a = make<Anon>();
         a->setField("a", v);
         return Dynamic(a);
       }},
      {"string map", [](Dynamic v) {
         auto m = make<haxe::ds::StringMap>();
         m->set(Dynamic("k"), v);
         return Dynamic(m);
       }},
      {"int map", [](Dynamic v) {
         auto m = make<haxe::ds::IntMap>();
         m->set(Dynamic(1), v);
         return Dynamic(m);
       }},
      {"object", [](Dynamic v) { return Dynamic(make<Link>(std::move(v))); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    Dynamic chain;
    for (int i = 0; i < kDeep; ++i) chain = kind.wrap(std::move(chain));
    chain = Dynamic();
  }
  EXPECT_EQ(Link::alive, 0);
}

TEST(Object, AChainOfMixedValuesIsFreedWhole) {
  Dynamic chain;
  for (int i = 0; i < kDeep; ++i) {
    if (i % 3 == 0) {
      chain = Dynamic(make<Link>(std::move(chain)));
    } else if (i % 3 == 1) {
      // Wide as well as deep: each link holds other links beside the chain.
      chain = Dynamic(make<Array>(std::vector<Dynamic>{Dynamic(make<Link>(Dynamic())), std::move(chain)}));
    } else {
      auto a = make<Anon>();
      a->setField("next", chain);
      chain = Dynamic(a);
    }
  }
  EXPECT_GT(Link::alive, kDeep / 3);
  chain = Dynamic();
  EXPECT_EQ(Link::alive, 0);
}

}  // namespace
}  // namespace runtime
