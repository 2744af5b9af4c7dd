/*
 * Runs a two-song menu: it stacks the pictures and side bars, slides the bars as the choice flips,
 * and starts the chosen chart after a short confirmation. `update` reads a direction, then back,
 * then accept, but only while `controlsEnabled` is set. `accept` clears that flag and, after 1.1
 * seconds, calls `startSong`, which either switches to the play state or goes through `failed` to
 * give the controls back. `selectState` is 1 or 2 once the screen is built, one more than the
 * song's index in `songList`.
 */
#include "states/MurkleFreeplayState.h"

#include <algorithm>

#include "backend/Difficulty.h"
#include "backend/DiscordClient.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/Song.h"
#include "backend/WeekData.h"
#include "flixel/FlxG.h"
#include "flixel/effects/FlxFlicker.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"
#include "states/LoadingState.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/PlayState.h"

namespace states {

using flixel::FlxG;
using runtime::Ref;

namespace {
constexpr const char* kFolder = "murkleMenus/freeplay/";
std::string art(const char* name) { return std::string(kFolder) + name; }

// The place in the loaded week list of the week that lists the song (by its file form),
// or 0 when none does. The song's week is the one the play state and its scripts are
// told of, as the generic free-play list tells them.
int weekOf(const std::string& songPath) {
  auto* list = backend::WeekData::weeksList.get();
  for (int i = 0; list && i < list->length(); ++i) {
    auto it = backend::WeekData::weeksLoaded.find(list->at(i).toString());
    // A listed week that is not loaded is passed over but still counted, since the result is a
    // position in `weeksList` and not among the loaded weeks.
    if (it == backend::WeekData::weeksLoaded.end()) continue;
    auto* songs = it->second->songs.as<runtime::ArrayBase>();
    for (int j = 0; songs && j < songs->length(); ++j) {
      auto* song = songs->at(j).as<runtime::ArrayBase>();
      // Only the listed title is converted here, so `songPath` must already be in file form:
      // "Gribble Jig" matches "gribble-jig". The first week that lists the song wins.
      if (song && backend::Paths::formatToSongPath(song->at(0).toString()) == songPath) return i;
    }
  }
  return 0;
}
}  // namespace

// The order matters: the first title belongs to item1 and sidebar1, the second to item2 and
// sidebar2. `create` reads both places, so the list needs at least two titles by then.
MurkleFreeplayState::MurkleFreeplayState() { songList->items = {"Gribble Jig", "Plushmire"}; }

Ref<flixel::FlxSprite> MurkleFreeplayState::sideBar(const std::string& key, double& initX) {
  auto bar = MenuKit::picture(key);
  bar->antialiasing = flixel::FlxSprite::defaultAntialiasing;
  bar->scrollFactor->set(0, 0);
  bar->setGraphicSize(0, FlxG::height);
  // Must follow the scaling, because the centring and the width read below use the hitbox. Of the
  // centring only the vertical part lasts, as x is set again.
  bar->updateHitbox();
  bar->screenCenter();
  // The x at which the bar sits flush with the right edge. On a 1280 wide screen a bar 400 wide
  // rests at 880 and starts at 1280, just out of view; the slide covers that distance by moving
  // the bar's group by -400.
  initX = FlxG::width - bar->getWidth();
  bar->x = FlxG::width;
  return bar;
}

Ref<flixel::text::FlxText> MurkleFreeplayState::scoreText(const flixel::FlxSprite& bar, const std::string& title) {
  const int score = backend::Highscore::getScoreAlt(title);
  // Placed relative to the bar where it stands now, off screen, so the bar has to be positioned
  // first. Being in the same group, the two then move together.
  auto text = runtime::make<flixel::text::FlxText>(bar.x + 225, bar.y + 460, 0, "Score: " + std::to_string(score), 45);
  text->setFormat(backend::Paths::font("komikah.ttf"), 45, static_cast<int>(0xFF000000), "left",
                  flixel::text::FlxTextBorderStyle::OUTLINE, 0xFFFFFFFF);
  text->setBorderSize(4);
  text->visible = false;
  return text;
}

void MurkleFreeplayState::create() {
  backend::WeekData::reloadWeekFiles(false);
  PlayState::storyWeek = 0;
  controlsEnabled = true;
  MusicBeatState::create();
  persistentUpdate = true;
  PlayState::isStoryMode = false;

  menuItems = runtime::make<flixel::group::FlxTypedGroup<flixel::FlxSprite>>(2);
  menuBars = runtime::make<flixel::group::FlxTypedGroup<Bar>>(2);
  backend::Mods::currentModDirectory = "revel";
  // Starts on the second song so that the `changeSelection` call at the end of `create` flips to
  // the first one and slides its bar in.
  selectState = 2;

  // These pictures keep the engine's default smoothing, as the side bars do.
  auto fullScreen = [](const std::string& key) {
    auto sprite = MenuKit::fullScreen(key);
    sprite->antialiasing = flixel::FlxSprite::defaultAntialiasing;
    return sprite;
  };
  bg = fullScreen(art("bg pls stop using the shit one"));
  add(bg.get());
  item1 = fullScreen(art("murkle kids selected"));
  item2 = fullScreen(art("kid right"));
  menuItems->add(item2.get());
  menuItems->add(item1.get());
  add(menuItems.get());

  sidebar1 = sideBar(art("side bar text1"), sidebar1InitX);
  sidebar2 = sideBar(art("fluffed_bar"), sidebar2InitX);
  // The groups start at 0, so adding the bar and its score leaves their positions alone, and a
  // group's x is then simply how far its bar has slid.
  sidebar1Group = runtime::make<Bar>(0, 0, 2);
  sidebar2Group = runtime::make<Bar>(0, 0, 2);
  sidebar1Group->add(sidebar1.get());
  sidebar2Group->add(sidebar2.get());
  sidebar1scoreText = scoreText(*sidebar1, songList->items[0]);
  sidebar2scoreText = scoreText(*sidebar2, songList->items[1]);
  sidebar1Group->add(sidebar1scoreText.get());
  sidebar2Group->add(sidebar2scoreText.get());
  menuBars->add(sidebar1Group.get());
  menuBars->add(sidebar2Group.get());
  add(menuBars.get());

  butt = fullScreen(art("go button"));
  add(butt.get());
  selectButt = fullScreen(art("go selected"));
  selectButt->visible = false;
  add(selectButt.get());

  changeSelection();
}

void MurkleFreeplayState::changeSelection() {
  // With two songs, left and right mean the same flip. Before `create` the state is 0, and this
  // test keeps the sprites, still null then, from being touched.
  if (selectState == 1 || selectState == 2) {
    const bool first = selectState == 2;  // entry 1 becomes the chosen one
    Ref<flixel::FlxSprite> item = first ? item1 : item2;
    Ref<Bar> chosen = first ? sidebar1Group : sidebar2Group, other = first ? sidebar2Group : sidebar1Group;
    // Removing with splice closes the gap, so adding the sprite again puts it last and it is drawn
    // on top. The local references keep both objects alive while they are out of their groups.
    menuItems->remove(item.get(), true);
    menuBars->remove(chosen.get(), true);
    MenuKit::show(*item1, art(first ? "murkle kids selected" : "murkle kids right"));
    MenuKit::show(*item2, art(first ? "kid right" : "kid selected"));
    menuItems->add(item.get());
    menuBars->add(chosen.get());
    // A slide still running would go on writing x against the new one. The new slides start from
    // wherever the bars are now.
    flixel::tweens::FlxTween::cancelTweensOf(sidebar1Group.get());
    flixel::tweens::FlxTween::cancelTweensOf(sidebar2Group.get());
    const double width = (first ? sidebar1 : sidebar2)->getWidth();
    MenuKit::tween(chosen.get(), {{"x", -width}}, globalTweenCompleteTime, flixel::tweens::FlxEase::expoOut);
    MenuKit::tween(other.get(), {{"x", 0}}, globalTweenCompleteTime, flixel::tweens::FlxEase::expoOut);
    selectState = first ? 1 : 2;
  }
  MenuKit::sound("scrollMenu", 0.4);
}

void MurkleFreeplayState::update(double elapsed) {
  if (controlsEnabled) {
    auto* controls = get_controls();
    // One condition for both directions: pressed in the same frame they flip once, where two
    // separate checks would flip and flip back.
    if (controls->UI_RIGHT_P() || controls->UI_LEFT_P()) changeSelection();
    if (controls->BACK()) {
      persistentUpdate = false;
      MenuKit::sound("cancelMenu");
      MusicBeatState::switchState(runtime::make<MainMenuState>());
    }
    // Read after the directions, so a direction and accept in one frame play the newly chosen
    // song. Back does not return early either, so accept still runs after it.
    if (controls->ACCEPT()) accept();
  }
  MusicBeatState::update(elapsed);
}

void MurkleFreeplayState::accept() {
  persistentUpdate = false;
  controlsEnabled = false;
  const int index = selectState - 1;
  // Scripts can write `selectState` and `songList`, so the index is checked, and one out of range
  // gives an empty key. The key is fixed here and not looked up again after the wait.
  const std::string key = index >= 0 && index < static_cast<int>(songList->items.size())
                              ? backend::Paths::formatToSongPath(songList->items[index])
                              : std::string();
  if (MenuKit::flashingLights()) flixel::effects::FlxFlicker::flicker(selectButt.get(), 1.1, 0.1, false);
  MenuKit::sound("confirmMenu");
  // The timer's callback holds this reference, so the state still exists when it fires, even if
  // the screen has been left meanwhile.
  Ref<MurkleFreeplayState> self(this);
  MenuKit::after(1.1, [self, key] { self->startSong(key); });
  backend::DiscordClient::loadModRPC();
}

void MurkleFreeplayState::failed(const std::string& error) {
  runtime::trace("ERROR! " + error);
  MenuKit::sound("cancelMenu");
  persistentUpdate = true;
  controlsEnabled = true;
}

void MurkleFreeplayState::startSong(const std::string& key) {
  runtime::Dynamic chart;
  try {
    // Loaded into a local first: when this throws, the play state's song, week and difficulty are
    // still the earlier ones.
    chart = backend::Song::loadFromJson(key, key);
  } catch (const std::exception& e) {
    failed(e.what());
    return;
  }
  PlayState::SONG = chart;
  PlayState::isStoryMode = false;
  PlayState::storyWeek = weekOf(key);
  // The chart without a suffix is the default difficulty's: the list and the index say
  // so, or the pause menu and the chart editor would take it for another difficulty.
  backend::Difficulty::resetList();
  const std::vector<std::string> names = backend::Records::strings(backend::Difficulty::list.get());
  const auto normal = std::find(names.begin(), names.end(), backend::Difficulty::getDefault());
  // With Easy, Normal, Hard and Normal as default, the index is 1. If the default is absent, the
  // list becomes that one name and the index 0. `normal` points into the copy `names`, so it stays
  // valid after the list is replaced.
  if (normal == names.end()) backend::Difficulty::copyFrom({backend::Difficulty::getDefault()});
  PlayState::storyDifficulty = normal == names.end() ? 0 : int(normal - names.begin());
  MusicBeatState::switchState(LoadingState::getNextState(runtime::make<PlayState>(), false));
  if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
  runtime::trace("CURRENT WEEK: " + backend::WeekData::getWeekFileName().value_or("null"));
}

}  // namespace states

