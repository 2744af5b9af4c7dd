/*
 * Builds the pause menu back to front: dimmer, backdrop, song characters, information box, then
 * the rows. The constructor fills the label and picture lists first, since regenMenu makes one row
 * per label and takes its picture by the same index. Each piece is placed at its resting position
 * and then handed to slideIn, which starts it off-screen. Moving the selection only swaps row
 * pictures, matched through each row's ID.
 */
#include "substates/MurklePauseSubState.h"

#include <algorithm>
#include <cctype>

#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/FlxEase.h"
#include "runtime/ClassBuilder.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace substates {

using flixel::FlxG;
using flixel::tweens::FlxEase;
using runtime::Dynamic;
using states::MenuKit;
using states::PlayState;

// Static, so a key set by a script holds for later pauses too. The constructor hands it to the
// pause track, so it has to be set before the menu opens.
Dynamic MurklePauseSubState::songName = Dynamic("");

namespace {

const char* const kFolder = "murkleMenus/pause/";
const char* const kFont = "komikah.ttf";

}  // namespace

// The x on entry is taken as the resting place, so position the object first and do not call this
// again in mid-slide. From "L" an object 200 wide resting at 55 starts at -200 and ends at 55. A
// null object is ignored.
void MurklePauseSubState::tweenPoop(flixel::FlxSprite* object, const std::string& side, double time) {
  if (!object) return;
  const double x = object->x;
  if (side == "L")
    object->x = -object->getWidth();
  else if (side == "R")
    object->x = FlxG::width;
  object->visible = true;
  MenuKit::tween(object, {{"x", x}}, time, FlxEase::expoOut);
}

// With tweenMenuContents off the object simply stays where it was placed, visible as before.
void MurklePauseSubState::slideIn(flixel::FlxSprite* object, const char* side, double time) {
  if (!tweenMenuContents) return;
  object->visible = false;
  tweenPoop(object, side, time);
}

MurklePauseSubState::MurklePauseSubState(double, double) {
  // The three lists run in parallel: index 1 is the restart label, its plain picture and its
  // highlighted one. Change them together.
  menuItemsOG->items = {"Resume", "Restart Song", "Exit to menu"};
  unselectButts->items = {"resume", "restart", "exit"};
  selectButts->items = {"resume selected", "restart selected", "exit selected"};
  menuItems = menuItemsOG;
  fillDifficulties();
  startPauseTrack(songName);

  auto dim = addDimmer();
  auto bg = MenuKit::fullScreen(std::string(kFolder) + "bg");
  slideIn(bg.get(), "L", tweenPoopTime);
  add(bg.get());

  // Lower-casing makes the song match whatever its case. Songs not named here get no characters;
  // for the first pair the second picture takes 1.2 seconds against 1.
  const std::string song = runtime::StringTools::lower(backend::Records::text(PlayState::SONG, "song"));
  std::vector<std::pair<const char*, double>> characters;
  if (song == "gribble jig")
    characters = {{"quelby", tweenPoopTime}, {"flimbo", tweenPoopTime + 0.2}};
  else if (song == "plushmire")
    characters = {{"jolly bloke", tweenPoopTime}};
  for (const auto& [picture, time] : characters) {
    auto character = MenuKit::fullScreen(std::string(kFolder) + picture);
    slideIn(character.get(), "R", time);
    add(character.get());
  }

  PlayState* game = PlayState::instance;
  const bool practice = game && game->practiceMode;
  // The limit of 5 is exactly the box picture and the four text lines, so another line needs a
  // higher limit.
  infoBoxStuff = runtime::make<flixel::group::FlxSpriteGroup>(0, 0, 5);
  infoBoxStuff->add(MenuKit::fullScreen(std::string(kFolder) + "info box").get());
  // With practice on, four lines stand at 25, 57, 89 and 121. Otherwise the three visible ones
  // start lower, at 40, 72 and 104.
  const double baseY = practice ? 25 : 40;
  const std::string lines[] = {backend::Records::text(PlayState::SONG, "song"), "NORMAL",
                               "Blueballed: " + std::to_string(PlayState::deathCounter), "PRACTICE MODE"};
  for (int i = 0; i < 4; ++i) {
    auto text = runtime::make<flixel::text::FlxText>(20, baseY + 32 * i, 0, lines[i], 26);
    text->scrollFactor->set(0, 0);
    text->setFormat(backend::Paths::font(kFont), 26, static_cast<int>(0xFFFFFFFF), "left",
                    flixel::text::FlxTextBorderStyle::OUTLINE, 0xFFF61866);
    text->updateHitbox();
    text->x = 55;
    if (i == 3) practiceText = text;
    infoBoxStuff->add(text.get());
  }
  practiceText->visible = practice;
  // With three rows this takes 0.15 * 4 + 0.15 + 1 = 1.75 seconds, longer than the slowest row.
  slideIn(infoBoxStuff.get(), "L", tweenPoopModifier2 * (menuItems->length() + 1) + tweenPoopModifier1 + tweenPoopTime);
  // Sliding in shows the whole group; the practice line stays as practice mode says.
  practiceText->visible = practice;
  add(infoBoxStuff.get());

  MenuKit::tween(dim.get(), {{"alpha", 0.6}}, 0.4, FlxEase::quartInOut);
  addRowsAndMessage(kFont);
  // Runs after addRowsAndMessage because it uses the row group and the message sprites. Called
  // from a constructor, it is this class's version that runs, even for a subclass that overrides
  // it.
  regenMenu();
  onTopCamera();
}

