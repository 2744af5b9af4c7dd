// The character editor on the headless backend, over the game's generated characters and
// a tiny character of the test's own in a mods folder.
#include "states/editors/CharacterEditorState.h"

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "lime/system/Clipboard.h"
#include "openfl/display/BitmapData.h"
#include "runtime/Json.h"
#include "states/editors/CharacterEditKit.h"
#include "states/editors/MasterEditorMenu.h"
#include "tests/support/MenuGame.h"
#include "tests/support/ScriptedFileDialog.h"

namespace {

namespace fs = std::filesystem;
using flixel::FlxG;
using runtime::Dynamic;
using states::editors::CharacterEditKit;
using states::editors::CharacterEditorState;

// Keys in another order than the editor saves them, a colour out of range, and one
// animation whose prefix the sheet lacks.
constexpr const char* kTiny = R"({
  "scale": 1,
  "sing_duration": 4,
  "animations": [
    {"anim": "idle", "name": "bf idle", "fps": 24, "loop": false, "indices": [], "offsets": [0, 0]},
    {"anim": "singLEFT", "name": "bf sing LEFT", "fps": 24, "loop": false, "indices": [], "offsets": [5, -3]},
    {"anim": "singUP", "name": "no such prefix", "fps": 24, "loop": false, "indices": [], "offsets": [1, 2]}
  ],
  "image": "characters/bf",
  "position": [10, 20],
  "camera_position": [30, -40],
  "healthicon": "bf",
  "flip_x": false,
  "no_antialiasing": false,
  "healthbar_colors": [300, -5, 128]
})";

