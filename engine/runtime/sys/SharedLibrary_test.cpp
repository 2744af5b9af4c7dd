/*
 * Tries a function that exists, one that does not, and a library that cannot be opened.
 */
#include "runtime/sys/SharedLibrary.h"

#include <gtest/gtest.h>

namespace {

using runtime::sys::SharedLibrary;

TEST(SharedLibrary, TakesFunctionsByNameAndSaysWhatIsMissing) {
  SharedLibrary math("libm.so.6");
  double (*cosine)(double) = nullptr;
  math.take(cosine, "cos");
  ASSERT_TRUE(math.complete()) << math.error();
  EXPECT_EQ(cosine(0.0), 1.0);

  // Starts as a valid pointer, so the null below proves that take overwrote it even though the
  // lookup failed.
  double (*none)(double) = cosine;
  math.take(none, "no_such_function_here");
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(math.complete());
  EXPECT_NE(math.error().find("no_such_function_here"), std::string::npos) << math.error();

  SharedLibrary missing("libno-such-library.so.0");
  missing.take(none, "cos");
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(missing.complete());
  EXPECT_FALSE(missing.error().empty());
}

}  // namespace
