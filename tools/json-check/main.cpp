// json-check [--lenient] FILE...
// Prints "ok" or the reader's error message for each file, in the order given, and
// exits with 1 when any file fails (2 for a usage error).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/Json.h"

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  bool lenient = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--lenient")
      lenient = true;
    else
      files.push_back(arg);
  }
  if (files.empty()) {
    std::cerr << "usage: json-check [--lenient] FILE...\n";
    return 2;
  }
  int status = 0;
  for (const auto& path : files) {
    std::string text;
    if (!readFile(path, text)) {
      std::cout << path << ": cannot read the file\n";
      status = 1;
      continue;
    }
    try {
      if (lenient)
        runtime::Json::parseLenient(text, path);
      else
        runtime::Json::parse(text, path);
      std::cout << "ok\n";
    } catch (const runtime::JsonError& e) {
      std::cout << e.what() << '\n';
      status = 1;
    }
  }
  return status;
}
