/*
 * Keeps the list of difficulty names on offer and turns an index into a name or a chart-file
 * suffix. The list is static and is replaced as a whole: from a week record, from a vector of
 * names or from the defaults. getFilePath builds on getString, so both share one check for a
 * missing list and an index out of range. The registration at the end gives scripts the same
 * fields and methods.
 */
#include "backend/Difficulty.h"

#include <algorithm>

#include "backend/CoolUtil.h"
#include "backend/Paths.h"
#include "backend/PlayStateView.h"
#include "backend/Records.h"
#include "backend/WeekData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Resettables.h"

namespace backend {

using runtime::Dynamic;

runtime::Ref<runtime::ArrayBase> Difficulty::defaultList = Records::stringList({"Easy", "Normal", "Hard"});
runtime::Ref<runtime::ArrayBase> Difficulty::list = Records::stringList({});

// A fresh launch has no difficulty list.
[[maybe_unused]] const bool kFreshLaunch =
    runtime::Resettables::add([] { Difficulty::list = Records::stringList({}); });
std::string Difficulty::defaultDifficulty = "Normal";

namespace {
int storyDifficulty() { return PlayStateView::current().storyDifficulty(); }
}  // namespace

std::optional<std::string> Difficulty::getString(std::optional<int> index) {
  int i = index ? *index : storyDifficulty();
  if (!list || i < 0 || i >= list->length()) return std::nullopt;
  Dynamic name = list->at(i);
  if (name.isNull()) return std::nullopt;
  return name.toString();
}

std::string Difficulty::getFilePath(std::optional<int> index) {
  std::optional<std::string> name = getString(index);
  // The comparison is case-sensitive: with the default "Normal", the name "normal" still gets the
  // suffix "-normal".
  if (!name || *name == defaultDifficulty) return "";
  return Paths::formatToSongPath("-" + *name);
}

void Difficulty::loadFromWeek(const Dynamic& week) {
  Dynamic record = week.isNull() ? Dynamic(WeekData::getCurrentWeek()) : week;
  Dynamic text = Records::get(record, "difficulties");
  if (text.isNull() || text.toString().empty()) {
    resetList();
    return;
  }
  std::vector<std::string> names = CoolUtil::split(CoolUtil::trim(text.toString()), ",");
  // Walks from the back and stops before index 0. For ",Easy,," the split gives "", "Easy", "",
  // "": the passes at 3, 2 and 1 each erase one empty name, which leaves "Easy".
  for (size_t i = names.size() - 1; i > 0; --i) {
    if (i >= names.size()) continue;
    names[i] = CoolUtil::trim(names[i]);
    // An empty name removes the first empty name of the list, which is this one unless
    // an earlier one is empty too.
    if (names[i].empty()) names.erase(std::find(names.begin(), names.end(), std::string()));
  }
  // The first name is trimmed too: a blank kept before its comma would end up in the
  // chart's file name ("-easy-"), which then is never found.
  if (!names.empty()) names.front() = CoolUtil::trim(names.front());
  // A text without a usable name, such as ",", keeps the earlier list instead of emptying it.
  if (!names.empty() && !names.front().empty()) list = Records::stringList(names);
}

// Goes through a vector of strings to build a new array, so a later push to list cannot reach
// defaultList.
void Difficulty::resetList() { list = Records::stringList(Records::strings(defaultList.get())); }

void Difficulty::copyFrom(const std::vector<std::string>& names) { list = Records::stringList(names); }

}  // namespace backend

namespace {
// A script's null becomes no index, which getString then replaces with the play state's
// storyDifficulty.
std::optional<int> optionalIndex(const runtime::Dynamic& v) {
  if (v.isNull()) return std::nullopt;
  return v.toInt();
}
}  // namespace

VORTA_REGISTER_STATIC(backend::Difficulty, "backend.Difficulty") {
  using backend::Difficulty;
  using backend::Records;
  using runtime::Dynamic;
  b.staticField("defaultList", &Difficulty::defaultList)
      .staticField("list", &Difficulty::list)
      .staticField("defaultDifficulty", &Difficulty::defaultDifficulty)
      .staticMethod("getFilePath", [](Dynamic i) { return Difficulty::getFilePath(optionalIndex(i)); })
      .staticMethod("loadFromWeek", [](Dynamic week) { Difficulty::loadFromWeek(week); })
      .staticMethod("resetList", &Difficulty::resetList)
      .staticMethod("copyFrom", [](Dynamic names) { Difficulty::copyFrom(Records::strings(names)); })
      .staticMethod("getString",
                    [](Dynamic i) { return Records::optionalText(Difficulty::getString(optionalIndex(i))); })
      .staticMethod("getDefault", &Difficulty::getDefault);
}