VORTA_REGISTER(states::MurkleFreeplayState, "states.MurkleFreeplayState", backend::MusicBeatState) {
  using states::MurkleFreeplayState;
  // These strings are the names by which scripts reach the members, so renaming one breaks the
  // scripts that use it. `accept`, `startSong` and `failed` are not offered here.
  b.ctor<>()
      .field("selectState", &MurkleFreeplayState::selectState)
      .field("globalTweenCompleteTime", &MurkleFreeplayState::globalTweenCompleteTime)
      .field("bg", &MurkleFreeplayState::bg)
      .field("item1", &MurkleFreeplayState::item1)
      .field("item2", &MurkleFreeplayState::item2)
      .field("menuItems", &MurkleFreeplayState::menuItems)
      .field("menuBars", &MurkleFreeplayState::menuBars)
      .field("sidebar1Group", &MurkleFreeplayState::sidebar1Group)
      .field("sidebar2Group", &MurkleFreeplayState::sidebar2Group)
      .field("sidebar1", &MurkleFreeplayState::sidebar1)
      .field("sidebar2", &MurkleFreeplayState::sidebar2)
      .field("sidebar1scoreText", &MurkleFreeplayState::sidebar1scoreText)
      .field("sidebar2scoreText", &MurkleFreeplayState::sidebar2scoreText)
      .field("sidebar1InitX", &MurkleFreeplayState::sidebar1InitX)
      .field("sidebar2InitX", &MurkleFreeplayState::sidebar2InitX)
      .field("butt", &MurkleFreeplayState::butt)
      .field("selectButt", &MurkleFreeplayState::selectButt)
      .field("controlsEnabled", &MurkleFreeplayState::controlsEnabled)
      .field("songList", &MurkleFreeplayState::songList)
      .method("changeSelection", &MurkleFreeplayState::changeSelection)
      .method("create", [](MurkleFreeplayState& s) { s.create(); })
      .method("update", [](MurkleFreeplayState& s, double e) { s.update(e); });
}
