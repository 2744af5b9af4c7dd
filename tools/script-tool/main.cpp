// script-tool --print FILE | --run FILE [FUNCTION [ARGS-AS-JSON]]
// Parses FILE as a script (its path is the origin in messages) and prints the text of
// its tree, or the reading error, for modders checking their scripts. Exit codes: 0 on
// success, 1 for a script error or an unreadable file, 2 for a usage error.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "hscriptBase/Error.h"
#include "hscriptBase/Parser.h"
#include "hscriptBase/Printer.h"
#include "RunCommand.h"
#include "tea/SScript.h"

namespace {

int usage() {
  std::cerr << "usage: script-tool --print FILE\n"
               "       script-tool --run FILE [FUNCTION [ARGS-AS-JSON]]\n";
  return 2;
}

int print(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << path << ": cannot read the file\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    // The same defines as a script run sees, so #if sections print as they run.
    tea::SScript::loadDefines();
    hscriptBase::Parser parser;
    auto tree = parser.parseString(text.str(), path);
    std::cout << hscriptBase::Printer::toString(*tree, tree->root()) << "\n";
    return 0;
  } catch (const hscriptBase::Error& e) {
    std::cout << hscriptBase::Printer::errorToString(e) << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--run")
    return RunCommand::run(std::vector<std::string>(argv + 2, argv + argc));
  if (argc != 3) return usage();
  std::string mode = argv[1];
  if (mode == "--print") return print(argv[2]);
  return usage();
}
