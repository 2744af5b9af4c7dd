#include "art/TextAssets.h"

#include <array>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace contentgen {

namespace {

struct FontCopy {
  const char* source;
  const char* licence;
  const char* target;
};

const std::array<FontCopy, 3> kFonts = {{
    // The game's lines of plain text are laid out for a narrow monospace face: a full-width
    // help line of 131 letters at size 16 must fit the 1280-pixel screen.
    {"/usr/share/fonts/opentype/league-mono/LeagueMono-NarrowBold.otf", "/usr/share/doc/fonts-league-mono/copyright",
     "assets/fonts/vcr.ttf"},
    {"/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf", "/usr/share/doc/fonts-dotgothic16/copyright",
     "assets/fonts/pixel.otf"},
    {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf", "/usr/share/doc/fonts-comic-neue/copyright",
     "assets/fonts/komikah.ttf"},
}};

// Friendly pairs for the title's intro; the two halves are split at "--".
constexpr const char* kIntroText =
    "welcome to the mire--mind the puddles\n"
    "grab a mic--find your rhythm\n"
    "frogs sing too--just not as well\n"
    "four arrows--one groove\n"
    "the swamp is lit--the lights are warm\n"
    "tap your toes--not your neighbours\n"
    "hold that note--like a lily holds the dew\n"
    "no pressure--only rhythm\n"
    "the mud is deep--the bass is deeper\n"
    "keep it steady--keep it sticky\n"
    "one more song--then one more after\n"
    "hats off--to the swamp elder\n"
    "bring snacks--the show runs late\n"
    "up down left right--the murkle dance\n"
    "every miss--is a chance to dance again\n";

}  // namespace

void TextAssets::generate(const OutputDir& out) {
  for (const FontCopy& f : kFonts) {
    if (!std::filesystem::exists(f.source) || !std::filesystem::exists(f.licence))
      throw std::runtime_error(std::string("font package file missing: ") + f.source +
                               " (install fonts-dejavu-core, fonts-dotgothic16, fonts-comic-neue)");
    out.copyFile(f.source, f.target);
    const std::string target(f.target);
    out.copyFile(f.licence, target.substr(0, target.rfind('.')) + "-LICENSE.txt");
  }
  out.writeText("assets/data/introText.txt", kIntroText);
  // The splash skins the visuals menu offers besides the default one.
  out.writeText("assets/shared/images/noteSplashes/list.txt", "Electric\n");
}

}  // namespace contentgen
