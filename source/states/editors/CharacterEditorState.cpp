/*
 * Runs the character editor screen: it shows a character with a tinted ghost copy behind it and
 * lets keys and panels change its animations, offsets, colours and placement. The character object
 * is the working copy. Widget events and button actions write into it, reloadCharacterOptions
 * copies it back into the widgets, and characterRecord reads it for saving. The ghost, the offset
 * texts, the backdrop and the camera pointer are derived from it and have to be refreshed after a
 * change. create builds things in a fixed order, because loading a character already touches the
 * backdrop button and the layers.
 */
#include "states/editors/CharacterEditorState.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "animateatlas/AtlasFrameMaker.h"
#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/DiscordClient.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/addons/ui/FlxUI.h"
#include "lime/system/Clipboard.h"
#include "objects/BGSprite.h"
#include "openfl/display/BitmapData.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/Std.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"
#include "states/editors/CharacterEditKit.h"
#include "states/editors/EditorNotice.h"
#include "states/editors/EditorRecord.h"
#include "states/editors/MasterEditorMenu.h"

namespace states::editors {

using backend::Records;
using flixel::FlxG;
using flixel::addons::ui::FlxUI;
using flixel::addons::ui::FlxUICheckBox;
using flixel::addons::ui::FlxUIDropDownMenu;
using flixel::addons::ui::FlxUIInputText;
using flixel::addons::ui::FlxUINumericStepper;
using flixel::text::FlxText;
using flixel::text::FlxTextBorderStyle;
using flixel::ui::FlxButton;
using Key = flixel::input::keyboard::FlxKey;
using objects::Character;
using runtime::Dynamic;
using runtime::Ref;

// Kept as text and parsed anew at each loadTemplate, so editing a loaded template does not alter
// this one.
const std::string CharacterEditorState::TemplateCharacter = R"({
	"animations": [
		{
			"anim": "idle",
			"name": "Dad idle dance",
			"fps": 24,
			"loop": false,
			"indices": [],
			"offsets": [
				0,
				0
			]
		},
		{
			"anim": "singLEFT",
			"name": "Dad Sing Note LEFT",
			"fps": 24,
			"loop": false,
			"indices": [],
			"offsets": [
				0,
				0
			]
		},
		{
			"anim": "singDOWN",
			"name": "Dad Sing Note DOWN",
			"fps": 24,
			"loop": false,
			"indices": [],
			"offsets": [
				0,
				0
			]
		},
		{
			"anim": "singUP",
			"name": "Dad Sing Note UP",
			"fps": 24,
			"loop": false,
			"indices": [],
			"offsets": [
				0,
				0
			]
		},
		{
			"anim": "singRIGHT",
			"name": "Dad Sing Note RIGHT",
			"fps": 24,
			"loop": false,
			"indices": [],
			"offsets": [
				0,
				0
			]
		}
	],
	"no_antialiasing": false,
	"image": "characters/BIGWIG_BARON",
	"position": [
		0,
		0
	],
	"healthicon": "face",
	"flip_x": false,
	"healthbar_colors": [
		161,
		161,
		161
	],
	"camera_position": [
		0,
		0
	],
	"sing_duration": 6.1,
	"scale": 1
})";

namespace {

constexpr const char* kHelp =
    "E/Q - Camera Zoom In/Out\n\t\t\nR - Reset Camera Zoom\n\t\t\nJKLI - Move Camera\n\t\t\nW/S - Previous/Next "
    "Animation\n\t\t\nSpace - Play Animation\n\t\t\nArrow Keys - Move Character Offset\n\t\t\nT - Reset Current "
    "Offset\n\t\t\nHold Shift to Move 10x faster\n";

// Gives null for a value that is not a list, which callers test before use.
runtime::ArrayBase* listOf(const Dynamic& v) { return v.as<runtime::ArrayBase>(); }
// Reads one number of a list without any check by the caller: a missing list, an index out of
// range or an element that is no number all give 0.
double element(const Dynamic& list, int i) {
  auto* l = listOf(list);
  return l && i >= 0 && i < l->length() && l->at(i).isNumber() ? l->at(i).toFloat() : 0;
}

// The animation controller's animation of that name, when it has frames.
bool playable(const Character& c, const std::string& name) {
  // A name can be registered and still have no frames, for example when the sheet holds nothing
  // under its prefix, so both are checked.
  auto* anim = c.animation->getByName(name);
  return anim && anim->numFrames() > 0;
}

// An empty result means that nothing is playing. Callers test for it before they replay or compare
// a name.
std::string currentName(const Character& c) {
  auto* anim = c.animation->curAnim();
  return anim ? anim->name : std::string();
}

// Registers one animation entry on a character's controller.
void addEntryAnimation(Character& c, const Dynamic& entry) {
  const std::string anim = Records::text(entry, "anim");
  const std::string prefix = Records::text(entry, "name");
  const int fps = Records::get(entry, "fps").toInt();
  const bool loop = Records::get(entry, "loop").truthy();
  const std::vector<int> indices = CharacterEditKit::integers(Records::get(entry, "indices"));
  // An empty index list means the whole prefix, not an animation without frames.
  if (!indices.empty())
    c.animation->addByIndices(anim, prefix, indices, "", fps, loop);
  else
    c.animation->addByPrefix(anim, prefix, fps, loop);
}

// A text in the editors' plain label style, 18 px above the widget it names.
Ref<FlxText> labelAbove(double x, double y, const std::string& text) {
  return runtime::make<FlxText>(x, y - 18, 0, text);
}

// A widget call-back that runs a member of the screen. The screen owns its widgets, so
// they reach it by plain pointer.
Dynamic action(CharacterEditorState* self, void (CharacterEditorState::*fn)()) {
  return Dynamic(runtime::makeFunction([self, fn](runtime::Args) {
    (self->*fn)();
    return Dynamic();
  }));
}
Dynamic pick(CharacterEditorState* self, void (CharacterEditorState::*fn)(const std::string&)) {
  // The drop-down passes the picked row's id as text, and a missing or null argument becomes an
  // empty string. The handlers parse the id and fall back to 0 when it holds no number.
  return Dynamic(runtime::makeFunction([self, fn](runtime::Args a) {
    (self->*fn)(a.empty() || a[0].isNull() ? std::string() : a[0].toString());
    return Dynamic();
  }));
}

Ref<runtime::ArrayBase> labelsOf(const std::vector<std::string>& texts) {
  // The true asks for row numbers as ids, so the third label gets the id "2". The pick handlers
  // depend on this, since they use the id as an index into their list.
  return FlxUIDropDownMenu::makeStrIdLabelArray(Dynamic(Records::stringList(texts).get()), true);
}

// A tab list of {name, label} records, the name shown as the label.
Dynamic tabs(std::initializer_list<const char*> names) {
  auto list = runtime::make<runtime::Array>();
  for (const char* n : names) {
    auto tab = runtime::make<runtime::Anon>();
    tab->setField("name", Dynamic(n));
    tab->setField("label", Dynamic(n));
    list->push(Dynamic(tab));
  }
  return Dynamic(list);
}

Ref<FlxUI> page(flixel::addons::ui::FlxUITabMenu* box, const char* name) {
  auto group = runtime::make<FlxUI>(Dynamic(), box);
  // The tab menu matches a page to its tab by this name, so it must equal one of the names given
  // to tabs for the box that the page is added to.
  group->name = name;
  return group;
}

}  // namespace

// Only stores the arguments. Everything else is built in create, so no other member function
// should be counted on to have widgets before that.
CharacterEditorState::CharacterEditorState(const std::string& daAnim, bool goToPlayState)
    : daAnim(daAnim), goToPlayState(goToPlayState) {}

