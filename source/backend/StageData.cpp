/*
 * Works out which stage a song plays on, reads that stage's JSON record and notes the asset folder
 * it names. loadDirectory drives the path: it takes the stage name from the chart, or derives one
 * from the song through vanillaSongStage, passes it to getStageFile and stores the outcome in the
 * static forceNextDirectory. That static is shared with scripts and describes the latest chart
 * loaded, so it is meaningful after loadDirectory has run. dummy stands apart and builds a default
 * record in memory without reading a file.
 */
#include "backend/StageData.h"

#include <algorithm>

#include "backend/ContentFile.h"
#include "backend/CoolUtil.h"
#include "backend/FieldKinds.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"

namespace backend {

using runtime::Dynamic;

// An empty optional and an empty string are different states. loadDirectory stores "" when the
// stage record is null or its directory is refused, and leaves the optional empty when the record
// names no directory.
std::optional<std::string> StageData::forceNextDirectory;

// A fresh launch forces no stage folder.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { StageData::forceNextDirectory.reset(); });

namespace {

Dynamic pair(Dynamic x, Dynamic y) { return runtime::make<runtime::Array>(std::vector<Dynamic>{x, y}); }

struct SongStage {
  const char* song;
  const char* stage;
};

// The base game's songs that have a built-in stage.
constexpr SongStage vanillaStages[] = {
    {"tinsel", "mall"},      {"jingle-heist", "mall"}, {"gloomsy", "murkle"},         {"bogwater", "murkle"},
    {"mirewatch", "murkle"}, {"kapowed", "uptown"},    {"uptown", "uptown"},          {"rooftop-drift", "uptown"},
    {"tazzo", "uptown"},     {"vroom", "limo"},        {"velvet-sash", "limo"},       {"highway-hum", "limo"},
    {"dovrin", "school"},    {"bramble", "school"},    {"nettles", "schoolEvil"},     {"ironclad", "tank"},
    {"shellshock", "tank"},  {"warpath", "tank"},      {"frost-grimvale", "mallEvil"}};

}  // namespace

// The record and its position arrays are built anew on each call, so changing one result does not
// alter the next. The order of the setField calls is also the key order of the serialized JSON,
// which the tests compare as text.
Dynamic StageData::dummy() {
  auto stage = runtime::make<runtime::Anon>();
  stage->setField("directory", Dynamic(""));
  stage->setField("defaultZoom", Dynamic(0.9));
  stage->setField("isPixelStage", Dynamic(false));
  stage->setField("stageUI", Dynamic("normal"));
  stage->setField("boyfriend", pair(770, 100));
  stage->setField("girlfriend", pair(400, 130));
  stage->setField("opponent", pair(100, 100));
  stage->setField("hide_girlfriend", Dynamic(false));
  // Written as 0.0 so that the entries are floating-point values. JSON prints them as 0 either
  // way, so a change to integer 0 would show up in a type test and not in the text.
  stage->setField("camera_boyfriend", pair(0.0, 0.0));
  stage->setField("camera_opponent", pair(0.0, 0.0));
  stage->setField("camera_girlfriend", pair(0.0, 0.0));
  stage->setField("camera_speed", Dynamic(1));
  return stage;
}

// Looks in the mod folders first and in "assets/" second, so a mod can replace a stage of the same
// name. For "limo" the fallback path is "assets/stages/limo.json".
Dynamic StageData::getStageFile(std::string_view stage) {
  std::string relative = "stages/" + std::string(stage) + ".json";
  // The name can come straight from a chart, so the joined path is checked before any file lookup
  // uses it.
  if (!SafePath::check(relative, "stage")) return Dynamic();
  std::string path = Paths::modFolders(relative);
  if (!GameFiles::exists(path)) path = "assets/" + relative;
  if (!GameFiles::exists(path)) return Dynamic();
  // A broken stage file of one mod must not stop the song: the play state then uses
  // the default record.
  Dynamic file = ContentFile::record(path);
  if (file.isNull()) return file;
  using Kind = FieldKinds::Kind;
  // The kinds of the known fields are checked, but absent keys are not filled in from dummy, so
  // readers must expect null fields.
  FieldKinds::check(file, "Stage file", path,
                    {{"directory", Kind::Text},
                     {"defaultZoom", Kind::Number},
                     {"isPixelStage", Kind::Bool},
                     {"stageUI", Kind::Text},
                     {"boyfriend", Kind::NumberPair},
                     {"girlfriend", Kind::NumberPair},
                     {"opponent", Kind::NumberPair},
                     {"hide_girlfriend", Kind::Bool},
                     {"camera_boyfriend", Kind::NumberPair},
                     {"camera_opponent", Kind::NumberPair},
                     {"camera_girlfriend", Kind::NumberPair},
                     {"camera_speed", Kind::Number}});
  return file;
}

// The match is exact and case-sensitive: "gloomsy" gives "murkle" while "Gloomsy" gives "stage".
// Callers with a display name must lower and dash it first, as loadDirectory does.
std::string StageData::vanillaSongStage(std::optional<std::string_view> songId) {
  if (!songId) return "stage";
  for (const SongStage& row : vanillaStages)
    if (*songId == row.song) return row.stage;
  return "stage";
}

// A stage named by the chart wins over the song. With only a song, "Velvet Sash" becomes
// "velvet-sash", the table gives "limo", and the directory is read from "stages/limo.json".
void StageData::loadDirectory(const Dynamic& chart) {
  std::string stage = "stage";
  Dynamic chartStage = Records::get(chart, "stage");
  Dynamic song = Records::get(chart, "song");
  if (!chartStage.isNull()) {
    // An empty stage text is not null, so it still counts as the chart's choice: it leads to
    // "stages/.json" and the song is not consulted.
    stage = chartStage.toString();
  } else if (!song.isNull()) {
    std::string id = song.toString();
    // Only the ASCII letters A to Z change; other bytes stay as they are, whatever the locale.
    std::transform(id.begin(), id.end(), id.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
    std::replace(id.begin(), id.end(), ' ', '-');
    stage = vanillaSongStage(id);
  }
  Dynamic file = getStageFile(stage);
  if (file.isNull()) {
    // Overwrites the value left by an earlier song, which would otherwise carry over to this one.
    forceNextDirectory = "";
    return;
  }
  forceNextDirectory = Records::optionalText(Records::get(file, "directory"));
  // The directory is text from inside the stage file, so the check on the stage path does not
  // cover it. The optional is tested first because an empty one must not be dereferenced.
  if (forceNextDirectory && !SafePath::check(*forceNextDirectory, "stage directory")) forceNextDirectory = "";
}

}  // namespace backend

VORTA_REGISTER_STATIC(backend::StageData, "backend.StageData") {
  using backend::Records;
  using backend::StageData;
  using runtime::Dynamic;
  b.staticMethod("dummy", &StageData::dummy)
      .staticMethod("getStageFile", [](std::string stage) { return StageData::getStageFile(stage); })
      .staticMethod("loadDirectory", [](Dynamic chart) { StageData::loadDirectory(chart); })
      .staticMethod("vanillaSongStage",
                    [](Dynamic id) {
                      // A script's null becomes an empty optional, which gives the default
                      // "stage". The text is held in a local so that the view passed on stays
                      // valid during the call.
                      auto text = Records::optionalText(id);
                      return text ? StageData::vanillaSongStage(*text) : StageData::vanillaSongStage(std::nullopt);
                    })
      .staticProp(
          "forceNextDirectory", []() { return Records::optionalText(StageData::forceNextDirectory); },
          [](Dynamic v) { StageData::forceNextDirectory = Records::optionalText(v); });
}
