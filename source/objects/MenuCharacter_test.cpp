/*
 * Runs characters against files written into a mod folder, with the game's own sheets behind them.
 * Many checks lean on hasConfirmAnimation to tell whose file was used: the game's bf and gf have a
 * confirm animation, its dad has none. The tests cover the file's values, what is reset between
 * characters, the fallback to the default, the order of folders and access by name through the
 * registry.
 */
#include "objects/MenuCharacter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "backend/Mods.h"
#include "flixel/animation/FlxAnimation.h"
#include "runtime/Registry.h"
#include "tests/support/MenuGame.h"

namespace {

using objects::MenuCharacter;
using runtime::Dynamic;

// Character files in a mod folder of their own; their sheets are the game's own.
class MenuCharacters : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    // Takes away only the entry itself, a link or an empty folder, and throws on a folder with
    // content. The tree made next belongs to the test.
    std::filesystem::remove(folder_ / "mods");
    std::filesystem::create_directories(folder_ / "mods/fixture/images/menucharacters");
    // Makes modFolders look in the folder that file() writes to.
    backend::Mods::currentModDirectory = "fixture";
  }
  void file(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / "mods/fixture/images/menucharacters" / (name + ".json")) << text;
  }
  // A file for bf's sheet with some keys replaced.
  void bfLike(const std::string& name, const std::string& extra) {
    // The extra text follows the last key, so it must bring its own leading comma.
    file(name,
         "{\"image\": \"menu_bf\", \"scale\": 1, \"position\": [0, 0], \"idle_anim\": \"bf menu idle\"" + extra + "}");
  }
  // Empty when no animation is current, so a failed comparison prints a plain name.
  static std::string anim(MenuCharacter& c) {
    return c.animation->curAnim() ? c.animation->curAnim()->name : std::string();
  }
};

TEST_F(MenuCharacters, NoNameOrNullShowsBfAtItsX) {
  for (const Dynamic& name : {Dynamic("bf"), Dynamic()}) {
    MenuCharacter c(300, name);
    EXPECT_EQ(c.x, 300);
    EXPECT_EQ(c.y, 0);
    EXPECT_EQ(c.character.toString(), "bf");
    EXPECT_TRUE(c.visible);
    EXPECT_EQ(anim(c), "idle");
    // Idle repeats, as it is added without the false that makes confirm play once.
    EXPECT_TRUE(c.animation->curAnim()->looped);
    EXPECT_TRUE(c.hasConfirmAnimation);
    EXPECT_FALSE(c.animation->curAnim()->frames.empty());
  }
}

TEST_F(MenuCharacters, ConfirmAnimationOnlyWhenTheSheetHasIt) {
  struct Case {
    const char* name;
    const char* extra;
    bool confirm;
  };
  // The first four reach "no confirm" by different ways: equal to idle, empty, missing, and a
  // prefix that no frame of the sheet has.
  const Case cases[] = {
      {"same", ", \"confirm_anim\": \"bf menu idle\"", false},
      {"empty", ", \"confirm_anim\": \"\"", false},
      {"absent", "", false},
      {"nowhere", ", \"confirm_anim\": \"bf menu wave\"", false},
      {"real", ", \"confirm_anim\": \"bf menu confirm\"", true},
  };
  for (const Case& c : cases) bfLike(c.name, c.extra);
  // Starting from a character with a confirm animation makes the first case prove that the old one
  // is removed.
  MenuCharacter character(0, Dynamic("real"));
  for (const Case& c : cases) {
    character.changeCharacter(Dynamic(c.name));
    EXPECT_EQ(character.hasConfirmAnimation, c.confirm) << c.name;
    EXPECT_EQ(character.animation->exists("confirm"), c.confirm) << c.name;
    EXPECT_EQ(anim(character), "idle") << c.name;
  }
  // The game's own files: dad's confirm is his idle.
  character.changeCharacter(Dynamic("dad"));
  EXPECT_FALSE(character.hasConfirmAnimation);
  character.changeCharacter(Dynamic("gf"));
  EXPECT_TRUE(character.hasConfirmAnimation);
  ASSERT_TRUE(character.animation->getByName("confirm"));
  EXPECT_FALSE(character.animation->getByName("confirm")->looped);
}

