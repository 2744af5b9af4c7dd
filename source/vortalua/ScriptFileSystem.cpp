/*
 * Registers static folder functions for scripts on top of FileSystem. Calls that list or inspect
 * go through a read check, and calls that change the disk go through a write check. The two
 * existence queries use a yes or no test instead.
 */
#include "vortalua/ScriptFileSystem.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/sys/FileSystem.h"
#include "vortalua/ScriptFiles.h"

VORTA_REGISTER_STATIC(vortalua::ScriptFileSystem, "vortalua.ScriptFileSystem") {
  using runtime::Dynamic;
  using runtime::sys::FileSystem;
  using vortalua::ScriptFiles;
  // The registered lambdas copy this helper and the next because they run after this body has
  // returned, when a reference to a local would dangle.
  auto read = [](const std::string& p, const char* action) { return ScriptFiles::checkRead(p, action); };
  auto write = [](const std::string& p, const char* action) { return ScriptFiles::checkWrite(p, action); };
  // The && stops at a path that is not readable, so the script gets false and FileSystem is not
  // asked.
  b.staticMethod("exists", [](const std::string& p) { return ScriptFiles::readable(p) && FileSystem::exists(p); })
      .staticMethod("isDirectory",
                    [](const std::string& p) { return ScriptFiles::readable(p) && FileSystem::isDirectory(p); })
      .staticMethod("readDirectory",
                    [read](const std::string& p) {
                      return runtime::Array::from(FileSystem::readDirectory(read(p, "FileSystem.readDirectory")));
                    })
      .staticMethod(
          "createDirectory",
          [write](const std::string& p) { FileSystem::createDirectory(write(p, "FileSystem.createDirectory")); })
      .staticMethod("deleteFile",
                    [write](const std::string& p) { FileSystem::deleteFile(write(p, "FileSystem.deleteFile")); })
      .staticMethod(
          "deleteDirectory",
          [write](const std::string& p) { FileSystem::deleteDirectory(write(p, "FileSystem.deleteDirectory")); })
      .staticMethod("rename",
                    [write](const std::string& p, const std::string& n) {
                      // Both names need the write check, since renaming also removes the old
                      // entry; File.copy only read-checks its source.
                      FileSystem::rename(write(p, "FileSystem.rename"), write(n, "FileSystem.rename"));
                    })
      .staticMethod("stat", [read](const std::string& p) { return FileSystem::stat(read(p, "FileSystem.stat")); })
      .staticMethod("fullPath",
                    [read](const std::string& p) {
                      auto r = FileSystem::fullPath(read(p, "FileSystem.fullPath"));
                      // The result may be empty, so it is tested before being dereferenced; an
                      // empty one becomes a default Dynamic.
                      return r ? Dynamic(*r) : Dynamic();
                    })
      .staticMethod("absolutePath", [](const std::string& p) { return FileSystem::absolutePath(p); });
}
