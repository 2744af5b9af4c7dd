/*
 * Resolves the names and dotted paths that scripts pass, such as "boyfriend.scale.x" or
 * "grid[2][5]", to live values, and does the lookups and clean-up for objects that scripts made
 * under a tag. A path is split at its dots, the first piece goes through getObjectDirectly, and
 * the pieces after it go through getVarInArray or setVarInArray, which also handle brackets. In
 * those two, a name held by the play state's variable store comes before a member of the same
 * name. Work on the running song goes through game(), which throws a script error when there is
 * none. The registration at the end offers the same functions to interpreted scripts.
 */
#include "vortalua/LuaUtils.h"

#include <algorithm>
#include <cctype>

#include <lua.hpp>

#include "animateatlas/AtlasFrameMaker.h"
#include "backend/GameFiles.h"
#include "backend/Paths.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxSubState.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/group/FlxSpriteGroup.h"
#include "flixel/text/FlxText.h"
#include "flixel/util/FlxTimer.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"
#include "runtime/Std.h"
#include "runtime/haxe/IMap.h"
#include "states/PlayState.h"
#include "substates/GameOverSubstate.h"

namespace vortalua {

using runtime::Dynamic;
using states::PlayState;

namespace {

// Lists written by scripts may grow, but not by more than this past their end in one
// write: a typo such as list[1e9] must not allocate gigabytes.
constexpr int kMaxGrowth = 1 << 16;

// The characters pass through unsigned char because std::tolower is undefined for negative values,
// which bytes above 127 become where char is signed.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string trimmed(std::string_view text) {
  const char* blanks = " \t\r\n\f\v";
  auto first = text.find_first_not_of(blanks);
  // A blank text has to leave here: with npos as its start, substr would throw.
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(blanks);
  // For " ab " first is 1 and last is 2, so the length is 2 - 1 + 1 = 2.
  return std::string(text.substr(first, last - first + 1));
}

// The index of a bracket piece: its last character is dropped (the closing "]"), the
// rest read as a decimal prefix; no digits give 0.
int indexOf(std::string_view piece) {
  // "12]" gives 12, " -3x]" gives -3 and "x]" gives 0. An empty piece is left alone, since
  // remove_suffix on an empty view is undefined.
  if (!piece.empty()) piece.remove_suffix(1);
  size_t i = 0;
  while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '-' || piece[i] == '+')) negative = piece[i++] == '-';
  // Capped at 2^40 after each digit, so the next multiplication by ten cannot overflow however
  // many digits a script writes.
  long long value = 0;
  for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i)
    value = std::min<long long>(value * 10 + (piece[i] - '0'), 1LL << 40);
  value = negative ? -value : value;
  // Clamped before the cast so a huge index stays huge and keeps its sign: 99999999999 becomes
  // INT32_MAX, which the callers' range checks can still refuse, and does not wrap to some small
  // valid index.
  return static_cast<int>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// Looks a name up in the play state's variable store. True means the entry exists, even if its
// value is null, so callers that want to pass over a null must test for it. On false, out is left
// as it was.
bool stored(std::string_view name, Dynamic& out) {
  PlayState* p = PlayState::instance;
  // The size is tested before the key is built, so lookups cost little while no script has stored
  // anything.
  if (!p || p->variables->size() == 0) return false;
  Dynamic key(name);
  if (!p->variables->exists(key)) return false;
  out = p->variables->get(key);
  return true;
}

// The play state whose variable store holds the name, or null (an empty store, the usual
// case, is not looked in: the key is never made).
PlayState* storeHolding(std::string_view name) {
  PlayState* p = PlayState::instance;
  return p && p->variables->size() > 0 && p->variables->exists(Dynamic(name)) ? p : nullptr;
}

// A member read by name; a null object or a missing member reads as null.
Dynamic member(const Dynamic& target, std::string_view name) {
  if (target.isNull()) return {};
  if (runtime::Object* o = target.asObject()) return o->getField(name);
  return target.get(name);
}

