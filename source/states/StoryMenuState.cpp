/*
 * Runs the story menu: lists the weeks, lets the player pick one and a difficulty, and starts that
 * week's first song. create builds the screen and fills loadedWeeks; update then turns input into
 * calls of changeWeek, changeDifficulty and selectWeek, the last of which fills PlayState's static
 * fields and switches state after a delay. changeWeek has to run before changeDifficulty, because
 * it loads the difficulty list and picks the index that the other shows. The chosen week and the
 * last difficulty name are static, so they outlast a single visit.
 */
#include "states/StoryMenuState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Difficulty.h"
#include "backend/DiscordClient.h"
#include "backend/Highscore.h"
#include "backend/Paths.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/ScriptError.h"
#include "runtime/StringMethods.h"
#include "runtime/Trace.h"
#include "states/FreeplayState.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace states {

using flixel::FlxG;
using runtime::Dynamic;
using runtime::Ref;
using Key = flixel::input::keyboard::FlxKey;

int StoryMenuState::curWeek = 0;
Ref<runtime::haxe::ds::StringMap> StoryMenuState::weekCompleted = runtime::make<runtime::haxe::ds::StringMap>();
std::string StoryMenuState::lastDifficultyName;

// A fresh launch starts on the first week with none completed.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] {
  StoryMenuState::curWeek = 0;
  StoryMenuState::lastDifficultyName.clear();
  // A new map replaces the old one instead of emptying it, so whoever still holds the old
  // reference keeps its entries.
  StoryMenuState::weekCompleted = runtime::make<runtime::haxe::ds::StringMap>();
});

namespace {
// Null becomes an empty string, so callers can treat a missing value and an empty one alike.
std::string text(const Dynamic& v) { return v.isNull() ? std::string() : v.toString(); }
std::string upper(const std::string& s) { return std::string(runtime::stringToUpperCase(runtime::String(s)).view()); }
std::string lower(const std::string& s) { return std::string(runtime::stringToLowerCase(runtime::String(s)).view()); }
// Element 0 of every entry of a week's "songs".
std::vector<std::string> songNames(const backend::WeekData& week) {
  std::vector<std::string> names;
  if (auto* list = week.songs.as<runtime::ArrayBase>())
    for (int i = 0; i < list->length(); ++i) {
      // An entry that isn't an array, or is an empty one, is skipped, so the result can be shorter
      // than the week's own list. A null name is kept as an empty string.
      auto* entry = list->at(i).as<runtime::ArrayBase>();
      if (entry && entry->length() > 0) names.push_back(text(entry->at(0)));
    }
  return names;
}
// Gives the first exact match, upper and lower case being different, or -1 when there is no list
// or no match. Check the result before using it as an index.
int positionIn(const runtime::ArrayBase* list, const std::string& name) {
  if (!list) return -1;
  for (int i = 0; i < list->length(); ++i)
    if (text(list->at(i)) == name) return i;
  return -1;
}
}  // namespace

// A week is locked only if it names a week before it, isn't marked startUnlocked, and that earlier
// week has no truthy entry in weekCompleted. With weekBefore "week1" and no entry for "week1" it
// is locked; once the entry is true it opens. A name that isn't loaded counts as unlocked.
bool StoryMenuState::weekIsLocked(const std::string& name) {
  auto it = backend::WeekData::weeksLoaded.find(name);
  if (it == backend::WeekData::weeksLoaded.end()) return false;
  const backend::WeekData& week = *it->second;
  const std::string before = text(week.weekBefore);
  if (week.startUnlocked || before.empty()) return false;
  return !(weekCompleted && weekCompleted->get(Dynamic(before)).truthy());
}

// Null when curWeek lies outside the list, which includes having no weeks at all. The pointer is
// borrowed: loadedWeeks keeps the week alive.
backend::WeekData* StoryMenuState::week() const {
  const int count = loadedWeeks->length();
  return curWeek >= 0 && curWeek < count ? loadedWeeks->items[curWeek].get() : nullptr;
}