void CharacterEditorState::create() {
  const bool cacheOnGPU = backend::ClientPrefs::data->cacheOnGPU;
  // Stored assets are dropped before the new ones load. The matching clearUnusedMemory call comes
  // after the character and health bar exist, so that they already count as in use.
  if (cacheOnGPU) backend::Paths::clearStoredMemory();

  camEditor = runtime::make<flixel::FlxCamera>();
  camHUD = runtime::make<flixel::FlxCamera>();
  // A background of 0 is fully transparent, so the cameras beneath this one stay visible. The menu
  // camera needs the same.
  camHUD->bgColor = 0;
  camMenu = runtime::make<flixel::FlxCamera>();
  camMenu->bgColor = 0;
  // Cameras draw in the order they are added: the scene, then the HUD, then the menus on top. The
  // false on the two later ones keeps them from being default draw targets, so an object without a
  // camera of its own lands in the scene.
  FlxG::cameras().reset(camEditor.get());
  FlxG::cameras().add(camHUD.get(), false);
  FlxG::cameras().add(camMenu.get(), false);
  FlxG::cameras().setDefaultDrawTarget(camEditor.get(), true);

  // The backdrop layer goes in first, then the characters, then the pointer, and this order is
  // also the drawing order. Reloading fills the layers again without disturbing it.
  bgLayer = runtime::make<SpriteGroup>();
  add(bgLayer.get());
  charLayer = runtime::make<CharacterGroup>();
  add(charLayer.get());

  cameraFollowPointer = runtime::make<flixel::FlxSprite>();
  cameraFollowPointer->loadGraphic(
      Dynamic(flixel::graphics::FlxGraphic::fromClass("flixel.system.debug.interaction.tools.GraphicCursorCross")));
  cameraFollowPointer->setGraphicSize(40, 40);
  // Makes the hitbox follow the new 40 by 40 size. updatePointerPos centres the cross by this
  // width and height.
  cameraFollowPointer->updateHitbox();
  cameraFollowPointer->setColor(int(0xFFFFFFFF));
  add(cameraFollowPointer.get());

  // Must exist before loadChar below, because that reaches reloadBGs, which writes the button's
  // text. It joins the screen only later, after the panels.
  changeBGbutton =
      runtime::make<FlxButton>(FlxG::width - 360, 25, "", Dynamic(runtime::makeFunction([this](runtime::Args) {
                                 onPixelBG = !onPixelBG;
                                 reloadBGs();
                                 return Dynamic();
                               })));
  changeBGbutton->setCamera(camMenu.get());

  // Names that start with "bf" open as playable characters. The false skips the offset texts,
  // whose group is not built yet, and the panel refresh inside loadChar returns early for the same
  // reason.
  loadChar(!daAnim.starts_with("bf"), false);

  healthBar = runtime::make<objects::HealthBar>(30, FlxG::height - 75);
  healthBar->scrollFactor->set(0, 0);
  add(healthBar.get());
  healthBar->setCamera(camHUD.get());

  if (cacheOnGPU) backend::Paths::clearUnusedMemory();

  // Needs the loaded character for its icon name, and has to precede addCharacterUI, which takes
  // the icon field's first text from it.
  leHealthIcon = runtime::make<objects::HealthIcon>(character->healthIcon.toString(), false, false);
  leHealthIcon->y = FlxG::height - 150;
  add(leHealthIcon.get());
  leHealthIcon->setCamera(camHUD.get());

  dumbTexts = runtime::make<TextGroup>();
  add(dumbTexts.get());
  dumbTexts->setCamera(camHUD.get());

  textAnim = runtime::make<FlxText>(300, 16);
  textAnim->setFormat(backend::Paths::font("vcr.ttf"), 16, int(0xFFFFFFFF), "right", FlxTextBorderStyle::OUTLINE,
                      0xFF000000);
  textAnim->setBorderSize(1);
  textAnim->setFontSize(32);
  textAnim->scrollFactor->set(0, 0);
  textAnim->setCamera(camHUD.get());
  add(textAnim.get());

  // The first moment at which both the text group and textAnim exist. Before that genBoyOffsets
  // returns without doing anything.
  genBoyOffsets();

  camFollow = runtime::make<flixel::FlxObject>(0, 0, 2, 2);
  camFollow->screenCenter();
  add(camFollow.get());

  std::vector<std::string> pieces;
  // Cuts the help text at its line breaks. The eight hints, the seven tab-only pieces between them
  // and the empty piece after the last break make 16.
  for (size_t from = 0;;) {
    const size_t at = std::string_view(kHelp).find('\n', from);
    pieces.emplace_back(
        std::string_view(kHelp).substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  const int count = static_cast<int>(pieces.size());
  // Stops before the last piece, which is empty because the text ends in a line break.
  for (int i = 0; i + 1 < count; ++i) {
    // Lines are 16 px apart and counted up from the bottom edge. With 16 pieces the first sits 271
    // px above it (15 + 16 * 16) and the last one shown, number 14, sits 47 px above it.
    auto text = runtime::make<FlxText>(FlxG::width - 320, FlxG::height - 15 - 16 * (count - i), 300, pieces[i], 12);
    text->setCamera(camHUD.get());
    text->setFormat("", 12, int(0xFFFFFFFF), "right", FlxTextBorderStyle::OUTLINE_FAST, 0xFF000000);
    text->scrollFactor->set(0, 0);
    text->setBorderSize(1);
    add(text.get());
  }

  FlxG::camera()->follow(camFollow.get());

  UI_box = runtime::make<flixel::addons::ui::FlxUITabMenu>(Dynamic(), tabs({"Settings"}), true);
  UI_box->setCamera(camMenu.get());
  UI_box->resize(250, 120);
  UI_box->x = FlxG::width - 275;
  UI_box->y = 25;
  UI_box->scrollFactor->set(0, 0);

  UI_characterbox = runtime::make<flixel::addons::ui::FlxUITabMenu>(Dynamic(), tabs({"Character", "Animations"}), true);
  UI_characterbox->setCamera(camMenu.get());
  UI_characterbox->resize(350, 250);
  // Placed from UI_box, so that box must have its size and position first. The panel starts 100 px
  // further left and directly below it.
  UI_characterbox->x = UI_box->x - 100;
  UI_characterbox->y = UI_box->y + UI_box->getHeight();
  UI_characterbox->scrollFactor->set(0, 0);

  // Added before UI_box, so whatever hangs out of the Settings box, such as its open character
  // list, is drawn over this panel.
  add(UI_characterbox.get());
  add(UI_box.get());
  add(changeBGbutton.get());

  addSettingsUI();
  addCharacterUI();
  // Built last of the three, since reloadCharacterOptions takes the existence of animationDropDown
  // as the sign that all the panels are ready.
  addAnimationsUI();
  UI_characterbox->setSelectedTabId("Character");

  FlxG::mouse->setVisible(true);
  // Fills the widgets from the character. The call made inside loadChar above came too early to do
  // so.
  reloadCharacterOptions();
  MusicBeatState::create();
}

// Covers the five text fields, and skips those not created yet. A new text field has to be added
// here and in the Enter handling of update, or its keystrokes would also steer the editor.
bool CharacterEditorState::typing() const {
  for (auto* field : {animationInputText.get(), imageInputText.get(), healthIconInputText.get(),
                      animationNameInputText.get(), animationIndicesInputText.get()})
    if (field && field->getHasFocus()) return true;
  return false;
}

void CharacterEditorState::update(double elapsed) {
  MusicBeatState::camBeat = Ref<flixel::FlxCamera>(FlxG::camera());

  // The label follows curAnim, not the animation being played. An index outside the list gives a
  // null entry and a blank label.
  if (Dynamic entry = entryAt(curAnim); !entry.isNull()) {
    const std::string name = Records::text(entry, "anim");
    textAnim->setText(playable(*character, name) ? name : name + " (ERROR!)");
  } else {
    textAnim->setText("");
  }

  if (typing()) {
    // Keeps typed characters from changing the volume. The keys are switched on again in the first
    // frame without a focused field.
    backend::ClientPrefs::toggleVolumeKeys(false);
    // Enter ends the typing; no other key reaches the editor meanwhile.
    if (FlxG::keys->justPressed(Key::ENTER))
      for (auto* field : {animationInputText.get(), imageInputText.get(), healthIconInputText.get(),
                          animationNameInputText.get(), animationIndicesInputText.get()})
        if (field->getHasFocus()) field->setHasFocus(false);
    // The base update still has to run here, because it is what passes the frame on to the
    // widgets, the focused field among them.
    MusicBeatState::update(elapsed);
    return;
  }
  backend::ClientPrefs::toggleVolumeKeys(true);

  // While the character list is open, neither Escape nor the editing keys are read. Widgets and
  // sprites go on updating below.
  if (!charDropDown->isOpen()) {
    // Returns at once, so the rest of this frame's work is skipped once a switch to another screen
    // is asked for.
    if (FlxG::keys->justPressed(Key::ESCAPE)) return leave();
    readKeys(elapsed);
  }
  // Done each frame, so code that moves the character, such as the position steppers, does not
  // have to move the ghost too.
  ghostChar->setPosition(character->x, character->y);
  MusicBeatState::update(elapsed);
}

// Handles the camera keys first, as they work even for a character without animations, and then
// the keys that act on the entry at curAnim.
void CharacterEditorState::readKeys(double elapsed) {
  auto& keys = *FlxG::keys;
  flixel::FlxCamera* camera = FlxG::camera();
  if (keys.justPressed(Key::R)) camera->setZoom(1);
  // The step grows with the zoom, so the change feels even at any size: in 0.02 s a zoom of 1
  // gains 0.02 and a zoom of 2 gains 0.04. The result is held to at most 3 here and at least 0.1
  // below.
  if (keys.pressed(Key::E) && camera->getZoom() < 3)
    camera->setZoom(std::min(3.0, camera->getZoom() + elapsed * camera->getZoom()));
  if (keys.pressed(Key::Q) && camera->getZoom() > 0.1)
    camera->setZoom(std::max(0.1, camera->getZoom() - elapsed * camera->getZoom()));

  if (keys.pressed(Key::I) || keys.pressed(Key::J) || keys.pressed(Key::K) || keys.pressed(Key::L)) {
    // 500 units a second, or 2000 with Shift. A frame of 0.02 s moves the target by 10 or 40.
    const double speed = elapsed * 500 * (keys.pressed(Key::SHIFT) ? 4 : 1);
    if (keys.pressed(Key::I))
      camFollow->y -= speed;
    else if (keys.pressed(Key::K))
      camFollow->y += speed;
    if (keys.pressed(Key::J))
      camFollow->x -= speed;
    else if (keys.pressed(Key::L))
      camFollow->x += speed;
  }

  const int count = animationCount();
  // Everything below needs an entry to work on, and the wrap-around would have no valid index to
  // end at.
  if (count == 0) return;
  if (keys.justPressed(Key::W)) --curAnim;
  if (keys.justPressed(Key::S)) ++curAnim;
  // Wraps at both ends: with five entries, W at 0 leads to 4 and S at 4 leads to 0. The second
  // test also brings back an index that was left past the end when the list became shorter.
  if (curAnim < 0) curAnim = count - 1;
  if (curAnim >= count) curAnim = 0;
  const std::string name = Records::text(entryAt(curAnim), "anim");
  // W and S have already moved curAnim, so this plays the new entry, while Space replays the
  // current one from its start.
  if (keys.justPressed(Key::W) || keys.justPressed(Key::S) || keys.justPressed(Key::SPACE)) {
    character->playAnim(name, true);
    genBoyOffsets();
  }
  if (keys.justPressed(Key::T)) {
    // The entry is what gets saved, and the two addOffset calls are what the preview uses. All
    // three must be reset together, or the file would differ from the screen.
    if (auto* entry = entryAt(curAnim).asObject()) entry->setField("offsets", Dynamic(CharacterEditKit::pair(0, 0)));
    character->addOffset(name, 0, 0);
    ghostChar->addOffset(name, 0, 0);
    genBoyOffsets();
  }
  const int step = keys.pressed(Key::SHIFT) ? 10 : 1;
  // Flixel subtracts a sprite's offset when it draws, so a larger x shifts the picture left and a
  // larger y shifts it up. That is why Left and Up add and Right and Down take away.
  if (keys.justPressed(Key::LEFT)) moveOffset(step, 0);
  if (keys.justPressed(Key::RIGHT)) moveOffset(-step, 0);
  if (keys.justPressed(Key::UP)) moveOffset(0, step);
  if (keys.justPressed(Key::DOWN)) moveOffset(0, -step);
}

// Shifts the offset of the entry at curAnim and gives the same numbers to the entry, the character
// and the ghost. With offsets 5, -3, Shift and Right pass dx = -10 and the result is -5, -3.
void CharacterEditorState::moveOffset(int dx, int dy) {
  Dynamic entry = entryAt(curAnim);
  auto* record = entry.asObject();
  if (!record) return;
  const std::string name = Records::text(entry, "anim");
  const Dynamic old = record->getField("offsets");
  // Missing or non-numeric offsets count as 0, and a fraction is cut before the step is added: 3.7
  // moved by 1 becomes 4.
  auto offsets = CharacterEditKit::pair(static_cast<int>(element(old, 0)) + dx, static_cast<int>(element(old, 1)) + dy);
  // The entry keeps its own list, so what the save writes is what the keys moved.
  if (auto* list = listOf(old); list && list->length() >= 2) {
    list->setAt(0, offsets->at(0));
    list->setAt(1, offsets->at(1));
  } else {
    record->setField("offsets", Dynamic(offsets));
  }
  const double x = offsets->at(0).toFloat();
  const double y = offsets->at(1).toFloat();
  character->addOffset(name, x, y);
  ghostChar->addOffset(name, x, y);
  // Plays the edited animation so that the new offset shows. The false leaves out the forced
  // restart that W, S and Space ask for.
  character->playAnim(name, false);
  const std::string ghostName = currentName(*ghostChar);
  // The ghost is replayed only when it shows the same animation. Otherwise its own pose stays as
  // the fixed reference to line up against.
  if (!ghostName.empty() && ghostName == currentName(*character)) ghostChar->playAnim(ghostName, false);
  genBoyOffsets();
}

// Goes back to where the editor was opened from. Menu music is started only on the way to the
// editor menu, and the mouse cursor that create made visible is hidden on both ways.
void CharacterEditorState::leave() {
  if (goToPlayState) {
    MusicBeatState::switchState(runtime::make<PlayState>());
  } else {
    MusicBeatState::switchState(runtime::make<MasterEditorMenu>());
    FlxG::sound->playMusic(backend::Paths::music("freakyMenu"));
  }
  FlxG::mouse->setVisible(false);
}

// Puts the cross on the point given by the character's midpoint and its camera offset. It reads
// the character's current place and size, so it has to be called after either changes.
void CharacterEditorState::updatePointerPos() {
  if (!character || !cameraFollowPointer) return;
  auto mid = character->getMidpoint();
  const double camX = element(character->cameraPosition, 0);
  const double camY = element(character->cameraPosition, 1);
  // The camera offset is mirrored for a player. With the midpoint at 700 and an offset of 30, a
  // player gives 700 - 100 - 30 = 570 and an opponent 700 + 150 + 30 = 880.
  double x = character->isPlayer ? mid->x - 100 - camX : mid->x + 150 + camX;
  double y = mid->y - 100 + camY;
  // The point so far is the centre of the cross, while a sprite is placed by its top left corner,
  // so half its size is taken off.
  x -= cameraFollowPointer->getWidth() / 2;
  y -= cameraFollowPointer->getHeight() / 2;
  cameraFollowPointer->setPosition(x, y);
}

void CharacterEditorState::updatePresence() {
  // The icon may not exist yet, in which case an empty image name is passed.
  backend::DiscordClient::changePresence("Character Editor", Dynamic("Character: " + daAnim),
                                         Dynamic(leHealthIcon ? leHealthIcon->getCharacter() : std::string()));
}

// Searches the character's list from the front and returns the first entry of that name, or a null
// value when there is none or no character is loaded.
Dynamic CharacterEditorState::findAnimationByName(const std::string& name) const {
  auto* list = character ? listOf(character->animationsArray) : nullptr;
  for (int i = 0; list && i < list->length(); ++i)
    if (Records::text(list->at(i), "anim") == name) return list->at(i);
  return Dynamic();
}

std::string CharacterEditorState::ClipboardAdd(const std::string& prefix) {
  return CharacterEditKit::clipboardAdd(prefix, lime::system::Clipboard::getText());
}

// Accepts any index: one outside the list, a missing list or a missing character gives a null
// value. Callers may therefore pass curAnim unchecked but must test the result.
Dynamic CharacterEditorState::entryAt(int index) const {
  auto* list = character ? listOf(character->animationsArray) : nullptr;
  return list && index >= 0 && index < list->length() ? list->at(index) : Dynamic();
}

int CharacterEditorState::animationCount() const {
  auto* list = character ? listOf(character->animationsArray) : nullptr;
  return list ? list->length() : 0;
}

// Turns the saved position into a place on the screen. The x shift of OFFSET_X + 100 is repeated
// in getEvent for the position stepper, so the two must change together.
void CharacterEditorState::placeCharacter(Character& c) const {
  c.x = element(c.positionArray, 0) + OFFSET_X + 100;
  c.y = element(c.positionArray, 1);
}

// ---- loading and preview

void CharacterEditorState::loadChar(bool isDad, bool blahBlahBlah) {
  // Goes from the end, so removing a member cannot move one that is still to be visited. The Ref
  // keeps each character alive between its removal from the group and its destroy call.
  for (int i = charLayer->length() - 1; i >= 0; --i) {
    Ref<Character> member(charLayer->member(i));
    // A flixel group can hold empty slots, because removing a member may leave a null in its
    // place.
    if (!member) continue;
    member->kill();
    charLayer->remove(member.get());
    member->destroy();
  }
  charLayer->clear();

  // Both characters are built from the same name, but as separate objects, each with the animation
  // list it loaded itself.
  ghostChar = runtime::make<Character>(0, 0, daAnim, !isDad);
  ghostChar->debugMode = true;
  ghostChar->setAlpha(0.6);

  character = runtime::make<Character>(0, 0, daAnim, !isDad);
  // entryAt reads from character, so this looks at the list of the one just created. An empty list
  // starts no animation.
  if (Dynamic first = entryAt(0); !first.isNull()) character->playAnim(Records::text(first, "anim"), true);
  character->debugMode = true;

  // The ghost is added first and is therefore drawn behind the character.
  charLayer->add(ghostChar.get());
  charLayer->add(character.get());
  placeCharacter(*character);

  if (blahBlahBlah) genBoyOffsets();
  // These refreshes read the new character: the panels its values, the backdrop its isPlayer, and
  // the pointer its position. They must come after it is created and placed.
  reloadCharacterOptions();
  reloadBGs();
  updatePointerPos();
}

void CharacterEditorState::reloadCharacterImage() {
  // Read before the frames are replaced, because setting frames on a flixel sprite discards its
  // animations and with them the current name.
  const std::string lastAnim = currentName(*character);
  const std::string& image = character->imageFile;
  Dynamic frames;
  // Tries the formats in a fixed order: an Animation.json in a folder of the image's name, then a
  // .txt packer sheet. A Sparrow sheet is assumed when neither file is found.
  if (backend::Paths::fileExists("images/" + image + "/Animation.json", "TEXT"))
    frames = Dynamic(animateatlas::AtlasFrameMaker::construct(image));
  else if (backend::Paths::fileExists("images/" + image + ".txt", "TEXT"))
    frames = backend::Paths::getPackerAtlas(image);
  else
    frames = backend::Paths::getSparrowAtlas(image);
  // No frame source at all leaves the character without frames: every animation then
  // shows as missing rather than keeping the old sheet's look.
  character->setFrames(
      Ref<flixel::graphics::frames::FlxFramesCollection>(frames.as<flixel::graphics::frames::FlxFramesCollection>()));

  // The new frames have no animations, so each entry is registered again under its old name.
  // Offsets are kept apart, in animOffsets, and need no renewal.
  if (animationCount() > 0) {
    auto* list = listOf(character->animationsArray);
    for (int i = 0; i < list->length(); ++i) addEntryAnimation(*character, list->at(i));
  } else {
    character->quickAnimAdd("idle", "BF idle dance");
  }
  if (!lastAnim.empty())
    character->playAnim(lastAnim, true);
  else
    character->dance();
  // Clearing the choice makes reloadGhost hide the ghost, so changing the sheet always ends with
  // the character alone on screen.
  if (ghostDropDown) ghostDropDown->setSelectedLabel("");
  reloadGhost();
}

// Copies the character's values into the widgets, the opposite direction of getEvent. Call it
// whenever the character object is replaced or rewritten, or the panels go on showing the old one.
void CharacterEditorState::reloadCharacterOptions() {
  if (!UI_characterbox || !animationDropDown) return;
  imageInputText->setInputText(character->imageFile);
  healthIconInputText->setInputText(character->healthIcon.toString());
  singDurationStepper->setValue(character->singDuration);
  scaleStepper->setValue(character->jsonScale);
  // Shows the flip as it is saved. The live flipX is the reverse of it for a player and would put
  // the wrong state in the box.
  flipXCheckBox->setChecked(character->originalFlipX);
  noAntialiasingCheckBox->setChecked(character->noAntialiasing);
  resetHealthBarColor();
  leHealthIcon->changeIcon(healthIconInputText->getText(), false);
  positionXStepper->setValue(element(character->positionArray, 0));
  positionYStepper->setValue(element(character->positionArray, 1));
  positionCameraXStepper->setValue(element(character->cameraPosition, 0));
  positionCameraYStepper->setValue(element(character->cameraPosition, 1));
  reloadAnimationDropDown();
  updatePresence();
}

void CharacterEditorState::reloadAnimationDropDown() {
  std::vector<std::string> anims;
  // The ghost list starts with a blank row meaning no ghost, so its rows run one ahead of the
  // entries. With idle and singLEFT, row 2 is singLEFT, which is entry 1.
  std::vector<std::string> ghosts{""};
  auto* list = listOf(character->animationsArray);
  for (int i = 0; list && i < list->length(); ++i) {
    anims.push_back(Records::text(list->at(i), "anim"));
    ghosts.push_back(anims.back());
  }
  // A placeholder row for an empty list. Picking it passes the id 0, for which selectAnimation
  // finds no entry.
  if (anims.empty()) anims.emplace_back("NO ANIMATIONS");
  animationDropDown->setData(Dynamic(labelsOf(anims).get()));
  ghostDropDown->setData(Dynamic(labelsOf(ghosts).get()));
  // Runs after each change to the animation list, so the ghost gets new or altered animations
  // through this call.
  reloadGhost();
}

void CharacterEditorState::reloadCharacterDropDown() {
  namespace fs = std::filesystem;
  // A name found in several folders is listed once, at the place where it was first met. The
  // folder order thus decides the order of the list.
  std::set<std::string> taken;
  characterList->items.clear();
  std::vector<std::string> folders = {"mods/characters/", "mods/" + backend::Mods::currentModDirectory + "/characters/",
                                      "assets/characters/"};
  for (const std::string& mod : backend::Mods::globalModNames()) folders.push_back("mods/" + mod + "/characters/");
  for (const std::string& folder : folders) {
    std::error_code ec;
    // Folders that do not exist are passed over, as a mod need not have any characters.
    if (!fs::is_directory(folder, ec)) continue;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
      const std::string file = entry.path().filename().string();
      if (fs::is_directory(fs::path(folder) / file, ec) || !file.ends_with(".json")) continue;
      // Cuts the five characters of ".json", so "bf.json" is listed as "bf".
      const std::string name = file.substr(0, file.size() - 5);
      if (taken.insert(name).second) characterList->items.push_back(name);
    }
  }
  // The ids of the rows are indices into characterList, so the list and the drop-down must be
  // filled together. selectCharacter would otherwise load a different name than the one picked.
  charDropDown->setData(Dynamic(labelsOf(characterList->items).get()));
  charDropDown->setSelectedLabel(daAnim);
}

// Takes the colour from the character to the three steppers and the bar. Channels missing from the
// list show as 0.
void CharacterEditorState::resetHealthBarColor() {
  const Dynamic colors(character->healthColorArray);
  healthColorStepperR->setValue(element(colors, 0));
  healthColorStepperG->setValue(element(colors, 1));
  healthColorStepperB->setValue(element(colors, 2));
  applyHealthColor();
}

void CharacterEditorState::applyHealthColor() {
  const Dynamic colors(character->healthColorArray);
  // Alpha is always full: a list of 255, 0, 128 becomes 0xFFFF0080. Both halves of the bar get the
  // same colour, so it shows at any fill.
  const int color = CharacterEditKit::opaque(element(colors, 0), element(colors, 1), element(colors, 2));
  healthBar->leftBar->setColor(color);
  healthBar->rightBar->setColor(color);
}

// Rebuilds the offset texts from nothing, one line for each name in the character's animOffsets.
// It must be called after each change to an offset, since the texts hold no link to the values.
void CharacterEditorState::genBoyOffsets() {
  if (!dumbTexts || !textAnim) return;
  for (int i = dumbTexts->length() - 1; i >= 0; --i) {
    // Holds the text through its removal from the group until destroy has run.
    Ref<FlxText> text(dumbTexts->member(i));
    if (!text) continue;
    text->kill();
    dumbTexts->remove(text.get());
    text->destroy();
  }
  dumbTexts->clear();

  int k = 0;
  for (const Dynamic& key : character->animOffsets->keyList()) {
    const Dynamic pair = character->animOffsets->get(key);
    // Lines are 18 px apart from y = 20 down, so the third one is at 56.
    auto text = runtime::make<FlxText>(10, 20 + 18 * k, 0, key.toString() + ": " + pair.toString(), 15);
    text->setFormat("", 16, int(0xFFFFFFFF), "center", FlxTextBorderStyle::OUTLINE, 0xFF000000);
    text->scrollFactor->set(0, 0);
    text->setBorderSize(1);
    dumbTexts->add(text.get());
    text->setCamera(camHUD.get());
    ++k;
  }
  // Shown again first, because an earlier call may have hidden it when there were no offsets to
  // list.
  textAnim->visible = true;
  if (dumbTexts->length() == 0) {
    auto text = runtime::make<FlxText>(10, 38, 0, "ERROR! No animations found.", 15);
    text->scrollFactor->set(0, 0);
    text->setBorderSize(1);
    dumbTexts->add(text.get());
    text->setCamera(camHUD.get());
    textAnim->visible = false;
  }
}

// ---- panels

void CharacterEditorState::addSettingsUI() {
  auto tab = page(UI_box.get(), "Settings");
  check_player = runtime::make<FlxUICheckBox>(10, 60, Dynamic(), Dynamic(), "Playable Character", 100);
  // The same name rule as in create, so the box agrees with how the character was loaded.
  // reloadCharacter and selectCharacter later read the box to choose the side.
  check_player->setChecked(daAnim.starts_with("bf"));
  check_player->callback = action(this, &CharacterEditorState::togglePlayable);

  // Starts with one blank row. reloadCharacterDropDown then fills in the real names, and needs
  // this widget to exist.
  charDropDown = runtime::make<FlxUIDropDownMenu>(10, 30, Dynamic(labelsOf({""}).get()),
                                                  pick(this, &CharacterEditorState::selectCharacter));
  charDropDown->setSelectedLabel(daAnim);
  reloadCharacterDropDown();

  auto reloadCharacter =
      runtime::make<FlxButton>(140, 20, "Reload Char", action(this, &CharacterEditorState::reloadCharacter));
  auto templateCharacter =
      runtime::make<FlxButton>(140, 50, "Load Template", action(this, &CharacterEditorState::loadTemplate));
  templateCharacter->setColor(int(0xFFFF0000));
  templateCharacter->label->setColor(int(0xFFFFFFFF));

  tab->add(labelAbove(charDropDown->x, charDropDown->y, "Character:").get());
  tab->add(check_player.get());
  tab->add(reloadCharacter.get());
  // Added after the check box and the reload button, so the open list is drawn over them.
  tab->add(charDropDown.get());
  tab->add(templateCharacter.get());
  UI_box->addGroup(tab.get());
}

void CharacterEditorState::addCharacterUI() {
  auto tab = page(UI_box.get(), "Character");
  // Most positions on this page are worked out from widgets made earlier, so the order of creation
  // matters and moving one field shifts those that depend on it.
  imageInputText = runtime::make<FlxUIInputText>(15, 30, 200, "characters/BOYFRIEND", 8);
  auto reloadImage = runtime::make<FlxButton>(imageInputText->x + 210, imageInputText->y - 3, "Reload Image",
                                              action(this, &CharacterEditorState::reloadImage));
  auto decideIconColor = runtime::make<FlxButton>(reloadImage->x, reloadImage->y + 30, "Get Icon Color",
                                                  action(this, &CharacterEditorState::getIconColor));
  healthIconInputText = runtime::make<FlxUIInputText>(15, imageInputText->y + 35, 75, leHealthIcon->getCharacter(), 8);
  // The numbers after the position are step, start value, lowest, highest and decimals: steps of
  // 0.1 from 4, between 0 and 999, with one decimal. The scale below may not go under 0.05, which
  // keeps the sprite from vanishing.
  singDurationStepper = runtime::make<FlxUINumericStepper>(15, healthIconInputText->y + 45, 0.1, 4, 0, 999, 1);
  scaleStepper = runtime::make<FlxUINumericStepper>(15, singDurationStepper->y + 40, 0.1, 1, 0.05, 10, 1);

  flipXCheckBox = runtime::make<FlxUICheckBox>(singDurationStepper->x + 80, singDurationStepper->y, Dynamic(),
                                               Dynamic(), "Flip X", 50);
  // A player is drawn mirrored, so its flag is reversed for display: a player whose flipX is true
  // shows an unticked box. toggleFlipX applies the same rule in the other direction.
  flipXCheckBox->setChecked(character->isPlayer ? !character->flipX : character->flipX);
  flipXCheckBox->callback = action(this, &CharacterEditorState::toggleFlipX);
  noAntialiasingCheckBox = runtime::make<FlxUICheckBox>(flipXCheckBox->x, flipXCheckBox->y + 40, Dynamic(), Dynamic(),
                                                        "No Antialiasing", 80);
  noAntialiasingCheckBox->setChecked(character->noAntialiasing);
  noAntialiasingCheckBox->callback = action(this, &CharacterEditorState::toggleAntialiasing);

  auto coordinate = [](double x, double y, double value) {
    // Position and camera values change in steps of 10, are whole numbers and stay within -9000
    // and 9000.
    return runtime::make<FlxUINumericStepper>(x, y, 10, value, -9000, 9000, 0);
  };
  positionXStepper = coordinate(flipXCheckBox->x + 110, flipXCheckBox->y, element(character->positionArray, 0));
  positionYStepper = coordinate(positionXStepper->x + 60, positionXStepper->y, element(character->positionArray, 1));
  positionCameraXStepper =
      coordinate(positionXStepper->x, positionXStepper->y + 40, element(character->cameraPosition, 0));
  positionCameraYStepper =
      coordinate(positionYStepper->x, positionYStepper->y + 40, element(character->cameraPosition, 1));

  auto saveCharacterButton = runtime::make<FlxButton>(reloadImage->x, noAntialiasingCheckBox->y + 40, "Save Character",
                                                      action(this, &CharacterEditorState::saveCharacter));
  const Dynamic colors(character->healthColorArray);
  auto channel = [&](double dx, int i) {
    // Colour channels move in steps of 20 and stay within 0 and 255.
    return runtime::make<FlxUINumericStepper>(singDurationStepper->x + dx, saveCharacterButton->y, 20,
                                              element(colors, i), 0, 255, 0);
  };
  healthColorStepperR = channel(0, 0);
  healthColorStepperG = channel(65, 1);
  healthColorStepperB = channel(130, 2);

  tab->add(labelAbove(15, imageInputText->y, "Image file name:").get());
  tab->add(labelAbove(15, healthIconInputText->y, "Health icon name:").get());
  tab->add(labelAbove(15, singDurationStepper->y, "Sing Animation length:").get());
  tab->add(labelAbove(15, scaleStepper->y, "Scale:").get());
  tab->add(labelAbove(positionXStepper->x, positionXStepper->y, "Character X/Y:").get());
  tab->add(labelAbove(positionCameraXStepper->x, positionCameraXStepper->y, "Camera X/Y:").get());
  tab->add(labelAbove(healthColorStepperR->x, healthColorStepperR->y, "Health bar R/G/B:").get());
  for (flixel::FlxSprite* widget : std::initializer_list<flixel::FlxSprite*>{
           imageInputText.get(), reloadImage.get(), decideIconColor.get(), healthIconInputText.get(),
           singDurationStepper.get(), scaleStepper.get(), flipXCheckBox.get(), noAntialiasingCheckBox.get(),
           positionXStepper.get(), positionYStepper.get(), positionCameraXStepper.get(), positionCameraYStepper.get(),
           healthColorStepperR.get(), healthColorStepperG.get(), healthColorStepperB.get(), saveCharacterButton.get()})
    tab->add(widget);
  UI_characterbox->addGroup(tab.get());
}

void CharacterEditorState::addAnimationsUI() {
  auto tab = page(UI_box.get(), "Animations");
  animationInputText = runtime::make<FlxUIInputText>(15, 85, 80, "", 8);
  animationNameInputText = runtime::make<FlxUIInputText>(animationInputText->x, animationInputText->y + 35, 150, "", 8);
  animationIndicesInputText =
      runtime::make<FlxUIInputText>(animationNameInputText->x, animationNameInputText->y + 40, 250, "", 8);
  // Whole frames a second, from 0 to 240, starting at 24.
  animationNameFramerate =
      runtime::make<FlxUINumericStepper>(animationInputText->x + 170, animationInputText->y, 1, 24, 0, 240, 0);
  animationLoopCheckBox = runtime::make<FlxUICheckBox>(animationNameInputText->x + 170, animationNameInputText->y - 1,
                                                       Dynamic(), Dynamic(), "Should it Loop?", 100);
  // Both lists start with a blank row and get their real contents from reloadAnimationDropDown,
  // which create reaches through reloadCharacterOptions.
  animationDropDown = runtime::make<FlxUIDropDownMenu>(15, animationInputText->y - 55, Dynamic(labelsOf({""}).get()),
                                                       pick(this, &CharacterEditorState::selectAnimation));
  ghostDropDown = runtime::make<FlxUIDropDownMenu>(animationDropDown->x + 150, animationInputText->y - 55,
                                                   Dynamic(labelsOf({""}).get()),
                                                   pick(this, &CharacterEditorState::selectGhostAnimation));
  auto addUpdateButton = runtime::make<FlxButton>(70, animationIndicesInputText->y + 30, "Add/Update",
                                                  action(this, &CharacterEditorState::addOrUpdateAnimation));
  auto removeButton = runtime::make<FlxButton>(180, animationIndicesInputText->y + 30, "Remove",
                                               action(this, &CharacterEditorState::removeAnimation));

  tab->add(labelAbove(ghostDropDown->x, ghostDropDown->y, "Animation Ghost:").get());
  tab->add(labelAbove(animationInputText->x, animationInputText->y, "Animation name:").get());
  tab->add(labelAbove(animationNameFramerate->x, animationNameFramerate->y, "Framerate:").get());
  tab->add(labelAbove(animationNameInputText->x, animationNameInputText->y, "Animation on .XML/.TXT file:").get());
  tab->add(
      labelAbove(animationIndicesInputText->x, animationIndicesInputText->y, "ADVANCED - Animation Indices:").get());
  tab->add(labelAbove(animationDropDown->x, animationDropDown->y, "Animations:").get());
  // The two drop-downs come last, so their open lists are drawn over the fields and buttons
  // beneath them.
  for (flixel::FlxSprite* widget : std::initializer_list<flixel::FlxSprite*>{
           animationInputText.get(), animationNameInputText.get(), animationIndicesInputText.get(),
           animationNameFramerate.get(), animationLoopCheckBox.get(), addUpdateButton.get(), removeButton.get(),
           ghostDropDown.get(), animationDropDown.get()})
    tab->add(widget);
  UI_characterbox->addGroup(tab.get());
}

void CharacterEditorState::reloadBGs() {
  // Clearing a group only forgets its members, so the old backdrop sprites are destroyed first.
  for (int i = bgLayer->length() - 1; i >= 0; --i)
    if (auto* member = bgLayer->member(i); member && member->alive) member->destroy();
  bgLayer->clear();

  // For a player the scene moves 670 to the left, and in the pixel scene 200 more, 870 in all,
  // along with 220 upwards.
  double dx = character->isPlayer ? 670 : 0;
  // The backdrop images are looked up in the folder of the current week, so the level is switched
  // for the loading and put back at the end. An early return added in between would leave the
  // wrong week set.
  const std::optional<std::string> level = backend::Paths::currentLevel;
  if (onPixelBG) {
    const double dy = character->isPlayer ? 220 : 0;
    if (character->isPlayer) dx += 200;
    backend::Paths::setCurrentLevel("week6");
    // The common left edge of the school and the street: OFFSET_X - 200 for an opponent and
    // OFFSET_X - 1070 for a player.
    const double x0 = OFFSET_X - 200 - dx;
    auto sky = runtime::make<objects::BGSprite>(Dynamic("zoob/zoobSky"), OFFSET_X - dx / 2 - 300, -dy, 0.1, 0.1);
    auto school = runtime::make<objects::BGSprite>(Dynamic("zoob/zoobSchool"), x0, 6 - dy, 0.6, 0.9);
    auto street = runtime::make<objects::BGSprite>(Dynamic("zoob/zoobStreet"), x0, -dy, 0.95, 0.95);
    auto trees = runtime::make<flixel::FlxSprite>(x0 - 380, -800 - dy);
    trees->setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(
        backend::Paths::getPackerAtlas("zoob/zoobTrees").as<flixel::graphics::frames::FlxFramesCollection>()));
    // Frames 0 to 18 at 12 a second make a loop of about 1.6 seconds.
    std::vector<int> loop(19);
    for (int i = 0; i < 19; ++i) loop[i] = i;
    trees->animation->add("treeLoop", loop, 12, true);
    trees->animation->play("treeLoop");
    trees->scrollFactor->set(0.85, 0.85);
    // Measured before the loop below, which resizes the sky itself. A sky 300 wide gives 1800 for
    // the first three sprites and 2520 for the trees.
    const int w = static_cast<int>(sky->getWidth() * 6);
    for (flixel::FlxSprite* sprite :
         {static_cast<flixel::FlxSprite*>(sky.get()), static_cast<flixel::FlxSprite*>(school.get()),
          static_cast<flixel::FlxSprite*>(street.get()), trees.get()}) {
      // Smoothing is turned off so that the strongly enlarged pixels keep hard edges.
      sprite->antialiasing = false;
      sprite->setGraphicSize(sprite == trees.get() ? static_cast<int>(w * 1.4) : w);
      sprite->updateHitbox();
      bgLayer->add(sprite);
    }
    // The button names the backdrop that the next press brings, not the one on show.
    changeBGbutton->setText("Regular BG");
  } else {
    backend::Paths::setCurrentLevel("week1");
    auto back = runtime::make<objects::BGSprite>(Dynamic("stageback"), OFFSET_X - 600 - dx, -300, 0.9, 0.9);
    auto front = runtime::make<objects::BGSprite>(Dynamic("stagefront"), OFFSET_X - 650 - dx, 500, 0.9, 0.9);
    front->setGraphicSize(static_cast<int>(front->getWidth() * 1.1));
    front->updateHitbox();
    bgLayer->add(back.get());
    bgLayer->add(front.get());
    changeBGbutton->setText("Pixel BG");
  }
  backend::Paths::currentLevel = level;
}

