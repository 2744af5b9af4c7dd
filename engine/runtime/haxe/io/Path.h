#pragma once
// The language's haxe.io.Path: a path split into folder, file name and extension, and
// the static helpers on path text. Either slash separates; normalize turns backslashes
// into slashes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

namespace runtime::haxe::io {

class Path : public Object {
  VORTA_CLASS(Path)
  explicit Path(std::string_view path);

  std::optional<std::string> dir;  // none when the path has no separator
  std::string file;
  std::optional<std::string> ext;  // none when the name has no dot
  bool backslash = false;          // the last separator was a backslash
  std::string toString() const override;

  static std::string withoutExtension(std::string_view path);
  static std::string withoutDirectory(std::string_view path);
  static std::string directory(std::string_view path);  // "" when none
  static std::string extension(std::string_view path);  // "" when none
  static std::string withExtension(std::string_view path, std::string_view ext);
  // Empty parts are skipped; the result is normalised.
  static std::string join(const std::vector<std::string>& parts);
  // Resolves "." and "..", folds repeated slashes, drops a trailing slash.
  static std::string normalize(std::string_view path);
  static std::string addTrailingSlash(std::string_view path);
  static std::string removeTrailingSlashes(std::string_view path);
  // Starts with "/", "\\\\" or a drive letter and colon.
  static bool isAbsolute(std::string_view path);
};

}  // namespace runtime::haxe::io
