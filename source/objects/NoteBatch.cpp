#include "objects/NoteBatch.h"

#include <cstdint>
#include <memory>

#include "backend/Paths.h"
#include "flixel/animation/FlxAnimationController.h"
#include "objects/PlayStateLink.h"
#include "runtime/Array.h"

namespace objects {

using flixel::graphics::frames::FlxFramesCollection;
using runtime::Dynamic;
using runtime::Ref;

struct NoteBatch::Readings {
  struct Lane {
    bool known = false;
    bool present = false;
    int rgb[3] = {0, 0, 0};
  };
  // The frames of one prefix in one sheet (none: the prefix matched nothing).
  struct PrefixFrames {
    Ref<FlxFramesCollection> sheet;
    std::string prefix;
    std::vector<int> frames;
  };
  struct PrefixCheck {
    Ref<FlxFramesCollection> sheet;
    std::string prefix;
    bool any = false;
  };
  std::vector<std::pair<std::string, Dynamic>> settings, songFields;
  std::vector<std::pair<std::string, std::string>> postfixes;
  std::vector<Lane> lanes;
  std::vector<PrefixFrames> prefixFrames;
  std::vector<PrefixCheck> prefixChecks;
  // The animation lists notes share: the list a note had, plus one animation, gives
  // the list it has after.
  struct SharedStep {
    flixel::animation::FlxAnimationController::SharedList from;
    Ref<FlxFramesCollection> sheet;
    std::string name, prefix;
    double frameRate;
    bool looped;
    flixel::animation::FlxAnimationController::SharedList to;
  };
  std::vector<SharedStep> sharedSteps;
  // Shared starting records: the first one, and those with one field changed.
  struct Variant {
    Ref<runtime::Anon> base;
    std::string name;
    Dynamic value;
    Ref<runtime::Anon> record;
  };
  Ref<runtime::Anon> record;
  std::vector<Variant> variants;
};

namespace {

int openCount = 0;
std::unique_ptr<NoteBatch::Readings>& readings() {
  static std::unique_ptr<NoteBatch::Readings> held;
  return held;
}
// Counts the batches opened, so the sheet remembers which batch looked it up.
std::uint64_t batchSerial = 0;

// The value remembered under a name, read once with `read`.
template <class V, class Read>
const V& remembered(std::vector<std::pair<std::string, V>>& seen, std::string_view name, Read read) {
  for (auto& [key, value] : seen)
    if (key == name) return value;
  seen.emplace_back(std::string(name), read());
  return seen.back().second;
}

// The frames of the last note sheet read. A chart makes every note from the same sheet:
// its frame list is read and parsed once while the picture stays the same.
struct SheetFrames {
  std::string skin;
  Ref<FlxFramesCollection> frames;
  std::uint64_t batch = 0;  // the batch it was looked up in, 0 outside any
};
SheetFrames& lastSheet() {
  static SheetFrames sheet;
  return sheet;
}

bool laneColorsNow(int lane, int out[3]) {
  auto* list = PlayStateLink::laneColors(lane).as<runtime::ArrayBase>();
  if (!list || lane < 0 || lane > list->length()) return false;
  for (int i = 0; i < 3; ++i) out[i] = list->at(i).toInt();
  return true;
}

bool anyFrameStartsWith(const FlxFramesCollection* frames, const std::string& prefix) {
  if (!frames) return false;
  for (const auto& f : frames->frames->items)
    if (f && f->name.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

}  // namespace

NoteBatch::NoteBatch() {
  if (openCount++ == 0) {
    ++batchSerial;
    readings() = std::make_unique<Readings>();
  }
}

NoteBatch::~NoteBatch() {
  if (--openCount == 0) readings().reset();
}

NoteBatch::Readings* NoteBatch::open() { return readings().get(); }

Dynamic NoteBatch::setting(std::string_view name) {
  Readings* batch = open();
  if (!batch) return PlayStateLink::setting(name);
  return remembered(batch->settings, name, [&] { return PlayStateLink::setting(name); });
}

Dynamic NoteBatch::songField(std::string_view name) {
  Readings* batch = open();
  if (!batch) return PlayStateLink::songField(name);
  return remembered(batch->songFields, name, [&] { return PlayStateLink::songField(name); });
}

std::string NoteBatch::optionPostfix(std::string_view settingName) {
  Readings* batch = open();
  if (!batch) return PlayStateLink::optionPostfix(settingName);
  return remembered(batch->postfixes, settingName, [&] { return PlayStateLink::optionPostfix(settingName); });
}

bool NoteBatch::laneColors(int lane, int out[3]) {
  Readings* batch = open();
  if (!batch || lane < 0 || lane > 64) return laneColorsNow(lane, out);
  if (size_t(lane) >= batch->lanes.size()) batch->lanes.resize(size_t(lane) + 1);
  Readings::Lane& seen = batch->lanes[size_t(lane)];
  if (!seen.known) {
    seen.known = true;
    seen.present = laneColorsNow(lane, seen.rgb);
  }
  if (!seen.present) return false;
  for (int i = 0; i < 3; ++i) out[i] = seen.rgb[i];
  return true;
}

Dynamic NoteBatch::sheetFrames(const std::string& skin) {
  SheetFrames& last = lastSheet();
  auto same = [&] {
    return last.frames && last.skin == skin && last.frames->parent && !last.frames->parent->isDestroyed();
  };
  // Within a batch the picture was asked for (and counted as in use) once already.
  if (open() && last.batch == batchSerial && same()) return Dynamic(last.frames);
  Dynamic graphic = backend::Paths::image(skin);
  last.batch = open() ? batchSerial : 0;
  if (same() && last.frames->parent.get() == graphic.asObject()) return Dynamic(last.frames);
  Dynamic frames = backend::Paths::getSparrowAtlas(skin);
  last.skin = skin;
  last.frames = Ref<FlxFramesCollection>(frames.as<FlxFramesCollection>());
  return frames;
}

bool NoteBatch::hasFramePrefix(const FlxFramesCollection* frames, const std::string& prefix) {
  Readings* batch = open();
  if (!batch || !frames) return anyFrameStartsWith(frames, prefix);
  for (const auto& check : batch->prefixChecks)
    if (check.sheet.get() == frames && check.prefix == prefix) return check.any;
  const bool any = anyFrameStartsWith(frames, prefix);
  batch->prefixChecks.push_back({Ref<FlxFramesCollection>(const_cast<FlxFramesCollection*>(frames)), prefix, any});
  return any;
}

void NoteBatch::addByPrefix(flixel::FlxSprite& sprite, const std::string& name, const std::string& prefix,
                            double frameRate, bool looped) {
  auto& animations = *sprite.animation;
  FlxFramesCollection* sheet = sprite.getFrames();
  Readings* batch = open();
  if (!batch || !sheet) {
    animations.addByPrefix(name, prefix, frameRate, looped);
    return;
  }
  // A note that has only shared animations (or none) and plays nothing takes the list
  // the notes before it made with the same step.
  const bool shares = animations.canAdopt() && (animations.sharedList() || animations.empty());
  if (shares) {
    const auto& from = animations.sharedList();
    for (const auto& step : batch->sharedSteps)
      if (step.from == from && step.sheet.get() == sheet && step.name == name && step.prefix == prefix &&
          step.frameRate == frameRate && step.looped == looped) {
        animations.adopt(step.to);
        return;
      }
    auto before = from;
    // A step that adds nothing is not remembered: every note tells it again.
    if (addFrames(*batch, animations, sheet, name, prefix, frameRate, looped))
      if (auto after = animations.share())
        batch->sharedSteps.push_back({before, Ref<FlxFramesCollection>(sheet), name, prefix, frameRate, looped, after});
    return;
  }
  addFrames(*batch, animations, sheet, name, prefix, frameRate, looped);
}

bool NoteBatch::addFrames(Readings& batch, flixel::animation::FlxAnimationController& animations,
                          FlxFramesCollection* sheet, const std::string& name, const std::string& prefix,
                          double frameRate, bool looped) {
  for (const auto& seen : batch.prefixFrames) {
    if (seen.sheet.get() != sheet || seen.prefix != prefix) continue;
    // A prefix that matched nothing goes the long way again, for the same trace line.
    if (seen.frames.empty()) {
      animations.addByPrefix(name, prefix, frameRate, looped);
      return false;
    }
    animations.add(name, seen.frames, frameRate, looped);
    return true;
  }
  const auto* before = animations.getByName(name);
  animations.addByPrefix(name, prefix, frameRate, looped);
  const auto* made = animations.getByName(name);
  const bool added = made && made != before;
  batch.prefixFrames.push_back({Ref<FlxFramesCollection>(sheet), prefix, added ? made->frames : std::vector<int>()});
  return added;
}

Ref<runtime::Anon> NoteBatch::sharedRecord(const std::function<Ref<runtime::Anon>()>& make) {
  Readings* batch = open();
  if (!batch) return nullptr;
  if (!batch->record) batch->record = make();
  return batch->record;
}

Ref<runtime::Anon> NoteBatch::sharedWith(const Ref<runtime::Anon>& base, std::string_view name, const Dynamic& value) {
  // Each note of a chart writes the same few values; a run of different ones is made
  // note by note instead.
  constexpr size_t kMaxVariants = 16;
  Readings* batch = open();
  if (!batch || !base || !(value.isString() || value.isNull())) return nullptr;
  if (const Dynamic* held = base->find(name); held && held->kind() == value.kind() && held->equals(value)) return base;
  for (const auto& v : batch->variants)
    if (v.base == base && v.name == name && v.value.kind() == value.kind() && v.value.equals(value)) return v.record;
  if (batch->variants.size() >= kMaxVariants) return nullptr;
  auto record = runtime::make<runtime::Anon>(base->entries());
  record->setField(name, value);
  batch->variants.push_back({base, std::string(name), value, record});
  return record;
}

}  // namespace objects
