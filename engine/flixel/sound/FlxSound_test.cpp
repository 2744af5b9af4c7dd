#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSubState.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/sound/FlxSoundGroup.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "lime/media/AudioDevice.h"
#include "openfl/Lib.h"
#include "openfl/media/Sound.h"
#include "openfl/utils/Assets.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "runtime/sys/Sandbox.h"
#include "tests/fixtures/textsound/ToneFile.h"
#include "tests/runtime/ScriptCalls.h"

namespace {

using flixel::FlxG;
using flixel::sound::FlxSound;
using flixel::sound::FlxSoundGroup;
using runtime::Dynamic;

constexpr double kFrame = 1.0 / 60;

// The tests run headless: every sound follows the simulated clock that update() moves.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(textsound::toneFile(2).empty()) << "ffmpeg could not make the test tone";
    FlxG::sound->destroy(true);
    FlxG::sound->setVolume(1);
    FlxG::sound->setMuted(false);
    openfl::utils::Assets::clearCachedSounds();
  }
  void TearDown() override { FlxG::sound->destroy(true); }

  static void frames(int n) {
    for (int i = 0; i < n; ++i) FlxG::sound->update(kFrame);
  }
  // A completion counter handed to a sound as its onComplete.
  Dynamic counter(int& count) {
    return Dynamic(runtime::makeFunction([&count](runtime::Args) {
      ++count;
      return Dynamic();
    }));
  }
};

TEST_F(SoundTest, ShortSoundsDecodeWholeAndLongOnesStream) {
  auto shortSound = openfl::media::Sound::fromFile(textsound::toneFile(2));
  EXPECT_FALSE(shortSound->streamed());
  EXPECT_NEAR(shortSound->length(), 2000, 30);
  auto longSound = openfl::media::Sound::fromFile(textsound::toneFile(12));
  EXPECT_TRUE(longSound->streamed());
  EXPECT_NEAR(longSound->length(), 12000, 30);
  // The waveform asks for samples: a streamed sound decodes them then.
  auto buf = longSound->buffer();
  ASSERT_TRUE(buf);
  EXPECT_NEAR(buf->lengthMs(), 12000, 30);
}

TEST_F(SoundTest, TimeAdvancesWithFramesAndPitch) {
  for (double seconds : {2.0, 12.0}) {  // decoded and streamed
    FlxSound* s = FlxG::sound->play(Dynamic(textsound::toneFile(seconds)), 1, false, nullptr, false);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->getPlaying());
    frames(30);
    EXPECT_NEAR(s->getTime(), 500, 1e-6) << seconds;
    s->setPitch(2);
    frames(30);
    EXPECT_NEAR(s->getTime(), 1500, 1e-6) << seconds;
    s->stop();
    EXPECT_FALSE(s->getPlaying());
    EXPECT_EQ(s->getTime(), 0);
  }
}

TEST_F(SoundTest, PauseSeekAndResume) {
  FlxSound* s = FlxG::sound->play(Dynamic(textsound::toneFile(2)), 1, false, nullptr, false);
  frames(12);
  s->pause();
  frames(30);
  EXPECT_NEAR(s->getTime(), 200, 1e-6);
  s->setTime(1000);
  EXPECT_FALSE(s->getPlaying());
  s->play();  // a paused sound goes on where it is, not at startTime
  frames(6);
  EXPECT_NEAR(s->getTime(), 1100, 1e-6);
  s->setTime(300);  // seeking while playing keeps playing
  EXPECT_TRUE(s->getPlaying());
  frames(6);
  EXPECT_NEAR(s->getTime(), 400, 1e-6);
  s->play(true, 50);
  EXPECT_NEAR(s->getTime(), 50, 1e-6);
}

TEST_F(SoundTest, CompletionRewindsAndCallsOnComplete) {
  int done = 0;
  FlxSound* s = FlxG::sound->load(Dynamic(textsound::toneFile(2)), 1, false, nullptr, false, true, counter(done));
  frames(119);
  EXPECT_EQ(done, 0);
  frames(2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s->getPlaying());
  EXPECT_EQ(s->getTime(), 0);
  EXPECT_TRUE(s->exists);
  frames(60);
  EXPECT_EQ(done, 1);  // once
}

