/*
 * Limits each script's output with a byte allowance that refills over time up to burst. allow tops
 * up the running script's entry, then spends from it or refuses the write; output outside script
 * work passes uncounted.
 */
#include "runtime/ScriptOutput.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"

namespace runtime {

namespace {

struct Allowance {
  double bytes;
  double at;
  bool suppressed = false;
};

std::unordered_map<std::string, Allowance>& allowances() {
  static std::unordered_map<std::string, Allowance> all;
  return all;
}

}  // namespace

double ScriptOutput::bytesPerSecond = 64 * 1024;
double ScriptOutput::burst = 256 * 1024;

bool ScriptOutput::allow(std::size_t bytes) {
  if (!WorkBudget::running()) return true;
  const std::string& script = WorkBudget::script();
  const double now = WorkBudget::now();
  auto [it, added] = allowances().try_emplace(script, Allowance{burst, now});
  Allowance& a = it->second;
  // The zero floor keeps an earlier clock reading from taking bytes away; at the defaults a
  // difference of 0.5 adds 32768.
  a.bytes = std::min(burst, a.bytes + std::max(0.0, now - a.at) * bytesPerSecond);
  a.at = now;
  // Suppressed, a script speaks again only once its allowance is full.
  const bool heard = !a.suppressed || a.bytes >= burst;
  // A refused write spends nothing, so the refill goes on; one larger than burst never passes.
  if (heard && double(bytes) <= a.bytes) {
    a.suppressed = false;
    a.bytes -= double(bytes);
    return true;
  }
  if (!a.suppressed) trace(script + ": output suppressed");
  a.suppressed = true;
  return false;
}

void ScriptOutput::reset() { allowances().clear(); }

}  // namespace runtime