// One bracket step. A null holder is an error, while a value that is not a list reads as null. If
// x is a number, "x[0]" is therefore null and "x[0][1]" throws.
Dynamic element(const Dynamic& value, int index) {
  if (value.isNull()) throw runtime::ScriptError("Null Object Reference");
  auto* list = value.as<runtime::ArrayBase>();
  return list ? list->at(index) : Dynamic();
}

// Cuts a path element at each "[": "grid[2][5]" gives "grid", "2]" and "5]", the closing brackets
// being left for indexOf to drop. There is always at least one piece, so parts[0] is valid. The
// pieces are views into the element and must not outlive it.
std::vector<std::string_view> pieces(std::string_view element) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t at; (at = element.find('[', start)) != std::string_view::npos; start = at + 1)
    out.push_back(element.substr(start, at - start));
  out.push_back(element.substr(start));
  return out;
}

// The name before the first bracket. A stored null counts as found here and hides the member, so
// the index that follows throws.
Dynamic startOfWalk(const Dynamic& target, std::string_view name) {
  Dynamic value;
  return stored(name, value) ? value : member(target, name);
}

// The modFolders path wins, and getPath is asked only when nothing exists there. A list that is
// found nowhere or cannot be read comes back as empty text, not as an error.
std::string readFrameList(const std::string& relative) {
  std::string path = backend::Paths::modFolders(relative);
  if (!backend::GameFiles::exists(path)) path = backend::Paths::getPath(relative, "TEXT");
  if (!backend::GameFiles::exists(path)) return std::string();
  // A script named the picture: its frame list is read through the scripts' path check.
  return backend::GameFiles::tryReadText(path, "loadFrames").value_or(std::string());
}

// Takes a tag out of its map; the value it held, or null.
Dynamic take(runtime::haxe::ds::StringMap& map, const std::string& tag) {
  // The entry leaves the map before the caller cancels or destroys the value, so the tag never
  // leads to a destroyed object.
  Dynamic key(tag);
  if (!map.exists(key)) return Dynamic();
  Dynamic value = map.get(key);
  map.remove(key);
  return value;
}

// Removes the object from a group and from the groups nested in it. The depth limit ends the
// recursion should groups contain each other in a circle; levels 0 to 16 are searched.
void removeFromTree(flixel::group::FlxGroup* group, flixel::FlxBasic* object, int depth) {
  if (!group || depth > 16) return;
  while (group->contains(object)) group->remove(object, true);
  // Runs after the removal above, so an object that is itself a group is not descended into. Empty
  // member slots fail the cast and are skipped.
  for (auto& m : group->members->items)
    if (auto* inner = dynamic_cast<flixel::group::FlxGroup*>(m.get())) removeFromTree(inner, object, depth + 1);
}

}  // namespace

// Callers can use the reference without a null check: with no song, the script gets an error and
// the game does not dereference null.
PlayState& LuaUtils::game() {
  if (!PlayState::instance) throw runtime::ScriptError("no song is being played");
  return *PlayState::instance;
}

// "a.b.c" gives "a", "b" and "c". An empty path gives one empty string, so the result is never
// empty and callers may use elements[0] and back() unchecked.
std::vector<std::string> LuaUtils::split(std::string_view path) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = path.find('.', start)) != std::string_view::npos; start = at + 1)
    out.emplace_back(path.substr(start, at - start));
  out.emplace_back(path.substr(start));
  return out;
}

// The root for names that stand alone. While isDead is set this is the game over substate, so the
// same path can reach a different object after the player dies.
Dynamic LuaUtils::getTargetInstance() {
  PlayState& p = game();
  if (p.isDead) return Dynamic(static_cast<runtime::Object*>(substates::GameOverSubstate::instance));
  return Dynamic(static_cast<runtime::Object*>(&p));
}

// Tries the three fixed names first, then getLuaObject, then the target instance. The fixed names
// give the play state even while isDead is set, when getTargetInstance gives the game over
// substate.
Dynamic LuaUtils::getObjectDirectly(const std::string& name, bool includeTexts, bool useMaps) {
  if (name == "game" || name == "this" || name == "instance") return Dynamic(static_cast<runtime::Object*>(&game()));
  Dynamic found = game().getLuaObject(name, includeTexts);
  if (!found.isNull()) return found;
  return getVarInArray(getTargetInstance(), name, useMaps);
}