// The fixture puts the editor on screen in a game folder whose mods hold one known character.
// SetUp has to write that character before open() runs, because the editor reads it while it is
// being created. The accessors below look up the current screen on each call.
class CharacterEditor : public states::testing::MenuGame {
 protected:
  void SetUp() override {
    MenuGame::SetUp();
    answeredFlashing();
    // A mods folder of the test's own, so what the editor saves stays here.
    fs::remove(folder_ / "mods");
    // If mods is a symbolic link, the remove above deletes the link and not its target, so the
    // folders made here belong to the test folder.
    fs::create_directories(folder_ / "mods" / "characters");
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before a test can open the editor on it.
    std::ofstream(folder_ / "mods" / "characters" / "tiny.json") << kTiny;
  }
  void open(const std::string& name, bool toSong = false) {
    start(runtime::make<CharacterEditorState>(name, toSong));
    seconds(1);  // the incoming wipe
  }
  CharacterEditorState* editor() { return screen<CharacterEditorState>(); }
  // Dereferences without a check, so call it while the editor is the current screen.
  objects::Character& ch() { return *editor()->character; }
  // Reads the character's own offset map, which the poses are drawn from. entryOffsets reads the
  // same animation's entry in the file data. They are two stores that a nudge must change
  // together, so tests compare both.
  std::string offsetOf(objects::Character& c, const std::string& anim) {
    return c.animOffsets->get(Dynamic(anim)).toString();
  }
  std::string entryOffsets(const std::string& anim) {
    // The lookup gives null for an unknown name, so pass a name that is in the list.
    return editor()->findAnimationByName(anim).asObject()->getField("offsets").toString();
  }
  std::vector<std::string> offsetLines() {
    std::vector<std::string> lines;
    for (int i = 0; i < editor()->dumbTexts->length(); ++i) lines.push_back(editor()->dumbTexts->member(i)->getText());
    return lines;
  }
  // Shift stays down across the tap, which turns an arrow's step of 1 into 10. The closing step
  // runs a frame with Shift up, so that the next tap counts as a plain one.
  void withShift(int key) {
    keyDown(SDLK_LSHIFT);
    tap(key);
    keyUp(SDLK_LSHIFT);
    step();
  }
  static std::string read(const fs::path& p) {
    // Binary mode keeps line ends as they are on disk, so the saved text can be compared byte for
    // byte. A file that cannot be opened reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(CharacterEditor, TheEditorsMenuOpensItOnBfAndEscapeGoesBackThere) {
  start(runtime::make<states::editors::MasterEditorMenu>());
  seconds(1);
  tap(SDLK_DOWN);
  tap(SDLK_RETURN);
  seconds(2);  // both wipes
  // Stops the test here if another screen is up, since the lines below dereference the editor.
  ASSERT_NE(editor(), nullptr);
  EXPECT_EQ(editor()->daAnim, "bf");
  EXPECT_FALSE(editor()->goToPlayState);
  EXPECT_TRUE(ch().isPlayer) << "a name beginning with bf is the player";
  EXPECT_TRUE(editor()->check_player->getChecked());
  EXPECT_EQ(editor()->textAnim->getText(), "idle");
  tap(SDLK_ESCAPE);
  seconds(1);
  EXPECT_EQ(screenName(), "states.editors.MasterEditorMenu");
  auto& music = FlxG::sound->music;
  ASSERT_TRUE(music && music->getSound());
  EXPECT_NE(music->getSound()->path().find("freakyMenu"), std::string::npos);
  EXPECT_TRUE(music->getPlaying());
  EXPECT_EQ(music->getVolume(), 1);
}

// The limits are compared exactly, so the zoom must be set to 3 and 0.1 themselves. Adding up
// frame steps would end near 0.1 but rarely on it.
TEST_F(CharacterEditor, ZoomStopsAtItsLimitsAndRResetsIt) {
  open("tiny");
  auto* camera = FlxG::camera();
  keyDown(SDLK_e);
  seconds(2);
  keyUp(SDLK_e);
  step();
  EXPECT_EQ(camera->getZoom(), 3);
  // Brings the zoom back from 3, so the Q hold below starts from 1.
  tap(SDLK_r);
  EXPECT_EQ(camera->getZoom(), 1);
  keyDown(SDLK_q);
  seconds(4);
  keyUp(SDLK_q);
  step();
  EXPECT_EQ(camera->getZoom(), 0.1);
}

TEST_F(CharacterEditor, CameraKeysCombineOneAxisEach) {
  struct Case {
    std::vector<int> keys;
    int dx, dy;
  };
  const Case cases[] = {
      {{SDLK_j, SDLK_i}, -1, -1}, {{SDLK_i, SDLK_k}, 0, -1}, {{SDLK_l}, 1, 0}, {{SDLK_j, SDLK_l}, -1, 0}};
  open("tiny");
  for (const Case& c : cases) {
    // Read again for each case, because the follow object stays where the case before left it.
    const double x = editor()->camFollow->x, y = editor()->camFollow->y;
    for (int k : c.keys) keyDown(k);
    step(30);
    for (int k : c.keys) keyUp(k);
    step();
    // Reduces a distance to its direction, with half a pixel either way counted as no movement, so
    // the test does not depend on the camera's speed.
    auto sign = [](double v) { return v > 0.5 ? 1 : v < -0.5 ? -1 : 0; };
    EXPECT_EQ(sign(editor()->camFollow->x - x), c.dx);
    EXPECT_EQ(sign(editor()->camFollow->y - y), c.dy);
  }
}

// The test character has three animations, at 0 to 2. W from 0 would give -1 and wraps to 2; S
// from 2 would give 3 and wraps to 0.
TEST_F(CharacterEditor, WAndSWrapOverTheAnimationsAndPlayThem) {
  open("tiny");
  tap(SDLK_w);
  EXPECT_EQ(editor()->curAnim, 2) << "W on the first selects the last";
  EXPECT_EQ(editor()->textAnim->getText(), "singUP (ERROR!)") << "a prefix the sheet lacks is marked";
  tap(SDLK_s);
  EXPECT_EQ(editor()->curAnim, 0) << "S on the last selects the first";
  EXPECT_EQ(editor()->textAnim->getText(), "idle");
}

TEST_F(CharacterEditor, ArrowsMoveTheOffsetOfCharacterGhostAndFileEntry) {
  open("tiny");
  tap(SDLK_s);  // singLEFT, at 5, -3
  // A sprite's offset is subtracted from its position when drawn, so moving the picture left
  // raises x: 5 + 10 = 15.
  withShift(SDLK_LEFT);
  EXPECT_EQ(entryOffsets("singLEFT"), "[15,-3]");
  EXPECT_EQ(offsetOf(ch(), "singLEFT"), "[15,-3]");
  EXPECT_EQ(offsetOf(*editor()->ghostChar, "singLEFT"), "[15,-3]");
  // Up adds 1 to y, -3 to -2, and Right takes 1 from x, 15 to 14.
  tap(SDLK_UP);
  tap(SDLK_RIGHT);
  EXPECT_EQ(entryOffsets("singLEFT"), "[14,-2]");
  EXPECT_EQ(ch().offset->x, 14) << "the pose shows the new offset at once";
  EXPECT_EQ(offsetLines()[1], "singLEFT: [14,-2]");
  // T sets the selected animation's offset to zero, in the file entry and on the ghost alike.
  tap(SDLK_t);
  EXPECT_EQ(entryOffsets("singLEFT"), "[0,0]");
  EXPECT_EQ(offsetOf(*editor()->ghostChar, "singLEFT"), "[0,0]");
}

TEST_F(CharacterEditor, TheOffsetListHasALinePerAnimation18PixelsApart) {
  open("tiny");
  const auto lines = offsetLines();
  ASSERT_EQ(lines, (std::vector<std::string>{"idle: [0,0]", "singLEFT: [5,-3]", "singUP: [1,2]"}));
  // The lines start at 20, so they stand at 20, 38 and 56.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(editor()->dumbTexts->member(i)->y, 20 + 18 * i);
}

TEST_F(CharacterEditor, WhileTypingNoKeyReachesTheEditor) {
  open("tiny");
  editor()->animationInputText->setHasFocus(true);
  const double zoom = FlxG::camera()->getZoom();
  tap(SDLK_ESCAPE);
  tap(SDLK_LEFT);
  keyDown(SDLK_e);
  step(20);
  keyUp(SDLK_e);
  // Leaves time for a screen change to finish. Without the wait, the check below could pass while
  // an Escape that got through was still fading out.
  seconds(1);
  EXPECT_EQ(screenName(), "states.editors.CharacterEditorState");
  EXPECT_EQ(entryOffsets("idle"), "[0,0]");
  EXPECT_EQ(FlxG::camera()->getZoom(), zoom);
  tap(SDLK_RETURN);
  EXPECT_FALSE(editor()->animationInputText->getHasFocus()) << "Enter ends the typing";
  // The same key that did nothing above now moves idle's offset from 0 to 1, so the focus was what
  // held it back.
  tap(SDLK_LEFT);
  EXPECT_EQ(entryOffsets("idle"), "[1,0]");
}

TEST_F(CharacterEditor, AnOpenCharacterListHoldsTheKeysButTheGhostFollows) {
  open("tiny");
  editor()->charDropDown->setOpen(true);
  // Moves the character but not the ghost, so the two can agree again only if the frame's update
  // still copies the position.
  ch().x += 50;
  tap(SDLK_ESCAPE);
  EXPECT_EQ(screenName(), "states.editors.CharacterEditorState");
  EXPECT_EQ(editor()->ghostChar->x, ch().x);
}

TEST_F(CharacterEditor, LoadingPlacesTheCharacterAndItsMarker) {
  open("tiny");
  // The file's x of 10, plus OFFSET_X of 300, plus a further 100 for this character: 410. The y of
  // 20 is taken as it is.
  EXPECT_EQ(ch().x, 10 + 300 + 100);
  EXPECT_EQ(ch().y, 20);
  auto mid = ch().getMidpoint();
  auto* pointer = editor()->cameraFollowPointer.get();
  EXPECT_EQ(pointer->getWidth(), 40);
  // The marker is 40 wide, so 20 more than its corner is its centre. The file's camera x of 30 is
  // added for an opponent, giving 180 right of the midpoint. For a player it is subtracted, giving
  // 130 left.
  EXPECT_DOUBLE_EQ(pointer->x + 20, mid->x + 150 + 30) << "an opponent's camera point lies right of it";
  EXPECT_DOUBLE_EQ(pointer->y + 20, mid->y - 100 - 40);
  editor()->togglePlayable();
  EXPECT_DOUBLE_EQ(pointer->x + 20, mid->x - 100 - 30) << "a player's lies left of it";
}

TEST_F(CharacterEditor, AHealthColourOutOfRangeIsClampedOnTheBar) {
  open("tiny");
  // 300 is cut to 255 (FF), -5 is raised to 0, and 128 is 80 in hex. Only the drawn colour is
  // limited: the character's list keeps 300 and -5, and a save writes them back.
  EXPECT_EQ(editor()->healthBar->leftBar->getColor(), 0xFF0080);
  EXPECT_EQ(editor()->healthBar->rightBar->getColor(), 0xFF0080);
  editor()->healthColorStepperG->setValue(37.5);
  // Sends the stepper's change event by hand, the path on which the editor copies a stepper's
  // value into the character.
  editor()->getEvent("change_numeric_stepper", editor()->healthColorStepperG.get(), Dynamic(37.5), Dynamic());
  EXPECT_EQ(ch().healthColorArray->at(1), Dynamic(38)) << "rounded half up";
}

TEST_F(CharacterEditor, GetIconColorTakesTheIconsCommonestColourButBlack) {
  open("tiny");
  auto icon = runtime::make<openfl::display::BitmapData>(4, 2, true, 0);
  for (int x = 0; x < 4; ++x) icon->setPixel32(x, 0, 0xFF000000);  // the outline
  // Black covers four pixels and this colour two, yet this one must win, since black is not
  // counted. Red has one pixel, and the last pixel stays transparent.
  icon->setPixel32(0, 1, 0xFF336699);
  icon->setPixel32(1, 1, 0xFF336699);
  icon->setPixel32(2, 1, 0xFFFF0000);
  editor()->leHealthIcon->loadGraphic(Dynamic(icon.get()));
  editor()->getIconColor();
  // The channels of 336699 in decimal: 33 is 51, 66 is 102 and 99 is 153.
  EXPECT_EQ(ch().healthColorArray->toString(), "[51,102,153]");
  EXPECT_EQ(editor()->healthColorStepperB->getValue(), 153);
  EXPECT_EQ(editor()->healthBar->leftBar->getColor(), 0x336699);
  // Pixels that cannot be read any more leave the colour as it is.
  icon->dispose();
  editor()->getIconColor();
  EXPECT_EQ(ch().healthColorArray->toString(), "[51,102,153]");
}

TEST_F(CharacterEditor, TheCharacterListOffersEachNameOnceModsFirst) {
  // Shares its name with a character the game has already, so the list would show dad twice if the
  // folders were simply joined.
  std::ofstream(folder_ / "mods" / "characters" / "dad.json") << kTiny;
  // A folder with a .json name, and below it a file whose extension is in capitals. Neither may
  // appear in the list.
  fs::create_directories(folder_ / "mods" / "characters" / "folder.json");
  std::ofstream(folder_ / "mods" / "characters" / "LOUD.JSON") << kTiny;
  open("tiny");
  const auto& names = editor()->characterList->items;
  EXPECT_EQ(std::count(names.begin(), names.end(), "dad"), 1);
  EXPECT_LT(std::find(names.begin(), names.end(), "dad") - names.begin(),
            std::find(names.begin(), names.end(), "bf") - names.begin())
      << "the mods folder's listing comes first";
  EXPECT_EQ(std::count(names.begin(), names.end(), "folder"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "LOUD"), 0);
  EXPECT_EQ(editor()->charDropDown->getSelectedLabel(), "tiny");
}

TEST_F(CharacterEditor, PicksOutsideTheListsChangeNothing) {
  open("tiny");
  // A pick arrives as the text of a list index, so 99 lies past the end and -1 before the start.
  editor()->selectCharacter("99");
  editor()->selectCharacter("-1");
  EXPECT_EQ(editor()->daAnim, "tiny");
  editor()->animationInputText->setInputText("kept");
  editor()->selectAnimation("7");
  EXPECT_EQ(editor()->animationInputText->getText(), "kept");
  editor()->selectGhostAnimation("9");
  EXPECT_FALSE(editor()->ghostChar->visible);
  EXPECT_EQ(ch().getAlpha(), 1);
  // The ghost's list has one more entry in front than the animation list, so 2 means the animation
  // at index 1, singLEFT. A valid pick shows the ghost and dims the character to 0.85; one outside
  // the list hides the ghost and leaves the character opaque.
  editor()->selectGhostAnimation("2");
  EXPECT_TRUE(editor()->ghostChar->visible);
  EXPECT_EQ(editor()->ghostChar->animation->getName(), "singLEFT");
  EXPECT_EQ(ch().getAlpha(), 0.85);
}

TEST_F(CharacterEditor, SelectingAnAnimationFillsThePage) {
  open("tiny");
  // The file gives singLEFT no indices, so some are put into the live entry. The page must show
  // them in the same order, joined by commas without spaces.
  ch().animationsArray.as<runtime::ArrayBase>()->at(1).asObject()->setField("indices",
                                                                            runtime::Json::parse("[3, 1, 4]"));
  editor()->selectAnimation("1");
  EXPECT_EQ(editor()->animationInputText->getText(), "singLEFT");
  EXPECT_EQ(editor()->animationNameInputText->getText(), "bf sing LEFT");
  EXPECT_EQ(editor()->animationIndicesInputText->getText(), "3,1,4");
  EXPECT_EQ(editor()->animationNameFramerate->getValue(), 24);
}

TEST_F(CharacterEditor, AddUpdateAndRemoveKeepTheListAndOffsetsInStep) {
  open("tiny");
  auto* e = editor();
  // A new animation: offset 0, 0 stored, appended, traced.
  e->animationInputText->setInputText("hey");
  e->animationNameInputText->setInputText("bf hey");
  // Rounded half up when the entry is built, so the record below holds 24.
  e->animationNameFramerate->setValue(23.5);
  e->addOrUpdateAnimation();
  EXPECT_EQ(offsetOf(ch(), "hey"), "[0,0]");
  // Compares the record as text, so the order of its keys counts as well as their values.
  EXPECT_EQ(runtime::Json::stringify(e->findAnimationByName("hey")),
            R"({"offsets":[0,0],"indices":[],"fps":24,"anim":"hey","loop":false,"name":"bf hey"})");
  EXPECT_TRUE(traced("Added/Updated animation: hey"));
  EXPECT_EQ(e->animationDropDown->length(), 4);
  // An update keeps the offsets and moves the entry to the end.
  e->animationInputText->setInputText("singLEFT");
  e->animationNameInputText->setInputText("bf sing RIGHT");
  // The space after the comma is ignored, and the two indices give the animation its two frames.
  e->animationIndicesInputText->setInputText("1, 2");
  e->addOrUpdateAnimation();
  auto* list = ch().animationsArray.as<runtime::ArrayBase>();
  // Still four: the old singLEFT entry is taken out before the new one is appended at index 3.
  ASSERT_EQ(list->length(), 4);
  EXPECT_EQ(backend::Records::text(list->at(3), "anim"), "singLEFT");
  EXPECT_EQ(entryOffsets("singLEFT"), "[5,-3]");
  EXPECT_EQ(offsetOf(ch(), "singLEFT"), "[5,-3]");
  EXPECT_EQ(ch().animation->getByName("singLEFT")->numFrames(), 2);
  // Removing the animation that plays starts the first one left.
  ch().playAnim("hey", true);
  e->animationInputText->setInputText("hey");
  e->removeAnimation();
  EXPECT_EQ(e->findAnimationByName("hey"), Dynamic());
  EXPECT_FALSE(ch().animOffsets->exists(Dynamic("hey")));
  EXPECT_EQ(ch().animation->getName(), "idle");
  EXPECT_TRUE(traced("Removed animation: hey"));
}

// The sheet does have the prefixes of idle and singLEFT, so their marks here come from the missing
// frames. The keys must go on working when there is nothing to draw.
TEST_F(CharacterEditor, AnImageWithNoFramesLeavesEveryAnimationMarked) {
  open("tiny");
  editor()->imageInputText->setInputText("characters/nothing-here");
  editor()->reloadImage();
  step();
  EXPECT_EQ(ch().getFrames(), nullptr);
  EXPECT_EQ(editor()->textAnim->getText(), "idle (ERROR!)");
  tap(SDLK_SPACE);  // still answers
  tap(SDLK_s);
  EXPECT_EQ(editor()->textAnim->getText(), "singLEFT (ERROR!)");
}

TEST_F(CharacterEditor, TheTemplateReplacesTheFileButNotTheName) {
  open("tiny");
  editor()->loadTemplate();
  EXPECT_EQ(editor()->imageInputText->getText(), "characters/BIGWIG_BARON");
  EXPECT_EQ(editor()->healthIconInputText->getText(), "face");
  EXPECT_EQ(editor()->singDurationStepper->getValue(), 6.1);
  EXPECT_EQ(ch().healthColorArray->toString(), "[161,161,161]");
  EXPECT_EQ(ch().animationsArray.as<runtime::ArrayBase>()->length(), 5);
  EXPECT_EQ(offsetLines().size(), 5u);
  EXPECT_EQ(editor()->daAnim, "tiny");
  EXPECT_EQ(editor()->charDropDown->getSelectedLabel(), "tiny");
}

TEST_F(CharacterEditor, TheBackdropSwitchesSetsAndFollowsTheSide) {
  open("tiny");
  EXPECT_EQ(editor()->changeBGbutton->getText(), "Pixel BG");
  EXPECT_EQ(editor()->bgLayer->length(), 2);
  EXPECT_EQ(editor()->bgLayer->member(0)->x, -300);
  editor()->togglePlayable();
  EXPECT_EQ(editor()->bgLayer->member(0)->x, -970);
  // Setting the flag changes nothing by itself; the reload rebuilds the backdrop from it.
  editor()->onPixelBG = true;
  editor()->reloadBGs();
  EXPECT_EQ(editor()->changeBGbutton->getText(), "Regular BG");
  // Four and not six, because the reload drops the regular set's two sprites first. The positions
  // below are those of the player's side, as the toggle above still holds.
  ASSERT_EQ(editor()->bgLayer->length(), 4);
  EXPECT_EQ(editor()->bgLayer->member(0)->x, -435);
  EXPECT_EQ(editor()->bgLayer->member(0)->y, -220);
}

TEST_F(CharacterEditor, TheSavedFileIsTheCharacterInItsOwnKeyOrder) {
  openfl::testing::ScriptedFileDialog user;
  const fs::path target = folder_ / "saved.json";
  // The dialog's answer is prepared before the save asks for it.
  user.choose(target.string());
  open("tiny");
  withShift(SDLK_LEFT);        // idle to 10, 0
  editor()->togglePlayable();  // drawn flipped, but the file's own flip stays off
  editor()->saveCharacter();
  ASSERT_EQ(user.requests().size(), 1u);
  EXPECT_EQ(user.requests()[0].defaultName, "tiny.json");
  // Gives the chosen path time to arrive and the file to be written. The exchange then holds no
  // file, which marks the save as finished.
  step(2);
  EXPECT_EQ(editor()->fileExchange().file(), nullptr);
  // The save has a key order of its own: scale opens the input but closes the output. Idle's x is
  // the one value that differs, 0 to 10. Indents are tabs, and no line break follows the last
  // brace.
  EXPECT_EQ(
      read(target),
      "{\n\t\"animations\": [\n"
      "\t\t{\n\t\t\t\"anim\": \"idle\",\n\t\t\t\"name\": \"bf idle\",\n\t\t\t\"fps\": 24,\n\t\t\t\"loop\": false,\n"
      "\t\t\t\"indices\": [],\n\t\t\t\"offsets\": [\n\t\t\t\t10,\n\t\t\t\t0\n\t\t\t]\n\t\t},\n"
      "\t\t{\n\t\t\t\"anim\": \"singLEFT\",\n\t\t\t\"name\": \"bf sing LEFT\",\n\t\t\t\"fps\": 24,\n"
      "\t\t\t\"loop\": false,\n\t\t\t\"indices\": [],\n\t\t\t\"offsets\": [\n\t\t\t\t5,\n\t\t\t\t-3\n\t\t\t]\n\t\t},\n"
      "\t\t{\n\t\t\t\"anim\": \"singUP\",\n\t\t\t\"name\": \"no such prefix\",\n\t\t\t\"fps\": 24,\n"
      "\t\t\t\"loop\": false,\n\t\t\t\"indices\": [],\n\t\t\t\"offsets\": [\n\t\t\t\t1,\n\t\t\t\t2\n\t\t\t]\n\t\t}\n"
      "\t],\n\t\"no_antialiasing\": false,\n\t\"image\": \"characters/bf\",\n"
      "\t\"position\": [\n\t\t10,\n\t\t20\n\t],\n\t\"healthicon\": \"bf\",\n\t\"flip_x\": false,\n"
      "\t\"healthbar_colors\": [\n\t\t300,\n\t\t-5,\n\t\t128\n\t],\n"
      "\t\"camera_position\": [\n\t\t30,\n\t\t-40\n\t],\n\t\"sing_duration\": 4,\n\t\"scale\": 1\n}");
}

TEST_F(CharacterEditor, ASavedOffsetIsWhatTheGameThenPlays) {
  openfl::testing::ScriptedFileDialog user;
  const fs::path target = folder_ / "mods" / "characters" / "tiny.json";
  // Saves over the file the character was loaded from, so the new character built below reads the
  // edited offset, -3 - 1 = -4.
  user.choose(target.string());
  open("tiny");
  tap(SDLK_s);
  tap(SDLK_DOWN);
  editor()->saveCharacter();
  step(2);
  objects::Character reread(0, 0, "tiny");
  EXPECT_EQ(reread.animOffsets->get(Dynamic("singLEFT")).toString(), "[5,-4]");
}

TEST_F(CharacterEditor, ACancelledSaveWritesNothing) {
  openfl::testing::ScriptedFileDialog user;
  user.cancel();
  open("tiny");
  editor()->saveCharacter();
  step(2);
  EXPECT_EQ(editor()->fileExchange().file(), nullptr);
  EXPECT_EQ(read(folder_ / "mods" / "characters" / "tiny.json"), kTiny);
}

TEST_F(CharacterEditor, FromASongEscapeStartsTheSongAgain) {
  open("tiny", true);
  tap(SDLK_ESCAPE);
  // Checked straight after Escape, before the wipe ends: the pointer is hidden as the editor
  // leaves, not by the song's screen.
  EXPECT_FALSE(FlxG::mouse->getVisible());
  seconds(1);
  EXPECT_EQ(screenName(), "states.PlayState");
}

TEST(CharacterEditKit, IndicesAreReadOnlyFromAListWithAComma) {
  // Text without a comma gives no frames, so a single frame has to be written "5,". Numbers are
  // read from the front of each piece: "3px" gives 3 and "0x10" gives 16. Pieces that are
  // negative, empty or not numbers are dropped.
  const std::pair<const char*, std::vector<int>> cases[] = {
      {"0,1,2,3", {0, 1, 2, 3}}, {"5", {}},         {"5,", {5}},  {"  1, 2 ", {1, 2}}, {"-1,2", {2}}, {"", {}},
      {"0x10,1", {16, 1}},       {"3px,4", {3, 4}}, {"a,1", {1}},
  };
  for (const auto& [text, frames] : cases) EXPECT_EQ(CharacterEditKit::parseIndices(text), frames) << text;
}

TEST(CharacterEditKit, ClipboardPastesDropLineBreaksAndATrailingV) {
  EXPECT_EQ(CharacterEditKit::clipboardAdd("ab", "x\ny\n"), "abxy");
  // The prefix loses its last letter when that is a v in either case: "Ctrl+V" becomes "Ctrl+"
  // before the paste is added.
  EXPECT_EQ(CharacterEditKit::clipboardAdd("Ctrl+V", "paste"), "Ctrl+paste");
  EXPECT_EQ(CharacterEditKit::clipboardAdd("", ""), "");
  // The call below reads the clipboard itself, so its content is set first. The prefix "v" is
  // still dropped, which leaves an empty string.
  lime::system::Clipboard::setText("");
  EXPECT_EQ(CharacterEditorState::ClipboardAdd("v"), "") << "an empty clipboard adds nothing";
}

TEST(CharacterEditKit, ChannelsAreRoundedHalfUpAndClamped) {
  // The result is alpha FF followed by FF, 00 and 80. The literal does not fit a signed int, so it
  // is cast to the negative number with the same bits.
  EXPECT_EQ(CharacterEditKit::opaque(300, -5, 128), int(0xFFFF0080));
  EXPECT_EQ(CharacterEditKit::roundHalfUp(37.5), 38);
  EXPECT_EQ(CharacterEditKit::roundHalfUp(37.4), 37);
}

}  // namespace