Ref<flixel::FlxSprite> StoryMenuState::uiSprite(double x, double y) {
  auto sprite = runtime::make<flixel::FlxSprite>(x, y);
  Dynamic atlas = backend::Paths::getSparrowAtlas("campaign_menu_UI_assets");
  // Without a usable atlas the sprite is still returned, only without these frames, so callers get
  // a non-null sprite either way.
  if (auto* frames = atlas.as<flixel::graphics::frames::FlxFramesCollection>())
    sprite->setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(frames));
  sprite->antialiasing = backend::ClientPrefs::smoothing();
  return sprite;
}

void StoryMenuState::create() {
  backend::Paths::clearStoredMemory();
  backend::Paths::clearUnusedMemory();
  PlayState::isStoryMode = true;
  // Has to come before the loop below, which reads weeksList and weeksLoaded.
  backend::WeekData::reloadWeekFiles(true);
  persistentUpdate = persistentDraw = true;
  const double W = FlxG::width;

  scoreText = runtime::make<flixel::text::FlxText>(10, 10, 0, "", 36);
  scoreText->setFormat("VCR OSD Mono", 32);
  txtWeekTitle = runtime::make<flixel::text::FlxText>(W * 0.7, 10, 0, "", 32);
  txtWeekTitle->setFormat("VCR OSD Mono", 32, static_cast<int>(0xFFFFFFFF), "right");
  txtWeekTitle->setAlpha(0.7);

  auto band = MenuKit::solid(0, 56, FlxG::width, 386, static_cast<int>(0xFFF9CF51));
  bgSprite = runtime::make<flixel::FlxSprite>(0, 56);
  grpWeekText = runtime::make<flixel::group::FlxTypedGroup<objects::MenuItem>>();
  add(grpWeekText.get());
  add(MenuKit::solid(0, 0, FlxG::width, 56, static_cast<int>(0xFF000000)).get());
  grpWeekCharacters = runtime::make<flixel::group::FlxTypedGroup<objects::MenuCharacter>>();
  grpLocks = runtime::make<flixel::group::FlxTypedGroup<flixel::FlxSprite>>();
  add(grpLocks.get());

  backend::DiscordClient::changePresence("In the Menus", Dynamic());

  // Counts the rows really added, so it matches a week's index in both loadedWeeks and
  // grpWeekText. The loop's i doesn't once a week has been skipped.
  int shown = 0;
  auto* list = backend::WeekData::weeksList.get();
  for (int i = 0; list && i < list->length(); ++i) {
    const std::string name = text(list->at(i));
    auto it = backend::WeekData::weeksLoaded.find(name);
    if (it == backend::WeekData::weeksLoaded.end()) continue;
    const bool locked = weekIsLocked(name);
    if (locked && it->second->hiddenUntilUnlocked) continue;
    loadedWeeks->items.push_back(it->second);
    // Done before the item is built, so that it is made with its own week's directory in force.
    backend::WeekData::setDirectoryFromWeek(it->second.get());
    auto item = runtime::make<objects::MenuItem>(0, bgSprite->y + 396, name);
    // Rows are stacked by item height plus 20: with items 100 high, the third row (shown is 2)
    // starts 240 below the first.
    item->y += (item->getHeight() + 20) * shown;
    item->targetY = shown;
    grpWeekText->add(item.get());
    item->screenCenter(0x01);
    if (locked) {
      // The item was centred just above, so its x is final and the lock lands 10 to the right of
      // it.
      auto lock = uiSprite(item->getWidth() + 10 + item->x, item->y);
      lock->animation->addByPrefix("lock", "lock", 30, true);
      lock->animation->play("lock");
      grpLocks->add(lock.get());
      // Entry n here is the row that owns member n of grpLocks. update pairs them by index, so the
      // two must grow together.
      lockOwners_.push_back(shown);
    }
    ++shown;
  }

  backend::WeekData* first = loadedWeeks->length() > 0 ? loadedWeeks->items[0].get() : nullptr;
  // The loop left the directory at the last week it showed; the characters below belong to the
  // first one.
  backend::WeekData::setDirectoryFromWeek(first);
  auto* names = first ? first->weekCharacters.as<runtime::ArrayBase>() : nullptr;
  for (int i = 0; i < 3; ++i) {
    // Three slots are made whatever the week names, and a missing name is passed as null. At a
    // width of 1280 they start at x 170, 490 and 810.
    Dynamic who = names && i < names->length() ? names->at(i) : Dynamic();
    auto character = runtime::make<objects::MenuCharacter>(W * 0.25 * (1 + i) - 150, who);
    character->y += 70;
    grpWeekCharacters->add(character.get());
  }

  difficultySelectors = runtime::make<flixel::group::FlxTypedGroup<flixel::FlxSprite>>();
  add(difficultySelectors.get());
  // With no weeks the arrows are still created at a fallback place, since update plays their
  // animations without a null check.
  objects::MenuItem* firstItem = grpWeekText->length() > 0 ? grpWeekText->member(0) : nullptr;
  const double arrowX = firstItem ? firstItem->x + firstItem->getWidth() + 10 : W * 0.7;
  const double arrowY = firstItem ? firstItem->y + 10 : bgSprite->y + 406;
  leftArrow = uiSprite(arrowX, arrowY);
  leftArrow->animation->addByPrefix("idle", "arrow left", 30, true);
  leftArrow->animation->addByPrefix("press", "arrow push left", 30, true);
  leftArrow->animation->play("idle");
  difficultySelectors->add(leftArrow.get());
  sprDifficulty = runtime::make<flixel::FlxSprite>(0, leftArrow->y);
  sprDifficulty->antialiasing = backend::ClientPrefs::smoothing();
  difficultySelectors->add(sprDifficulty.get());
  rightArrow = uiSprite(leftArrow->x + 376, leftArrow->y);
  rightArrow->animation->addByPrefix("idle", "arrow right", 30, true);
  rightArrow->animation->addByPrefix("press", "arrow push right", 24, false);
  rightArrow->animation->play("idle");
  difficultySelectors->add(rightArrow.get());

  // A copy, so that adding to or removing from the working list leaves defaultList as it is.
  backend::Difficulty::list = backend::Difficulty::defaultList->copy();
  if (lastDifficultyName.empty()) lastDifficultyName = backend::Difficulty::defaultDifficulty;

  // Members are drawn in the order they were added, so the band, the background and the characters
  // cover week titles that scroll up behind them. The band spans y 56 to 442, and the first title
  // starts at 56 + 396 = 452.
  add(band.get());
  add(bgSprite.get());
  add(grpWeekCharacters.get());
  auto tracksLabel = MenuKit::picture("Menu_Tracks", W * 0.07, bgSprite->y + 425);
  add(tracksLabel.get());
  txtTracklist = runtime::make<flixel::text::FlxText>(W * 0.05, tracksLabel->y + 60, 0, "", 32);
  txtTracklist->setAlignment("center");
  txtTracklist->setFont(backend::Paths::font("vcr.ttf"));
  txtTracklist->setColor(static_cast<int>(0xFFE55777));
  add(txtTracklist.get());
  add(scoreText.get());
  add(txtWeekTitle.get());

  if (loadedWeeks->length() == 0) {
    // Nothing to choose from: say so, and let back leave.
    difficultySelectors->visible = false;
    showMessage("NO WEEKS AVAILABLE\nPRESS BACK TO RETURN");
  } else {
    // curWeek is left from an earlier visit, and fewer weeks may be listed now.
    if (curWeek >= loadedWeeks->length()) curWeek = 0;
    // A change of 0 moves nothing but refreshes all that depends on the selection.
    changeWeek(0);
    changeDifficulty(0);
  }
  MusicBeatState::create();
}

