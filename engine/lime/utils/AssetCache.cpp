/*
 * Keeps asset texts in a sorted map by id and lets scripts clear them by prefix or switch storing
 * off.
 */
#include "lime/utils/AssetCache.h"

#include "runtime/ClassBuilder.h"

namespace lime::utils {

void AssetCache::clear(std::string_view prefix) {
  // Sorting puts ids with a common prefix side by side, so the loop starts at the first and stops
  // at the first mismatch. erase returns the next entry, which keeps the iterator valid.
  for (auto it = text_.lower_bound(prefix); it != text_.end() && it->first.compare(0, prefix.size(), prefix) == 0;)
    it = text_.erase(it);
}

const std::string* AssetCache::findText(std::string_view id) const {
  auto it = text_.find(id);
  // The pointer refers into the map: copy the text before a clear can erase the entry.
  return it == text_.end() ? nullptr : &it->second;
}

void AssetCache::setText(std::string_view id, std::string text) {
  // While disabled, new texts are dropped, but those already stored are still found.
  if (enabled) text_.insert_or_assign(std::string(id), std::move(text));
}

}  // namespace lime::utils

VORTA_REGISTER(lime::utils::AssetCache, "lime.utils.AssetCache", runtime::Object) {
  using lime::utils::AssetCache;
  b.ctor<>().field("enabled", &AssetCache::enabled).method("clear", [](AssetCache& c, const runtime::Dynamic& prefix) {
    c.clear(prefix.isNull() ? std::string() : prefix.toString());
  });
}