// Takes changes made in the widgets over into the character. Events from other senders are
// ignored, and so are the fields of the Animations page, which are read when Add/Update or Remove
// is pressed.
void CharacterEditorState::getEvent(const std::string& id, runtime::Object* sender, const Dynamic& data,
                                    const Dynamic&) {
  if (id == FlxUIInputText::CHANGE_EVENT && dynamic_cast<FlxUIInputText*>(sender)) {
    if (sender == healthIconInputText.get()) {
      leHealthIcon->changeIcon(healthIconInputText->getText(), false);
      character->healthIcon = Dynamic(healthIconInputText->getText());
      updatePresence();
    } else if (sender == imageInputText.get()) {
      // Only the name is stored while it is being typed. The sheet is loaded when Reload Image is
      // pressed, or with the next change of scale.
      character->imageFile = imageInputText->getText();
    }
    return;
  }
  if (id != FlxUINumericStepper::CHANGE_EVENT) return;
  auto* stepper = dynamic_cast<FlxUINumericStepper*>(sender);
  if (!stepper) return;
  const double value = stepper->getValue();
  auto setPair = [](Dynamic& slot, int i, double v) {
    auto list = CharacterEditKit::pairOf(slot);
    list->setAt(i, Dynamic(v));
    // pairOf may have built a new list because the old one was missing or too short, so the result
    // is stored back each time.
    slot = Dynamic(list);
  };
  if (stepper == scaleStepper.get()) {
    // Loading the frames again brings the width back to that of the unscaled frame. The product
    // below then starts from the true size, and changes of scale do not pile up: a width of 400 at
    // 1.5 gives 600.
    reloadCharacterImage();
    character->jsonScale = value;
    character->setGraphicSize(static_cast<int>(character->getWidth() * character->jsonScale));
    character->updateHitbox();
    ghostChar->setGraphicSize(static_cast<int>(ghostChar->getWidth() * character->jsonScale));
    ghostChar->updateHitbox();
    reloadGhost();
    updatePointerPos();
    // Restarts the current animation after the resize, and does nothing when none is playing.
    if (const std::string name = currentName(*character); !name.empty()) character->playAnim(name, true);
  } else if (stepper == positionXStepper.get()) {
    setPair(character->positionArray, 0, value);
    // The same sum as in placeCharacter, so the character stands where a reload would put it.
    character->x = value + OFFSET_X + 100;
    updatePointerPos();
  } else if (stepper == singDurationStepper.get()) {
    character->singDuration = value;
  } else if (stepper == positionYStepper.get()) {
    setPair(character->positionArray, 1, value);
    character->y = value;
    updatePointerPos();
  } else if (stepper == positionCameraXStepper.get()) {
    setPair(character->cameraPosition, 0, value);
    updatePointerPos();
  } else if (stepper == positionCameraYStepper.get()) {
    setPair(character->cameraPosition, 1, value);
    updatePointerPos();
  } else if (stepper == healthColorStepperR.get() || stepper == healthColorStepperG.get() ||
             stepper == healthColorStepperB.get()) {
    // The three steppers stand for elements 0, 1 and 2 of the saved colour list.
    setHealthChannel(stepper == healthColorStepperR.get() ? 0 : stepper == healthColorStepperG.get() ? 1 : 2, value);
  }
}

