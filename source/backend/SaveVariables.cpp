/*
 * Fills a settings record with its defaults and registers each field for access by name. A write
 * by name is converted before it is stored: plain fields go through settingValue, container fields
 * through a converter that falls back to a fresh default. Code that assigns the members directly
 * passes by both. The registration also fixes the names and the order in which the record lists
 * its fields.
 */
#include "backend/SaveVariables.h"

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/FieldValue.h"
#include "runtime/Function.h"
#include "runtime/TypedArray.h"

namespace backend {

using runtime::Dynamic;

namespace {

runtime::Ref<runtime::ArrayBase> palette(const std::vector<std::vector<uint32_t>>& lanes) {
  auto out = runtime::make<runtime::Array>();
  for (const auto& lane : lanes) {
    auto colours = runtime::make<runtime::Array>();
    // The top byte makes the colour opaque, and the cast keeps the bits: 0xC24B99 becomes
    // 0xFFC24B99, which is -4043879 as an int.
    for (uint32_t rgb : lane) colours->items.emplace_back(static_cast<int>(0xFF000000u | rgb));
    out->items.emplace_back(colours);
  }
  return out;
}

// Writes by name follow the field's type through the runtime's by-name conversion (text
// read by the field's kind). What it refuses, and a number that is not finite, stores the
// type's zero instead: a damaged entry of a save loads as false, 0 or empty rather than
// failing the whole load.
template <class M>
M settingValue(const Dynamic& v, const char* name) {
  try {
    M value = runtime::fieldValue<M>(v, name);
    // The check is compiled for floating fields alone, since std::isfinite does not accept the
    // text fields that also use this template.
    if constexpr (std::is_floating_point_v<M>) {
      if (!std::isfinite(value)) return M{};
    }
    return value;
  } catch (const runtime::ScriptError&) {
    return M{};
  }
}

// A palette is exactly four lanes of exactly three numbers, so one extra colour rejects the whole
// list. The numbers themselves are not range checked. Null is accepted and answers false, which
// lets callers pass the result of as<> directly.
bool isPalette(const runtime::ArrayBase* list) {
  if (!list || list->length() != 4) return false;
  for (int lane = 0; lane < 4; ++lane) {
    auto* colours = list->at(lane).as<runtime::ArrayBase>();
    if (!colours || colours->length() != 3) return false;
    for (int i = 0; i < 3; ++i)
      if (!colours->at(i).isNumber()) return false;
  }
  return true;
}

// A list of the right shape is kept as the same object, so the writer and the record then share
// it. The fallback runs only on a rejected value, and each call makes a new list.
runtime::Ref<runtime::ArrayBase> asPalette(const Dynamic& v, runtime::Ref<runtime::ArrayBase> (*fallback)()) {
  auto* list = v.as<runtime::ArrayBase>();
  return isPalette(list) ? runtime::Ref<runtime::ArrayBase>(list) : fallback();
}

// Unlike a palette, a list of offsets is always copied, into a list of ints. Each element is
// converted on its own, so one bad element costs only itself: [1.9, "x"] becomes [1, 0, 0, 0].
// Short lists are filled with zeros up to four, and longer ones keep their extra elements.
runtime::Ref<runtime::ArrayBase> asOffsets(const Dynamic& v) {
  auto* list = v.as<runtime::ArrayBase>();
  if (!list) return SaveVariables::defaultComboOffset();
  auto out = runtime::make<runtime::TypedArray<int>>();
  for (int i = 0; i < list->length(); ++i) out->items.push_back(settingValue<int>(list->at(i), "comboOffset"));
  while (out->items.size() < 4) out->items.push_back(0);
  return out;
}

// The defaults replace a value that is no text-keyed map at all. They are not merged in: a record
// that holds only "botplay" gives a map of one entry, not nine.
runtime::Ref<runtime::haxe::ds::StringMap> asModifierMap(const Dynamic& v) {
  auto map = SaveVariables::readModifierMap(v);
  return map ? map : SaveVariables::defaultGameplaySettings();
}

// One by-name member per field; a container field converts what is written through
// `convert`, which keeps its shape, a plain one through settingValue.
template <class M>
void setting(runtime::ClassBuilder<SaveVariables>& b, const char* name, M SaveVariables::*ptr,
             M (*convert)(const Dynamic&) = nullptr) {
  runtime::Member m;
  m.name = name;
  m.kind = runtime::Member::Kind::Field;
  m.get = [ptr](runtime::Object* o) { return runtime::toDynamic(static_cast<SaveVariables*>(o)->*ptr); };
  // The setter keeps name as a bare pointer, so it must be text that outlives the registration, as
  // the literals below are. The cast to SaveVariables is unchecked and relies on the member being
  // used on such records alone.
  m.set = [ptr, convert, name](runtime::Object* o, const Dynamic& v) {
    static_cast<SaveVariables*>(o)->*ptr = convert ? convert(v) : settingValue<M>(v, name);
  };
  b.info().addMember(std::move(m));
}

runtime::Ref<runtime::ArrayBase> asArrowRGB(const Dynamic& v) { return asPalette(v, &SaveVariables::defaultArrowRGB); }
runtime::Ref<runtime::ArrayBase> asArrowRGBPixel(const Dynamic& v) {
  return asPalette(v, &SaveVariables::defaultArrowRGBPixel);
}

}  // namespace

// The four containers have no initial value in the class and would start null without these calls.
// Calling the functions per record is also what keeps two records from sharing a list.
SaveVariables::SaveVariables()
    : arrowRGB(defaultArrowRGB()),
      arrowRGBPixel(defaultArrowRGBPixel()),
      gameplaySettings(defaultGameplaySettings()),
      comboOffset(defaultComboOffset()) {}

// Four lanes of three colours, the shape isPalette demands, so a default written back by name is
// accepted as it is.
runtime::Ref<runtime::ArrayBase> SaveVariables::defaultArrowRGB() {
  return palette({{0xC24B99, 0xFFFFFF, 0x3C1F56},
                  {0x00FFFF, 0xFFFFFF, 0x1542B7},
                  {0x12FA05, 0xFFFFFF, 0x0A4447},
                  {0xF9393F, 0xFFFFFF, 0x651038}});
}

runtime::Ref<runtime::ArrayBase> SaveVariables::defaultArrowRGBPixel() {
  return palette({{0xE276FF, 0xFFF9FF, 0x60008D},
                  {0x3DCAFF, 0xF4FFFF, 0x003060},
                  {0x71E300, 0xF6FFE6, 0x003100},
                  {0xFF884E, 0xFFFAF5, 0x6C0000}});
}

runtime::Ref<runtime::ArrayBase> SaveVariables::defaultComboOffset() {
  auto out = runtime::make<runtime::TypedArray<int>>();
  out->items = {0, 0, 0, 0};
  return out;
}

// The map lists its keys in the order they are set here, and a test compares that order.
runtime::Ref<runtime::haxe::ds::StringMap> SaveVariables::defaultGameplaySettings() {
  auto map = runtime::make<runtime::haxe::ds::StringMap>();
  map->set(Dynamic("scrollspeed"), Dynamic(1.0));
  map->set(Dynamic("scrolltype"), Dynamic("multiplicative"));
  map->set(Dynamic("songspeed"), Dynamic(1.0));
  map->set(Dynamic("healthgain"), Dynamic(1.0));
  map->set(Dynamic("healthloss"), Dynamic(1.0));
  map->set(Dynamic("instakill"), Dynamic(false));
  map->set(Dynamic("practice"), Dynamic(false));
  map->set(Dynamic("botplay"), Dynamic(false));
  map->set(Dynamic("opponentplay"), Dynamic(false));
  return map;
}

// A StringMap comes back as the same object, while a record is copied into a new map, so a key
// added to that map later does not reach the record.
runtime::Ref<runtime::haxe::ds::StringMap> SaveVariables::readModifierMap(const Dynamic& v) {
  if (auto* map = v.as<runtime::haxe::ds::StringMap>()) return runtime::Ref<runtime::haxe::ds::StringMap>(map);
  runtime::Object* record = v.asObject();
  // A StringMap has already returned above, so the IMap test turns away only maps of other kinds.
  // Lists and functions are objects too and have to be excluded by name.
  if (!record || v.as<runtime::ArrayBase>() || v.as<runtime::haxe::IMap>() || v.as<runtime::Function>()) return nullptr;
  auto out = runtime::make<runtime::haxe::ds::StringMap>();
  std::vector<std::string> names;
  record->fieldNames(names);
  for (const std::string& name : names) out->set(Dynamic(name), record->getField(name));
  return out;
}

}  // namespace backend

