#include "lime/utils/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace lime::utils {

runtime::Ref<AssetCache> Assets::cache = runtime::make<AssetCache>();
runtime::Ref<runtime::haxe::ds::StringMap> Assets::libraryPaths = runtime::make<runtime::haxe::ds::StringMap>();

std::string Assets::pathOf(std::string_view id) {
  // A library prefix is a name without slashes before the first colon.
  size_t colon = id.find(':');
  if (colon != std::string_view::npos && id.substr(0, colon).find('/') == std::string_view::npos)
    id.remove_prefix(colon + 1);
  return std::string(id);
}

bool Assets::exists(std::string_view id) {
  std::error_code ec;
  return cache->findText(id) || std::filesystem::is_regular_file(pathOf(id), ec);
}

std::optional<std::string> Assets::getText(std::string_view id) {
  if (const std::string* cached = cache->findText(id)) return *cached;
  std::ifstream in(pathOf(id), std::ios::binary);
  if (!in) {
    runtime::trace("lime.utils.Assets: there is no text asset \"" + std::string(id) + "\"");
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  cache->setText(id, text.str());
  return text.str();
}

}  // namespace lime::utils

VORTA_REGISTER_STATIC(lime::utils::Assets, "lime.utils.Assets") {
  using lime::utils::Assets;
  using runtime::Dynamic;
  b.staticProp("cache", [] { return Assets::cache; })
      .staticProp("libraryPaths", [] { return Assets::libraryPaths; })
      .staticMethod("exists", [](const std::string& id) { return Assets::exists(id); })
      .staticMethod("getText", [](const std::string& id) {
        auto text = Assets::getText(id);
        return text ? Dynamic(*text) : Dynamic();
      });
}
