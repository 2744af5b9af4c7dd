#pragma once
// The asset registry: asset ids ("assets/sounds/x.ogg", or with a library prefix as
// "shared:assets/shared/x.ogg") name files below the working folder. Sounds loaded
// through it are kept in its cache by id.
#include <map>
#include <string>
#include <string_view>

#include "lime/app/Future.h"
#include "lime/utils/AssetLibrary.h"
#include "openfl/media/Sound.h"
#include "runtime/Ref.h"

namespace openfl::utils {

class Assets {
 public:
  // The file an id names (the library prefix dropped).
  static std::string getPath(std::string_view id);
  static bool exists(std::string_view id);

  // The sound of an id, decoded (or opened for streaming) on first use; a missing or
  // corrupt file gives a silent sound, as Sound::fromFile does.
  static runtime::Ref<media::Sound> getSound(std::string_view id, bool useCache = true);
  // The same as a future, complete when it returns (loading here does not wait).
  static runtime::Ref<lime::app::Future> loadSound(std::string_view id, bool useCache = true);

  // The libraries are the platform's own: registered from their manifests at start-up.
  static runtime::Ref<lime::utils::AssetLibrary> getLibrary(std::string_view name);
  static bool hasLibrary(std::string_view name) { return getLibrary(name) != nullptr; }
  static runtime::Ref<lime::app::Future> loadLibrary(const std::string& name);

  static bool hasCachedSound(std::string_view id);
  static void cacheSound(std::string_view id, const runtime::Ref<media::Sound>& sound);
  static void removeCachedSound(std::string_view id);
  // Drops every cached sound whose id begins with prefix (all of them for "").
  static void clearCachedSounds(std::string_view prefix = "");

 private:
  static std::map<std::string, runtime::Ref<media::Sound>, std::less<>>& sounds();
};

}  // namespace openfl::utils