// Finds the substate by class name at run time; if the result isn't a substate, a line is traced
// and the menu carries on. persistentUpdate goes off so that the menu doesn't take input
// underneath, and closeSubState turns it on again. The local reference keeps the object alive
// while it is handed over.
void StoryMenuState::openNamed(const char* className, runtime::Args args) {
  Ref<flixel::FlxState> made = MenuKit::screenNamed(className, args);
  if (auto* sub = dynamic_cast<flixel::FlxSubState*>(made.get())) {
    persistentUpdate = false;
    openSubState(sub);
  } else {
    runtime::trace(std::string(className) + " is not in this build");
  }
}

// The text is made on first use and then reused. Being added after the rest of the menu, it is
// drawn on top.
void StoryMenuState::showMessage(const std::string& words) {
  if (!message_) {
    message_ = runtime::make<flixel::text::FlxText>(0, FlxG::height - 120, FlxG::width, "", 28);
    message_->setFormat("VCR OSD Mono", 28, static_cast<int>(0xFFFF6060), "center",
                        flixel::text::FlxTextBorderStyle::OUTLINE, static_cast<int>(0xFF000000));
    add(message_.get());
  }
  message_->setText(words);
  message_->visible = true;
}

void StoryMenuState::changeWeek(int change) {
  const int count = loadedWeeks->length();
  if (count == 0) return;
  curWeek += change;
  // Running past an end goes to the opposite end, whatever the size of the step. With 5 weeks, 4 +
  // 1 gives 0 and 0 - 1 gives 4, but 3 + 4 also gives 0, not 2.
  if (curWeek >= count) curWeek = 0;
  if (curWeek < 0) curWeek = count - 1;
  // Can't be null here: the list isn't empty and curWeek was just brought into range.
  backend::WeekData* current = week();
  backend::WeekData::setDirectoryFromWeek(current);

  txtWeekTitle->setText(upper(text(current->storyName)));
  // Depends on the width of the new text, so it must follow setText. The right edge stays 10 from
  // the screen's.
  txtWeekTitle->x = FlxG::width - (txtWeekTitle->getWidth() + 10);
  const bool unlocked = !weekIsLocked(current->fileName);
  for (int k = 0; k < grpWeekText->length(); ++k) {
    objects::MenuItem* item = grpWeekText->member(k);
    if (!item) continue;
    // The distance in rows from the selection: 0 is the chosen week and negative values lie above
    // it. A locked week stays dimmed even when chosen.
    item->targetY = k - curWeek;
    item->setAlpha(item->targetY == 0 && unlocked ? 1 : 0.6);
  }

  bgSprite->visible = true;
  const std::string background = text(current->weekBackground);
  if (background.empty())
    bgSprite->visible = false;
  else
    bgSprite->loadGraphic(backend::Paths::image("menubackgrounds/menu_" + background));

  // An index into the full weeksList, not into loadedWeeks. If the second of three weeks is
  // hidden, the third has curWeek 1 but storyWeek 2. A name that isn't found gives 0.
  PlayState::storyWeek = std::max(0, positionIn(backend::WeekData::weeksList.get(), current->fileName));
  backend::Difficulty::loadFromWeek();
  difficultySelectors->visible = unlocked;

  auto* list = backend::Difficulty::list.get();
  // The index is looked up by name, because the same difficulty can sit at another place in this
  // week's list. The last one chosen wins, then the default, then entry 0. With Easy and Hard
  // listed and Hard chosen last the index is 1; with Easy alone it is 0.
  const int defaultAt = positionIn(list, backend::Difficulty::defaultDifficulty);
  curDifficulty = defaultAt >= 0 ? defaultAt : 0;
  const int lastAt = positionIn(list, lastDifficultyName);
  if (lastAt >= 0) curDifficulty = lastAt;
  updateText();
}