TEST_F(MenuCharacters, MirrorOffsetAndScaleFromTheFile) {
  // A position of one number: x is taken and y falls back to 0.
  file("mirrored",
       "{\"image\": \"menu_bf\", \"scale\": 1, \"position\": [100], \"idle_anim\": \"bf menu idle\", "
       "\"flipX\": true}");
  // The flag is a string here and must not mirror.
  file("quoted",
       "{\"image\": \"menu_bf\", \"scale\": 1, \"position\": [0, 0], \"idle_anim\": \"bf menu idle\", "
       "\"flipX\": \"true\"}");
  file("half",
       "// a comment the lenient reader takes\n{image: 'menu_bf', scale: 0.5, position: [0, 0], "
       "idle_anim: 'bf menu idle', flipX: false,}");
  file("halfMoved", "{\"image\": \"menu_bf\", \"scale\": 0.5, \"position\": [7, -3], \"idle_anim\": \"bf menu idle\"}");
  MenuCharacter c(0, Dynamic("mirrored"));
  EXPECT_TRUE(c.flipX);
  EXPECT_EQ(c.offset->x, 100);
  EXPECT_EQ(c.offset->y, 0);
  // The width at scale 1, against which the halved sprite is measured; both use bf's sheet.
  const double fullWidth = c.getWidth();
  c.changeCharacter(Dynamic("quoted"));
  EXPECT_FALSE(c.flipX);
  c.changeCharacter(Dynamic("bf"));
  EXPECT_FALSE(c.flipX);
  EXPECT_EQ(c.scale->x, 1);
  // Kept to show at the end that no offset from the files in between remains.
  const double fullOffsetX = c.offset->x;

  c.changeCharacter(Dynamic("half"));
  EXPECT_EQ(c.scale->x, 0.5);
  EXPECT_EQ(c.scale->y, 0.5);
  // The width halves only if the hitbox is measured again after scaling.
  EXPECT_DOUBLE_EQ(c.getWidth(), fullWidth / 2);
  // The recentred offset is replaced by the file's.
  EXPECT_EQ(c.offset->x, 0);
  c.changeCharacter(Dynamic("halfMoved"));
  EXPECT_EQ(c.offset->x, 7);
  EXPECT_EQ(c.offset->y, -3);
  // Back to a character of scale 1: the size returns and the scale is reset first.
  c.changeCharacter(Dynamic("bf"));
  EXPECT_EQ(c.scale->x, 1);
  EXPECT_DOUBLE_EQ(c.getWidth(), fullWidth);
  EXPECT_EQ(c.offset->x, fullOffsetX);
}

TEST_F(MenuCharacters, EmptyNameHidesUntilTheNextCharacter) {
  // gf has a confirm animation, so the false further down shows that the empty name cleared it.
  MenuCharacter c(0, Dynamic("gf"));
  ASSERT_TRUE(c.hasConfirmAnimation);
  c.changeCharacter(Dynamic(""));
  EXPECT_FALSE(c.visible);
  EXPECT_FALSE(c.hasConfirmAnimation);
  EXPECT_EQ(c.character.toString(), "");
  c.changeCharacter(Dynamic("dad"));
  EXPECT_TRUE(c.visible);
  EXPECT_EQ(anim(c), "idle");
}

TEST_F(MenuCharacters, TheSameNameKeepsTheRunningAnimation) {
  MenuCharacter c(0, Dynamic("bf"));
  // Steps of 1/24 second match the idle rate of 24 frames a second, so the animation has surely
  // left frame 0.
  for (int i = 0; i < 5; ++i) c.update(1.0 / 24);
  const int frame = c.animation->curAnim()->curFrame();
  ASSERT_GT(frame, 0);
  // A mark that a reload would overwrite with the file's offset.
  c.offset->set(11, 12);
  c.changeCharacter(Dynamic("bf"));
  EXPECT_EQ(c.animation->curAnim()->curFrame(), frame);
  EXPECT_EQ(c.offset->x, 11);
}

TEST_F(MenuCharacters, MissingBrokenOrUnsafeFilesShowTheDefaultCharacter) {
  // Four ways to fail: text cut short, no sheet name, a list in place of an object, and a readable
  // file whose sheet does not exist. The first three fall back to the default's file; the last
  // hides the sprite.
  file("broken", "{\"image\": \"menu_bf\", ");
  file("noImage", "{\"idle_anim\": \"dad menu idle\"}");
  file("list", "[1, 2]");
  file("noSheet", "{\"image\": \"menu_nobody\", \"idle_anim\": \"x\"}");
  MenuCharacter c(0, Dynamic("dad"));
  for (const char* name : {"nobody", "broken", "noImage", "list", "../../../etc/passwd"}) {
    traces.clear();
    c.changeCharacter(Dynamic(name));
    EXPECT_EQ(c.character.toString(), name);
    EXPECT_TRUE(c.visible) << name;
    // The round began with dad, who has no confirm animation, so a true flag can only come from
    // bf's file.
    EXPECT_TRUE(c.hasConfirmAnimation) << name << ": bf's file";
    EXPECT_EQ(anim(c), "idle") << name;
    // A missing file is ordinary and goes to the default without a trace. The broken ones are
    // traced when read, and the climbing name when its path is checked.
    if (std::string(name) != "nobody") {
      EXPECT_FALSE(traces.empty()) << name;
    }
    c.changeCharacter(Dynamic("dad"));
  }
  // Asking again for a name shown through the default does not read anything.
  c.changeCharacter(Dynamic("nobody"));
  traces.clear();
  // This file would take the confirm animation away, so the flag staying true shows that it was
  // not read.
  file("nobody", "{\"image\": \"menu_dad\", \"idle_anim\": \"dad menu idle\"}");
  c.changeCharacter(Dynamic("nobody"));
  EXPECT_TRUE(c.hasConfirmAnimation);
  // A sheet that cannot be found hides the sprite rather than keep the last character.
  traces.clear();
  c.changeCharacter(Dynamic("noSheet"));
  EXPECT_FALSE(c.visible);
  EXPECT_FALSE(c.hasConfirmAnimation);
  EXPECT_TRUE(traced("menu_nobody"));
  c.changeCharacter(Dynamic("gf"));
  EXPECT_TRUE(c.visible);
}

