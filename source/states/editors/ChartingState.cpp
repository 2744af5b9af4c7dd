/*
 * Sets up and tears down the chart editor's screen, and exposes its state and methods by name.
 * create takes the chart PlayState holds, or starts a new one, then builds the grid, strum line,
 * tabs and note groups around it; closeSubState puts the song back after a playtest and destroy
 * lets go of the voices. The order inside create matters twice over: later steps read what earlier
 * ones made, and what is added later is drawn on top. The section, snap and last song are static,
 * so they outlive one editor and are put back only by the reset registered here. The registration
 * at the end binds names to members, and those names are what callers by name depend on.
 */
#include "states/editors/ChartingState.h"

#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/NoteTypesConfig.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/util/FlxSave.h"
#include "backend/CoolUtil.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/StringTools.h"
#include "states/PlayState.h"
#include "states/editors/ChartEntries.h"
#include "runtime/Trace.h"
#include "states/editors/ChartMath.h"
#include "states/editors/EditorKit.h"

namespace states::editors {

using backend::Records;
using runtime::Dynamic;

namespace {

// Called for the static's first value and again by the reset, which puts a whole new list in place
// instead of repairing the old one.
runtime::Ref<runtime::ArrayBase> builtInNoteTypes() {
  return backend::Records::stringList({"", "Alt Animation", "Hey!", "Hurt Note", "GF Sing", "No Animation"});
}

// The waveform rows before any are drawn: two channels, each [[0], [0]].
Dynamic silentWaveform() {
  // A lambda and not one shared value: each call makes its own lists, so writing rows into one
  // channel leaves the other alone.
  auto channel = [] {
    return Dynamic(
        ChartEntries::make({Dynamic(ChartEntries::make({Dynamic(0)})), Dynamic(ChartEntries::make({Dynamic(0)}))}));
  };
  return Dynamic(ChartEntries::make({channel(), channel()}));
}

// The built-in events with their descriptions, the empty event first.
runtime::Ref<runtime::ArrayBase> builtInEvents() {
  // Pairs of name and description. The texts are shown as they stand, so the line breaks in them
  // are part of the layout.
  static const char* const events[][2] = {
      {"", "Nothing. Yep, that's right."},
      {"Skirmel Spotlight", "Used in Skirmel Feud,\nValue 1: 0/1 = ON/OFF,\n2 = Target Dad\n3 = Target BF"},
      {"Hey!",
       "Plays the \"Hey!\" animation from Tumblewick,\nValue 1: BF = Only Boyfriend, GF = Only Girlfriend,\nSomething "
       "else = Both.\nValue 2: Custom animation duration,\nleave it blank for 0.6s"},
      {"Set GF Speed",
       "Sets GF head bopping speed,\nValue 1: 1 = Normal speed,\n2 = 1/2 speed, 4 = 1/4 speed etc.\nUsed on Fresh "
       "during the beatbox parts.\n\nWarning: Value must be integer!"},
      {"Uptown Glow",
       "Exclusive to Week 3\nValue 1: 0/1/2 = OFF/ON/Reset Gradient\n \nNo, i won't add it to other weeks."},
      {"Kill Henchmen", "For Mom's songs, don't use this please, i love them :("},
      {"Add Camera Zoom",
       "Used on VROOM on that one \"hard\" part\nValue 1: Camera zoom add (Default: 0.015)\nValue 2: UI zoom add "
       "(Default: 0.03)\nLeave the values blank if you want to use Default."},
      {"BG Freaks Expression", "Should be used only in \"school\" Stage!"},
      {"Trigger BG Ghouls", "Should be used only in \"schoolEvil\" Stage!"},
      {"Play Animation",
       "Plays an animation on a Character,\nonce the animation is completed,\nthe animation changes to Idle\n\nValue "
       "1: Animation to play.\nValue 2: Character (Dad, BF, GF)"},
      {"Camera Follow Pos",
       "Value 1: X\nValue 2: Y\n\nThe camera won't change the follow point\nafter using this, for getting it "
       "back\nto normal, leave both values blank."},
      {"Alt Idle Animation",
       "Sets a specified suffix after the idle animation name.\nYou can use this to trigger 'idle-alt' if you "
       "set\nValue 2 to -alt\n\nValue 1: Character to set (Dad, BF or GF)\nValue 2: New suffix (Leave it blank to "
       "disable)"},
      {"Screen Shake",
       "Value 1: Camera shake\nValue 2: HUD shake\n\nEvery value works as the following example: \"1, 0.05\".\nThe "
       "first number (1) is the duration.\nThe second number (0.05) is the intensity."},
      {"Change Character", "Value 1: Character to change (Dad, BF, GF)\nValue 2: New character's name"},
      {"Change Scroll Speed",
       "Value 1: Scroll Speed Multiplier (1 is default)\nValue 2: Time it takes to change fully in seconds."},
      {"Set Property", "Value 1: Variable name\nValue 2: New value"},
      {"Play Sound", "Value 1: Sound file name\nValue 2: Volume (Default: 1), ranges from 0 to 1"},
  };
  // The table is static but the list is built on each call, so every editor has its own and
  // entries added to one do not show up in the next.
  auto list = runtime::make<runtime::Array>();
  for (const auto& e : events) list->items.push_back(Dynamic(ChartEntries::make({Dynamic(e[0]), Dynamic(e[1])})));
  return list;
}

// addTabBox joins these into one text and splits it again at the line breaks. An empty entry still
// takes up a line, which sets the playing and editing keys apart.
const char* const kHelpLines[] = {
    "W/S or Mouse Wheel - Change Conductor's strum time",
    "A/D - Go to the previous/next section",
    "Left/Right - Change Snap",
    "Up/Down - Change Conductor's Strum Time with Snapping",
    "Left Bracket / Right Bracket - Change Song Playback Rate (SHIFT to go Faster)",
    "ALT + Left Bracket / Right Bracket - Reset Song Playback Rate",
    "Hold Shift to move 4x faster",
    "Hold Control and click on an arrow to select it",
    "Z/X - Zoom in/out",
    "",
    "Esc - Test your chart inside Chart Editor",
    "Enter - Play your chart",
    "Q/E - Decrease/Increase Note Sustain Length",
    "Space - Stop/Resume song",
};

// A new chart as the editor starts one when there is none to edit.
Dynamic newChart() {
  // The notes list starts empty, which the editor cannot show, so openChart adds a section right
  // after calling this. The tempo of 150 is the new chart's own; the 100 in ChartMath::chartTempo
  // is only for charts whose tempo is unusable.
  auto chart = runtime::make<runtime::Anon>();
  chart->setField("song", Dynamic("Test"));
  chart->setField("notes", Dynamic(runtime::make<runtime::Array>()));
  chart->setField("events", Dynamic(runtime::make<runtime::Array>()));
  chart->setField("bpm", Dynamic(150.0));
  chart->setField("needsVoices", Dynamic(true));
  chart->setField("player1", Dynamic("bf"));
  chart->setField("player2", Dynamic("dad"));
  chart->setField("gfVersion", Dynamic("gf"));
  chart->setField("speed", Dynamic(1.0));
  chart->setField("stage", Dynamic("stage"));
  return Dynamic(chart);
}

// Shows the song name with its hyphens as spaces: "my-song" is shown as "my song". The name is a
// copy, so the chart's own text keeps its hyphens.
void presence(const Dynamic& chart) {
  std::string name = Records::text(chart, "song");
  std::replace(name.begin(), name.end(), '-', ' ');
  EditorKit::presence("Chart Editor", name);
}

}  // namespace

// These statics carry the view from one visit of the editor to the next. Each starting value is
// repeated in the reset below, and the two must be kept the same, or a fresh launch would start
// differently from the first one.
runtime::Ref<runtime::ArrayBase> ChartingState::noteTypeList = builtInNoteTypes();
bool ChartingState::goToPlayState = false;
int ChartingState::curSec = 0;
int ChartingState::lastSection = 0;
// Holds the formatted song name of the last visit; create compares against it to decide whether
// the remembered section still applies.
std::string ChartingState::lastSong;
int ChartingState::quantization = 16;
int ChartingState::curQuant = 3;
bool ChartingState::vortex = false;

// A fresh launch starts the editor's remembered view over.
[[maybe_unused]] const bool kFreshEditor = runtime::Resettables::add([] {
  // A new static that should not survive a launch has to be added here too. vortex is set for
  // completeness only: openChart reads it from the save again on each visit.
  ChartingState::noteTypeList = builtInNoteTypes();
  ChartingState::goToPlayState = false;
  ChartingState::curSec = 0;
  ChartingState::lastSection = 0;
  ChartingState::lastSong.clear();
  ChartingState::quantization = 16;
  ChartingState::curQuant = 3;
  ChartingState::vortex = false;
  // Assigned straight to the field, not through the checked setter that registerStatics gives to
  // callers by name.
  ChartingState::GRID_SIZE = 40;
});

// False when no save is open. The test is truthiness, so a stored value need not be a real boolean
// to count as on.
bool ChartingState::saved(std::string_view key) {
  return flixel::FlxG::save && Records::get(flixel::FlxG::save->data, key).truthy();
}

// Changes the save's data in memory and does not flush it. With no save, or data that is not an
// object, the call does nothing.
void ChartingState::setSaved(std::string_view key, bool on) {
  if (flixel::FlxG::save)
    if (auto* data = flixel::FlxG::save->data.asObject()) data->setField(key, Dynamic(on));
}

// The zoom factor at curZoom. Both the index and the list can be set by name, so an index outside
// the list gives 0 instead of reading past its end; callers must be ready for a factor of 0.
double ChartingState::zoom() const {
  return curZoom >= 0 && curZoom < zoomList->length() ? zoomList->items[curZoom] : 0;
}

// The event list and the waveform rows are there from the start, so an editor made by
// name reads them before it is shown.
ChartingState::ChartingState() : eventStuff(builtInEvents()), wavData(silentWaveform()) {}

// openChart has to come first, since the steps after it read _song. The base create runs last,
// when everything the editor shows exists.
void ChartingState::create() {
  openChart();
  addGridAndIcons();

  // Made here but added further down: the groups exist for all the steps between, yet are drawn
  // over the grid, the strum line and the tab box.
  curRenderedSustains = runtime::make<SpriteGroup>();
  curRenderedNotes = runtime::make<NoteGroup>();
  curRenderedNoteType = runtime::make<TextGroup>();
  nextRenderedSustains = runtime::make<SpriteGroup>();
  nextRenderedNotes = runtime::make<NoteGroup>();

  flixel::FlxG::mouse->setVisible(true);
  // The path form of the name, not the title as typed; it is compared with lastSong below, which
  // holds the same form.
  currentSongName = backend::Paths::formatToSongPath(Records::text(_song, "song"));
  loadSong();
  reloadGridLayer();
  // chartTempo and not the raw field, so the conductor is never given a tempo of 0 or NaN. The
  // tempo changes are mapped from the whole chart afterwards.
  backend::Conductor::set_bpm(ChartMath::chartTempo(_song));
  backend::Conductor::mapBPMChanges(_song);
  // curSec may come from a longer chart: a remembered 9 in a chart of 5 sections becomes 4. The
  // second check catches a negative index, which is also what a count of 0 would give. Both run
  // before the tabs are built.
  if (curSec >= ChartMath::sectionCount(_song)) curSec = ChartMath::sectionCount(_song) - 1;
  if (curSec < 0) curSec = 0;

  addStrumLine();
  addTabBox();

  addSongUI();
  addSectionUI();
  addNoteUI();
  addEventsUI();
  addChartingUI();
  addDataUI();
  updateHeads();
  updateWaveform();

  add(curRenderedSustains.get());
  add(curRenderedNotes.get());
  add(curRenderedNoteType.get());
  add(nextRenderedSustains.get());
  add(nextRenderedNotes.get());

  // Only a different song calls changeSection; the same song stays at the section it was left at.
  // lastSong must be overwritten after this comparison, or the two names would always match.
  if (lastSong != currentSongName) changeSection();
  lastSong = currentSongName;

  // Made late, so no earlier step of create may count on zoomTxt. Its scroll factor of 0 pins it
  // to the screen while the grid scrolls.
  zoomTxt = runtime::make<flixel::text::FlxText>(10, 10, 0, "Zoom: 1 / 1", 16);
  zoomTxt->scrollFactor->set(0, 0);
  add(zoomTxt.get());

  updateGrid();
  MusicBeatState::create();
}

// Settles which chart is edited. _song and PlayState::SONG end up as the same chart, so what the
// editor changes is what gets played.
void ChartingState::openChart() {
  if (PlayState::SONG.isObject()) {
    _song = PlayState::SONG;
  } else {
    // A copy, so that changes to the list in use do not reach the default one.
    backend::Difficulty::list = backend::Difficulty::defaultList->copy();
    _song = newChart();
    // Called only once _song is set, as the section goes into that chart. The count check below
    // then finds one section and adds no second.
    addSection();
    // Handed back to PlayState, so the next visit finds this chart and takes the first branch.
    PlayState::SONG = _song;
  }
  // A chart without sections cannot be shown: it gets its first one.
  if (ChartMath::sectionCount(_song) == 0) addSection();
  // Needs the chart settled above, as it shows the song's name.
  presence(_song);
  vortex = saved("chart_vortex");
  ignoreWarnings = saved("ignoreWarnings");
}

// Adds the layers from back to front: background, grid, waveform, icons. Swapping two add calls
// changes which covers which.
void ChartingState::addGridAndIcons() {
  using flixel::FlxSprite;
  const bool smooth = backend::ClientPrefs::data->antialiasing;
  auto bg = runtime::make<FlxSprite>();
  bg->loadGraphic(backend::Paths::image("menuDesat"));
  bg->antialiasing = smooth;
  bg->scrollFactor->set(0, 0);
  // The literal does not fit a signed int, hence the cast. It is an opaque dark grey that tints
  // the image.
  bg->setColor(int(0xFF222222));
  add(bg.get());

  // Added while still empty to fix its depth: whatever the grid puts into it later is drawn behind
  // the waveform and the icons.
  gridLayer = runtime::make<SpriteGroup>();
  add(gridLayer.get());

  waveformSprite = runtime::make<FlxSprite>(GRID_SIZE, 0);
  // A single pixel with zero alpha, so the sprite has a valid but invisible graphic from the
  // start.
  waveformSprite->makeGraphic(1, 1, 0x00FFFFFF);
  add(waveformSprite.get());

  // One cell and 5 pixels left of x 0, so at -45 with cells of 40. The icons are placed by the
  // cell size at this moment and do not move when GRID_SIZE is changed later.
  auto eventIcon = runtime::make<FlxSprite>(-GRID_SIZE - 5, -90);
  eventIcon->loadGraphic(backend::Paths::image("eventArrow"));
  eventIcon->antialiasing = smooth;
  leftIcon = runtime::make<objects::HealthIcon>("bf");
  rightIcon = runtime::make<objects::HealthIcon>("dad");
  // A factor of 1 makes the icons scroll along with the grid, unlike the background with its 0.
  eventIcon->scrollFactor->set(1, 1);
  leftIcon->scrollFactor->set(1, 1);
  rightIcon->scrollFactor->set(1, 1);
  eventIcon->setGraphicSize(30, 30);
  // A width of 0 means it follows from the height, so the icon keeps its proportions at 45 pixels
  // high.
  leftIcon->setGraphicSize(0, 45);
  rightIcon->setGraphicSize(0, 45);
  add(eventIcon.get());
  add(leftIcon.get());
  add(rightIcon.get());
  // With cells of 40 the icons sit at x 50 and 208, near the left edge of the first four lanes
  // (from 40) and of the second four (from 200).
  leftIcon->setPosition(GRID_SIZE + 10, -100);
  rightIcon->setPosition(GRID_SIZE * 5.2, -100);
}

// The strum line is made before the sprites that depend on it: the snap marker tracks it, and the
// strum notes and the camera point start from its position.
void ChartingState::addStrumLine() {
  using flixel::FlxSprite;
  bpmTxt = runtime::make<flixel::text::FlxText>(1000, 50, 0, "", 16);
  bpmTxt->scrollFactor->set(0, 0);
  add(bpmTxt.get());

  strumLine = runtime::make<FlxSprite>(0, 50);
  // Nine cells wide: the column at x 0 and the eight lanes to its right, 360 pixels with cells of
  // 40.
  strumLine->makeGraphic(GRID_SIZE * 9, 4);
  add(strumLine.get());

  quant = runtime::make<objects::AttachedSprite>(Dynamic("chart_quant"), Dynamic("chart_quant"));
  // Frame rate 0 and no looping: the animation does not advance by itself and stays on the frame
  // it is given, here the first.
  quant->animation->addByPrefix("q", "chart_quant", 0, false);
  quant->animation->play("q", true, false, 0);
  // From here on the marker follows the strum line, held off it by the two offsets, so nothing has
  // to move it by hand.
  quant->sprTracker = strumLine;
  quant->xAdd = -32;
  quant->yAdd = 8;
  add(quant.get());

  strumLineNotes = runtime::make<StrumGroup>();
  // Lane i stands one cell further right than its index, because column 0 is not a lane. i % 4
  // repeats the four directions for the second side: i = 5 is at x 240 with direction 1.
  for (int i = 0; i < 8; ++i) {
    auto note = runtime::make<objects::StrumNote>(GRID_SIZE * (i + 1), strumLine->y, i % 4, 0);
    note->setGraphicSize(GRID_SIZE, GRID_SIZE);
    // Must follow setGraphicSize, which changes the scale alone; without it the hitbox and offset
    // would still fit the unscaled image and the note would sit off its cell.
    note->updateHitbox();
    note->playAnim("static", true);
    strumLineNotes->add(note.get());
    note->scrollFactor->set(1, 1);
  }
  add(strumLineNotes.get());

  // An object of one pixel that draws nothing; it marks a point CAM_OFFSET to the right of the
  // strum line's left edge.
  camPos = runtime::make<flixel::FlxObject>(0, 0, 1, 1);
  camPos->setPosition(strumLine->x + CAM_OFFSET, strumLine->y);

  // One cell in size and added last here, so it is drawn over the strum line and its notes.
  dummyArrow = runtime::make<FlxSprite>();
  dummyArrow->makeGraphic(GRID_SIZE, GRID_SIZE);
  dummyArrow->antialiasing = backend::ClientPrefs::data->antialiasing;
  add(dummyArrow.get());
}

// Builds the box with its six empty tabs and the key help below it. The box is placed and sized
// first, since the help lines are laid out from its position and height.
void ChartingState::addTabBox() {
  auto tabs = runtime::make<runtime::Array>();
  for (const char* name : {"Song", "Section", "Note", "Events", "Charting", "Data"}) {
    // The name identifies a tab and the label is what it shows; here both are the same text, in
    // the order the tabs appear.
    auto tab = runtime::make<runtime::Anon>();
    tab->setField("name", Dynamic(name));
    tab->setField("label", Dynamic(name));
    tabs->items.push_back(Dynamic(tab));
  }
  UI_box = runtime::make<flixel::addons::ui::FlxUITabMenu>(Dynamic(), Dynamic(tabs), true);
  UI_box->resize(300, 400);
  // Whole-number division: cells of 40 give x 660, and cells of 41 do as well.
  UI_box->x = 640 + GRID_SIZE / 2;
  UI_box->y = 25;
  UI_box->scrollFactor->set(0, 0);

  // The key help under the box, one text per line.
  text.clear();
  // The separator puts a line of two tabs between neighbouring entries, so 14 entries become 27
  // lines.
  for (size_t i = 0; i < std::size(kHelpLines); ++i) text += (i ? "\n\t\t\n" : "") + std::string(kHelpLines[i]);
  int line = 0;
  for (const auto& piece : backend::CoolUtil::split(text, "\n")) {
    // Lines are 12 pixels apart, and with the separator between them two help entries are 24
    // apart. line++ must run once per piece, the blank ones included, to keep that spacing.
    auto help = runtime::make<flixel::text::FlxText>(UI_box->x, UI_box->y + UI_box->getHeight() + 8 + 12 * line++, 0,
                                                     piece, 16);
    help->setFormat(backend::Paths::font("vcr.ttf"), 14, int(0xFFFFFFFF), "left");
    help->scrollFactor->set(0, 0);
    add(help.get());
  }
  // Added after the help texts, so anything that opens out of the box is drawn over them.
  add(UI_box.get());
}

// After a playtest the song is put back as it was before it: paused, at the stored time, with the
// editor's volumes. Other substates close without touching the sound.
void ChartingState::closeSubState() {
  if (playtesting) {
    if (auto* music = flixel::FlxG::sound->music.get()) {
      music->pause();
      music->setTime(playtestingTime);
      // The stored callback goes back on the music, so the end of the song is handled by the
      // editor again.
      music->onComplete = playtestingOnComplete;
      // The slider's volume is set first and the mute box after it, so mute wins. Both widgets are
      // tested because they exist only once their tab has been built.
      if (instVolume) music->setVolume(instVolume->getValue());
      if (check_mute_inst && check_mute_inst->getChecked()) music->setVolume(0);
    }
    // The voices are handled apart from the music, with their own slider and mute box, and go to
    // the same time so the two stay together.
    if (vocals) {
      vocals->pause();
      vocals->setTime(playtestingTime);
      if (voicesVolume) vocals->setVolume(voicesVolume->getValue());
      if (check_mute_vocals && check_mute_vocals->getChecked()) vocals->setVolume(0);
    }
    // Puts the editor's own presence text back after the playtest.
    presence(_song);
  }
  // Runs for every substate, playtest or not; without it the substate would not be closed.
  MusicBeatState::closeSubState();
}

void ChartingState::destroy() {
  // Static, so it would outlive the editor: a new list drops the palettes that the editor's notes
  // shared.
  objects::Note::globalRgbShaders = runtime::make<objects::Note::PaletteList>();
  backend::NoteTypesConfig::clearNoteTypesData();
  // The voices were put in the sound list; they go with the editor.
  if (vocals) {
    // Stopped and taken out of the sound list before being destroyed, so the list is not left
    // updating a destroyed sound.
    vocals->stop();
    flixel::FlxG::sound->list->remove(vocals.get(), true);
    vocals->destroy();
  }
  // A pending timer would otherwise call back into a state that has been torn down.
  if (missingTextTimer) missingTextTimer->cancel();
  MusicBeatState::destroy();
}

// Empties the group and leaves one blank text in it. The group is made on first use and is not
// added to the state here.
void ChartingState::generateUI() {
  if (!bullshitUI) bullshitUI = runtime::make<flixel::group::FlxGroup>();
  while (bullshitUI->length() > 0) bullshitUI->remove(bullshitUI->members->items.front().get(), true);
  // 20 pixels inside the tab box, or at 20, 20 when there is no box yet, as when this is called by
  // name before create.
  bullshitUI->add(
      runtime::make<flixel::text::FlxText>(UI_box ? UI_box->x + 20 : 20, UI_box ? UI_box->y + 20 : 20, 0).get());
}

}  // namespace states::editors

