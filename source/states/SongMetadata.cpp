#include "states/SongMetadata.h"

#include "backend/Mods.h"
#include "runtime/ClassBuilder.h"

namespace states {

SongMetadata::SongMetadata(std::string song, int weekIndex, std::string character, int colour)
    : songName(std::move(song)),
      week(weekIndex),
      songCharacter(std::move(character)),
      color(colour),
      folder(backend::Mods::currentModDirectory) {}

}  // namespace states

VORTA_REGISTER(states::SongMetadata, "states.SongMetadata", runtime::Object) {
  using runtime::Dynamic;
  using runtime::detail::argAt;
  using states::SongMetadata;
  b.ctor([](runtime::Args a) {
     if (a.empty()) {
       auto* blank = new SongMetadata();
       blank->color = 0;
       return Dynamic(static_cast<runtime::Object*>(blank));
     }
     return Dynamic(static_cast<runtime::Object*>(
         new SongMetadata(argAt(a, 0).toString(), argAt(a, 1).toInt(), argAt(a, 2).toString(), argAt(a, 3).toInt())));
   })
      .field("songName", &SongMetadata::songName)
      .field("week", &SongMetadata::week)
      .field("songCharacter", &SongMetadata::songCharacter)
      .field("color", &SongMetadata::color)
      .field("folder", &SongMetadata::folder)
      .field("lastDifficulty", &SongMetadata::lastDifficulty);
}
