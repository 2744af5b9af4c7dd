/*
 * Loads a named character's file and applies it to the sprite. changeCharacter resets what the
 * last character left behind, asks findFile for the record, then sets the sheet, animations, scale
 * and offset in that order. findFile falls back to the default character's file, and when that
 * fails too the sprite is hidden.
 */
#include "objects/MenuCharacter.h"

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/SafePath.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace objects {

using runtime::Dynamic;

// Read anew on each findFile call, so a change counts from the next character loaded.
std::string MenuCharacter::DEFAULT_CHARACTER = "bf";

MenuCharacter::MenuCharacter(double x, const Dynamic& character) : FlxSprite(x, 0) {
  hasConfirmAnimation = false;
  antialiasing = backend::ClientPrefs::smoothing();
  changeCharacter(character);
}

std::optional<MenuCharacterFile> MenuCharacter::findFile(const std::string& name) {
  const std::string relative = "images/menucharacters/" + name + ".json";
  const std::string defaultRelative = "images/menucharacters/" + DEFAULT_CHARACTER + ".json";
  // Scripts may set the default; it stays a file name like any other.
  const std::string fallback =
      backend::SafePath::check(defaultRelative, "default menu character") ? "assets/" + defaultRelative : std::string();
  std::string path;
  // Week files written by mods name these characters, so the name must stay a file name.
  if (backend::SafePath::check(relative, "menu character")) {
    path = backend::Paths::modFolders(relative);
    if (!backend::GameFiles::exists(path)) path = "assets/" + relative;
  }
  // A rejected name leaves the path empty and takes the same way as a missing file.
  if (path.empty() || !backend::GameFiles::exists(path)) path = fallback;
  // A broken file is traced and the default's is tried next. When both paths are the same, the
  // check at the end of the loop stops a second read.
  for (const std::string& file : {path, fallback}) {
    if (file.empty()) break;
    std::string error;
    try {
      if (auto record = MenuCharacterFile::parse(backend::GameFiles::readText(file), error)) return record;
    } catch (const std::exception& e) {
      error = e.what();
    }
    runtime::trace("Menu character file " + file + " could not be read: " + error);
    if (file == fallback) break;
  }
  return std::nullopt;
}

void MenuCharacter::changeCharacter(const Dynamic& requested) {
  // Null means "bf" itself, whatever DEFAULT_CHARACTER holds.
  const std::string name = requested.isNull() ? std::string("bf") : requested.toString();
  if (character.isString() && character.toString() == name) return;

  // Recorded before loading, so a name that fails is not tried again until another has been asked
  // for.
  character = Dynamic(name);
  visible = true;
  // The scale goes back to 1 before the hitbox is measured, since a file of scale 1 skips the
  // scaling step below.
  scale->set(1, 1);
  updateHitbox();
  hasConfirmAnimation = false;
  if (name.empty()) {
    visible = false;
    return;
  }

  std::optional<MenuCharacterFile> file = findFile(name);
  if (!file) {
    // Neither this character's file nor the default's can be read: show nothing.
    visible = false;
    return;
  }
  Dynamic frames = backend::Paths::getSparrowAtlas("menucharacters/" + file->image);
  auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>();
  if (!collection) {
    // Without its sheet the sprite would go on showing the previous character.
    runtime::trace("Menu character " + name + " has no sheet menucharacters/" + file->image);
    visible = false;
    return;
  }
  // New frames drop the previous character's animations, so they must be set before any are added.
  setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
  animation->addByPrefix("idle", file->idle_anim, 24);
  // A confirm prefix equal to the idle one counts as having no confirm animation.
  if (!file->confirm_anim.empty() && file->confirm_anim != file->idle_anim) {
    animation->addByPrefix("confirm", file->confirm_anim, 24, false);
    // A prefix that matches no frame adds no animation, so the flag is taken from the result and
    // not from the file.
    hasConfirmAnimation = animation->exists("confirm");
  }
  flipX = file->flipX;
  if (file->scale != 1) {
    scale->set(file->scale, file->scale);
    updateHitbox();
  }
  // Comes after updateHitbox, which would replace the file's offset with a recentred one.
  offset->set(file->positionX, file->positionY);
  animation->play("idle");
}

}  // namespace objects

VORTA_REGISTER(objects::MenuCharacter, "objects.MenuCharacter", flixel::FlxSprite) {
  using objects::MenuCharacter;
  b.ctor<double, const runtime::Dynamic&>(runtime::arg("x") = 0, runtime::arg("character") = nullptr)
      .field("character", &MenuCharacter::character)
      .field("hasConfirmAnimation", &MenuCharacter::hasConfirmAnimation)
      .method("changeCharacter", &MenuCharacter::changeCharacter, runtime::arg("character") = nullptr)
      .staticField("DEFAULT_CHARACTER", &MenuCharacter::DEFAULT_CHARACTER);
}