// Stores one channel in the character's colour list and repaints the bar. A missing or short list
// is filled up with 0 first, so setting channel 1 to 128 on a character without colours gives 0,
// 128, 0.
void CharacterEditorState::setHealthChannel(int channel, double value) {
  auto& colors = character->healthColorArray;
  if (!colors) colors = runtime::make<runtime::Array>();
  while (colors->length() < 3) colors->push(Dynamic(0));
  colors->setAt(channel, Dynamic(CharacterEditKit::roundHalfUp(value)));
  applyHealthColor();
}

// ---- widget actions

void CharacterEditorState::selectCharacter(const std::string& id) {
  const int index = runtime::Std::parseInt(id).value_or(0);
  // A pick outside the list (the list changed under an open drop-down) changes nothing.
  if (index < 0 || index >= static_cast<int>(characterList->items.size())) return;
  // The name comes first, since loadChar builds the characters from daAnim. The check box follows,
  // because its state is what is passed on as the side.
  daAnim = characterList->items[index];
  check_player->setChecked(daAnim.starts_with("bf"));
  loadChar(!check_player->getChecked());
  updatePresence();
  // Reads the folders again and marks the new name as selected in the list.
  reloadCharacterDropDown();
}

void CharacterEditorState::togglePlayable() {
  // Both flags change together, because the picture of a player is mirrored. The saved
  // originalFlipX stays as it is, so changing sides does not alter the file.
  character->isPlayer = !character->isPlayer;
  character->flipX = !character->flipX;
  updatePointerPos();
  // The backdrop's position depends on isPlayer and has to be built again.
  reloadBGs();
  ghostChar->flipX = character->flipX;
}

