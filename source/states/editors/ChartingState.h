#pragma once
// The chart editor: one section of the chart at a time as a grid (an event column and
// eight lanes), a strum line on the song's clock, and a box of six tabs of widgets. The
// chart edited is the play state's own record, changed in place, so every member it
// holds (known or not) survives a save. The work is spread over this class's files:
// set-up and lifecycle here, the grid and drawing, editing, files and audio, the frame,
// and the tabs each in a file of their own.
#include <string>

#include "backend/MusicBeatState.h"
#include "flixel/FlxObject.h"
#include "flixel/FlxSprite.h"
#include "flixel/addons/ui/FlxUICheckBox.h"
#include "flixel/addons/ui/FlxUIDropDownMenu.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/addons/ui/FlxUINumericStepper.h"
#include "flixel/addons/ui/FlxUISlider.h"
#include "flixel/addons/ui/FlxUITabMenu.h"
#include "flixel/group/FlxGroup.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/text/FlxText.h"
#include "flixel/ui/FlxButton.h"
#include "flixel/util/FlxTimer.h"
#include "objects/AttachedSprite.h"
#include "objects/HealthIcon.h"
#include "objects/Note.h"
#include "objects/StrumNote.h"
#include "states/editors/ChartMath.h"
#include "openfl/net/FileReference.h"
#include "runtime/Array.h"
#include "runtime/TypedArray.h"
#include "states/editors/EditorFileExchange.h"

namespace states::editors {

class ChartingState : public backend::MusicBeatState {
  VORTA_CLASS(ChartingState)

  using SpriteGroup = flixel::group::FlxTypedGroup<flixel::FlxSprite>;
  using NoteGroup = flixel::group::FlxTypedGroup<objects::Note>;
  using TextGroup = flixel::group::FlxTypedGroup<flixel::text::FlxText>;
  using StrumGroup = flixel::group::FlxTypedGroup<objects::StrumNote>;
  template <class T>
  using List = runtime::TypedArray<runtime::Ref<T>>;

  template <class T>
  static runtime::Ref<runtime::TypedArray<T>> listOf(std::initializer_list<T> values) {
    auto list = runtime::make<runtime::TypedArray<T>>();
    list->items.assign(values.begin(), values.end());
    return list;
  }

  ChartingState();

  void create() override;
  void update(double elapsed) override;
  void destroy() override;
  void closeSubState() override;
  void getEvent(const std::string& id, runtime::Object* sender, const runtime::Dynamic& data,
                const runtime::Dynamic& params) override;

  // Grid, zoom and time.
  double getSectionBeats(runtime::Dynamic section = runtime::Dynamic()) const;
  double sectionStartTime(int add = 0) const;
  double getStrumTime(double y, bool doZoomCalc = true) const;
  double getYfromStrum(double time, bool doZoomCalc = true) const;
  double getYfromStrumNotes(double time, double beats) const;
  int recalculateSteps(double add = 0);
  void changeSection(int sec = 0, bool updateMusic = true);
  void resetSection(bool songBeginning = false);
  void reloadGridLayer();
  void updateZoom();
  void strumLineUpdateY();
  double zoom() const;

  // Drawing of the current and the next section.
  void updateGrid();
  runtime::Ref<objects::Note> setupNoteData(const runtime::Dynamic& entry, bool isNextSection);
  runtime::Ref<flixel::FlxSprite> setupSusNote(objects::Note* note);
  void updateHeads();

  // Editing.
  void addNote(runtime::Dynamic strum = {}, runtime::Dynamic data = {}, runtime::Dynamic type = {});
  void deleteNote(objects::Note* note);
  void selectNote(objects::Note* note);
  void doANoteThing(double time, int lane, int type);
  void changeNoteSustain(double value);
  void changeEventSelected(int change = 0);
  void addSection(double sectionBeats = 4);
  void clearSong();
  void clearEvents();
  void undo();
  void redo();
  static int sortByTime(const runtime::Dynamic& a, const runtime::Dynamic& b);
  runtime::Ref<runtime::ArrayBase> getNotes() const;
  static std::string getEventName(const runtime::Dynamic& names);
  void updateNoteUI();
  void updateSectionUI();
  static void setAllLabelsOffset(flixel::ui::FlxButton* button, double x, double y);
  // The chart lane a drawn note stands for.
  int chartLaneOf(const objects::Note& note) const;
  // Where the chart entry a drawn note shows stands in its list (the section's notes or
  // the chart's events), -1 when none; skipSelected passes over the selected entry.
  int entryIndexOf(const objects::Note& note, bool skipSelected, runtime::ArrayBase*& list) const;

