#pragma once
// How scripts name the game's objects (object paths such as "dad.scale.x" or
// "notes[3].alpha", through tags and the shared variable store) and the string tables
// scripts use for eases, tween types, blend modes, cameras and frame kinds, with the
// tagged tweens, timers, sprites and texts they made.
#include <string>
#include <string_view>
#include <vector>

#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "openfl/display/BlendMode.h"
#include "runtime/Dynamic.h"

namespace flixel {
class FlxBasic;
class FlxCamera;
class FlxSprite;
namespace group {
class FlxSpriteGroup;
}
namespace text {
class FlxText;
}
}  // namespace flixel

namespace states {
class PlayState;
}

namespace vortalua {

class LuaUtils {
 public:
  // The play state the script functions act on; a script error when no song is played.
  static states::PlayState& game();

  // Object paths.
  static runtime::Dynamic getObjectDirectly(const std::string& name, bool includeTexts = true, bool useMaps = false);
  static runtime::Dynamic getTargetInstance();
  static runtime::Dynamic getVarInArray(const runtime::Dynamic& target, std::string_view element, bool useMaps = false);
  static runtime::Dynamic setVarInArray(const runtime::Dynamic& target, std::string_view element,
                                        const runtime::Dynamic& value, bool useMaps = false);
  static runtime::Dynamic getPropertyLoop(const std::vector<std::string>& elements, bool includeTexts = true,
                                          bool holderOnly = true, bool useMaps = false);
  static runtime::Dynamic getGroupStuff(const runtime::Dynamic& root, const std::string& path, bool useMaps = false);
  static runtime::Dynamic setGroupStuff(const runtime::Dynamic& root, const std::string& path,
                                        const runtime::Dynamic& value, bool useMaps = false);
  static flixel::group::FlxSpriteGroup* getLowestCharacterGroup();
  static flixel::text::FlxText* getTextObject(const std::string& name);
  static bool isMap(const runtime::Dynamic& value);
  // Whether the value is an instance of one of the classes (class values, as the
  // runtime's instance test takes them); false for an empty list.
  static bool isOfTypes(const runtime::Dynamic& value, const std::vector<runtime::Dynamic>& classes);
  // The path split at "." (the two composed lookups below use it).
  static std::vector<std::string> split(std::string_view path);
  // An object named by a path: the first element directly, the rest walked.
  static runtime::Dynamic getObjectByPath(const std::string& path);
  // The member a path names: one element on the target instance, more on its holder.
  static runtime::Dynamic getProperty(const std::string& path, bool useMaps = false);
  static void setProperty(const std::string& path, const runtime::Dynamic& value, bool useMaps = false);

  // Name tables (lower-cased and trimmed, each with a default row).
  static flixel::tweens::EaseFunction getTweenEaseByString(const std::string& name = "");
  static int getTweenTypeByString(const std::string& name = "");
  static openfl::display::BlendMode blendModeFromString(const std::string& name);
  static flixel::FlxCamera* cameraFromString(const std::string& name);
  static std::string typeToString(int type);

  // Sprites, animations and tween helpers.
  static void loadFrames(flixel::FlxSprite* sprite, const std::string& image, const std::string& kind);
  static bool addAnimByIndices(const std::string& object, const std::string& name, const std::string& prefix,
                               const runtime::Dynamic& indices = {}, int framerate = 24, bool loop = false);
  static flixel::tweens::TweenOptions getLuaTween(const runtime::Dynamic& options);
  static runtime::Dynamic tweenPrepare(const std::string& tag, const std::string& path);
  static void cancelTween(const std::string& tag);
  static void cancelTimer(const std::string& tag);
  static void resetSpriteTag(const std::string& tag);
  static void resetTextTag(const std::string& tag);
  // Kills a tagged object, takes it out of every group it is in and destroys it.
  static void removeEverywhere(flixel::FlxBasic* object);
};

}  // namespace vortalua
