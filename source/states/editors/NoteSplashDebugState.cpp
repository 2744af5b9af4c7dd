/*
 * Tunes the splash shown over each lane's note: the animation name, the frame rate range and one
 * offset pair for each lane and variant. All edits go into the config record, which saveFile
 * writes as text beside the splash picture. loadFrames finds or makes that record and fills the
 * widgets, then reloadAnims counts the variants the sheet has, and changeAnim plays one and places
 * the splashes. selecArr is a live handle to the selected pair inside the record, so
 * updateOffsetText must run after each change of lane or variant, before the arrow keys write
 * through it.
 */
#include "states/editors/NoteSplashDebugState.h"

#include <algorithm>
#include <cstdio>

#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxMath.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "objects/Note.h"
#include "objects/NoteSplash.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "shaders/RGBPalette.h"
#include "shaders/RGBShaderReference.h"
#include "states/MenuKit.h"
#include "states/editors/MasterEditorMenu.h"

namespace states::editors {

using backend::Records;
using flixel::FlxG;
using flixel::text::FlxText;
using Key = flixel::input::keyboard::FlxKey;
using runtime::Dynamic;
using runtime::Ref;

namespace {

constexpr const char* kHelp =
    "Press SPACE to Reset animation\n\n\t\t\tPress ENTER twice to save to the loaded Note Splash PNG's "
    "folder\n\n\t\t\tA/D change selected note - Arrow Keys to change offset (Hold shift for 10x)\n\n\t\t\tCtrl + "
    "C/V - Copy & Paste";

// What a sheet without a readable configuration is edited as.
constexpr const char* kDefaultAnim = "note splash";
// These two limits serve both as the steppers' starting values and as the replacement for a
// configuration's missing or non-numeric rates.
constexpr int kDefaultMinFps = 22;
constexpr int kDefaultMaxFps = 26;
// A prefix can match the frames of every variant number; the count stops here.
constexpr int kMostVariants = 64;

// A number as the configuration text writes it: up to 15 significant digits, whole
// numbers without a point.
std::string number(double v) {
  // The longest result is 22 characters (sign, 15 digits, point and an exponent such as e+308), so
  // it fits with room to spare. 12.0 is written as 12, and 0.1 + 0.2 as 0.3.
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15g", v);
  return buffer;
}

Ref<FlxText> styled(double x, double y, double width, const std::string& text, int size) {
  auto field = runtime::make<FlxText>(x, y, width, text, size);
  field->setFormat(backend::Paths::font("vcr.ttf"), size, int(0xFFFFFFFF), "center",
                   flixel::text::FlxTextBorderStyle::OUTLINE, 0xFF000000);
  // Keeps the text at its place on the screen when the camera scrolls.
  field->scrollFactor->set(0, 0);
  return field;
}

int lanes() { return objects::Note::colArray ? objects::Note::colArray->length() : 4; }

// Reads one number of an offset pair. A value that is not a list, or an entry that is not a
// number, counts as 0, so callers need no checks of their own on a loaded configuration.
double element(const Dynamic& pair, int i) {
  auto* list = pair.as<runtime::ArrayBase>();
  return list && list->at(i).isNumber() ? list->at(i).toFloat() : 0;
}

// Makes a new list on each call. Copying a pair through here keeps two lanes, or the clipboard and
// a lane, from sharing one object.
Ref<runtime::Array> pairOf(double x, double y) {
  auto pair = runtime::make<runtime::Array>();
  pair->push(Dynamic(x));
  pair->push(Dynamic(y));
  return pair;
}

// The offsets start empty; offsets() adds the first pair when the list is asked for.
Dynamic defaultConfig() {
  auto made = runtime::make<runtime::Anon>();
  made->setField("anim", Dynamic(kDefaultAnim));
  made->setField("minFps", Dynamic(kDefaultMinFps));
  made->setField("maxFps", Dynamic(kDefaultMaxFps));
  made->setField("offsets", Dynamic(runtime::make<runtime::Array>()));
  return Dynamic(made);
}

}  // namespace

// The widgets and texts must all exist before loadFrames, which fills the name field and the
// steppers and, through reloadAnims and changeAnim, writes the status texts.
void NoteSplashDebugState::create() {
  FlxG::camera()->bgColor = int(0xFF808080);

  selection = runtime::make<flixel::FlxSprite>(0, 270);
  selection->makeGraphic(150, 150, int(0xFF000000));
  selection->setAlpha(0.4);
  // Drawing follows the order of adding: the marker lies behind the notes, and the notes behind
  // the splashes.
  add(selection.get());
  notes = runtime::make<flixel::group::FlxTypedGroup<objects::StrumNote>>();
  add(notes.get());
  splashes = runtime::make<flixel::group::FlxTypedGroup<flixel::FlxSprite>>();
  add(splashes.get());
  const double w = objects::Note::swagWidth;
  for (int i = 0; i < maxNotes; ++i) {
    // Notes stand 220 apart, at x 240, 460, 680 and so on. changeSelection uses the same spacing
    // for the marker, so the two must change together.
    const double x = 240 + 220 * i, y = 290;
    auto note = runtime::make<objects::StrumNote>(x, y, i, 0);
    note->setAlpha(0.75);
    note->playAnim("static");
    notes->add(note.get());
    // Starts up and to the left of the note by about one note width; placeSplash does the fine
    // placing through the sprite's offset.
    auto splash = runtime::make<flixel::FlxSprite>(x - w * 0.95, y - w);
    // Each splash wears its lane's note colours.
    if (note->rgbShader && note->rgbShader->parent) splash->shader = note->rgbShader->parent->shader;
    splash->antialiasing = backend::ClientPrefs::data->antialiasing;
    splashes->add(splash.get());
  }

  add(runtime::make<FlxText>(60, 640, 0, "Animation name:", 16).get());
  nameInputText = runtime::make<flixel::addons::ui::FlxInputText>(60, 660, 360, "", 16);
  // Passes on the text and the action name. An argument that was left out arrives as an empty
  // string.
  nameInputText->callback = Dynamic(runtime::makeFunction([this](runtime::Args a) {
    nameChanged(a.size() > 0 ? a[0].toString() : std::string(), a.size() > 1 ? a[1].toString() : std::string());
    return Dynamic();
  }));
  add(nameInputText.get());
  add(runtime::make<FlxText>(60, 556, 0, "Min/Max Framerate:", 16).get());
  // Whole numbers from 1 to 60. The names given to the two steppers are what getEvent tells them
  // apart by.
  stepperMinFps = runtime::make<flixel::addons::ui::FlxUINumericStepper>(60, 580, 1, kDefaultMinFps, 1, 60, 0);
  stepperMinFps->name = "min_fps";
  add(stepperMinFps.get());
  stepperMaxFps = runtime::make<flixel::addons::ui::FlxUINumericStepper>(120, 580, 1, kDefaultMaxFps, 1, 60, 0);
  stepperMaxFps->name = "max_fps";
  add(stepperMaxFps.get());
  offsetsText = styled(300, 150, 680, "", 16);
  add(offsetsText.get());
  curFrameText = styled(300, 100, 680, "", 16);
  add(curFrameText.get());
  curAnimText = styled(300, 50, 680, "", 16);
  add(curAnimText.get());
  add(styled(0, 520, FlxG::width, kHelp, 16).get());
  savedText = styled(0, 340, FlxG::width, "", 24);
  add(savedText.get());

  loadFrames();
  changeSelection();
  MusicBeatState::create();
  FlxG::mouse->setVisible(true);
}

// Enter only ends the typing. Any other action stores the text and searches the sheet again,
// starting at variant 1 because the new name may have fewer variants than the old one.
void NoteSplashDebugState::nameChanged(const std::string& text, const std::string& action) {
  if (action == "enter") {
    nameInputText->setHasFocus(false);
    return;
  }
  runtime::trace("changed anim name to " + text);
  if (auto* c = config.asObject()) c->setField("anim", Dynamic(text));
  curAnim = 1;
  reloadAnims();
}

void NoteSplashDebugState::getEvent(const std::string& id, runtime::Object* sender, const Dynamic& data,
                                    const Dynamic&) {
  auto* stepper = dynamic_cast<flixel::addons::ui::FlxUINumericStepper*>(sender);
  if (id != flixel::addons::ui::FlxUINumericStepper::CHANGE_EVENT || !stepper) return;
  const double value = stepper->getValue();
  // The stepper that was changed wins and pulls the other along: lowering the maximum to 20 with a
  // minimum of 22 makes both 20, and raising the minimum to 30 with a maximum of 26 makes both 30.
  if (stepper->name == "max_fps" && stepperMinFps->getValue() > value) stepperMinFps->setValue(value);
  if (stepper->name == "min_fps" && value > stepperMaxFps->getValue()) stepperMaxFps->setValue(value);
  // Both rates are written, since the step above may have moved the other one. The splashes take a
  // new rate when changeAnim next runs.
  if (auto* c = config.asObject()) {
    c->setField("minFps", Dynamic(static_cast<int>(stepperMinFps->getValue())));
    c->setField("maxFps", Dynamic(static_cast<int>(stepperMaxFps->getValue())));
  }
}

// Repairs the record as needed and returns the list inside it, so writes through the reference
// change the configuration. The list has at least one pair on return, which selectedArray needs
// for its wrap range of 0 to length - 1.
runtime::ArrayBase& NoteSplashDebugState::offsets() {
  if (!config.asObject()) config = defaultConfig();
  auto* c = config.asObject();
  auto* list = c->getField("offsets").as<runtime::ArrayBase>();
  if (!list) {
    auto made = runtime::make<runtime::Array>();
    c->setField("offsets", Dynamic(made));
    // The plain pointer stays valid after made goes out of scope, because the record's field now
    // holds the list.
    list = made.get();
  }
  // A configuration without a single pair has nothing to copy from: it starts at 0, 0.
  if (list->length() == 0) list->push(Dynamic(pairOf(0, 0)));
  return *list;
}

void NoteSplashDebugState::loadFrames() {
  texturePath = objects::NoteSplash::defaultNoteSplash + objects::NoteSplash::getSplashSkinPostfix();
  const Dynamic frames = backend::Paths::getSparrowAtlas(texturePath);
  using Frames = flixel::graphics::frames::FlxFramesCollection;
  for (int i = 0; i < splashes->length(); ++i)
    if (auto* splash = splashes->member(i); splash && splash->alive)
      splash->setFrames(Ref<Frames>(frames.as<Frames>()));

  // Emptied before the look-up, so the configuration used below is not one held from earlier.
  objects::NoteSplash::configs->clear();
  // Tries the current skin first and then the default splash. texturePath is left alone, so a
  // configuration borrowed from the default is still saved beside the current skin's picture.
  config = objects::NoteSplash::precacheConfig(texturePath);
  if (config.isNull()) config = objects::NoteSplash::precacheConfig(objects::NoteSplash::defaultNoteSplash);
  if (!config.asObject()) {
    // Neither sheet has a readable configuration: edit the defaults the splashes use,
    // kept where later splashes of this sheet find them.
    config = defaultConfig();
    Dynamic args[] = {Dynamic(texturePath), config};
    objects::NoteSplash::configs->callMethod("set", args);
  }
  auto* c = config.asObject();
  // Makes sure both rates are numbers before the steppers read them below.
  for (auto [key, fallback] : {std::pair{"minFps", kDefaultMinFps}, std::pair{"maxFps", kDefaultMaxFps}})
    if (!c->getField(key).isNumber()) c->setField(key, Dynamic(fallback));
  // Called for its repair alone: from here on the record has a list with at least one pair.
  offsets();

  nameInputText->setInputText(Records::text(config, "anim"));
  stepperMinFps->setValue(c->getField("minFps").toFloat());
  stepperMaxFps->setValue(c->getField("maxFps").toFloat());
  reloadAnims();
}

// Counts the variants by trying 1, 2, 3 and so on until a lane's animation is not in the sheet.
// With the stem "note splash" and a first lane called purple, it looks for "note splash purple 1"
// and names it "note0-1". If variants 1 and 2 are complete and 3 lacks one lane, maxAnims is 2.
void NoteSplashDebugState::reloadAnims() {
  // The old animations must go first. The check below asks whether a name exists, so a left-over
  // "note0-1" would make a wrong animation name look valid.
  for (int i = 0; i < splashes->length(); ++i)
    if (auto* splash = splashes->member(i); splash && splash->alive) splash->animation->destroyAnimations();
  maxAnims = 0;
  const std::string stem = Records::text(config, "anim");
  for (bool complete = true; complete && maxAnims < kMostVariants;) {
    const std::string v = std::to_string(maxAnims + 1);
    for (int s = 0; s < splashes->length(); ++s) {
      auto* splash = splashes->member(s);
      if (!splash || !splash->alive) continue;
      for (int l = 0; l < lanes(); ++l) {
        const std::string name = "note" + std::to_string(l) + "-" + v;
        // The rate of 24 is provisional; changeAnim sets one from the configured range.
        if (!addAnimAndCheck(splash, name, stem + " " + objects::Note::colArray->at(l).toString() + " " + v, 24,
                             false)) {
          complete = false;
          // Leaves the lane loop alone. The remaining splashes are still gone through, and the
          // cleared flag then ends the count.
          break;
        }
        splash->animation->play(name, true);
      }
    }
    if (complete) ++maxAnims;
  }
  runtime::trace("maxAnims: " + std::to_string(maxAnims));
  // Without a step this brings curAnim back into the new range and refreshes the texts.
  changeAnim();
}

// addByPrefix adds nothing when no frame name starts with the prefix, so asking for the name
// afterwards tells whether the sheet has the animation. This holds only if the name was not there
// before the call.
bool NoteSplashDebugState::addAnimAndCheck(flixel::FlxSprite* spr, const std::string& name, const std::string& anim,
                                           double framerate, bool loop) {
  if (!spr) return false;
  spr->animation->addByPrefix(name, anim, framerate, loop);
  return spr->animation->exists(name);
}

// Steps the variant and restarts it on all lanes; a step of 0 replays the current one. It also
// ends a forced frame, as playing again undoes the pause.
void NoteSplashDebugState::changeAnim(int change) {
  maxFrame = 0;
  // -1 means no frame is forced. The first press of Q or E is clamped to frame 0.
  forceFrame = -1;
  if (maxAnims >= 1) {
    curAnim += change;
    // Wraps at both ends: with three variants, 3 + 1 becomes 1 and 1 - 1 becomes 3. The first test
    // also catches a curAnim left too high after the count has shrunk.
    if (curAnim > maxAnims) curAnim = 1;
    if (curAnim < 1) curAnim = maxAnims;
    curAnimText->setText("Current Animation: " + std::to_string(curAnim) + " / " + std::to_string(maxAnims) +
                         "\n(Press W/S to change)");
    curFrameText->setText("Force Frame Disabled\n(Press Q/E to change)");
    const int minFps = Records::get(config, "minFps").toInt();
    const int maxFps = Records::get(config, "maxFps").toInt();
    for (int i = 0; i < maxNotes; ++i) {
      auto* splash = splashes->member(i);
      if (!splash) continue;
      const std::string name = "note" + std::to_string(i) + "-" + std::to_string(curAnim);
      splash->animation->play(name, true);
      if (auto* anim = splash->animation->getByName(name)) {
        // Keeps the longest lane's frame count, which is the upper limit for the forced frame.
        maxFrame = std::max(maxFrame, anim->numFrames());
        // Each lane draws its own rate. The limits are put in order first, because a configuration
        // read from a file may have its minimum above its maximum.
        anim->setFrameRate(FlxG::random->intRange(std::min(minFps, maxFps), std::max(minFps, maxFps)));
      }
      placeSplash(i);
    }
  } else {
    curAnimText->setText("INVALID ANIMATION NAME");
    curFrameText->setText("");
  }
  updateOffsetText();
}

void NoteSplashDebugState::placeSplash(int lane) {
  auto* splash = splashes->member(lane);
  if (!splash) return;
  const Dynamic pair = selectedArray(lane);
  // The 10 is added for display and is not part of the stored pair: [5,-3] gives the sprite an
  // offset of 15, 7.
  splash->offset->set(element(pair, 0) + 10, element(pair, 1) + 10);
}

// Steps the lane and wraps at both ends. The marker's left edge lies 20 before the note's: lane 2
// puts it at 660, with the note at 680.
void NoteSplashDebugState::changeSelection(int change) {
  curSelected += change;
  if (curSelected < 0) curSelected = lanes() - 1;
  if (curSelected >= lanes()) curSelected = 0;
  selection->x = 220 * (curSelected + 1);
  updateOffsetText();
}

// Pairs are stored variant by variant with one for each lane, so with four lanes, lane 2 of
// variant 3 is at 2 + 4 * 2 = 10. A negative lane means the selected one. The result is the pair
// inside the list and not a copy, so writing to it edits the configuration.
Dynamic NoteSplashDebugState::selectedArray(int sel) {
  if (sel < 0) sel = curSelected;
  const int i = sel + lanes() * (curAnim - 1);
  runtime::ArrayBase& list = offsets();
  // Fills a short list up to the wanted index with copies of pairs already there. A list with one
  // pair, asked for index 3, grows to four equal pairs that can then be edited separately.
  while (list.length() <= i) {
    const Dynamic source = list.at(flixel::math::FlxMath::wrap(i, 0, list.length() - 1));
    list.push(Dynamic(pairOf(element(source, 0), element(source, 1))));
  }
  return list.at(flixel::math::FlxMath::wrap(i, 0, list.length() - 1));
}

void NoteSplashDebugState::updateOffsetText() {
  // Takes the handle anew, because the lane, the variant or the list may have changed since the
  // last call.
  selecArr = selectedArray();
  offsetsText->setText("[" + number(element(selecArr, 0)) + "," + number(element(selecArr, 1)) + "]");
}

// The layout is the animation name, a line with both rates, then one line for each pair. The
// default record with one pair gives "note splash", "22 26" and "0 0", without a line break at the
// end.
std::string NoteSplashDebugState::configText() const {
  std::string text = Records::text(config, "anim") + "\n" + std::to_string(Records::get(config, "minFps").toInt()) +
                     " " + std::to_string(Records::get(config, "maxFps").toInt());
  auto* list = Records::get(config, "offsets").as<runtime::ArrayBase>();
  for (int k = 0; list && k < list->length(); ++k)
    text += "\n" + number(element(list->at(k), 0)) + " " + number(element(list->at(k), 1));
  return text;
}

// Returns the text file's path next to the loaded picture, or an empty string when there is no
// acceptable place, which saveFile reports as an error.
std::string NoteSplashDebugState::configPath() const {
  std::string path = backend::Paths::getPath("images/" + texturePath + ".png", "IMAGE", {}, true);
  const size_t png = path.find(".png");
  if (png == std::string::npos) return {};
  path = path.substr(0, png);
  // Drops a library prefix, so "shared:assets/shared/images/x" becomes "assets/shared/images/x".
  // This must happen before the folder test, which looks at how the path starts.
  if (const size_t colon = path.rfind(':'); colon != std::string::npos) path = path.substr(colon + 1);
  path = backend::CoolUtil::trim(path);
  // Only beside a picture the game really loads, in its own folders: the settings' skin
  // name must not point the write anywhere else.
  const bool inGameFolders = path.starts_with("mods/") || path.starts_with("assets/");
  if (!inGameFolders || !backend::SafePath::isSafe(path) || !backend::GameFiles::exists(path + ".png") ||
      backend::GameFiles::isDirectory(path + ".png"))
    return {};
  return path + ".txt";
}

void NoteSplashDebugState::saveFile() {
  // Pairs past the last variant are cut off before writing: four lanes and two variants keep
  // eight. The cut is made in the record itself, and also when the write then fails.
  runtime::ArrayBase& list = offsets();
  while (list.length() > lanes() * maxAnims) list.removeAt(list.length() - 1);
  const std::string path = configPath();
  // This message stands when the path is empty, since replaceText is then not called.
  std::string error = "the splash picture is not in a mod folder or the game's assets";
  if (!path.empty() && backend::GameFiles::replaceText(path, configText(), error)) {
    savedText->setText("Saved to: " + path);
    return;
  }
  // A write that did not happen must not read as a save.
  savedText->setText("Could not save" + (path.empty() ? std::string() : " to " + path) + ": " + error);
  runtime::trace("Problem saving file: " + error);
}

// x is subtracted and y added because a sprite's offset is taken away from its drawn place: right
// is dx 1 and lowers x, up is dy 1 and raises y. From [0,0], right with Shift held gives [-10,0].
void NoteSplashDebugState::moveOffsets(double dx, double dy) {
  auto* pair = selecArr.as<runtime::ArrayBase>();
  if (!pair) return;
  pair->setAt(0, Dynamic(element(selecArr, 0) - dx));
  pair->setAt(1, Dynamic(element(selecArr, 1) + dy));
  updateOffsetText();
  placeSplash(curSelected);
}

void NoteSplashDebugState::update(double elapsed) {
  // Focus is taken from the steppers' fields on every frame, so keys go to the shortcuts and the
  // rates are changed with the stepper buttons.
  stepperMinFps->text_field->setHasFocus(false);
  stepperMaxFps->text_field->setHasFocus(false);
  // Read once before the base update, so a focus change made during that update counts from the
  // next frame.
  const bool typing = nameInputText->getHasFocus();
  if (get_controls()->BACK() && !typing) {
    MusicBeatState::switchState(runtime::make<MasterEditorMenu>());
    FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
    FlxG::mouse->setVisible(false);
  }
  MusicBeatState::update(elapsed);
  if (typing) return;

  auto& keys = *FlxG::keys;
  if (keys.justPressed(Key::A))
    changeSelection(-1);
  else if (keys.justPressed(Key::D))
    changeSelection(1);
  // Without a valid variant only the lane selection works; offsets, saving and frame stepping are
  // all skipped.
  if (maxAnims == 0) return;

  if (!selecArr.isNull()) {
    // One press moves by one step. If both keys of a pair go down in the same frame, left wins
    // over right and up over down.
    double dx = keys.justPressed(Key::LEFT) ? -1 : keys.justPressed(Key::RIGHT) ? 1 : 0;
    double dy = keys.justPressed(Key::UP) ? 1 : keys.justPressed(Key::DOWN) ? -1 : 0;
    if (keys.pressed(Key::SHIFT)) {
      dx *= 10;
      dy *= 10;
    }
    if (dx != 0 || dy != 0) moveOffsets(dx, dy);
  }

  if (keys.pressed(Key::CONTROL)) {
    if (keys.justPressed(Key::C)) {
      const Dynamic pair = selectedArray();
      // Stores the numbers in a new pair, so later edits to the lane do not change what was
      // copied.
      copiedArray = Dynamic(pairOf(element(pair, 0), element(pair, 1)));
    } else if (keys.justPressed(Key::V) && !copiedArray.isNull()) {
      if (auto* pair = selectedArray().as<runtime::ArrayBase>()) {
        // Pastes into the existing pair rather than replacing it, which keeps it in the list and
        // leaves the copy free to be pasted again.
        pair->setAt(0, Dynamic(element(copiedArray, 0)));
        pair->setAt(1, Dynamic(element(copiedArray, 1)));
      }
      placeSplash(curSelected);
      updateOffsetText();
    }
  }

  // Above zero only within half a second of a first Enter; that is the time allowed for the second
  // press.
  pressEnterToSave -= elapsed;
  // Counts down until the message is hidden. Once the value is below zero the block is skipped.
  if (visibleTime >= 0) {
    visibleTime -= elapsed;
    if (visibleTime <= 0) savedText->visible = false;
  }
  if (keys.justPressed(Key::ENTER)) {
    // Set before the branch, so that on the second press saveFile can replace it with its result.
    savedText->setText("Press ENTER again to save.");
    if (pressEnterToSave > 0) {
      saveFile();
      MenuKit::sound("confirmMenu", 0.4);
      // Cleared so that a third Enter asks again instead of saving at once.
      pressEnterToSave = 0;
      visibleTime = 3;
    } else {
      pressEnterToSave = 0.5;
      visibleTime = 0.5;
    }
    savedText->visible = true;
  }

  if (keys.justPressed(Key::SPACE))
    changeAnim();
  else if (keys.justPressed(Key::S))
    changeAnim(-1);
  else if (keys.justPressed(Key::W))
    changeAnim(1);

  // The rest of the method runs only when Q or E was pressed; otherwise it returns here.
  if (keys.justPressed(Key::Q))
    --forceFrame;
  else if (keys.justPressed(Key::E))
    ++forceFrame;
  else
    return;
  // With five frames the range is 0 to 4, shown as 1 to 5. The inner std::max keeps the upper
  // limit from falling below the lower one when maxFrame is 0, which std::clamp does not allow.
  forceFrame = std::clamp(forceFrame, 0, std::max(0, maxFrame - 1));
  curFrameText->setText("Force Frame: " + std::to_string(forceFrame + 1) + " / " + std::to_string(maxFrame) +
                        "\n(Press Q/E to change)");
  for (int i = 0; i < splashes->length(); ++i) {
    auto* splash = splashes->member(i);
    if (!splash || !splash->alive) continue;
    if (auto* anim = splash->animation->curAnim()) {
      // Paused so that the chosen frame stays on screen until changeAnim plays the animation
      // again.
      anim->pause();
      anim->setCurFrame(forceFrame);
    }
  }
}

void NoteSplashDebugState::destroy() { MusicBeatState::destroy(); }

}  // namespace states::editors

