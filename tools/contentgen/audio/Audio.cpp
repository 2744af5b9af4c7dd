#include "audio/Audio.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "audio/Arranger.h"
#include "audio/ChartBuilder.h"
#include "audio/CutsceneAudio.h"
#include "audio/ModFiles.h"
#include "audio/MusicBook.h"
#include "audio/OggEncoder.h"
#include "audio/Score.h"
#include "audio/SongBook.h"
#include "audio/StageCharts.h"
#include "audio/StageSongs.h"
#include "audio/StageSounds.h"
#include "audio/StageWeeks.h"
#include "audio/GameOverVoices.h"
#include "audio/SoundEffects.h"
#include "common/OutputDir.h"

namespace contentgen {
namespace {

using namespace audio;

// The stream serial is derived from the file's path, so each file differs and every run
// gives the same bytes.
int serialFor(const std::string& relative) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : relative) h = (h ^ c) * 16777619u;
  return int(h & 0x7fffffff);
}

void writeOgg(const OutputDir& out, const std::string& relative, const Signal& signal) {
  out.writeBytes(relative, OggEncoder::encode(signal, serialFor(relative)));
}

// Runs independent jobs on all cores; each job writes its own files, so the output does
// not depend on the order they finish in.
void runAll(const std::vector<std::function<void()>>& jobs) {
  std::atomic<std::size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  auto worker = [&] {
    for (std::size_t i; (i = next++) < jobs.size();) {
      try {
        jobs[i]();
      } catch (...) {
        std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
      }
    }
  };
  const std::size_t count = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, jobs.size());
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < count; ++t) threads.emplace_back(worker);
  for (auto& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

using ChartOf = std::function<nlohmann::ordered_json(const Score&, Difficulty)>;

// One song: its instrumental and voices, and its chart at each difficulty, under `base`
// (a mod folder or "assets/").
void addSongJob(const OutputDir& out, std::vector<std::function<void()>>& jobs, const std::string& base,
                const std::string& name, const SongSheet& sheet, ChartOf chartOf) {
  jobs.push_back([&out, base, name, sheet, chartOf] {
    const Score score(sheet);
    const auto rendered = Arranger::render(sheet);
    const std::string folder = base + "songs/" + name + "/";
    writeOgg(out, folder + "Inst.ogg", rendered.instrumental);
    writeOgg(out, folder + "Voices.ogg", rendered.voices);
    for (Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard})
      out.writeText(base + "data/" + name + "/" + ChartBuilder::fileName(name, d),
                    chartOf(score, d).dump(1, '\t') + "\n");
  });
}

void addSongJobs(const OutputDir& out, std::vector<std::function<void()>>& jobs) {
  for (const auto& entry : SongBook::songs())
    addSongJob(out, jobs, "mods/revel/", entry.folder, entry.sheet, ChartBuilder::build);
  // One song of the game's own for each built-in stage, charted on it.
  for (const auto& entry : StageSongs::songs()) {
    addSongJob(out, jobs, "assets/", entry.folder, entry.sheet,
               [entry](const Score& score, Difficulty d) { return StageCharts::build(score, entry, d); });
    if (entry.speakerChart)
      out.writeText("assets/data/" + entry.folder + "/tazzospeaker.json",
                    StageCharts::speaker(Score(entry.sheet), entry).dump(1, '\t') + "\n");
  }
}

void addMusicJobs(const OutputDir& out, std::vector<std::function<void()>>& jobs) {
  for (const auto& track : MusicBook::tracks())
    jobs.push_back([&out, track] { writeOgg(out, track.path, Arranger::render(track.sheet).instrumental); });
  for (const auto& track : CutsceneAudio::tracks())
    jobs.push_back([&out, track] { writeOgg(out, track.path, Arranger::render(track.sheet).instrumental); });
  // The long voice lines each get a job.
  for (const auto& effect : CutsceneAudio::effects())
    jobs.push_back([&out, effect] { writeOgg(out, effect.path, effect.render()); });
  // The effects are short: one job for all of them.
  jobs.push_back([&out] {
    for (const auto& effect : SoundEffects::all()) writeOgg(out, effect.path, effect.render());
    for (const auto& voice : GameOverVoices::all()) writeOgg(out, voice.path, voice.render());
  });
  for (const auto& sound : StageSounds::all())
    jobs.push_back([&out, sound] { writeOgg(out, sound.path, sound.render()); });
}

void writeModFiles(const OutputDir& out) {
  const std::string mod = "mods/revel/";
  out.writeText(mod + "pack.json", ModFiles::pack().dump(1, '\t') + "\n");
  out.writeText(mod + "weeks/" + ModFiles::weekName() + ".json", ModFiles::week().dump(1, '\t') + "\n");
  out.writeText(mod + "weeks/weekList.txt", std::string(ModFiles::weekName()) + "\n");
}

}  // namespace

void generateAudio(const OutputDir& out) {
  std::vector<std::function<void()>> jobs;
  addSongJobs(out, jobs);
  addMusicJobs(out, jobs);
  runAll(jobs);
  writeModFiles(out);
  StageWeeks::write(out);
}

}  // namespace contentgen
