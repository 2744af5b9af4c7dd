#include "backend/CustomFadeTransition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "flixel/FlxG.h"
#include "tests/support/ShellGame.h"

namespace {

using backend::CustomFadeTransition;
using backend::MusicBeatState;
using flixel::FlxG;
using flixel::addons::transition::FlxTransitionableState;
using runtime::Dynamic;

std::vector<std::string>& created() {
  static std::vector<std::string> names;
  return names;
}

class Screen : public MusicBeatState {
 public:
  explicit Screen(std::string name) : name(std::move(name)) {}
  void create() override {
    created().push_back(name);
    MusicBeatState::create();
  }
  std::string name;
};

class Wipes : public ShellGame {
 protected:
  void SetUp() override {
    ShellGame::SetUp();
    created().clear();
    FlxTransitionableState::skipNextTransIn = false;
    FlxTransitionableState::skipNextTransOut = false;
    start(runtime::make<Screen>("A"));
    switches_ = 0;
    FlxG::signals->preStateCreate->add([this](runtime::Args) { ++switches_; });
  }
  void TearDown() override {
    FlxG::signals->preStateCreate->removeAll();
    CustomFadeTransition::setFinishCallback(Dynamic());
    ShellGame::TearDown();
  }
  static CustomFadeTransition* wipe() {
    return FlxG::state() ? dynamic_cast<CustomFadeTransition*>(FlxG::state()->getSubState()) : nullptr;
  }
  static void switchTo(const std::string& name) { MusicBeatState::switchState(runtime::make<Screen>(name)); }
  int switches_ = 0;
};

TEST_F(Wipes, EveryScreenOpensWithAWipeThatUncoversItInPointSevenSeconds) {
  runtime::Ref<CustomFadeTransition> in(wipe());
  ASSERT_TRUE(in);
  EXPECT_TRUE(in->isTransIn);
  EXPECT_FALSE(in->leTween);
  EXPECT_EQ(in->transGradient->y, -1120);
  EXPECT_EQ(in->transGradient->getHeight(), 720);
  EXPECT_EQ(in->transBlack->getHeight(), 1120);
  step();
  EXPECT_NEAR(in->transBlack->y, in->transGradient->y + 720, 1e-9);
  EXPECT_NEAR(in->transBlack->y, -400 + 1890.0 / 42, 1e-6);  // 1890 pixels over 42 frames
  step(39);
  EXPECT_EQ(wipe(), in.get());
  step(5);
  EXPECT_EQ(wipe(), nullptr);
  EXPECT_NEAR(in->transGradient->y, 770, 1e-6);
  EXPECT_EQ(MusicBeatState::timePassedOnState > 0.7, true);
}

TEST_F(Wipes, ASwitchCoversTheScreenThenSwitchesOnce) {
  step(50);
  switchTo("B");
  step();
  runtime::Ref<CustomFadeTransition> out(wipe());
  ASSERT_TRUE(out);
  EXPECT_FALSE(out->isTransIn);
  EXPECT_TRUE(out->leTween);
  EXPECT_NEAR(out->transGradient->y, -720 + 1490.0 / 36, 1e-6);  // 1490 pixels over 36 frames
  EXPECT_NEAR(out->transBlack->y, out->transGradient->y - 1120, 1e-6);
  step(33);
  EXPECT_EQ(created(), (std::vector<std::string>{"A"}));
  step(4);
  EXPECT_EQ(created(), (std::vector<std::string>{"A", "B"}));
  EXPECT_NEAR(out->transGradient->y, 770, 1e-6);
  EXPECT_NEAR(out->transBlack->y, -350, 1e-6);  // the block spans -350 to 770
  step(90);
  EXPECT_EQ(created(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(switches_, 1);
}

TEST_F(Wipes, ARestartMakesOneFreshScreen) {
  step(50);
  MusicBeatState::resetState();
  step(120);
  EXPECT_EQ(switches_, 1);
  EXPECT_NE(dynamic_cast<MusicBeatState*>(FlxG::state()), nullptr);
  // With no screen given, switchState restarts as well.
  MusicBeatState::switchState();
  step(120);
  EXPECT_EQ(switches_, 2);
}

TEST_F(Wipes, ASecondSwitchDuringTheWipeGoesToTheNewestScreenOnly) {
  step(50);
  switchTo("B");
  step(10);
  switchTo("C");
  step(120);
  EXPECT_EQ(created(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(switches_, 1);
}

TEST_F(Wipes, SkipFlagsAreOneShot) {
  step(50);
  FlxTransitionableState::skipNextTransIn = true;
  switchTo("B");
  EXPECT_FALSE(FlxTransitionableState::skipNextTransIn);
  step();
  EXPECT_EQ(created(), (std::vector<std::string>{"A", "B"}));
  ASSERT_TRUE(wipe());
  EXPECT_TRUE(wipe()->isTransIn);

  step(50);
  FlxTransitionableState::skipNextTransOut = true;
  switchTo("C");
  step(40);
  EXPECT_EQ(created().back(), "C");
  EXPECT_EQ(wipe(), nullptr);  // shown without the incoming wipe
  EXPECT_FALSE(FlxTransitionableState::skipNextTransOut);
  switchTo("D");
  step(40);
  EXPECT_EQ(created().back(), "D");
  ASSERT_TRUE(wipe());
  EXPECT_TRUE(wipe()->isTransIn);
}

TEST_F(Wipes, TheNextCameraServesOneWipe) {
  step(50);
  auto camera = runtime::make<flixel::FlxCamera>();
  CustomFadeTransition::nextCamera = camera;
  switchTo("B");
  step();
  ASSERT_TRUE(wipe());
  EXPECT_TRUE(wipe()->transBlack->hasOwnCameras());
  EXPECT_FALSE(CustomFadeTransition::nextCamera);
  step(40);
  ASSERT_TRUE(wipe());
  EXPECT_FALSE(wipe()->transBlack->hasOwnCameras());
}

TEST_F(Wipes, SizedToTheMainCameraZoomWithinLimits) {
  struct Case {
    double zoom;
    double width, x, gradient, block;
  };
  const Case cases[] = {{0.5, 2560, -640, 1440, 1840}, {2, 1280, 0, 720, 1120}, {0.01, 25600, -12160, 14400, 14800}};
  for (const Case& c : cases) {
    FlxG::camera()->setZoom(c.zoom);
    auto w = runtime::make<CustomFadeTransition>(0.7, true);
    EXPECT_EQ(w->transGradient->getWidth(), c.width) << c.zoom;
    EXPECT_EQ(w->transBlack->getWidth(), c.width) << c.zoom;
    EXPECT_EQ(w->transGradient->x, c.x) << c.zoom;
    EXPECT_EQ(w->transBlack->x, c.x) << c.zoom;
    EXPECT_EQ(w->transGradient->getHeight(), c.gradient) << c.zoom;
    EXPECT_EQ(w->transBlack->getHeight(), c.block) << c.zoom;
    w->destroy();
  }
  FlxG::camera()->setZoom(1);
}

TEST_F(Wipes, GetStateNamesTheCurrentScreen) {
  EXPECT_EQ(MusicBeatState::getState(), FlxG::state());
  FlxTransitionableState::skipNextTransIn = true;
  FlxG::switchState(runtime::make<flixel::FlxState>());
  step();
  EXPECT_ANY_THROW(MusicBeatState::getState());
}

}  // namespace
