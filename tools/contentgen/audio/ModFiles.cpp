/*
 * Builds the mod's pack and week descriptions as JSON from nested brace lists; ordered_json keeps
 * the keys in the order written.
 */
#include "audio/ModFiles.h"

namespace contentgen::audio {

nlohmann::ordered_json ModFiles::pack() {
  return {{"name", "Revel"},
          {"description", "Two songs from the mire: a quick jig and a slow, swampy groove."},
          {"color", {96, 172, 110}},
          {"restart", false},
          {"runsGlobally", false}};
}

nlohmann::ordered_json ModFiles::week() {
  // Each song row has three entries, which makes songs an array. With rows of two that start with
  // a string, nlohmann would build an object instead.
  return {{"songs", {{"Gribble Jig", "dad", {96, 172, 110}}, {"Plushmire", "dad", {120, 96, 180}}}},
          {"weekCharacters", {"dad", "bf", "gf"}},
          {"weekBackground", "stage"},
          {"weekBefore", ""},
          {"storyName", "A Revel in the Mire"},
          {"weekName", "Revel"},
          {"freeplayColor", {96, 172, 110}},
          {"startUnlocked", true},
          {"hiddenUntilUnlocked", false},
          {"hideStoryMode", false},
          {"hideFreeplay", false},
          {"difficulties", ""}};
}

}  // namespace contentgen::audio