TEST_F(SoundTest, AutoDestroyedSoundsLeaveTheList) {
  int done = 0;
  runtime::Ref<FlxSound> s(FlxG::sound->play(Dynamic(textsound::toneFile(2)), 1, false, nullptr, true, counter(done)));
  EXPECT_EQ(FlxG::sound->list->length(), 1);
  frames(125);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s->exists);
  EXPECT_EQ(FlxG::sound->list->length(), 0);
  s->play();  // a destroyed sound is still safe to touch
  EXPECT_FALSE(s->getPlaying());
}

TEST_F(SoundTest, LoopWrapsToLoopTimeAndReportsEachLoop) {
  int loops = 0;
  FlxSound* s = FlxG::sound->play(Dynamic(textsound::toneFile(2)), 1, true, nullptr, false, counter(loops));
  s->loopTime = 1500;
  frames(126);  // 2100 ms: once round
  EXPECT_EQ(loops, 1);
  EXPECT_TRUE(s->getPlaying());
  EXPECT_NEAR(s->getTime(), 1600, 1.0);
  frames(30);  // 2600 ms in loop terms: 1600 + 500 wraps again at 2000
  EXPECT_EQ(loops, 2);
  EXPECT_NEAR(s->getTime(), 1600, 1.0);
}

TEST_F(SoundTest, EndTimeEndsEarly) {
  int done = 0;
  FlxSound* s = FlxG::sound->load(Dynamic(textsound::toneFile(2)), 1, false, nullptr, false, false, counter(done));
  s->play(false, 0, 500);
  frames(29);
  EXPECT_EQ(done, 0);
  frames(2);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s->getPlaying());
}

TEST_F(SoundTest, FadesReachTheirEndValues) {
  FlxSound* s = FlxG::sound->load(Dynamic(textsound::toneFile(12)));
  int faded = 0;
  s->fadeIn(0.5, 0, 0.8, counter(faded));
  EXPECT_TRUE(s->getPlaying());  // a fade-in starts the sound
  EXPECT_DOUBLE_EQ(s->getVolume(), 0);
  frames(15);
  EXPECT_NEAR(s->getVolume(), 0.4, 1e-9);
  frames(20);
  EXPECT_DOUBLE_EQ(s->getVolume(), 0.8);
  EXPECT_EQ(faded, 1);
  EXPECT_FALSE(s->fading());
  s->fadeOut(1, 0.2);
  frames(30);
  s->cancelFade();  // stays where the fade had got to
  frames(60);
  EXPECT_NEAR(s->getVolume(), 0.5, 1e-9);
  s->fadeOut(0.25);
  frames(30);
  EXPECT_DOUBLE_EQ(s->getVolume(), 0);
}

TEST_F(SoundTest, MissingOrCorruptFileIsSilentAndCompletes) {
  std::vector<std::string> lines;
  runtime::setTraceSink([&](std::string_view l) { lines.emplace_back(l); });
  int done = 0;
  FlxSound* s = FlxG::sound->play(Dynamic("/nonexistent/missing.ogg"), 1, false, nullptr, false, counter(done));
  runtime::setTraceSink({});
  ASSERT_TRUE(s);
  EXPECT_EQ(s->getLength(), 0);
  EXPECT_FALSE(lines.empty());
  frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s->getPlaying());
}

TEST_F(SoundTest, VolumeCombinesOwnGroupMasterAndMute) {
  auto group = runtime::make<FlxSoundGroup>(0.5);
  FlxSound* s = FlxG::sound->load(Dynamic(textsound::toneFile(2)), 0.8, false, group.get());
  EXPECT_EQ(s->getGroup(), group.get());
  EXPECT_DOUBLE_EQ(s->getActualVolume(), 0.4);
  FlxG::sound->setVolume(0.5);
  EXPECT_DOUBLE_EQ(s->getActualVolume(), 0.2);
  FlxG::sound->setMuted(true);
  EXPECT_DOUBLE_EQ(s->getActualVolume(), 0);
  FlxG::sound->setMuted(false);
  group->remove(s);
  EXPECT_EQ(s->getGroup(), nullptr);
  EXPECT_DOUBLE_EQ(s->getActualVolume(), 0.4);
}

