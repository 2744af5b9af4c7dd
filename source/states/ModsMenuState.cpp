/*
 * Lists the mod folders, lets the player switch them on and off and reorder them, and writes the
 * result to the mod list on leaving. Two lists run side by side: modsList holds [folder, on] pairs
 * and mods holds the rows shown, and index i must mean the same mod in both. create fills them,
 * changeSelection refreshes whatever depends on the chosen row, and updatePosition slides the rows
 * each frame. Changes that touch a mod marked for restart set needaReset, which makes leave reset
 * the game instead of returning to the main menu.
 */
#include "states/ModsMenuState.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "backend/ClientPrefs.h"
#include "backend/DiscordClient.h"
#include "backend/GameFiles.h"
#include "backend/Mods.h"
#include "backend/Paths.h"
#include "backend/SafePath.h"
#include "backend/WeekData.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/misc/ColorTween.h"
#include "openfl/display/BitmapData.h"
#include "openfl/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"
#include "states/FreeplayState.h"
#include "states/MainMenuState.h"
#include "states/MenuKit.h"
#include "states/TitleState.h"

namespace states {

using flixel::FlxG;
using runtime::Dynamic;
using runtime::Ref;

int ModsMenuState::curSelected = 0;

// A fresh launch opens the mods menu on its first mod.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { ModsMenuState::curSelected = 0; });
int ModsMenuState::defaultColor = static_cast<int>(0xFF665AFF);

// Gives the [folder, on] pair at an index, or null when the index is out of range or the entry is
// not a list. The readers and writers below rely on that null instead of checking the range
// themselves.
runtime::ArrayBase* ModsMenuState::pair(int i) const {
  return i >= 0 && i < modsList->length() ? modsList->at(i).as<runtime::ArrayBase>() : nullptr;
}

bool ModsMenuState::enabled(int i) const {
  auto* p = pair(i);
  return p && p->at(1).truthy();
}

void ModsMenuState::setEnabled(int i, bool on) {
  if (auto* p = pair(i)) p->setAt(1, Dynamic(on));
}

// Looks at every row, whether its mod is switched on or not.
bool ModsMenuState::anyRestart() const {
  return std::any_of(mods->items.begin(), mods->items.end(), [](const auto& m) { return m && m->restart; });
}

Ref<ModsMenuState::Button> ModsMenuState::makeButton(double x, const std::string& label, int width, int labelColor,
                                                     double offsetX, std::function<void()> action, int labelWidth) {
  // The menu owns its buttons, so their clicks reach it through a plain pointer (a
  // counted one would keep the menu and its buttons alive for ever).
  ModsMenuState* self = this;
  // The action runs before the click sound and is moved into the callback, which lives as long as
  // the button does.
  auto button = runtime::make<Button>(x, 0, label, MenuKit::callback([self, action = std::move(action)] {
                                        action();
                                        MenuKit::sound("scrollMenu", 0.6);
                                      }));
  button->setGraphicSize(width, 50);
  // The hitbox follows the new size, so the area that takes clicks matches the picture.
  button->updateHitbox();
  add(button.get());
  // Three registrations with separate uses: add draws and updates the button, buttonsArray lets it
  // move and come forward with the chosen row, and visibleWhenHasMods hides it when the list is
  // empty. Its y of 0 is only a start; updatePosition sets the real one.
  buttonsArray->items.push_back(button);
  visibleWhenHasMods->items.push_back(button);
  button->label->setFormat(backend::Paths::font("vcr.ttf"), 24, labelColor, "center");
  setAllLabelsOffset(*button, offsetX, 10);
  // A width of 0 means the label keeps the width it already has.
  if (labelWidth > 0) button->label->setFieldWidth(labelWidth);
  return button;
}

void ModsMenuState::setAllLabelsOffset(Button& button, double x, double y) {
  for (auto& point : button.labelOffsets->items)
    if (point) point->set(x, y);
}

void ModsMenuState::create() {
  backend::Paths::clearStoredMemory();
  backend::Paths::clearUnusedMemory();
  backend::WeekData::setDirectoryFromWeek();
  backend::DiscordClient::changePresence("In the Menus", Dynamic());

  bg = MenuKit::picture("menuDesat");
  add(bg.get());
  bg->screenCenter();

  std::string words = "NO MODS INSTALLED\nPRESS BACK TO EXIT AND INSTALL A MOD";
  // Once in a thousand visits the empty menu cheers the player on.
  if (FlxG::random->floatRange(0, 100) < 0.1) words += "\nSMILE!";
  noModsTxt = runtime::make<flixel::text::FlxText>(0, 0, FlxG::width, words, 48);
  noModsTxt->setFormat(backend::Paths::font("vcr.ttf"), 32, static_cast<int>(0xFFFFFFFF), "center",
                       flixel::text::FlxTextBorderStyle::OUTLINE, static_cast<int>(0xFF000000));
  noModsTxt->scrollFactor->set(0, 0);
  noModsTxt->setBorderSize(2);
  add(noModsTxt.get());
  noModsTxt->screenCenter();
  visibleWhenNoMods->items.push_back(noModsTxt);

  const backend::ParsedModList list = backend::Mods::parseList();
  // Takes every listed folder in file order, switched off or not, because the order itself is part
  // of what the menu edits.
  for (const std::string& folder : list.all) {
    const bool on = std::find(list.enabled.begin(), list.enabled.end(), folder) != list.enabled.end();
    modsList->items.push_back(
        Dynamic(runtime::make<runtime::Array>(std::vector<Dynamic>{Dynamic(folder), Dynamic(on)})));
  }

  selector = runtime::make<objects::AttachedSprite>();
  // The panel hangs off the chosen title: with titles at x 310 its left edge is at 105, and its
  // top is 68 above the title.
  selector->xAdd = -205;
  selector->yAdd = -68;
  selector->alphaMult = 0.5;
  makeSelectorGraphic();
  add(selector.get());
  visibleWhenHasMods->items.push_back(selector);

  ModsMenuState* self = this;  // owned buttons: see makeButton
  constexpr int black = static_cast<int>(0xFF000000), white = static_cast<int>(0xFFFFFFFF);
  buttonToggle = makeButton(1120, "ON", 50, white, -15, [self] {
    // The flag is only ever raised here, so switching such a mod off and on again still leads to a
    // reset.
    if (auto* m = self->mods->at(curSelected).as<ModMetadata>(); m && m->restart) self->needaReset = true;
    self->setEnabled(curSelected, !self->enabled(curSelected));
    self->updateButtonToggle();
  });
  buttonUp = makeButton(1050, "/\\", 50, black, -15, [self] { self->moveMod(-1); });
  buttonDown = makeButton(980, "\\/", 50, black, -15, [self] { self->moveMod(1); });
  buttonTop = makeButton(880, "TOP", 80, black, 0, [self] {
    // Both restart flags are read before any move, because the moves change which mod is first.
    const auto* first = self->rows() > 0 ? self->mods->items[0].get() : nullptr;
    const auto* chosen = self->mods->at(curSelected).as<ModMetadata>();
    const bool doRestart = (first && first->restart) || (chosen && chosen->restart);
    // Moves up one step at a time, so the others keep their order: with D chosen in A B C D, three
    // steps give D A B C. The count is copied into n first, since each move lowers curSelected.
    // The restart check is skipped per step and made once below.
    for (int i = 0, n = curSelected; i < n; ++i) self->moveMod(-1, true);
    if (doRestart) self->needaReset = true;
  });
  auto all = [self](bool on) {
    for (int i = 0; i < self->modsList->length(); ++i) self->setEnabled(i, on);
    if (self->anyRestart()) self->needaReset = true;
    self->updateButtonToggle();
  };
  // The helper is captured by copy, since clicks arrive after create has returned and its locals
  // are gone.
  buttonDisableAll = makeButton(
      690, "DISABLE ALL", 170, black, 0, [all] { all(false); }, 170);
  buttonEnableAll = makeButton(
      500, "ENABLE ALL", 170, black, 0, [all] { all(true); }, 170);

  descriptionTxt = runtime::make<flixel::text::FlxText>(148, 0, FlxG::width - 216, "", 32);
  descriptionTxt->setFormat(backend::Paths::font("vcr.ttf"), 32, white, "left");
  descriptionTxt->scrollFactor->set(0, 0);
  add(descriptionTxt.get());
  visibleWhenHasMods->items.push_back(descriptionTxt);

  // The loop advances only when a row is kept. Removing an entry slides the next one into index i,
  // so i must stay where it is.
  for (int i = 0; i < modsList->length();) {
    const std::string folder = pair(i) ? pair(i)->at(0).toString() : std::string();
    if (!backend::GameFiles::isDirectory("mods/" + folder)) {
      // Dropping the pair of a folder that no longer exists keeps modsList in step with mods, and
      // also drops the folder from the file at the next save.
      modsList->removeAt(i);
      continue;
    }
    auto meta = runtime::make<ModMetadata>(folder);
    mods->items.push_back(meta);
    auto title = runtime::make<objects::Alphabet>(0, 0, meta->name, true);
    // Long titles shrink to fit 840 pixels and short ones are never enlarged: a width of 1050
    // gives 0.8, a width of 400 gives 1. The lower bound of 1 avoids a division by zero for an
    // empty title.
    const double scale = std::min(840 / std::max(title->getWidth(), 1.0), 1.0);
    title->setScale(scale, scale);
    title->y = i * 150;
    title->x = 310;
    add(title.get());
    meta->alphabet = title;

    auto icon = runtime::make<objects::AttachedSprite>();
    const std::string packIcon = "mods/" + folder + "/pack.png";
    Ref<openfl::display::BitmapData> picture =
        backend::GameFiles::exists(packIcon) ? openfl::display::BitmapData::fromFile(packIcon) : nullptr;
    // The picture is read as a sheet of 150x150 frames, so a 300x150 file is a two-frame loop at
    // 10 frames a second. Anything smaller in either direction cannot supply one frame and gets
    // the default icon.
    if (picture && picture->width() >= 150 && picture->height() >= 150) {
      icon->loadGraphic(Dynamic(picture), true, 150, 150);
      std::vector<int> frames(static_cast<size_t>(icon->numFrames()));
      for (size_t f = 0; f < frames.size(); ++f) frames[f] = static_cast<int>(f);
      icon->animation->add("icon", frames, 10, true);
      icon->animation->play("icon");
    } else {
      if (picture) runtime::trace("Mod " + folder + ": pack.png is smaller than one 150x150 icon; showing the default");
      icon->loadGraphic(backend::Paths::image("unknownMod"));
    }
    icon->antialiasing = backend::ClientPrefs::smoothing();
    icon->sprTracker = title;
    // Uses the width of the graphic just loaded, so the icon ends 30 pixels left of the title
    // whichever picture it has.
    icon->xAdd = -icon->getWidth() - 30;
    icon->yAdd = -45;
    add(icon.get());
    meta->icon = icon;
    ++i;
  }

  // The selection is kept from the last visit and may now point past the end if folders were
  // removed. It must be corrected before the line below uses it as an index.
  if (curSelected >= rows()) curSelected = 0;
  // The first tint is set outright; intendedColor then records it as the value changeSelection
  // compares against.
  bg->setColor(rows() == 0 ? defaultColor : mods->items[curSelected]->color);
  intendedColor = bg->getColor();
  // A change of 0 moves nothing but sets visibility, description and drawing order. The -1 then
  // puts the rows straight in place, where they would otherwise slide in from their starting
  // positions.
  changeSelection(0);
  updatePosition(-1);
  MenuKit::sound("scrollMenu");
  if (FlxG::mouse) FlxG::mouse->setVisible(true);
  MusicBeatState::create();
}

void ModsMenuState::makeSelectorGraphic() {
  // The graphic is requested as unique because the code below draws into its pixels, and a shared
  // one would change for other sprites too.
  selector->makeGraphic(1100, 450, static_cast<int>(0xFF000000), true);
  auto* pixels = selector->getPixels();
  if (!pixels) return;
  // Clears a thin strip across the panel. With the panel's top 68 above the title, the strip
  // begins 122 below the title, between it and the description at 160.
  pixels->fillRect(openfl::geom::Rectangle(0, 190, pixels->width(), 5), 0x00000000);
  for (int corner = 0; corner < 4; ++corner) {
    // Corners 0 to 3 are top left, top right, bottom left and bottom right: odd numbers are on the
    // right, 2 and up at the bottom. Each square is cleared first so that the curve can be painted
    // back into it.
    const bool flipX = corner % 2 == 1, flipY = corner >= 2;
    const double x = flipX ? pixels->width() - cornerSize : 0, y = flipY ? pixels->height() - cornerSize : 0;
    pixels->fillRect(openfl::geom::Rectangle(x, y, cornerSize, cornerSize), 0x00000000);
    drawCircleCornerOnSelector(flipX, flipY);
  }
}

void ModsMenuState::drawCircleCornerOnSelector(bool flipX, bool flipY) {
  auto* pixels = selector ? selector->getPixels() : nullptr;
  if (!pixels) return;
  struct Run {
    int row, from, to;
  };
  // Each run is a row with its first and last column, both included, so {1, 8, 10} paints three
  // pixels. Row 0 has no run, which leaves the outermost line of the corner clear.
  static constexpr Run runs[] = {{1, 8, 10}, {2, 6, 10}, {3, 5, 10}, {4, 4, 10}, {5, 3, 10},
                                 {6, 2, 10}, {7, 2, 10}, {8, 1, 10}, {9, 1, 10}, {10, 1, 10}};
  for (const Run& r : runs) {
    const int y = flipY ? pixels->height() - 1 - r.row : r.row;
    // On the right side a run starts at the inner edge of the square and keeps its length, which
    // mirrors the curve without a second table.
    const int start = flipX ? pixels->width() - cornerSize : r.from;
    pixels->fillRect(openfl::geom::Rectangle(start, y, r.to - r.from + 1, 1), 0xFF000000);
  }
}

void ModsMenuState::toFront(flixel::FlxBasic* object) {
  if (!object) return;
  // Holds the object while it is out of the group; without this the removal could drop the last
  // reference before add puts it back.
  Ref<flixel::FlxBasic> keep(object);
  // Splicing the slot out makes add append the object at the end, where it is drawn last.
  remove(object, true);
  add(object);
}

// Moves the selection and refreshes everything that depends on it; moveMod and create also call it
// for the refresh. With no mods it only swaps the visible groups and returns, since there is no
// row to index.
void ModsMenuState::changeSelection(int change) {
  const bool noMods = rows() == 0;
  for (auto& o : visibleWhenHasMods->items)
    if (o) o->visible = !noMods;
  for (auto& o : visibleWhenNoMods->items)
    if (o) o->visible = noMods;
  if (noMods) return;

  curSelected += change;
  // Leaving either end jumps to the other: with four mods, -1 from row 0 gives row 3 and +1 from
  // row 3 gives row 0.
  if (curSelected < 0) curSelected = rows() - 1;
  if (curSelected >= rows()) curSelected = 0;

  ModMetadata& chosen = *mods->items[curSelected];
  if (chosen.color != intendedColor) {
    // The running fade is stopped first so that two tweens don't set the same colour; the new one
    // starts from whatever tint the background has reached.
    if (colorTween) colorTween->cancel();
    intendedColor = chosen.color;
    flixel::tweens::TweenOptions options;
    // The tween is the menu's own and ends with it: a counted pointer here would be a cycle.
    ModsMenuState* self = this;
    options.onComplete = MenuKit::callback([self] { self->colorTween = nullptr; });
    colorTween = flixel::tweens::FlxTween::color(bg.get(), 1, bg->getColor(), intendedColor, options);
  }
  for (int i = 0; i < rows(); ++i) {
    ModMetadata& mod = *mods->items[i];
    if (!mod.alphabet) continue;
    mod.alphabet->setAlpha(0.6);
    if (i != curSelected) continue;
    mod.alphabet->setAlpha(1);
    selector->sprTracker = mod.alphabet;
    descriptionTxt->setText(mod.description + (mod.restart ? " (This Mod will restart the game!)" : ""));
    // The order of these calls is the drawing order: the panel ends up beneath the description,
    // title, icon and buttons, and all of them above the other rows.
    toFront(selector.get());
    toFront(descriptionTxt.get());
    toFront(mod.alphabet.get());
    toFront(mod.icon.get());
    for (auto& b : buttonsArray->items) toFront(b.get());
  }
  updateButtonToggle();
}

// Places the rows around the chosen one. An elapsed of exactly -1 puts them in place at once; any
// other value eases them a part of the way.
void ModsMenuState::updatePosition(double elapsed) {
  for (int i = 0; i < rows(); ++i) {
    ModMetadata& mod = *mods->items[i];
    if (!mod.alphabet) continue;
    // Rows are 225 apart with the chosen one at 200, and those after it drop by another 225 to
    // make room for the panel. With row 1 chosen, rows 0, 1 and 2 head for -25, 200 and 650.
    double target = (i - curSelected) * 225.0 + 200;
    if (i > curSelected) target += 225;
    auto& title = *mod.alphabet;
    // At sixty frames a second a row covers a fifth of the remaining distance per frame. The clamp
    // keeps a frame longer than a twelfth of a second from overshooting the target.
    if (elapsed == -1)
      title.y = target;
    else
      title.y += (target - title.y) * std::clamp(elapsed * 12, 0.0, 1.0);
    title.x = 310;
    if (i == curSelected) {
      // Description and buttons take their height from the chosen title after it has moved, so
      // they travel with it.
      descriptionTxt->y = title.y + 160;
      for (auto& b : buttonsArray->items)
        if (b) b->y = title.y + 320;
    }
  }
}

void ModsMenuState::updateButtonToggle() {
  if (!buttonToggle) return;
  const bool on = enabled(curSelected);
  buttonToggle->setText(on ? "ON" : "OFF");
  buttonToggle->setColor(static_cast<int>(on ? 0xFF008000 : 0xFFFF0000));
  buttonToggle->label->setColor(static_cast<int>(0xFFFFFFFF));
}

// Moves the chosen mod and keeps it chosen. Whatever is done to the pairs is done to the records
// as well, or the switches would belong to the wrong rows.
void ModsMenuState::moveMod(int change, bool skipResetCheck) {
  const int count = rows();
  if (count < 2) return;
  // Read before the move, because the mod in first place may be pushed out of it.
  bool doRestart = mods->items[0]->restart;
  const int newPos = curSelected + change;
  auto& pairs = modsList->items;
  auto& records = mods->items;
  if (newPos < 0) {
    // Moving up from the top sends the mod to the end: A B C becomes B C A, and
    // changeSelection(-1) wraps from 0 to 2, still on A.
    std::rotate(pairs.begin(), pairs.begin() + 1, pairs.end());
    std::rotate(records.begin(), records.begin() + 1, records.end());
  } else if (newPos >= count) {
    // The reverse case: with C chosen, A B C becomes C A B and the selection wraps from 2 to 0.
    std::rotate(pairs.rbegin(), pairs.rbegin() + 1, pairs.rend());
    std::rotate(records.rbegin(), records.rbegin() + 1, records.rend());
  } else {
    std::swap(pairs[curSelected], pairs[newPos]);
    std::swap(records[curSelected], records[newPos]);
  }
  // Must follow the reordering, as it looks up the moved mod at its new index.
  changeSelection(change);
  if (!doRestart) doRestart = mods->items[curSelected]->restart;
  if (!skipResetCheck && doRestart) needaReset = true;
}

std::string ModsMenuState::listText() const {
  std::string text;
  for (int i = 0; i < modsList->length(); ++i) {
    auto* p = pair(i);
    const std::string folder = p ? p->at(0).toString() : std::string();
    // A name that can't be a mod folder (a "|" or a line break in it) would break the
    // file's lines: it is left out.
    if (folder.find_first_of("|\r\n") != std::string::npos || !backend::SafePath::isModFolderName(folder)) {
      runtime::trace("Left the mod folder \"" + folder + "\" out of modsList.txt: the name cannot be listed");
      continue;
    }
    // The line break goes before each entry but the first, so the text has no trailing one:
    // "swamp|1", a break, "bog|0".
    if (!text.empty()) text += "\n";
    text += folder + "|" + (enabled(i) ? "1" : "0");
  }
  return text;
}

bool ModsMenuState::saveTxt() {
  std::string error;
  const bool written = backend::GameFiles::replaceText(backend::Mods::listFile, listText(), error);
  if (!written) runtime::trace(std::string("Could not write ") + backend::Mods::listFile + ": " + error);
  // The global mods are refreshed even when the write fails; the result reports on the file alone.
  backend::Mods::pushGlobalMods();
  return written;
}

void ModsMenuState::leave() {
  // The fade's completion callback holds a plain pointer to this menu, so the fade is stopped
  // before the menu goes away.
  if (colorTween) colorTween->cancel();
  MenuKit::sound("cancelMenu");
  if (FlxG::mouse) FlxG::mouse->setVisible(false);
  // The list is written before the switch or reset, because what comes next reads it again.
  saveTxt();
  if (needaReset) {
    // These are statics, which a game reset does not clear by itself, so they are put back by
    // hand.
    TitleState::initialized = false;
    TitleState::closedState = false;
    if (FlxG::sound->music) FlxG::sound->music->fadeOut(0.3);
    if (FreeplayState::vocals) {
      FreeplayState::vocals->fadeOut(0.3);
      FreeplayState::vocals = nullptr;
    }
    // The reset waits for the half-second fade to black, which outlasts the 0.3 second fades of
    // the sound.
    FlxG::camera()->fade(static_cast<int>(0xFF000000), 0.5, false, MenuKit::callback([] { FlxG::resetGame(); }));
  } else {
    MusicBeatState::switchState(runtime::make<MainMenuState>());
  }
}

void ModsMenuState::update(double elapsed) {
  if (noModsTxt->visible) {
    // A full wave takes two seconds. The notice fades out and back during the first (alpha 1 at
    // the start, 0 at half a second, 1 at one second), then stays solid during the next, where the
    // value would rise above 1 and is clamped.
    noModsSine += 180 * elapsed;
    noModsTxt->setAlpha(std::clamp(1 - std::sin(std::numbers::pi * noModsSine / 180), 0.0, 1.0));
  }
  auto* controls = get_controls();
  if (canExit && !leaving_ && controls->BACK()) {
    leaving_ = true;  // one save and one switch (or reset) however often back is pressed
    leave();
  }
  if (controls->UI_UP_P()) {
    changeSelection(-1);
    MenuKit::sound("scrollMenu");
  }
  if (controls->UI_DOWN_P()) {
    changeSelection(1);
    MenuKit::sound("scrollMenu");
  }
  // Titles move before the base class updates the members, so sprites that follow a title work
  // from this frame's position.
  updatePosition(elapsed);
  MusicBeatState::update(elapsed);
}

}  // namespace states

