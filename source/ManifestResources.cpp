#include "ManifestResources.h"

#include "backend/Records.h"
#include "lime/text/Font.h"
#include "lime/utils/Assets.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

using runtime::Dynamic;

Dynamic ManifestResources::rootPath;
std::vector<runtime::Ref<lime::utils::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

void ManifestResources::init(const Dynamic& config) {
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  rootPath = Dynamic();
  runtime::Object* record = config.asObject();
  if (record && record->hasField("rootPath")) {
    std::string root = record->getField("rootPath").toString();
    if (root.empty() || root.back() != '/') root += "/";
    rootPath = Dynamic(root);
  }
  if (rootPath.isNull()) rootPath = Dynamic("./");
  const std::string root = rootPath.toString();

  // The engine registers its own two fonts ("_sans", "_typewriter") itself.
  lime::text::Font::registerFont("Komika Hand", root + "assets/fonts/komikah.ttf");
  lime::text::Font::registerFont("Pixel Arial 11 Bold", root + "assets/fonts/pixel.otf");
  lime::text::Font::registerFont("VCR OSD Mono", root + "assets/fonts/vcr.ttf");

  const char* const libraries[] = {"videos", "songs", "shared", "week_assets", "default"};
  for (const char* library : libraries)
    lime::utils::Assets::libraryPaths->set(Dynamic(library), Dynamic(root + "manifest/" + library + ".json"));
  for (const char* library : libraries) {
    if (auto registered = lime::utils::Assets::getLibrary(library))
      preloadLibraries.push_back(registered);
    else
      preloadLibraryNames.push_back(library);
  }
}

VORTA_REGISTER_STATIC(ManifestResources, "ManifestResources") {
  b.staticField("rootPath", &ManifestResources::rootPath)
      .staticProp("preloadLibraries", [] { return Dynamic(runtime::Array::from(ManifestResources::preloadLibraries)); })
      .staticProp("preloadLibraryNames",
                  [] { return Dynamic(runtime::Array::from(ManifestResources::preloadLibraryNames)); })
      .staticMethod("init", [](Dynamic config) { ManifestResources::init(config); });
}
