/*
 * Loads a dialogue portrait from its JSON file and plays its expressions. The constructor reads
 * the JSON into jsonFile, sets the atlas it names, then registers a talking and an idle animation
 * per expression, and playAnim later picks one of the pair and applies its drawing offset. The
 * dialogueAnimations map ties an expression name to its JSON record, and playAnim depends on it
 * being in step with the registered animations. Bad data does not stop a dialogue: it falls back
 * to the default portrait, a random expression or a zero offset, with a message where something
 * could not be read or found.
 */
#include "cutscenes/DialogueCharacter.h"

#include "backend/ClientPrefs.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/SafePath.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "runtime/Anon.h"
#include "runtime/ClassBuilder.h"
#include "runtime/LenientJsonReader.h"
#include "runtime/StringTools.h"
#include "runtime/Trace.h"
#include "states/PlayState.h"

namespace cutscenes {

using backend::Records;
using runtime::Dynamic;

// Part of the registered animation names. Scripts can change it, but portraits already loaded keep
// the old names until reloadAnimations runs again, and playAnim would ask for names that do not
// exist.
std::string DialogueCharacter::IDLE_SUFFIX = "-IDLE";
double DialogueCharacter::DEFAULT_SCALE = 0.7;
// Serves twice: as the name when none is given, and as the file to read when the wanted portrait
// has none. In the second case curCharacter keeps the name that was asked for.
std::string DialogueCharacter::DEFAULT_CHARACTER = "bf";

DialogueCharacter::DialogueCharacter(double x, double y, const Dynamic& character) : FlxSprite(x, y) {
  curCharacter = character.isNull() ? DEFAULT_CHARACTER : character.toString();
  reloadCharacterJson(curCharacter);
  const Dynamic image = Records::get(jsonFile, "image");
  if (image.isString()) {
    // The frames have to be in place before reloadAnimations, since addByPrefix finds an
    // animation's frames by searching the current atlas.
    Dynamic frames = backend::Paths::getSparrowAtlas("dialogue/" + image.toString());
    if (auto* collection = frames.as<flixel::graphics::frames::FlxFramesCollection>())
      setFrames(runtime::Ref<flixel::graphics::frames::FlxFramesCollection>(collection));
  }
  reloadAnimations();
  // Only a literal true in the file turns smoothing off; a missing or different value leaves the
  // player's setting in force.
  antialiasing = backend::ClientPrefs::data->antialiasing && Records::get(jsonFile, "no_antialiasing") != Dynamic(true);
}

// Shows the message in red on the play screen when a song is running, and otherwise writes it to
// the trace log.
void DialogueCharacter::report(const std::string& message) {
  if (states::PlayState::instance)
    states::PlayState::instance->addTextToDebug(message, int(0xFFFF0000));
  else
    runtime::trace(message);
}

// Tries the mod folders, then the game's assets, then the default portrait. For "dad" that is
// images/dialogue/dad.json in a mod, assets/images/dialogue/dad.json, and last
// assets/images/dialogue/bf.json. Only the data is replaced; the frames and animations stay as
// they were until they are reloaded too.
void DialogueCharacter::reloadCharacterJson(const std::string& character) {
  const std::string key = "images/dialogue/" + character + ".json";
  std::string path;
  // A refused name leaves path empty, which the test below turns into the default portrait.
  if (backend::SafePath::check(key, "dialogue portrait")) {
    path = backend::Paths::modFolders(key);
    if (!backend::GameFiles::exists(path)) path = "assets/" + key;
  }
  if (path.empty() || !backend::GameFiles::exists(path)) path = "assets/images/dialogue/" + DEFAULT_CHARACTER + ".json";
  try {
    jsonFile = runtime::LenientJsonReader::read(backend::GameFiles::readText(path), path);
  } catch (const std::exception& e) {
    // Drops whatever an earlier load left, so a failed reload does not go on using the previous
    // portrait's data.
    jsonFile = Dynamic();
    report("Dialogue portrait " + path + " could not be read: " + e.what());
  }
  // Without a file the portrait is an empty sprite with no expressions.
  if (!jsonFile.isObject()) jsonFile = Dynamic(runtime::make<runtime::Anon>());
}

// Registers "talk" and "talk-IDLE" for an expression named "talk". The idle form always loops, the
// talking form only for a ghost. isGhost is read here, so changing it later needs another call. If
// two entries share a name, the map keeps the later one.
void DialogueCharacter::reloadAnimations() {
  dialogueAnimations->clear();
  auto* entries = Records::get(jsonFile, "animations").as<runtime::ArrayBase>();
  for (int i = 0; entries && i < entries->length(); ++i) {
    const Dynamic entry = entries->at(i);
    if (!entry.isObject()) continue;
    const std::string anim = Records::text(entry, "anim");
    animation->addByPrefix(anim, Records::text(entry, "loop_name"), 24, isGhost);
    animation->addByPrefix(anim + IDLE_SUFFIX, Records::text(entry, "idle_name"), 24, true);
    dialogueAnimations->set(Dynamic(anim), entry);
  }
}

// An absent or unknown name is replaced by a random known expression; with no expressions at all
// the name stays as it is and the offset becomes zero. The choice between talking and idle is
// settled before the animation and its offsets are looked up, so both come from the same form.
void DialogueCharacter::playAnim(const Dynamic& animName, bool playIdle) {
  std::string name = animName.isNull() ? std::string() : animName.toString();
  if (animName.isNull() || !dialogueAnimations->exists(Dynamic(name))) {
    const auto names = dialogueAnimations->keyList();
    if (!names.empty()) name = names[size_t(flixel::FlxG::random->intRange(0, int(names.size()) - 1))].toString();
  }
  const Dynamic entry = dialogueAnimations->get(Dynamic(name));
  if (!entry.isNull()) {
    // An expression with no talking animation of its own, or one equal to its idle animation, is
    // played as idle even if talking was asked for. animationIsLoop then answers false for it.
    const Dynamic loop = Records::get(entry, "loop_name");
    if (!loop.isString() || loop.toString().empty() || loop.toString() == Records::text(entry, "idle_name"))
      playIdle = true;
  }
  // Not forced, so asking again for an animation that is still running does not restart it.
  animation->play(playIdle ? name + IDLE_SUFFIX : name, false, false, 0);

  auto* offsets = Records::get(entry, playIdle ? "idle_offsets" : "loop_offsets").as<runtime::ArrayBase>();
  if (offsets && offsets->length() >= 2) {
    offset->set(offsets->at(0).toFloat(), offsets->at(1).toFloat());
    return;
  }
  // Clears the offset of the previous expression, which would otherwise shift this one.
  offset->set(0, 0);
  if (entry.isNull())
    runtime::trace("Offsets not found! Dialogue character is badly formatted, anim: " + name + ", " +
                   (playIdle ? "idle anim" : "loop anim"));
  else
    report("Dialogue portrait " + curCharacter + " has no " + (playIdle ? "idle" : "loop") + " offsets for " + name);
}

// Tells talking from idle by the name's ending alone: "talk" gives true, "talk-IDLE" false. It is
// also false when nothing is playing.
bool DialogueCharacter::animationIsLoop() const {
  const auto* current = animation->curAnim();
  return current && !runtime::StringTools::endsWith(current->name, IDLE_SUFFIX);
}

}  // namespace cutscenes

