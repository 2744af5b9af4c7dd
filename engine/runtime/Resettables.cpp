/*
 * Keeps the callbacks in a function-local static, so the list exists whenever another file's
 * static initialiser first calls add.
 */
#include "runtime/Resettables.h"

#include <vector>

namespace runtime {

namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

bool Resettables::add(std::function<void()> reset) {
  resets().push_back(std::move(reset));
  return true;
}

void Resettables::resetAll() {
  for (const auto& reset : resets()) reset();
}

}  // namespace runtime