  // Files and audio.
  void loadJson(const std::string& song);
  void loadSong();
  void generateSong();
  void autosaveSong();
  void saveLevel();
  void saveEvents();
  void onSaveComplete(const runtime::Dynamic& event = {});
  void onSaveCancel(const runtime::Dynamic& event = {});
  void onSaveError(const runtime::Dynamic& event = {});
  std::string loadHealthIconFromCharacter(const std::string& character) const;
  // "Load Autosave" and "Load Events" of the Song tab.
  void loadAutosave();
  void loadEvents();
  // The banner of a failed load or save (its whole text), shown for 5 seconds.
  void showMissingText(const std::string& text);

  // Waveform.
  void updateWaveform();
  runtime::Dynamic waveformData(const runtime::Dynamic& buffer, const runtime::Dynamic& bytes, double time,
                                double endTime, double multiply = 1, runtime::Dynamic array = {},
                                runtime::Dynamic steps = {});

  // Tabs.
  void addSongUI();
  void addSectionUI();
  void addNoteUI();
  void addEventsUI();
  void addChartingUI();
  void addDataUI();
  void generateUI();

  static runtime::Ref<runtime::ArrayBase> noteTypeList;
  static bool goToPlayState;
  static int curSec;
  static int lastSection;
  static std::string lastSong;
  static inline int& GRID_SIZE = ChartMath::GRID_SIZE;
  static int quantization;
  static int curQuant;
  static bool vortex;

