/*
 * Lists the songs of all unlocked weeks, shows the best score for the chosen song and difficulty,
 * and starts, previews or resets a song. create builds one row and one icon per song, then lets
 * changeSelection load the difficulties and changeDiff load the scores. From then on update eases
 * the shown numbers, reads the keys and calls updateTexts, which places the rows near the
 * selection. The selected index, the last difficulty name and the preview's vocals are static, so
 * they outlive a single visit to the screen.
 */
#include "states/FreeplayState.h"

#include <algorithm>
#include <cmath>

#include "backend/CoolUtil.h"
#include "backend/Difficulty.h"
#include "backend/DiscordClient.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "backend/WeekData.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSubState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "flixel/util/FlxColor.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"
#include "states/StoryMenuState.h"

namespace states {

using flixel::FlxG;
using runtime::Dynamic;
using runtime::Ref;
using Key = flixel::input::keyboard::FlxKey;

// Kept from one visit to the next, so create has to check it against the newly built list.
int FreeplayState::curSelected = 0;
// The default difficulty's name; read from the difficulty list at start-up it would depend
// on the order statics are made in.
std::string FreeplayState::lastDifficultyName = "Normal";
// The voice track of the running preview, null when there is none. It is marked persistent when
// played, so it has to be released through destroyFreeplayVocals.
Ref<flixel::sound::FlxSound> FreeplayState::vocals;

// Stops the sound before destroying it and then drops the reference, so a second call finds
// nothing to do.
void FreeplayState::destroyFreeplayVocals() {
  if (vocals) {
    vocals->stop();
    vocals->destroy();
  }
  vocals.reset();
}

// A fresh launch plays no song preview.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { FreeplayState::destroyFreeplayVocals(); });

// weekNum is an index into the full weeksList, not a count of the weeks shown; changeSelection
// uses it to find the week again.
void FreeplayState::addSong(const std::string& songName, int weekNum, const std::string& songCharacter, int color) {
  songs->items.push_back(runtime::make<SongMetadata>(songName, weekNum, songCharacter, color));
}

bool FreeplayState::weekIsLocked(const std::string& name) const { return StoryMenuState::weekIsLocked(name); }

// Null when the list is empty or the index lies outside it, so callers test the result before use.
SongMetadata* FreeplayState::selected() const {
  return curSelected >= 0 && curSelected < songs->length() ? songs->items[curSelected].get() : nullptr;
}

objects::HealthIcon* FreeplayState::iconAt(int index) const {
  return index >= 0 && index < iconArray->length() ? iconArray->items[index].get() : nullptr;
}

int FreeplayState::difficultyCount() const {
  return backend::Difficulty::list ? backend::Difficulty::list->length() : 0;
}

std::string FreeplayState::difficultyAt(int index) const { return backend::Difficulty::getString(index).value_or(""); }

// The first exact match, with case counting; -1 when the name is absent or there is no list.
int FreeplayState::difficultyIndex(const std::string& name, const runtime::ArrayBase* list) const {
  for (int i = 0; list && i < list->length(); ++i)
    if (list->at(i).toString() == name) return i;
  return -1;
}

void FreeplayState::create() {
  persistentUpdate = true;
  PlayState::isStoryMode = false;
  backend::WeekData::reloadWeekFiles(false);
  backend::DiscordClient::changePresence("In the Menus", Dynamic());

  const auto weekNames = backend::Records::strings(backend::WeekData::weeksList.get());
  for (int i = 0; i < static_cast<int>(weekNames.size()); ++i) {
    // A skipped week still uses up its index, so the songs of later weeks keep the right week
    // number.
    if (weekIsLocked(weekNames[i])) continue;
    auto it = backend::WeekData::weeksLoaded.find(weekNames[i]);
    if (it == backend::WeekData::weeksLoaded.end()) continue;
    backend::WeekData::setDirectoryFromWeek(it->second.get());
    auto* list = it->second->songs.as<runtime::ArrayBase>();
    for (int s = 0; list && s < list->length(); ++s) {
      auto* song = list->at(s).as<runtime::ArrayBase>();
      if (!song) continue;
      auto* rgb = song->at(2).as<runtime::ArrayBase>();
      // The colour used when a song gives none, or fewer than three parts. Given parts are clamped
      // to a byte: 300 becomes 255 and -5 becomes 0.
      std::vector<int> c = {146, 113, 253};
      if (rgb && rgb->length() >= 3) c = {rgb->at(0).toInt(), rgb->at(1).toInt(), rgb->at(2).toInt()};
      for (int& v : c) v = std::clamp(v, 0, 255);
      addSong(song->at(0).toString(), i, song->at(1).isNull() ? "" : song->at(1).toString(),
              flixel::util::FlxColor::fromRGB(c[0], c[1], c[2]));
    }
  }
  backend::Mods::loadTopMod();

  bg = MenuKit::picture("menuDesat");
  bg->screenCenter();
  add(bg.get());

  grpSongs = runtime::make<flixel::group::FlxTypedGroup<objects::Alphabet>>();
  add(grpSongs.get());
  for (int i = 0; i < songs->length(); ++i) {
    const SongMetadata& song = *songs->items[i];
    auto row = runtime::make<objects::Alphabet>(90, 320, song.songName, true);
    // The row's place in the list. changeSelection compares it with the selection to pick the
    // bright row, and updateTexts derives the row's position from it.
    row->targetY = i;
    grpSongs->add(row.get());
    // Narrows long names to 980 pixels: a row 1400 wide gets the scale 0.7, while one 500 wide
    // keeps 1.
    row->set_scaleX(std::min(1.0, 980 / row->getWidth()));
    // Set before the icon is made, so that the icon is built with its song's own mod folder
    // current.
    backend::Mods::currentModDirectory = song.folder;
    auto icon = runtime::make<objects::HealthIcon>(song.songCharacter);
    icon->sprTracker = row;
    // Everything starts hidden and idle; updateTexts wakes only the rows and icons near the
    // selection.
    row->visible = row->active = icon->visible = icon->active = false;
    iconArray->items.push_back(icon);
    add(icon.get());
  }
  backend::WeekData::setDirectoryFromWeek();

  const std::string vcr = backend::Paths::font("vcr.ttf");
  scoreText = runtime::make<flixel::text::FlxText>(FlxG::width * 0.7, 5, 0, "", 32);
  scoreText->setFormat(vcr, 32, static_cast<int>(0xFFFFFFFF), "right");
  scoreBG = MenuKit::solid(scoreText->x - 6, 0, 1, 66, static_cast<int>(0xFF000000));
  scoreBG->setAlpha(0.6);
  // The dark box is added before both texts, since members are drawn in the order they are added.
  add(scoreBG.get());
  diffText = runtime::make<flixel::text::FlxText>(scoreText->x, scoreText->y + 36, 0, "", 24);
  diffText->setFont(scoreText->getFont());
  add(diffText.get());
  add(scoreText.get());

  missingTextBG = MenuKit::solid(0, 0, FlxG::width, FlxG::height, static_cast<int>(0xFF000000));
  missingTextBG->setAlpha(0.6);
  missingTextBG->visible = false;
  add(missingTextBG.get());
  missingText = runtime::make<flixel::text::FlxText>(50, 0, FlxG::width - 100, "", 24);
  missingText->setFormat(vcr, 24, static_cast<int>(0xFFFFFFFF), "center", flixel::text::FlxTextBorderStyle::OUTLINE,
                         0xFF000000);
  missingText->scrollFactor->set(0, 0);
  missingText->visible = false;
  add(missingText.get());

  // The index from an earlier visit can lie past the end when fewer songs are listed now.
  if (curSelected >= songs->length()) curSelected = 0;
  if (auto* song = selected()) {
    bg->setColor(song->color);
    // Set along with the background's colour, so the changeSelection call below sees no difference
    // and starts no colour tween.
    intendedColor = song->color;
  }
  // Starts the eased position on the selection itself; otherwise the list would scroll into place
  // on entry.
  lerpSelected = curSelected;
  curDifficulty = std::max(0, difficultyIndex(lastDifficultyName, backend::Difficulty::defaultList.get()));
  changeSelection();

  auto helpBar = MenuKit::solid(0, FlxG::height - 26, FlxG::width, 26, static_cast<int>(0xFF000000));
  helpBar->setAlpha(0.6);
  add(helpBar.get());
  auto help = runtime::make<flixel::text::FlxText>(
      0, FlxG::height - 22, FlxG::width,
      "Press SPACE to listen to the Song / Press CTRL to open the Gameplay Changers Menu / Press RESET to Reset your "
      "Score and Accuracy.",
      16);
  help->setFormat(vcr, 16, static_cast<int>(0xFFFFFFFF), "right");
  help->scrollFactor->set(0, 0);
  add(help.get());

  // Shows and places the first rows before any update has run.
  updateTexts();
  MusicBeatState::create();
}

// Selects the same song again without a sound, which rereads its score and rating in case the
// closed substate changed them. Updating is then switched back on, as openByName had switched it
// off.
void FreeplayState::closeSubState() {
  changeSelection(0, false);
  persistentUpdate = true;
  MusicBeatState::closeSubState();
}

// Remembers the current difficulty by name on the song, since the same index can mean another
// difficulty in another week's list.
void FreeplayState::_updateSongLastDifficulty() {
  if (auto* song = selected())
    song->lastDifficulty = backend::Records::optionalText(backend::Difficulty::getString(curDifficulty));
}

// Moves the selection and brings everything that depends on it up to date: colours, mod folder,
// week, difficulty list and scores. A change of 0 does the same refresh in place. The difficulty
// of the song being left is stored first, while curSelected and the difficulty list still belong
// to it.
void FreeplayState::changeSelection(int change, bool playSound) {
  _updateSongLastDifficulty();
  if (playSound) MenuKit::sound("scrollMenu", 0.4);
  const int count = songs->length();
  if (count == 0) return;  // nothing to select: the empty screen only leaves with back
  // Holds on to the list of the song being left, because loadFromWeek below may replace it and the
  // choice of difficulty needs both.
  Ref<runtime::ArrayBase> previous = backend::Difficulty::list;
  // Overshooting either end lands on the opposite end, not part of the way in: with 10 songs, a
  // step of -3 from index 1 gives -2 and so selects 9.
  curSelected += change;
  if (curSelected < 0)
    curSelected = count - 1;
  else if (curSelected >= count)
    curSelected = 0;
  SongMetadata& song = *songs->items[curSelected];

  if (song.color != intendedColor) {
    // Two tweens on one sprite would fight over its colour. The new one starts from the colour
    // shown at this moment, so changing song in mid-fade causes no jump.
    if (colorTween) colorTween->cancel();
    intendedColor = song.color;
    // A plain pointer: the screen holds the tween, and a tween only finishes inside the
    // tween manager, which lets go of it when the screen goes.
    FreeplayState* self = this;
    flixel::tweens::TweenOptions options;
    options.onComplete = MenuKit::callback([self] { self->colorTween.reset(); });
    colorTween = flixel::tweens::FlxTween::color(bg.get(), 1, bg->getColor(), intendedColor, options);
  }
  // Icons and rows each by their own list: a script may add songs after the screen is built.
  for (int i = 0; i < iconArray->length(); ++i)
    if (auto& icon = iconArray->items[i]) icon->setAlpha(i == curSelected ? 1 : 0.6);
  for (int i = 0; grpSongs && i < grpSongs->length(); ++i)
    if (auto* row = grpSongs->member(i)) row->setAlpha(row->targetY == curSelected ? 1 : 0.6);

  backend::Mods::currentModDirectory = song.folder;
  PlayState::storyWeek = song.week;
  const auto names = backend::Records::strings(backend::WeekData::weeksList.get());
  // A song whose week number is out of range, or whose week isn't loaded, gets the difficulties of
  // loadFromWeek without a week.
  if (song.week >= 0 && song.week < static_cast<int>(names.size()) &&
      backend::WeekData::weeksLoaded.count(names[song.week]))
    backend::Difficulty::loadFromWeek(Dynamic(backend::WeekData::weeksLoaded[names[song.week]]));
  else
    backend::Difficulty::loadFromWeek();
  const auto* list = backend::Difficulty::list.get();
  const std::string remembered = song.lastDifficulty.isNull() ? "" : song.lastDifficulty.toString();
  int index = -1;
  // The song's own remembered difficulty counts only when the list just left did not offer it. Say
  // a song remembers "Erect" and the last list was Easy, Normal, Hard: "Erect" is chosen if this
  // list has it. Had it remembered "Hard", the player could have picked that in the last list too,
  // so the name used last wins instead.
  if (!song.lastDifficulty.isNull() && difficultyIndex(remembered, previous.get()) < 0)
    index = difficultyIndex(remembered, list);
  // The fallbacks in order: the name used last, the default difficulty, then the first entry.
  if (index < 0) index = difficultyIndex(lastDifficultyName, list);
  if (index < 0) index = difficultyIndex(backend::Difficulty::getDefault(), list);
  curDifficulty = std::max(index, 0);
  changeDiff();
  _updateSongLastDifficulty();
}

// Steps the difficulty, wrapping at both ends, and loads the matching score and rating. update
// then eases the shown values towards them. It also hides a chart error left on screen, so moving
// to another song or difficulty clears the message.
void FreeplayState::changeDiff(int change) {
  const int count = difficultyCount();
  curDifficulty += change;
  if (curDifficulty < 0) curDifficulty = count - 1;
  if (curDifficulty >= count) curDifficulty = 0;
  if (auto* song = selected()) {
    intendedScore = backend::Highscore::getScore(song->songName, curDifficulty);
    intendedRating = backend::Highscore::getRating(song->songName, curDifficulty);
  }
  // Also becomes the starting difficulty for other songs and for the next visit.
  lastDifficultyName = difficultyAt(curDifficulty);
  std::string shown = lastDifficultyName;
  std::transform(shown.begin(), shown.end(), shown.begin(), [](unsigned char c) { return std::toupper(c); });
  // The arrows appear only when there is something to switch to: "Hard" shows as "< HARD >" among
  // several and as "HARD" alone.
  diffText->setText(count > 1 ? "< " + shown + " >" : shown);
  positionHighscore();
  missingText->visible = false;
  missingTextBG->visible = false;
}

// Fits the box to the score text and centres the difficulty under it. The box is made one pixel
// wide, so its scale is its width, and it grows from its centre. On a screen 1280 wide with a text
// of 400, the text starts at 874, the box is 412 wide and its centre goes to 1074, which puts its
// right edge at 1280.
void FreeplayState::positionHighscore() {
  const double W = FlxG::width;
  scoreText->x = W - scoreText->getWidth() - 6;
  scoreBG->scale->x = W - scoreText->x + 6;
  scoreBG->x = W - scoreBG->scale->x / 2;
  diffText->x = std::trunc(scoreBG->x + scoreBG->getWidth() / 2);
  diffText->x -= diffText->getWidth() / 2;
}

void FreeplayState::updateTexts(double elapsed) {
  // Closes a share of the gap to the selection: about 0.16 of it in a frame of 1/60 second. The
  // clamp keeps a long frame from overshooting, since 0.2 seconds would give 1.92.
  lerpSelected += std::clamp(elapsed * 9.6, 0.0, 1.0) * (curSelected - lerpSelected);
  // Hides just what the last call showed, so the work per frame depends on the draw distance and
  // not on the number of songs.
  for (int i : _lastVisibles->items) {
    if (auto* row = grpSongs->member(i)) row->visible = row->active = false;
    if (auto* icon = iconAt(i)) icon->visible = icon->active = false;
  }
  _lastVisibles->items.clear();
  const double count = songs->length();
  // Both ends are rounded to the nearest row and kept inside the list. With a draw distance of 4,
  // 20 songs and an eased position of 6.4, first is 2 and end is 10, so rows 2 to 9 are shown.
  const int first = static_cast<int>(std::floor(std::max(0.0, std::min(count, lerpSelected - _drawDistance)) + 0.5));
  const int end = static_cast<int>(std::floor(std::max(0.0, std::min(count, lerpSelected + _drawDistance)) + 0.5));
  for (int i = first; i < end; ++i) {
    objects::Alphabet* row = grpSongs->member(i);
    if (!row) continue;
    row->visible = row->active = true;
    row->x = (row->targetY - lerpSelected) * row->distancePerItem->x + row->startPosition->x;
    row->y = (row->targetY - lerpSelected) * 1.3 * row->distancePerItem->y + row->startPosition->y;
    if (auto* icon = iconAt(i)) icon->visible = icon->active = true;
    _lastVisibles->items.push_back(i);
  }
}

// Opens a substate by its registered name and pauses this screen beneath it; closeSubState resumes
// it. If the name yields no substate, only a trace line is written and the screen keeps running.
void FreeplayState::openByName(const char* className, runtime::Args args) {
  Ref<flixel::FlxState> made = MenuKit::screenNamed(className, args);
  if (auto* sub = dynamic_cast<flixel::FlxSubState*>(made.get())) {
    persistentUpdate = false;
    openSubState(sub);
  } else {
    runtime::trace(std::string(className) + " is not in this build");
  }
}

// Plays the selected song's instrumental and voices in place of the menu music. Asking again for
// the song already playing does nothing. Loading the chart can throw, which the caller catches.
void FreeplayState::preview() {
  SongMetadata* song = selected();
  if (!song || instPlaying == curSelected) return;
  destroyFreeplayVocals();
  if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
  backend::Mods::currentModDirectory = song->folder;
  const std::string lower = objects::AlphaCharacter::lowerCase(song->songName);
  PlayState::SONG = backend::Song::loadFromJson(backend::Highscore::formatSong(lower, curDifficulty), lower);
  // Made even when the chart needs no voices, so the calls below have a sound to work on.
  vocals = runtime::make<flixel::sound::FlxSound>();
  if (backend::Records::flag(backend::Records::get(PlayState::SONG, "needsVoices")))
    vocals->loadEmbedded(backend::Paths::voices(backend::Records::text(PlayState::SONG, "song")));
  FlxG::sound->list->add(vocals.get());
  FlxG::sound->playMusic(backend::Paths::inst(backend::Records::text(PlayState::SONG, "song")), 0.7);
  vocals->play();
  // Keeps the voices from being destroyed by a change of screen, as the music isn't either.
  vocals->persist = true;
  vocals->looped = true;
  vocals->setVolume(0.7);
  // Set last, so a song whose chart failed to load does not count as playing and can be tried
  // again.
  instPlaying = curSelected;
}

// Loads the chart and switches to the play screen. False means the chart failed and this frame's
// updating has already been done here, so the caller must return at once. With no song selected it
// does nothing and returns true.
bool FreeplayState::loadAndPlay(double elapsed) {
  SongMetadata* song = selected();
  if (!song) return true;
  persistentUpdate = false;
  const std::string path = backend::Paths::formatToSongPath(song->songName);
  const std::string key = backend::Highscore::formatSong(path, curDifficulty);
  runtime::trace(key);
  try {
    PlayState::SONG = backend::Song::loadFromJson(key, path);
    PlayState::isStoryMode = false;
    PlayState::storyDifficulty = curDifficulty;
    runtime::trace("CURRENT WEEK: " + backend::WeekData::getWeekFileName().value_or("null"));
    if (colorTween) colorTween->cancel();
  } catch (const std::exception& e) {
    runtime::trace(std::string("ERROR! ") + e.what());
    std::string message = e.what();
    const std::string missing = "[file_contents,assets/data/";
    // The prefix is 27 characters long, and the 28 also takes off the closing bracket:
    // "[file_contents,assets/data/abc/abc-hard.json]" becomes "Missing file: abc/abc-hard.json".
    if (message.starts_with(missing)) message = "Missing file: " + message.substr(27, message.size() - 28);
    missingText->setText("ERROR WHILE LOADING CHART:\n" + message);
    missingText->screenCenter(0x10);
    missingText->visible = true;
    missingTextBG->visible = true;
    MenuKit::sound("cancelMenu");
    updateTexts(elapsed);
    MusicBeatState::update(elapsed);
    return false;
  }
  MusicBeatState::switchState(LoadingState::getNextState(runtime::make<PlayState>(), false));
  if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
  // The voices persist across screens, so without this a preview would go on sounding in the song.
  destroyFreeplayVocals();
  backend::DiscordClient::loadModRPC();
  return true;
}

void FreeplayState::update(double elapsed) {
  // Brings the music back after it was muted: from silence it takes about 1.4 seconds to reach
  // 0.7.
  if (auto& music = FlxG::sound->music; music && music->getVolume() < 0.7)
    music->setVolume(music->getVolume() + 0.5 * FlxG::elapsed);

  lerpScore =
      static_cast<int>(std::floor(lerpScore + std::clamp(elapsed * 24, 0.0, 1.0) * (intendedScore - lerpScore)));
  lerpRating += std::clamp(elapsed * 12, 0.0, 1.0) * (intendedRating - lerpRating);
  // Ends the easing. Rounding down would otherwise leave a rising score short: at 60 frames a
  // second, 98 on the way to 100 gives 98.8 and falls back to 98 each time.
  if (std::abs(lerpScore - intendedScore) <= 10) lerpScore = intendedScore;
  if (std::abs(lerpRating - intendedRating) <= 0.01) lerpRating = intendedRating;
  std::string percent = runtime::Dynamic(backend::CoolUtil::floorDecimal(lerpRating * 100, 2)).toString();
  // Pads the percentage to two decimals: a rating of 0.925 gives "92.5" and shows as 92.50, while
  // 1 gives "100" and shows as 100.00.
  const auto dot = percent.find('.');
  std::string whole = percent.substr(0, dot), fraction = dot == std::string::npos ? "" : percent.substr(dot + 1);
  while (fraction.size() < 2) fraction += "0";
  scoreText->setText("PERSONAL BEST: " + std::to_string(lerpScore) + " (" + whole + "." + fraction + "%)");
  // Repeated every frame because the text's width changes as the score counts up or down.
  positionHighscore();

  auto* controls = get_controls();
  const int step = FlxG::keys->pressed(Key::SHIFT) ? 3 : 1;
  // With a single song there is nowhere to move, so these keys and the wheel are not read.
  if (songs->length() > 1) {
    if (FlxG::keys->justPressed(Key::HOME)) {
      curSelected = 0;
      changeSelection();
      holdTime = 0;
    } else if (FlxG::keys->justPressed(Key::END)) {
      curSelected = songs->length() - 1;
      changeSelection();
      holdTime = 0;
    }
    if (controls->UI_UP_P()) {
      changeSelection(-step);
      holdTime = 0;
    }
    if (controls->UI_DOWN_P()) {
      changeSelection(step);
      holdTime = 0;
    }
    if (controls->UI_UP() || controls->UI_DOWN()) {
      // Counts the tenths of a second passed since the key had been held for half a second, before
      // and after this frame. Going from 0.58 to 0.62 moves the count from 0 to 1, one step; a
      // slow frame ending at 0.83 makes it 3 steps at once, so the speed does not depend on the
      // frame rate.
      const int before = static_cast<int>(std::floor((holdTime - 0.5) * 10));
      holdTime += elapsed;
      const int after = static_cast<int>(std::floor((holdTime - 0.5) * 10));
      if (holdTime > 0.5 && after - before > 0) changeSelection((after - before) * (controls->UI_UP() ? -step : step));
    }
    if (FlxG::mouse && FlxG::mouse->wheel != 0) {
      MenuKit::sound("scrollMenu", 0.2);
      // Silent, because the wheel has just played its own quieter sound. A positive wheel value
      // moves up the list.
      changeSelection(-step * FlxG::mouse->wheel, false);
    }
  }
  if (controls->UI_LEFT_P()) {
    changeDiff(-1);
    // Stored at once, so the song remembers a difficulty the player picked and not only one it was
    // left with.
    _updateSongLastDifficulty();
  } else if (controls->UI_RIGHT_P()) {
    changeDiff(1);
    _updateSongLastDifficulty();
  }
  if (controls->BACK()) {
    persistentUpdate = false;
    if (colorTween) colorTween->cancel();
    MenuKit::sound("cancelMenu");
    MusicBeatState::switchState(runtime::make<MainMenuState>());
  }
  // At most one of these actions runs in a frame, the earlier ones taking precedence.
  if (FlxG::keys->justPressed(Key::CONTROL)) {
    openByName("substates.GameplayChangersSubstate");
  } else if (FlxG::keys->justPressed(Key::SPACE)) {
    try {
      preview();
    } catch (const std::exception& e) {
      // The preview's chart could not be read: nothing plays, the list stays usable.
      runtime::trace(std::string("ERROR! ") + e.what());
    }
  } else if (controls->ACCEPT()) {
    // The failure path has already updated the rows and the base screen; going on would do both
    // twice in one frame.
    if (!loadAndPlay(elapsed)) return;
  } else if (controls->RESET() && selected()) {
    // The array has to live until openByName returns, as it is passed on from here. Any score
    // change shows once closeSubState refreshes the selection.
    const Dynamic args[] = {Dynamic(selected()->songName), Dynamic(curDifficulty), Dynamic(selected()->songCharacter)};
    openByName("substates.ResetScoreSubState", args);
    MenuKit::sound("scrollMenu");
  }
  updateTexts(elapsed);
  MusicBeatState::update(elapsed);
}

}  // namespace states

