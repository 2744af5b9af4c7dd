/*
 * Runs one script file from the command line: it loads the neighbouring libraries, sets the
 * limits, sends trace lines to standard output, executes the top level and then calls a function
 * if one is named. Load errors, call errors and results also go to standard output, while usage,
 * file and argument errors go to standard error.
 */
#include "RunCommand.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>

#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "tea/SScript.h"

void RunCommand::loadLayers() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return;
  // Two steps up from the program, then lib: /a/bin/script-tool gives /a/lib.
  std::filesystem::path libDir = self.parent_path().parent_path() / "lib";
  std::vector<std::string> libs;
  // With the error code passed, a missing folder gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(libDir, ec)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("lib") && name.ends_with(".so")) libs.push_back(entry.path().string());
  }
  // Directory order is unspecified; sorting keeps the load order the same from run to run.
  std::sort(libs.begin(), libs.end());
  for (const std::string& lib : libs)
    if (!::dlopen(lib.c_str(), RTLD_NOW | RTLD_GLOBAL)) std::cerr << "script-tool: " << ::dlerror() << "\n";
}

void RunCommand::liftLimits() {
  // These bounds are static, so they are raised before the host is made and hold for its load as
  // well as the call.
  runtime::WorkBudget::bound = std::numeric_limits<double>::infinity();
  runtime::WorkBudget::memoryBound = std::numeric_limits<std::size_t>::max();
}

int RunCommand::run(const std::vector<std::string>& args, bool gameLimits) {
  if (args.empty()) {
    std::cerr << "usage: script-tool [--budget] --run FILE [FUNCTION [ARGS-AS-JSON]]\n";
    return 2;
  }
  const std::string& file = args[0];
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    std::cerr << "script-tool: no such file: " << file << "\n";
    return 1;
  }
  loadLayers();
  if (!gameLimits) liftLimits();
  runtime::setTraceSink([](std::string_view line) {
    std::cout << line << "\n";
    std::cout.flush();
  });

  // As the play state's host: no presets or run at construction, then both explicitly,
  // so load errors reach us.
  auto host = runtime::make<tea::SScript>(file, false, false);
  host->preset();
  try {
    host->execute();
  } catch (...) {
    std::cout << "load failed: " << hscriptBase::Interp::caughtValue().toString() << "\n";
    host->destroy();
    return 1;
  }
  if (args.size() < 2) {
    host->destroy();
    return 0;
  }

  runtime::Dynamic callArgs(runtime::make<runtime::Array>());
  if (args.size() >= 3) {
    try {
      callArgs = runtime::Json::parse(args[2]);
    } catch (const std::exception& e) {
      std::cerr << "script-tool: arguments are not JSON: " << e.what() << "\n";
      return 2;
    }
    // A lone value becomes a one-element list: 5 is passed as [5], while [1,2] stays two
    // arguments. To pass one array, write [[1,2]].
    if (!callArgs.as<runtime::ArrayBase>()) {
      auto one = runtime::make<runtime::Array>();
      one->items.push_back(callArgs);
      callArgs = runtime::Dynamic(one);
    }
  }
  auto result = host->call(runtime::Dynamic(args[1]), callArgs);
  int code = 0;
  if (result->succeeded) {
    std::cout << result->returnValue.toString() << "\n";
  } else {
    for (const std::string& m : result->messages()) std::cout << "error: " << m << "\n";
    code = 1;
  }
  host->destroy();
  return code;
}
