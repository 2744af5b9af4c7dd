#pragma once
// The `#if` / `#elseif` / `#else` / `#end` sections: one record per open level (a branch of
// it already taken, reading now), and the evaluation of conditions against the defines.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "hscriptBase/Tree.h"

namespace hscriptBase {

class Preprocessor {
 public:
  struct Level {
    bool taken = false;           // some branch of this level was (or is being) read
    bool reading = false;         // the current branch is read
    std::int32_t skipStart = -1;  // where this level's own skip began
  };

  // True while tokens must be dropped. Suspended while a condition is read.
  bool skipping() const { return conditionDepth == 0 && !levels.empty() && !levels.back().reading; }
  bool open() const { return !levels.empty(); }

  // Each returns true when it starts a skip (the caller records the position).
  bool onIf(bool cond);
  bool onElseIf(bool cond);
  bool onElse();
  void onEnd() { levels.pop_back(); }

  // Evaluates a condition node; onFail gets the kind name of a node that cannot be
  // evaluated (that part then counts as false).
  static bool eval(const Tree& tree, ExprId e, const std::map<std::string, std::string>& defines,
                   const std::function<void(std::string_view)>& onFail);

  // The start of the innermost skip still running, for the "Unclosed" error.
  std::int32_t unclosedPos() const;

  std::vector<Level> levels;
  int conditionDepth = 0;

 private:
  bool enclosingReading() const { return levels.size() < 2 || levels[levels.size() - 2].reading; }
  bool enclosingReadingForNew() const { return levels.empty() || levels.back().reading; }
  static bool compare(const Tree& tree, ExprId e, const std::map<std::string, std::string>& defines);
};

}  // namespace hscriptBase