// Scripts reach the class through these names and defaults, so renaming a member in C++ should
// leave the strings alone. A portrait made without arguments sits at 0, 0 and gets a null name,
// which the constructor turns into DEFAULT_CHARACTER.
VORTA_REGISTER(cutscenes::DialogueCharacter, "cutscenes.DialogueCharacter", flixel::FlxSprite) {
  using cutscenes::DialogueCharacter;
  using runtime::Dynamic;
  b.ctor<double, double, const Dynamic&>(runtime::arg("x") = 0, runtime::arg("y") = 0,
                                         runtime::arg("character") = nullptr)
      .field("jsonFile", &DialogueCharacter::jsonFile)
      .field("dialogueAnimations", &DialogueCharacter::dialogueAnimations)
      .field("startingPos", &DialogueCharacter::startingPos)
      .field("isGhost", &DialogueCharacter::isGhost)
      .field("curCharacter", &DialogueCharacter::curCharacter)
      .field("skiptimer", &DialogueCharacter::skiptimer)
      .field("skipping", &DialogueCharacter::skipping)
      .method(
          "playAnim", [](DialogueCharacter& c, const Dynamic& name, bool idle) { c.playAnim(name, idle); },
          runtime::arg("animName") = nullptr, runtime::arg("playIdle") = false)
      .method("animationIsLoop", &DialogueCharacter::animationIsLoop)
      .method("reloadAnimations", &DialogueCharacter::reloadAnimations)
      .method("reloadCharacterJson", &DialogueCharacter::reloadCharacterJson)
      .staticField("IDLE_SUFFIX", &DialogueCharacter::IDLE_SUFFIX)
      .staticField("DEFAULT_SCALE", &DialogueCharacter::DEFAULT_SCALE)
      .staticField("DEFAULT_CHARACTER", &DialogueCharacter::DEFAULT_CHARACTER);
}
