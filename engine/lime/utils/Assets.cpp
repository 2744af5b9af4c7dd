/*
 * Serves text by asset id, from the cache first and then from disk, and keeps the process-wide
 * table of opened libraries. openLibrary leads from a name to a manifest file, a parsed manifest,
 * an AssetLibrary and its registration; loadLibrary adds the loading step. Text and libraries are
 * separate: getText consults no library, and the prefix of an id matters only as part of the cache
 * key. The script bindings put a file check before exists and getText.
 */
#include "lime/utils/Assets.h"

#include <filesystem>

#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "runtime/ScriptError.h"
#include "runtime/sys/RegularFile.h"
#include "runtime/sys/Sandbox.h"

namespace lime::utils {

runtime::Ref<AssetCache> Assets::cache = runtime::make<AssetCache>();
runtime::Ref<runtime::haxe::ds::StringMap> Assets::libraryPaths = runtime::make<runtime::haxe::ds::StringMap>();

// "shared:assets/a.txt" gives "assets/a.txt". In "assets/a:b.txt" a slash comes before the colon,
// so the id is a plain path and stays whole.
std::string Assets::pathOf(std::string_view id) {
  // A library prefix is a name without slashes before the first colon.
  size_t colon = id.find(':');
  if (colon != std::string_view::npos && id.substr(0, colon).find('/') == std::string_view::npos)
    id.remove_prefix(colon + 1);
  return std::string(id);
}

bool Assets::exists(std::string_view id) {
  std::error_code ec;
  // A cached text counts as existing even after its file is gone. With the error code passed, a
  // failing disk query gives false instead of throwing.
  return cache->findText(id) || std::filesystem::is_regular_file(pathOf(id), ec);
}

std::optional<std::string> Assets::getText(std::string_view id) {
  // Returns a copy, so the caller's text survives a later clear of the cache.
  if (const std::string* cached = cache->findText(id)) return *cached;
  std::string why;
  std::optional<std::string> text = runtime::sys::RegularFile::read(pathOf(id), why);
  if (!text) {
    runtime::trace("lime.utils.Assets: there is no text asset \"" + std::string(id) + "\" (" + why + ")");
    return std::nullopt;
  }
  // The key is the full id, not the path, so that clearing "shared:" can find it. One file read
  // under two prefixes is therefore stored twice. Failed reads are not stored, and the next call
  // tries the disk again.
  cache->setText(id, *text);
  return text;
}

namespace {
// A function-local static is built on first use, so it is ready even for calls made while other
// statics are being initialised. std::less<> allows lookups by string_view without building a
// string.
std::map<std::string, runtime::Ref<AssetLibrary>, std::less<>>& libraries() {
  static std::map<std::string, runtime::Ref<AssetLibrary>, std::less<>> registered;
  return registered;
}
}  // namespace

runtime::Ref<AssetLibrary> Assets::getLibrary(std::string_view name) {
  if (name.empty()) name = "default";
  auto it = libraries().find(name);
  return it == libraries().end() ? nullptr : it->second;
}

void Assets::registerLibrary(std::string_view name, const runtime::Ref<AssetLibrary>& library) {
  // Registering a name again replaces the library; a null one for an unknown name does nothing.
  if (library)
    libraries()[std::string(name)] = library;
  else if (auto it = libraries().find(name); it != libraries().end())
    libraries().erase(it);
}

runtime::Ref<app::Future> Assets::openLibrary(const std::string& name) {
  using runtime::Dynamic;
  // An open library is returned without looking at its manifest again, so a changed manifest has
  // no effect until the name is taken off the list.
  if (auto library = getLibrary(name)) return app::Future::withValue(Dynamic(library));

  namespace fs = std::filesystem;
  std::string path = name;
  std::string root;
  // A registered path comes first, even for a name ending in ".bundle". If "songs" is registered
  // as "manifest/songs.json", the root is "manifest". An unregistered "pack.bundle" reads
  // "pack.bundle/library.json" with "pack.bundle" as root, and another unregistered name is itself
  // the manifest's path.
  if (Dynamic registered = libraryPaths->get(Dynamic(name)); registered.isString()) {
    path = registered.toString();
    root = fs::path(path).parent_path().string();
  } else if (name.ends_with(".bundle")) {
    root = name;
    path = name + "/library.json";
  } else {
    root = fs::path(name).parent_path().string();
  }
  // Files here are never served stale, so the path needs no cache-breaking suffix.
  const std::string quoted = "\"" + name + "\"";
  std::error_code ec;
  // Tested ahead of the read so that a missing manifest and a malformed one fail with different
  // messages.
  if (!fs::is_regular_file(path, ec))
    return app::Future::withError(Dynamic("There is no asset library with an ID of " + quoted));
  auto manifest = AssetManifest::loadFromFile(path, root);
  if (!manifest) return app::Future::withError(Dynamic("Cannot parse asset manifest for library " + quoted));
  auto library = AssetLibrary::fromManifest(manifest);
  if (!library) return app::Future::withError(Dynamic("Cannot open library " + quoted));
  // A manifest without a name takes the one asked for.
  if (library->name.empty()) library->name = name;
  // Registered under the name asked for, even if the manifest calls itself something else, since
  // that is the name the next lookup uses. Failures return before this point, so a failed name
  // stays unregistered and can be tried again.
  registerLibrary(name, library);
  return app::Future::withValue(Dynamic(library));
}

runtime::Ref<app::Future> Assets::loadLibrary(const std::string& name) {
  auto opened = openLibrary(name);
  // A failed open holds no library value, so its future is passed on with its error intact.
  if (opened->isComplete)
    if (auto* library = opened->value.as<AssetLibrary>()) return library->load();
  return opened;
}

}  // namespace lime::utils

VORTA_REGISTER_STATIC(lime::utils::Assets, "lime.utils.Assets") {
  using lime::utils::Assets;
  using runtime::Dynamic;
  // Scripts name files here too: outside the cache, they reach only what the script
  // file check lets them read.
  auto readable = [](const std::string& id) {
    // Text already in the cache is served without the file check, because no file is read for it.
    if (Assets::cache->findText(id)) return true;
    // A refusal arrives as a ScriptError. It becomes a trace line and false, so the calling script
    // gets "no such asset" rather than an exception.
    try {
      runtime::sys::Sandbox::checkRead(Assets::pathOf(id), "Assets");
      return true;
    } catch (const runtime::ScriptError& e) {
      runtime::trace(e.what());
      return false;
    }
  };
  // Hands out the shared objects themselves, so a clear or a new path made by a script also
  // affects the C++ side.
  b.staticProp("cache", [] { return Assets::cache; })
      .staticProp("libraryPaths", [] { return Assets::libraryPaths; })
      .staticMethod("exists", [readable](const std::string& id) { return readable(id) && Assets::exists(id); })
      .staticMethod("getLibrary", [](const std::string& name) { return Assets::getLibrary(name); })
      .staticMethod("hasLibrary", [](const std::string& name) { return Assets::hasLibrary(name); })
      .staticMethod("registerLibrary",
                    [](const std::string& name, const runtime::Ref<lime::utils::AssetLibrary>& library) {
                      Assets::registerLibrary(name, library);
                    })
      .staticMethod("loadLibrary", [](const std::string& name) { return Assets::loadLibrary(name); })
      .staticMethod("getText", [readable](const std::string& id) {
        // The check runs first and a refused id never reaches getText. Scripts get null for a
        // refused id and for an unreadable file alike, and only the trace tells them apart.
        auto text = readable(id) ? Assets::getText(id) : std::nullopt;
        return text ? Dynamic(*text) : Dynamic();
      });
}
