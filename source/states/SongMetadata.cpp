/*
 * Builds the record for one song and registers it for scripts, which reach both the filled and the
 * blank form through a single constructor with default arguments.
 */
#include "states/SongMetadata.h"

#include <optional>

#include "backend/Mods.h"
#include "runtime/ClassBuilder.h"

namespace states {

// The folder is no parameter: it is read from the global mod directory at this moment, so that
// must already point at the song's mod.
SongMetadata::SongMetadata(std::string song, int weekIndex, std::string character, int colour)
    : songName(std::move(song)),
      week(weekIndex),
      songCharacter(std::move(character)),
      color(colour),
      folder(backend::Mods::currentModDirectory) {}

}  // namespace states

VORTA_REGISTER(states::SongMetadata, "states.SongMetadata", runtime::Object) {
  using runtime::arg;
  using states::SongMetadata;
  b.ctor(
       [](std::optional<std::string> song, int week, const std::string& character, int color) {
         // Made with no song it is a blank record, of no mod folder.
         if (!song) {
           // The default constructor doesn't read the mod directory, so folder stays empty. The
           // colour needs zeroing because its declared default isn't 0.
           auto blank = runtime::make<SongMetadata>();
           blank->color = 0;
           return blank;
         }
         return runtime::make<SongMetadata>(*song, week, character, color);
       },
       arg("song") = nullptr, arg("week") = 0, arg("songCharacter") = "", arg("color") = 0)
      .field("songName", &SongMetadata::songName)
      .field("week", &SongMetadata::week)
      .field("songCharacter", &SongMetadata::songCharacter)
      .field("color", &SongMetadata::color)
      .field("folder", &SongMetadata::folder)
      .field("lastDifficulty", &SongMetadata::lastDifficulty);
}
