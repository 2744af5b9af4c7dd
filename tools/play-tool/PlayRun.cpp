#include "PlayRun.h"

#include <SDL_keycode.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "ApplicationMain.h"
#include "ManifestResources.h"
#include "cutscenes/DialogueBox.h"
#include "cutscenes/DialogueBoxVorta.h"
#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/Conductor.h"
#include "backend/DiscordClient.h"
#include "backend/Highscore.h"
#include "backend/Controls.h"
#include "backend/Difficulty.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "backend/WeekData.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/util/FlxSave.h"
#include "lime/app/Application.h"
#include "lime/app/Backend.h"
#include "lime/app/HeadlessBackend.h"
#include "nlohmann/json.hpp"
#include "runtime/RowList.h"
#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"
#include "runtime/WorkBudget.h"
#include "states/PlayState.h"
#include "ShotWindow.h"

namespace playtool {

namespace {

constexpr double kFrame = 1.0 / 60;
// The arrow keys, bound to the four lanes by default.
constexpr int kLaneKeys[4] = {SDLK_LEFT, SDLK_DOWN, SDLK_UP, SDLK_RIGHT};

// Where the chart's last note (with its hold) ends, in song milliseconds.
double chartEnd(const runtime::Dynamic& chart) {
  double end = 0;
  auto* sections = backend::Records::get(chart, "notes").as<runtime::ArrayBase>();
  for (int i = 0; sections && i < sections->length(); ++i) {
    auto* notes = backend::Records::get(sections->at(i), "sectionNotes").as<runtime::ArrayBase>();
    for (int j = 0; notes && j < notes->length(); ++j) {
      // Read in place: the chart's packed rows stay packed.
      const runtime::Dynamic time = runtime::RowList::cell(*notes, j, 0), length = runtime::RowList::cell(*notes, j, 2);
      if (!time.isNumber()) continue;
      const double hold = length.isNumber() ? length.toFloat() : 0;
      if (std::isfinite(time.toFloat() + hold)) end = std::max(end, time.toFloat() + hold);
    }
  }
  return end;
}

// The dialogue on the screen waits for Enter: its line is typed out. That is the box of
// a dialogue file, or the pixel box of the school stages, which the stage adds to the
// play state.
bool dialogueWaits(states::PlayState& play) {
  auto* box = play.vortaDialogue.as<cutscenes::DialogueBoxVorta>();
  if (box && box->exists && !box->dialogueEnded && !box->ignoreThisFrame && (!box->daText || box->daText->finishedText))
    return true;
  bool pixelBoxWaits = false;
  play.forEach([&](flixel::FlxBasic* member) {
    auto* pixel = dynamic_cast<cutscenes::DialogueBox*>(member);
    if (pixel && pixel->exists && pixel->dialogueStarted && pixel->dialogueEnded && !pixel->isEnding)
      pixelBoxWaits = true;
  });
  return pixelBoxWaits;
}

// The mod whose data folder holds the song becomes the current mod.
void chooseMod(const std::string& song) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("mods", ec))
    // The non-throwing forms: a name too long for the file system is just not found.
    if (entry.is_directory(ec) && fs::exists(entry.path() / "data" / song, ec)) {
      backend::Mods::currentModDirectory = entry.path().filename().string();
      return;
    }
}

// The week holding the song becomes the current week (none: -1), as the menus leave it,
// so a story run files its week score under the week's name.
void chooseWeek(const std::string& song, bool story) {
  using states::PlayState;
  backend::WeekData::reloadWeekFiles(story);
  PlayState::storyWeek = -1;
  auto* list = backend::WeekData::weeksList.get();
  for (int i = 0; list && i < list->length() && PlayState::storyWeek < 0; ++i) {
    auto week = backend::WeekData::weeksLoaded[list->at(i).toString()];
    auto* songs = week ? week->songs.as<runtime::ArrayBase>() : nullptr;
    for (int j = 0; songs && j < songs->length(); ++j) {
      auto* entry = songs->at(j).as<runtime::ArrayBase>();
      if (entry && entry->length() > 0 && backend::Paths::formatToSongPath(entry->at(0).toString()) == song)
        PlayState::storyWeek = i;
    }
  }
}

