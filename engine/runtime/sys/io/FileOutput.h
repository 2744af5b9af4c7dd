#pragma once
// An open file that a script writes text to (File.append gives one). Writing after
// close raises a ScriptError; the file closes itself when the last reference goes.
// Every write counts to the disk quota of the mod that opened it.
#include <cstdio>
#include <string>
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace runtime::sys::io {

class FileOutput : public Object {
  VORTA_CLASS(FileOutput)
  FileOutput(std::FILE* file, std::string path, std::string owner)
      : file_(file), path_(std::move(path)), owner_(std::move(owner)) {}
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;
  ~FileOutput() override { close(); }

  void writeString(std::string_view s);
  void flush();
  void close();

 private:
  void requireOpen() const;
  std::FILE* file_;
  std::string path_;
  std::string owner_;
};

}  // namespace runtime::sys::io