// Steps through the week's difficulties and wraps at both ends: with three, 2 + 1 gives 0 and 0 -
// 1 gives 2. The name is remembered so that changeWeek can find it again in another week's list.
void StoryMenuState::changeDifficulty(int change) {
  auto* list = backend::Difficulty::list.get();
  const int count = list ? list->length() : 0;
  if (count == 0 || !week()) return;
  curDifficulty += change;
  if (curDifficulty < 0) curDifficulty = count - 1;
  if (curDifficulty >= count) curDifficulty = 0;
  backend::WeekData::setDirectoryFromWeek(week());

  const std::string name = text(list->at(curDifficulty));
  Dynamic picture = backend::Paths::image("menudifficulties/" + backend::Paths::formatToSongPath(name));
  auto* graphic = picture.as<flixel::graphics::FlxGraphic>();
  // Only a different graphic restarts the slide, so a refresh with a change of 0 leaves the
  // picture still if the difficulty looks the same.
  if (graphic != sprDifficulty->getGraphic()) {
    sprDifficulty->loadGraphic(picture);
    // A third of the spare width goes to the left: a picture 200 wide sits 60 + (308 - 200) / 3 =
    // 96 from the left arrow.
    sprDifficulty->x = leftArrow->x + 60 + (308 - sprDifficulty->getWidth()) / 3;
    sprDifficulty->setAlpha(0);
    sprDifficulty->y = leftArrow->y - 15;
    // Otherwise the older tween would go on writing y and alpha of the same sprite. The new one
    // slides it 30 down, from 15 above the arrow's y to 15 below, while it fades in.
    if (tweenDifficulty) tweenDifficulty->cancel();
    auto values = runtime::make<runtime::Anon>();
    values->setField("y", Dynamic(leftArrow->y + 15));
    values->setField("alpha", Dynamic(1.0));
    flixel::tweens::TweenOptions options;
    // The tween is the menu's own and ends with it: a counted pointer here would be a cycle.
    StoryMenuState* self = this;
    // Clearing the field when the tween ends keeps a later call from cancelling a finished one.
    options.onComplete = MenuKit::callback([self] { self->tweenDifficulty = nullptr; });
    tweenDifficulty = flixel::tweens::FlxTween::tween(sprDifficulty.get(), Dynamic(values), 0.07, options);
  }
  lastDifficultyName = name;
  intendedScore = backend::Highscore::getWeekScore(week()->fileName, curDifficulty);
}

