/*
 * Settles the root folder and builds from it the paths by which fonts and asset libraries are
 * found. The font classes are declared during static initialisation, so their constructors look up
 * the root only when a font is made. init resets the shared static state, fixes the root, and then
 * registers the font files, records the manifest paths and sorts the libraries into the two
 * preload lists. It may be called again, and each call starts afresh.
 */
#include "ManifestResources.h"

#include "backend/Records.h"
#include "lime/text/Font.h"
#include "lime/utils/Assets.h"
#include "openfl/text/Font.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"

using runtime::Dynamic;

Dynamic ManifestResources::rootPath;
std::vector<runtime::Ref<lime::utils::AssetLibrary>> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

namespace {

// The game's fonts: file under the root, family name, and the class names the engine's
// asset library (lime) and the display font registry (openfl) make them by.
struct FontAsset {
  const char* file;
  const char* family;
  const char* limeClass;
  const char* openflClass;
};
constexpr FontAsset kFonts[] = {
    {"assets/fonts/komikah.ttf", "Komika Hand", "__ASSET__assets_fonts_komikah_ttf",
     "__ASSET__OPENFL__assets_fonts_komikah_ttf"},
    {"assets/fonts/pixel.otf", "Pixel Arial 11 Bold", "__ASSET__assets_fonts_pixel_otf",
     "__ASSET__OPENFL__assets_fonts_pixel_otf"},
    {"assets/fonts/vcr.ttf", "VCR OSD Mono", "__ASSET__assets_fonts_vcr_ttf", "__ASSET__OPENFL__assets_fonts_vcr_ttf"},
};

// The fallback serves a font made while no root is set, as before the first init.
std::string rootFolder() {
  return ManifestResources::rootPath.isNull() ? "./" : ManifestResources::rootPath.toString();
}

// One font class: made by name, it names its family and its file under the current root.
template <class F>
void registerFontClass(const char* className, const FontAsset& font) {
  auto* info = runtime::Registry::instance().declareClass(className, F::staticClass());
  runtime::ClassBuilder<F> b(*info);
  // The lambda keeps its own copy of the font record, but the folder is read at each construction.
  // After init with "data", a new pixel font gets "data/assets/fonts/pixel.otf".
  b.ctor([font]() {
    auto f = runtime::make<F>();
    f->name = font.family;
    f->path = rootFolder() + font.file;
    return Dynamic(static_cast<runtime::Object*>(f.get()));
  });
}

// The constant exists for its initialiser, which declares two classes per font; its value is not
// read.
[[maybe_unused]] const bool fontClassesRegistered = [] {
  for (const FontAsset& font : kFonts) {
    registerFontClass<lime::text::Font>(font.limeClass, font);
    registerFontClass<openfl::text::Font>(font.openflClass, font);
  }
  return true;
}();

}  // namespace

void ManifestResources::init(const Dynamic& config) {
  // Without the clearing, a second init would append to the lists of the first.
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  rootPath = Dynamic();
  runtime::Object* record = config.asObject();
  if (record && record->hasField("rootPath")) {
    std::string root = record->getField("rootPath").toString();
    // Paths are made by plain concatenation, so the root must end in a slash: "data" becomes
    // "data/", while "data/" stays. empty() is tested first because back() needs a character.
    if (root.empty() || root.back() != '/') root += "/";
    rootPath = Dynamic(root);
  }
  if (rootPath.isNull()) rootPath = Dynamic("./");
  const std::string root = rootPath.toString();

  // The engine registers its own two fonts ("_sans", "_typewriter") itself.
  for (const FontAsset& font : kFonts) lime::text::Font::registerFont(font.family, root + font.file);

  const char* const libraries[] = {"videos", "songs", "shared", "week_assets", "default"};
  for (const char* library : libraries)
    lime::utils::Assets::libraryPaths->set(Dynamic(library), Dynamic(root + "manifest/" + library + ".json"));
  // Each library lands in just one list, in the order of the array above: as an object if it is
  // already registered, otherwise by name.
  for (const char* library : libraries) {
    if (auto registered = lime::utils::Assets::getLibrary(library))
      preloadLibraries.push_back(registered);
    else
      preloadLibraryNames.push_back(library);
  }
}

VORTA_REGISTER_STATIC(ManifestResources, "ManifestResources") {
  // Scripts reach rootPath itself, while the two lists are turned into arrays at each read and so
  // reflect the latest init.
  b.staticField("rootPath", &ManifestResources::rootPath)
      .staticProp("preloadLibraries", [] { return Dynamic(runtime::Array::from(ManifestResources::preloadLibraries)); })
      .staticProp("preloadLibraryNames",
                  [] { return Dynamic(runtime::Array::from(ManifestResources::preloadLibraryNames)); })
      .staticMethod("init", [](Dynamic config) { ManifestResources::init(config); });
}
