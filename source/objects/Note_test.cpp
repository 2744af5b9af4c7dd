/*
 * Checks notes and receptors against a prepared game folder: placement along the receptor's
 * direction, hit windows, sustain chains and clipping, palettes, note types, skins and by-name
 * access. Expected positions are worked out from the song position, the note's time and the scroll
 * speed, so most tests set the static song clock before calling a note's update or follow method.
 * The receptor tests at the end reuse the same helpers through a derived class.
 */
#include "objects/Note.h"

#include <gtest/gtest.h>

#include "backend/Conductor.h"
#include "tests/support/GameplayFixture.h"
#include "objects/StrumNote.h"
#include "runtime/ScriptError.h"

namespace {

using objects::Note;
using objects::StrumNote;
using runtime::Dynamic;
using runtime::Ref;

// Keeps references to the notes and receptors it makes, because the tests pass them on as raw
// pointers that must stay valid.
class Notes : public objects::testing::GameplayFolder {
 protected:
  void TearDown() override {
    // Notes are destroyed while the game folder and its state still stand; the base class takes
    // those down afterwards.
    for (auto& n : made) n->destroy();
    made.clear();
    GameplayFolder::TearDown();
  }
  // Passing no previous note starts a chain; a sustain piece is given the note or piece before it.
  Ref<Note> note(double time, int lane, Note* prev = nullptr, bool sustain = false, bool editor = false,
                 Dynamic creator = {}) {
    auto n = runtime::make<Note>(time, lane, prev, sustain, editor, creator);
    made.push_back(n);
    return n;
  }
  Ref<StrumNote> strum(double x, double y, int lane = 0, int player = 1) {
    auto s = runtime::make<StrumNote>(x, y, lane, player);
    strums.push_back(s);
    return s;
  }
  std::vector<Ref<Note>> made;
  std::vector<Ref<StrumNote>> strums;
};

// The distance from the receptor is 0.45 pixels for each millisecond until the note is due, times
// the speed. 1000 ms early that is 450, so y is 50 + 450 = 500; 100 ms late it is 50 - 45 = 5.
// Downscroll turns the sign around, giving 50 - 450 = -400. Direction 0 moves the note along x
// instead: 100 + 450 = 550.
TEST_F(Notes, FollowTheReceptorAlongItsDirection) {
  struct Case {
    bool downScroll;
    double direction, now, x, y;
  };
  // Receptor at (100, 50); the note is due at 1000 ms.
  const Case cases[] = {
      {false, 90, 0, 100, 500},  {false, 90, 1000, 100, 50}, {false, 90, 1100, 100, 5}, {true, 90, 0, 100, -400},
      {true, 90, 1000, 100, 50}, {true, 90, 1100, 100, 95},  {false, 0, 0, 550, 50},    {false, 0, 1100, 55, 50},
  };
  // One note and one receptor serve all cases, so each call must place the note from scratch and
  // not from where it was.
  auto n = note(1000, 0);
  auto s = strum(100, 50);
  for (const Case& c : cases) {
    s->downScroll = c.downScroll;
    s->direction = c.direction;
    backend::Conductor::songPosition = c.now;
    n->followStrumNote(s.get(), 0, 1);
    EXPECT_NEAR(n->x, c.x, 1e-9) << c.downScroll << " " << c.direction << " " << c.now;
    EXPECT_NEAR(n->y, c.y, 1e-9) << c.downScroll << " " << c.direction << " " << c.now;
  }
  // Speed and the note's own factor scale the distance; copy flags keep what the note had.
  backend::Conductor::songPosition = 0;
  s->direction = 90;
  s->downScroll = false;
  n->set_multSpeed(2);
  n->followStrumNote(s.get(), 0, 1.5);
  // The factor 3 is the song speed 1.5 times the note's own 2.
  EXPECT_NEAR(n->y, 50 + 0.45 * 1000 * 3, 1e-9);
  // With copyY off, the value written by hand must survive the next call.
  n->copyY = false;
  n->y = 7;
  n->followStrumNote(s.get(), 0, 1);
  EXPECT_EQ(n->y, 7);
}

TEST_F(Notes, DownscrollPiecesHangFromTheirReceptor) {
  auto head = note(1000, 0);
  auto piece = note(1000, 0, head.get(), true);
  auto s = strum(100, 50);
  s->downScroll = true;
  // At the note's own time the scroll distance is zero, so only the hanging offset remains: the
  // piece's height less half a lane, which is 56.
  backend::Conductor::songPosition = 1000;
  piece->followStrumNote(s.get(), 0, 1);
  EXPECT_NEAR(piece->y, 50 - (piece->frameHeight * piece->scale->y - Note::swagWidth * 0.5), 1e-9);
  play.set("stageUI", Dynamic("pixel"));
  piece->followStrumNote(s.get(), 0, 1);
  // On a pixel stage the piece moves up by a further 6 * 9.5 = 57.
  EXPECT_NEAR(piece->y, 50 - 6 * 9.5 - (piece->frameHeight * piece->scale->y - Note::swagWidth * 0.5), 1e-9);
  EXPECT_FALSE(piece->copyAngle);
  s->angle = 30;
  piece->angle = 0;
  piece->followStrumNote(s.get(), 0, 1);
  EXPECT_EQ(piece->angle, 0);  // pieces do not turn with the receptor
  head->followStrumNote(s.get(), 0, 1);
  EXPECT_EQ(head->angle, 30);
}

// With a window of 100 ms around 1000, both ends are open: 901 and 1099 can be hit, 1100 cannot.
// At exactly 1100 the note is not yet too late either; that begins after it.
TEST_F(Notes, HitWindowsAndLateFading) {
  backend::Conductor::safeZoneOffset = 100;
  struct Case {
    double now;
    bool canBeHit, tooLate;
  };
  const Case cases[] = {{850, false, false}, {901, true, false},   {1000, true, false},
                        {1099, true, false}, {1100, false, false}, {1101, false, true}};
  for (const Case& c : cases) {
    // A new note for each case, since being too late dims the note and would carry over to the
    // next.
    auto n = note(1000, 1);
    n->mustPress = true;
    backend::Conductor::songPosition = c.now;
    n->update(0);
    EXPECT_EQ(n->canBeHit, c.canBeHit) << c.now;
    EXPECT_EQ(n->tooLate, c.tooLate) << c.now;
    EXPECT_DOUBLE_EQ(n->getAlpha(), c.tooLate ? 0.3 : 1.0) << c.now;
  }
  auto faint = note(0, 1);
  faint->mustPress = true;
  // Already fainter than the 0.3 of a late note, so it must not be brightened to it.
  faint->setAlpha(0.1);
  // Made for the editor: it is just as late as the other but keeps its full alpha.
  auto editor = note(0, 1, nullptr, false, true);
  editor->mustPress = true;
  backend::Conductor::songPosition = 500;
  faint->update(0);
  editor->update(0);
  EXPECT_DOUBLE_EQ(faint->getAlpha(), 0.1);
  EXPECT_DOUBLE_EQ(editor->getAlpha(), 1.0);
}

// mustPress is left off, so these count as the opponent's and are marked as hit by the clock
// alone.
TEST_F(Notes, OpponentNotesAreHitAtTheirTime) {
  auto head = note(1000, 2);
  auto piece = note(1000, 2, head.get(), true);
  backend::Conductor::songPosition = 1000;
  head->update(0);
  piece->update(0);
  EXPECT_TRUE(head->wasGoodHit);
  EXPECT_FALSE(piece->wasGoodHit);  // its early window is zero
  // Half a millisecond past its time is enough for the piece, which at exactly its time was not
  // yet hit.
  backend::Conductor::songPosition = 1000.5;
  piece->update(0);
  EXPECT_TRUE(piece->wasGoodHit);
  EXPECT_FALSE(head->canBeHit);
}

TEST_F(Notes, ChainLinksAndSustainStretching) {
  // 60000 / 150 gives beats of 400 ms, and a step is a quarter of that.
  backend::Conductor::set_bpm(150);  // step of 100 ms
  // Supplies the song speed of 2 from which the stretch of the hold pieces is worked out.
  auto creator = runtime::make<runtime::Anon>();
  creator->setField("songSpeed", Dynamic(2.0));
  Dynamic from(creator);
  auto head = note(0, 3, nullptr, false, false, from);
  // A note without neighbours links to itself in both directions, not to null.
  EXPECT_EQ(head->prevNote.get(), head.get());
  EXPECT_EQ(head->nextNote.get(), head.get());
  auto p1 = note(0, 3, head.get(), true, false, from);
  auto p2 = note(100, 3, p1.get(), true, false, from);
  auto p3 = note(200, 3, p2.get(), true, false, from);
  // Making p1 with head as its previous note also sets the forward link on head.
  EXPECT_EQ(head->nextNote.get(), p1.get());
  EXPECT_DOUBLE_EQ(head->scale->y, 0.7);  // only its width was fitted
  // 1 * 1.05 * 2 = 2.1: the step length against 100 ms, a small overlap, and the song speed.
  const double stretch = 100.0 / 100 * 1.05 * 2;
  EXPECT_EQ(p1->animation->getName(), "redhold");
  EXPECT_EQ(p2->animation->getName(), "redhold");
  // The last piece of the chain shows the end cap and is not stretched; the pieces with a follower
  // show the hold body.
  EXPECT_EQ(p3->animation->getName(), "redholdend");
  EXPECT_DOUBLE_EQ(p1->scale->y, stretch);
  EXPECT_DOUBLE_EQ(p2->scale->y, stretch);
  EXPECT_DOUBLE_EQ(p3->scale->y, 1);
  EXPECT_DOUBLE_EQ(p3->getAlpha(), 0.6);
  EXPECT_FALSE(p3->copyAngle);
  EXPECT_EQ(p3->earlyHitMult, 0);
  // multSpeed stretches hold pieces only.
  p1->set_multSpeed(2);
  p3->set_multSpeed(2);
  // 2.1 * 2 = 4.2, while the end cap keeps its scale of 1.
  EXPECT_DOUBLE_EQ(p1->scale->y, stretch * 2);
  EXPECT_DOUBLE_EQ(p3->scale->y, 1);
  EXPECT_EQ(p3->getMultSpeed(), 2);
  // A reload keeps the stretch.
  p1->reloadNote();
  EXPECT_DOUBLE_EQ(p1->scale->y, stretch * 2);
}

TEST_F(Notes, HeldPiecesAreCutAtTheReceptorCentre) {
  auto head = note(0, 0);
  auto piece = note(0, 0, head.get(), true);
  // Scale 1 and no offset make one screen pixel one frame pixel, so the clip values can be read
  // straight from the positions.
  piece->scale->set(1, 1);
  piece->updateHitbox();
  piece->offset->set(0, 0);
  piece->wasGoodHit = true;
  piece->mustPress = true;
  const int fw = piece->frameWidth, fh = piece->frameHeight;
  ASSERT_GT(fh, 0);
  auto s = strum(0, 100);
  const double centre = 100 + Note::swagWidth * 0.5;
  // The centre is 100 + 56 = 156 and the piece starts at 152, so its first 4 pixels have passed
  // the centre and are cut off.
  piece->y = centre - 4;
  piece->clipToStrumNote(s.get());
  ASSERT_NE(piece->getClipRect(), nullptr);
  EXPECT_DOUBLE_EQ(piece->getClipRect()->y, 4);
  EXPECT_DOUBLE_EQ(piece->getClipRect()->height, fh - 4);
  EXPECT_DOUBLE_EQ(piece->getClipRect()->width, fw);

  // Cleared so that the next result does not come from the upscroll clip.
  piece->setClipRect(nullptr);
  s->downScroll = true;
  piece->clipToStrumNote(s.get());
  // Downscroll keeps the 4 pixels before the centre, taken from the far end of the frame.
  EXPECT_DOUBLE_EQ(piece->getClipRect()->y, fh - 4);
  EXPECT_DOUBLE_EQ(piece->getClipRect()->height, 4);

  // A piece nobody holds is left whole.
  auto loose = note(0, 0, head.get(), true);
  loose->mustPress = true;
  // Being within reach is not enough: without wasGoodHit the piece is not clipped.
  loose->canBeHit = true;
  loose->clipToStrumNote(s.get());
  EXPECT_EQ(loose->getClipRect(), nullptr);
}

TEST_F(Notes, LanesShareOnePaletteUntilATypeRecolours) {
  auto a = note(0, 1);
  auto b = note(10, 1);
  // Palettes are made up to the highest lane asked for, so a note in lane 1 brings those of lanes
  // 0 and 1.
  ASSERT_EQ(Note::globalRgbShaders->length(), 2);
  EXPECT_EQ(a->shader.get(), b->shader.get());
  EXPECT_EQ(a->rgbShader->r, int(0xFF00FFFF));

  // Must come before the type: the type's effects depend on whose note it is, as the opponent's
  // note below shows.
  b->mustPress = true;
  b->set_noteType("Hurt Note");
  // Recolouring gives the note its own palette, so the other note in the lane keeps its colours.
  EXPECT_NE(b->shader.get(), a->shader.get());
  EXPECT_EQ(b->rgbShader->parent->r, int(0xFF101010));
  EXPECT_EQ(a->rgbShader->parent->r, int(0xFF00FFFF));
  EXPECT_TRUE(b->ignoreNote);
  EXPECT_TRUE(b->hitCausesMiss);
  EXPECT_EQ(b->getNoteSplashData()->getField("texture").toString(), "noteSplashes/noteSplashes-electric");

  // The same type again: lane colours back, nothing else applied.
  b->missHealth = 5;
  b->set_noteType("Hurt Note");
  EXPECT_EQ(b->rgbShader->parent->r, int(0xFF00FFFF));
  EXPECT_EQ(b->missHealth, 5);
  EXPECT_EQ(b->getNoteSplashData()->getField("texture").toString(), "noteSplashes");

  auto opponent = note(0, 2);
  opponent->set_noteType("Hurt Note");
  EXPECT_FALSE(opponent->ignoreNote);
}

// With colours disabled by the chart the note carries no shader at all, and its splash settings
// are told not to use one either.
TEST_F(Notes, ChartSwitchesThePaletteOff) {
  play.set("SONG", chart({{"disableNoteRGB", Dynamic(true)}, {"splashSkin", Dynamic("mySplash")}}));
  auto n = note(0, 0);
  EXPECT_FALSE(n->rgbShader->enabled);
  EXPECT_EQ(n->shader.get(), nullptr);
  EXPECT_FALSE(n->getNoteSplashData()->getField("useRGBShader").truthy());
  // Assigning even a type without effects puts the chart's splash skin into the note's splash
  // settings.
  n->set_noteType("x");
  EXPECT_EQ(n->getNoteSplashData()->getField("texture").toString(), "mySplash");
}

TEST_F(Notes, TypeFilesApplyFromTwoCharacters) {
  // Written to both folders, so the result does not depend on which of them is searched.
  for (const char* folder : {"assets/shared/", "assets/"}) {
    write(std::string(folder) + "custom_notetypes/xy.txt", "hitHealth: 0.5\n");
    write(std::string(folder) + "custom_notetypes/x.txt", "hitHealth: 0.5\n");
  }
  auto one = note(0, 0);
  one->set_noteType("x");
  // The default of 0.023 remains, although a file for this type exists.
  EXPECT_DOUBLE_EQ(one->hitHealth, 0.023);
  auto two = note(0, 0);
  two->set_noteType("xy");
  EXPECT_DOUBLE_EQ(two->hitHealth, 0.5);
}

// Each file sets the type to the other, which would go round for ever if every change were
// followed. Both files take effect once, and the note ends with the type first asked for.
TEST_F(Notes, TypesThatNameEachOtherStop) {
  write("assets/custom_notetypes/ping.txt", "noteType: 'pong'\nhitHealth: 1\n");
  write("assets/custom_notetypes/pong.txt", "noteType: 'ping'\nmissHealth: 1\n");
  auto n = note(0, 0);
  n->set_noteType("ping");
  EXPECT_DOUBLE_EQ(n->hitHealth, 1);
  EXPECT_DOUBLE_EQ(n->missHealth, 1);
  EXPECT_EQ(n->getNoteType(), "ping");
}

TEST_F(Notes, SkinChecksTheFileOnceAndFallsBackWithoutThePostfix) {
  auto first = note(0, 0);
  EXPECT_EQ(Note::_lastValidChecked.toString(), "noteSkins/NOTE_assets");
  EXPECT_EQ(first->animation->getName(), "purpleScroll");
  EXPECT_EQ(first->getWidth(), 14);  // int(20 x 0.7)

  settings->set("noteSkin", Dynamic(" Future Bright "));
  EXPECT_EQ(Note::getNoteSkinPostfix(), "-future_bright");
  // Forgets the skin found for the first note, so the second has to check for its file again.
  Note::_lastValidChecked = Dynamic();
  // No sheet exists for the postfixed skin, so the note falls back to the plain one and still has
  // its animation.
  auto second = note(0, 1);
  EXPECT_TRUE(Note::_lastValidChecked.isNull());  // only skins found are remembered
  EXPECT_EQ(second->animation->getName(), "blueScroll");
}

TEST_F(Notes, PixelStageGridsAndScale) {
  play.set("stageUI", Dynamic("pixel"));
  auto head = note(0, 2);
  EXPECT_EQ(head->frameWidth, 17);
  EXPECT_EQ(head->frameHeight, 17);
  // 17 frame pixels at a scale of 6 make 102.
  EXPECT_EQ(head->getWidth(), 102);
  EXPECT_FALSE(head->antialiasing);
  auto piece = note(0, 2, head.get(), true);
  EXPECT_EQ(piece->frameWidth, 17);
  // Sustain pieces use a grid of their own, with rows 12 pixels high.
  EXPECT_EQ(piece->frameHeight, 12);
  EXPECT_EQ(piece->originalHeight, 12);
  const double offsetOnce = piece->offsetX;
  piece->reloadNote();
  EXPECT_DOUBLE_EQ(piece->offsetX, offsetOnce);  // a second reload moves it no further
}

TEST_F(Notes, ByNameAccessConvertsAndRefuses) {
  auto n = note(0, 0);
  n->setField("noteData", Dynamic(2.9));
  // Converting to a whole number cuts the fraction off rather than rounding.
  EXPECT_EQ(n->noteData, 2);
  // A value of another kind is refused; the member keeps its note.
  auto before = n->prevNote;
  EXPECT_THROW(n->setField("prevNote", Dynamic("not a note")), runtime::ScriptError);
  EXPECT_EQ(n->prevNote.get(), before.get());
  // Writing an unknown name throws, whereas reading one just gives null.
  EXPECT_THROW(n->setField("noSuchMember", Dynamic(1)), std::exception);
  EXPECT_TRUE(n->getField("noSuchMember").isNull());
  // Written by name, the type still goes through its setter, so its effect shows at once.
  n->setField("noteType", Dynamic("No Animation"));
  EXPECT_TRUE(n->noAnimation);
  EXPECT_EQ(runtime::Registry::instance().findClass("objects.Note")->findStatic("swagWidth")->get(nullptr).toFloat(),
            112);
  // Only time and lane are given; the remaining constructor arguments take their registered
  // defaults.
  Dynamic args[] = {Dynamic(500.0), Dynamic(3)};
  Dynamic made = runtime::Registry::instance().findClass("objects.Note")->create(args);
  ASSERT_TRUE(made.as<Note>());
  EXPECT_EQ(made.as<Note>()->strumTime, 500);
  // Made through the registry and not by the helper, so TearDown does not know of it.
  made.as<Note>()->destroy();
}

// Looks for a missing or renamed registration: each class must be found under its full name and be
// able to make objects.
TEST(GameplayClasses, ScriptsReachEveryOneByItsDottedName) {
  for (const char* name :
       {"objects.Note", "objects.StrumNote", "objects.NoteSplash", "objects.PixelSplashShader",
        "objects.PixelSplashShaderRef", "objects.Character", "objects.HealthIcon", "objects.HealthBar",
        "objects.BGSprite", "shaders.RGBPalette", "shaders.RGBPaletteShader", "shaders.RGBShaderReference",
        "shaders.ColorSwap", "shaders.ColorSwapShader", "flixel.addons.display.FlxRuntimeShader",
        "animateatlas.AtlasFrameMaker", "animateatlas.displayobject.SpriteAnimationLibrary",
        "animateatlas.displayobject.SpriteSymbol", "animateatlas.displayobject.SpriteMovieClip"}) {
    const auto* cls = runtime::Registry::instance().findClass(name);
    ASSERT_NE(cls, nullptr) << name;
    EXPECT_TRUE(cls->canCreate()) << name;
  }
}

class Receptors : public Notes {};

TEST_F(Receptors, PlaceThemselvesAndSwitchThePalette) {
  auto s = strum(42, 50, 2, 1);
  s->postAddedToGroup();
  // 224 is lane 2 at 112 pixels a lane; the start position of 42 is kept and added to.
  EXPECT_DOUBLE_EQ(s->x, 42 + 224 + 50 + 640);
  EXPECT_EQ(s->ID, 2);
  EXPECT_EQ(s->shader.get(), nullptr);
  s->playAnim("confirm", true);
  ASSERT_NE(s->shader.get(), nullptr);
  // The receptor uses the lane's shared palette itself, not a copy, and only while a non-static
  // animation plays.
  EXPECT_EQ(s->shader.get(), Note::globalRgbShaders->items[2]->shader.get());
  s->playAnim("static");
  EXPECT_EQ(s->shader.get(), nullptr);

  play.set("SONG", chart({{"disableNoteRGB", Dynamic(true)}, {"arrowSkin", Dynamic("x")}}));
  auto plain = strum(0, 0, 1, 0);
  plain->playAnim("confirm");
  // With colours disabled by the chart, even the confirm animation gets no shader.
  EXPECT_EQ(plain->shader.get(), nullptr);
  EXPECT_EQ(plain->getTexture().toString(), "noteSkins/NOTE_assets");  // a one-letter chart skin is ignored
}

TEST_F(Receptors, ResetTimerEndsInStatic) {
  auto s = strum(0, 0, 0, 1);
  s->playAnim("confirm", true);
  s->resetAnim = 0.15;
  s->update(0.1);
  // 0.15 - 0.1 leaves 0.05. The next 0.1 passes zero, and the timer is set to exactly 0 rather
  // than left negative.
  EXPECT_NEAR(s->resetAnim, 0.05, 1e-12);
  EXPECT_EQ(s->animation->getName(), "confirm");
  s->update(0.1);
  EXPECT_EQ(s->resetAnim, 0);
  EXPECT_EQ(s->animation->getName(), "static");
  s->playAnim("pressed");
  // A value below zero counts as not running, so the animation is left alone.
  s->resetAnim = -1;
  s->update(0.1);
  EXPECT_EQ(s->animation->getName(), "pressed");
}

TEST_F(Receptors, PixelConfirmOfTheUpLaneIsSlower) {
  play.set("stageUI", Dynamic("pixel"));
  for (int lane = 0; lane < 4; ++lane) {
    auto s = strum(0, 0, lane, 0);
    // Asserted first, because the next lines read through the returned pointer.
    ASSERT_TRUE(s->animation->getByName("confirm"));
    EXPECT_EQ(s->animation->getByName("confirm")->frameRate(), lane == 2 ? 12 : 24) << lane;
    // The static animation is a single frame whose index is the lane, the first row of the grid.
    EXPECT_EQ(s->animation->getByName("static")->frames, std::vector<int>{lane});
  }
}

// Equal frames alone would not prove it: a reload would also restart the animation, so the pressed
// one must still be current.
TEST_F(Receptors, SameTextureReloadsNothing) {
  auto s = strum(0, 0, 3, 1);
  s->playAnim("pressed");
  auto* before = s->getFrames();
  s->set_texture(s->getTexture().toString());
  EXPECT_EQ(s->getFrames(), before);
  EXPECT_EQ(s->animation->getName(), "pressed");
}

}  // namespace
