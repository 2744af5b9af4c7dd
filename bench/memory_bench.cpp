// Resident memory of the game in a real window (run by ./bench.sh under Xvfb), each
// figure from a fresh process of its own, so that no screen's pages count in another's:
// - the GL driver's own share: a window that only clears and swaps, for as long as the
//   others run (what the game cannot change);
// - a song of the game's own "revel" mod in bot play: the resident set (VmRSS) after
//   twelve and twenty seconds (what grows in between grows with the song's length), after
//   the song once the next screen has let go of its pictures and sounds, and the peak
//   (VmHWM); beside them the song's frame times, since what the renderer does to hold
//   memory down shows there;
// - the main menu, reached from the title screen as a launch reaches it, after twelve
//   seconds;
// - the same song reached as a player reaches it, through the title, the main menu and
//   free play, with the keys going in through the window system: what those screens
//   leave behind shows here and not in the song started on its own.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backend/Mods.h"
#include "backend/MusicBeatState.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxState.h"
#include "flixel/util/FlxSave.h"
#include "lime/app/Backend.h"
#include "openfl/render/GpuTexture.h"
#include "runtime/Trace.h"
#include "states/FlashingState.h"
#include "states/MainMenuState.h"
#include "states/MurkleFreeplayState.h"
#include "states/PlayState.h"
#include "states/TitleState.h"
#include "BenchWindowSong.h"

namespace {

namespace fs = std::filesystem;
using Figures = std::map<std::string, double>;

constexpr int kFramesPerSecond = 60;
constexpr int kMeasuredSeconds = 12;

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
  return -1;
}

// Runs `measure` in a child process (the window opens there) and gives its figures, or
// skips the benchmark with the child's reason when it has none.
void inChild(benchmark::State& state, const std::function<std::string(Figures&)>& measure) {
  int fds[2];
  if (pipe(fds) != 0) return state.SkipWithError("no pipe");
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    Figures figures;
    std::string error = measure(figures);
    std::ostringstream out;
    if (!error.empty()) out << "error " << error << "\n";
    for (const auto& [name, value] : figures) out << name << " " << value << "\n";
    const std::string text = out.str();
    if (write(fds[1], text.data(), text.size()) < 0) _exit(2);
    _exit(0);  // the window and the driver go with the process, unflushed
  }
  close(fds[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::istringstream in(text);
  Figures figures;
  for (std::string name; in >> name;) {
    if (name == "error") {
      std::string reason;
      std::getline(in, reason);
      return state.SkipWithError(reason.c_str());
    }
    in >> figures[name];
  }
  if (figures.empty()) return state.SkipWithError("the measuring process ended without figures");
  for (auto _ : state) {
  }
  for (const auto& [name, value] : figures) state.counters[name] = value;
}

// With VORTA_TEXTURE_DUMP naming a file (the suffix added), writes there every texture that exists, the
// biggest holders first: card and main-memory kilobytes, the picture's size, its origin.
void dumpTextures(const std::string& suffix) {
  const char* name = std::getenv("VORTA_TEXTURE_DUMP");
  if (!name) return;
  const std::string path = name + suffix;
  auto list = openfl::render::GpuTexture::holdings();
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.cardBytes > b.cardBytes; });
  std::ofstream out(path);
  size_t card = 0, main = 0;
  for (const auto& h : list) card += h.cardBytes, main += h.mainBytes;
  out << "card_kb main_kb width height origin (form) (" << list.size() << " textures, " << card / 1024 << " KB on the card, "
      << main / 1024 << " KB beside them)\n";
  for (const auto& h : list)
    out << h.cardBytes / 1024 << " " << h.mainBytes / 1024 << " " << h.width << " " << h.height << " " << h.origin << " (" << h.form << ")"
        << "\n";
}

// Opens the window in the game folder as the song benchmarks do; "" when it is open.
std::string enterGame(benchmark::State& state) {
  fs::path previous;
  if (!vorta::bench::enterWindowSong(state, previous)) return "no window or no content";
  return "";
}

