/*
 * Builds the generic menu's rows and corner texts on top of the shared menu logic. The constructor
 * picks the rows from the mode and the difficulty list, and regenMenu turns whichever list
 * menuItems points at into sprites. changeSelection then places and dims those sprites around the
 * highlight. The shared code calls the last two again whenever the list is swapped or the player
 * moves.
 */
#include "substates/PauseSubState.h"

#include <algorithm>
#include <cctype>

#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/tweens/FlxEase.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace substates {

using flixel::FlxG;
using flixel::tweens::FlxEase;
using runtime::Dynamic;
using states::MenuKit;
using states::PlayState;

Dynamic PauseSubState::songName = Dynamic("");

namespace {

const char* const kFont = "vcr.ttf";

// A corner text, right-aligned to the screen.
runtime::Ref<flixel::text::FlxText> cornerText(const std::string& text, double y, double alpha) {
  auto t = runtime::make<flixel::text::FlxText>(20, y, 0, text, 32);
  t->scrollFactor->set(0, 0);
  t->setFormat(backend::Paths::font(kFont), 32);
  t->updateHitbox();
  // The width is known only once the font is set. On a 1280-pixel screen a 200-pixel text lands at
  // x 1060 and ends 20 pixels from the edge.
  t->x = FlxG::width - (t->getWidth() + 20);
  t->setAlpha(alpha);
  return t;
}

}  // namespace

PauseSubState::PauseSubState(double, double) {
  menuItemsOG->items = {"Resume", "Restart Song", "Change Difficulty", "Options", "Exit to menu"};
  auto& og = menuItemsOG->items;
  // With fewer than two difficulties there is nothing to change to.
  if (!backend::Difficulty::list || backend::Difficulty::list->length() < 2)
    og.erase(std::find(og.begin(), og.end(), "Change Difficulty"));
  // The test rows go in after Resume and Restart Song. Once the song has started, n is 1 and they
  // take indices 2 to 6; during the countdown there is no Skip Time, n stays 0 and End Song moves
  // up to index 3.
  if (PlayState::chartingMode) {
    og.insert(og.begin() + 2, "Leave Charting Mode");
    int n = 0;
    if (PlayState::instance && !PlayState::instance->startingSong) {
      og.insert(og.begin() + 3, "Skip Time");
      n = 1;
    }
    og.insert(og.begin() + 3 + n, "End Song");
    og.insert(og.begin() + 4 + n, "Toggle Practice Mode");
    og.insert(og.begin() + 5 + n, "Toggle Botplay");
  }
  // Both names now share one list object, so going back from the difficulties only has to point
  // menuItems here again.
  menuItems = menuItemsOG;
  fillDifficulties();
  startPauseTrack(songName);

  auto bg = addDimmer();
  PlayState* game = PlayState::instance;
  std::string difficulty = backend::Difficulty::getString(PlayState::storyDifficulty).value_or("");
  // The unsigned char parameter matters: toupper is undefined for negative values, which bytes of
  // non-ASCII names can be.
  std::transform(difficulty.begin(), difficulty.end(), difficulty.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  auto title = cornerText(backend::Records::text(PlayState::SONG, "song"), 15, 0);
  auto level = cornerText(difficulty, 47, 0);
  auto deaths = cornerText("Blueballed: " + std::to_string(PlayState::deathCounter), 79, 0);
  practiceText = cornerText("PRACTICE MODE", 116, 1);
  practiceText->visible = game && game->practiceMode;
  auto charting = cornerText("CHARTING MODE", 0, 1);
  // Placed at the bottom after creation, because its own height is part of the sum.
  charting->y = FlxG::height - (charting->getHeight() + 20);
  charting->visible = PlayState::chartingMode;
  for (auto* t : {title.get(), level.get(), deaths.get(), practiceText.get(), charting.get()}) add(t);

  // The dimmer and the three song texts start at alpha 0; the texts also sink five pixels, the
  // title from 15 to 20. The practice and charting labels are not animated.
  MenuKit::tween(bg.get(), {{"alpha", 0.6}}, 0.4, FlxEase::quartInOut);
  MenuKit::tween(title.get(), {{"alpha", 1}, {"y", 20}}, 0.4, FlxEase::quartInOut, {}, 0.3);
  MenuKit::tween(level.get(), {{"alpha", 1}, {"y", level->y + 5}}, 0.4, FlxEase::quartInOut, {}, 0.5);
  MenuKit::tween(deaths.get(), {{"alpha", 1}, {"y", deaths->y + 5}}, 0.4, FlxEase::quartInOut, {}, 0.7);

  // The message sprites and the group must exist before regenMenu uses them.
  addRowsAndMessage(kFont);
  regenMenu();
  onTopCamera();
}

void PauseSubState::regenMenu() {
  while (grpMenuShit->length() > 0) {
    runtime::Ref<flixel::FlxSprite> row(grpMenuShit->member(0));
    if (!row) break;
    row->kill();
    // The true flag closes the gap, so the next row becomes member 0 and the loop ends. The local
    // reference keeps the row alive until destroy has run.
    grpMenuShit->remove(row.get(), true);
    row->destroy();
  }
  for (int i = 0; i < menuItems->length(); ++i) {
    const std::string& item = menuItems->items[i];
    auto row = runtime::make<objects::Alphabet>(90, 320, item, true);
    row->isMenuItem = true;
    row->targetY = i;
    grpMenuShit->add(row.get());
    if (item == "Skip Time") {
      skipTimeText = runtime::make<flixel::text::FlxText>(0, 0, 0, "", 64);
      skipTimeText->setFormat(backend::Paths::font(kFont), 64, static_cast<int>(0xFFFFFFFF), "center",
                              flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
      skipTimeText->setBorderSize(2);
      skipTimeText->scrollFactor->set(0, 0);
      // Set before the two calls below, since placing the text needs the row it follows.
      skipTimeTracker = row;
      add(skipTimeText.get());
      updateSkipTextStuff();
      updateSkipTimeText();
    }
  }
  curSelected = 0;
  // A change of 0 still applies the alphas and offsets to the new rows.
  changeSelection(0);
}

void PauseSubState::changeSelection(int change) {
  wrapSelection(change);
  int k = 0;
  grpMenuShit->forEachOf([&](flixel::FlxSprite* sprite) {
    auto* row = dynamic_cast<objects::Alphabet*>(sprite);
    if (!row) return;
    // Offsets are relative to the highlight: with five rows and the third selected they are -2,
    // -1, 0, 1 and 2. The row at 0 is the highlighted one.
    row->targetY = k++ - curSelected;
    row->setAlpha(0.6);
    if (row->targetY != 0) return;
    row->setAlpha(1);
    if (row == skipTimeTracker.get()) {
      // Coming back to this row starts again from the song's position, dropping a time chosen
      // earlier but not accepted.
      curTime = std::max(0.0, backend::Conductor::songPosition);
      updateSkipTimeText();
    }
  });
  // A chart error stays up until the next move or rebuild.
  missingText->visible = false;
  missingTextBG->visible = false;
}

}  // namespace substates

VORTA_REGISTER(substates::PauseSubState, "substates.PauseSubState", backend::MusicBeatSubstate) {
  b.ctor<double, double>();
  // The class is taken from the builder, so the shared binding exposes this menu's own songName.
  substates::PauseMenu::bind(b);
}