VORTA_REGISTER(backend::SaveVariables, "backend.SaveVariables", runtime::Object) {
  using namespace backend;
  b.ctor<>();
  // Each name must equal the key used in the save, and the order of these calls is the order
  // fieldNames gives. A new field of the class stays out of both until it gets a line here.
  setting(b, "downScroll", &SaveVariables::downScroll);
  setting(b, "middleScroll", &SaveVariables::middleScroll);
  setting(b, "opponentStrums", &SaveVariables::opponentStrums);
  setting(b, "showFPS", &SaveVariables::showFPS);
  setting(b, "flashing", &SaveVariables::flashing);
  setting(b, "autoPause", &SaveVariables::autoPause);
  setting(b, "antialiasing", &SaveVariables::antialiasing);
  setting(b, "noteSkin", &SaveVariables::noteSkin);
  setting(b, "splashSkin", &SaveVariables::splashSkin);
  setting(b, "splashAlpha", &SaveVariables::splashAlpha);
  setting(b, "lowQuality", &SaveVariables::lowQuality);
  setting(b, "shaders", &SaveVariables::shaders);
  setting(b, "cacheOnGPU", &SaveVariables::cacheOnGPU);
  setting(b, "framerate", &SaveVariables::framerate);
  setting(b, "camZooms", &SaveVariables::camZooms);
  setting(b, "hideHud", &SaveVariables::hideHud);
  setting(b, "noteOffset", &SaveVariables::noteOffset);
  // Container fields name their converter. Without it a write would take the plain conversion,
  // with no check of lanes and colours, and a refused value would leave the field null.
  setting(b, "arrowRGB", &SaveVariables::arrowRGB, asArrowRGB);
  setting(b, "arrowRGBPixel", &SaveVariables::arrowRGBPixel, asArrowRGBPixel);
  setting(b, "ghostTapping", &SaveVariables::ghostTapping);
  setting(b, "timeBarType", &SaveVariables::timeBarType);
  setting(b, "scoreZoom", &SaveVariables::scoreZoom);
  setting(b, "noReset", &SaveVariables::noReset);
  setting(b, "healthBarAlpha", &SaveVariables::healthBarAlpha);
  setting(b, "hitsoundVolume", &SaveVariables::hitsoundVolume);
  setting(b, "pauseMusic", &SaveVariables::pauseMusic);
  setting(b, "checkForUpdates", &SaveVariables::checkForUpdates);
  setting(b, "comboStacking", &SaveVariables::comboStacking);
  setting(b, "gameplaySettings", &SaveVariables::gameplaySettings, asModifierMap);
  setting(b, "comboOffset", &SaveVariables::comboOffset, asOffsets);
  setting(b, "ratingOffset", &SaveVariables::ratingOffset);
  setting(b, "sickWindow", &SaveVariables::sickWindow);
  setting(b, "goodWindow", &SaveVariables::goodWindow);
  setting(b, "badWindow", &SaveVariables::badWindow);
  setting(b, "safeFrames", &SaveVariables::safeFrames);
  setting(b, "discordRPC", &SaveVariables::discordRPC);
}
