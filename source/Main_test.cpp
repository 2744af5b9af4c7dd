#include "Main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "ApplicationMain.h"
#include "backend/ClientPrefs.h"
#include "backend/Controls.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "lime/app/SdlBackend.h"
#include "openfl/Lib.h"
#include "runtime/ClassBuilder.h"
#include "states/TitleState.h"
#include "runtime/ClassValue.h"
#include "runtime/sys/Sandbox.h"
#include "tests/support/GLWindow.h"
#include "tests/support/ReachableNames.h"
#include "tests/support/ShellGame.h"
#include "tests/support/XServer.h"

namespace {

namespace fs = std::filesystem;
using runtime::Dynamic;

// What the first state found when its create began.
struct Probe {
  bool settingsLoaded = true;
  bool controlsMade = false;
  bool defaultsTaken = false;
};
Probe probe;

class OrderProbe : public states::TitleState {
  VORTA_CLASS(OrderProbe)
 public:
  void create() override {
    probe.settingsLoaded = static_cast<bool>(backend::ClientPrefs::data);
    probe.controlsMade = static_cast<bool>(backend::Controls::instance);
    probe.defaultsTaken = static_cast<bool>(backend::ClientPrefs::defaultKeys);
    TitleState::create();
  }
};

}  // namespace

VORTA_REGISTER(OrderProbe, "tests.OrderProbe", states::TitleState) { b.ctor<>(); }

