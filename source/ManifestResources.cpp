#include "ManifestResources.h"

#include "backend/Records.h"
#include "lime/text/Font.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

using runtime::Dynamic;

Dynamic ManifestResources::rootPath;
std::vector<std::string> ManifestResources::preloadLibraryNames;
std::map<std::string, std::string> ManifestResources::libraryPaths;

void ManifestResources::init(const Dynamic& config) {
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

  // Every library is read from its folder on demand, so none is registered before
  // this point and all five are listed for loading.
  for (const char* library : {"videos", "songs", "shared", "week_assets", "default"}) {
    libraryPaths[library] = root + "manifest/" + library + ".json";
    preloadLibraryNames.push_back(library);
  }
}

VORTA_REGISTER_STATIC(ManifestResources, "ManifestResources") {
  b.staticField("rootPath", &ManifestResources::rootPath)
      .staticProp("preloadLibraries", [] { return Dynamic(runtime::make<runtime::Array>()); })
      .staticProp("preloadLibraryNames",
                  [] { return Dynamic(runtime::Array::from(ManifestResources::preloadLibraryNames)); })
      .staticMethod("init", [](Dynamic config) { ManifestResources::init(config); });
}
