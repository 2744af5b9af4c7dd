#pragma once
// The note-splash editor: the splashes of the skin chosen in the settings, played over a
// row of four receptors, with the animation-name prefix, the frame-rate range and a
// drawing offset per lane and variant to tune; Enter twice writes the configuration
// text beside the splash sheet.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "objects/StrumNote.h"

namespace states::editors {

class NoteSplashDebugState : public backend::MusicBeatState {
  VORTA_CLASS(NoteSplashDebugState)

  NoteSplashDebugState() = default;

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override;

  void loadFrames();
  void reloadAnims();
  void changeAnim(int change = 0);
  void changeSelection(int change = 0);
  bool addAnimAndCheck(flixel::FlxSprite* spr, const std::string& name, const std::string& anim, double framerate = 24,
                       bool loop = false);
  // The offset pair of a lane (the selected one when negative) in the current variant:
  // the configuration's own list, grown with copies when it lacks one.
  runtime::Dynamic selectedArray(int sel = -1);
  void updateOffsetText();
  void saveFile();

  // The configuration as saveFile writes it.
  std::string configText() const;
  // Where saveFile writes: beside the sheet's picture, in a mod folder or the game's
  // assets; empty when there is no such picture there.
  std::string configPath() const;

  runtime::Dynamic config;
  int forceFrame = -1;
  int curSelected = 0;
  int maxNotes = 4;
  runtime::Ref<flixel::FlxSprite> selection;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::StrumNote>> notes;
  runtime::Ref<flixel::group::FlxTypedGroup<flixel::FlxSprite>> splashes;
  runtime::Ref<flixel::addons::ui::FlxInputText> nameInputText;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> stepperMinFps;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> stepperMaxFps;
  runtime::Ref<flixel::text::FlxText> offsetsText;
  runtime::Ref<flixel::text::FlxText> curFrameText;
  runtime::Ref<flixel::text::FlxText> curAnimText;
  runtime::Ref<flixel::text::FlxText> savedText;
  runtime::Dynamic selecArr;
  int curAnim = 1;
  double visibleTime = 0;
  double pressEnterToSave = 0;
  std::string texturePath;
  runtime::Dynamic copiedArray;
  int maxAnims = 0;
  int maxFrame = 0;

 private:
  // The configuration's offset list (made when the configuration has none).
  runtime::ArrayBase& offsets();
  void nameChanged(const std::string& text, const std::string& action);
  void placeSplash(int lane);
  void moveOffsets(double dx, double dy);
};

}  // namespace states::editors