// With three pictures, row 3 is drawn as "exit"; an empty list falls back to "resume".
std::string MurklePauseSubState::rowPicture(const StringList& list, int i) const {
  if (i >= 0 && i < list.length()) return std::string(kFolder) + list.items[i];
  // A script may list more rows than there are pictures: the row stays, drawn as the
  // last picture there is.
  runtime::trace("the pause menu has no picture for row " + std::to_string(i));
  return list.items.empty() ? std::string(kFolder) + "resume" : std::string(kFolder) + list.items.back();
}

void MurklePauseSubState::regenMenu() {
  while (grpMenuShit->length() > 0) {
    // This reference keeps the row alive between its removal from the group and destroy(). The
    // true passed to remove shortens the group, without which the loop would not end.
    runtime::Ref<flixel::FlxSprite> row(grpMenuShit->member(0));
    if (!row) break;
    row->kill();
    grpMenuShit->remove(row.get(), true);
    row->destroy();
  }
  const int count = menuItems->length();
  for (int i = 0; i < count; ++i) {
    auto row = MenuKit::screenWide(rowPicture(*unselectButts, i));
    row->ID = i;
    grpMenuShit->add(row.get());
    // Upper rows take longer: for three rows 1.6, 1.45 and 1.3 seconds, so the lowest arrives
    // first.
    slideIn(row.get(), "L", tweenPoopModifier2 * (count - i) + tweenPoopModifier1 + tweenPoopTime);
  }
  // The new list may be shorter than the old one, so the selection returns to the top, and a
  // change of 0 draws the highlight.
  curSelected = 0;
  changeSelection(0);
}

// Wraps the index first, then sets the picture of each row, so no record of the previous selection
// is needed. It also hides the missing-song message.
void MurklePauseSubState::changeSelection(int change) {
  wrapSelection(change);
  grpMenuShit->forEachOf([&](flixel::FlxSprite* row) {
    MenuKit::show(*row, rowPicture(row->ID == curSelected ? *selectButts : *unselectButts, row->ID));
  });
  missingText->visible = false;
  missingTextBG->visible = false;
}

}  // namespace substates

namespace substates {
// The menu's module keeps its slide-in as a function of its own, as scripts name it.
struct MurklePauseSubStateFields {};
}  // namespace substates

VORTA_REGISTER(substates::MurklePauseSubState, "substates.MurklePauseSubState", backend::MusicBeatSubstate) {
  using substates::MurklePauseSubState;
  b.ctor<double, double>();
  substates::PauseMenu::bind(b);
  b.field("unselectButts", &MurklePauseSubState::unselectButts)
      .field("selectButts", &MurklePauseSubState::selectButts)
      .field("infoBoxStuff", &MurklePauseSubState::infoBoxStuff)
      .field("tweenMenuContents", &MurklePauseSubState::tweenMenuContents)
      .field("tweenPoopTime", &MurklePauseSubState::tweenPoopTime)
      .field("tweenPoopModifier1", &MurklePauseSubState::tweenPoopModifier1)
      .field("tweenPoopModifier2", &MurklePauseSubState::tweenPoopModifier2)
      .method("tweenPoop", [](MurklePauseSubState&, flixel::FlxSprite* object, std::string side, double time) {
        MurklePauseSubState::tweenPoop(object, side, time);
      });
}

// The empty struct serves only as a name to hang the function on, so scripts reach the same
// slide-in without a menu instance.
VORTA_REGISTER_STATIC(substates::MurklePauseSubStateFields,
                      "substates._MurklePauseSubState.MurklePauseSubState_Fields_") {
  b.staticMethod("tweenPoop", [](flixel::FlxSprite* object, std::string side, double time) {
    substates::MurklePauseSubState::tweenPoop(object, side, time);
  });
}