void CharacterEditorState::reloadCharacter() {
  // Builds both characters anew, so edits that were not saved are lost.
  loadChar(!check_player->getChecked());
  reloadCharacterDropDown();
}

// Writes the template into the existing character and ghost instead of creating new ones. daAnim
// is left alone, so a save after this still suggests the file name of the character that was open.
void CharacterEditorState::loadTemplate() {
  const Dynamic parsed = runtime::Json::parseLenient(TemplateCharacter);
  const Dynamic animations = Records::get(parsed, "animations");
  auto* list = listOf(animations);
  for (Character* c : {character.get(), ghostChar.get()}) {
    // Offsets of the former character would otherwise stay in the list on screen under names that
    // the template lacks.
    c->animOffsets->clear();
    // Both get the same list object, so an entry added or removed later is seen by the ghost as
    // well.
    c->animationsArray = animations;
    for (int i = 0; list && i < list->length(); ++i) {
      const Dynamic offsets = Records::get(list->at(i), "offsets");
      c->addOffset(Records::text(list->at(i), "anim"), element(offsets, 0), element(offsets, 1));
    }
    if (list && list->length() > 0) c->playAnim(Records::text(list->at(0), "anim"), true);
    c->singDuration = Records::get(parsed, "sing_duration").toFloat();
    c->positionArray = Records::get(parsed, "position");
    c->cameraPosition = Records::get(parsed, "camera_position");
    c->imageFile = Records::text(parsed, "image");
    c->jsonScale = Records::get(parsed, "scale").toFloat();
    c->noAntialiasing = Records::get(parsed, "no_antialiasing").truthy();
    c->originalFlipX = Records::get(parsed, "flip_x").truthy();
    c->healthIcon = Records::get(parsed, "healthicon");
    c->healthColorArray = Ref<runtime::Array>(Records::get(parsed, "healthbar_colors").as<runtime::Array>());
    placeCharacter(*c);
  }
  // Comes after the loop because it loads the sheet named by the imageFile just set and registers
  // the new entries. The panel, pointer and offset refreshes after it then read the finished
  // character.
  reloadCharacterImage();
  reloadCharacterDropDown();
  reloadCharacterOptions();
  resetHealthBarColor();
  updatePointerPos();
  genBoyOffsets();
}