// The difficulty list and index describe the chart being played, so its score is kept
// under that difficulty.
void chooseDifficulty(const std::string& difficulty) {
  using backend::Difficulty;
  Difficulty::loadFromWeek();
  const std::string wanted =
      backend::Paths::formatToSongPath(difficulty.empty() ? Difficulty::getDefault() : difficulty);
  std::vector<std::string> names = backend::Records::strings(Difficulty::list.get());
  auto found = std::find_if(names.begin(), names.end(),
                            [&](const std::string& n) { return backend::Paths::formatToSongPath(n) == wanted; });
  if (found == names.end()) {
    names.push_back(difficulty.empty() ? Difficulty::getDefault() : difficulty);
    Difficulty::copyFrom(names);
    found = names.end() - 1;
  }
  states::PlayState::storyDifficulty = int(found - names.begin());
}

}  // namespace

std::optional<std::vector<KeyInput>> PlayRun::readInputs(const std::string& text, std::string& error) {
  std::vector<KeyInput> out;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
    std::istringstream fields(line);
    KeyInput input;
    std::string kind;
    if (!(fields >> input.timeMs >> input.lane >> kind) || (kind != "down" && kind != "up")) {
      error = "line " + std::to_string(number) + ": expected TIME_MS LANE down|up";
      return std::nullopt;
    }
    if (input.lane < 0 || input.lane > 3) {
      error = "line " + std::to_string(number) + ": lane " + std::to_string(input.lane) + " is not 0 to 3";
      return std::nullopt;
    }
    input.down = kind == "down";
    out.push_back(input);
  }
  std::stable_sort(out.begin(), out.end(), [](const KeyInput& a, const KeyInput& b) { return a.timeMs < b.timeMs; });
  return out;
}

bool PlayRun::readShotTime(const std::string& text, Shot& shot) {
  std::string number = text;
  shot.intro = text.rfind("intro+", 0) == 0;
  if (shot.intro) number = text.substr(6);
  if (number.empty()) return false;
  char* end = nullptr;
  shot.timeMs = std::strtod(number.c_str(), &end);
  return end && *end == '\0' && std::isfinite(shot.timeMs) && !(shot.intro && shot.timeMs < 0);
}

std::string PlayRun::run(const Options& options, bool& failed) {
  failed = true;  // until a result without an error is made
  PlayRun self(options);
  std::string error = self.start();
  if (error.empty()) {
    error = self.loadChart();
    // Loading the settings may have started rich presence; it has nothing to show here.
    if (!error.empty()) backend::DiscordClient::shutdown();
  }
  if (!error.empty()) {
    nlohmann::json fail = {{"error", error}};
    return fail.dump();
  }
  self.play();
  return self.finish(failed);
}

PlayRun::PlayRun(const Options& options) : options_(options) {
  // Shots named from the folder the tool was started in, not the game folder it enters.
  for (Shot& shot : options_.shots) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(shot.file, ec);
    if (!ec) shot.file = absolute.string();
  }
}

std::string PlayRun::start() {
  // From the start: a signal while the song loads stops the run before its first frame.
  // SDL is told to install no handlers: it would turn the signals into a quit event that
  // nobody reads here.
  setenv("SDL_NO_SIGNAL_HANDLERS", "1", 1);
  runtime::WorkBudget::clearStop();
  runtime::WorkBudget::catchStopSignals();
  setenv("VORTA_BACKEND", "headless", 0);
  if (chdir(options_.game.c_str()) != 0) return "cannot enter the game folder " + options_.game;
  // The scripts' files are the played game's, wherever the tool was started.
  runtime::sys::Sandbox::setRoot(std::filesystem::current_path());
  // What a killed run (or game) left half written goes, as the game's start sweeps it.
  backend::GameFiles::removeStaleWrites();
  backend_ = &static_cast<lime::app::HeadlessBackend&>(lime::app::Backend::instance());
  if (!options_.shots.empty()) {
    std::string error;
    if (!window_.open(1280, 720, error)) return error;
    // The same random draws on every run, so a shot of a stage is repeatable.
    flixel::FlxG::random->setInitialSeed(1);
  }
  flixel::FlxG::fixedTimestep = true;
  flixel::FlxG::autoPause = false;
  // The mods that run globally, as the title screen finds them: their scripts run in
  // every song.
  backend::Mods::pushGlobalMods();
  // The game's own save, bound as the title screen binds it: the settings, practice
  // and the high scores behave as they do in the game.
  failedWritesBefore_ = flixel::util::FlxSave::failedWrites();
  app_ = runtime::make<lime::app::Application>();
  // The game's fonts by family name ("Pixel Arial 11 Bold" of the pixel dialogue) and
  // its asset libraries, as the game's start-up registers them.
  ManifestResources::init(runtime::Dynamic());
  ApplicationMain::setMeta(*app_);
  flixel::FlxG::save->bind("bopkin", backend::CoolUtil::getSavePath());
  backend::ClientPrefs::loadDefaultKeys();
  backend::ClientPrefs::loadPrefs();
  backend::Highscore::load();
  backend::Controls::instance = runtime::make<backend::Controls>();
  if (auto& prefs = backend::ClientPrefs::data; prefs && prefs->gameplaySettings)
    prefs->gameplaySettings->set(runtime::Dynamic("botplay"), runtime::Dynamic(options_.botplay));
  return "";
}

