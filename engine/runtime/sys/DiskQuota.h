#pragma once
// How much disk a mod's scripts may fill: one allowance per mod over every way a script
// writes (the file functions of both hosts, Lua's io, script saves). A mod's total counts
// what its scripts add to the disk from launch on (and the script saves they open), not
// what the mod ships: a mod with hundreds of megabytes of songs may still save its
// settings. It moves with what each write adds or frees; a write that would take it past
// the limit is refused with one trace line. Scripts outside any mod (the game's own, under assets/) share one
// allowance of their own, starting empty.
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime::sys {

class DiskQuota {
 public:
  // Bytes a mod's scripts may have on disk (256 MiB; tests lower it).
  static std::uint64_t limit;

  // Who the running script's writes count to: the folder of its mod (absolute), or ""
  // for a script outside any mod or when no script runs.
  static std::string owner();
  // The same for a script given by its path (taken from the game folder when relative).
  static std::string ownerOf(std::string_view script);

  // Asks for `bytes` more for the owner (a negative amount frees). True when granted;
  // otherwise the total is unchanged, a line saying so is traced and `error` holds it.
  // `path` is what the script named, for the line.
  static bool take(const std::string& owner, std::int64_t bytes, std::string_view path, std::string& error);
  // Counts bytes already on disk (a save the owner opened) once per file, without a limit.
  static void adopt(const std::string& owner, const std::string& file);
  // The owner's total now (starting it when first asked).
  static std::int64_t used(const std::string& owner);
  // Forgets every total (a fresh launch).
  static void reset();
};

}  // namespace runtime::sys