void StoryMenuState::updateText() {
  backend::WeekData* current = week();
  if (!current) return;
  auto* names = current->weekCharacters.as<runtime::ArrayBase>();
  for (int i = 0; i < grpWeekCharacters->length(); ++i) {
    objects::MenuCharacter* slot = grpWeekCharacters->member(i);
    // Slots beyond the week's names get null, so characters of the previous week don't stay
    // behind.
    if (slot) slot->changeCharacter(names && i < names->length() ? names->at(i) : Dynamic());
  }
  std::string tracks;
  for (const std::string& song : songNames(*current)) tracks += song + "\n";
  txtTracklist->setText(upper(tracks));
  // Centring uses the width of the text just set, so it comes after setText. The shift then moves
  // the middle left: at a width of 1280 from 640 to 640 - 448 = 192.
  txtTracklist->screenCenter(0x01);
  txtTracklist->x -= FlxG::width * 0.35;
  // Reads curDifficulty, which is why changeWeek picks the index before it calls this.
  intendedScore = backend::Highscore::getWeekScore(current->fileName, curDifficulty);
}

void StoryMenuState::update(double elapsed) {
  // The share of the remaining gap closed in this frame: half at 60 frames a second, all of it at
  // 30 or fewer. The clamp keeps a long frame from overshooting.
  const double f = std::clamp(elapsed * 30, 0.0, 1.0);
  lerpScore = static_cast<int>(std::floor(lerpScore + (intendedScore - lerpScore) * f));
  // Rounding down could stall the count just short of its goal: from 99 towards 100 with f at 0.5,
  // floor(99.5) is 99 again. Within 10 it jumps to the exact score.
  if (std::abs(intendedScore - lerpScore) < 10) lerpScore = intendedScore;
  scoreText->setText("WEEK SCORE:" + std::to_string(lerpScore));

  auto* controls = get_controls();
  if (!movedBack && !selectedWeek) {
    const bool up = controls->UI_UP_P(), down = controls->UI_DOWN_P();
    if (up) {
      changeWeek(-1);
      MenuKit::sound("scrollMenu");
    }
    if (down) {
      changeWeek(1);
      MenuKit::sound("scrollMenu");
    }
    if (FlxG::mouse && FlxG::mouse->wheel != 0) {
      MenuKit::sound("scrollMenu", 0.4);
      // Scrolling up gives a positive wheel value, so the sign is turned to move to an earlier
      // week. One frame can move by several weeks.
      changeWeek(-FlxG::mouse->wheel);
      changeDifficulty(0);
    }
    rightArrow->animation->play(controls->UI_RIGHT() ? "press" : "idle");
    leftArrow->animation->play(controls->UI_LEFT() ? "press" : "idle");
    // changeWeek picks a difficulty index but doesn't touch the picture, so moving up or down
    // needs a changeDifficulty call as well. A left or right press in the same frame already makes
    // one.
    if (controls->UI_RIGHT_P())
      changeDifficulty(1);
    else if (controls->UI_LEFT_P())
      changeDifficulty(-1);
    else if (up || down)
      changeDifficulty(0);

    if (FlxG::keys->justPressed(Key::CONTROL)) {
      openNamed("substates.GameplayChangersSubstate");
    } else if (controls->RESET() && week()) {
      const Dynamic args[] = {Dynamic(""), Dynamic(curDifficulty), Dynamic(""), Dynamic(PlayState::storyWeek)};
      openNamed("substates.ResetScoreSubState", args);
    } else if (controls->ACCEPT()) {
      selectWeek();
    }
  }
  // The flags are tested again because selectWeek may have set selectedWeek a moment ago; accept
  // and back in one frame mustn't both switch state.
  if (controls->BACK() && !movedBack && !selectedWeek) {
    MenuKit::sound("cancelMenu");
    movedBack = true;
    MusicBeatState::switchState(runtime::make<MainMenuState>());
  }
  MusicBeatState::update(elapsed);

  // Comes after the base update, so that the locks take the y their items have in this frame. At a
  // height of 720 a lock shows only below y 360.
  for (size_t i = 0; i < lockOwners_.size(); ++i) {
    flixel::FlxSprite* lock = grpLocks->member(static_cast<int>(i));
    objects::MenuItem* item = grpWeekText->member(lockOwners_[i]);
    if (!lock || !item) continue;
    lock->y = item->y;
    lock->visible = lock->y > FlxG::height / 2.0;
  }
}