void BM_DriverResidentMemory(benchmark::State& state) {
  inChild(state, [&](Figures& figures) {
    if (std::string error = enterGame(state); !error.empty()) return error;
    auto& backend = lime::app::Backend::instance();
    for (int frame = 0; frame < kFramesPerSecond * kMeasuredSeconds; ++frame) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      backend.swapBuffers();
    }
    figures["rss_driver_mb"] = statusMegabytes("VmRSS");
    return std::string();
  });
}
BENCHMARK(BM_DriverResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SongResidentMemory(benchmark::State& state) {
  inChild(state, [&](Figures& figures) {
    if (std::string error = enterGame(state); !error.empty()) return error;
    figures["rss_before_mb"] = statusMegabytes("VmRSS");
    std::vector<double> frameMs;
    // The game draws its first screens before a song; the song's pictures then load into
    // a live GL context.
    {
      auto first = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<flixel::FlxState>(); });
      first->step(1);
      first->destroy();
    }
    states::PlayState::SONG = backend::Song::loadFromJson("gribble-jig", "gribble-jig");
    auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::PlayState>(); });
    for (int frame = 1; frame <= kFramesPerSecond * 20; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      flx->step(1);
      frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (frame == kFramesPerSecond * kMeasuredSeconds) {
        figures["rss_song_12s_mb"] = statusMegabytes("VmRSS");
        dumpTextures("");
      }
    }
    figures["rss_song_20s_mb"] = statusMegabytes("VmRSS");
    dumpTextures(".20s");
    flx->destroy();
    // What the next screen's creation lets go of, as the menus and the title do.
    backend::Paths::clearStoredMemory();
    backend::Paths::clearUnusedMemory();
    figures["rss_after_song_mb"] = statusMegabytes("VmRSS");
    figures["rss_peak_mb"] = statusMegabytes("VmHWM");
    // Wall time of a frame of the song (update, draw and the buffer swap): the mean, which
    // counts the rasterizer's work however it is queued, the median and the 99th percentile.
    double total = 0;
    for (double ms : frameMs) total += ms;
    figures["frame_ms_mean"] = total / double(frameMs.size());
    std::sort(frameMs.begin(), frameMs.end());
    figures["frame_ms_median"] = frameMs[frameMs.size() / 2];
    figures["frame_ms_p99"] = frameMs[frameMs.size() * 99 / 100];
    return std::string();
  });
}
BENCHMARK(BM_SongResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A launch passes the title on the way to the main menu: its intro, skipped as a player's
// key skips it, its logo and its music. The game is left on the title.
runtime::Ref<flixel::FlxGame> passTheTitle() {
  backend::Mods::currentModDirectory.clear();
  states::FlashingState::leftState = true;  // the flashing-lights question is answered
  auto flx = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<states::TitleState>(); });
  flx->step(kFramesPerSecond * 2);
  if (auto* title = dynamic_cast<states::TitleState*>(flixel::FlxG::state())) title->skipIntro();
  flx->step(kFramesPerSecond * 3);
  return flx;
}

void BM_MenuResidentMemory(benchmark::State& state) {
  inChild(state, [&](Figures& figures) {
    if (std::string error = enterGame(state); !error.empty()) return error;
    auto flx = passTheTitle();
    flixel::FlxG::switchState(runtime::make<states::MainMenuState>());
    flx->step(kFramesPerSecond * kMeasuredSeconds);
    figures["rss_menu_12s_mb"] = statusMegabytes("VmRSS");
    dumpTextures(".menu");
    figures["rss_peak_mb"] = statusMegabytes("VmHWM");
    return std::string();
  });
}
BENCHMARK(BM_MenuResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// A key pressed and let go through the window system's queue, a frame each.
void press(flixel::FlxGame& game, SDL_Keycode key) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    vorta::testing::pushKey(type, key);
    game.step(1);
  }
}

void BM_SongFromTheMenusResidentMemory(benchmark::State& state) {
  inChild(state, [&](Figures& figures) {
    if (std::string error = enterGame(state); !error.empty()) return error;
    char save[] = "/tmp/vorta-memory-XXXXXX";  // the free-play choice is saved: not in the player's folder
    if (!mkdtemp(save)) return std::string("no folder for the save");
    setenv("XDG_DATA_HOME", save, 1);
    flixel::util::FlxSave::readUserDataFolder();
    auto flx = passTheTitle();
    backend::MusicBeatState::switchState(runtime::make<states::MainMenuState>());
    flx->step(kFramesPerSecond * 2);
    backend::MusicBeatState::switchState(runtime::make<states::MurkleFreeplayState>());
    flx->step(kFramesPerSecond * 2);
    // Its first entry is the song the other figures play.
    press(*flx, SDLK_RETURN);
    for (int frame = 0; frame < kFramesPerSecond * 10 && !dynamic_cast<states::PlayState*>(flixel::FlxG::state()); ++frame)
      flx->step(1);
    if (!dynamic_cast<states::PlayState*>(flixel::FlxG::state())) return std::string("free play did not start the song");
    flx->step(kFramesPerSecond * kMeasuredSeconds);
    figures["rss_song_12s_mb"] = statusMegabytes("VmRSS");
    dumpTextures(".launched");
    std::filesystem::remove_all(save);
    return std::string();
  });
}
BENCHMARK(BM_SongFromTheMenusResidentMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