VORTA_REGISTER(states::ModsMenuState, "states.ModsMenuState", backend::MusicBeatState) {
  using states::ModsMenuState;
  // Makes the menu reachable by name. The defaults repeat the calls create makes: changeSelection
  // with no argument refreshes, and updatePosition with none puts the rows in place at once.
  b.ctor<>()
      .staticField("curSelected", &ModsMenuState::curSelected)
      .staticField("defaultColor", &ModsMenuState::defaultColor)
      .field("mods", &ModsMenuState::mods)
      .field("bg", &ModsMenuState::bg)
      .field("intendedColor", &ModsMenuState::intendedColor)
      .field("colorTween", &ModsMenuState::colorTween)
      .field("noModsTxt", &ModsMenuState::noModsTxt)
      .field("selector", &ModsMenuState::selector)
      .field("descriptionTxt", &ModsMenuState::descriptionTxt)
      .field("needaReset", &ModsMenuState::needaReset)
      .field("buttonDown", &ModsMenuState::buttonDown)
      .field("buttonTop", &ModsMenuState::buttonTop)
      .field("buttonDisableAll", &ModsMenuState::buttonDisableAll)
      .field("buttonEnableAll", &ModsMenuState::buttonEnableAll)
      .field("buttonUp", &ModsMenuState::buttonUp)
      .field("buttonToggle", &ModsMenuState::buttonToggle)
      .field("buttonsArray", &ModsMenuState::buttonsArray)
      .field("modsList", &ModsMenuState::modsList)
      .field("visibleWhenNoMods", &ModsMenuState::visibleWhenNoMods)
      .field("visibleWhenHasMods", &ModsMenuState::visibleWhenHasMods)
      .field("noModsSine", &ModsMenuState::noModsSine)
      .field("canExit", &ModsMenuState::canExit)
      .field("cornerSize", &ModsMenuState::cornerSize)
      .method("create", [](ModsMenuState& s) { s.create(); })
      .method("update", [](ModsMenuState& s, double e) { s.update(e); })
      .method("changeSelection", &ModsMenuState::changeSelection, runtime::arg("change") = 0)
      .method("updatePosition", &ModsMenuState::updatePosition, runtime::arg("elapsed") = -1)
      .method("makeSelectorGraphic", &ModsMenuState::makeSelectorGraphic)
      .method("drawCircleCornerOnSelector", &ModsMenuState::drawCircleCornerOnSelector)
      .method("setAllLabelsOffset",
              [](ModsMenuState&, ModsMenuState::Button* button, double x, double y) {
                // A caller by name may pass null here, while the C++ function takes a reference
                // and cannot.
                if (button) ModsMenuState::setAllLabelsOffset(*button, x, y);
              })
      .method("moveMod", &ModsMenuState::moveMod, runtime::arg("change"), runtime::arg("skipResetCheck") = false)
      .method("updateButtonToggle", &ModsMenuState::updateButtonToggle)
      .method("saveTxt", [](ModsMenuState& s) { s.saveTxt(); });
}