TEST_F(MenuCharacters, ModFilesComeBeforeTheGamesOwn) {
  // dad's own file has no confirm of its own; the mod's dad wears bf's sheet, which has.
  const std::string modDad =
      "{\"image\": \"menu_bf\", \"scale\": 1, \"position\": [0, 0], \"idle_anim\": \"bf menu idle\", "
      "\"confirm_anim\": \"bf menu confirm\"}";
  struct Case {
    const char* folder;
    const char* currentMod;
  };
  // Once inside the current mod's folder, once directly under mods with no current mod.
  for (const Case& c : {Case{"mods/fixture", "fixture"}, Case{"mods", ""}}) {
    std::filesystem::create_directories(folder_ / c.folder / "images/menucharacters");
    std::ofstream(folder_ / c.folder / "images/menucharacters/dad.json") << modDad;
    backend::Mods::currentModDirectory = c.currentMod;
    MenuCharacter dad(0, Dynamic("dad"));
    EXPECT_TRUE(dad.hasConfirmAnimation) << c.folder;
    // Removed after each round so that the next finds only its own file, and the last check
    // reaches the game's.
    std::filesystem::remove(folder_ / c.folder / "images/menucharacters/dad.json");
  }
  MenuCharacter own(0, Dynamic("dad"));
  EXPECT_FALSE(own.hasConfirmAnimation);
}

TEST_F(MenuCharacters, ScriptsChooseTheDefaultCharacter) {
  const auto* cls = runtime::Registry::instance().findClass("objects.MenuCharacter");
  ASSERT_TRUE(cls);
  const runtime::Member* fallback = cls->findStatic("DEFAULT_CHARACTER");
  ASSERT_TRUE(fallback && fallback->set);
  // The default is static and outlives the test. The destructor puts it back even when a failed
  // ASSERT returns early.
  struct Restore {
    ~Restore() { MenuCharacter::DEFAULT_CHARACTER = "bf"; }
  } restore;

  // A static member has no object, hence the null first argument.
  fallback->set(nullptr, Dynamic("dad"));
  MenuCharacter c(0, Dynamic("nobody"));
  EXPECT_TRUE(c.visible);
  EXPECT_FALSE(c.hasConfirmAnimation) << "dad's file, not bf's";
  EXPECT_EQ(c.character.toString(), "nobody");

  // A default that leaves the characters' folder is not read, even when a file waits
  // there: nothing is shown.
  std::ofstream(folder_ / "outside.json") << "{\"image\": \"menu_bf\", \"idle_anim\": \"bf menu idle\"}";
  std::string climb;
  // More steps up than the folder is deep: the surplus stays at the root, so the path would lead
  // to the waiting file if it were followed.
  for (int i = 0; i < 40; ++i) climb += "../";
  fallback->set(nullptr, Dynamic(climb + (folder_ / "outside").relative_path().string()));
  traces.clear();
  // "someone" has no file and the default is refused, so findFile has nothing to read and returns
  // none.
  c.changeCharacter(Dynamic("someone"));
  EXPECT_FALSE(c.visible);
  EXPECT_TRUE(traced("default menu character"));
  // Names that have a file of their own do not need the default.
  c.changeCharacter(Dynamic("gf"));
  EXPECT_TRUE(c.visible);
  EXPECT_TRUE(c.hasConfirmAnimation);
}

TEST_F(MenuCharacters, ScriptsMakeAndChangeThemByName) {
  const auto* cls = runtime::Registry::instance().findClass("objects.MenuCharacter");
  ASSERT_TRUE(cls);
  const Dynamic args[] = {Dynamic(40.0), Dynamic("gf")};
  Dynamic made = cls->create(args);
  auto* c = made.as<MenuCharacter>();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->x, 40);
  EXPECT_TRUE(made.asObject()->getField("hasConfirmAnimation").truthy());
  // The empty name goes through the registered method and hides the sprite, as it does from C++.
  const Dynamic none[] = {Dynamic("")};
  made.call("changeCharacter", none);
  EXPECT_FALSE(c->visible);
  // Without an argument the registered default is null, which changeCharacter takes as "bf". The
  // same holds for the constructor called with no arguments below.
  made.call("changeCharacter", {});
  EXPECT_EQ(made.asObject()->getField("character").toString(), "bf");
  Dynamic empty = cls->create({});
  ASSERT_TRUE(empty.as<MenuCharacter>());
  EXPECT_EQ(empty.as<MenuCharacter>()->character.toString(), "bf");
  ASSERT_TRUE(cls->findStatic("DEFAULT_CHARACTER"));
  EXPECT_EQ(cls->findStatic("DEFAULT_CHARACTER")->get(nullptr).toString(), "bf");
}

}  // namespace
