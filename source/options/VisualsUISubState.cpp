/*
 * Builds the visual settings as option rows and keeps a line of receptors as a live preview of the
 * note skin. The constructor makes the receptors first, then the rows, and calls build once the
 * row list is complete. Moving the selection slides the receptors in or out, while the rows'
 * callbacks apply a changed skin, counter or pause song at once. Those callbacks read the settings
 * record, so the new value must be stored before they run. Pause music tried out here is replaced
 * on destroy unless the options were opened from a song.
 */
#include "options/VisualsUISubState.h"

#include <cmath>

#include "Main.h"
#include "backend/ClientPrefs.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "flixel/FlxG.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/misc/VarTween.h"
#include "objects/Note.h"
#include "options/OptionsState.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "states/MenuKit.h"

namespace options {

using flixel::FlxG;
using runtime::Dynamic;
using states::MenuKit;

namespace {

runtime::Ref<Option::Choices> choices(std::vector<std::string> names) {
  auto list = runtime::make<Option::Choices>();
  list->items = std::move(names);
  return list;
}

// Offsets and origin depend on the frame size, so this is needed again after each skin change.
void centreOnFrame(objects::StrumNote& note) {
  note.centerOffsets();
  note.origin->set(note.frameWidth / 2.0, note.frameHeight / 2.0);
}

}  // namespace

VisualsUISubState::VisualsUISubState() {
  title = Dynamic("Visuals and UI");
  rpcTitle = Dynamic("Visuals & UI Settings Menu");

  // Four lanes stand in when the colour list is not there.
  const int lanes = objects::Note::colArray ? objects::Note::colArray->length() : 4;
  for (int i = 0; i < lanes; ++i) {
    // The lanes share 560 pixels: four of them are 140 apart, at x 370, 510, 650 and 790. They
    // start at y -200, above the screen.
    auto note = runtime::make<objects::StrumNote>(370 + (560.0 / lanes) * i, -200, i, 0);
    centreOnFrame(*note);
    note->playAnim("static");
    notes->add(note.get());
  }

  // Keeps the row's index for changeSelection, or -1 when no skin list was found and there is no
  // row to attach a callback to.
  noteOptionID = addSkinRow("images/noteSkins/list.txt", "Note Skins:", "Select your prefered Note skin.", "noteSkin");
  if (noteOptionID >= 0)
    optionsArray->items[noteOptionID]->onChange = MenuKit::callback([this] { onChangeNoteSkin(); });
  addSkinRow("images/noteSplashes/list.txt",
             "Note Splashes:", "Select your prefered Note Splash variation or turn it off.", "splashSkin");

  // Hands back the added row, so a caller can adjust it or set its onChange in the same statement.
  auto row = [this](const char* name, const char* description, const char* variable, const char* type,
                    runtime::Ref<Option::Choices> options = {}) {
    return addOption(runtime::make<Option>(name, Dynamic(description), variable, Dynamic(type), options));
  };
  // Replaces the finer step the Option constructor gives percent rows: 0.1 per step, so the shown
  // value moves by ten points.
  auto percent = [](Option* option) {
    option->minValue = Dynamic(0);
    option->maxValue = Dynamic(1);
    option->changeValue = Dynamic(0.1);
    option->scrollSpeed = 1.6;
    option->decimals = 1;
    option->displayFormat = "%v%";
  };
  percent(row("Note Splash Opacity", "How much transparent should the Note Splashes be.", "splashAlpha", "percent"));
  row("Hide HUD", "If checked, hides most HUD elements.", "hideHud", "bool");
  row("Time Bar:", "What should the Time Bar display?", "timeBarType", "string",
      choices({"Time Left", "Time Elapsed", "Song Name", "Disabled"}));
  row("Flashing Lights", "Uncheck this if you're sensitive to flashing lights!", "flashing", "bool");
  row("Camera Zooms", "If unchecked, the camera won't zoom in on a beat hit.", "camZooms", "bool");
  row("Score Text Zoom on Hit", "If unchecked, disables the Score text zooming\neverytime you hit a note.", "scoreZoom",
      "bool");
  percent(row("Health Bar Opacity", "How much transparent should the health bar and icons be.", "healthBarAlpha",
              "percent"));
  row("FPS Counter", "If unchecked, hides FPS Counter.", "showFPS", "bool")->onChange =
      MenuKit::callback([this] { onChangeFPSCounter(); });
  row("Pause Screen Song:", "What song do you prefer for the Pause Screen?", "pauseMusic", "string",
      choices({"None", "Murkle Pause"}))
      ->onChange = MenuKit::callback([this] { onChangePauseMusic(); });
  row("Discord Rich Presence",
      "Uncheck this to prevent accidental leaks, it will hide the Application from your \"Playing\" box on Discord",
      "discordRPC", "bool");
  row("Combo Stacking",
      "If unchecked, Ratings and Combo won't stack, saving on System Memory and making them easier to read",
      "comboStacking", "bool");

  // Comes after the last row, as it works from the finished list; the receptors are added after it
  // and so draw over the menu.
  build();
  add(notes.get());
}

// Merges the skin names from the lists found and adds one row for them. Returns the row's index,
// or -1 without adding anything when the lists are empty.
int VisualsUISubState::addSkinRow(const char* file, const char* label, const char* description, const char* variable) {
  std::vector<std::string> names = backend::Mods::mergeAllTextsNamed(file, std::string_view("shared"));
  if (names.empty()) return -1;
  auto& data = *backend::ClientPrefs::data;
  const Dynamic fallback = backend::ClientPrefs::defaultData->getField(variable);
  // A saved skin that no list offers any more goes back to the default.
  if (std::find(names.begin(), names.end(), data.getField(variable).toString()) == names.end())
    data.setField(variable, fallback);
  // The default goes in front as the first choice. The saved value was corrected above because the
  // Option constructor looks it up among these names.
  names.insert(names.begin(), fallback.toString());
  addOption(runtime::make<Option>(label, Dynamic(description), variable, Dynamic("string"), choices(std::move(names))));
  return optionsArray->length() - 1;
}

// The base call goes first because it updates curSelected, which decides where the receptors move.
void VisualsUISubState::changeSelection(int change) {
  BaseOptionsMenu::changeSelection(change);
  if (noteOptionID < 0) return;
  for (int i = 0; i < notes->length(); ++i) {
    objects::StrumNote* note = notes->member(i);
    if (!note) continue;
    // A tween still running from the last move would keep writing y against the new one.
    if (i < notesTween->length() && notesTween->items[i]) notesTween->items[i]->cancel();
    // The time depends on how far the receptor is from the top, not from its target.
    const double target = curSelected == noteOptionID ? noteY : -200;
    auto values = runtime::make<runtime::Anon>();
    values->setField("y", Dynamic(target));
    flixel::tweens::TweenOptions ease;
    ease.ease = flixel::tweens::FlxEase::quadInOut;
    // Grows the list with empty slots so that each tween sits at its receptor's index.
    if (notesTween->length() <= i) notesTween->items.resize(i + 1);
    // Seconds are |y / (200 + noteY)| / 3. If noteY were 100, a receptor at -200 would take 200 /
    // 300 / 3, about 0.22 seconds, and one at 100 about 0.11.
    notesTween->items[i] = runtime::Ref<flixel::tweens::FlxTween>(
        flixel::tweens::FlxTween::tween(note, Dynamic(values), std::abs(note->y / (200 + noteY)) / 3, ease).get());
  }
}

void VisualsUISubState::onChangeNoteSkin() {
  notes->forEachAliveOf([this](objects::StrumNote* note) {
    changeNoteSkin(*note);
    centreOnFrame(*note);
  });
}

void VisualsUISubState::changeNoteSkin(objects::StrumNote& note) {
  std::string skin = objects::Note::defaultNoteSkin;
  // The chosen skin is the default name plus a postfix; when its image does not exist, the plain
  // default is used.
  const std::string custom = skin + objects::Note::getNoteSkinPostfix();
  if (backend::Paths::fileExists("images/" + custom + ".png", "IMAGE")) skin = custom;
  note.set_texture(skin);
  note.reloadNote();
  // Played again after the reload so that the receptor shows its resting frame in the new skin.
  note.playAnim("static");
}

void VisualsUISubState::onChangeFPSCounter() {
  // Takes effect at once; without a counter object there is nothing to switch.
  if (Main::fpsVar) Main::fpsVar->visible = backend::ClientPrefs::data->showFPS;
}

void VisualsUISubState::onChangePauseMusic() {
  const std::string song = backend::ClientPrefs::data->pauseMusic;
  if (song == "None") {
    // "None" mutes the current track instead of stopping it, so its position keeps advancing for
    // the hub to read.
    if (FlxG::sound->music) FlxG::sound->music->setVolume(0);
  } else {
    FlxG::sound->playMusic(backend::Paths::music(backend::Paths::formatToSongPath(song)));
  }
  // Set for "None" as well, since the muted track also has to be replaced on leaving.
  changedMusic = true;
}

void VisualsUISubState::destroy() {
  // A repeated destroy must not restart the track. From a song, the chosen pause music is left
  // playing.
  if (!isDestroyed() && changedMusic && !OptionsState::onPlayState)
    FlxG::sound->playMusic(backend::Paths::music("murkleSettings1"));
  BaseOptionsMenu::destroy();
}

}  // namespace options

// The hub creates this menu by the registered name, so the text must stay equal to the one in
// overlayOf.
VORTA_REGISTER(options::VisualsUISubState, "options.VisualsUISubState", options::BaseOptionsMenu) {
  using options::VisualsUISubState;
  b.ctor<>()
      .field("noteOptionID", &VisualsUISubState::noteOptionID)
      .field("notes", &VisualsUISubState::notes)
      .field("notesTween", &VisualsUISubState::notesTween)
      .field("noteY", &VisualsUISubState::noteY)
      .field("changedMusic", &VisualsUISubState::changedMusic)
      .method("changeSelection", [](VisualsUISubState& s, int change) { s.changeSelection(change); })
      .method("destroy", [](VisualsUISubState& s) { s.destroy(); })
      .method("onChangePauseMusic", &VisualsUISubState::onChangePauseMusic)
      .method("onChangeNoteSkin", &VisualsUISubState::onChangeNoteSkin)
      .method("changeNoteSkin",
              [](VisualsUISubState& s, objects::StrumNote* n) {
                // A script may pass null, which is ignored, as the method itself takes a
                // reference.
                if (n) s.changeNoteSkin(*n);
              })
      .method("onChangeFPSCounter", &VisualsUISubState::onChangeFPSCounter);
}
