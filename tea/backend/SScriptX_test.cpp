// The class-mode host the script host hands over to when a script declares classes.
#include "tea/backend/SScriptX.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/Array.h"
#include "tea/SScript.h"
#include "tea/backend/ClassCallResult.h"

namespace tea::backend {
namespace {

using runtime::Dynamic;

TEST(SScriptXTest, HostInClassMode) {
  auto host = runtime::make<tea::SScript>("", false, false);
  EXPECT_FALSE(host->exMode());
  host->classSupport = true;
  host->doString("class Hooks { function onBeat(n) { return n * 2; } function fails() { return nope; } }");
  ASSERT_TRUE(host->exMode());
  EXPECT_EQ(host->toString(), "[SScriptX SScriptX]");
  Dynamic args(runtime::make<runtime::Array>());
  // Class mode passes the function name only; classes without the function are passed over.
  auto r = host->call(Dynamic("onBeat"));
  EXPECT_TRUE(r->succeeded);
  EXPECT_EQ(r->returnValue.toString(), "0");
  auto* record = dynamic_cast<ClassCallResult*>(r.get());
  ASSERT_TRUE(record);
  EXPECT_EQ(record->className.toString(), "Hooks");
  auto* x = host->scriptX().get();
  ASSERT_TRUE(x);
  std::string hooks = "Hooks";
  auto direct =
      x->callFunction("onBeat", Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(21)})), &hooks);
  EXPECT_TRUE(direct->succeeded);
  EXPECT_EQ(direct->returnValue.toString(), "42");
  EXPECT_EQ(direct->exceptions.get(), SScriptX::NONE().get());
  auto failed = x->callFunction("fails", Dynamic(), &hooks);
  EXPECT_FALSE(failed->succeeded);
  EXPECT_EQ(failed->exceptions->items.size(), 1u);
  EXPECT_EQ(host->currentClass().toString(), "Hooks");
  host->destroy();
  EXPECT_FALSE(host->exMode());
  EXPECT_TRUE(host->classes().isNull());
}

TEST(SScriptXTest, ClassModeIsOffByDefault) {
  auto host = runtime::make<tea::SScript>("class NotRun { }");
  EXPECT_FALSE(host->exMode());
  EXPECT_FALSE(host->classSupport);
  EXPECT_EQ(host->parsingExceptions->items.size(), 0u);
  host->destroy();
}

// A method whose body has no braces loads as one with braces; a module that does not parse
// leaves its error among the parse failures.
TEST(SScriptXTest, BodiesWithoutBracesLoadAndBrokenModulesAreKept) {
  struct Row {
    const char* text;
    bool classMode;
  } rows[] = {
      {"class One { public function v() return 3; }", true},
      {"class Two { public function v() return 3; function w() { return v() + 1; } }", true},
      {"class Broken { function ( }", false},
  };
  for (const Row& row : rows) {
    auto host = runtime::make<tea::SScript>("", false, false);
    host->classSupport = true;
    host->doString(row.text);
    EXPECT_EQ(host->exMode(), row.classMode) << row.text;
    if (row.classMode) {
      EXPECT_EQ(host->call(Dynamic("v"))->returnValue.toString(), "3") << row.text;
    } else {
      EXPECT_FALSE(host->parsingExceptions->items.empty()) << row.text;
    }
    host->destroy();
  }
}

}  // namespace
}  // namespace tea::backend