std::string PlayRun::loadChart() {
  using states::PlayState;
  const std::string song = backend::Paths::formatToSongPath(options_.song);
  chooseMod(song);
  PlayState::isStoryMode = options_.story;
  chooseWeek(song, options_.story);
  chooseDifficulty(options_.difficulty);
  const std::string suffix = backend::Difficulty::getFilePath(PlayState::storyDifficulty);
  std::string why;
  try {
    PlayState::SONG = backend::Song::loadFromJson(song + suffix, song);
  } catch (const std::exception& e) {
    why = std::string(": ") + e.what();
  }
  if (PlayState::SONG.isNull()) return "no chart " + song + suffix + why;
  runtime::setTraceSink([](std::string_view line) { std::cout << line << "\n"; });
  PlayState::isStoryMode = options_.story;
  PlayState::seenCutscene = false;
  if (options_.story) {
    PlayState::storyPlaylist = runtime::make<PlayState::StringList>();
    PlayState::storyPlaylist->items.push_back(song);
  }
  return "";
}

void PlayRun::play() {
  using states::PlayState;
  game_ = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<PlayState>(); });
  endPosition_ = backend::Conductor::songPosition;
  clock_ = backend_->now();
  lastNote_ = chartEnd(PlayState::SONG);
  shotTaken_.assign(options_.shots.size(), false);
  shotsLeft_ = options_.shots.size();
  for (;;) {
    PlayState* play = PlayState::instance;
    if (!play || play->transitioning || play->isDead) break;
    stopped_ = stopReason(*play);
    if (!stopped_.empty()) break;
    pressKeys(*play);
    clock_ += kFrame;
    if (clock_ > backend_->now()) backend_->advanceClock(clock_ - backend_->now());
    runtime::Ref<PlayState> keep(play);
    const bool wasPlaying = !keep->endingSong && !keep->isDead;
    game_->step(1);
    maxCombo_ = std::max(maxCombo_, keep->combo);
    // Where the song was when it ended or the player died. Once it has, the clock is
    // the game-over screen's or the next screen's.
    if (wasPlaying && flixel::FlxG::state() == keep.get() && !keep->isDead)
      endPosition_ = backend::Conductor::songPosition;
    playMs_ += kFrame * 1000;
    takeShots(*keep);
    if (!options_.shots.empty() && shotsLeft_ == 0) break;
  }
}

std::string PlayRun::stopReason(const states::PlayState& play) const {
  if (runtime::WorkBudget::stopRequested()) {
    runtime::WorkBudget::closing();
    std::string why = std::string("stopped by ") + (runtime::WorkBudget::stopSignal() == SIGINT ? "SIGINT" : "SIGTERM");
    flixel::util::FlxSave::flushAll();
    return why;
  }
  // Play time, not song time: a slower or faster run takes longer or shorter.
  const double songMs = std::max(lastNote_, play.songLength);
  const double limitMs = songMs / (play.playbackRate > 0 ? play.playbackRate : 1) + kMarginMs;
  if (playMs_ > limitMs) {
    std::ostringstream why;
    why << "the song had not ended after " << std::lround(playMs_ / 1000) << " s of play";
    return why.str();
  }
  return "";
}

