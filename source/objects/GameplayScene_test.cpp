// A play screen put together from the generated game content under a real GL window
// (Xvfb): two rows of receptors, scrolling notes with sustain trails, a splash, two
// characters dancing to the beat, the health bar and its icons. The frame is written to
// gameplay-scene.png in the build folder for a person to look at, and a few of its
// pixels are checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "backend/Conductor.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "objects/Character.h"
#include "tests/support/GameplayFixture.h"
#include "objects/HealthBar.h"
#include "objects/HealthIcon.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "objects/PlayStateLink.h"
#include "objects/StrumNote.h"
#include "openfl/render/PngCodec.h"
#include "tests/support/GLWindow.h"

namespace {

using flixel::FlxG;
using flixel::FlxSprite;
using runtime::Dynamic;
using runtime::Ref;

class GameplayScene : public EmptyFolder {
 protected:
  void SetUp() override {
    EmptyFolder::SetUp();
    game_ = std::filesystem::path(VORTA_GAME_DIR);
    if (!std::filesystem::exists(game_ / "assets/images/noteSkins/NOTE_assets.png"))
      GTEST_SKIP() << "the generated content is not built";
    VORTA_NEED_GL_WINDOW();
    std::filesystem::current_path(game_);
    settings = std::make_unique<objects::testing::GameplaySettings>();
    play.set("SONG", Dynamic());
    play.set("stageUI", Dynamic("normal"));
    objects::Note::globalRgbShaders = runtime::make<objects::Note::PaletteList>();
    FlxG::cameras().reset();
  }
  void TearDown() override {
    for (auto& n : notes) n->destroy();
    objects::Note::globalRgbShaders = runtime::make<objects::Note::PaletteList>();
    play.restore();
    settings.reset();
    EmptyFolder::TearDown();
  }

