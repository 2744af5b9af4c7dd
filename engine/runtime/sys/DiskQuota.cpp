#include "runtime/sys/DiskQuota.h"

#include <sys/stat.h>

#include <filesystem>
#include <iterator>
#include <map>
#include <set>

#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "runtime/WorkBudget.h"
#include "runtime/sys/Sandbox.h"

namespace runtime::sys {

namespace fs = std::filesystem;

std::uint64_t DiskQuota::limit = std::uint64_t(256) << 20;

namespace {

struct Totals {
  std::map<std::string, std::int64_t> used;
  std::set<std::string> adopted;
};

Totals& totals() {
  static auto* t = new Totals();
  return *t;
}

[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { DiskQuota::reset(); });

// The bytes of the regular files below the folder; links are not followed.
std::int64_t sizeBelow(const fs::path& folder) {
  std::int64_t sum = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode)) sum += info.st_size;
  }
  return sum;
}

std::string megabytes(std::uint64_t bytes) {
  const std::uint64_t mb = bytes >> 20;
  return mb > 0 && (mb << 20) == bytes ? std::to_string(mb) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

std::string DiskQuota::owner() { return ownerOf(WorkBudget::script()); }

std::string DiskQuota::ownerOf(std::string_view script) {
  if (script.empty() || Sandbox::root().empty()) return {};
  fs::path path(script);
  if (path.is_relative()) path = Sandbox::root() / path;
  const fs::path mods = Sandbox::root() / "mods";
  const fs::path inMods = path.lexically_normal().lexically_relative(mods);
  // "mods/<mod>/..." is that mod's; a file of the mods folder itself belongs to none.
  auto first = inMods.begin();
  if (inMods.empty() || first == inMods.end() || *first == ".." || *first == "." || std::next(first) == inMods.end())
    return {};
  return (mods / *first).string();
}

std::int64_t DiskQuota::used(const std::string& owner) {
  auto& used = totals().used;
  auto it = used.find(owner);
  if (it == used.end()) it = used.emplace(owner, owner.empty() ? 0 : sizeBelow(owner)).first;
  return it->second;
}

bool DiskQuota::take(const std::string& owner, std::int64_t bytes, std::string_view path, std::string& error) {
  used(owner);
  std::int64_t& total = totals().used[owner];
  if (bytes <= 0 || bytes <= static_cast<std::int64_t>(limit) - total) {
    total += bytes;
    return true;
  }
  const std::string& script = WorkBudget::script();
  error = (script.empty() ? (owner.empty() ? std::string("a script") : owner) : script) + ": " +
          (owner.empty() ? "the scripts' shared" : "the mod's") + " disk quota of " + megabytes(limit) +
          " is spent; " + std::string(path) + " not written";
  runtime::trace(error);
  return false;
}

void DiskQuota::adopt(const std::string& owner, const std::string& file) {
  if (!totals().adopted.insert(file).second) return;
  struct stat info {};
  if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    used(owner);
    totals().used[owner] += info.st_size;
  }
}

void DiskQuota::reset() {
  totals().used.clear();
  totals().adopted.clear();
}

}  // namespace runtime::sys
