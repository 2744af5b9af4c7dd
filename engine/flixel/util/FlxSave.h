#pragma once
// A named store of values that survives the game: `data` is an anonymous structure of
// any values (numbers, text, bools, lists, maps, records), kept as a JSON file at
//   <user data folder>/<path>/<name>.json
// where the user data folder is $XDG_DATA_HOME, else ~/.local/share.
//
// Writes go to a temporary file that is synced and renamed over the old one, so a crash
// mid-write leaves the previous save whole. A file that cannot be read as a save is
// moved aside to <name>.json.bad (with a trace line) and the save reads as empty; an
// earlier copy is kept, the next one going to <name>.json.bad.1, .bad.2 and so on.
// Whatever a bound save holds reaches its file by the end: at exit, or when the save
// is let go of or bound again.
// Names and paths may come from mods: a name holding a separator, a path that is
// absolute or climbs with "..", is refused.
// A save file that is not a regular file (a pipe, a folder) is never opened: the save
// reads as empty with a line, and the next write renames a new file over the name (a
// folder stays, and the write fails with a line).
// Saves with rules (the game's own) are written under a lock on "<name>.json.lock"
// beside them, after the rules have reconciled this copy's data with what the file holds
// now: two copies of the game sharing a save keep what both wrote.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace flixel::util {

class FlxSave : public runtime::Object {
  VORTA_CLASS(FlxSave)

  // Where script saves go below the game's save folder when a script names no folder.
  static constexpr std::string_view kScriptFolder = "vortaenginemods";

  FlxSave();
  ~FlxSave() override;

  // Opens (and reads) the save `name` in the folder `path` below the user data folder;
  // an empty path is the game's own folder (company, "/", file of the build meta).
  // Returns false, leaving the save unbound, when the name or path is refused.
  bool bind(const std::string& name, const std::string& path = "");
  // Opens a save a script asked for: `folder` below the game's save folder (the default
  // path). A name or folder that scriptNameAllowed refuses leaves the save unbound,
  // with a trace line, and returns false. Scripts reach bind only through this.
  bool bindForScript(const std::string& name, const std::string& folder);
  // Whether a script save, or its folder, may be called `name`: one plain name, not "."
  // or "..", no separator, not starting with "~", and none of the reserved saves (nor a
  // file of theirs, "bopkin.json" or its ".bad" copies, cleaned as validate does).
  static bool scriptNameAllowed(std::string_view name);
  // Keeps a name from script saves: the game's own saves.
  static void reserveName(std::string_view name);
  // Whether a script bound this save (scripts may rebind, erase or close only those).
  bool boundByScript() const { return bound_ && byScript_; }
  // Writes the data now. Returns whether it reached the disk.
  bool flush();
  // Empties the data and deletes the file; the save stays bound.
  bool erase();
  // Flushes, then unbinds.
  bool close();
  // Unbinds without writing.
  void destroy();

  bool isBound() const { return bound_; }
  bool isEmpty() const;
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  // The file this save reads and writes ("" while unbound).
  const std::string& file() const { return file_; }

  // The engine's save-name rule: the characters a file name cannot hold on every
  // platform (space ~ % & \ ; : " ' , < > ? #) become "-".
  static std::string validate(const std::string& name);
  // $XDG_DATA_HOME, else $HOME/.local/share, as the environment was when the engine
  // started: a script setting the variable later (Sys.putEnv) cannot move the saves.
  static std::string userDataFolder();
  // Reads the folder from the environment again (tests and tools that set it later).
  static void readUserDataFolder();
  // Writes every bound save (at exit).
  static void flushAll();

  // What a save with rules writes: given this copy's data, what the file holds now and
  // what this copy last read from or wrote to it (each null when there was nothing
  // readable), the record to write; it becomes the save's data.
  using Rules = std::function<runtime::Dynamic(const runtime::Dynamic& mine, const runtime::Dynamic& onDisk,
                                               const runtime::Dynamic& lastSynced)>;
  // Rules for the save `name` wherever the game binds it (scripts cannot bind such names).
  static void setRules(std::string_view name, Rules rules);
  // Keeps a copy of the file as it is on disk aside as ".bad" (the next free number), for
  // a reader that dropped part of it; says so with a line giving the reason.
  void keepCopyAside(const std::string& reason) const;

  // Writes that did not reach the disk since the game started, and why the last one did not.
  static int failedWrites();
  static const std::string& lastFailure();

  // The stored values; scripts may put a record of their own in place of a script save's.
  runtime::Dynamic data;

 private:
  void load();
  bool write(const std::string& text);
  bool bound_ = false;
  bool byScript_ = false;
  // Whose disk quota a script save's growth counts to.
  std::string quotaOwner_;
  std::string name_;
  std::string path_;
  std::string file_;
  Rules rules_;
  // The file's text as this copy last read or wrote it.
  std::string synced_;
};

}  // namespace flixel::util