// The quoted names are what scripts use to reach the screen, so they must stay the same even if a
// C++ member is renamed.
VORTA_REGISTER(states::FreeplayState, "states.FreeplayState", backend::MusicBeatState) {
  using runtime::Dynamic;
  using states::FreeplayState;
  b.ctor<>()
      .field("songs", &FreeplayState::songs)
      .field("selector", &FreeplayState::selector)
      .field("lerpSelected", &FreeplayState::lerpSelected)
      .field("curDifficulty", &FreeplayState::curDifficulty)
      .field("scoreBG", &FreeplayState::scoreBG)
      .field("scoreText", &FreeplayState::scoreText)
      .field("diffText", &FreeplayState::diffText)
      .field("lerpScore", &FreeplayState::lerpScore)
      .field("lerpRating", &FreeplayState::lerpRating)
      .field("intendedScore", &FreeplayState::intendedScore)
      .field("intendedRating", &FreeplayState::intendedRating)
      .field("grpSongs", &FreeplayState::grpSongs)
      .field("curPlaying", &FreeplayState::curPlaying)
      .field("iconArray", &FreeplayState::iconArray)
      .field("bg", &FreeplayState::bg)
      .field("intendedColor", &FreeplayState::intendedColor)
      .field("colorTween", &FreeplayState::colorTween)
      .field("missingTextBG", &FreeplayState::missingTextBG)
      .field("missingText", &FreeplayState::missingText)
      .field("instPlaying", &FreeplayState::instPlaying)
      .field("holdTime", &FreeplayState::holdTime)
      .field("_drawDistance", &FreeplayState::_drawDistance)
      .field("_lastVisibles", &FreeplayState::_lastVisibles)
      .method("create", [](FreeplayState& s) { s.create(); })
      .method("update", [](FreeplayState& s, double e) { s.update(e); })
      .method("closeSubState", [](FreeplayState& s) { s.closeSubState(); })
      .method("addSong", &FreeplayState::addSong)
      .method("weekIsLocked", &FreeplayState::weekIsLocked)
      .method("changeDiff", [](FreeplayState& s, int change) { s.changeDiff(change); })
      .method("changeSelection", &FreeplayState::changeSelection, runtime::arg("change") = 0,
              runtime::arg("playSound") = true)
      .method("positionHighscore", &FreeplayState::positionHighscore)
      .method("_updateSongLastDifficulty", &FreeplayState::_updateSongLastDifficulty)
      .method("updateTexts", [](FreeplayState& s, double e) { s.updateTexts(e); })
      .staticField("curSelected", &FreeplayState::curSelected)
      .staticField("lastDifficultyName", &FreeplayState::lastDifficultyName)
      .staticField("vocals", &FreeplayState::vocals)
      .staticMethod("destroyFreeplayVocals", [] { FreeplayState::destroyFreeplayVocals(); });
}
