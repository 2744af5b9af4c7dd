/*
 * Runs a pause menu from key presses to their effect on the song. A derived menu's constructor
 * fills the row lists, starts the track and calls the add helpers; after that update runs once a
 * frame, moves the highlight, and on accept hands the highlighted row's text to act. Rows are
 * matched by that text, so a renamed row does nothing until act knows the new name. menuItems
 * points at either the main list or the difficulty list, and which object it is decides what
 * accept means. Actions that replace the song go through static PlayState fields, which outlive
 * the state being rebuilt.
 */
#include "substates/PauseMenu.h"

#include "options/OptionsState.h"

#include <algorithm>
#include <cmath>

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/DiscordClient.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxStringUtil.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"
#include "substates/SongExit.h"

namespace substates {

using backend::Conductor;
using flixel::FlxG;
using runtime::Dynamic;
using states::MenuKit;
using states::PlayState;

namespace {

// How a chart read failure begins; showChartError cuts this and the last character off to leave
// the bare path.
constexpr const char* kChartReadError = "[file_contents,assets/data/";

bool listed(const PauseMenu::StringList& list, const std::string& text) {
  return std::find(list.items.begin(), list.items.end(), text) != list.items.end();
}

}  // namespace

// The song position is negative during the countdown, so it is held at 0 or above.
PauseMenu::PauseMenu() { curTime = std::max(0.0, Conductor::songPosition); }

// A given songName is used as the music key unchanged, while the setting is a display name and is
// formatted first, so "Tea Time" becomes "tea-time". The track starts silent at a random spot in
// its first half, and update raises the volume.
void PauseMenu::startPauseTrack(const Dynamic& songName) {
  std::string key = songName.isNull() ? backend::Paths::formatToSongPath(backend::ClientPrefs::data
                                                                             ? backend::ClientPrefs::data->pauseMusic
                                                                             : std::string("Tea Time"))
                                      : songName.toString();
  pauseMusic = runtime::make<flixel::sound::FlxSound>();
  pauseMusic->loadEmbedded(backend::Paths::music(key), true, true);
  pauseMusic->setVolume(0);
  const int half = static_cast<int>(std::max(0.0, pauseMusic->getLength() / 2));
  pauseMusic->play(false, FlxG::random->intRange(0, half));
  FlxG::sound->list->add(pauseMusic.get());
}

// BACK must stay last: update recognises it by its index, not its text. Without a difficulty list
// it is the only entry.
void PauseMenu::fillDifficulties() {
  difficultyChoices->items.clear();
  if (auto* names = backend::Difficulty::list.get())
    for (int i = 0; i < names->length(); ++i) difficultyChoices->items.push_back(names->at(i).toString());
  difficultyChoices->items.push_back("BACK");
}

runtime::Ref<flixel::FlxSprite> PauseMenu::addDimmer() {
  auto bg = MenuKit::solid(0, 0, FlxG::width, FlxG::height, static_cast<int>(0xFF000000));
  bg->setAlpha(0);
  bg->scrollFactor->set(0, 0);
  add(bg.get());
  return bg;
}

// Must run before regenMenu, which fills the group and, through changeSelection, hides the
// message. The order of the add calls is the drawing order, so the error and its backdrop cover
// the rows.
void PauseMenu::addRowsAndMessage(const std::string& font) {
  grpMenuShit = runtime::make<Rows>();
  add(grpMenuShit.get());
  missingTextBG = MenuKit::solid(0, 0, FlxG::width, FlxG::height, static_cast<int>(0xFF000000));
  missingTextBG->scrollFactor->set(0, 0);
  missingTextBG->setAlpha(0.6);
  missingTextBG->visible = false;
  add(missingTextBG.get());
  missingText = runtime::make<flixel::text::FlxText>(50, 0, FlxG::width - 100, "", 24);
  missingText->setFormat(backend::Paths::font(font), 24, static_cast<int>(0xFFFFFFFF), "center",
                         flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  missingText->scrollFactor->set(0, 0);
  missingText->visible = false;
  add(missingText.get());
}

void PauseMenu::onTopCamera() {
  // Cameras draw in list order, so the last one ends up on top.
  auto& cams = FlxG::cameras().list->items;
  if (cams.empty()) return;
  setCameras(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(cams.back())}));
}

