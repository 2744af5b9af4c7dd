#pragma once
// Test helpers of the gameplay objects: a copy of tests/fixtures/gameplay as working
// folder, settings fields and play-state statics set by name for one test (on the real
// classes when they are registered, else on stand-ins), restored afterwards.
#include <map>
#include <string>

#include "backend/Conductor.h"
#include "objects/Note.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/Registry.h"
#include "tests/support/ContentFolder.h"

namespace objects::testing {

// Statics of a class reached by name; a class or static that is not registered gets a
// plain stored stand-in, so the objects under test read what the test set.
class NamedStatics {
 public:
  explicit NamedStatics(std::string className) : className_(std::move(className)) {}
  ~NamedStatics() { restore(); }

  void set(const std::string& name, const runtime::Dynamic& value) {
    const runtime::Member* m = member(name);
    if (!saved_.count(name)) saved_[name] = m->get ? m->get(nullptr) : runtime::Dynamic();
    if (m->set) m->set(nullptr, value);
  }
  void restore() {
    for (auto& [name, value] : saved_) {
      const runtime::Member* m = member(name);
      if (!m->set) continue;
      if (className_ == "backend.ClientPrefs")
        putSettingsStatic(*m, value);
      else
        m->set(nullptr, value);
    }
    saved_.clear();
  }

 private:
  const runtime::Member* member(const std::string& name) {
    auto* cls = runtime::Registry::instance().declareClass(className_, nullptr);
    if (const runtime::Member* m = cls->findStatic(name)) return m;
    auto* slot = new runtime::Dynamic();  // lives as long as the registry
    runtime::Member m;
    m.name = name;
    m.get = [slot](runtime::Object*) { return *slot; };
    m.set = [slot](runtime::Object*, const runtime::Dynamic& v) { *slot = v; };
    return &cls->addStatic(std::move(m));
  }
  std::string className_;
  std::map<std::string, runtime::Dynamic> saved_;
};

// The settings record `backend.ClientPrefs.data` with the fields the objects read.
class GameplaySettings {
 public:
  GameplaySettings() {
    if (backend::Records::classStatic("backend.ClientPrefs", "defaultData").isNull()) {
      runtime::Dynamic defaults = newRecord();
      if (!defaults.asObject()->hasField("noteSkin"))
        defaults.asObject()->setField("noteSkin", runtime::Dynamic("Default"));
      prefs_.set("defaultData", defaults);
    }
    set("antialiasing", runtime::Dynamic(true));
    set("middleScroll", runtime::Dynamic(false));
    set("downScroll", runtime::Dynamic(false));
    set("noteOffset", runtime::Dynamic(0));
    set("splashAlpha", runtime::Dynamic(0.6));
    set("hitsoundVolume", runtime::Dynamic(0));
    set("noteSkin", runtime::Dynamic("Default"));
    set("arrowRGB", lanes({{0xFFC24B99, 0xFFFFFFFF, 0xFF3C1F56},
                           {0xFF00FFFF, 0xFFFFFFFF, 0xFF1542B7},
                           {0xFF12FA05, 0xFFFFFFFF, 0xFF0A4447},
                           {0xFFF9393F, 0xFFFFFFFF, 0xFF651038}}));
    set("arrowRGBPixel", lanes({{0xFFE276FF, 0xFFFFF9FF, 0xFF60008D},
                                {0xFF3DCAFF, 0xFFF4FFFF, 0xFF003060},
                                {0xFF71E300, 0xFFF6FFE6, 0xFF003100},
                                {0xFFFF884E, 0xFFFFFAF5, 0xFF6C0000}}));
  }

  void set(const std::string& name, const runtime::Dynamic& value) { fields_.set(name, value); }

  // The settings class's own record when it is registered, else an open one.
  static runtime::Dynamic newRecord() {
    if (const auto* cls = runtime::Registry::instance().findClass("backend.SaveVariables"); cls && cls->canCreate())
      return cls->create({});
    return runtime::Dynamic(runtime::make<runtime::Anon>());
  }

  static runtime::Dynamic lanes(std::initializer_list<std::initializer_list<unsigned>> rows) {
    auto all = runtime::make<runtime::Array>();
    for (auto row : rows) {
      auto list = runtime::make<runtime::Array>();
      for (unsigned c : row) list->items.emplace_back(static_cast<int>(c));
      all->items.emplace_back(list);
    }
    return runtime::Dynamic(all);
  }

 private:
  NamedStatics prefs_{"backend.ClientPrefs"};
  FakeSettings fields_;
};

// A content folder with the gameplay fixture, the settings and an empty play state.
class GameplayFolder : public ContentFolder {
 protected:
  std::string fixture() const override { return "gameplay"; }
  void SetUp() override {
    ContentFolder::SetUp();
    backend::Paths::setCurrentLevel("shared");
    settings = std::make_unique<GameplaySettings>();
    backend::Conductor::safeZoneOffset = 166;
  }
  void TearDown() override {
    play.restore();
    settings.reset();
    ContentFolder::TearDown();
  }
  // A chart record with the given fields.
  static runtime::Dynamic chart(std::initializer_list<std::pair<const char*, runtime::Dynamic>> fields) {
    auto record = runtime::make<runtime::Anon>();
    for (auto& [k, v] : fields) record->setField(k, v);
    return runtime::Dynamic(record);
  }

  std::unique_ptr<GameplaySettings> settings;
  NamedStatics play{"states.PlayState"};
};

}  // namespace objects::testing