// Reads one path element. With brackets, the part before the first one is looked up by name and
// the indexes are applied from left to right: "grid[2][5]" reads grid, then item 2, then item 5 of
// that. useMaps plays no part in that branch.
Dynamic LuaUtils::getVarInArray(const Dynamic& target, std::string_view element, bool useMaps) {
  if (element.find('[') != std::string_view::npos) {
    auto parts = pieces(element);
    Dynamic value = startOfWalk(target, parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) value = vortalua::element(value, indexOf(parts[i]));
    return value;
  }
  // A map target answers for the key alone; neither the variable store nor the members are tried
  // after it.
  if (useMaps)
    if (auto* map = target.as<runtime::haxe::IMap>()) return map->get(Dynamic(element));
  Dynamic value;
  // Unlike the bracket branch, a stored null is passed over here and the member is read.
  if (stored(element, value) && !value.isNull()) return value;
  return member(target, element);
}

// The writing side of getVarInArray. With brackets it returns the list that was written to,
// otherwise the value.
Dynamic LuaUtils::setVarInArray(const Dynamic& target, std::string_view element, const Dynamic& value, bool useMaps) {
  auto parts = pieces(element);
  if (parts.size() > 1) {
    Dynamic current = startOfWalk(target, parts[0]);
    // Stops one index short, because the last one is written and not read: for "grid[2][5]" the
    // loop fetches item 2, and 5 is the slot set in it.
    for (size_t i = 1; i + 1 < parts.size(); ++i) current = vortalua::element(current, indexOf(parts[i]));
    if (current.isNull()) throw runtime::ScriptError("Null Object Reference");
    auto* list = current.as<runtime::ArrayBase>();
    // A holder that is not a list is handed back unchanged and nothing is written.
    if (!list) return current;
    const int index = indexOf(parts.back());
    // Tested before setAt, since that is where the list would grow. For a list of 3 the highest
    // index accepted is 3 + 65536 = 65539.
    if (index < 0 || index > list->length() + kMaxGrowth) throw runtime::ScriptError("Index out of bounds");
    list->setAt(index, value);
    return current;
  }
  if (useMaps)
    if (auto* map = target.as<runtime::haxe::IMap>()) {
      map->set(Dynamic(element), value);
      return value;
    }
  // Replaces an entry that exists, even one holding null, but never adds one: a name new to the
  // store goes to the target.
  if (PlayState* p = storeHolding(element)) {
    p->variables->set(Dynamic(element), value);
    return value;
  }
  // Comes after the store on purpose: a stored name can be written without any target, which
  // setProperty relies on.
  if (target.isNull()) throw runtime::ScriptError("Null Object Reference");
  target.set(element, value);
  return value;
}

// Walks the elements from left to right. For "a", "b", "c", holderOnly stops at a.b so the caller
// can read or write c itself; without it the result is a.b.c. A single element with holderOnly
// gives that first object.
Dynamic LuaUtils::getPropertyLoop(const std::vector<std::string>& elements, bool includeTexts, bool holderOnly,
                                  bool useMaps) {
  if (elements.empty()) return {};
  // useMaps is not passed on for the first element; it applies from the second one on.
  Dynamic object = getObjectDirectly(elements[0], includeTexts);
  const size_t end = holderOnly ? elements.size() - 1 : elements.size();
  for (size_t i = 1; i < end; ++i) object = getVarInArray(object, elements[i], useMaps);
  return object;
}

// A lone name takes the full getObjectDirectly search, getLuaObject included, whereas getProperty
// reads a lone name from the target instance or the variable store.
Dynamic LuaUtils::getObjectByPath(const std::string& path) {
  auto elements = split(path);
  if (elements.size() == 1) return getObjectDirectly(elements[0]);
  return getVarInArray(getPropertyLoop(elements), elements.back());
}