// Wraps to the far end rather than by modulo: with 5 rows, -1 becomes 4 and 5 becomes 0, and a
// stray 42 also lands on 0. The sound plays even for a change of 0.
void PauseMenu::wrapSelection(int change) {
  curSelected += change;
  MenuKit::sound("scrollMenu", 0.4);
  const int count = menuItems->length();
  if (curSelected < 0) curSelected = count - 1;
  if (curSelected >= count) curSelected = 0;
  // With no rows, moving up would otherwise leave count - 1, which is -1.
  if (count == 0) curSelected = 0;
}

// Scripts can write curSelected, so an index outside the list gives an empty text instead of a bad
// read.
std::string PauseMenu::highlighted() const {
  const auto& items = menuItems->items;
  return curSelected >= 0 && curSelected < static_cast<int>(items.size()) ? items[curSelected] : std::string();
}

void PauseMenu::update(double elapsed) {
  cantUnpause -= elapsed;
  // The gain is 0.01 per second, so the track needs about 50 seconds to climb from 0 to 0.5.
  if (pauseMusic && pauseMusic->getVolume() < 0.5) pauseMusic->setVolume(pauseMusic->getVolume() + 0.01 * elapsed);
  MusicBeatSubstate::update(elapsed);
  // Runs after the base update so that the time text follows the row's position of this frame.
  updateSkipTextStuff();
  backend::Controls* controls = get_controls();
  if (!controls) return;
  const bool up = controls->UI_UP_P(), down = controls->UI_DOWN_P(), accept = controls->ACCEPT();
  if (up) changeSelection(-1);
  if (down) changeSelection(1);
  // Read after the highlight has moved, so a move and an accept in the same frame act on the new
  // row. It is a copy, which stays valid when the lists are swapped below.
  const std::string daSelected = highlighted();
  if (daSelected == "Skip Time") skipTimeControl(elapsed);
  // The short delay after opening holds back accept in controller mode only; a keyboard accept
  // counts at once.
  if (!accept || (cantUnpause > 0 && controls->controllerMode)) return;
  // This compares the list objects, not their contents.
  if (menuItems == difficultyChoices) {
    if (curSelected != difficultyChoices->length() - 1 && listed(*difficultyChoices, daSelected)) {
      changeDifficulty(curSelected);
      return;
    }
    // Reached for BACK: the main rows return, and act then finds no action under that name.
    menuItems = menuItemsOG;
    regenMenu();
  }
  act(daSelected);
}

void PauseMenu::act(const std::string& item) {
  PlayState* game = PlayState::instance;
  if (item == "Resume") {
    close();
  } else if (item == "Change Difficulty") {
    menuItems = difficultyChoices;
    // The time text is not in the row group, so regenMenu would leave it on screen, following a
    // destroyed row.
    deleteSkipTimeText();
    regenMenu();
  } else if (item == "Restart Song") {
    restartSong();
  } else if (item == "Leave Charting Mode") {
    restartSong();
    PlayState::chartingMode = false;
  } else if (item == "Exit to menu") {
    exitToMenu();
  } else if (item == "Options") {
    options();
  } else if (!game) {
    // The charting tests below act on a song; over any other screen they do nothing.
    return;
  } else if (item == "Toggle Practice Mode") {
    game->practiceMode = !game->practiceMode;
    PlayState::changedDifficulty = true;
    if (practiceText) practiceText->visible = game->practiceMode;
  } else if (item == "Skip Time") {
    // Going back needs a fresh song, going forward does not. With the song at 3000 ms, a choice of
    // 2000 restarts it with startOnTime 2000 and no wipe; a choice of 5000 clears the notes before
    // 5000, moves the clock and closes. An unchanged time just closes.
    if (curTime < Conductor::songPosition) {
      PlayState::startOnTime = curTime;
      restartSong(true);
    } else {
      if (curTime != Conductor::songPosition) {
        game->clearNotesBefore(curTime);
        game->setSongTime(curTime);
      }
      close();
    }
  } else if (item == "End Song") {
    close();
    // Notes link to their neighbours both ways: destroyed, not just dropped, or the
    // links keep them alive for good.
    game->notes->forEachOf([](objects::Note* n) { n->destroy(); });
    game->notes->clear();
    for (auto& n : game->unspawnNotes->items)
      if (n) n->destroy();
    game->unspawnNotes = runtime::make<PlayState::NoteQueue>();
    game->finishSong(true);
  } else if (item == "Toggle Botplay") {
    game->cpuControlled = !game->cpuControlled;
    PlayState::changedDifficulty = true;
    if (game->botplayTxt) {
      game->botplayTxt->visible = game->cpuControlled;
      // Shows the label at full strength, whatever alpha it had when the song was paused.
      game->botplayTxt->setAlpha(1);
    }
    game->botplaySine = 0;
  }
}

