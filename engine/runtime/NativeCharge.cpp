/*
 * Keeps one object's share of a script's native memory in step with ScriptMemory, so that what was
 * claimed is given back once.
 */
#include "runtime/NativeCharge.h"

#include <algorithm>
#include <utility>

#include "runtime/ScriptMemory.h"
#include "runtime/WorkBudget.h"

namespace runtime {

NativeCharge::NativeCharge(NativeCharge&& other) noexcept
    : holding_(std::move(other.holding_)), bytes_(std::exchange(other.bytes_, 0)) {}

NativeCharge& NativeCharge::operator=(NativeCharge&& other) noexcept {
  if (this != &other) {
    // Gives back this object's own claim first; overwriting holding_ would lose track of it.
    release();
    holding_ = std::move(other.holding_);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

bool NativeCharge::claim(std::size_t bytes, const char* what) {
  if (!holding_) {
    const std::string& script = WorkBudget::script();
    if (script.empty()) return true;
    holding_ = ScriptMemory::holding(script);
  }
  // A refusal leaves bytes_ unchanged, but a binding made just above stays.
  if (!ScriptMemory::claimNative(*holding_, bytes, what)) return false;
  bytes_ += bytes;
  return true;
}

void NativeCharge::reduceTo(std::size_t bytes) {
  if (!holding_ || bytes >= bytes_) return;
  // Only the difference goes back: from 100 down to 60 releases 40.
  ScriptMemory::releaseNative(*holding_, bytes_ - bytes);
  bytes_ = bytes;
}

void NativeCharge::release() {
  if (holding_) ScriptMemory::releaseNative(*holding_, bytes_);
  holding_.reset();
  bytes_ = 0;
}

}  // namespace runtime