// For "a.b.x" the holder a.b is found first and x is then read from it, so the last name gets the
// same store, map and bracket handling as the others.
Dynamic LuaUtils::getProperty(const std::string& path, bool useMaps) {
  auto elements = split(path);
  if (elements.size() == 1) return getVarInArray(getTargetInstance(), elements[0], useMaps);
  return getVarInArray(getPropertyLoop(elements, true, true, useMaps), elements.back(), useMaps);
}

void LuaUtils::setProperty(const std::string& path, const Dynamic& value, bool useMaps) {
  auto elements = split(path);
  Dynamic holder = elements.size() == 1 ? getTargetInstance() : getPropertyLoop(elements, true, true, useMaps);
  // A path that names nothing writes nothing; only a variable-store entry of the last
  // name is still replaced, and an index into nothing stays an error.
  const std::string& last = elements.back();
  if (holder.isNull() && last.find('[') == std::string::npos && !storeHolding(last)) return;
  // A null holder gets this far only with an index or a stored name. "missing.list[0]" throws in
  // setVarInArray unless the variable store holds "list".
  setVarInArray(holder, last, value, useMaps);
}

// Walks from the given root by plain member reads: no variable store and no brackets. A null on
// the way makes the result null, and useMaps concerns only the last name, so maps earlier in the
// path are read as objects.
Dynamic LuaUtils::getGroupStuff(const Dynamic& root, const std::string& path, bool useMaps) {
  auto elements = split(path);
  Dynamic object = root;
  for (size_t i = 0; i + 1 < elements.size(); ++i) object = member(object, elements[i]);
  if (useMaps)
    if (auto* map = object.as<runtime::haxe::IMap>()) return map->get(Dynamic(elements.back()));
  return member(object, elements.back());
}

Dynamic LuaUtils::setGroupStuff(const Dynamic& root, const std::string& path, const Dynamic& value, bool useMaps) {
  auto elements = split(path);
  Dynamic object = root;
  for (size_t i = 0; i + 1 < elements.size(); ++i) object = member(object, elements[i]);
  if (useMaps)
    if (auto* map = object.as<runtime::haxe::IMap>()) {
      map->set(Dynamic(elements.back()), value);
      return value;
    }
  // Reading through a null gives null, but a write has nowhere to go and is reported.
  if (object.isNull()) throw runtime::ScriptError("Null Object Reference");
  object.set(elements.back(), value);
  return value;
}

// Finds which of the three character groups comes first among the play state's members, which is
// the one drawn furthest back. With gf at 5, boyfriend at 3 and dad at 4, boyfriend takes over
// with index 3, and dad's 4 is not below it, so boyfriend's group is returned.
flixel::group::FlxSpriteGroup* LuaUtils::getLowestCharacterGroup() {
  PlayState& p = game();
  flixel::group::FlxSpriteGroup* lowest = p.gfGroup.get();
  int index = p.indexOf(lowest);
  if (int bf = p.indexOf(p.boyfriendGroup.get()); bf < index) {
    lowest = p.boyfriendGroup.get();
    index = bf;
  }
  // The last comparison, so index need not be updated any more.
  if (p.indexOf(p.dadGroup.get()) < index) lowest = p.dadGroup.get();
  return lowest;
}

// An entry in modchartTexts wins over a play state field of the same name. The result is null when
// what was found is not a text, so callers must check it.
flixel::text::FlxText* LuaUtils::getTextObject(const std::string& name) {
  PlayState& p = game();
  Dynamic key(name);
  if (p.modchartTexts->exists(key)) return p.modchartTexts->get(key).as<flixel::text::FlxText>();
  return p.getField(name).as<flixel::text::FlxText>();
}

bool LuaUtils::isMap(const Dynamic& value) { return value.as<runtime::haxe::IMap>() != nullptr; }

// One matching class is enough; an empty list matches nothing.
bool LuaUtils::isOfTypes(const Dynamic& value, const std::vector<Dynamic>& classes) {
  return std::any_of(classes.begin(), classes.end(),
                     [&](const Dynamic& cls) { return runtime::Std::isOfType(value, cls); });
}

