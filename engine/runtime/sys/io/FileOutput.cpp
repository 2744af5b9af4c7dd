/*
 * Writes a script's text to an open stream, asking the quota first; after close, writing or
 * flushing raises a ScriptError.
 */
#include "runtime/sys/io/FileOutput.h"

#include <cstdint>

#include "runtime/ClassBuilder.h"
#include "runtime/sys/ScriptWrite.h"

namespace runtime::sys::io {

void FileOutput::requireOpen() const {
  if (!file_) throw ScriptError("FileOutput: \"" + path_ + "\" is closed");
}

void FileOutput::writeString(std::string_view s) {
  requireOpen();
  // Charged before the write, so a refused string leaves nothing in the stream.
  ScriptWrite::charge(owner_, static_cast<std::int64_t>(s.size()), path_);
  if (std::fwrite(s.data(), 1, s.size(), file_) != s.size())
    throw ScriptError("FileOutput: cannot write to \"" + path_ + "\"");
}

void FileOutput::flush() {
  requireOpen();
  std::fflush(file_);
}

void FileOutput::close() {
  if (file_) std::fclose(file_);
  // The null marks the output as closed for requireOpen and makes a second close do nothing.
  file_ = nullptr;
}

}  // namespace runtime::sys::io

VORTA_REGISTER(runtime::sys::io::FileOutput, "sys.io.FileOutput", runtime::Object) {
  using runtime::sys::io::FileOutput;
  b.method("writeString", [](FileOutput& f, const std::string& s) { f.writeString(s); })
      .method("flush", &FileOutput::flush)
      .method("close", &FileOutput::close);
}