void StoryMenuState::selectWeek() {
  backend::WeekData* current = week();
  // update and scripts can both get here with a locked week or none, so the test is made here and
  // not left to the caller.
  if (!current || weekIsLocked(current->fileName)) {
    MenuKit::sound("cancelMenu");
    return;
  }
  const std::vector<std::string> playlist = songNames(*current);
  try {
    PlayState::storyPlaylist->items = playlist;
    PlayState::isStoryMode = true;
    // Set before the steps that can throw; the catch below clears it, which is what lets update
    // accept input again.
    selectedWeek = true;
    const std::string suffix = backend::Difficulty::getFilePath(curDifficulty);
    PlayState::storyDifficulty = curDifficulty;
    // Must come before front(), which is undefined on an empty vector. Throwing sends an empty
    // week down the same path as a failed load.
    if (playlist.empty()) throw runtime::ScriptError("The week " + current->fileName + " has no songs");
    const std::string song = lower(playlist.front());
    // For "Lost Song" with a suffix of "-hard" this passes "lost song-hard" and "lost song".
    PlayState::SONG = backend::Song::loadFromJson(song + suffix, song);
    // Reached only once the song has loaded, so a failed start leaves the campaign totals alone.
    PlayState::campaignScore = 0;
    PlayState::campaignMisses = 0;
  } catch (const std::exception& e) {
    runtime::trace(std::string("ERROR! ") + e.what());
    // The week can't start: stay on the menu, say why, and take input again.
    selectedWeek = false;
    MenuKit::sound("cancelMenu");
    showMessage("This week's first song could not be loaded.");
    return;
  }
  // Scripts can call selectWeek directly, past update's own test of selectedWeek; the flag keeps
  // the sound and the animations from starting twice.
  if (!stopspamming) {
    MenuKit::sound("confirmMenu");
    if (auto* item = grpWeekText->member(curWeek)) item->startFlashing();
    grpWeekCharacters->forEachOf([](objects::MenuCharacter* c) {
      // An empty slot has a null or empty character and is passed over.
      if (text(c->character) != "" && c->hasConfirmAnimation) c->animation->play("confirm");
    });
    stopspamming = true;
  }
  // The callback captures nothing, so it doesn't rely on this menu still existing when it runs.
  MenuKit::after(1, [] {
    MusicBeatState::switchState(LoadingState::getNextState(runtime::make<PlayState>(), true));
    FreeplayState::destroyFreeplayVocals();
  });
  backend::DiscordClient::loadModRPC();
}

