// The chart editor's files and sound: loading a chart, the autosave and the events
// file, the instrumental and voices, saving through the dialog, and the waveform.
#include <cmath>
#include <exception>

#include "backend/Conductor.h"
#include "backend/CoolUtil.h"
#include "backend/Difficulty.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "lime/media/AudioBuffer.h"
#include "openfl/display/BitmapData.h"
#include "openfl/events/IOErrorEvent.h"
#include "openfl/geom/Rectangle.h"
#include "openfl/media/Sound.h"
#include "runtime/Anon.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "states/editors/ChartContent.h"
#include "states/editors/ChartEntries.h"
#include "states/editors/ChartMath.h"
#include "states/editors/ChartWaveform.h"
#include "states/editors/ChartingState.h"

namespace states::editors {

using backend::Records;
using runtime::Dynamic;

namespace {

// Replaces PlayState::SONG and resets the state to bring in a chart, so nothing is swapped until
// the new chart has been read; a failure shows a message and keeps the chart being edited. Saving
// runs the other way: the chart is wrapped, sorted by event time where needed, and handed to
// files_, with _file mirroring its open file. loadSong replaces the voices, then calls
// generateSong for the instrumental, and only then moves the music to the current section.
// updateWaveform reduces the decoded samples of the chosen tracks to peaks and paints them as
// bars, one per pixel row.
flixel::sound::FlxSound* music() { return flixel::FlxG::sound->music.get(); }

// Nested calls build deeper records: saveEvents wraps twice to get {"song": {"events": [...]}},
// the same outer shape that saveLevel and the autosave use.
Dynamic wrapped(const Dynamic& inner, const char* key) {
  auto outer = runtime::make<runtime::Anon>();
  outer->setField(key, inner);
  return Dynamic(outer);
}

// The decoded samples of a track, when it has any.
runtime::Ref<lime::media::AudioBuffer> samplesOf(flixel::sound::FlxSound* track) {
  // A null track and a track with no sound both give an empty reference, so callers need only one
  // test.
  return track && track->getSound() ? track->getSound()->buffer() : runtime::Ref<lime::media::AudioBuffer>();
}

// Flat index k becomes lists[k / 2][k % 2], so peaks 0 and 1 form the first pair and 2 and 3 the
// second. listsToPeaks relies on this same order.
Dynamic peaksToLists(const ChartWaveform::Peaks& peaks) {
  auto side = [&](int a, int b) {
    return Dynamic(
        ChartEntries::make({Dynamic(runtime::Array::from(peaks[a])), Dynamic(runtime::Array::from(peaks[b]))}));
  };
  return Dynamic(ChartEntries::make({side(0, 1), side(2, 3)}));
}

ChartWaveform::Peaks listsToPeaks(const Dynamic& lists) {
  ChartWaveform::Peaks peaks;
  // Undoes peaksToLists: k = 3 reads lists[1][1]. An entry that is not a list leaves its peak
  // vector empty.
  for (int k = 0; k < 4; ++k)
    if (auto* list = ChartEntries::list(ChartEntries::element(ChartEntries::element(lists, k / 2), k % 2)))
      for (int i = 0; i < list->length(); ++i) peaks[k].push_back(list->at(i).toFloat());
  return peaks;
}

}  // namespace

void ChartingState::showMissingText(const std::string& text) {
  // One text object serves all messages while it is shown; it is built again only after the timer
  // has removed it.
  if (!missingText) {
    missingText = runtime::make<flixel::text::FlxText>(50, 0, flixel::FlxG::width - 100, "", 24);
    missingText->setFormat(backend::Paths::font("vcr.ttf"), 24, int(0xFFFFFFFF), "center",
                           flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
    // A zero scroll factor pins the text to the screen while the camera follows the strum line.
    missingText->scrollFactor->set(0, 0);
    add(missingText.get());
  } else if (missingTextTimer) {
    // Without this, the timer of the previous message would take the new one down before its five
    // seconds are over.
    missingTextTimer->cancel();
  }
  missingText->setText(text);
  // Centred after the text is set, because the height depends on how many lines the message takes.
  missingText->y = (flixel::FlxG::height - missingText->getHeight()) * 0.5;
  missingTextTimer = runtime::make<flixel::util::FlxTimer>();
  missingTextTimer->start(5, [this](flixel::util::FlxTimer&) {
    if (!missingText) return;
    remove(missingText.get(), true);
    missingText->destroy();
    // Cleared so that the next message builds a new text instead of writing to the destroyed one.
    missingText = nullptr;
  });
  backend::Paths::playSound(backend::Paths::sound("cancelMenu"));
}

void ChartingState::loadJson(const std::string& song) {
  // Only a difficulty other than the default adds a suffix: song "Test" on "Hard" asks for
  // "test-Hard" in folder "test", while the default, or no difficulty at all, asks for "test".
  std::optional<std::string> diff = backend::Difficulty::getString(PlayState::storyDifficulty);
  const std::string name = runtime::StringTools::lower(song);
  try {
    Dynamic chart = diff && *diff != backend::Difficulty::defaultDifficulty
                        ? backend::Song::loadFromJson(name + "-" + *diff, name)
                        : backend::Song::loadFromJson(name, name);
    // Reached only when the load did not throw, so a failed load leaves the old chart in place.
    PlayState::SONG = chart;
  } catch (const std::exception& e) {
    runtime::trace(std::string("ERROR! ") + e.what());
    std::string message = e.what();
    // Turns a raw read error into a short one by cutting this prefix and the closing bracket:
    // "[file_contents,assets/data/test/test.json]" becomes "Missing file: test/test.json". The
    // size test keeps the length subtraction from wrapping below zero.
    const std::string missing = "[file_contents,assets/data/";
    if (message.rfind(missing, 0) == 0 && message.size() > missing.size())
      message = "Missing file: " + message.substr(missing.size(), message.size() - missing.size() - 1);
    showMissingText("ERROR WHILE LOADING CHART:\n" + message);
    return;
  }
  MusicBeatState::resetState();
}

void ChartingState::loadAutosave() {
  // The text is read first: no autosave or a broken one keeps the chart being edited.
  Dynamic stored = flixel::FlxG::save ? Records::get(flixel::FlxG::save->data, "autosave") : Dynamic();
  Dynamic chart;
  try {
    // Thrown inside the try so that an absent autosave is reported by the same path as one that
    // fails to parse.
    if (!stored.isString()) throw std::runtime_error("there is no autosave");
    chart = backend::Song::parseJSONshit(stored.toString());
    if (!chart.isObject()) throw std::runtime_error("the autosave holds no chart");
  } catch (const std::exception& e) {
    runtime::trace(std::string("ERROR! ") + e.what());
    showMissingText(std::string("ERROR WHILE LOADING CHART:\n") + e.what());
    return;
  }
  PlayState::SONG = chart;
  MusicBeatState::resetState();
}

void ChartingState::loadEvents() {
  const std::string name = backend::Paths::formatToSongPath(Records::text(_song, "song"));
  const std::string file = "data/" + name + "/events.json";
  // A song name that gives a rejected path ends the load here without a message, as does a file
  // found neither among the mods nor among the assets.
  if (!backend::SafePath::isSafe(file)) return;
  if (!backend::GameFiles::exists(backend::Paths::modFolders(file)) &&
      !backend::GameFiles::exists(backend::Paths::fileOfAssetId(backend::Paths::getPath(file, "TEXT"))))
    return;
  // Parsed before anything is cleared: a broken events file leaves the chart's events.
  Dynamic events;
  try {
    events = Records::get(backend::Song::loadFromJson("events", name), "events");
    // An events value of another type is treated as a failed load, since the step after this one
    // drops the chart's own events.
    if (!ChartEntries::list(events)) throw std::runtime_error("the file holds no events list");
  } catch (const std::exception& e) {
    runtime::trace(std::string("ERROR! ") + e.what());
    showMissingText(std::string("ERROR WHILE LOADING CHART:\n") + e.what());
    return;
  }
  clearEvents();
  if (auto* chart = _song.asObject()) chart->setField("events", events);
  changeSection(curSec);
}

void ChartingState::loadSong() {
  if (auto* m = music()) m->stop();
  // The voices of an earlier load go before new ones come.
  if (vocals) {
    vocals->stop();
    flixel::FlxG::sound->list->remove(vocals.get(), true);
    vocals->destroy();
  }
  // A song name that SafePath rejects leaves this null, and the song then simply has no voices.
  Dynamic file = backend::SafePath::isSafe(currentSongName) ? backend::Paths::voices(currentSongName) : Dynamic();
  vocals = runtime::make<flixel::sound::FlxSound>();
  // Paths::voices may give a decoded sound or a path. When neither is usable, vocals stays an
  // empty but non-null sound.
  if (file.as<openfl::media::Sound>() || (file.isString() && backend::GameFiles::exists(file.toString()))) {
    vocals->loadEmbedded(file);
    // Keeps the sound alive after it finishes, because the editor goes on pausing, seeking and
    // replaying it.
    vocals->autoDestroy = false;
    flixel::FlxG::sound->list->add(vocals.get());
  }
  generateSong();
  if (auto* m = music()) {
    m->pause();
    // The clock and the music get the same time, so the editor opens at the current section and
    // not at the start of the song.
    backend::Conductor::songPosition = sectionStartTime();
    m->setTime(backend::Conductor::songPosition);
  }
  if (ChartMath::sectionCount(_song) < 2) {
    runtime::trace("first load ever!!");
    const double length = music() ? music()->getLength() : 0;
    // The length of four beats in milliseconds: 120 BPM gives 60 / 120 * 4000 = 2000. A track of
    // 61000 ms then gets 31 added sections, at 0, 2000 and so on up to 60000; with no music the
    // length is 0 and none is added.
    const double fourBeats = 60 / ChartMath::chartTempo(_song) * 4000;
    for (double t = 0; length > t; t += fourBeats) addSection();
  }
}

void ChartingState::generateSong() {
  Dynamic inst = backend::SafePath::isSafe(currentSongName) ? backend::Paths::inst(currentSongName) : Dynamic();
  flixel::FlxG::sound->playMusic(inst, 0.6);
  auto* m = music();
  if (!m) return;
  m->autoDestroy = false;
  if (instVolume) m->setVolume(instVolume->getValue());
  // Comes after the volume stepper so that the mute box has the last word.
  if (check_mute_inst && check_mute_inst->getChecked()) m->setVolume(0);
  m->setOnComplete([this] { instrumentalEnded(); });
}

void ChartingState::instrumentalEnded() {
  if (auto* m = music()) m->pause();
  backend::Conductor::songPosition = 0;
  if (vocals) {
    vocals->pause();
    vocals->setTime(0);
  }
  changeSection();
  // Set after changeSection, so the redraws below work on section 0 whatever that call left.
  curSec = 0;
  updateGrid();
  updateSectionUI();
  // Both tracks stay paused at the start until the user plays again.
}

void ChartingState::autosaveSong() {
  if (!flixel::FlxG::save) return;
  // A single "autosave" field holds the text, so each autosave overwrites the one before.
  if (auto* data = flixel::FlxG::save->data.asObject())
    data->setField("autosave", Dynamic(runtime::Json::writeCompact(wrapped(_song, "song"))));
  if (!flixel::FlxG::save->flush()) runtime::trace("The chart editor's autosave could not be written");
}

void ChartingState::saveThroughDialog(const Dynamic& record, const std::string& name) {
  // Only one save runs at a time: one still open is cancelled before the next begins.
  if (files_.running()) onSaveCancel();
  files_.save(record, name, [this](const std::string& reason) {
    _file = nullptr;
    showMissingText("save failed" + (reason.empty() ? std::string() : "\n" + reason));
  });
  _file = files_.file();
}

// Sorts the chart's own events list in place, so the order changes in the editor as well as in the
// written file.
void ChartingState::saveLevel() {
  if (auto* events = ChartEntries::list(Records::get(_song, "events")); events && events->length() > 1)
    events->sort(sortByTime);
  saveThroughDialog(wrapped(_song, "song"), backend::Paths::formatToSongPath(Records::text(_song, "song")) + ".json");
}

void ChartingState::saveEvents() {
  if (auto* events = ChartEntries::list(Records::get(_song, "events")); events && events->length() > 1)
    events->sort(sortByTime);
  saveThroughDialog(wrapped(wrapped(Records::get(_song, "events"), "events"), "song"), "events.json");
}

void ChartingState::onSaveComplete(const Dynamic&) {
  files_.onSaveComplete();
  _file = nullptr;
}

void ChartingState::onSaveCancel(const Dynamic&) {
  files_.onSaveCancel();
  _file = nullptr;
}

void ChartingState::onSaveError(const Dynamic& event) {
  files_.onSaveError(event.as<openfl::events::Event>());
  _file = nullptr;
}

std::string ChartingState::loadHealthIconFromCharacter(const std::string& character) const {
  return ChartContent::healthIcon(character);
}

void ChartingState::updateWaveform() {
  const int width = GRID_SIZE * 8;
  auto* bitmap = waveformSprite ? waveformSprite->getPixels() : nullptr;
  if (waveformPrinted && gridBG) {
    const int height = static_cast<int>(gridBG->getHeight());
    // A changed grid height needs a new bitmap, which is why the pixels are fetched again below.
    // The last argument asks for a graphic of its own, since this code paints into it.
    if (lastWaveformHeight != height && bitmap) {
      waveformSprite->makeGraphic(width, height, 0x00FFFFFF, true);
      lastWaveformHeight = height;
    }
    bitmap = waveformSprite->getPixels();
    if (bitmap) bitmap->fillRect(openfl::geom::Rectangle(0, 0, width, height), 0x00FFFFFF);
  }
  // Reset before the early return: with both options off the old bars are already wiped, and the
  // next call has nothing to clear.
  waveformPrinted = false;
  const bool inst = saved("chart_waveformInst"), voices = saved("chart_waveformVoices");
  if (!inst && !voices) return;
  ChartWaveform::Peaks peaks;
  // Rounded to whole steps: 4 beats give 16, and 3.9 beats give 15.6, which also becomes 16.
  const int steps = static_cast<int>(std::floor(getSectionBeats() * 4 + 0.5));
  const double start = sectionStartTime(), end = start + backend::Conductor::stepCrochet * steps;
  const int rowLimit = gridBG ? static_cast<int>(gridBG->getHeight()) : 1280;
  // Both tracks are scanned into the same peaks, so with both options on they share one drawing.
  // Tracks that are off or have no samples are skipped.
  for (auto* track : {inst ? music() : nullptr, voices ? vocals.get() : nullptr})
    if (auto buffer = samplesOf(track))
      ChartWaveform::scan(buffer->samples, buffer->sampleRate, buffer->channels, start, end, 1, rowLimit, peaks);
  wavData = peaksToLists(peaks);
  if (bitmap)
    for (size_t row = 0, rows = ChartWaveform::rows(peaks); row < rows; ++row) {
      // span[0] is the left edge of the bar and span[1] its width, within the eight columns of the
      // grid.
      auto span = ChartWaveform::bar(peaks, row, width);
      bitmap->fillRect(openfl::geom::Rectangle(span[0], static_cast<double>(row), span[1], 1), 0xFF0000FF);
    }
  waveformPrinted = true;
}

Dynamic ChartingState::waveformData(const Dynamic& buffer, const Dynamic&, double time, double endTime, double multiply,
                                    Dynamic array, Dynamic steps) {
  auto* source = buffer.as<lime::media::AudioBuffer>();
  // With no samples the result is four empty lists, even when the caller passed peaks in array.
  if (!source || source->samples.empty()) return peaksToLists({});
  // Peaks passed in are the starting point of the scan, so a caller can combine several buffers by
  // feeding each result into the next call.
  ChartWaveform::Peaks peaks = array.isNull() ? ChartWaveform::Peaks{} : listsToPeaks(array);
  ChartWaveform::scan(source->samples, source->sampleRate, source->channels, time, endTime, multiply,
                      steps.isNull() ? 1280 : steps.toInt(), peaks);
  return peaksToLists(peaks);
}

}  // namespace states::editors
