/*
 * Loads a chart file into an open record and brings it to the current form. The path is resolved
 * and the text parsed, then wrong fields are reported, the stage folder is noted and the older
 * form is converted in place. Fields of the wrong kind are only traced, while a refused path or
 * unreadable text raises an error. The result is the value under "song", and no Song object is
 * made on the way.
 */
#include "backend/Song.h"

#include <exception>

#include "backend/ContentFile.h"
#include "backend/CoolUtil.h"
#include "backend/FieldKinds.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "backend/StageData.h"
#include "runtime/Trace.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Json.h"
#include "runtime/RowList.h"
#include "runtime/ScriptError.h"

namespace backend {

using runtime::Dynamic;

namespace {

// A chart's fields of the wrong kind are told with the file; the play state reads each
// with its default. Events that are not [time, [[name, value 1, value 2]...]] are left out.
void checkFields(const Dynamic& chart, const std::string& path) {
  using Kind = FieldKinds::Kind;
  FieldKinds::check(chart, "Chart", path,
                    {{"song", Kind::Text},
                     {"notes", Kind::List},
                     {"events", Kind::List},
                     {"bpm", Kind::Number},
                     {"speed", Kind::Number},
                     {"needsVoices", Kind::Bool},
                     {"player1", Kind::Text},
                     {"player2", Kind::Text},
                     {"gfVersion", Kind::Text},
                     {"stage", Kind::Text}});
  auto* events = Records::get(chart, "events").as<runtime::ArrayBase>();
  int bad = 0;
  for (int i = 0; events && i < events->length(); ++i) {
    auto* entry = events->at(i).as<runtime::ArrayBase>();
    // The length is tested before the elements are read. Only the outer form counts: [1000, "x"]
    // is bad, while [1000, []] passes, since the inner entries are not looked at.
    if (!entry || entry->length() < 2 || !entry->at(0).isNumber() || !entry->at(1).as<runtime::ArrayBase>()) ++bad;
  }
  if (bad)
    runtime::traceDamagedFile(path,
                              std::to_string(bad) + " of its events are not [time, [[name, value 1, value 2]...]]");
  auto* sections = Records::get(chart, "notes").as<runtime::ArrayBase>();
  int badSections = 0;
  for (int i = 0; sections && i < sections->length(); ++i) {
    const Dynamic section = sections->at(i);
    // A list or a plain value counts as bad before its fields are asked for. A section adds one to
    // the count however many of its fields are wrong.
    if (!section.isObject() || section.as<runtime::ArrayBase>() ||
        !FieldKinds::mismatches(section, {{"sectionNotes", Kind::List},
                                          {"sectionBeats", Kind::Number},
                                          {"mustHitSection", Kind::Bool},
                                          {"bpm", Kind::Number}})
             .empty())
      ++badSections;
  }
  if (badSections)
    runtime::traceDamagedFile(path, std::to_string(badSections) + " of its sections hold fields of the wrong kind");
}

}  // namespace

Song::Song(std::string song, Dynamic notes, double bpm) : song(std::move(song)), notes(std::move(notes)), bpm(bpm) {}

Dynamic Song::loadFromJson(std::string_view name, std::string_view folder) {
  std::string relative = "data/" + Paths::formatToSongPath(folder) + "/" + Paths::formatToSongPath(name) + ".json";
  // The check comes before the first file lookup, so a refused path never gets as far as the mod
  // folders.
  if (!SafePath::check(relative, "chart")) throw runtime::ScriptError("Refused unsafe chart path: " + relative);
  std::string path = Paths::modFolders(relative);
  // The second path is not tested for existence. A chart missing in both places therefore fails in
  // the read below, and the error names the asset path, such as assets/data/missing/missing.json.
  if (!GameFiles::exists(path)) path = Paths::fileOfAssetId(Paths::getPath(relative, "TEXT"));
  const std::string file = GameFiles::readText(path);
  // This is a view into file, which must stay alive until the parsing is done.
  std::string_view text = CoolUtil::trimmed(file);
  // Text after the last "}" is dropped; a text with none cannot be a chart.
  size_t end = text.rfind('}');
  std::string problem;
  Dynamic whole;
  // An empty text goes on to parseRecord: end is npos, end + 1 wraps to 0 and the cut is empty.
  // For {"song":{}};x the last brace is at index 10, so 11 characters are parsed.
  if (!text.empty() && end == std::string_view::npos)
    problem = "expected an object with \"song\" (an object), got no \"}\"";
  else
    problem = ContentFile::parseRecord(text.substr(0, end + 1), "song", whole);
  // The callers tell the line; text that is no JSON is raised as such.
  if (problem.starts_with(ContentFile::kNotJson)) throw runtime::JsonError(runtime::damagedFile(path, problem));
  if (!problem.empty()) throw runtime::ScriptError(runtime::damagedFile(path, problem));
  Dynamic chart = Records::get(whole, "song");
  // Runs before the conversion, so the counts describe the file as written and not the events made
  // from old notes.
  checkFields(chart, path);
  // An events file is loaded beside a chart and must not replace the stage folder already set. The
  // comparison is exact, so "Events" would still go through the stage lookup.
  if (name != "events") StageData::loadDirectory(chart);
  onLoadJson(chart);
  return chart;
}

// Parses only, with no field check and no conversion, so a chart of the older form needs
// onLoadJson afterwards.
Dynamic Song::parseJSONshit(std::string_view text) { return Records::get(runtime::Json::parseLenient(text), "song"); }

void Song::onLoadJson(const Dynamic& chart) {
  runtime::Object* record = chart.asObject();
  if (!record) return;
  // A chart that has gfVersion keeps its player3 untouched. With neither key, gfVersion stays
  // null.
  if (record->getField("gfVersion").isNull()) {
    record->setField("gfVersion", record->getField("player3"));
    record->setField("player3", Dynamic());
  }
  // An events value, even an empty list, marks the current form, and negative lanes then stay
  // notes. This also makes a second call leave the notes alone.
  if (!record->getField("events").isNull()) return;
  auto events = runtime::make<runtime::Array>();
  // Stored before the sections are read, so a chart without notes still gets an empty list.
  // Entries pushed later show up in the chart because both refer to one list.
  record->setField("events", Dynamic(events));
  auto* sections = record->getField("notes").as<runtime::ArrayBase>();
  if (!sections) return;
  for (int s = 0, count = sections->length(); s < count; ++s) {
    auto* notes = Records::get(sections->at(s), "sectionNotes").as<runtime::ArrayBase>();
    if (!notes) continue;
    int i = 0, length = notes->length();
    while (i < length) {
      // Read in place: a chart's packed rows stay packed unless one is taken out.
      auto at = [notes, i](int col) { return runtime::RowList::cell(*notes, i, col); };
      Dynamic lane = at(1);
      // A row without a numeric lane is left as a note, as is one with a large lane.
      if (lane.isNumber() && lane.toFloat() < 0) {
        // The row [1000, -1, "Hey!", "BF", "0.6"] becomes [1000, [["Hey!", "BF", "0.6"]]]. The
        // cells must be read before removeAt, because afterwards index i is the next row.
        auto sub = runtime::make<runtime::Array>(std::vector<Dynamic>{at(2), at(3), at(4)});
        auto subs = runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(sub)});
        events->items.push_back(runtime::make<runtime::Array>(std::vector<Dynamic>{at(0), Dynamic(subs)}));
        notes->removeAt(i);
        // The index stays put after a removal, since the next row has moved into its place.
        // Advancing here would skip the second of two neighbouring events.
        length = notes->length();
      } else {
        ++i;
      }
    }
  }
}

}  // namespace backend

