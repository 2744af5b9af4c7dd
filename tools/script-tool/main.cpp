// script-tool --print FILE | [--budget] --run FILE [FUNCTION [ARGS-AS-JSON]] | --help
// Parses FILE as a script (its path is the origin in messages) and prints the text of
// its tree, or the reading error, for modders checking their scripts; or runs it to its
// end. Exit codes: 0 on success, 1 for a script error or an unreadable file, 2 for a
// usage error.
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

constexpr const char* kUsage =
    "usage: script-tool --print FILE\n"
    "       script-tool [--budget] --run FILE [FUNCTION [ARGS-AS-JSON]]\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

int help() {
  std::cout << kUsage
            << "  --print FILE     parse FILE and print its tree, or the error (origin:line: message)\n"
               "  --run FILE       run FILE's top level to its end, printing trace lines as they happen\n"
               "  FUNCTION         then call this function of the script and print its result\n"
               "  ARGS-AS-JSON     the call's arguments, a JSON array (one value counts as one argument)\n"
               "  --budget         run under the game's limits for a mod script (work budget per call,\n"
               "                   memory, output), to see what the game would do with it\n"
               "  --help           this text\n"
               "Exit codes: 0 success, 1 a script error or an unreadable file, 2 a usage error.\n";
  return 0;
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
  if (argc == 2 && std::string(argv[1]) == "--help") return help();
  if (argc >= 3 && std::string(argv[1]) == "--run")
    return RunCommand::run(std::vector<std::string>(argv + 2, argv + argc), false);
  if (argc >= 4 && std::string(argv[1]) == "--budget" && std::string(argv[2]) == "--run")
    return RunCommand::run(std::vector<std::string>(argv + 3, argv + argc), true);
  if (argc != 3) return usage();
  std::string mode = argv[1];
  if (mode == "--print") return print(argv[2]);
  return usage();
}
