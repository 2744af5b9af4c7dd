#include "runtime/FieldValue.h"

#include <gtest/gtest.h>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/TypedArray.h"

namespace {

using runtime::Dynamic;
using runtime::Ref;

class Crate : public runtime::Object {
  VORTA_CLASS(Crate)
  Crate() = default;
};

class Shelf : public runtime::Object {
  VORTA_CLASS(Shelf)
  Shelf() = default;
  Ref<runtime::TypedArray<std::string>> names = runtime::make<runtime::TypedArray<std::string>>();
  Ref<runtime::TypedArray<int>> counts = runtime::make<runtime::TypedArray<int>>();
  Ref<runtime::TypedArray<double>> weights = runtime::make<runtime::TypedArray<double>>();
  Ref<runtime::TypedArray<bool>> flags = runtime::make<runtime::TypedArray<bool>>();
  Ref<runtime::TypedArray<Ref<Crate>>> crates = runtime::make<runtime::TypedArray<Ref<Crate>>>();
  Ref<runtime::FrontQueue<int>> queue = runtime::make<runtime::FrontQueue<int>>();
  Ref<runtime::Array> loose = runtime::make<runtime::Array>();
  Ref<runtime::TypedArray<std::string>> unset;  // none until written
  Ref<runtime::TypedArray<std::string>> kept = runtime::make<runtime::TypedArray<std::string>>();
  Ref<runtime::TypedArray<int>> viaSetter = runtime::make<runtime::TypedArray<int>>();
  static Ref<runtime::TypedArray<std::string>> playlist;
};
Ref<runtime::TypedArray<std::string>> Shelf::playlist = runtime::make<runtime::TypedArray<std::string>>();

}  // namespace

VORTA_REGISTER(Crate, "test.lists.Crate", runtime::Object) { b.ctor<>(); }

VORTA_REGISTER(Shelf, "test.lists.Shelf", runtime::Object) {
  b.ctor<>()
      .field("names", &Shelf::names)
      .field("counts", &Shelf::counts)
      .field("weights", &Shelf::weights)
      .field("flags", &Shelf::flags)
      .field("crates", &Shelf::crates)
      .field("queue", &Shelf::queue)
      .field("loose", &Shelf::loose)
      .field("unset", &Shelf::unset)
      .neededField("kept", &Shelf::kept)
      .prop(
          "viaSetter", [](Shelf& s) { return s.viaSetter; },
          [](Shelf& s, const Ref<runtime::TypedArray<int>>& v) { s.viaSetter = v; })
      .staticField("playlist", &Shelf::playlist);
}