void CharacterEditorState::reloadImage() {
  character->imageFile = imageInputText->getText();
  reloadCharacterImage();
  // Starts the animation again from its first frame on the new sheet, if one is playing.
  if (const std::string name = currentName(*character); !name.empty()) character->playAnim(name, true);
}

void CharacterEditorState::getIconColor() {
  auto* pixels = leHealthIcon->getPixels();
  // An icon whose pixels live only on the graphics card cannot be read: keep the colour.
  if (!pixels || !pixels->readable() || pixels->disposed()) return;
  const uint32_t best = backend::CoolUtil::dominantColor(Dynamic(leHealthIcon.get()));
  // The colour is packed as alpha, red, green, blue, so 0xFFA1B2C3 is split into 161, 178 and 195.
  healthColorStepperR->setValue((best >> 16) & 0xFF);
  healthColorStepperG->setValue((best >> 8) & 0xFF);
  healthColorStepperB->setValue(best & 0xFF);
  int channel = 0;
  // Stores the values directly instead of relying on change events, and reads them back from the
  // steppers so that character and panel agree.
  for (auto* stepper : {healthColorStepperR.get(), healthColorStepperG.get(), healthColorStepperB.get()})
    setHealthChannel(channel++, stepper->getValue());
}

void CharacterEditorState::toggleFlipX() {
  character->originalFlipX = !character->originalFlipX;
  // A player shows the reverse of the saved flag: turning originalFlipX on for a player makes
  // flipX false, and for an opponent true.
  character->flipX = character->isPlayer ? !character->originalFlipX : character->originalFlipX;
  ghostChar->flipX = character->flipX;
}

