#pragma once
// What each mod script holds over its life, beside the per-call allowance of the work
// budget: its own heap (Lua's allocator knows it exactly; the interpreter's is a running
// charge of what its calls grew things by, measured again from its variables now and
// then), what it stored in the game (game variables, tagged objects, script saves) and
// what the game holds natively for the objects it made (NativeCharge).
// A script above perScript, or one whose growth takes all scripts together above total,
// is switched off by its host with switchedOffLine.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/NativeCharge.h"

namespace runtime {

class ScriptMemory {
 public:
  // Bytes one script may hold (a setting; tests lower it).
  static std::size_t perScript;
  // Bytes all scripts together may hold.
  static std::size_t total;

  // Bytes a value holds: text, lists, maps and plain objects followed (each once); other
  // game objects count a fixed size. The walk stops once it passes `stopAt`.
  static std::size_t sizeOf(const Dynamic& value, std::size_t stopAt);
  // Several values together: what they share counts once.
  static std::size_t sizeOf(std::vector<Dynamic> values, std::size_t stopAt);

  // The running script's (the outermost call's) store of `value` under `slot` (such as
  // "setVar:name"), in place of what it stored there before; null frees the slot.
  static void store(const std::string& slot, const Dynamic& value);
  // A store for a named script (the running one may be another, or none).
  static void store(const std::string& script, const std::string& slot, const Dynamic& value);
  // The running script made a game object kept under `slot` (a sprite by its tag): a
  // fixed size, what such an object takes with its frames and state.
  static void storeObject(const std::string& slot);
  static constexpr std::size_t kGameObjectBytes = 4096;

  // The script's heap as its host counts it.
  static void setHeap(const std::string& script, std::size_t bytes);
  static std::size_t heap(const std::string& script);
  // What the script's native objects hold (NativeCharge binds to it).
  static std::shared_ptr<NativeCharge::Holding> holding(const std::string& script);
  static std::size_t native(const std::string& script);
  // `bytes` more for one of the script's native objects; false (with a line, and the
  // script then over) when it would hold more than perScript or all scripts more than
  // total.
  static bool claimNative(NativeCharge::Holding& holding, std::size_t bytes, const char* what);
  static void releaseNative(NativeCharge::Holding& holding, std::size_t bytes);
  // Heap, stores and native objects.
  static std::size_t held(const std::string& script);
  static std::size_t heldByAll() { return all_; }
  // True when the script holds more than perScript, or all scripts more than total, or
  // a native claim of the script was refused.
  static bool over(const std::string& script);
  // The script ended: what it held is no longer counted for it.
  static void forget(const std::string& script);

  // "<script> was switched off: it holds more than 512 MB"
  static std::string switchedOffLine(const std::string& script);

 private:
  struct Account {
    std::size_t heap = 0;
    std::size_t stored = 0;
    std::unordered_map<std::string, std::size_t> slots;
    std::shared_ptr<NativeCharge::Holding> native;
    bool refused = false;
  };
  static Account& account(const std::string& script);
  static void storeSized(const std::string& script, const std::string& slot, std::size_t bytes);
  static void adjust(std::size_t& field, std::size_t bytes);

  static std::unordered_map<std::string, Account> accounts_;
  static std::size_t all_;
  // Accounts whose native claim was refused.
  static std::size_t refusals_;
};

}  // namespace runtime