TEST_F(SoundTest, VolumeKeysStepInTenthsAndMuteToggles) {
  FlxG::sound->setVolume(0.7);
  for (int i = 0; i < 5; ++i) {
    FlxG::sound->keyReleased(187);  // +
    frames(1);
  }
  EXPECT_DOUBLE_EQ(FlxG::sound->getVolume(), 1.0);
  for (int i = 0; i < 3; ++i) {
    FlxG::sound->keyReleased(109);  // numpad -
    frames(1);
  }
  EXPECT_DOUBLE_EQ(FlxG::sound->getVolume(), 0.7);
  FlxG::sound->keyReleased(48);
  frames(1);
  EXPECT_TRUE(FlxG::sound->muted);
  FlxG::sound->keyReleased(187);  // a volume step unmutes
  frames(1);
  EXPECT_FALSE(FlxG::sound->muted);
  // Keys the game rebinds.
  FlxG::sound->muteKeys->items = {77};
  FlxG::sound->keyReleased(48);
  frames(1);
  EXPECT_FALSE(FlxG::sound->muted);
  // The keys come from the stage's key-up events: "-" released on the keyboard.
  FlxG::sound->muteKeys->items = {48, 96};
  lime::app::InputEvent up;
  up.type = lime::app::InputEvent::Type::KeyUp;
  up.code = '-';
  openfl::Lib::stage()->handleInput(up);
  frames(1);
  EXPECT_DOUBLE_EQ(FlxG::sound->getVolume(), 0.7);
}

TEST_F(SoundTest, FocusLossResumesOnlyWhatWasPlaying) {
  FlxSound* a = FlxG::sound->play(Dynamic(textsound::toneFile(2)), 1, false, nullptr, false);
  FlxSound* b = FlxG::sound->play(Dynamic(textsound::toneFile(2)), 1, false, nullptr, false);
  b->pause();  // the game paused this one itself
  FlxG::hooks.pauseSound();
  EXPECT_FALSE(a->getPlaying());
  frames(30);
  EXPECT_EQ(a->getTime(), 0);
  FlxG::hooks.resumeSound();
  EXPECT_TRUE(a->getPlaying());
  EXPECT_FALSE(b->getPlaying());
}

class PlainState : public flixel::FlxState {};

TEST_F(SoundTest, MusicAndPersistentSoundsSurviveAStateSwitch) {
  auto game = runtime::make<flixel::FlxGame>(1280, 720, [] { return runtime::make<PlainState>(); });
  FlxG::sound->playMusic(Dynamic(textsound::toneFile(12)), 0.7);
  runtime::Ref<FlxSound> music = FlxG::sound->music;
  runtime::Ref<FlxSound> keep(FlxG::sound->play(Dynamic(textsound::toneFile(2)), 1, false, nullptr, false));
  keep->persist = true;
  runtime::Ref<FlxSound> drop(FlxG::sound->play(Dynamic(textsound::toneFile(2)), 1, false, nullptr, false));
  game->step(30);
  EXPECT_NEAR(music->getTime(), 500, 1e-6);  // the game loop drives the sounds
  FlxG::switchState(runtime::make<PlainState>());
  game->step(1);
  EXPECT_EQ(FlxG::sound->music, music);
  EXPECT_TRUE(music->getPlaying());
  EXPECT_TRUE(keep->exists);
  EXPECT_FALSE(drop->exists);
  EXPECT_EQ(FlxG::sound->list->length(), 1);
  // playMusic again reuses the music object and drops the old completion call.
  int done = 0;
  music->onComplete = counter(done);
  FlxG::sound->playMusic(Dynamic(textsound::toneFile(2)), 1, false);
  EXPECT_EQ(FlxG::sound->music, music);
  EXPECT_TRUE(music->onComplete.isNull());
  game->destroy();
}

TEST_F(SoundTest, ScriptsReachTheSoundFrontEnd) {
  using namespace runtime::testing;
  // Scripts read sounds only inside the game folder: here, the tones' folder.
  const std::filesystem::path oldRoot = runtime::sys::Sandbox::root();
  runtime::sys::Sandbox::setRoot(std::filesystem::path(textsound::toneFile(2)).parent_path());
  struct RestoreRoot {
    std::filesystem::path root;
    ~RestoreRoot() { runtime::sys::Sandbox::setRoot(root); }
  } restore{oldRoot};
  Dynamic front = runtime::ClassValue::find("flixel.FlxG")->getField("sound");
  ASSERT_FALSE(front.isNull());
  Dynamic s = callOn(front, "play", {Dynamic(textsound::toneFile(2)), Dynamic(0.5)});
  ASSERT_FALSE(s.isNull());
  EXPECT_TRUE(s.get("playing").truthy());
  EXPECT_DOUBLE_EQ(s.get("volume").toFloat(), 0.5);
  frames(6);
  EXPECT_NEAR(s.get("time").toFloat(), 100, 1e-6);
  s.set("time", Dynamic(1200.0));
  EXPECT_NEAR(s.get("time").toFloat(), 1200, 1e-6);
  EXPECT_NEAR(s.get("length").toFloat(), 2000, 30);
  EXPECT_EQ(front.get("list").get("length").toInt(), 1);
  Dynamic fresh = construct("flixel.sound.FlxSound");
  callOn(fresh, "loadEmbedded", {Dynamic(textsound::toneFile(2))});
  callOn(fresh, "play", {});
  EXPECT_TRUE(fresh.get("playing").truthy());
  Dynamic future = callStatic("openfl.utils.Assets", "loadSound", {Dynamic(textsound::toneFile(2))});
  Dynamic loaded;
  callOn(future, "onComplete", {Dynamic(runtime::makeFunction([&](runtime::Args a) {
           loaded = a[0];
           return Dynamic();
         }))});
  EXPECT_NEAR(loaded.get("length").toFloat(), 2000, 30);
}

}  // namespace

