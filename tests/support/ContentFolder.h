#pragma once
// Runs a content test inside a fresh copy of a fixture tree from tests/fixtures/ (the
// game reads "assets/", "mods/" and "modsList.txt" relative to the working folder),
// with the game's statics reset and the trace lines collected.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backend/Achievements.h"
#include "backend/ClientPrefs.h"
#include "backend/Conductor.h"
#include "backend/Difficulty.h"
#include "backend/GameSave.h"
#include "backend/Highscore.h"
#include "backend/Mods.h"
#include "backend/NoteTypesConfig.h"
#include "backend/Paths.h"
#include "backend/Records.h"
#include "backend/StageData.h"
#include "backend/WeekData.h"
#include "runtime/Anon.h"
#include "runtime/Function.h"
#include "runtime/Registry.h"
#include "runtime/ScriptError.h"
#include "runtime/Resettables.h"
#include "runtime/Trace.h"

class ContentFolder : public ::testing::Test {
 protected:
  // The fixture tree to copy; "" starts from an empty folder.
  virtual std::string fixture() const { return "content"; }

  void SetUp() override {
    namespace fs = std::filesystem;
    previous_ = fs::current_path();
    root_ = fs::temp_directory_path() / ("vorta-content-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    if (!fixture().empty())
      fs::copy(fs::path(VORTA_SOURCE_DIR) / "tests" / "fixtures" / fixture(), root_, fs::copy_options::recursive);
    fs::current_path(root_);
    resetContentState();
    runtime::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
  }

  void TearDown() override {
    runtime::setTraceSink({});
    resetContentState();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }

  // Every static of the game back as a fresh launch finds it.
  static void resetContentState() { runtime::Resettables::resetAll(); }

  static void write(const std::string& path, std::string_view text) {
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // True when some trace line holds every one of the parts.
  bool traced(std::initializer_list<std::string_view> parts) const {
    for (const auto& line : traces) {
      bool all = true;
      for (auto part : parts) all = all && line.find(part) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  std::vector<std::string> traces;

 private:
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

// An engine save as the score holders see it: a "data" object and a "flush" that counts.
class FakeSave {
 public:
  FakeSave() : previous_(backend::GameSave::find) {
    save_ = runtime::make<runtime::Anon>();
    data = runtime::make<runtime::Anon>();
    save_->setField("data", runtime::Dynamic(data));
    save_->setField("flush", runtime::Dynamic(runtime::makeFunction([this](runtime::Args) {
                      ++flushes;
                      return runtime::Dynamic();
                    })));
    runtime::Dynamic save(save_);
    backend::GameSave::find = [save] { return save; };
  }
  ~FakeSave() { backend::GameSave::find = previous_; }

  runtime::Ref<runtime::Anon> data;
  int flushes = 0;

 private:
  runtime::Ref<runtime::Anon> save_;
  std::function<runtime::Dynamic()> previous_;
};

// Writes a static of the settings class by name. A script may not empty the settings'
// records, so the none a test found there goes back past that route.
inline void putSettingsStatic(const runtime::Member& member, const runtime::Dynamic& value) {
  try {
    member.set(nullptr, value);
  } catch (const runtime::ScriptError&) {
    if (!value.isNull()) throw;
    if (member.name == "data")
      backend::ClientPrefs::data = nullptr;
    else if (member.name == "defaultData")
      backend::ClientPrefs::defaultData = nullptr;
    else
      throw;
  }
}

// The live settings record (backend.ClientPrefs.data, found by name) for one test: the
// real one when the settings class is registered, else a stand-in. Fields written
// through `use` or `set` get their old values back, and the record itself is put back,
// when this goes.
class FakeSettings {
 public:
  FakeSettings() {
    auto* cls = runtime::Registry::instance().declareClass("backend.ClientPrefs", nullptr);
    if (cls->findStatic("data") && !installed()) {
      real_ = true;
      original_ = backend::Records::classStatic("backend.ClientPrefs", "data");
      return;
    }
    if (!installed()) {
      runtime::Member data;
      data.name = "data";
      data.get = [](runtime::Object*) { return current(); };
      data.set = [](runtime::Object*, const runtime::Dynamic& v) { current() = v; };
      cls->addStatic(std::move(data));
      installed() = true;
    }
  }
  ~FakeSettings() {
    if (!real_) {
      current() = runtime::Dynamic();
      return;
    }
    setData(original_);
    if (runtime::Object* record = written_.asObject())
      for (auto& [name, value] : saved_) record->setField(name, value);
  }
  // Takes the record as the settings (stand-in), or copies its fields into the real one.
  bool use(const runtime::Dynamic& record) {
    if (!real_) {
      current() = record;
      return true;
    }
    auto* fields = record.as<runtime::Anon>();
    if (!fields) return false;
    for (const auto& [name, value] : fields->entries()) set(name.str(), value);
    return true;
  }
  void set(const std::string& name, const runtime::Dynamic& value) {
    runtime::Dynamic live = backend::Records::classStatic("backend.ClientPrefs", "data");
    if (live.isNull()) {
      live = real_ ? runtime::Registry::instance().findClass("backend.SaveVariables")->create({})
                   : runtime::Dynamic(runtime::make<runtime::Anon>());
      setData(live);
    }
    runtime::Object* record = live.asObject();
    if (real_ && live.asObject() != written_.asObject()) {
      saved_.clear();
      written_ = live;
    }
    if (!saved_.count(name)) saved_[name] = record->hasField(name) ? record->getField(name) : runtime::Dynamic();
    record->setField(name, value);
  }
  bool real() const { return real_; }

 private:
  static void setData(const runtime::Dynamic& record) {
    putSettingsStatic(*runtime::Registry::instance().declareClass("backend.ClientPrefs", nullptr)->findStatic("data"),
                      record);
  }
  static runtime::Dynamic& current() {
    static runtime::Dynamic record;
    return record;
  }
  static bool& installed() {
    static bool done = false;
    return done;
  }
  bool real_ = false;
  runtime::Dynamic original_;
  runtime::Dynamic written_;
  std::map<std::string, runtime::Dynamic> saved_;
};

// The engine side of the graphic and sound caches, recorded: bitmaps and sounds are
// records naming their file, graphics record their flags and whether they were destroyed.
class FakeAssetEngine {
 public:
  using Dynamic = runtime::Dynamic;
  FakeAssetEngine() : previous_(backend::Paths::engine) {
    auto& e = backend::Paths::engine;
    e.bitmapFromFile = [this](const std::string& file) { return bitmap("file", file); };
    e.registryBitmap = [this](const std::string& id) { return bitmap("registry", id); };
    e.moveToGpu = [](const Dynamic& b) {
      b.asObject()->setField("pixels", Dynamic(false));
      return b;
    };
    e.holdFileBytes = [](const Dynamic& b) { b.asObject()->setField("fileBytes", Dynamic(true)); };
    e.makeGraphic = [this](const Dynamic& b, const std::string& key) {
      auto g = runtime::make<runtime::Anon>();
      g->setField("key", Dynamic(key));
      g->setField("bitmap", b);
      g->setField("persist", Dynamic(false));
      g->setField("destroyOnNoUse", Dynamic(true));
      g->setField("destroyed", Dynamic(false));
      runtime::Anon* self = g.get();
      g->setField("destroy", Dynamic(runtime::makeFunction([self](runtime::Args) {
                    self->setField("destroyed", Dynamic(true));
                    return Dynamic();
                  })));
      bitmapCache[key] = Dynamic(g);
      return Dynamic(g);
    };
    e.bitmapCacheKeys = [this] {
      std::vector<std::string> keys;
      for (auto& [k, v] : bitmapCache) keys.push_back(k);
      return keys;
    };
    e.bitmapCacheGet = [this](const std::string& key) {
      auto it = bitmapCache.find(key);
      return it == bitmapCache.end() ? Dynamic() : it->second;
    };
    e.bitmapCacheRemove = [this](const std::string& key) { bitmapCache.erase(key); };
    e.registryRemoveBitmap = [this](const std::string& id) { calls.push_back("registry remove " + id); };
    e.registryClear = [this](const std::string& prefix) { calls.push_back("registry clear " + prefix); };
    e.lowLevelClear = [this](const std::string& prefix) { calls.push_back("low-level clear " + prefix); };
    e.soundFromFile = [this](const std::string& path) {
      ++soundLoads;
      auto s = runtime::make<runtime::Anon>();
      s->setField("path", Dynamic(path));
      return Dynamic(s);
    };
    e.sparrowFrames = [this](const Dynamic& g, const std::string& list) { return frames("sparrow", g, list); };
    e.packerFrames = [this](const Dynamic& g, const std::string& list) { return frames("packer", g, list); };
    e.randomInt = [this](int min, int max) {
      randomCalls.emplace_back(min, max);
      return nextRandom;
    };
    e.playSound = [this](const Dynamic& sound, double volume) { played.emplace_back(sound, volume); };
    e.collectGarbage = [this] { calls.push_back("gc"); };
  }
  ~FakeAssetEngine() { backend::Paths::engine = previous_; }

  // A graphic that some other code put into the engine's bitmap cache.
  Dynamic addForeignGraphic(const std::string& key) { return backend::Paths::engine.makeGraphic(Dynamic(), key); }
  static bool destroyed(const Dynamic& graphic) { return graphic.get("destroyed").truthy(); }

  std::map<std::string, Dynamic> bitmapCache;
  std::vector<std::string> calls;
  std::vector<std::pair<Dynamic, double>> played;
  std::vector<std::pair<int, int>> randomCalls;
  int soundLoads = 0;
  int nextRandom = 2;

 private:
  Dynamic bitmap(const char* source, const std::string& where) {
    auto b = runtime::make<runtime::Anon>();
    b->setField("source", Dynamic(std::string(source)));
    b->setField("from", Dynamic(where));
    b->setField("pixels", Dynamic(true));
    return Dynamic(b);
  }
  Dynamic frames(const char* kind, const Dynamic& graphic, const std::string& list) {
    auto f = runtime::make<runtime::Anon>();
    f->setField("kind", Dynamic(std::string(kind)));
    f->setField("graphic", graphic);
    f->setField("list", Dynamic(list));
    return Dynamic(f);
  }
  backend::Paths::Engine previous_;
};

// The same, starting from an empty folder.
class EmptyFolder : public ContentFolder {
 protected:
  std::string fixture() const override { return ""; }
};
