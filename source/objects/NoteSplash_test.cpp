/*
 * Exercises splashes on a prepared game folder: which skin and variant are chosen, how offsets,
 * rates and colours are derived, and when a splash ends. Because variants are drawn at random,
 * tests that need a certain one repeat the set-up until it comes up. The configuration cache and
 * the kill timer are static, so the cache is renewed before each test and the timer is zeroed
 * where its value matters. The last test covers the shader wrapper that holds the copied colours.
 */
#include "objects/NoteSplash.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/GameplayFixture.h"
#include "objects/Note.h"
#include "objects/PixelSplashShaderRef.h"

namespace {

using objects::Note;
using objects::NoteSplash;
using runtime::Dynamic;
using runtime::Ref;

// Adds to the gameplay folder a fresh configuration cache and a list of notes that are destroyed
// at the end.
class Splashes : public objects::testing::GameplayFolder {
 protected:
  void SetUp() override {
    GameplayFolder::SetUp();
    // With this option the skin postfix is empty, so the default skin is the plain default sheet.
    settings->set("splashSkin", Dynamic("Vorta"));
    // The map is static and would otherwise carry entries, and with them skipped file reads, from
    // one test into the next.
    NoteSplash::configs = runtime::make<runtime::haxe::ds::StringMap>();
  }
  void TearDown() override {
    // Notes go before the base class takes down the surroundings they were made in.
    for (auto& n : notes) n->destroy();
    GameplayFolder::TearDown();
  }
  Ref<Note> note(int lane) {
    auto n = runtime::make<Note>(0, lane);
    notes.push_back(n);
    return n;
  }
  // Sets the splash up until the wanted variant comes up (the variant is drawn at random).
  static bool setUpVariant(NoteSplash& splash, int lane, int variant, Note* n = nullptr) {
    for (int i = 0; i < 200; ++i) {
      splash.setupNoteSplash(200, 300, lane, n);
      if (splash.animation->getName() == "note" + std::to_string(lane) + "-" + std::to_string(variant)) return true;
    }
    return false;
  }
  std::vector<Ref<Note>> notes;
};

TEST_F(Splashes, VariantsOffsetsAndRatesFromTheConfiguration) {
  NoteSplash splash;
  ASSERT_TRUE(setUpVariant(splash, 2, 2));
  EXPECT_EQ(splash.maxAnims, 2);  // variant 3 lacks red
  // 106.4 is 0.95 of the lane width of 112.
  EXPECT_DOUBLE_EQ(splash.x, 200 - 106.4);
  EXPECT_DOUBLE_EQ(splash.y, 300 - 112);
  // Lane 2 of variant 2 is offset line 7 (index 6): "7 -7", on top of (10, 10).
  EXPECT_DOUBLE_EQ(splash.offset->x, 17);
  EXPECT_DOUBLE_EQ(splash.offset->y, 3);
  const double fps = splash.animation->curAnim()->frameRate();
  EXPECT_GE(fps, 22);
  EXPECT_LE(fps, 26);
  // No note is passed, so this alpha is the option's.
  EXPECT_DOUBLE_EQ(splash.getAlpha(), 0.6);
}

// An empty texture must be resolved before it is remembered: _textureLoaded holds the default
// skin's name, not the empty one.
TEST_F(Splashes, AnEmptySkinNameOnTheNoteMeansTheDefaultSkin) {
  auto n = note(2);
  n->getNoteSplashData()->setField("texture", Dynamic(""));
  NoteSplash splash;
  ASSERT_TRUE(setUpVariant(splash, 2, 1, n.get()));
  EXPECT_EQ(splash._textureLoaded.toString(), NoteSplash::defaultNoteSplash + NoteSplash::getSplashSkinPostfix());
}

TEST_F(Splashes, FewerOffsetLinesAreReusedAndNoConfigurationHasItsOwnOffset) {
  auto n = note(2);
  n->getNoteSplashData()->setField("texture", Dynamic("noteSplashes/fourLines"));
  NoteSplash splash;
  ASSERT_TRUE(setUpVariant(splash, 2, 2, n.get()));
  // 10 + 3 = 13 across and 10 - 3 = 7 down.
  EXPECT_DOUBLE_EQ(splash.offset->x, 13);  // index 6 wraps to line 3: "3 -3"
  EXPECT_DOUBLE_EQ(splash.offset->y, 7);

  n->getNoteSplashData()->setField("texture", Dynamic("noteSplashes/noConfig"));
  splash.setupNoteSplash(0, 0, 1, n.get());
  EXPECT_TRUE(NoteSplash::precacheConfig("noteSplashes/noConfig").isNull());
  // The fixed offset for a missing configuration: 10 - 58 = -48 and 10 - 55 = -45.
  EXPECT_DOUBLE_EQ(splash.offset->x, -48);
  EXPECT_DOUBLE_EQ(splash.offset->y, -45);
  EXPECT_EQ(splash.maxAnims, 2);  // the stem "note splash" is the fallback
}

// Setting one channel on the note gives it a palette of its own. The lane's shared palette stays
// as it was, and the channels not set keep the lane's values.
TEST_F(Splashes, ColoursComeFromTheNotesOwnPalette) {
  auto n = note(1);
  n->getNoteSplashData()->setField("g", Dynamic(int(0xFF336699)));
  NoteSplash splash;
  splash.setupNoteSplash(0, 0, 1, n.get());
  EXPECT_NE(n->rgbShader->parent.get(), Note::globalRgbShaders->items[1].get());  // cloned
  EXPECT_EQ(n->rgbShader->parent->g, int(0xFF336699));
  EXPECT_EQ(n->rgbShader->parent->r, Note::globalRgbShaders->items[1]->r);
  // The alpha byte is dropped and each colour byte is divided by 255.
  EXPECT_EQ(splash.rgbShader->shader->uniform("g"), (std::vector<double>{0x33 / 255.0, 0x66 / 255.0, 0x99 / 255.0}));
  EXPECT_EQ(splash.shader.get(), splash.rgbShader->shader.get());
  // Later palette changes do not reach a splash already set up.
  n->rgbShader->set_g(int(0xFFFFFFFF));
  EXPECT_NEAR(splash.rgbShader->shader->uniform("g")[0], 0x33 / 255.0, 1e-12);
}

TEST_F(Splashes, WithoutANoteTheLanePaletteAndWithDisabledColoursNone) {
  // No note is made here, and the palettes come into being on demand. Without this call lane 3
  // might have none, and the splash would be uncoloured.
  Note::initializeGlobalRGBShader(3);
  NoteSplash splash;
  splash.setupNoteSplash(0, 0, 3);
  EXPECT_EQ(splash.rgbShader->shader->uniform("r"), Note::globalRgbShaders->items[3]->shader->uniform("r"));
  EXPECT_EQ(splash.rgbShader->shader->uniform("mult"), std::vector<double>{1});
  play.set("SONG", chart({{"disableNoteRGB", Dynamic(true)}}));
  splash.setupNoteSplash(0, 0, 3);
  // A mult of 0 switches the recolouring off; the colours themselves need not change.
  EXPECT_EQ(splash.rgbShader->shader->uniform("mult"), std::vector<double>{0});
}

TEST_F(Splashes, ConfigurationTextForms) {
  // Covers a stem with blanks around it, a single rate, a good offset and a word that is no
  // number.
  Dynamic config = NoteSplash::parseConfig("  my anim \n24\n12.5 -3\nx\n");
  EXPECT_EQ(config.get("anim").toString(), "my anim");
  EXPECT_EQ(config.get("minFps").toInt(), 24);
  EXPECT_TRUE(config.get("maxFps").isNull());
  auto* offsets = config.get("offsets").as<runtime::ArrayBase>();
  // The line break at the end adds no third entry, and the bad line "x" keeps its place.
  ASSERT_EQ(offsets->length(), 2);
  EXPECT_DOUBLE_EQ(offsets->at(0).as<runtime::ArrayBase>()->at(0).toFloat(), 12.5);
  EXPECT_DOUBLE_EQ(offsets->at(0).as<runtime::ArrayBase>()->at(1).toFloat(), -3);
  EXPECT_TRUE(std::isnan(offsets->at(1).as<runtime::ArrayBase>()->at(0).toFloat()));
  EXPECT_EQ(NoteSplash::parseConfig("").get("anim").toString(), "");  // an empty file is one empty line
}

TEST_F(Splashes, RatesThatCannotPlayAndUnreadableFilesFallBack) {
  // "0 0" are valid whole numbers, so the text is not reported as damaged. The rate drawn from
  // them is 0, which triggers the fallback.
  write("assets/shared/images/noteSplashes/slow.txt", "note splash\n0 0\n1 1\n");
  // The skin needs its own sheet; otherwise loadAnims would fall back to the default skin and use
  // that one's configuration.
  std::filesystem::copy("assets/shared/images/noteSplashes/noteSplashes.png",
                        "assets/shared/images/noteSplashes/slow.png");
  write("assets/shared/images/noteSplashes/slow.xml", read("assets/shared/images/noteSplashes/noteSplashes.xml"));
  auto n = note(0);
  n->getNoteSplashData()->setField("texture", Dynamic("noteSplashes/slow"));
  NoteSplash splash;
  splash.setupNoteSplash(0, 0, 0, n.get());
  ASSERT_NE(splash.animation->curAnim(), nullptr);
  EXPECT_GE(splash.animation->curAnim()->frameRate(), 22);
  EXPECT_TRUE(traced({"cannot play"}));

  // A folder with the file's name passes the existence check but cannot be read as text.
  std::filesystem::create_directories("assets/images/noteSplashes/folder.txt");
  EXPECT_TRUE(NoteSplash::precacheConfig("noteSplashes/folder").isNull());
  EXPECT_TRUE(traced({"folder.txt"}));
}

// An empty offset list is not the same as no configuration: the base offset of (10, 10) stays and
// the fixed (-58, -55) is not added.
TEST_F(Splashes, AConfigurationWithoutOffsetsAddsNone) {
  write("assets/shared/images/noteSplashes/bare.txt", "note splash\n22 26\n");
  std::filesystem::copy("assets/shared/images/noteSplashes/noteSplashes.png",
                        "assets/shared/images/noteSplashes/bare.png");
  write("assets/shared/images/noteSplashes/bare.xml", read("assets/shared/images/noteSplashes/noteSplashes.xml"));
  auto n = note(3);
  n->getNoteSplashData()->setField("texture", Dynamic("noteSplashes/bare"));
  NoteSplash splash;
  splash.setupNoteSplash(0, 0, 3, n.get());
  EXPECT_DOUBLE_EQ(splash.offset->x, 10);
  EXPECT_DOUBLE_EQ(splash.offset->y, 10);
  EXPECT_TRUE(traced({"noteSplashes/bare", "no offsets"}));
}

TEST_F(Splashes, KilledWhenDoneAndDestroyEmptiesTheCache) {
  NoteSplash splash;
  splash.setupNoteSplash(0, 0, 0);
  // 30 updates of 1/60 second make half a second, so the animation has to finish within that time.
  for (int i = 0; i < 30 && splash.alive; ++i) splash.update(1.0 / 60);
  EXPECT_FALSE(splash.alive);

  // Never set up, so it has no animation, but its constructor has already cached the default
  // configuration.
  auto bare = runtime::make<NoteSplash>();
  NoteSplash::aliveTime = 0;  // one timer for all splashes, reset by set-ups only
  bare->update(0.4);
  EXPECT_TRUE(bare->alive);
  // 0.4 + 0.2 = 0.6 passes the limit of 0.5.
  bare->update(0.2);
  EXPECT_FALSE(bare->alive);  // no animation: the shared timer ends it
  ASSERT_TRUE(
      NoteSplash::configs->callMethod("exists", std::vector<Dynamic>{Dynamic("noteSplashes/noteSplashes")}).truthy());
  bare->destroy();
  EXPECT_FALSE(
      NoteSplash::configs->callMethod("exists", std::vector<Dynamic>{Dynamic("noteSplashes/noteSplashes")}).truthy());
}

TEST_F(Splashes, SkinPostfixFollowsTheOption) {
  EXPECT_EQ(NoteSplash::getSplashSkinPostfix(), "");
  // Blanks at the ends go, the inner one becomes an underscore, and capitals become small letters.
  settings->set("splashSkin", Dynamic(" Big Pink "));
  EXPECT_EQ(NoteSplash::getSplashSkinPostfix(), "-big_pink");
}

TEST_F(Splashes, PixelSplashShaderCopiesAndSnaps) {
  objects::PixelSplashShaderRef fresh;
  // A new wrapper starts with black channels; the pure red and blue further down come from the
  // copied palette.
  EXPECT_EQ(fresh.shader->uniform("r"), (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(fresh.shader->uniform("mult"), std::vector<double>{1});
  EXPECT_EQ(fresh.shader->uniform("uBlocksize"), (std::vector<double>{1, 1}));
  auto palette = runtime::make<shaders::RGBPalette>();
  fresh.copyValues(palette.get());
  EXPECT_EQ(fresh.shader->uniform("r"), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(fresh.shader->uniform("b"), (std::vector<double>{0, 0, 1}));
  // Values a script wrote in other forms copy as the parameter reads them.
  palette->shader->parameter("g")->value = Dynamic(runtime::Array::from(std::vector<bool>{true, false, true}));
  // All five values are expected back, so a copy is not cut to three components.
  palette->shader->parameter("b")->value = Dynamic(runtime::Array::from(std::vector<double>{0.5, 0.25, 1, 2, 3}));
  fresh.copyValues(palette.get());
  EXPECT_EQ(fresh.shader->uniform("g"), (std::vector<double>{1, 0, 1}));
  EXPECT_EQ(fresh.shader->uniform("b"), (std::vector<double>{0.5, 0.25, 1, 2, 3}));
  fresh.copyValues(nullptr);
  // Copying from null leaves the last colours in place and only sets mult to 0.
  EXPECT_EQ(fresh.shader->uniform("r"), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(fresh.shader->uniform("mult"), std::vector<double>{0});
  play.set("stageUI", Dynamic("pixel"));
  // The block size is looked up when the wrapper is built, hence a new object after the stage
  // changes.
  EXPECT_EQ(objects::PixelSplashShaderRef().shader->uniform("uBlocksize"), (std::vector<double>{6, 6}));
  EXPECT_NE(fresh.shader->glFragmentSource().find("uniform vec2 uBlocksize;"), std::string::npos);
}

}  // namespace