void CharacterEditorState::toggleAntialiasing() {
  // Smoothing needs both the character and the player's own settings to allow it. Only the
  // character's part is stored, so a personal setting never gets into the file.
  character->antialiasing = !noAntialiasingCheckBox->getChecked() && backend::ClientPrefs::data->antialiasing;
  character->noAntialiasing = noAntialiasingCheckBox->getChecked();
  ghostChar->antialiasing = character->antialiasing;
}

// Fills the fields from the picked entry so that it can be edited. It neither plays the animation
// nor moves curAnim, so the offset keys go on acting on the entry chosen with W and S.
void CharacterEditorState::selectAnimation(const std::string& id) {
  const Dynamic entry = entryAt(runtime::Std::parseInt(id).value_or(0));
  // The placeholder of an empty list names no entry.
  if (entry.isNull()) return;
  animationInputText->setInputText(Records::text(entry, "anim"));
  animationNameInputText->setInputText(Records::text(entry, "name"));
  animationLoopCheckBox->setChecked(Records::get(entry, "loop").truthy());
  animationNameFramerate->setValue(Records::get(entry, "fps").toFloat());
  animationIndicesInputText->setInputText(CharacterEditKit::indicesText(Records::get(entry, "indices")));
}

void CharacterEditorState::selectGhostAnimation(const std::string& id) {
  const int index = runtime::Std::parseInt(id).value_or(0);
  // Hidden first, with the character at full strength, so each early return below leaves a clean
  // view without a ghost.
  ghostChar->visible = false;
  character->setAlpha(1);
  // Row 0 is the blank one. The rows after it are one ahead of the entries, hence the index - 1
  // below.
  if (index <= 0) return;
  auto* own = listOf(ghostChar->animationsArray);
  // The ghost keeps the list it was read with; a pick past its end shows nothing.
  if (!own || index - 1 >= own->length()) return;
  ghostChar->visible = true;
  ghostChar->playAnim(Records::text(own->at(index - 1), "anim"), true);
  // Slightly see-through, so the ghost behind can be compared with it.
  character->setAlpha(0.85);
}

// Builds an entry from the fields and puts it in place of any with the same name. The entry goes
// to the end of the list: updating idle in idle, singLEFT, singUP gives singLEFT, singUP, idle.
void CharacterEditorState::addOrUpdateAnimation() {
  const std::vector<int> indices = CharacterEditKit::parseIndices(animationIndicesInputText->getText());
  // Read before the list changes, as curAnim may stand for a different entry afterwards.
  const std::string noted = Records::text(entryAt(curAnim), "anim");
  const std::string name = animationInputText->getText();
  // An animation is played, offset and saved by its name; one without cannot be used.
  if (EditorRecord::trimmed(name).empty()) {
    EditorNotice::post("Type the animation's name first", true);
    return;
  }

  // A character without a list gets an empty one, so that the entry has somewhere to go and is
  // saved with the rest.
  if (!listOf(character->animationsArray)) character->animationsArray = Dynamic(runtime::make<runtime::Array>());
  auto* list = listOf(character->animationsArray);
  Dynamic offsets(CharacterEditKit::pair(0, 0));
  // The index moves on only when nothing was removed, because a removal slides the next entry into
  // the same place. Every entry of that name goes, so no duplicate remains.
  for (int i = 0; i < list->length();) {
    if (Records::text(list->at(i), "anim") != name) {
      ++i;
      continue;
    }
    // An update keeps the offset already worked out. Only a new name starts at 0, 0.
    offsets = Records::get(list->at(i), "offsets");
    // The old animation leaves the controller first, so a changed prefix, frame list or speed is
    // registered from scratch.
    if (character->animation->exists(name)) character->animation->remove(name);
    list->removeAt(i);
  }

  auto entry = runtime::make<runtime::Anon>();
  entry->setField("offsets", offsets);
  auto indexList = runtime::make<runtime::Array>();
  for (int v : indices) indexList->push(Dynamic(v));
  entry->setField("indices", Dynamic(indexList));
  entry->setField("fps", Dynamic(CharacterEditKit::roundHalfUp(animationNameFramerate->getValue())));
  entry->setField("anim", Dynamic(name));
  entry->setField("loop", Dynamic(animationLoopCheckBox->getChecked()));
  entry->setField("name", Dynamic(animationNameInputText->getText()));
  addEntryAnimation(*character, Dynamic(entry));
  // Only a name without a stored offset gets zeros, which leaves the offset of an updated
  // animation in place on screen as well as in its entry.
  if (!character->animOffsets->exists(Dynamic(name))) character->addOffset(name, 0, 0);
  list->push(Dynamic(entry));

  // Only when the entry under curAnim was rebuilt does the playback need care, since its animation
  // has just been removed and added again.
  if (name == noted) {
    if (playable(*character, name)) {
      character->playAnim(name, true);
    } else {
      // The new version has no frames, for instance after a mistyped prefix. The first entry that
      // can be played takes over, and curAnim moves to it so that the label and the offset keys
      // match the screen.
      for (int i = 0; i < list->length(); ++i) {
        const std::string candidate = Records::text(list->at(i), "anim");
        if (!playable(*character, candidate)) continue;
        character->playAnim(candidate, true);
        curAnim = i;
        break;
      }
    }
  }
  reloadAnimationDropDown();
  genBoyOffsets();
  runtime::trace("Added/Updated animation: " + name);
}