flixel::tweens::EaseFunction LuaUtils::getTweenEaseByString(const std::string& name) {
  using flixel::tweens::FlxEase;
  // The keys must be lower case and without blanks, because the name is lowered and trimmed before
  // it is compared. A key added in mixed case would never match.
  static const std::pair<const char*, flixel::tweens::EaseFunction> kEases[] = {
      {"backin", FlxEase::backIn},
      {"backinout", FlxEase::backInOut},
      {"backout", FlxEase::backOut},
      {"bouncein", FlxEase::bounceIn},
      {"bounceinout", FlxEase::bounceInOut},
      {"bounceout", FlxEase::bounceOut},
      {"circin", FlxEase::circIn},
      {"circinout", FlxEase::circInOut},
      {"circout", FlxEase::circOut},
      {"cubein", FlxEase::cubeIn},
      {"cubeinout", FlxEase::cubeInOut},
      {"cubeout", FlxEase::cubeOut},
      {"elasticin", FlxEase::elasticIn},
      {"elasticinout", FlxEase::elasticInOut},
      {"elasticout", FlxEase::elasticOut},
      {"expoin", FlxEase::expoIn},
      {"expoinout", FlxEase::expoInOut},
      {"expoout", FlxEase::expoOut},
      {"quadin", FlxEase::quadIn},
      {"quadinout", FlxEase::quadInOut},
      {"quadout", FlxEase::quadOut},
      {"quartin", FlxEase::quartIn},
      {"quartinout", FlxEase::quartInOut},
      {"quartout", FlxEase::quartOut},
      {"quintin", FlxEase::quintIn},
      {"quintinout", FlxEase::quintInOut},
      {"quintout", FlxEase::quintOut},
      {"sinein", FlxEase::sineIn},
      {"sineinout", FlxEase::sineInOut},
      {"sineout", FlxEase::sineOut},
      {"smoothstepin", FlxEase::smoothStepIn},
      {"smoothstepinout", FlxEase::smoothStepInOut},
      {"smoothstepout", FlxEase::smoothStepOut},
      {"smootherstepin", FlxEase::smootherStepIn},
      {"smootherstepinout", FlxEase::smootherStepInOut},
      {"smootherstepout", FlxEase::smootherStepOut}};
  const std::string key = lower(trimmed(name));
  for (const auto& [text, ease] : kEases)
    if (key == text) return ease;
  // "linear" has no row of its own: it ends up here together with empty and unknown names.
  return FlxEase::linear;
}

int LuaUtils::getTweenTypeByString(const std::string& name) {
  using flixel::tweens::FlxTween;
  const std::string key = lower(trimmed(name));
  if (key == "backward") return FlxTween::BACKWARD;
  if (key == "loop" || key == "looping") return FlxTween::LOOPING;
  if (key == "persist") return FlxTween::PERSIST;
  if (key == "pingpong") return FlxTween::PINGPONG;
  // Empty and unknown names run once, so a mistyped type never leaves a tween looping.
  return FlxTween::ONESHOT;
}

openfl::display::BlendMode LuaUtils::blendModeFromString(const std::string& name) {
  using openfl::display::BlendMode;
  // As with the eases, the keys must be lower case to be found. "normal" is not listed because it
  // is the fallback.
  static const std::pair<const char*, BlendMode> kModes[] = {
      {"add", BlendMode::ADD},         {"alpha", BlendMode::ALPHA},
      {"darken", BlendMode::DARKEN},   {"difference", BlendMode::DIFFERENCE},
      {"erase", BlendMode::ERASE},     {"hardlight", BlendMode::HARDLIGHT},
      {"invert", BlendMode::INVERT},   {"layer", BlendMode::LAYER},
      {"lighten", BlendMode::LIGHTEN}, {"multiply", BlendMode::MULTIPLY},
      {"overlay", BlendMode::OVERLAY}, {"screen", BlendMode::SCREEN},
      {"shader", BlendMode::SHADER},   {"subtract", BlendMode::SUBTRACT}};
  const std::string key = lower(trimmed(name));
  for (const auto& [text, mode] : kModes)
    if (key == text) return mode;
  return BlendMode::NORMAL;
}