// The static methods take std::string, which keeps the text alive while the loader reads it
// through a view.
VORTA_REGISTER(backend::Song, "backend.Song", runtime::Object) {
  using backend::Song;
  using runtime::Dynamic;
  b.ctor<std::string, Dynamic, double>()
      .field("song", &Song::song)
      .field("notes", &Song::notes)
      .field("events", &Song::events)
      .field("bpm", &Song::bpm)
      .field("needsVoices", &Song::needsVoices)
      .field("arrowSkin", &Song::arrowSkin)
      .field("splashSkin", &Song::splashSkin)
      .field("gameOverChar", &Song::gameOverChar)
      .field("gameOverSound", &Song::gameOverSound)
      .field("gameOverLoop", &Song::gameOverLoop)
      .field("gameOverEnd", &Song::gameOverEnd)
      .field("disableNoteRGB", &Song::disableNoteRGB)
      .field("speed", &Song::speed)
      .field("stage", &Song::stage)
      .field("player1", &Song::player1)
      .field("player2", &Song::player2)
      .field("gfVersion", &Song::gfVersion)
      .staticMethod("loadFromJson",
                    [](std::string name, std::string folder) { return Song::loadFromJson(name, folder); })
      .staticMethod("onLoadJson", [](Dynamic chart) { Song::onLoadJson(chart); })
      .staticMethod("parseJSONshit", [](std::string text) { return Song::parseJSONshit(text); });
}
