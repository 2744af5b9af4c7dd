/*
 * Builds the main menu, moves the selection with the keys and opens the chosen entry's screen.
 * create lays out the pictures and ends with changeItem, which shows the current selection; update
 * then reads the keys and calls changeItem or confirm. confirm plays the closing effects and
 * leaves the switch to open, called when the flicker ends. selectedSomethin locks the keys from
 * the moment a choice is made.
 */
#include "states/MainMenuState.h"

#include <algorithm>

#include "backend/DiscordClient.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/addons/transition/FlxTransitionableState.h"
#include "flixel/effects/FlxFlicker.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "lime/app/Application.h"
#include "options/OptionsState.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "states/FreeplayState.h"
#include "states/LoadingState.h"
#include "states/MenuKit.h"
#include "states/MurkleCreditsState.h"
#include "states/MurkleFreeplayState.h"
#include "states/PlayState.h"
#include "states/TitleState.h"

namespace states {

using flixel::FlxG;
using runtime::Dynamic;
using runtime::Ref;

namespace {
constexpr const char* kFolder = "murkleMenus/mainmenu/";
}

// Scripts can write this through the static field, so the code checks its range before using it as
// an index.
int MainMenuState::curSelected = 0;

// A fresh launch starts on the first item.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { MainMenuState::curSelected = 0; });
std::string MainMenuState::vortaEngineVersion = "0.7.1h";

// One index describes one entry across the five lists. create runs over optionShit and reads
// unselectButts and buttYs at the same index, so those two must be at least as long.
MainMenuState::MainMenuState() {
  camFollowPoses->items = {370, 470, 570};
  buttYs->items = {-235.33, 0, 231.33};
  selectButts->items = {"play selected2", "options selected2", "credits selected2"};
  unselectButts->items = {"play2", "options2", "credits2"};
  optionShit->items = {"freeplay", "options", "credits"};
}

void MainMenuState::create() {
  backend::Mods::pushGlobalMods();
  backend::Mods::loadTopMod();
  backend::DiscordClient::changePresence("In the Menus", Dynamic());

  camGame = runtime::make<flixel::FlxCamera>();
  camAchievement = runtime::make<flixel::FlxCamera>();
  // Clears the alpha byte; an opaque background on this upper camera would cover camGame.
  camAchievement->bgColor &= 0x00FFFFFF;
  FlxG::cameras().reset(camGame.get());
  // The false keeps it from being a default draw target, so sprites go to camGame unless told
  // otherwise.
  FlxG::cameras().add(camAchievement.get(), false);
  FlxG::cameras().setDefaultDrawTarget(camGame.get(), true);

  // Keeps the menu moving and drawn while a substate is open over it.
  persistentUpdate = persistentDraw = true;

  camFollow = runtime::make<flixel::FlxObject>(0, 0, 1, 1);
  add(camFollow.get());

  add(MenuKit::fullScreen(std::string(kFolder) + "main menu bg").get());

  auto art = MenuKit::picture(std::string(kFolder) + "art2");
  // Moves at 0.3 of the camera's vertical travel: the 100 pixels between two entries shift it by
  // 30.
  art->scrollFactor->set(0, 0.3);
  art->setGraphicSize(856, 923);
  // Must follow the resize, because getHeight below has to return the new 923. In a game 720 high,
  // y is then (720 - 923) / 2 = -101.5.
  art->updateHitbox();
  art->x = -60.97;
  art->y = (FlxG::height - art->getHeight()) / 2;
  add(art.get());

  menuItems = runtime::make<flixel::group::FlxTypedGroup<flixel::FlxSprite>>();
  add(menuItems.get());
  for (int i = 0; i < static_cast<int>(optionShit->items.size()); ++i) {
    auto item = MenuKit::fullScreen(kFolder + unselectButts->items[i]);
    item->y = buttYs->items[i];
    // changeItem and confirm recognise an entry by this number, not by its place in the group.
    item->ID = i;
    menuItems->add(item.get());
  }
  // The lerp of 0 is only a start value; update sets a new one each frame.
  camGame->follow(camFollow.get(), flixel::FlxCameraFollowStyle::LOCKON, 0);

  const std::string gameVersion =
      lime::app::Application::current() ? lime::app::Application::current()->metaValue("version") : std::string();
  const std::pair<double, std::string> lines[] = {{FlxG::height - 44.0, "Vorta Engine v" + vortaEngineVersion},
                                                  {FlxG::height - 24.0, "Bopkin Nights v" + gameVersion}};
  for (const auto& [y, words] : lines) {
    auto line = runtime::make<flixel::text::FlxText>(12, y, 0, words, 12);
    // Pins the line to the screen while the camera scrolls.
    line->scrollFactor->set(0, 0);
    line->setFormat("VCR OSD Mono", 16, static_cast<int>(0xFFFFFFFF), "left", flixel::text::FlxTextBorderStyle::OUTLINE,
                    0xFF000000);
    add(line.get());
  }
  // A change of 0 keeps the remembered selection and gives it its picture, position and camera
  // spot. It needs the items and camFollow to exist.
  changeItem();
  MusicBeatState::create();
}

// Stepping past an end lands on the opposite end, whatever the size of the step: with three
// entries, 2 + 1 and 1 + 5 both give 0, and 0 - 1 gives 2. With no entries a negative index
// becomes -1, which the check before the camera move catches.
void MainMenuState::changeItem(int change) {
  curSelected += change;
  const int count = menuItems ? menuItems->length() : 0;
  if (curSelected >= count)
    curSelected = 0;
  else if (curSelected < 0)
    curSelected = count - 1;
  for (int i = 0; i < count; ++i) {
    flixel::FlxSprite* item = menuItems->member(i);
    if (!item) continue;
    const bool chosen = item->ID == curSelected;
    const auto& keys = chosen ? selectButts->items : unselectButts->items;
    if (item->ID >= 0 && item->ID < static_cast<int>(keys.size())) MenuKit::show(*item, kFolder + keys[item->ID]);
    // A slide still running from the last key press would pull x towards its old aim.
    flixel::tweens::FlxTween::cancelTweensOf(item);
    MenuKit::tween(item, {{"x", chosen ? 0.0 : 60.0}}, 0.5, flixel::tweens::FlxEase::expoOut);
  }
  if (count > 0 && curSelected >= 0 && curSelected < static_cast<int>(camFollowPoses->items.size()))
    camFollow->setPosition(FlxG::width / 2.0, camFollowPoses->items[curSelected]);
}

void MainMenuState::update(double elapsed) {
  // Brings the music up by 0.5 a second until it reaches 0.8, which takes 1.6 s from silence.
  // Vocals left over from free play rise by the same amount.
  if (auto& music = FlxG::sound->music; music && music->getVolume() < 0.8) {
    music->setVolume(music->getVolume() + 0.5 * elapsed);
    if (FreeplayState::vocals) FreeplayState::vocals->setVolume(FreeplayState::vocals->getVolume() + 0.5 * elapsed);
  }
  // At 60 frames a second this is 9 / 60 = 0.15 a frame; at 120 it is 0.075 / 2 = 0.0375. The
  // clamp keeps a long frame from overshooting the aim.
  camGame->followLerp = std::clamp(elapsed * 9 / (FlxG::getUpdateFramerate() / 60.0), 0.0, 1.0);

  if (!selectedSomethin) {
    auto* controls = get_controls();
    if (controls->UI_UP_P()) {
      MenuKit::sound("scrollMenu");
      changeItem(-1);
    }
    if (controls->UI_DOWN_P()) {
      MenuKit::sound("scrollMenu");
      changeItem(1);
    }
    if (controls->BACK()) {
      selectedSomethin = true;
      MenuKit::sound("cancelMenu");
      MusicBeatState::switchState(runtime::make<TitleState>());
    }
    if (controls->ACCEPT()) {
      confirm();
    } else if (controls->justPressed("debug_1")) {
      // The editors belong to another part of the game; a build without them stays here.
      if (auto editors = MenuKit::screenNamed("states.editors.MasterEditorMenu")) {
        // Set only once the editors are found, so that without them the menu still takes keys.
        selectedSomethin = true;
        MusicBeatState::switchState(editors);
      }
    }
  }
  MusicBeatState::update(elapsed);
}

void MainMenuState::confirm() {
  selectedSomethin = true;
  MenuKit::sound("confirmMenu");
  // Read now and carried into the callback, so a later change of curSelected can't alter what
  // opens.
  const std::string entry = curSelected >= 0 && curSelected < static_cast<int>(optionShit->items.size())
                                ? optionShit->items[curSelected]
                                : std::string();
  // Keeps the menu alive until the flicker calls back a second later.
  Ref<MainMenuState> self(this);
  for (int i = 0; i < menuItems->length(); ++i) {
    Ref<flixel::FlxSprite> item(menuItems->member(i));
    if (!item) continue;
    if (item->ID != curSelected) {
      // Done after 0.4 s, well before the flicker ends, and then removed from play.
      MenuKit::tween(item.get(), {{"alpha", 0}}, 0.4, flixel::tweens::FlxEase::quadOut, [item] { item->kill(); });
    } else {
      // Flickers for 1 s in steps of 0.06 s and leaves the entry hidden; the next screen is opened
      // only then.
      flixel::effects::FlxFlicker::flicker(item.get(), 1, 0.06, false, false,
                                           MenuKit::callback([self, entry] { self->open(entry); }));
    }
  }
}

// Goes by the entry's name and not its position, so reordering the lists keeps each entry's
// screen. A name not listed here opens nothing.
void MainMenuState::open(const std::string& entry) {
  if (entry == "freeplay") {
    MusicBeatState::switchState(runtime::make<MurkleFreeplayState>());
  } else if (entry == "credits") {
    MusicBeatState::switchState(runtime::make<MurkleCreditsState>());
  } else if (entry == "options") {
    Ref<flixel::FlxState> hub = MenuKit::screenNamed("options.OptionsState");
    if (!hub) {
      // The options belong to another part of the game; a build without them comes back here.
      runtime::trace("The options are not in this build");
      // A new menu is needed because this one has its keys locked and its other entries killed.
      MusicBeatState::switchState(runtime::make<MainMenuState>());
      return;
    }
    // The volume is put back after the first two tracks have been started in silence. Each
    // playMusic takes over from the one before, so murkleSettings1 is what is heard.
    const double volume = FlxG::sound->getVolume();
    FlxG::sound->setVolume(0);
    FlxG::sound->playMusic(backend::Paths::music("murkleSettings2"));
    FlxG::sound->playMusic(backend::Paths::music("murkleSettings3"));
    FlxG::sound->setVolume(volume);
    FlxG::sound->playMusic(backend::Paths::music("murkleSettings1"));
    // Passing false lets the track just started play on into the options.
    MusicBeatState::switchState(LoadingState::getNextState(hub, false));
    options::OptionsState::onPlayState = false;
    // There may be no chart yet. If there is one, its own arrow and splash skins are blanked.
    if (auto* chart = PlayState::SONG.asObject()) {
      chart->setField("arrowSkin", Dynamic(""));
      chart->setField("splashSkin", Dynamic(""));
    }
  }
}

}  // namespace states

