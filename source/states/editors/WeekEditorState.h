#pragma once
// The week editor's story-menu page: the week as the story menu shows it (band,
// background, three characters, title picture with its lock, track list, display name)
// beside a two-tab box that edits the week's story-mode values. Both pages of the week
// editor share the record and the statics below: the file name, the exchange with the
// platform's dialogs, and an opened week waiting for the page on show.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"
#include "objects/MenuCharacter.h"
#include "objects/MenuItem.h"
#include "states/editors/EditorKit.h"

namespace states::editors {

class EditorFileExchange;

class WeekEditorState : public backend::MusicBeatState {
  VORTA_CLASS(WeekEditorState)

  explicit WeekEditorState(const runtime::Dynamic& weekFile = runtime::Dynamic());

  void create() override;
  void update(double elapsed) override;
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override;

  void addEditorBox();
  void addWeekUI();
  void addOtherUI();
  void reloadAllShit();
  void reloadBG();
  void reloadWeekThing();
  void updateText();
  void recalculateStuffPosition();

  // The week file's song names as the songs field shows them, and the field's text
  // applied to the record: names by position, entries dropped or appended to match.
  static std::string songNamesText(const runtime::Dynamic& weekFile);
  static void applySongNames(const runtime::Dynamic& weekFile, const std::string& fieldText);

  // The dialogs of both pages.
  static void loadWeek();
  static void saveWeek(const runtime::Dynamic& weekFile);
  // A file chosen in the open dialog: a week record is kept for the page on show.
  static bool isWeekFile(const runtime::Dynamic& record);
  static EditorFileExchange& exchange();

  static std::string weekFileName;
  static runtime::Dynamic loadedWeek;
  static bool loadError;

  runtime::Ref<flixel::text::FlxText> txtWeekTitle;
  runtime::Ref<flixel::FlxSprite> bgSprite;
  runtime::Ref<flixel::FlxSprite> lock;
  runtime::Ref<flixel::text::FlxText> txtTracklist;
  runtime::Ref<flixel::group::FlxTypedGroup<objects::MenuCharacter>> grpWeekCharacters;
  runtime::Ref<objects::MenuItem> weekThing;
  runtime::Ref<flixel::text::FlxText> missingFileText;
  runtime::Dynamic weekFile;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_box;
  runtime::Ref<EditorKit::Fields> blockPressWhileTypingOn = runtime::make<EditorKit::Fields>();
  runtime::Ref<flixel::addons::ui::FlxUIInputText> songsInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> backgroundInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> displayNameInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> weekNameInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> weekFileInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> opponentInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> boyfriendInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> girlfriendInputText;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> hideCheckbox;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> weekBeforeInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> difficultiesInputText;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> lockedCheckbox;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> hiddenUntilUnlockCheckbox;

 private:
  runtime::Ref<flixel::addons::ui::FlxUIInputText> addField(double x, double y, double width);
  void setText(const char* key, const std::string& text);
};

}  // namespace states::editors