namespace {

class StartUp : public ShellGame {
 protected:
  void TearDown() override {
    if (root_) openfl::Lib::current()->removeChild(root_.get());
    ApplicationMain::uncaughtError = {};
    Main::fpsVar.reset();
    backend::ClientPrefs::defaultKeys.reset();
    openfl::Lib::stage()->stageWidth = 1280;
    openfl::Lib::stage()->stageHeight = 720;
    game = runtime::Ref<flixel::FlxGame>(flixel::FlxG::game());
    ShellGame::TearDown();
  }
  // Main as start-up makes it: off the stage first, set up once it is added.
  Main& startMain(const std::string& firstState = "states.TitleState") {
    backend::ClientPrefs::defaultKeys.reset();
    backend::Controls::instance.reset();
    root_ = runtime::make<Main>();
    root_->game.initialState = firstState;
    openfl::Lib::current()->addChild(root_.get());
    return *root_;
  }
  runtime::Ref<Main> root_;
};

TEST_F(StartUp, TheTitleScreenLoadsTheSettingsAfterTheActionMap) {
  probe = {};
  Main& main = startMain("tests.OrderProbe");
  EXPECT_FALSE(probe.settingsLoaded);
  EXPECT_TRUE(probe.controlsMade);
  EXPECT_TRUE(probe.defaultsTaken);
  ASSERT_TRUE(flixel::FlxG::state());
  EXPECT_EQ(flixel::FlxG::state()->classInfo()->name(), "tests.OrderProbe");
  EXPECT_TRUE(backend::ClientPrefs::data);
  EXPECT_TRUE(flixel::FlxG::save->isBound());
  EXPECT_EQ(flixel::FlxG::save->name(), "bopkin");
  // The counter sits over the game in the top-left corner.
  ASSERT_TRUE(Main::fpsVar);
  EXPECT_EQ(Main::fpsVar->parent(), &main);
  EXPECT_EQ(Main::fpsVar->x, 10);
  EXPECT_EQ(Main::fpsVar->y, 3);
  EXPECT_TRUE(Main::fpsVar->visible);
  EXPECT_TRUE(static_cast<bool>(ApplicationMain::uncaughtError));
  EXPECT_EQ(flixel::FlxG::getUpdateFramerate(), 60);
}

// A kill while the mod list or a script's file was being written leaves the temporary
// file beside it; the next start clears those no running copy of the game is writing.
TEST_F(StartUp, StartingClearsTheTemporaryFilesOfWritesThatWereCutShort) {
  const fs::path folder = fs::temp_directory_path() / ("vorta-sweep-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "mods/m/data");
  const fs::path previous = runtime::sys::Sandbox::root();
  runtime::sys::Sandbox::setRoot(folder);
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  const std::string dead = std::to_string(child);
  const fs::path stale[] = {folder / ("modsList.txt." + dead + ".tmp"), folder / ("mods/m/data/x.json." + dead + ".tmp")};
  for (const fs::path& file : stale) std::ofstream(file) << "cut short";
  std::ofstream(folder / "modsList.txt") << "m|1";
  startMain("tests.OrderProbe");
  runtime::sys::Sandbox::setRoot(previous);
  for (const fs::path& file : stale) EXPECT_FALSE(fs::exists(file)) << file;
  EXPECT_TRUE(fs::exists(folder / "modsList.txt"));
  fs::remove_all(folder);
}

// Made by its class name, as the engine's start-up would: it joins the given parent and
// sets the game up once, whether or not the parent is on the stage.
TEST_F(StartUp, ADocumentClassMadeByNameJoinsItsParentAndSetsUpTheGameOnce) {
  for (bool onStage : {false, true}) {
    backend::ClientPrefs::defaultKeys.reset();
    backend::Controls::instance.reset();
    auto offStage = runtime::make<openfl::display::Sprite>();
    openfl::display::DisplayObjectContainer* parent = onStage ? openfl::Lib::current() : offStage.get();
    const Dynamic args[] = {Dynamic(static_cast<runtime::Object*>(parent))};
    Dynamic made = runtime::ClassValue::find("DocumentClass")->info()->create(args);
    root_ = runtime::Ref<Main>(made.as<Main>());
    ASSERT_TRUE(root_) << onStage;
    EXPECT_EQ(root_->parent(), parent) << onStage;
    // The counter, once: a second set-up would add another.
    EXPECT_EQ(root_->numChildren(), 1) << onStage;
    EXPECT_EQ(Main::fpsVar->parent(), root_.get()) << onStage;
    ASSERT_TRUE(flixel::FlxG::state()) << onStage;
    EXPECT_EQ(flixel::FlxG::state()->classInfo()->name(), "states.TitleState") << onStage;
    parent->removeChild(root_.get());
    root_.reset();
  }
}

TEST_F(StartUp, TheCounterStartsHiddenWhenTheSettingsSaySo) {
  bindMainSave();
  flixel::FlxG::save->data.set("showFPS", Dynamic(false));
  flixel::FlxG::save->flush();
  flixel::FlxG::save->destroy();
  startMain();
  ASSERT_TRUE(Main::fpsVar);
  EXPECT_FALSE(Main::fpsVar->visible);
}

TEST_F(StartUp, TheGameAreaFitsTheStage) {
  struct Case {
    int stageWidth, stageHeight;
    double zoom;
    int width, height;
  };
  const Case cases[] = {{1280, 720, 1, 1280, 720},
                        {1920, 1080, 1.5, 1280, 720},
                        {1600, 720, 1, 1600, 720},
                        {1000, 1000, 0.78125, 1280, 1280}};
  for (const Case& c : cases) {
    openfl::Lib::stage()->stageWidth = c.stageWidth;
    openfl::Lib::stage()->stageHeight = c.stageHeight;
    Main& main = startMain();
    EXPECT_EQ(main.game.zoom, c.zoom) << c.stageWidth;
    EXPECT_EQ(main.game.width, c.width) << c.stageWidth;
    EXPECT_EQ(main.game.height, c.height) << c.stageWidth;
    EXPECT_EQ(flixel::FlxG::width, c.width) << c.stageWidth;
    openfl::Lib::current()->removeChild(root_.get());
  }
}

TEST_F(StartUp, AResizeClearsTheCachesOfFilteredCamerasOnly) {
  startMain();
  auto& cameras = flixel::FlxG::cameras();
  auto plain = runtime::make<flixel::FlxCamera>();
  auto filtered = runtime::make<flixel::FlxCamera>();
  filtered->setFilters(runtime::make<runtime::Array>());  // set, even if empty
  cameras.add(plain.get());
  cameras.add(filtered.get());
  for (auto* camera : {plain.get(), filtered.get()}) {
    camera->flashSprite->setField("__cacheBitmap", Dynamic(1));
    camera->flashSprite->setField("__cacheBitmapData", Dynamic(1));
  }
  flixel::FlxG::signals->gameResized->emit(1600, 900);
  EXPECT_EQ(plain->flashSprite->getField("__cacheBitmap"), Dynamic(1));
  EXPECT_TRUE(filtered->flashSprite->getField("__cacheBitmap").isNull());
  EXPECT_TRUE(filtered->flashSprite->getField("__cacheBitmapData").isNull());
}

TEST_F(StartUp, TheCounterIsDrawnInTheTopLeftCornerOverTheTitleScreen) {
  // The window replaces the headless backend for the rest of the process; ctest runs
  // every test in a process of its own.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() > 1) GTEST_SKIP() << "opens a window: run it alone";
  VORTA_NEED_GL_WINDOW();
  startMain();
  game = runtime::Ref<flixel::FlxGame>(flixel::FlxG::game());
  // Other windows on the shared display may take the focus; the frames must still run.
  flixel::FlxG::autoPause = false;
  // A second of frames: the counter shows a steady 60, in white.
  step(90);
  int white = 0, elsewhere = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const uint32_t rgb = vorta::testing::screenRGB(x, y);
      if (vorta::testing::nearRGB(rgb, 0xFFFFFF, 40)) (x >= 10 && y >= 3 ? white : elsewhere)++;
    }
  EXPECT_GT(white, 30) << Main::fpsVar->getText() << " colour " << Main::fpsVar->getTextColor();  // the glyphs
  EXPECT_EQ(elsewhere, 0);
  EXPECT_TRUE(vorta::testing::nearRGB(vorta::testing::screenRGB(640, 400), 0x000000, 8));
  game.reset();
}

// The game binary, run in a child process.
struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Binary : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = fs::temp_directory_path() / ("vorta-binary-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    // A working folder of its own that sees the game's content, so a crash report
    // lands here and not in the build's game folder.
    fs::create_directories(dir_ / "work");
    for (const char* folder : {"assets", "mods", "manifest"})
      if (fs::exists(fs::path(VORTA_GAME_DIR) / folder))
        fs::create_directory_symlink(fs::path(VORTA_GAME_DIR) / folder, dir_ / "work" / folder);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts the binary in `cwd`; `stop`, when given, runs while it is running.
  Outcome run(const fs::path& cwd, std::map<std::string, std::string> env, const std::function<void(pid_t)>& stop = {},
              const std::string& argument = "") {
    env["XDG_DATA_HOME"] = (dir_ / "data").string();
    env["XDG_RUNTIME_DIR"] = dir_.string();
    env["ALSOFT_DRIVERS"] = "null";
    env["SDL_AUDIODRIVER"] = "dummy";
    const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
    pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(cwd.c_str()) != 0) ::_exit(127);
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
      for (const auto& [k, v] : env) v.empty() ? ::unsetenv(k.c_str()) : ::setenv(k.c_str(), v.c_str(), 1);
      const std::string binary = std::string(VORTA_GAME_DIR) + "/MurkleFest";
      if (argument.empty())
        ::execl(binary.c_str(), binary.c_str(), static_cast<char*>(nullptr));
      else
        ::execl(binary.c_str(), binary.c_str(), argument.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (stop) stop(pid);
    Outcome r;
    ::waitpid(pid, &r.status, 0);
    r.out = readFile(out);
    r.err = readFile(err);
    return r;
  }
  static int exitCode(const Outcome& r) { return WIFEXITED(r.status) ? WEXITSTATUS(r.status) : -1; }
  fs::path dir_;
};

TEST_F(Binary, StartsAndEndsCleanly) {
  Outcome r = run(VORTA_GAME_DIR, {{"VORTA_BACKEND", "headless"}, {"VORTA_QUIT_AFTER_FRAMES", "30"}});
  EXPECT_EQ(exitCode(r), 0) << r.out << r.err;
  EXPECT_FALSE(fs::exists(fs::path(VORTA_GAME_DIR) / "crash"));
}

// Videos and the desktop's file chooser open their libraries when first used: the loader
// lists what the game loads as it starts, and they are not among it.
TEST_F(Binary, StartsWithoutTheVideoAndFileChooserLibraries) {
  Outcome r = run(VORTA_GAME_DIR, {{"LD_TRACE_LOADED_OBJECTS", "1"}});
  ASSERT_EQ(exitCode(r), 0) << r.err;
  EXPECT_NE(r.out.find("libSDL2"), std::string::npos) << r.out;
  for (const char* late : {"libvlc", "libgio", "libglib", "libgobject"})
    EXPECT_EQ(r.out.find(late), std::string::npos) << late << " is loaded at start:\n" << r.out;
}

TEST_F(Binary, TracesEachScreenByItsDottedNameWhenAskedFor) {
  Outcome quiet = run(VORTA_GAME_DIR, {{"VORTA_BACKEND", "headless"}, {"VORTA_QUIT_AFTER_FRAMES", "30"}});
  EXPECT_EQ(quiet.out.find("screen: "), std::string::npos) << quiet.out;
  Outcome r = run(VORTA_GAME_DIR,
                  {{"VORTA_BACKEND", "headless"}, {"VORTA_QUIT_AFTER_FRAMES", "30"}, {"VORTA_TRACE_SCREENS", "1"}});
  EXPECT_EQ(exitCode(r), 0) << r.out << r.err;
  EXPECT_NE(r.out.find("screen: states.TitleState\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("screen: states.FlashingState\n"), std::string::npos) << r.out;
}

// Without a display the game says how to run it and ends, instead of playing unseen; a
// display named but not answering is named in the message.
TEST_F(Binary, WithoutADisplayItSaysSoAndEndsWithOne) {
  const struct {
    const char* display;
    const char* said;
  } cases[] = {{"", "no display: set DISPLAY, or VORTA_BACKEND=headless\n"},
               {":4093", "no display: could not open display \":4093\" (DISPLAY)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.display);
    Outcome r = run(VORTA_GAME_DIR, {{"VORTA_BACKEND", ""},
                                     {"DISPLAY", c.display},
                                     {"WAYLAND_DISPLAY", ""},
                                     {"SDL_VIDEODRIVER", ""},
                                     {"VORTA_QUIT_AFTER_FRAMES", "600"}});
    EXPECT_EQ(exitCode(r), 1) << r.out << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.out << r.err;
  }
}

TEST_F(Binary, ACrashWritesItsReportAndEndsWithOne) {
  Outcome r = run(dir_ / "work", {{"VORTA_BACKEND", "headless"}, {"VORTA_CRASH_AFTER_FRAMES", "3"}});
  EXPECT_EQ(exitCode(r), 1) << r.out << r.err;
  ASSERT_TRUE(fs::is_directory(dir_ / "work" / "crash"));
  std::vector<fs::path> reports(fs::directory_iterator(dir_ / "work" / "crash"), fs::directory_iterator());
  ASSERT_EQ(reports.size(), 1u);
  const std::string name = reports[0].filename().string();
  EXPECT_TRUE(name.starts_with("VortaEngine_20")) << name;
  EXPECT_EQ(name.size(), std::string("VortaEngine_2024-03-05_21'07'33.txt").size()) << name;
  const std::string report = readFile(reports[0]);
  EXPECT_TRUE(report.ends_with("\n\nUncaught Error: Forced crash after 3 frames\n")) << report;
  EXPECT_NE(report.find("Main.cpp (line "), std::string::npos) << report;
  EXPECT_NE(r.out.find("Crash dump saved in crash/" + name), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("Error!"), std::string::npos) << r.err;  // the headless alert
}

TEST_F(Binary, ACrashThatCannotBeWrittenStillEndsWithOne) {
  std::ofstream(dir_ / "work" / "crash") << "a file where the folder should be";
  Outcome r = run(dir_ / "work", {{"VORTA_BACKEND", "headless"}, {"VORTA_CRASH_AFTER_FRAMES", "3"}});
  EXPECT_EQ(exitCode(r), 1) << r.out << r.err;
  EXPECT_NE(r.out.find("Uncaught Error: Forced crash after 3 frames"), std::string::npos) << r.out;
  // It says the report was not written, and never that it was.
  EXPECT_NE((r.out + r.err).find("Could not write the crash report"), std::string::npos) << r.out << r.err;
  EXPECT_EQ(r.out.find("Crash dump saved"), std::string::npos) << r.out;
}

TEST_F(Binary, OpensItsWindowAndQuitsWhenItIsClosed) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  // Frames first, then the window's close request (SDL turns SIGTERM into it). The
  // display and GL libraries keep allocations to the end of the process, so a
  // sanitizer build does not count leaks in this run. The window opens beside the
  // screen, so it never covers the windows that pixel tests read back.
  Outcome r = run(
      VORTA_GAME_DIR, {{"VORTA_BACKEND", ""}, {"ASAN_OPTIONS", "detect_leaks=0"}},
      [](pid_t pid) {
        std::this_thread::sleep_for(std::chrono::seconds(2));
        ::kill(pid, SIGTERM);
      },
      "--window-x=1400");
  EXPECT_EQ(exitCode(r), 0) << r.out << r.err;
}

// The X server killed under a song: the saves are written, one line says why, and the
// game ends at once with a status of its own, instead of hanging in its teardown on the
// dead connection.
TEST_F(Binary, ADisplayThatGoesAwayUnderASongEndsTheGameWithItsSaves) {
  const auto onPath = [](const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
  };
  ASSERT_TRUE(onPath("Xvfb") && onPath("xdotool")) << "scripts/install-deps.sh installs Xvfb and xdotool";
  vorta::testing::XServer x = vorta::testing::XServer::start();
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  const fs::path save = dir_ / "data/MurkleCrew/MurkleFest/bopkin.json";
  bool inSong = false, ended = false;
  // The save as it stood in the song: its file and the time it was written (a file
  // written twice since may be given the same file number again).
  ino_t before = 0;
  timespec beforeWritten{};
  double seconds = 0;
  Outcome r = run(
      dir_ / "work",
      {{"VORTA_BACKEND", ""},
       {"DISPLAY", x.display},
       {"WAYLAND_DISPLAY", ""},
       {"SDL_VIDEODRIVER", ""},
       {"VORTA_TRACE_SCREENS", "1"},
       {"ASAN_OPTIONS", "detect_leaks=0"}},
      [&](pid_t pid) {
        // Return through the menus (title, main menu, story mode, its first week) until
        // the song's screen has started, then a moment into the song.
        for (int i = 0; i < 90 && !inSong; ++i) {
          std::this_thread::sleep_for(std::chrono::seconds(1));
          inSong = readFile(dir_ / "out.txt").find("screen: states.PlayState\n") != std::string::npos;
          if (!inSong) std::system(("DISPLAY=" + x.display + " xdotool key Return >/dev/null 2>&1").c_str());
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        struct stat st {};
        if (::stat(save.c_str(), &st) == 0) before = st.st_ino, beforeWritten = st.st_mtim;
        x.kill();
        const auto start = std::chrono::steady_clock::now();
        siginfo_t info{};
        for (; seconds < 10; seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()) {
          info.si_pid = 0;
          if (::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid) {
            ended = true;
            break;
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (!ended) ::kill(pid, SIGKILL);
      });
  ASSERT_TRUE(inSong) << r.out << r.err;
  // Only that it ends at all: how soon depends on how busy the machine is.
  ASSERT_TRUE(ended) << "still running 10 s after the display went away\n" << r.out << r.err;
  EXPECT_EQ(exitCode(r), lime::app::SdlBackend::kDisplayLostStatus) << r.out << r.err;
  const std::string line = "The display " + x.display + " went away; the game ends\n";
  const size_t at = r.out.find(line);
  EXPECT_NE(at, std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(line, at + 1), std::string::npos) << r.out;
  // The main save was written again at the end, whole, and no temporary file is left.
  struct stat st {};
  ASSERT_EQ(::stat(save.c_str(), &st), 0);
  EXPECT_TRUE(st.st_ino != before || st.st_mtim.tv_sec != beforeWritten.tv_sec ||
              st.st_mtim.tv_nsec != beforeWritten.tv_nsec)
      << "the save was not written again";
  const auto data = nlohmann::json::parse(readFile(save), nullptr, false);
  EXPECT_TRUE(data.is_object() && !data.empty()) << readFile(save);
  // Beside the saves only their lock files (which two copies of the game share).
  for (const auto& entry : fs::directory_iterator(save.parent_path()))
    EXPECT_TRUE(entry.path().extension() == ".json" || entry.path().extension() == ".lock") << entry.path();
}

TEST(StartUpNames, EveryClassAndMemberStartUpNamesIsReachable) {
  EXPECT_EQ(tests::unreachableNames({
                {"Main", {"game", "init", "onCrash", "setupGame"}, {"main", "resetSpriteCache", "fpsVar"}},
                {"DocumentClass", {"game", "init", "setupGame"}, {}},
                {"ApplicationMain", {}, {"main", "create", "start"}},
                {"ManifestResources", {}, {"rootPath", "preloadLibraries", "preloadLibraryNames", "init"}},
                {"__ASSET__assets_fonts_komikah_ttf", {"name", "path"}, {}},
                {"__ASSET__assets_fonts_pixel_otf", {"name", "path"}, {}},
                {"__ASSET__assets_fonts_vcr_ttf", {"name", "path"}, {}},
                {"__ASSET__OPENFL__assets_fonts_komikah_ttf", {"fontName"}, {}},
                {"__ASSET__OPENFL__assets_fonts_pixel_otf", {"fontName"}, {}},
                {"__ASSET__OPENFL__assets_fonts_vcr_ttf", {"fontName"}, {}},
                {"openfl.display.FPS", {"currentFPS", "cacheCount", "currentTime", "times", "__enterFrame"}, {}},
                {"openfl.display.FPSCounter", {"currentFPS", "__enterFrame"}, {}},
                {"backend.DiscordClient",
                 {},
                 {"isInitialized", "_defaultID", "clientID", "_options", "check", "start", "shutdown", "initialize",
                  "onReady", "onError", "onDisconnected", "changePresence", "loadModRPC", "set_clientID",
                  "resetClientID", "addLuaCallbacks"}},
            }),
            "");
}

TEST(StartUpNames, FontClassesCounterAndPresenceWorkByName) {
  struct Case {
    const char* script;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"var f = Type.createInstance(Type.resolveClass('__ASSET__OPENFL__assets_fonts_vcr_ttf'), []);"
       "f.fontName + ' ' + f.path",
       "VCR OSD Mono ./assets/fonts/vcr.ttf"},
      {"var f = Type.createInstance(Type.resolveClass('__ASSET__assets_fonts_pixel_otf'), []); f.name + ' ' + f.path",
       "Pixel Arial 11 Bold ./assets/fonts/pixel.otf"},
      {"Type.getClassName(Type.resolveClass('openfl.display.FPSCounter'))", "openfl.display.FPS"},
      {"var c = Type.createInstance(Type.resolveClass('openfl.display.FPS'), [10, 3, 0xFFFFFF]); c.currentFPS",
       "0"},
      {"Type.resolveClass('backend.DiscordClient').addLuaCallbacks(5)",
       "error DiscordClient.addLuaCallbacks: expected an open Lua state or Lua script, got 5"},
  };
  for (const Case& c : cases) EXPECT_EQ(tests::runScript(c.script), c.expected) << c.script;
}

}  // namespace