  bool ignoreWarnings = false;
  runtime::Ref<runtime::ArrayBase> curNoteTypes = runtime::make<runtime::Array>();
  runtime::Ref<runtime::ArrayBase> undos = runtime::make<runtime::Array>();
  runtime::Ref<runtime::ArrayBase> redos = runtime::make<runtime::Array>();
  runtime::Ref<runtime::ArrayBase> eventStuff;
  runtime::Ref<openfl::net::FileReference> _file;
  runtime::Ref<flixel::addons::ui::FlxUITabMenu> UI_box;
  runtime::Ref<flixel::text::FlxText> bpmTxt;
  runtime::Ref<flixel::FlxObject> camPos;
  runtime::Ref<flixel::FlxSprite> strumLine;
  runtime::Ref<objects::AttachedSprite> quant;
  runtime::Ref<StrumGroup> strumLineNotes;
  std::string curSong = "Test";
  int amountSteps = 0;
  runtime::Ref<flixel::group::FlxGroup> bullshitUI;
  runtime::Ref<flixel::FlxSprite> highlight;
  int CAM_OFFSET = 360;
  runtime::Ref<flixel::FlxSprite> dummyArrow;
  runtime::Ref<SpriteGroup> curRenderedSustains;
  runtime::Ref<NoteGroup> curRenderedNotes;
  runtime::Ref<TextGroup> curRenderedNoteType;
  runtime::Ref<SpriteGroup> nextRenderedSustains;
  runtime::Ref<NoteGroup> nextRenderedNotes;
  runtime::Ref<flixel::FlxSprite> gridBG;
  runtime::Ref<flixel::FlxSprite> nextGridBG;
  int daquantspot = 0;
  int curEventSelected = 0;
  int curUndoIndex = 0;
  int curRedoIndex = 0;
  runtime::Dynamic _song;
  runtime::Dynamic curSelectedNote;
  double playbackSpeed = 1;
  runtime::Ref<flixel::sound::FlxSound> vocals;
  runtime::Ref<objects::HealthIcon> leftIcon;
  runtime::Ref<objects::HealthIcon> rightIcon;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> value1InputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> value2InputText;
  std::string currentSongName;
  runtime::Ref<flixel::text::FlxText> zoomTxt;
  runtime::Ref<runtime::TypedArray<double>> zoomList = listOf<double>({0.25, 0.5, 1, 2, 3, 4, 6, 8, 12, 16, 24});
  int curZoom = 2;
  runtime::Ref<List<flixel::addons::ui::FlxUIInputText>> blockPressWhileTypingOn =
      runtime::make<List<flixel::addons::ui::FlxUIInputText>>();
  runtime::Ref<List<flixel::addons::ui::FlxUINumericStepper>> blockPressWhileTypingOnStepper =
      runtime::make<List<flixel::addons::ui::FlxUINumericStepper>>();
  runtime::Ref<List<flixel::addons::ui::FlxUIDropDownMenu>> blockPressWhileScrolling =
      runtime::make<List<flixel::addons::ui::FlxUIDropDownMenu>>();
  runtime::Ref<flixel::FlxSprite> waveformSprite;
  runtime::Ref<SpriteGroup> gridLayer;
  runtime::Ref<runtime::TypedArray<int>> quantizations = listOf<int>({4, 8, 12, 16, 20, 24, 32, 48, 64, 96, 192});
  std::string text;
  bool mouseQuant = false;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_mute_inst;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_mute_vocals;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_vortex;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_warnings;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> playSoundBf;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> playSoundDad;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> UI_songTitle;
  runtime::Ref<flixel::addons::ui::FlxUIDropDownMenu> stageDropDown;
  runtime::Ref<flixel::addons::ui::FlxUISlider> sliderRate;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> stepperBeats;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_mustHitSection;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_gfSection;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_changeBPM;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> stepperSectionBPM;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> check_altAnim;
  int sectionToCopy = 0;
  runtime::Dynamic notesCopied;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> stepperSusLength;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> strumTimeInputText;
  runtime::Ref<flixel::addons::ui::FlxUIDropDownMenu> noteTypeDropDown;
  int currentType = 0;
  runtime::Ref<flixel::addons::ui::FlxUIDropDownMenu> eventDropDown;
  runtime::Ref<flixel::text::FlxText> descText;
  runtime::Ref<flixel::text::FlxText> selectedEventText;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> metronome;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> mouseScrollingQuant;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> metronomeStepper;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> metronomeOffsetStepper;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> disableAutoScrolling;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> waveformUseInstrumental;
  runtime::Ref<flixel::addons::ui::FlxUICheckBox> waveformUseVoices;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> instVolume;
  runtime::Ref<flixel::addons::ui::FlxUINumericStepper> voicesVolume;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> gameOverCharacterInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> gameOverSoundInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> gameOverLoopInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> gameOverEndInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> noteSkinInputText;
  runtime::Ref<flixel::addons::ui::FlxUIInputText> noteSplashesInputText;
  bool playtesting = false;
  double playtestingTime = 0;
  runtime::Dynamic playtestingOnComplete;
  bool updatedSection = false;
  double lastConductorPos = 0;
  double colorSine = 0;
  double lastSecBeats = 0;
  double lastSecBeatsNext = 0;
  int columns = 9;
  bool waveformPrinted = true;
  runtime::Dynamic wavData;
  int lastWaveformHeight = 0;
  runtime::Ref<flixel::text::FlxText> missingText;
  runtime::Ref<flixel::util::FlxTimer> missingTextTimer;

 private:
  // Parts of the set-up (create): the chart to edit, then the screen back to front.
  void openChart();
  void addGridAndIcons();
  void addStrumLine();
  void addTabBox();
  // Parts of the frame (kept apart so update reads as the list of its steps).
  void keepMusicInBounds();
  void pageWithPlayback();
  void moveCursorAndClick();
  bool keyboardHeld();
  bool keyCommands(double elapsed);
  void applyPlaybackRate();
  void writeInfoText();
  void notePass(double elapsed);
  void metronomeTick();
  void snapMusic(bool forward, bool tween);
  void pauseVoicesAtMusic();
  // A confirmation box, unless warnings are switched off.
  void confirm(std::function<void()> action);
  // The widgets of the Song tab's callbacks, each a C++ function wrapped for the widget.
  static runtime::Dynamic fn(std::function<void()> action);
  static runtime::Dynamic fnText(std::function<void(const std::string&)> action);
  // The music's own end handler, installed by generateSong.
  void instrumentalEnded();
  // Chart entries of the clipboard and of the section commands.
  void copySection();
  void pasteSection(bool notes, bool events);
  void clearSection(bool notes, bool events);
  void copyLastSection(int distance);
  // A record saved through the dialog; a failure shows "save failed".
  void saveThroughDialog(const runtime::Dynamic& record, const std::string& name);
  // The save dialog exchange; `_file` is its file reference while one runs.
  EditorFileExchange files_;
  // The save store's flag (false when missing).
  static bool saved(std::string_view key);
  static void setSaved(std::string_view key, bool on);
};

}  // namespace states::editors
