/*
 * Registers static file functions for scripts, each a thin wrapper that puts its path through a
 * ScriptFiles check and hands the check's result, not the raw string, to File. No state is kept
 * between calls.
 */
#include "vortalua/ScriptFile.h"

#include "runtime/ClassBuilder.h"
#include "runtime/sys/io/File.h"
#include "vortalua/ScriptFiles.h"

VORTA_REGISTER_STATIC(vortalua::ScriptFile, "vortalua.ScriptFile") {
  using runtime::sys::io::File;
  using vortalua::ScriptFiles;
  b.staticMethod("getContent",
                 [](const std::string& p) { return File::getContent(ScriptFiles::checkRead(p, "File.getContent")); })
      .staticMethod("getBytes",
                    [](const std::string& p) { return File::getBytes(ScriptFiles::checkRead(p, "File.getBytes")); })
      .staticMethod("saveContent",
                    [](const std::string& p, const std::string& c) {
                      File::saveContent(ScriptFiles::checkWrite(p, "File.saveContent"), c);
                    })
      .staticMethod("append",
                    [](const std::string& p) { return File::append(ScriptFiles::checkWrite(p, "File.append")); })
      .staticMethod("copy", [](const std::string& s, const std::string& d) {
        // Both checks finish before File::copy starts, in no fixed order, so a throw from either
        // leaves the destination untouched.
        File::copy(ScriptFiles::checkRead(s, "File.copy"), ScriptFiles::checkWrite(d, "File.copy"));
      });
}
