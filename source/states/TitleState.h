#pragma once
// The first screen. Each time it is made it does the start-up work later screens rely
// on (caches cleared, global mods and the top mod, the main save "bopkin", settings and
// high scores, the completed weeks, its layout file); the first time in a run it also
// restores full screen and hands over to the flashing-lights warning while the save has
// no answer. It shows the bumping logo and start text behind a black cover for two
// beats of the menu music, which fades in; accept cuts the intro short, then leaves for
// the main menu.
#include <string>
#include <vector>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/group/FlxGroup.h"
#include "objects/Alphabet.h"
#include "runtime/TypedArray.h"

namespace states {

class TitleState : public backend::MusicBeatState {
  VORTA_CLASS(TitleState)

  using KeyList = runtime::TypedArray<int>;
  using TextList = runtime::TypedArray<std::string>;

  TitleState();

  void create() override;
  void update(double elapsed) override;
  void beatHit() override;

  void startIntro();
  void skipIntro();
  // Every intro-text line of the game and its mods, each split into its parts.
  std::vector<std::vector<std::string>> getIntroTextShit();
  void createCoolText(const std::vector<std::string>& texts, double offset = 0);
  void addMoreText(const std::string& text, double offset = 0);
  void deleteCoolText();

  // The layout file read as it stands; the defaults when it is missing or unreadable.
  static runtime::Dynamic readLayout();

  static bool initialized;
  static bool closedState;
  static bool playJingle;
  static std::string updateVersion;
  // The engine's volume keys while they are on; the settings store fills them from the
  // "volume_mute", "volume_down" and "volume_up" bindings.
  static runtime::Ref<KeyList> muteKeys;
  static runtime::Ref<KeyList> volumeDownKeys;
  static runtime::Ref<KeyList> volumeUpKeys;

  runtime::Ref<flixel::FlxSprite> blackScreen;
  runtime::Ref<flixel::group::FlxGroup> credGroup;
  runtime::Ref<objects::Alphabet> credTextShit;
  runtime::Ref<flixel::group::FlxGroup> textGroup;
  runtime::Ref<flixel::FlxSprite> ngSpr;
  runtime::Ref<KeyList> titleTextColors = runtime::make<KeyList>();
  runtime::Ref<runtime::TypedArray<double>> titleTextAlphas = runtime::make<runtime::TypedArray<double>>();
  runtime::Ref<TextList> curWacky = runtime::make<TextList>();
  runtime::Ref<flixel::FlxSprite> wackyImage;
  bool mustUpdate = false;
  runtime::Dynamic titleJSON;
  runtime::Ref<flixel::FlxSprite> logoBl;
  runtime::Ref<flixel::FlxSprite> titleText;
  bool transitioning = false;
  bool newTitle = false;
  double titleTimer = 0;
  int sickBeats = 0;
  bool skippedIntro = false;
  bool increaseVolume = false;

 private:
  double layoutNumber(const char* key) const;
  // An intro line on the given row below the top of the text, in both text groups.
  void addTextLine(const std::string& text, int row, double offset);
  void removeCover();
  void fadeInMenuMusic();
};

}  // namespace states
