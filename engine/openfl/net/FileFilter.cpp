/*
 * Splits a filter's extension text at semicolons into bare extensions and registers the class for
 * scripts.
 */
#include "openfl/net/FileFilter.h"

#include "runtime/ClassBuilder.h"

namespace openfl::net {

std::vector<std::string> FileFilter::extensions() const {
  std::vector<std::string> out;
  size_t start = 0;
  // The last part sets end to the text's size, so start becomes size + 1 and the loop stops; an
  // empty text gets one pass that adds nothing.
  while (start <= extension.size()) {
    size_t end = extension.find(';', start);
    if (end == std::string::npos) end = extension.size();
    std::string part = extension.substr(start, end - start);
    while (!part.empty() && (part.front() == ' ' || part.front() == '*' || part.front() == '.')) part.erase(0, 1);
    while (!part.empty() && part.back() == ' ') part.pop_back();
    // A part such as "*.*" is trimmed to nothing and dropped.
    if (!part.empty()) out.push_back(part);
    start = end + 1;
  }
  return out;
}

}  // namespace openfl::net

VORTA_REGISTER(openfl::net::FileFilter, "openfl.net.FileFilter", runtime::Object) {
  using openfl::net::FileFilter;
  b.ctor<std::string, std::string, std::string>()
      .field("description", &FileFilter::description)
      .field("extension", &FileFilter::extension)
      .field("macType", &FileFilter::macType);
}