namespace {

// The real OpenAL device (its no-output driver): a sound plays on it, its time follows
// the device, and the end is reported. Skipped when the process already chose the
// headless clock (the whole binary run at once) or no device opens. The device opens
// once per process: it is shut again at the end, so the tests after these run on the
// headless clock as they expect.
class SoundDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* backend = std::getenv("VORTA_BACKEND");
    const std::string kept = backend ? backend : "";
    unsetenv("VORTA_BACKEND");
    setenv("ALSOFT_DRIVERS", "null", 0);
    const bool open = lime::media::AudioDevice::instance().available();
    if (backend) setenv("VORTA_BACKEND", kept.c_str(), 1);
    if (!open) GTEST_SKIP() << "no OpenAL device";
  }
  void TearDown() override { lime::media::AudioDevice::instance().shutdown(); }
};

TEST_F(SoundDevice, ASoundPlaysThroughOpenAL) {
  const std::string tone = textsound::toneFile(12);
  ASSERT_FALSE(tone.empty());
  auto s = runtime::make<FlxSound>();
  int done = 0;
  s->loadStream(tone, false, false, Dynamic(runtime::makeFunction([&](runtime::Args) {
                  ++done;
                  return Dynamic();
                })));
  s->play();
  auto waitFor = [&](double ms, const std::function<bool()>& until = {}) {
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < ms) {
      s->update(0.005);
      if (until && until()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  waitFor(400);
  EXPECT_TRUE(s->getPlaying());
  EXPECT_GT(s->getTime(), 100);  // the device moved it on (wide bounds: a loaded machine)
  EXPECT_LT(s->getTime(), 3000);
  // A time set while playing reads back as set, before the mixer has been round.
  s->setTime(5000);
  EXPECT_NEAR(s->getTime(), 5000, 5);
  waitFor(100);
  EXPECT_GT(s->getTime(), 5000);
  s->pause();
  const double paused = s->getTime();
  waitFor(100);
  EXPECT_DOUBLE_EQ(s->getTime(), paused);
  s->setTime(s->getLength() - 150);
  s->resume();
  waitFor(5000, [&] { return done > 0; });
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(s->getPlaying());
  EXPECT_EQ(s->getTime(), 0);  // rewound after the end
}

}  // namespace

namespace {

// On the real device, a looped sound goes back to its loop time at the end, whether it
// is streamed (music) or decoded whole (an effect), and reports each loop.
TEST_F(SoundDevice, LoopsWrapToTheLoopTimeOnTheDevice) {
  for (double seconds : {12.0, 2.0}) {
    auto s = runtime::make<FlxSound>();
    int loops = 0;
    s->loadEmbedded(Dynamic(textsound::toneFile(seconds)), true, false,
                    Dynamic(runtime::makeFunction([&](runtime::Args) {
                      ++loops;
                      return Dynamic();
                    })));
    ASSERT_EQ(s->getSound()->streamed(), seconds > 10) << seconds;
    s->loopTime = 1000;
    s->play(false, s->getLength() - 200);
    auto start = std::chrono::steady_clock::now();
    while (loops == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      s->update(0.005);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(loops, 1) << seconds;
    EXPECT_TRUE(s->getPlaying()) << seconds;
    EXPECT_GE(s->getTime(), 1000) << seconds;
    EXPECT_LT(s->getTime(), 2000) << seconds;
    s->destroy();
  }
}

}  // namespace
