/*
 * Holds the table of story weeks and writes it out as one JSON file per week plus a plain list of
 * names. The order of the table is the story order: it sets both the lines of the list and the
 * link from each week to the one before.
 */
#include "audio/StageWeeks.h"

#include <nlohmann/json.hpp>

namespace contentgen::audio {

const std::vector<StageWeeks::Week>& StageWeeks::all() {
  static const std::vector<Week> weeks = {
      {"lanternwick",
       {"Lantern", "Night"},
       "A Night at the Lanterns",
       "Lanternwick",
       {{"Lanternwick", "dad", {242, 182, 61}}}},
      {"ghoulie", {"The Storm", "House"}, "A House in the Storm", "Ghoulie", {{"Ghoulie", "dad", {90, 70, 140}}}},
      {"neon-nettle",
       {"Neon", "Nights"},
       "Lights of the City",
       "Neon Nettle",
       {{"Neon Nettle", "dad", {49, 162, 253}}}},
      {"overpass", {"Sunset", "Highway"}, "Down the Sunset Highway", "Overpass", {{"Overpass", "dad", {242, 92, 154}}}},
      {"toffee",
       {"Mall", "Madness"},
       "Late at the Mall",
       "Toffee",
       {{"Toffee", "dad", {216, 48, 42}}, {"Frost Grimvale", "dad", {64, 10, 20}}}},
      {"dovrin",
       {"School", "Yard"},
       "After School",
       "Dovrin",
       {{"Dovrin", "dovrin-pixel", {242, 168, 200}}, {"Briarwood", "dovrin-pixel", {120, 20, 40}}}},
      {"strain", {"The", "Front"}, "The Long March", "Strain", {{"Strain", "dad", {106, 122, 72}}}},
  };
  return weeks;
}

void StageWeeks::write(const OutputDir& out) {
  std::string list;
  // Empty for the first week, then the previous file name: "ghoulie" gets "lanternwick", and
  // "neon-nettle" gets "ghoulie". It must be updated after the week is written, or a week would
  // name itself.
  std::string before;
  for (const Week& w : all()) {
    auto songs = nlohmann::ordered_json::array();
    for (const Song& s : w.songs) songs.push_back({s.title, s.icon, {s.color[0], s.color[1], s.color[2]}});
    // The ordered JSON type keeps the keys as listed here. The freeplay colour is that of the
    // first song, so a week needs at least one; "toffee" takes 216, 48, 42 from Toffee, not the
    // colour of Frost Grimvale.
    nlohmann::ordered_json week = {{"songs", songs},
                                   {"weekCharacters", {"dad", "bf", "gf"}},
                                   {"weekBackground", "stage"},
                                   {"weekBefore", before},
                                   {"storyName", w.storyName},
                                   {"weekName", w.weekName},
                                   {"freeplayColor", songs[0][2]},
                                   {"startUnlocked", true},
                                   {"hiddenUntilUnlocked", false},
                                   {"hideStoryMode", false},
                                   {"hideFreeplay", false},
                                   {"difficulties", ""}};
    out.writeText("assets/weeks/" + w.file + ".json", week.dump(1, '\t') + "\n");
    list += w.file + "\n";
    before = w.file;
  }
  // Written after the loop, when every name has been collected, each ending in a newline.
  out.writeText("assets/weeks/weekList.txt", list);
}

}  // namespace contentgen::audio
