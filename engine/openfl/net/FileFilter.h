#pragma once
// A kind of file an open dialog offers: a description ("JSON") and the extensions, as
// "json", "*.json" or several separated by ";".
#include <string>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace openfl::net {

class FileFilter : public runtime::Object {
  VORTA_CLASS(FileFilter)

  FileFilter(std::string description = "", std::string extension = "", std::string macType = "")
      : description(std::move(description)), extension(std::move(extension)), macType(std::move(macType)) {}

  // The extensions without "*." ("json"), in the order given; "*" or none is any file.
  std::vector<std::string> extensions() const;

  std::string description;
  std::string extension;
  std::string macType;
};

}  // namespace openfl::net