namespace {

using runtime::arg;
using runtime::Dynamic;
using S = states::editors::ChartingState;
using states::editors::ChartMath;

// The editor's own state and what it draws: the chart, the grid, the strum line and the
// notes of the shown sections.
void registerEditorFields(runtime::ClassBuilder<S>& b) {
  // Each string is the name callers use, so renaming a C++ member must leave its string alone.
  // Fields bound this way are read and written directly, with no check on the value; code that
  // uses them has to cope with what was set, as zoom does with curZoom. The empty ctor lets the
  // editor be made by name without arguments.
  b.ctor<>()
      .field("ignoreWarnings", &S::ignoreWarnings)
      .field("curNoteTypes", &S::curNoteTypes)
      .field("undos", &S::undos)
      .field("redos", &S::redos)
      .field("eventStuff", &S::eventStuff)
      .field("_file", &S::_file)
      .field("UI_box", &S::UI_box)
      .field("bpmTxt", &S::bpmTxt)
      .field("camPos", &S::camPos)
      .field("strumLine", &S::strumLine)
      .field("quant", &S::quant)
      .field("strumLineNotes", &S::strumLineNotes)
      .field("curSong", &S::curSong)
      .field("amountSteps", &S::amountSteps)
      .field("bullshitUI", &S::bullshitUI)
      .field("highlight", &S::highlight)
      .field("CAM_OFFSET", &S::CAM_OFFSET)
      .field("dummyArrow", &S::dummyArrow)
      .field("curRenderedSustains", &S::curRenderedSustains)
      .field("curRenderedNotes", &S::curRenderedNotes)
      .field("curRenderedNoteType", &S::curRenderedNoteType)
      .field("nextRenderedSustains", &S::nextRenderedSustains)
      .field("nextRenderedNotes", &S::nextRenderedNotes)
      .field("gridBG", &S::gridBG)
      .field("nextGridBG", &S::nextGridBG)
      .field("daquantspot", &S::daquantspot)
      .field("curEventSelected", &S::curEventSelected)
      .field("curUndoIndex", &S::curUndoIndex)
      .field("curRedoIndex", &S::curRedoIndex)
      .field("_song", &S::_song)
      .field("curSelectedNote", &S::curSelectedNote)
      .field("playbackSpeed", &S::playbackSpeed)
      .field("vocals", &S::vocals)
      .field("leftIcon", &S::leftIcon)
      .field("rightIcon", &S::rightIcon)
      .field("value1InputText", &S::value1InputText)
      .field("value2InputText", &S::value2InputText)
      .field("currentSongName", &S::currentSongName)
      .field("zoomTxt", &S::zoomTxt)
      .field("zoomList", &S::zoomList)
      .field("curZoom", &S::curZoom)
      .field("blockPressWhileTypingOn", &S::blockPressWhileTypingOn)
      .field("blockPressWhileTypingOnStepper", &S::blockPressWhileTypingOnStepper)
      .field("blockPressWhileScrolling", &S::blockPressWhileScrolling)
      .field("waveformSprite", &S::waveformSprite)
      .field("gridLayer", &S::gridLayer)
      .field("quantizations", &S::quantizations)
      .field("text", &S::text)
      .field("mouseQuant", &S::mouseQuant);
}

// The widgets of the six tabs.
void registerTabFields(runtime::ClassBuilder<S>& b) {
  // Making the editor does not build these widgets; create does, tab by tab. Until then a caller
  // by name can find them unset, which is why closeSubState tests the ones it reads.
  b.field("check_mute_inst", &S::check_mute_inst)
      .field("check_mute_vocals", &S::check_mute_vocals)
      .field("check_vortex", &S::check_vortex)
      .field("check_warnings", &S::check_warnings)
      .field("playSoundBf", &S::playSoundBf)
      .field("playSoundDad", &S::playSoundDad)
      .field("UI_songTitle", &S::UI_songTitle)
      .field("stageDropDown", &S::stageDropDown)
      .field("sliderRate", &S::sliderRate)
      .field("stepperBeats", &S::stepperBeats)
      .field("check_mustHitSection", &S::check_mustHitSection)
      .field("check_gfSection", &S::check_gfSection)
      .field("check_changeBPM", &S::check_changeBPM)
      .field("stepperSectionBPM", &S::stepperSectionBPM)
      .field("check_altAnim", &S::check_altAnim)
      .field("sectionToCopy", &S::sectionToCopy)
      .field("notesCopied", &S::notesCopied)
      .field("stepperSusLength", &S::stepperSusLength)
      .field("strumTimeInputText", &S::strumTimeInputText)
      .field("noteTypeDropDown", &S::noteTypeDropDown)
      .field("currentType", &S::currentType)
      .field("eventDropDown", &S::eventDropDown)
      .field("descText", &S::descText)
      .field("selectedEventText", &S::selectedEventText)
      .field("metronome", &S::metronome)
      .field("mouseScrollingQuant", &S::mouseScrollingQuant)
      .field("metronomeStepper", &S::metronomeStepper)
      .field("metronomeOffsetStepper", &S::metronomeOffsetStepper)
      .field("disableAutoScrolling", &S::disableAutoScrolling)
      .field("waveformUseInstrumental", &S::waveformUseInstrumental)
      .field("waveformUseVoices", &S::waveformUseVoices)
      .field("instVolume", &S::instVolume)
      .field("voicesVolume", &S::voicesVolume)
      .field("gameOverCharacterInputText", &S::gameOverCharacterInputText)
      .field("gameOverSoundInputText", &S::gameOverSoundInputText)
      .field("gameOverLoopInputText", &S::gameOverLoopInputText)
      .field("gameOverEndInputText", &S::gameOverEndInputText)
      .field("noteSkinInputText", &S::noteSkinInputText)
      .field("noteSplashesInputText", &S::noteSplashesInputText);
}

// What the frame keeps from one frame to the next, and the banner of a failed file.
void registerFrameFields(runtime::ClassBuilder<S>& b) {
  // playtestingTime and playtestingOnComplete belong together: closeSubState puts both back on the
  // music, so whoever starts a playtest has to store both first.
  b.field("playtesting", &S::playtesting)
      .field("playtestingTime", &S::playtestingTime)
      .field("updatedSection", &S::updatedSection)
      .field("lastConductorPos", &S::lastConductorPos)
      .field("colorSine", &S::colorSine)
      .field("lastSecBeats", &S::lastSecBeats)
      .field("lastSecBeatsNext", &S::lastSecBeatsNext)
      .field("columns", &S::columns)
      .field("waveformPrinted", &S::waveformPrinted)
      .field("wavData", &S::wavData)
      .field("lastWaveformHeight", &S::lastWaveformHeight)
      .field("missingText", &S::missingText)
      .field("missingTextTimer", &S::missingTextTimer)
      // Reached by name, but not among the listed fields.
      .unlistedField("playtestingOnComplete", &S::playtestingOnComplete);
}

// The view the editor keeps between visits, and the grid's cell size.
void registerStatics(runtime::ClassBuilder<S>& b) {
  // Bound to the statics themselves, so a value set by name lasts into later editors until the
  // reset. GRID_SIZE alone goes through a setter.
  b.staticField("noteTypeList", &S::noteTypeList)
      .staticField("goToPlayState", &S::goToPlayState)
      .staticField("curSec", &S::curSec)
      .staticField("lastSection", &S::lastSection)
      .staticField("lastSong", &S::lastSong)
      .staticProp("GRID_SIZE", [] { return S::GRID_SIZE; },
                  [](int size) {
                    // Both ends are allowed: 1 and 1000 pass, 0 and 1001 are refused. A refused
                    // size leaves the old one in force and writes a trace line instead of failing,
                    // and it keeps a 0 away from the divisions by cell size in ChartMath::cursorY.
                    // An accepted size redraws nothing here.
                    if (size >= ChartMath::kMinGridSize && size <= ChartMath::kMaxGridSize)
                      S::GRID_SIZE = size;
                    else
                      runtime::trace("ChartingState.GRID_SIZE: refused a cell size of " + std::to_string(size) +
                                     " pixels (it takes " + std::to_string(ChartMath::kMinGridSize) + " to " +
                                     std::to_string(ChartMath::kMaxGridSize) + ")");
                  })
      .staticField("quantization", &S::quantization)
      .staticField("curQuant", &S::curQuant)
      .staticField("vortex", &S::vortex);
}

// The editor's methods, by name.
void registerMethods(runtime::ClassBuilder<S>& b) {
  // A pointer to a member function carries no default arguments, so the defaults are written out
  // again here and must be kept the same as in the class. An arg without a default, such as yPos,
  // has to be passed. The static functions are wrapped in lambdas that ignore the instance, so
  // they can be called on an editor like the other methods.
  b.method("addChartingUI", &S::addChartingUI)
      .method("addDataUI", &S::addDataUI)
      .method("addEventsUI", &S::addEventsUI)
      .method("addNote", &S::addNote, arg("strum") = nullptr, arg("data") = nullptr, arg("type") = nullptr)
      .method("addNoteUI", &S::addNoteUI)
      .method("addSection", &S::addSection, arg("sectionBeats") = 4)
      .method("addSectionUI", &S::addSectionUI)
      .method("addSongUI", &S::addSongUI)
      .method("autosaveSong", &S::autosaveSong)
      .method("changeEventSelected", &S::changeEventSelected, arg("change") = 0)
      .method("changeNoteSustain", &S::changeNoteSustain)
      .method("changeSection", &S::changeSection, arg("sec") = 0, arg("updateMusic") = true)
      .method("clearEvents", &S::clearEvents)
      .method("clearSong", &S::clearSong)
      .method("closeSubState", [](S& s) { s.closeSubState(); })
      .method("create", [](S& s) { s.create(); })
      .method("deleteNote", &S::deleteNote)
      .method("destroy", [](S& s) { s.destroy(); })
      .method("doANoteThing", &S::doANoteThing)
      .method("generateSong", &S::generateSong)
      .method("generateUI", &S::generateUI)
      .method("getEvent", [](S& s, std::string id, runtime::Object* sender, Dynamic data,
                             Dynamic params) { s.getEvent(id, sender, data, params); })
      .method("getEventName", [](S&, Dynamic names) { return S::getEventName(names); })
      .method("getNotes", &S::getNotes)
      .method("getSectionBeats", &S::getSectionBeats, arg("section") = nullptr)
      .method("getStrumTime", &S::getStrumTime, arg("yPos"), arg("doZoomCalc") = true)
      .method("getYfromStrum", &S::getYfromStrum, arg("strumTime"), arg("doZoomCalc") = true)
      .method("getYfromStrumNotes", &S::getYfromStrumNotes)
      .method("loadHealthIconFromCharacter", &S::loadHealthIconFromCharacter)
      .method("loadJson", &S::loadJson)
      .method("loadSong", &S::loadSong)
      .method("onSaveCancel", &S::onSaveCancel, arg("event") = nullptr)
      .method("onSaveComplete", &S::onSaveComplete, arg("event") = nullptr)
      .method("onSaveError", &S::onSaveError, arg("event") = nullptr)
      .method("recalculateSteps", &S::recalculateSteps, arg("add") = 0)
      .method("redo", &S::redo)
      .method("reloadGridLayer", &S::reloadGridLayer)
      .method("resetSection", &S::resetSection, arg("songBeginning") = false)
      .method("saveEvents", &S::saveEvents)
      .method("saveLevel", &S::saveLevel)
      .method("sectionStartTime", &S::sectionStartTime, arg("add") = 0)
      .method("selectNote", &S::selectNote)
      .method("setAllLabelsOffset",
              [](S&, flixel::ui::FlxButton* button, double x, double y) { S::setAllLabelsOffset(button, x, y); })
      .method("setupNoteData", &S::setupNoteData)
      .method("setupSusNote", &S::setupSusNote)
      .method("sortByTime", [](S&, Dynamic a, Dynamic b) { return S::sortByTime(a, b); })
      .method("strumLineUpdateY", &S::strumLineUpdateY)
      .method("undo", &S::undo)
      .method("update", [](S& s, double elapsed) { s.update(elapsed); })
      .method("updateGrid", &S::updateGrid)
      .method("updateHeads", &S::updateHeads)
      .method("updateNoteUI", &S::updateNoteUI)
      .method("updateSectionUI", &S::updateSectionUI)
      .method("updateWaveform", &S::updateWaveform)
      .method("updateZoom", &S::updateZoom)
      .method("waveformData", &S::waveformData, arg("buffer"), arg("bytes"), arg("time"), arg("endTime"),
              arg("multiply") = 1, arg("array") = nullptr, arg("steps") = nullptr);
}

}  // namespace

// Makes the class known under its dotted name with MusicBeatState as its base. All five parts fill
// the same builder; a member left out of them cannot be reached by name through this class.
VORTA_REGISTER(states::editors::ChartingState, "states.editors.ChartingState", backend::MusicBeatState) {
  registerEditorFields(b);
  registerTabFields(b);
  registerFrameFields(b);
  registerStatics(b);
  registerMethods(b);
}
