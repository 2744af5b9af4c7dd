/*
 * Loads a library at run time and looks up its functions, keeping the first failure as the
 * message.
 */
#include "runtime/sys/SharedLibrary.h"

#include <dlfcn.h>

namespace runtime::sys {

SharedLibrary::SharedLibrary(const char* fileName) {
  handle_ = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = ::dlerror();
    error_ = why ? why : std::string(fileName) + " could not be opened";
  }
}

void* SharedLibrary::symbol(const char* name) {
  void* found = handle_ ? ::dlsym(handle_, name) : nullptr;
  // Later missing names leave the first message alone, and a failed open keeps its own.
  if (!found && handle_ && complete_) {
    complete_ = false;
    error_ = std::string(name) + " is missing from the library";
  }
  return found;
}

}  // namespace runtime::sys