// Any name not listed here gives the game camera. Case is ignored, but blanks around the name are
// not trimmed as they are for eases and blend modes.
flixel::FlxCamera* LuaUtils::cameraFromString(const std::string& name) {
  PlayState& p = game();
  const std::string key = lower(name);
  if (key == "camhud" || key == "hud") return p.camHUD.get();
  if (key == "camother" || key == "other") return p.camOther.get();
  return p.camGame.get();
}

std::string LuaUtils::typeToString(int type) {
  switch (type) {
    case LUA_TBOOLEAN:
      return "boolean";
    case LUA_TNUMBER:
      return "number";
    case LUA_TSTRING:
      return "string";
    case LUA_TTABLE:
      return "table";
    case LUA_TFUNCTION:
      return "function";
    default:
      // LUA_TNONE is -1 and LUA_TNIL is 0, so a missing argument and an explicit nil both read as
      // "nil". Userdata and threads end up as "unknown".
      return type <= LUA_TNIL ? "nil" : "unknown";
  }
}

// Picks the atlas reader by kind, ignoring case and surrounding blanks. An empty or unknown kind
// is read as Sparrow: for the image "bf" that takes images/bf.xml, while the packer kinds take
// images/bf.txt.
void LuaUtils::loadFrames(flixel::FlxSprite* sprite, const std::string& image, const std::string& kind) {
  if (!sprite) return;
  const std::string key = lower(trimmed(kind));
  using flixel::graphics::frames::FlxAtlasFrames;
  if (key == "texture" || key == "textureatlas" || key == "tex") {
    sprite->setFrames(animateatlas::AtlasFrameMaker::construct(image));
  } else if (key == "texture_noaa" || key == "textureatlas_noaa" || key == "tex_noaa") {
    sprite->setFrames(animateatlas::AtlasFrameMaker::construct(image, std::nullopt, true));
  } else if (key == "packer" || key == "packeratlas" || key == "pac") {
    sprite->setFrames(
        FlxAtlasFrames::fromSpriteSheetPacker(backend::Paths::image(image), readFrameList("images/" + image + ".txt")));
  } else {
    sprite->setFrames(
        FlxAtlasFrames::fromSparrow(backend::Paths::image(image), readFrameList("images/" + image + ".xml")));
  }
}