// Removes the animation named in the field from the controller, the offsets and the entry list. A
// name that is not in the list changes nothing.
void CharacterEditorState::removeAnimation() {
  const std::string name = animationInputText->getText();
  auto* list = listOf(character->animationsArray);
  int found = -1;
  for (int i = 0; list && i < list->length() && found < 0; ++i)
    if (Records::text(list->at(i), "anim") == name) found = i;
  if (found < 0) return;
  // Asked before the removal, since the controller may not report the name afterwards.
  const bool playing = currentName(*character) == name;
  if (character->animation->exists(name)) character->animation->remove(name);
  character->animOffsets->remove(Dynamic(name));
  list->removeAt(found);
  // The removed animation was on screen, so the first remaining one is played instead.
  if (playing && list->length() > 0) character->playAnim(Records::text(list->at(0), "anim"), true);
  reloadAnimationDropDown();
  genBoyOffsets();
  runtime::trace("Removed animation: " + name);
}

// Gives the ghost the character's frames and registers every entry and offset on it again. Needed
// after each change of sheet or animation list, and it does nothing until both characters exist.
void CharacterEditorState::reloadGhost() {
  if (!ghostChar || !character) return;
  ghostChar->setFrames(Ref<flixel::graphics::frames::FlxFramesCollection>(character->getFrames()));
  auto* list = listOf(character->animationsArray);
  for (int i = 0; list && i < list->length(); ++i) {
    const Dynamic entry = list->at(i);
    addEntryAnimation(*ghostChar, entry);
    const Dynamic offsets = Records::get(entry, "offsets");
    // An entry without a full pair leaves the ghost's stored offset for that name as it was.
    if (auto* pair = listOf(offsets); pair && pair->length() >= 2)
      ghostChar->addOffset(Records::text(entry, "anim"), pair->at(0).toFloat(), pair->at(1).toFloat());
  }
  // Assumes a visible ghost, then takes that back when the drop-down does not exist yet or its
  // blank row is selected.
  character->setAlpha(0.85);
  ghostChar->visible = true;
  if (!ghostDropDown || ghostDropDown->getSelectedLabel().empty()) {
    ghostChar->visible = false;
    character->setAlpha(1);
  }
  // A dark blue tint tells the ghost apart from the character it is compared with.
  ghostChar->setColor(int(0xFF666688));
  ghostChar->antialiasing = character->antialiasing;
}

// ---- save

Dynamic CharacterEditorState::characterRecord() const {
  // Gathers the ten values of a character file from the working copy, under the same keys that
  // loadTemplate reads. The lists are the live ones and not copies, so the record shows later
  // edits too.
  auto record = runtime::make<runtime::Anon>();
  record->setField("animations", character->animationsArray);
  record->setField("no_antialiasing", Dynamic(character->noAntialiasing));
  record->setField("image", Dynamic(character->imageFile));
  record->setField("position", character->positionArray);
  record->setField("healthicon", character->healthIcon);
  // The saved flag and not the live flipX, which also carries the mirroring of a player.
  record->setField("flip_x", Dynamic(character->originalFlipX));
  record->setField("healthbar_colors", Dynamic(character->healthColorArray));
  record->setField("camera_position", character->cameraPosition);
  record->setField("sing_duration", Dynamic(character->singDuration));
  record->setField("scale", Dynamic(character->jsonScale));
  return Dynamic(record);
}

void CharacterEditorState::saveCharacter() { exchange_.save(characterRecord(), daAnim + ".json"); }

}  // namespace states::editors

VORTA_REGISTER(states::editors::CharacterEditorState, "states.editors.CharacterEditorState", backend::MusicBeatState) {
  using runtime::arg;
  using runtime::Dynamic;
  using states::editors::CharacterEditorState;
  // The names given here are the ones the runtime knows the members by. The member called
  // character is registered as char, a word that C++ reserves, so the two names have to differ.
  b.ctor<std::string, bool>(arg("daAnim") = std::string("murkle"), arg("goToPlayState") = true)
      .field("char", &CharacterEditorState::character)
      .field("ghostChar", &CharacterEditorState::ghostChar)
      .field("textAnim", &CharacterEditorState::textAnim)
      .field("bgLayer", &CharacterEditorState::bgLayer)
      .field("charLayer", &CharacterEditorState::charLayer)
      .field("dumbTexts", &CharacterEditorState::dumbTexts)
      .field("curAnim", &CharacterEditorState::curAnim)
      .field("daAnim", &CharacterEditorState::daAnim)
      .field("goToPlayState", &CharacterEditorState::goToPlayState)
      .field("camFollow", &CharacterEditorState::camFollow)
      .field("UI_box", &CharacterEditorState::UI_box)
      .field("UI_characterbox", &CharacterEditorState::UI_characterbox)
      .field("camEditor", &CharacterEditorState::camEditor)
      .field("camHUD", &CharacterEditorState::camHUD)
      .field("camMenu", &CharacterEditorState::camMenu)
      .field("changeBGbutton", &CharacterEditorState::changeBGbutton)
      .field("leHealthIcon", &CharacterEditorState::leHealthIcon)
      .field("characterList", &CharacterEditorState::characterList)
      .field("cameraFollowPointer", &CharacterEditorState::cameraFollowPointer)
      .field("healthBar", &CharacterEditorState::healthBar)
      .field("onPixelBG", &CharacterEditorState::onPixelBG)
      .field("OFFSET_X", &CharacterEditorState::OFFSET_X)
      .prop("TemplateCharacter", [](CharacterEditorState&) { return CharacterEditorState::TemplateCharacter; })
      .field("charDropDown", &CharacterEditorState::charDropDown)
      .field("imageInputText", &CharacterEditorState::imageInputText)
      .field("healthIconInputText", &CharacterEditorState::healthIconInputText)
      .field("singDurationStepper", &CharacterEditorState::singDurationStepper)
      .field("scaleStepper", &CharacterEditorState::scaleStepper)
      .field("positionXStepper", &CharacterEditorState::positionXStepper)
      .field("positionYStepper", &CharacterEditorState::positionYStepper)
      .field("positionCameraXStepper", &CharacterEditorState::positionCameraXStepper)
      .field("positionCameraYStepper", &CharacterEditorState::positionCameraYStepper)
      .field("flipXCheckBox", &CharacterEditorState::flipXCheckBox)
      .field("noAntialiasingCheckBox", &CharacterEditorState::noAntialiasingCheckBox)
      .field("healthColorStepperR", &CharacterEditorState::healthColorStepperR)
      .field("healthColorStepperG", &CharacterEditorState::healthColorStepperG)
      .field("healthColorStepperB", &CharacterEditorState::healthColorStepperB)
      .field("ghostDropDown", &CharacterEditorState::ghostDropDown)
      .field("animationDropDown", &CharacterEditorState::animationDropDown)
      .field("animationInputText", &CharacterEditorState::animationInputText)
      .field("animationNameInputText", &CharacterEditorState::animationNameInputText)
      .field("animationIndicesInputText", &CharacterEditorState::animationIndicesInputText)
      .field("animationNameFramerate", &CharacterEditorState::animationNameFramerate)
      .field("animationLoopCheckBox", &CharacterEditorState::animationLoopCheckBox)
      .prop("_file", [](CharacterEditorState& s) { return Dynamic(s.fileExchange().file().get()); })
      .method("create", [](CharacterEditorState& s) { s.create(); })
      .method("update", [](CharacterEditorState& s, double e) { s.update(e); })
      .method("updatePointerPos", &CharacterEditorState::updatePointerPos)
      .method("updatePresence", &CharacterEditorState::updatePresence)
      .method("findAnimationByName", &CharacterEditorState::findAnimationByName)
      .staticMethod(
          "ClipboardAdd", [](const std::string& prefix) { return CharacterEditorState::ClipboardAdd(prefix); },
          arg("prefix") = std::string())
      .method("loadChar", &CharacterEditorState::loadChar, arg("isDad"), arg("blahBlahBlah") = true)
      .method("reloadCharacterImage", &CharacterEditorState::reloadCharacterImage)
      .method("reloadCharacterOptions", &CharacterEditorState::reloadCharacterOptions)
      .method("reloadAnimationDropDown", &CharacterEditorState::reloadAnimationDropDown)
      .method("reloadCharacterDropDown", &CharacterEditorState::reloadCharacterDropDown)
      .method("resetHealthBarColor", &CharacterEditorState::resetHealthBarColor)
      .method("genBoyOffsets", &CharacterEditorState::genBoyOffsets)
      .method("addSettingsUI", &CharacterEditorState::addSettingsUI)
      .method("addCharacterUI", &CharacterEditorState::addCharacterUI)
      .method("addAnimationsUI", &CharacterEditorState::addAnimationsUI)
      .method("reloadBGs", &CharacterEditorState::reloadBGs)
      .method("reloadGhost", &CharacterEditorState::reloadGhost)
      .method("saveCharacter", &CharacterEditorState::saveCharacter)
      .method("onSaveComplete", [](CharacterEditorState& s, const Dynamic&) { s.onSaveComplete(); })
      .method("onSaveCancel", [](CharacterEditorState& s, const Dynamic&) { s.onSaveCancel(); })
      .method("onSaveError", [](CharacterEditorState& s, const Dynamic&) { s.onSaveError(); });
}