void StoryMenuState::closeSubState() {
  persistentUpdate = true;
  // Looks the score up again, since the closed substate may have reset it.
  changeWeek(0);
  MusicBeatState::closeSubState();
}

}  // namespace states

// Makes the menu's fields and methods reachable from scripts by name. changeWeek and
// changeDifficulty default to 0, so calling them without an argument is a refresh. weekIsLocked is
// static, so its wrapper takes the instance and ignores it.
VORTA_REGISTER(states::StoryMenuState, "states.StoryMenuState", backend::MusicBeatState) {
  using states::StoryMenuState;
  b.ctor<>()
      .staticField("curWeek", &StoryMenuState::curWeek)
      .staticField("weekCompleted", &StoryMenuState::weekCompleted)
      .staticField("lastDifficultyName", &StoryMenuState::lastDifficultyName)
      .field("scoreText", &StoryMenuState::scoreText)
      .field("curDifficulty", &StoryMenuState::curDifficulty)
      .field("txtWeekTitle", &StoryMenuState::txtWeekTitle)
      .field("bgSprite", &StoryMenuState::bgSprite)
      .field("txtTracklist", &StoryMenuState::txtTracklist)
      .field("grpWeekText", &StoryMenuState::grpWeekText)
      .field("grpWeekCharacters", &StoryMenuState::grpWeekCharacters)
      .field("grpLocks", &StoryMenuState::grpLocks)
      .field("difficultySelectors", &StoryMenuState::difficultySelectors)
      .field("sprDifficulty", &StoryMenuState::sprDifficulty)
      .field("leftArrow", &StoryMenuState::leftArrow)
      .field("rightArrow", &StoryMenuState::rightArrow)
      .field("loadedWeeks", &StoryMenuState::loadedWeeks)
      .field("movedBack", &StoryMenuState::movedBack)
      .field("selectedWeek", &StoryMenuState::selectedWeek)
      .field("stopspamming", &StoryMenuState::stopspamming)
      .field("tweenDifficulty", &StoryMenuState::tweenDifficulty)
      .field("lerpScore", &StoryMenuState::lerpScore)
      .field("intendedScore", &StoryMenuState::intendedScore)
      .method("create", [](StoryMenuState& s) { s.create(); })
      .method("update", [](StoryMenuState& s, double e) { s.update(e); })
      .method("closeSubState", [](StoryMenuState& s) { s.closeSubState(); })
      .method("changeWeek", &StoryMenuState::changeWeek, runtime::arg("change") = 0)
      .method("changeDifficulty", &StoryMenuState::changeDifficulty, runtime::arg("change") = 0)
      .method("updateText", &StoryMenuState::updateText)
      .method("selectWeek", &StoryMenuState::selectWeek)
      .method("weekIsLocked", [](StoryMenuState&, std::string name) { return StoryMenuState::weekIsLocked(name); });
}
