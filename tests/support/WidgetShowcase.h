/*
 * Builds one tab menu in create(), fills a page for each tab and adds the menu to the screen as
 * the last step. Each widget under test stays in a public member, so a test can find its position
 * and read its state after driving it. Save and the drop-down report through callbacks into saves
 * and picked, while widget events go to the list inherited from the recording state. The members
 * are empty until create() has run.
 */
#pragma once
// A screen with every editor widget on two tab pages, as the editors lay them out; the
// widget tests drive it by mouse and keyboard and the window test photographs it.
#include <string>
#include <vector>

#include "flixel/addons/ui/FlxUI.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIDropDownMenu.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUISlider.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "runtime/Anon.h"
#include "tests/support/WidgetGame.h"

namespace flixel::testing {

class WidgetShowcase : public EventRecordingState {
 public:
  void create() override {
    // A page is matched to its tab by name, so the names given to the two groups below must equal
    // these.
    auto tabs = runtime::make<runtime::Array>();
    for (const char* n : {"Song", "Charting"}) {
      auto tab = runtime::make<runtime::Anon>();
      tab->setField("name", runtime::Dynamic(n));
      tab->setField("label", runtime::Dynamic(n));
      tabs->push(runtime::Dynamic(tab));
    }
    menu = runtime::make<addons::ui::FlxUITabMenu>(runtime::Dynamic(), runtime::Dynamic(tabs), true);
    menu->resize(300, 400);
    menu->setPosition(660, 25);
    // The menu ignores camera scrolling, so the mouse positions a test works out from it stay
    // right.
    menu->scrollFactor->set(0, 0);

    auto song = runtime::make<addons::ui::FlxUI>();
    song->name = "Song";
    title = runtime::make<addons::ui::FlxUIInputText>(10, 10, 70, "Test", 8);
    voices = runtime::make<addons::ui::FlxUICheckBox>(10, 25, runtime::Dynamic(), runtime::Dynamic(), "Has voice track",
                                                      100);
    save = runtime::make<flixel::ui::FlxButton>(110, 8, "Save",
                                                runtime::Dynamic(runtime::makeFunction([this](runtime::Args) {
                                                  ++saves;
                                                  return runtime::Dynamic();
                                                })));
    clear = runtime::make<flixel::ui::FlxButton>(200, 8, "Clear notes");
    clear->setColor(0xFF0000);
    clear->label->setColor(0xFFFFFF);
    // Steps of 1 from 150, kept within 1 to 400 with up to 3 decimals: one step up gives 151.
    bpm = runtime::make<addons::ui::FlxUINumericStepper>(10, 70, 1, 150, 1, 400, 3);
    bpm->name = "song_bpm";
    auto names = runtime::make<runtime::Array>();
    for (const char* n : {"bf", "bf-car", "bf-christmas", "bf-pixel", "gf", "dad", "spooky", "pico", "mom", "parents",
                          "monster", "senpai", "spirit", "tankman"})
      names->push(runtime::Dynamic(n));
    // With true, the ids are list positions rather than names, so picking "gf" puts "4" into
    // picked.
    player = runtime::make<addons::ui::FlxUIDropDownMenu>(
        10, 150, runtime::Dynamic(addons::ui::FlxUIDropDownMenu::makeStrIdLabelArray(runtime::Dynamic(names), true)),
        runtime::Dynamic(runtime::makeFunction([this](runtime::Args a) {
          picked.push_back(a[0].toString());
          return runtime::Dynamic();
        })));
    song->add(runtime::make<text::FlxText>(10, 55, 0, "Song BPM:").get());
    song->add(runtime::make<text::FlxText>(10, 135, 0, "Boyfriend:").get());
    // The drop-down goes in last because later members draw over earlier ones, which keeps its
    // open list on top.
    for (FlxSprite* w : {static_cast<FlxSprite*>(title.get()), static_cast<FlxSprite*>(voices.get()),
                         static_cast<FlxSprite*>(save.get()), static_cast<FlxSprite*>(clear.get()),
                         static_cast<FlxSprite*>(bpm.get()), static_cast<FlxSprite*>(player.get())})
      song->add(w);
    menu->addGroup(song.get());

    auto charting = runtime::make<addons::ui::FlxUI>();
    charting->name = "Charting";
    // The slider reads and writes this field by name, so the field is set before the slider is
    // made. The starting 1.0 lies a fifth of the way along 0.5 to 3.
    rateHolder = runtime::make<runtime::Anon>();
    rateHolder->setField("playbackSpeed", runtime::Dynamic(1.0));
    rate = runtime::make<addons::ui::FlxUISlider>(rateHolder.get(), "playbackSpeed", 120, 120, 0.5, 3, 150, 15, 5,
                                                  int(0xFFFFFFFF), int(0xFF000000));
    // Replaces the caption the slider takes from the field's name.
    rate->nameLabel->setText("Playback Rate");
    charting->add(rate.get());
    menu->addGroup(charting.get());
    add(menu.get());
  }

  runtime::Ref<addons::ui::FlxUITabMenu> menu;
  runtime::Ref<addons::ui::FlxUIInputText> title;
  runtime::Ref<addons::ui::FlxUICheckBox> voices;
  runtime::Ref<flixel::ui::FlxButton> save;
  runtime::Ref<flixel::ui::FlxButton> clear;
  runtime::Ref<addons::ui::FlxUINumericStepper> bpm;
  runtime::Ref<addons::ui::FlxUIDropDownMenu> player;
  runtime::Ref<addons::ui::FlxUISlider> rate;
  runtime::Ref<runtime::Anon> rateHolder;
  int saves = 0;
  // Ids in the order they were picked, repeats included.
  std::vector<std::string> picked;
};

}  // namespace flixel::testing