// Lets scripts build the menu and reach its members by these names, so renaming a string breaks
// scripts that use it. confirm and open are not offered.
VORTA_REGISTER(states::MainMenuState, "states.MainMenuState", backend::MusicBeatState) {
  using states::MainMenuState;
  b.ctor<>()
      .field("menuItems", &MainMenuState::menuItems)
      .field("camGame", &MainMenuState::camGame)
      .field("camAchievement", &MainMenuState::camAchievement)
      .field("optionShit", &MainMenuState::optionShit)
      .field("unselectButts", &MainMenuState::unselectButts)
      .field("selectButts", &MainMenuState::selectButts)
      .field("buttYs", &MainMenuState::buttYs)
      .field("magenta", &MainMenuState::magenta)
      .field("camFollow", &MainMenuState::camFollow)
      .field("camFollowPoses", &MainMenuState::camFollowPoses)
      .field("selectedSomethin", &MainMenuState::selectedSomethin)
      .method("create", [](MainMenuState& s) { s.create(); })
      .method("update", [](MainMenuState& s, double e) { s.update(e); })
      .method("changeItem", [](MainMenuState& s, int change) { s.changeItem(change); })
      .staticField("curSelected", &MainMenuState::curSelected)
      .staticField("vortaEngineVersion", &MainMenuState::vortaEngineVersion);
}