  std::filesystem::path game_;
  std::unique_ptr<objects::testing::GameplaySettings> settings;
  objects::testing::NamedStatics play{"states.PlayState"};
  std::vector<Ref<objects::Note>> notes;
};

TEST_F(GameplayScene, ReceptorsNotesSplashCharactersAndHealth) {
  backend::Conductor::set_bpm(120);
  backend::Conductor::songPosition = 0;

  auto dad = runtime::make<objects::Character>(60, 160, "dad");
  auto bf = runtime::make<objects::Character>(820, 200, "bf", true);
  std::vector<Ref<objects::StrumNote>> strums;
  for (int player = 0; player < 2; ++player)
    for (int lane = 0; lane < 4; ++lane) {
      auto s = runtime::make<objects::StrumNote>(objects::PlayStateLink::strumX(), 50, lane, player);
      s->postAddedToGroup();
      strums.push_back(s);
    }
  strums[5]->playAnim("confirm", true);

  // Each lane of both rows: a note coming in and a held note with its trail.
  for (int side = 0; side < 2; ++side)
    for (int lane = 0; lane < 4; ++lane) {
      const double time = 350 + lane * 180 + side * 90;
      auto head = runtime::make<objects::Note>(time, lane);
      head->mustPress = side == 1;
      notes.push_back(head);
      objects::Note* previous = head.get();
      for (int piece = 0; piece < 4; ++piece) {
        auto p = runtime::make<objects::Note>(time + piece * backend::Conductor::stepCrochet, lane, previous, true);
        p->mustPress = head->mustPress;
        // As the play state does: a piece that became a hold piece is fitted to its step.
        if (previous->isSustainNote) {
          previous->scale->y *= objects::Note::SUSTAIN_SIZE / double(previous->frameHeight);
          previous->updateHitbox();
        }
        notes.push_back(p);
        previous = p.get();
      }
    }

  auto splash = runtime::make<objects::NoteSplash>();
  splash->setupNoteSplash(strums[6]->x, strums[6]->y, 2, notes[0].get());

  // Health 1 of 2: the bar splits in the middle.
  auto health = runtime::makeFunction([](runtime::Args) { return Dynamic(1.0); }, 0);
  auto bar = runtime::make<objects::HealthBar>(0, FlxG::height * 0.89, "healthBar", health, 0, 2);
  bar->setPosition((FlxG::width - bar->getWidth()) / 2, bar->y);
  bar->sync();
  auto colour = [](objects::Character& c) {
    auto* rgb = c.healthColorArray.get();
    return int(0xFF000000u | uint32_t(rgb->at(0).toInt()) << 16 | uint32_t(rgb->at(1).toInt()) << 8 |
               uint32_t(rgb->at(2).toInt()));
  };
  bar->setColors(colour(*dad), colour(*bf));
  bar->set_leftToRight(false);
  // One and a half seconds of play: the clock runs, notes follow their receptors, the
  // characters dance on every other beat.
  int lastBeat = -1;
  for (int frame = 0; frame < 90; ++frame) {
    const double elapsed = 1.0 / 60;
    backend::Conductor::songPosition += elapsed * 1000 * 0.2;
    const int beat = int(backend::Conductor::getBeat(backend::Conductor::songPosition));
    if (beat != lastBeat && beat % 2 == 0) {
      dad->dance();
      bf->dance();
    }
    lastBeat = beat;
    for (auto& c : {dad, bf}) c->update(elapsed);
    for (auto& s : strums) s->update(elapsed);
    for (auto& n : notes) {
      auto& strum = strums[size_t(n->noteData + (n->mustPress ? 4 : 0))];
      n->update(elapsed);
      n->followStrumNote(strum.get(), backend::Conductor::stepCrochet, 1);
    }
    splash->update(elapsed * 0.1);
    bar->update(elapsed);
  }

  // The icons meet where the bar's two colours do.
  auto iconP1 = runtime::make<objects::HealthIcon>(bf->healthIcon.toString(), true);
  auto iconP2 = runtime::make<objects::HealthIcon>(dad->healthIcon.toString());
  iconP1->x = bar->barCenter - 26;
  iconP2->x = bar->barCenter - 150 - 26;
  iconP1->y = iconP2->y = bar->y - 75;

  std::vector<FlxSprite*> drawn = {dad.get(), bf.get(), bar.get(), iconP1.get(), iconP2.get()};
  for (auto& s : strums) drawn.push_back(s.get());
  for (auto& n : notes) drawn.push_back(n.get());
  drawn.push_back(splash.get());
  FlxG::cameras().beginDraw();
  for (FlxSprite* s : drawn) s->draw();
  FlxG::cameras().endDraw();

  std::vector<uint32_t> pixels;
  ASSERT_TRUE(openfl::render::RenderContext::instance().readPixels(nullptr, 0, 0, 1280, 720, pixels));
  std::string error;
  const std::string shot = (game_.parent_path() / "gameplay-scene.png").string();
  EXPECT_TRUE(openfl::render::PngCodec::encodeFile(shot, 1280, 720, pixels.data(), error)) << error;

  // Something of each part is on screen where it was placed.
  auto litAround = [&](double x, double y, double w, double h) {
    int lit = 0;
    for (int py = int(std::max(0.0, y)); py < int(std::min(720.0, y + h)); ++py)
      for (int px = int(std::max(0.0, x)); px < int(std::min(1280.0, x + w)); ++px)
        lit += (pixels[size_t(py) * 1280 + size_t(px)] & 0xFFFFFF) != 0;
    return lit;
  };
  for (auto& s : strums) EXPECT_GT(litAround(s->x, s->y, s->getWidth(), s->getHeight()), 50) << s->x;
  EXPECT_GT(litAround(dad->x, dad->y, dad->getWidth(), dad->getHeight()), 500);
  EXPECT_GT(litAround(bf->x, bf->y, bf->getWidth(), bf->getHeight()), 500);
  EXPECT_GT(litAround(bar->x, bar->y, bar->getWidth(), bar->getHeight()), 1000);
  EXPECT_GT(litAround(iconP1->x, iconP1->y, 150, 150), 300);
  // The bar's left half shows the opponent's colour.
  const int barY = int(bar->y + bar->getHeight() / 2);
  const uint32_t left = vorta::testing::screenRGB(int(bar->barCenter) - 250, barY);
  const uint32_t right = vorta::testing::screenRGB(int(bar->barCenter) + 250, barY);
  EXPECT_TRUE(vorta::testing::nearRGB(left, uint32_t(colour(*dad)) & 0xFFFFFF, 4)) << std::hex << left;
  EXPECT_TRUE(vorta::testing::nearRGB(right, uint32_t(colour(*bf)) & 0xFFFFFF, 4)) << std::hex << right;
  EXPECT_NEAR(bar->barCenter, bar->x + 300, 1);
  splash->destroy();
}

}  // namespace
