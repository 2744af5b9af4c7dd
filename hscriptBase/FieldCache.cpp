#include "hscriptBase/FieldCache.h"

namespace hscriptBase {

runtime::Dynamic* FieldCache::search(const std::vector<std::pair<runtime::String, runtime::Dynamic>>& entries) {
  const std::string& name = Names::text(field_);
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].first.view() == name) {
      // A key of other text than the name's shared string (a structure read from data)
      // is found here every time; the place is remembered either way.
      at_ = i;
      return const_cast<runtime::Dynamic*>(&entries[i].second);
    }
  return nullptr;
}

}  // namespace hscriptBase