// The defaults given with arg apply when a call by name leaves the argument out: selectedArray
// then gets -1, which means the selected lane, and changeAnim gets 0, which replays the variant.
// getEvent takes three arguments here and passes an empty value for the fourth.
VORTA_REGISTER(states::editors::NoteSplashDebugState, "states.editors.NoteSplashDebugState", backend::MusicBeatState) {
  using runtime::arg;
  using runtime::Dynamic;
  using states::editors::NoteSplashDebugState;
  b.ctor<>()
      .field("config", &NoteSplashDebugState::config)
      .field("forceFrame", &NoteSplashDebugState::forceFrame)
      .field("curSelected", &NoteSplashDebugState::curSelected)
      .field("maxNotes", &NoteSplashDebugState::maxNotes)
      .field("selection", &NoteSplashDebugState::selection)
      .field("notes", &NoteSplashDebugState::notes)
      .field("splashes", &NoteSplashDebugState::splashes)
      .field("nameInputText", &NoteSplashDebugState::nameInputText)
      .field("stepperMinFps", &NoteSplashDebugState::stepperMinFps)
      .field("stepperMaxFps", &NoteSplashDebugState::stepperMaxFps)
      .field("offsetsText", &NoteSplashDebugState::offsetsText)
      .field("curFrameText", &NoteSplashDebugState::curFrameText)
      .field("curAnimText", &NoteSplashDebugState::curAnimText)
      .field("savedText", &NoteSplashDebugState::savedText)
      .field("selecArr", &NoteSplashDebugState::selecArr)
      .field("curAnim", &NoteSplashDebugState::curAnim)
      .field("visibleTime", &NoteSplashDebugState::visibleTime)
      .field("pressEnterToSave", &NoteSplashDebugState::pressEnterToSave)
      .field("texturePath", &NoteSplashDebugState::texturePath)
      .field("copiedArray", &NoteSplashDebugState::copiedArray)
      .field("maxAnims", &NoteSplashDebugState::maxAnims)
      .field("maxFrame", &NoteSplashDebugState::maxFrame)
      .method("create", [](NoteSplashDebugState& s) { s.create(); })
      .method("update", [](NoteSplashDebugState& s, double e) { s.update(e); })
      .method("destroy", [](NoteSplashDebugState& s) { s.destroy(); })
      .method("getEvent", [](NoteSplashDebugState& s, const std::string& id, runtime::Object* sender,
                             const Dynamic& data) { s.getEvent(id, sender, data, Dynamic()); })
      .method("saveFile", &NoteSplashDebugState::saveFile)
      .method("loadFrames", &NoteSplashDebugState::loadFrames)
      .method("changeAnim", &NoteSplashDebugState::changeAnim, arg("change") = 0)
      .method("reloadAnims", &NoteSplashDebugState::reloadAnims)
      .method("changeSelection", &NoteSplashDebugState::changeSelection, arg("change") = 0)
      .method("addAnimAndCheck", &NoteSplashDebugState::addAnimAndCheck, arg("spr"), arg("name"), arg("anim"),
              arg("framerate") = 24.0, arg("loop") = false)
      .method("selectedArray", &NoteSplashDebugState::selectedArray, arg("sel") = -1)
      .method("updateOffsetText", &NoteSplashDebugState::updateOffsetText);
}