// Adds an animation made of chosen frames. False means the object or its animation member was not
// found. True means only that the calls were made, as the result of addByIndices is not looked at.
bool LuaUtils::addAnimByIndices(const std::string& object, const std::string& name, const std::string& prefix,
                                const Dynamic& indices, int framerate, bool loop) {
  Dynamic target = getObjectDirectly(object, false);
  Dynamic animation = member(target, "animation");
  if (target.isNull() || animation.isNull()) return false;
  auto list = runtime::make<runtime::Array>();
  // Indices come in three forms: none, which means frame 0 alone; a list, whose items are
  // converted to integers; or text separated by commas.
  if (indices.isNull()) {
    list->items.push_back(Dynamic(0));
  } else if (auto* given = indices.as<runtime::ArrayBase>()) {
    for (int i = 0; i < given->length(); ++i) list->items.push_back(Dynamic(given->at(i).toInt()));
  } else {
    std::string text = trimmed(indices.toString());
    size_t start = 0;
    // Leaves after the piece that has no comma behind it, so the last number is included. "4,x,6"
    // gives 4, 0 and 6: a piece that is not a number counts as 0 and keeps its place.
    while (true) {
      size_t comma = text.find(',', start);
      std::string_view piece =
          std::string_view(text).substr(start, comma == std::string::npos ? text.npos : comma - start);
      list->items.push_back(Dynamic(runtime::Std::parseInt(piece).value_or(0)));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  Dynamic args[6] = {Dynamic(name), Dynamic(prefix), Dynamic(list), Dynamic(""), Dynamic(framerate), Dynamic(loop)};
  animation.call("addByIndices", runtime::Args(args, 6));
  // With no current animation the new one is started at once; one already playing is not
  // interrupted. An object's own playAnim is preferred over the plain animation call, so whatever
  // it does besides playing still happens.
  if (member(animation, "curAnim").isNull()) {
    Dynamic play[2] = {Dynamic(name), Dynamic(true)};
    if (target.asObject() && target.asObject()->hasField("playAnim"))
      target.call("playAnim", runtime::Args(play, 2));
    else
      animation.call("play", runtime::Args(play, 2));
  }
  return true;
}

// Turns a script's options object into tween options. Anything that is not an object is refused
// before its fields are read.
flixel::tweens::TweenOptions LuaUtils::getLuaTween(const Dynamic& options) {
  if (!options.asObject()) throw runtime::ScriptError("the tween options must be a table");
  flixel::tweens::TweenOptions out;
  // A missing option becomes empty text, which the two name lookups below turn into their
  // defaults, ONESHOT and linear.
  auto text = [&](const char* key) {
    Dynamic v = options.get(key);
    return v.isNull() ? std::string() : v.toString();
  };
  out.type = getTweenTypeByString(text("type"));
  out.ease = getTweenEaseByString(text("ease"));
  out.startDelay = options.get("startDelay").toFloat();
  out.loopDelay = options.get("loopDelay").toFloat();
  out.onUpdate = options.get("onUpdate");
  out.onStart = options.get("onStart");
  out.onComplete = options.get("onComplete");
  return out;
}

// The old tween under the tag is cancelled before the path is looked up, so it ends even when the
// path then leads to nothing.
Dynamic LuaUtils::tweenPrepare(const std::string& tag, const std::string& path) {
  cancelTween(tag);
  auto elements = split(path);
  if (elements.size() == 1) return getObjectDirectly(elements[0]);
  return getVarInArray(getPropertyLoop(elements), elements.back());
}

// Once the entry is taken out the tag is free, so a new tween can be stored under it straight
// away.
void LuaUtils::cancelTween(const std::string& tag) {
  Dynamic held = take(*game().modchartTweens, tag);
  if (auto* t = held.as<flixel::tweens::FlxTween>()) {
    t->cancel();
    t->destroy();
  }
}

void LuaUtils::cancelTimer(const std::string& tag) {
  Dynamic held = take(*game().modchartTimers, tag);
  if (auto* t = held.as<flixel::util::FlxTimer>()) {
    t->cancel();
    t->destroy();
  }
}

// Takes an object out of the whole display tree and destroys it. This still works when no song is
// running; only the search through the groups is skipped.
void LuaUtils::removeEverywhere(flixel::FlxBasic* object) {
  if (!object) return;
  // Held for the whole function, because the groups may have the last references and the object is
  // still needed for destroy() after they let go.
  runtime::Ref<flixel::FlxBasic> keep(object);
  object->kill();
  if (PlayState* p = PlayState::instance) {
    removeFromTree(p, object, 0);
    // Follows the chain of open substates: with the play state showing A and A showing B, it
    // searches A and then B. Each search starts again at depth 0.
    for (flixel::FlxState* s = p; s && s->getSubState(); s = s->getSubState())
      removeFromTree(s->getSubState(), object, 0);
  }
  // Last, so that no searched group still lists the object when it is torn down.
  object->destroy();
}

// The value returned by take is a temporary that lives until the whole call ends, so the pointer
// drawn from it stays valid inside removeEverywhere.
void LuaUtils::resetSpriteTag(const std::string& tag) {
  removeEverywhere(take(*game().modchartSprites, tag).as<flixel::FlxBasic>());
}

void LuaUtils::resetTextTag(const std::string& tag) {
  removeEverywhere(take(*game().modchartTexts, tag).as<flixel::FlxBasic>());
}

}  // namespace vortalua

// The holder is reachable by name, so interpreted scripts ("import vortalua.LuaUtils")
// use the same object paths, name tables and tag helpers the Lua functions do.
VORTA_REGISTER_STATIC(vortalua::LuaUtils, "vortalua.LuaUtils") {
  using runtime::arg;
  using runtime::Dynamic;
  using vortalua::LuaUtils;
  // Turns a script's list into the strings getPropertyLoop expects. Anything that is not a list
  // gives an empty vector, for which getPropertyLoop returns null.
  auto parts = [](const Dynamic& list) {
    std::vector<std::string> out;
    if (auto* items = list.as<runtime::ArrayBase>())
      for (int i = 0; i < items->length(); ++i) out.push_back(items->at(i).toString());
    return out;
  };
  // Lambdas are used where the C++ signature does not suit a script: names arrive as std::string
  // where the function takes a view, and eases and blend modes go through a conversion before they
  // are returned. The argument names and defaults must follow the parameter order of the function
  // they describe.
  b.staticMethod("getObjectDirectly", &LuaUtils::getObjectDirectly, arg("objectName"), arg("checkForTextsToo") = true,
                 arg("allowMaps") = false)
      .staticMethod("getTargetInstance", &LuaUtils::getTargetInstance)
      .staticMethod(
          "getVarInArray",
          [](const Dynamic& instance, std::string name, bool maps) { return LuaUtils::getVarInArray(instance, name, maps); },
          arg("instance"), arg("variable"), arg("allowMaps") = false)
      .staticMethod(
          "setVarInArray",
          [](const Dynamic& instance, std::string name, const Dynamic& value, bool maps) {
            return LuaUtils::setVarInArray(instance, name, value, maps);
          },
          arg("instance"), arg("variable"), arg("value"), arg("allowMaps") = false)
      .staticMethod(
          "getPropertyLoop",
          [parts](const Dynamic& split, bool texts, bool holderOnly, bool maps) {
            return LuaUtils::getPropertyLoop(parts(split), texts, holderOnly, maps);
          },
          arg("split"), arg("checkForTextsToo") = true, arg("getProperty") = true, arg("allowMaps") = false)
      .staticMethod("getGroupStuff", &LuaUtils::getGroupStuff, arg("leArray"), arg("variable"), arg("allowMaps") = false)
      .staticMethod("setGroupStuff", &LuaUtils::setGroupStuff, arg("leArray"), arg("variable"), arg("value"),
                    arg("allowMaps") = false)
      .staticMethod("getLowestCharacterGroup", &LuaUtils::getLowestCharacterGroup)
      .staticMethod("getTextObject", &LuaUtils::getTextObject, arg("name"))
      .staticMethod("isMap", &LuaUtils::isMap, arg("variable"))
      .staticMethod("isOfTypes", &LuaUtils::isOfTypes, arg("value"), arg("types"))
      .staticMethod(
          "getTweenEaseByString",
          [](std::string name) { return flixel::tweens::FlxEase::value(LuaUtils::getTweenEaseByString(name)); },
          arg("ease") = "")
      .staticMethod("getTweenTypeByString", &LuaUtils::getTweenTypeByString, arg("type") = "")
      .staticMethod(
          "blendModeFromString",
          [](std::string name) { return openfl::display::BlendModes::toString(LuaUtils::blendModeFromString(name)); },
          arg("blend"))
      .staticMethod("cameraFromString", &LuaUtils::cameraFromString, arg("cam"))
      .staticMethod("typeToString", &LuaUtils::typeToString, arg("type"))
      .staticMethod("loadFrames", &LuaUtils::loadFrames, arg("spr"), arg("image"), arg("spriteType"))
      .staticMethod("addAnimByIndices", &LuaUtils::addAnimByIndices, arg("obj"), arg("name"), arg("prefix"),
                    arg("indices") = nullptr, arg("framerate") = 24, arg("loop") = false)
      .staticMethod("getLuaTween", &LuaUtils::getLuaTween, arg("options"))
      .staticMethod("tweenPrepare", &LuaUtils::tweenPrepare, arg("tag"), arg("vars"))
      .staticMethod("cancelTween", &LuaUtils::cancelTween, arg("tag"))
      .staticMethod("cancelTimer", &LuaUtils::cancelTimer, arg("tag"))
      .staticMethod("resetSpriteTag", &LuaUtils::resetSpriteTag, arg("tag"))
      .staticMethod("resetTextTag", &LuaUtils::resetTextTag, arg("tag"));
}