// A tap moves one second. Holding past half a second adds 45 seconds of song per second held, or
// 750 ms a frame at 60 frames per second. Only a new press resets holdTime. The caller has already
// checked that controls exist.
void PauseMenu::skipTimeControl(double elapsed) {
  backend::Controls* controls = get_controls();
  if (controls->UI_LEFT_P()) {
    MenuKit::sound("scrollMenu", 0.4);
    curTime -= 1000;
    holdTime = 0;
  }
  if (controls->UI_RIGHT_P()) {
    MenuKit::sound("scrollMenu", 0.4);
    curTime += 1000;
    holdTime = 0;
  }
  if (controls->UI_LEFT() || controls->UI_RIGHT()) {
    holdTime += elapsed;
    if (holdTime > 0.5) curTime += 45000 * elapsed * (controls->UI_LEFT() ? -1 : 1);
  }
  const double length = FlxG::sound->music ? FlxG::sound->music->getLength() : 0;
  // The time wraps at both ends: in a 120000 ms song, 500 minus 1000 gives -500 and then 119500.
  // Without music the length is 0 and there is no upper end.
  if (curTime >= length && length > 0)
    curTime -= length;
  else if (curTime < 0)
    curTime += length;
  updateSkipTimeText();
}

// May be called when there is no time text. Both references are cleared, which turns the two
// update methods below into no-ops.
void PauseMenu::deleteSkipTimeText() {
  if (skipTimeText) {
    skipTimeText->kill();
    remove(skipTimeText.get());
    skipTimeText->destroy();
  }
  skipTimeText.reset();
  skipTimeTracker.reset();
}

void PauseMenu::updateSkipTimeText() {
  if (!skipTimeText) return;
  const double length = FlxG::sound->music ? FlxG::sound->music->getLength() : 0;
  using flixel::util::FlxStringUtil;
  // Milliseconds are cut to whole seconds: 61500 of 120000 reads "1:01 / 2:00".
  skipTimeText->setText(FlxStringUtil::formatTime(std::max(0.0, std::floor(curTime / 1000))) + " / " +
                        FlxStringUtil::formatTime(std::max(0.0, std::floor(length / 1000))));
}

void PauseMenu::updateSkipTextStuff() {
  if (!skipTimeText || !skipTimeTracker) return;
  skipTimeText->x = skipTimeTracker->x + skipTimeTracker->getWidth() + 60;
  skipTimeText->y = skipTimeTracker->y;
  // Only the highlighted row has full alpha, so the time shows just while its row is selected.
  skipTimeText->visible = skipTimeTracker->getAlpha() >= 1;
}

