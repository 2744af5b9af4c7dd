// Any text given to the script parser ends in a tree or a script error: never a crash, a
// hang or unbounded memory. A tree printed and read again must mean the same. The first
// byte picks the parser's switches, so JSON strings, metadata, error resumption and the
// module reader are all reached.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "hscriptBase/Error.h"
#include "hscriptBase/Parser.h"
#include "hscriptBase/Printer.h"
#include "hscriptBase/Tools.h"

namespace {

void configure(hscriptBase::Parser& p, std::uint8_t flags) {
  p.allowJSON = flags & 1;
  p.allowMetadata = flags & 2;
  p.allowTypes = !(flags & 4);
  p.resumeErrors = flags & 8;
}

void roundTrip(std::uint8_t flags, const hscriptBase::Tree& tree) {
  using namespace hscriptBase;
  ExprId root = tree.root();
  // An empty text has no text of its own: "{}" is an object.
  if (tree.kind(root) == ExprKind::EBlock && tree.items(root).empty()) return;
  std::string text = Printer::toString(tree, root) + ";";
  Parser again;
  configure(again, flags);
  std::shared_ptr<Tree> back;
  try {
    back = again.parseString(text, "printed");
  } catch (const Error& e) {
    std::fprintf(stderr, "printed text does not read back: %s\n%s\n", e.toString().c_str(), text.c_str());
    std::abort();
  }
  if (!Tools::sameMeaning(tree, root, *back, back->root(), 1e-15)) {
    std::fprintf(stderr, "printed text reads back to a tree of another meaning:\n%s\n%s\n", text.c_str(),
                 Printer::toString(*back, back->root()).c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size > 64 * 1024) return 0;
  std::uint8_t flags = data[0];
  std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  hscriptBase::Parser parser;
  configure(parser, flags);
  try {
    if (flags & 16) {
      parser.parseModule(text, "fuzz");
      return 0;
    }
    auto tree = parser.parseString(text, "fuzz");
    if (!parser.resumeErrors) roundTrip(flags, *tree);
  } catch (const hscriptBase::Error&) {
  }
  return 0;
}
