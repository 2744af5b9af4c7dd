/*
 * Keeps a running count of the bytes written on behalf of each mod and refuses a write that would
 * pass the limit. ownerOf turns a script path into the mod's folder, which is the key of the
 * count; an empty key is the total shared by scripts outside a mod. take charges a change in size,
 * adopt counts a file already on disk, and reset forgets both.
 */
#include "runtime/sys/DiskQuota.h"

#include <sys/stat.h>

#include <algorithm>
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

std::string megabytes(std::uint64_t bytes) {
  const std::uint64_t mb = bytes >> 20;
  // Only whole megabytes are shortened: 256 << 20 reads "256 MB", one byte more is given in bytes.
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
  // "mods/a/data/x.txt" belongs to "mods/a" under the root; a path that climbs out of mods starts
  // with ".." and has no owner.
  if (inMods.empty() || first == inMods.end() || *first == ".." || *first == "." || std::next(first) == inMods.end())
    return {};
  return (mods / *first).string();
}

std::int64_t DiskQuota::used(const std::string& owner) {
  auto& used = totals().used;
  auto it = used.find(owner);
  if (it == used.end()) it = used.emplace(owner, 0).first;
  return it->second;
}

bool DiskQuota::take(const std::string& owner, std::int64_t bytes, std::string_view path, std::string& error) {
  used(owner);
  std::int64_t& total = totals().used[owner];
  // Shrinking or unchanged sizes pass even when adopted files have already taken the total over
  // the limit.
  if (bytes <= 0 || bytes <= static_cast<std::int64_t>(limit) - total) {
    // Replacing a file the mod shipped with a smaller one frees nothing it was charged for.
    total = std::max<std::int64_t>(0, total + bytes);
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
  // Each path is looked at once until reset, even if no file was there the first time.
  if (!totals().adopted.insert(file).second) return;
  struct stat info {};
  // lstat does not follow links, so a link adds nothing to the count.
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
