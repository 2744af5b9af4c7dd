/*
 * Answers each question from the current play view or the settings record at the moment of the
 * call and stores nothing itself. A missing chart, chart field or colour list comes back as null,
 * so callers test the result instead of checking first.
 */
#include "objects/PlayStateLink.h"

#include <cctype>

#include "backend/ClientPrefs.h"
#include "backend/CoolUtil.h"
#include "backend/PlayStateView.h"
#include "backend/Records.h"
#include "runtime/StringTools.h"

namespace objects {

using backend::Records;
using runtime::Dynamic;

namespace {

const backend::PlayStateView& play() { return backend::PlayStateView::current(); }

}  // namespace

Dynamic PlayStateLink::song() { return play().song(); }

Dynamic PlayStateLink::songField(std::string_view name) {
  Dynamic chart = song();
  runtime::Object* record = chart.asObject();
  return record && record->hasField(name) ? record->getField(name) : Dynamic();
}

Dynamic PlayStateLink::instance() { return Dynamic(play().instance()); }

bool PlayStateLink::isPixelStage() { return play().isPixelStage(); }

double PlayStateLink::daPixelZoom() { return play().daPixelZoom(); }

double PlayStateLink::strumX() { return play().strumX(); }

double PlayStateLink::strumXMiddleScroll() { return play().strumXMiddleScroll(); }

Dynamic PlayStateLink::setting(std::string_view name) {
  return Records::get(Dynamic(backend::ClientPrefs::data), name);
}

Dynamic PlayStateLink::defaultSetting(std::string_view name) {
  return Records::get(Dynamic(backend::ClientPrefs::defaultData), name);
}

std::string PlayStateLink::optionPostfix(std::string_view settingName) {
  Dynamic option = setting(settingName);
  if (option == defaultSetting(settingName)) return "";
  // Trimming comes before the replacement, or outer spaces would turn into underscores: " My Skin
  // " gives "-my_skin". A null option whose default is not null gives a bare "-".
  std::string text =
      runtime::StringTools::lower(backend::CoolUtil::trim(option.isNull() ? std::string() : option.toString()));
  for (char& c : text)
    if (c == ' ') c = '_';
  return "-" + text;
}

Dynamic PlayStateLink::laneColors(int lane) {
  Dynamic lists = setting(isPixelStage() ? "arrowRGBPixel" : "arrowRGB");
  auto* all = lists.as<runtime::ArrayBase>();
  // A negative lane, or a setting that is not an array, gives null before at() is reached.
  return all && lane >= 0 ? all->at(lane) : Dynamic();
}

}  // namespace objects