void PlayRun::pressKeys(states::PlayState& play) {
  // A dialogue is read on a frame after its line is typed: Enter down, then up.
  if (enterHeld_ || dialogueWaits(play)) {
    lime::app::InputEvent e;
    e.type = enterHeld_ ? lime::app::InputEvent::Type::KeyUp : lime::app::InputEvent::Type::KeyDown;
    e.code = SDLK_RETURN;
    backend_->push(e);
    enterHeld_ = !enterHeld_;
  }
  // Key events of the coming frame, each stamped with the moment its song time falls
  // on: the play state judges a press at the song position of its timestamp.
  const double position = backend::Conductor::songPosition;
  const double rate = play.playbackRate > 0 ? play.playbackRate : 1;
  const bool running = play.startedCountdown && !play.paused;
  const double frameEnd = position + (running ? kFrame * 1000 * rate : 0);
  while (nextInput_ < options_.inputs.size() && running && options_.inputs[nextInput_].timeMs <= frameEnd) {
    const KeyInput& in = options_.inputs[nextInput_++];
    double at = clock_ + std::max(0.0, in.timeMs - position) / 1000 / rate;
    if (at > backend_->now()) backend_->advanceClock(at - backend_->now());
    lime::app::InputEvent e;
    e.type = in.down ? lime::app::InputEvent::Type::KeyDown : lime::app::InputEvent::Type::KeyUp;
    e.code = kLaneKeys[in.lane];
    backend_->push(e);
  }
}

void PlayRun::takeShots(const states::PlayState& play) {
  for (size_t i = 0; i < options_.shots.size(); ++i) {
    const Shot& shot = options_.shots[i];
    if (shotTaken_[i]) continue;
    // An intro shot past the intro's end shows the first frame after it.
    const bool due = shot.intro ? playMs_ >= shot.timeMs || play.startedCountdown
                                : play.startedCountdown && backend::Conductor::songPosition >= shot.timeMs;
    if (!due) continue;
    shotTaken_[i] = true;
    --shotsLeft_;
    std::string error;
    // A pipe would hold the run until something read it; only a file is written.
    std::error_code ec;
    using Kind = std::filesystem::file_type;
    const Kind kind = std::filesystem::status(shot.file, ec).type();
    if (kind != Kind::not_found && kind != Kind::regular && kind != Kind::none)
      shotErrors_.push_back(shot.file + ": not a file");
    else if (window_.capture(shot.file, error))
      written_.push_back(shot.file);
    else
      shotErrors_.push_back(shot.file + ": " + error);
  }
}

std::string PlayRun::finish(bool& failed) {
  using states::PlayState;
  PlayState* play = PlayState::instance;
  nlohmann::json result;
  if (play) {
    nlohmann::json hits;
    for (auto& r : play->ratingsData->items) hits[r->name] = r->hits;
    result = {{"score", play->songScore},
              {"misses", play->songMisses},
              {"combo", play->combo},
              {"maxCombo", maxCombo_},
              {"hits", hits},
              {"ratingPercent", play->ratingPercent},
              {"ratingName", play->ratingName},
              {"ratingFC", play->ratingFC.isNull() ? "" : play->ratingFC.toString()},
              {"health", play->health},
              {"ended", play->endingSong},
              {"died", play->isDead},
              {"songPosition", endPosition_}};
    if (!options_.shots.empty()) {
      result["shots"] = written_;
      if (!shotErrors_.empty()) result["shotErrors"] = shotErrors_;
    }
  }
  if (!stopped_.empty()) result["error"] = stopped_;
  // A score or setting that did not reach the disk (a full disk, say) is told.
  const bool unsaved = flixel::util::FlxSave::failedWrites() != failedWritesBefore_;
  if (unsaved) result["saveError"] = "the save was not written: " + flixel::util::FlxSave::lastFailure();
  failed = !stopped_.empty() || unsaved || !shotErrors_.empty();
  runtime::setTraceSink({});
  game_->destroy();
  window_.close();
  PlayState::isStoryMode = false;
  // Loading the settings may have started rich presence; it has nothing to show here.
  backend::DiscordClient::shutdown();
  return result.dump();
}

}  // namespace playtool
