#pragma once
// A system library opened the first time a feature needs it, not when the game starts:
// a library linked to the game is loaded, with everything it depends on, into every
// session's memory, even one that never plays a video or opens a file chooser. The
// library stays open for the rest of the process.
#include <string>

namespace runtime::sys {

class SharedLibrary {
 public:
  // Opens the library by its file name (as the loader finds it).
  explicit SharedLibrary(const char* fileName);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // Sets `fn` to the library's function `name`, or to null when the library or the
  // function is missing (the library then counts as incomplete).
  template <class F>
  void take(F& fn, const char* name) {
    fn = reinterpret_cast<F>(symbol(name));
  }
  // Whether the library opened and had every function taken from it.
  bool complete() const { return handle_ && complete_; }
  // Why not, for messages.
  const std::string& error() const { return error_; }

 private:
  void* symbol(const char* name);
  void* handle_ = nullptr;
  bool complete_ = true;
  std::string error_;
};

}  // namespace runtime::sys