// The new chart is loaded before any PlayState field is written, so a failure leaves the current
// song and difficulty as they were and only shows the message.
void PauseMenu::changeDifficulty(int index) {
  try {
    // The list can change under an open menu (a script's doing); a name that is no
    // longer there must not load some other chart under its index.
    if (!backend::Difficulty::getString(index))
      throw std::runtime_error("the difficulty list no longer has an entry " + std::to_string(index));
    const std::string song = backend::Records::text(PlayState::SONG, "song");
    Dynamic chart = backend::Song::loadFromJson(backend::Highscore::formatSong(song, index), song);
    PlayState::SONG = chart;
    PlayState::storyDifficulty = index;
    backend::MusicBeatState::resetState();
    if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
    PlayState::changedDifficulty = true;
    PlayState::chartingMode = false;
  } catch (const std::exception& e) {
    showChartError(e.what());
  }
}

void PauseMenu::showChartError(const std::string& error) {
  runtime::trace("ERROR! " + error);
  std::string shown = error;
  const std::string prefix = kChartReadError;
  // For example, "[file_contents,assets/data/a/a-hard.json]" is shown as "Missing file:
  // a/a-hard.json". Other errors are shown whole.
  if (shown.rfind(prefix, 0) == 0)
    shown = "Missing file: " + shown.substr(prefix.size(), shown.size() - prefix.size() - 1);
  missingText->setText("ERROR WHILE LOADING CHART:\n" + shown);
  // Centred only after the text is set, because the height depends on its line count.
  missingText->y = (FlxG::height - missingText->getHeight()) * 0.5;
  missingText->visible = true;
  missingTextBG->visible = true;
  MenuKit::sound("cancelMenu");
}

void PauseMenu::options() {
  runtime::Ref<flixel::FlxState> hub = MenuKit::screenNamed("options.OptionsState");
  // Checked before anything is touched, so the menu stays usable when there is no such screen.
  if (!hub) {
    runtime::trace("no options menu in this build; the pause menu stays");
    return;
  }
  PlayState* game = PlayState::instance;
  if (game) {
    game->paused = true;
    if (game->vocals) game->vocals->setVolume(0);
  }
  backend::MusicBeatState::switchState(hub);
  const std::string track = backend::ClientPrefs::data ? backend::ClientPrefs::data->pauseMusic : std::string();
  if (track != "None") {
    const double volume = pauseMusic ? pauseMusic->getVolume() : 0;
    // The track is started again as the game's music because the menu's own sound is destroyed
    // with the menu. Taking over its volume and time makes the change sound continuous.
    FlxG::sound->playMusic(backend::Paths::music(backend::Paths::formatToSongPath(track)), volume);
    if (auto* music = FlxG::sound->music.get()) {
      MenuKit::tween(music, {{"volume", 1}}, 0.8);
      if (pauseMusic) music->setTime(pauseMusic->getTime());
    }
  }
  // Makes leaving the options return to the song.
  options::OptionsState::onPlayState = true;
}

void PauseMenu::exitToMenu() {
  backend::DiscordClient::resetClientID();
  // These fields are static and would otherwise carry over into the next song.
  PlayState::deathCounter = 0;
  PlayState::seenCutscene = false;
  backend::Mods::loadTopMod();
  SongExit::toMenu(freeplayClass());
  PlayState::cancelMusicFadeTween();
  FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
  PlayState::changedDifficulty = false;
  PlayState::chartingMode = false;
  if (auto* cam = FlxG::camera()) cam->followLerp = 0;
}

// Works without a running song too. The old song is paused and muted first, so it is not heard
// while the new state is on its way.
void PauseMenu::restartSong(bool noTrans) {
  if (PlayState* game = PlayState::instance) {
    game->paused = true;
    if (game->vocals) game->vocals->setVolume(0);
  }
  if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
  if (noTrans) {
    // Must be set before resetState, which starts the transition they suppress.
    flixel::addons::transition::FlxTransitionableState::skipNextTransIn = true;
    flixel::addons::transition::FlxTransitionableState::skipNextTransOut = true;
  }
  backend::MusicBeatState::resetState();
}

void PauseMenu::destroy() {
  // Guards against a second call. The track belongs to the global sound list rather than to this
  // substate's members, so it has to be destroyed here.
  if (isDestroyed()) return;
  if (pauseMusic) pauseMusic->destroy();
  MusicBeatSubstate::destroy();
}

}  // namespace substates
