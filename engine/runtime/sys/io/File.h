#pragma once
// The language's sys.io.File for scripts: whole-file reads and writes. A missing or
// unreadable file raises a ScriptError naming it; reads and writes go through Sandbox.
#include <string>
#include <string_view>

#include "runtime/sys/io/FileOutput.h"

namespace runtime::sys::io {

class File {
 public:
  static std::string getContent(std::string_view path);
  // The raw bytes, unchecked (getContent gives the same bytes as text).
  static std::string getBytes(std::string_view path) { return getContent(path); }
  static void saveContent(std::string_view path, std::string_view content);
  // An output appending to the file (created when missing).
  static Ref<FileOutput> append(std::string_view path);
  static void copy(std::string_view source, std::string_view destination);
};

}  // namespace runtime::sys::io
