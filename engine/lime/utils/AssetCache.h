#pragma once
// The low-level cache of asset contents by id ("songs:assets/songs/x/Inst.ogg" or a plain
// path). The game clears it by id prefix when it drops its own caches.
#include <map>
#include <string>
#include <string_view>

#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace lime::utils {

class AssetCache : public runtime::Object {
  VORTA_CLASS(AssetCache)

  // Drops every entry whose id begins with the prefix (all of them for an empty prefix).
  void clear(std::string_view prefix = {});
  const std::string* findText(std::string_view id) const;
  void setText(std::string_view id, std::string text);
  size_t size() const { return text_.size(); }

  bool enabled = true;

 private:
  std::map<std::string, std::string, std::less<>> text_;
};

}  // namespace lime::utils
