/*
 * Checks the loop bounding purely as text, with no GL context. One table pairs sources with the
 * exact text expected back, so a change in spacing, parentheses or the place of the counter's
 * declaration fails here; a second list holds sources that must give nothing back and a reason.
 */
#include "openfl/display/ShaderLoops.h"

#include <gtest/gtest.h>

namespace openfl::display {
namespace {

// A refused source is reported with its reason as a non-fatal failure and gives "", so the later
// cases of a table still run.
std::string bounded(const std::string& source) {
  std::string why;
  auto out = ShaderLoops::bound(source, why);
  EXPECT_TRUE(out) << why;
  return out.value_or("");
}

// Built from the class's own constants, so a new cap or counter name needs no change to the
// expected texts.
const std::string kStep = std::string(ShaderLoops::kCounter) + "++ < " + std::to_string(ShaderLoops::kMaxSteps);

TEST(ShaderLoops, EveryLoopConditionCountsTheSharedSteps) {
  struct Case {
    const char* name;
    std::string source, expected;
  };
  const std::string decl = std::string("int ") + ShaderLoops::kCounter + " = 0;\n";
  const Case cases[] = {
      {"constant", "void main() { for (int i = 0; i < 64; i++) x += 1.0; }",
       decl + "void main() { for (int i = 0; (i < 64) && " + kStep + "; i++) x += 1.0; }"},
      {"uniform", "uniform int samples;\nvoid main() { for (int i = 0; i < samples; ++i) {} }",
       decl + "uniform int samples;\nvoid main() { for (int i = 0; (i < samples) && " + kStep + "; ++i) {} }"},
      {"empty", "void main() { for (;;) {} }", decl + "void main() { for (; (true) && " + kStep + ";) {} }"},
      {"while", "void main() { while (f(a, (b))) {} }", decl + "void main() { while ((f(a, (b))) && " + kStep + ") {} }"},
      {"doWhile", "void main() { do { x++; } while (x < 1e9); }",
       decl + "void main() { do { x++; } while ((x < 1e9) && " + kStep + "); }"},
      // After the directives, which must stay first; words in comments and names are not loops.
      {"directives", "#version 120\n#extension GL_EXT_x : enable\n// for (;;)\nvoid formula() { /* while(1) */ }\n"
                     "void main() { for (int i = 0; i < 2; i++) {} }",
       "#version 120\n#extension GL_EXT_x : enable\n// for (;;)\n" + decl +
           "void formula() { /* while(1) */ }\nvoid main() { for (int i = 0; (i < 2) && " + kStep + "; i++) {} }"},
      // Code inside an #ifdef may be left out: the counter comes after the block.
      {"ifdef", "#ifdef GL_ES\n  precision mediump float;\n#endif\nvoid main() { while (x) {} }",
       "#ifdef GL_ES\n  precision mediump float;\n#endif\n" + decl + "void main() { while ((x) && " + kStep + ") {} }"},
      {"noLoops", "void main() { gl_FragColor = vec4(1.0); }", "void main() { gl_FragColor = vec4(1.0); }"},
  };
  for (const Case& c : cases) EXPECT_EQ(bounded(c.source), c.expected) << c.name;
}

TEST(ShaderLoops, ATextWhoseLoopsCannotBeFoundIsRefused) {
  // In order: two headers whose parenthesis never closes, a for header that closes but has no
  // semicolons to find a condition between, and a comment still open at the end of the text.
  for (const char* source : {"void main() { for (int i = 0; i < 2; i++ {} }", "void main() { while (true {} }",
                             "void main() { for (int i = 0) {} }", "void main() { /* for (;;) {} }"}) {
    // Fresh for each source, so a reason left by an earlier one cannot satisfy the check below.
    std::string why;
    EXPECT_FALSE(ShaderLoops::bound(source, why)) << source;
    EXPECT_FALSE(why.empty()) << source;
  }
}

}  // namespace
}  // namespace openfl::display
