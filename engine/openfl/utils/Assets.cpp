/*
 * Resolves asset ids to files, keeps loaded sounds in a cache and passes library requests on to
 * lime. Files are found by the id without its library prefix, but the cache is keyed by the whole
 * id, so one file named with and without a prefix has two entries. The script binding puts a file
 * check in front of the calls that touch the disk.
 */
#include "openfl/utils/Assets.h"

#include <filesystem>

#include "lime/utils/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/sys/Sandbox.h"

namespace openfl::utils {

// Created on the first call, so it can be used during static initialisation. The transparent
// comparison lets a string_view be looked up without building a string.
std::map<std::string, runtime::Ref<media::Sound>, std::less<>>& Assets::sounds() {
  static std::map<std::string, runtime::Ref<media::Sound>, std::less<>> cache;
  return cache;
}

std::string Assets::getPath(std::string_view id) {
  // Only the first colon splits: "shared:assets/shared/x.ogg" gives "assets/shared/x.ogg", and an
  // id without a colon is returned whole.
  size_t colon = id.find(':');
  return std::string(colon == std::string_view::npos ? id : id.substr(colon + 1));
}

bool Assets::exists(std::string_view id) {
  if (id.empty()) return false;
  // With an error code the query reports a failure as false instead of throwing. Folders and pipes
  // give false too.
  std::error_code ec;
  return std::filesystem::is_regular_file(getPath(id), ec);
}

runtime::Ref<media::Sound> Assets::getSound(std::string_view id, bool useCache) {
  // With useCache off the cache is neither read nor filled, so an entry already stored under this
  // id stays as it is.
  if (useCache)
    if (auto it = sounds().find(id); it != sounds().end()) return it->second;
  auto sound = media::Sound::fromFile(getPath(id));
  if (useCache) cacheSound(id, sound);
  return sound;
}

runtime::Ref<lime::app::Future> Assets::loadSound(std::string_view id, bool useCache) {
  // The sound itself plays as silence; the future tells the loader it did not load.
  auto sound = getSound(id, useCache);
  if (!sound || !sound->valid())
    return lime::app::Future::withError(runtime::Dynamic("Could not load the sound " + std::string(id)));
  return lime::app::Future::withValue(runtime::Dynamic(sound));
}

runtime::Ref<lime::utils::AssetLibrary> Assets::getLibrary(std::string_view name) {
  return lime::utils::Assets::getLibrary(name);
}

runtime::Ref<lime::app::Future> Assets::loadLibrary(const std::string& name) {
  return lime::utils::Assets::loadLibrary(name);
}

bool Assets::hasCachedSound(std::string_view id) { return sounds().find(id) != sounds().end(); }

void Assets::cacheSound(std::string_view id, const runtime::Ref<media::Sound>& sound) {
  // A null sound is ignored, so a cached id always has a sound behind it; an existing entry is
  // replaced.
  if (sound) sounds()[std::string(id)] = sound;
}

void Assets::removeCachedSound(std::string_view id) {
  // Erases through the iterator, as the lookup accepts a string_view while erasing by key wants a
  // string.
  if (auto it = sounds().find(id); it != sounds().end()) sounds().erase(it);
}

void Assets::clearCachedSounds(std::string_view prefix) {
  // Erasing invalidates the current iterator, so the loop goes on from the one that erase returns.
  for (auto it = sounds().begin(); it != sounds().end();)
    it = it->first.starts_with(prefix) ? sounds().erase(it) : std::next(it);
}

}  // namespace openfl::utils

VORTA_REGISTER_STATIC(openfl::utils::Assets, "openfl.utils.Assets") {
  using openfl::utils::Assets;
  // Scripts name files by id here too: they reach only what the script file check allows.
  auto check = [](const std::string& id, const char* action) {
    // Checks the path with the prefix dropped, the same one that is opened afterwards.
    runtime::sys::Sandbox::checkNamedFile(Assets::getPath(id), action);
  };
  b.staticMethod("exists",
                 [check](const std::string& id) {
                   check(id, "Assets.exists");
                   return Assets::exists(id);
                 })
      .staticMethod("getPath", [](const std::string& id) { return Assets::getPath(id); })
      .staticMethod("getLibrary", [](const std::string& name) { return Assets::getLibrary(name); })
      .staticMethod("hasLibrary", [](const std::string& name) { return Assets::hasLibrary(name); })
      .staticMethod("loadLibrary", [](const std::string& name) { return Assets::loadLibrary(name); })
      .staticMethod("hasCachedSound", [](const std::string& id) { return Assets::hasCachedSound(id); })
      .staticMethod(
          "getSound", [check](const std::string& id, bool useCache) {
            // Runs ahead of the cache lookup, so ids that are already cached are checked as well.
            check(id, "Assets.getSound");
            return Assets::getSound(id, useCache);
          },
          runtime::arg("id"), runtime::arg("useCache") = true)
      .staticMethod(
          "loadSound", [check](const std::string& id, bool useCache) {
            check(id, "Assets.loadSound");
            return Assets::loadSound(id, useCache);
          },
          runtime::arg("id"), runtime::arg("useCache") = true);
}
