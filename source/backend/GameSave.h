#pragma once
// The engine's main save (the one the title screen binds as "bopkin"), as the score,
// settings and achievement holders use it: its "data" object and its "flush". Tests put
// a stand-in save in its place.
#include <functional>
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace backend {

class GameSave {
 public:
  // The save object (with "data" and "flush"), or null while there is none. By default
  // the engine's FlxG.save.
  static std::function<runtime::Dynamic()> find;

  // The save's data object, or null.
  static runtime::Dynamic data();
  // The value stored under a key of the data, or null.
  static runtime::Dynamic get(std::string_view key);
  // Stores the value under the key and flushes the save to disk. Without a save the
  // value stays in memory only, with a trace line.
  static void store(std::string_view key, const runtime::Dynamic& value);
  // Writes the save to disk.
  static void flush(const runtime::Dynamic& save);
  // Keeps a copy of the save's file aside (".bad") before a reader drops part of what it
  // read, so nothing the player had is lost; says why with a line.
  static void keepCopyAside(const std::string& reason);
  // Calls `entry` with each key and value of a saved map or record (a save read back from
  // disk holds records where the game stored maps). False, calling nothing, when the value
  // is neither.
  static bool forEachEntry(const runtime::Dynamic& saved,
                           const std::function<void(const runtime::Dynamic& key, const runtime::Dynamic& value)>& entry);
};

}  // namespace backend