namespace {

Dynamic list(std::vector<Dynamic> items) { return Dynamic(runtime::make<runtime::Array>(std::move(items))); }

// What a write does: "ok" or the refusal's text.
std::string write(runtime::Object& o, const char* member, const Dynamic& v) {
  try {
    o.setField(member, v);
    return "ok";
  } catch (const runtime::ScriptError& e) {
    return e.value().toString();
  }
}

// A list written into a typed list member is converted item by item as an argument of
// the element kind would be; an item that can't be one refuses the whole write and the
// member keeps what it held.
TEST(TypedListWrites, ItemsConvertOrTheWriteIsRefused) {
  auto shelf = runtime::make<Shelf>();
  Dynamic crate(runtime::make<Crate>());
  struct Case {
    const char* member;
    Dynamic value;
    const char* says;
    const char* after;  // the member's text afterwards
  };
  const Case cases[] = {
      {"names", list({Dynamic("a"), Dynamic(2), Dynamic(true), Dynamic()}), "ok", "a,2,true,"},
      {"names", list({Dynamic("b"), crate}),
       "Cannot write Array into names: not a list of String (one item is test.lists.Crate)", "a,2,true,"},
      {"counts", list({Dynamic(1), Dynamic(2.9), Dynamic(-3)}), "ok", "1,2,-3"},
      {"counts", list({Dynamic(1), Dynamic("2")}),
       "Cannot write Array into counts: not a list of Int (one item is String)", "1,2,-3"},
      {"weights", list({Dynamic(0.5), Dynamic(2)}), "ok", "0.5,2"},
      {"weights", list({Dynamic(true)}), "not a list of Float (one item is Bool)", "0.5,2"},
      {"flags", list({Dynamic(true), Dynamic(false)}), "ok", "true,false"},
      {"flags", list({Dynamic(1)}), "not a list of Bool (one item is Int)", "true,false"},
      {"crates", list({crate, Dynamic()}), "ok", "[object test.lists.Crate],null"},
      {"crates", list({Dynamic("crate")}), "not a list of test.lists.Crate (one item is String)",
       "[object test.lists.Crate],null"},
      {"queue", list({Dynamic(3), Dynamic(4)}), "ok", "3,4"},
      {"loose", list({Dynamic("any"), Dynamic(1), crate}), "ok", "any,1,[object test.lists.Crate]"},
      // An empty record (Lua's empty table) is the empty list; one with fields is none.
      {"names", Dynamic(runtime::make<runtime::Anon>()), "ok", ""},
      {"counts", Dynamic("1,2"), "Cannot write \"1,2\" into counts: not an object of its class", "1,2,-3"},
      {"kept", Dynamic(), "Cannot write Null into kept", ""},
  };
  for (const Case& c : cases) {
    const std::string said = write(*shelf, c.member, c.value);
    EXPECT_NE(said.find(c.says), std::string::npos) << c.member << " " << c.value.toString() << ": " << said;
    std::string after = shelf->getField(c.member).toString();
    after = after.size() >= 2 ? after.substr(1, after.size() - 2) : after;  // without the brackets
    EXPECT_EQ(after, c.after) << c.member << " " << c.value.toString();
  }
  // A list of its own class is taken as itself, as before; null is taken where the
  // member may be empty.
  auto own = runtime::make<runtime::TypedArray<int>>();
  EXPECT_EQ(write(*shelf, "counts", Dynamic(own)), "ok");
  EXPECT_EQ(shelf->counts.get(), own.get());
  EXPECT_EQ(write(*shelf, "crates", Dynamic()), "ok");
  EXPECT_FALSE(shelf->crates);
}

// The member keeps its own list, filled with the items: C++ code holding that list sees
// them. A member with no list yet, and a property's setter, get a new list.
TEST(TypedListWrites, TheMemberKeepsItsListWhenItHasOne) {
  auto shelf = runtime::make<Shelf>();
  Ref<runtime::TypedArray<std::string>> held = shelf->names;
  Ref<runtime::TypedArray<std::string>> heldPlaylist = Shelf::playlist;
  ASSERT_EQ(write(*shelf, "names", list({Dynamic("x"), Dynamic("y")})), "ok");
  EXPECT_EQ(shelf->names.get(), held.get());
  EXPECT_EQ(held->items, (std::vector<std::string>{"x", "y"}));

  const runtime::Member* playlist = runtime::Registry::instance().findClass("test.lists.Shelf")->findStatic("playlist");
  ASSERT_TRUE(playlist);
  playlist->set(nullptr, list({Dynamic("dovrin"), Dynamic("briarwood")}));
  EXPECT_EQ(Shelf::playlist.get(), heldPlaylist.get());
  EXPECT_EQ(heldPlaylist->items, (std::vector<std::string>{"dovrin", "briarwood"}));

  ASSERT_EQ(write(*shelf, "unset", list({Dynamic("first")})), "ok");
  ASSERT_TRUE(shelf->unset);
  EXPECT_EQ(shelf->unset->items, (std::vector<std::string>{"first"}));

  Ref<runtime::TypedArray<int>> before = shelf->viaSetter;
  ASSERT_EQ(write(*shelf, "viaSetter", list({Dynamic(7)})), "ok");
  EXPECT_NE(shelf->viaSetter.get(), before.get());
  EXPECT_EQ(shelf->viaSetter->items, (std::vector<int>{7}));
  EXPECT_NE(write(*shelf, "viaSetter", list({Dynamic("seven")})).find("not a list of Int"), std::string::npos);
  EXPECT_EQ(shelf->viaSetter->items, (std::vector<int>{7}));
}

// A long list, as a mod's big set-up writes, is taken whole.
TEST(TypedListWrites, ALongListIsTakenWhole) {
  auto shelf = runtime::make<Shelf>();
  std::vector<Dynamic> items;
  for (int i = 0; i < 200000; ++i) items.emplace_back(i);
  ASSERT_EQ(write(*shelf, "counts", list(std::move(items))), "ok");
  ASSERT_EQ(shelf->counts->length(), 200000);
  EXPECT_EQ(shelf->counts->items.back(), 199999);
}

}  // namespace
