#pragma once
// Memory the game holds natively for an object a script made (a picture's pixels, a
// sound's decoded samples, a text buffer), charged to that script for as long as the
// object keeps it. The first claim made while a script's call runs binds the charge to
// that script; later growth is charged to it whoever asks. Outside script work an
// unbound charge counts nothing: the game's own objects are not a script's.
//
// A claim is made before the bytes are taken. One that would take the script past what
// it may hold (ScriptMemory::perScript), or all scripts past ScriptMemory::total, is
// refused: nothing is charged, a line names the script, and the script is switched off
// by its host when its call returns, so the allocation never happens.
#include <cstddef>
#include <memory>
#include <string>

namespace runtime {

class NativeCharge {
 public:
  // What one script's native objects hold together; it outlives the script's account
  // while its objects live (their memory is still held).
  struct Holding {
    std::string script;
    std::size_t bytes = 0;
    // The script ended: its objects' memory still counts for all scripts together.
    bool forgotten = false;
  };

  NativeCharge() = default;
  ~NativeCharge() { release(); }
  // A copy is an object of its own, charged for what it claims itself.
  NativeCharge(const NativeCharge&) {}
  NativeCharge& operator=(const NativeCharge&) { return *this; }
  NativeCharge(NativeCharge&& other) noexcept;
  NativeCharge& operator=(NativeCharge&& other) noexcept;

  // `bytes` more for this object; `what` names it in the refusal line ("picture").
  bool claim(std::size_t bytes, const char* what);
  // The object now holds `bytes` in all (less than it claimed: what it let go of).
  void reduceTo(std::size_t bytes);
  void release();
  std::size_t bytes() const { return bytes_; }
  // Bound to a script (the object was made for one).
  bool forScript() const { return bool(holding_); }

 private:
  std::shared_ptr<Holding> holding_;
  std::size_t bytes_ = 0;
};

}  // namespace runtime
