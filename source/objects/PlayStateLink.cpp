#include "objects/PlayStateLink.h"

#include <cctype>

#include "backend/CoolUtil.h"
#include "backend/Records.h"

namespace objects {

using backend::Records;
using runtime::Dynamic;

namespace {

constexpr std::string_view kPlayState = "states.PlayState";

double numberOr(const Dynamic& value, double fallback) { return value.isNumber() ? value.toFloat() : fallback; }

}  // namespace

Dynamic PlayStateLink::song() { return Records::classStatic(kPlayState, "SONG"); }

Dynamic PlayStateLink::songField(std::string_view name) {
  Dynamic chart = song();
  runtime::Object* record = chart.asObject();
  return record && record->hasField(name) ? record->getField(name) : Dynamic();
}

Dynamic PlayStateLink::instance() { return Records::classStatic(kPlayState, "instance"); }

bool PlayStateLink::isPixelStage() { return Records::classStatic(kPlayState, "isPixelStage").truthy(); }

double PlayStateLink::daPixelZoom() {
  return numberOr(Records::classStatic(kPlayState, "daPixelZoom"), DEFAULT_PIXEL_ZOOM);
}

double PlayStateLink::strumX() { return numberOr(Records::classStatic(kPlayState, "STRUM_X"), DEFAULT_STRUM_X); }

double PlayStateLink::strumXMiddleScroll() {
  return numberOr(Records::classStatic(kPlayState, "STRUM_X_MIDDLESCROLL"), DEFAULT_STRUM_X_MIDDLESCROLL);
}

Dynamic PlayStateLink::setting(std::string_view name) {
  return Records::get(Records::classStatic("backend.ClientPrefs", "data"), name);
}

Dynamic PlayStateLink::defaultSetting(std::string_view name) {
  return Records::get(Records::classStatic("backend.ClientPrefs", "defaultData"), name);
}

std::string PlayStateLink::optionPostfix(std::string_view settingName) {
  Dynamic option = setting(settingName);
  if (option == defaultSetting(settingName)) return "";
  std::string text = backend::CoolUtil::trim(option.isNull() ? std::string() : option.toString());
  for (char& c : text) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == ' ') c = '_';
  }
  return "-" + text;
}

Dynamic PlayStateLink::laneColors(int lane) {
  Dynamic lists = setting(isPixelStage() ? "arrowRGBPixel" : "arrowRGB");
  auto* all = lists.as<runtime::ArrayBase>();
  return all && lane >= 0 ? all->at(lane) : Dynamic();
}

}  // namespace objects
