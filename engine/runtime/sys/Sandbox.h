#pragma once
// Where scripts may touch files: every file function that scripts reach (both hosts)
// asks here first. A path is resolved to its real place (every link followed, the
// parent of a missing name included) before it is judged, so "..", absolute paths and
// links cannot leave the game folder. Reads must land inside the game folder (the
// root), writes inside its "mods/" folder, and a write whose final name is a link is
// refused. Relative paths are taken from the root, not from the working folder.
// The named checks give the line that names the function a script called; the layer
// beneath them is RegularFile, which has every file opened during a script call judged
// here on its open descriptor (judgeOpen), whichever code opened it.
// The game's own C++ code outside script calls is not affected.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/sys/RegularFile.h"

namespace runtime::sys {

class Sandbox {
 public:
  // The game folder, resolved (the working folder when the program starts).
  static const std::filesystem::path& root();
  // An empty root lifts the limit (tools that edit files anywhere); relative paths are
  // then taken from the working folder.
  static void setRoot(const std::filesystem::path& root);
  // The resolved path when it lies strictly inside "<root>/mods"; otherwise a
  // ScriptError naming the action, the path and the reason.
  static std::filesystem::path checkWrite(std::string_view path, std::string_view action);
  // The resolved path when it lies inside the root (or its "assets" or "mods" folder,
  // wherever a link of that folder itself leads); otherwise a ScriptError as above.
  static std::filesystem::path checkRead(std::string_view path, std::string_view action);
  // The file a script reads, open: checkRead, then opened as RegularFile does with no
  // link followed at the final name. A file inside "mods/" with more than one name is
  // refused too: a hard link looks like the mod's own file wherever its content lies,
  // and mods are unpacked there (the game's own assets are never judged so). Any
  // refusal is a ScriptError naming the action, the path and the reason.
  // A file larger than `cap` is refused as well.
  static RegularFile openRead(std::string_view path, std::string_view action,
                              std::uint64_t cap = RegularFile::kMediaLimit);
  // The whole text of that file, at most `limit` bytes (a larger one is refused).
  static std::string readText(std::string_view path, std::string_view action,
                              std::uint64_t limit = RegularFile::kTextLimit);
  // A name a script gives where the loader takes a path or something else (code text,
  // an asset id). When it names a file, folder or link that is there (as the loader would
  // open it, from the working folder), it must pass checkRead; otherwise it passes.
  static void checkNamedFile(std::string_view pathOrText, std::string_view action);

  // A file opened during a script call, judged where it really lies (taken from the open
  // descriptor, so no link or rename between a check and the open can move it): inside
  // the game folder (or a place the game holds open with GameOwned), and when inside
  // "mods/", with one name. Returns why it is refused, "" when it may be read.
  static std::string judgeOpen(int fd, const std::string& path, std::uint64_t links);

  // While one lives, the game reads a file of its own that lies outside the game folder
  // (the player's saves and settings through the save store, a built-in font): what lies
  // at or below `place` passes judgeOpen. The game's code makes one around its own open
  // only; no script runs while it lives.
  class GameOwned {
   public:
    explicit GameOwned(const std::filesystem::path& place);
    ~GameOwned();
    GameOwned(const GameOwned&) = delete;
    GameOwned& operator=(const GameOwned&) = delete;

   private:
    friend class Sandbox;
    std::filesystem::path place_;
    const GameOwned* outer_;
  };
};

}  // namespace runtime::sys
