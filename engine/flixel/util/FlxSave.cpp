#include "flixel/util/FlxSave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <nlohmann/json.hpp>

#include "lime/app/Application.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/JsonText.h"
#include "runtime/Trace.h"
#include "runtime/haxe/ds/IntMap.h"
#include "runtime/haxe/ds/StringMap.h"
#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/DiskQuota.h"
#include "runtime/sys/RegularFile.h"
#include "runtime/sys/Sandbox.h"

namespace flixel::util {

namespace fs = std::filesystem;
using runtime::Dynamic;

namespace {

// Saves that are bound now, flushed together at exit. Never destroyed: saves held by
// statics let go of it during static destruction, in no order we control.
std::unordered_set<FlxSave*>& openSaves() {
  static auto* saves = new std::unordered_set<FlxSave*>();
  return *saves;
}

// Set once the exit flush has run: saves destroyed after it (statics) need not write
// the same data again.
bool exitFlushDone = false;

std::vector<std::string>& reservedNames() {
  static auto* names = new std::vector<std::string>();
  return *names;
}

std::unordered_map<std::string, FlxSave::Rules>& rulesByName() {
  static auto* rules = new std::unordered_map<std::string, FlxSave::Rules>();
  return *rules;
}

int failedWriteCount = 0;
std::string& lastFailureReason() {
  static auto* line = new std::string();
  return *line;
}

void flushAtExit() {
  FlxSave::flushAll();
  exitFlushDone = true;
}

void registerExitFlush() {
  static std::once_flag once;
  // A quick exit (the display went away) writes them too.
  std::call_once(once, [] {
    std::atexit(&flushAtExit);
    std::at_quick_exit(&flushAtExit);
  });
}

// ---- Writing. Int and Float stay apart (a whole Float keeps ".0"), maps keep their key
// kind through a tagged object, and values that cannot be stored become null. A script
// may store any bytes; ill-formed UTF-8 would make the whole file unreadable next time,
// so the writer puts U+FFFD in its place.

using Json = nlohmann::ordered_json;

std::string validText(std::string_view raw) {
  std::string s;
  runtime::JsonText::appendValidUtf8(s, raw);
  return s;
}

// Adds a member to an object being built from a map's or a record's entries, whose keys
// differ: the ordered object's own insert looks for the key among all before it, which
// for a save of many thousand scores costs a scan per score. A key that lost bytes to
// U+FFFD may meet another one, and takes the insert that looks.
void addMember(Json& object, std::string_view rawKey, Json value, std::unordered_set<std::string>& repaired) {
  std::string key = validText(rawKey);
  if (key != rawKey || repaired.count(key)) {
    repaired.insert(key);
    object[key] = std::move(value);
    return;
  }
  object.get_ref<Json::object_t&>().emplace_back(std::move(key), std::move(value));
}

Json floatValue(double v) {
  if (std::isnan(v)) return Json{{"$float", "nan"}};
  if (std::isinf(v)) return Json{{"$float", v > 0 ? "inf" : "-inf"}};
  return Json(v);  // a whole Float keeps its ".0"
}

// Deeper data is cut off with null, well inside what the reader takes back.
constexpr int kMaxDepth = runtime::Json::maxDepth / 2;

Json jsonOf(const Dynamic& v, int depth);

Json mapValue(runtime::haxe::IMap& map, int depth) {
  const bool intKeys = dynamic_cast<runtime::haxe::ds::IntMap*>(&map) != nullptr;
  Json items = intKeys ? Json::array() : Json::object();
  std::unordered_set<std::string> repaired;
  for (const Dynamic& key : map.keyList()) {
    if (intKeys)
      items.push_back(Json::array({key.toInt(), jsonOf(map.get(key), depth + 1)}));
    else
      addMember(items, key.toString(), jsonOf(map.get(key), depth + 1), repaired);
  }
  return Json{{"$map", intKeys ? "int" : "string"}, {"items", std::move(items)}};
}

// Whether the value nests deeper than the writer stores, counted as the writer counts.
bool deeperThanStored(const Dynamic& v, int depth = 0) {
  if (depth > kMaxDepth) return !v.isNull();  // the writer stores null there
  runtime::Object* o = v.asObject();
  if (!o || v.as<runtime::Function>()) return false;
  if (auto* list = v.as<runtime::ArrayBase>()) {
    for (int i = 0; i < list->length(); ++i)
      if (deeperThanStored(list->at(i), depth + 1)) return true;
    return false;
  }
  if (auto* map = v.as<runtime::haxe::IMap>()) {
    for (const Dynamic& key : map->keyList())
      if (deeperThanStored(map->get(key), depth + 1)) return true;
    return false;
  }
  std::vector<std::string> names;
  o->fieldNames(names);
  for (const std::string& name : names)
    if (deeperThanStored(o->getField(name), depth + 1)) return true;
  return false;
}

Json jsonOf(const Dynamic& v, int depth) {
  if (depth > kMaxDepth) {
    runtime::trace("FlxSave: data nested too deep (a record holding itself?); stored as null");
    return nullptr;
  }
  switch (v.kind()) {
    case Dynamic::Kind::Null:
      return nullptr;
    case Dynamic::Kind::Bool:
      return v.asBool();
    case Dynamic::Kind::Int:
      return v.asInt();
    case Dynamic::Kind::Float:
      return floatValue(v.asFloat());
    case Dynamic::Kind::String:
      return validText(v.asString().view());
    case Dynamic::Kind::Object:
      break;
  }
  runtime::Object* o = v.asObject();
  if (auto* list = v.as<runtime::ArrayBase>()) {
    Json out = Json::array();
    for (int i = 0; i < list->length(); ++i) out.push_back(jsonOf(list->at(i), depth + 1));
    return out;
  }
  if (auto* map = v.as<runtime::haxe::IMap>()) {
    if (dynamic_cast<runtime::haxe::ds::IntMap*>(map) || dynamic_cast<runtime::haxe::ds::StringMap*>(map))
      return mapValue(*map, depth);
    runtime::trace("FlxSave: a map with object keys cannot be stored; stored as null");
    return nullptr;
  }
  if (v.as<runtime::Function>()) return nullptr;
  // Records and class instances: their fields, read back as a record.
  std::vector<std::string> names;
  o->fieldNames(names);
  Json out = Json::object();
  std::unordered_set<std::string> repaired;
  for (const std::string& name : names) {
    Dynamic field = o->getField(name);
    if (field.as<runtime::Function>()) continue;
    addMember(out, name, jsonOf(field, depth + 1), repaired);
  }
  return out;
}

// A save file holds one record; data that a script replaced with anything else is
// stored as an empty one.
std::string textOf(const Dynamic& data) {
  if (data.asObject() && !data.as<runtime::ArrayBase>()) return jsonOf(data, 0).dump();
  return "{}";
}

// ---- Reading: the JSON reader gives records and lists; tagged records become maps and
// non-finite numbers again.

Dynamic revive(const Dynamic& v) {
  if (auto* list = v.as<runtime::ArrayBase>()) {
    for (int i = 0; i < list->length(); ++i) list->setAt(i, revive(list->at(i)));
    return v;
  }
  auto* rec = v.as<runtime::Anon>();
  if (!rec) return v;
  if (rec->size() == 1) {
    if (const Dynamic* f = rec->find("$float"); f && f->isString()) {
      std::string_view s = f->asString().view();
      if (s == "nan") return Dynamic(std::nan(""));
      if (s == "inf") return Dynamic(HUGE_VAL);
      if (s == "-inf") return Dynamic(-HUGE_VAL);
    }
  }
  if (rec->size() == 2) {
    const Dynamic* kind = rec->find("$map");
    const Dynamic* items = rec->find("items");
    if (kind && items && kind->isString()) {
      if (kind->asString().view() == "int" && items->as<runtime::ArrayBase>()) {
        auto map = runtime::make<runtime::haxe::ds::IntMap>();
        auto* pairs = items->as<runtime::ArrayBase>();
        for (int i = 0; i < pairs->length(); ++i) {
          auto* pair = pairs->at(i).as<runtime::ArrayBase>();
          if (pair && pair->length() == 2 && pair->at(0).isNumber()) map->set(pair->at(0), revive(pair->at(1)));
        }
        return Dynamic(map);
      }
      if (kind->asString().view() == "string" && items->as<runtime::Anon>()) {
        auto map = runtime::make<runtime::haxe::ds::StringMap>();
        for (const auto& [key, value] : items->as<runtime::Anon>()->entries()) map->set(Dynamic(key), revive(value));
        return Dynamic(map);
      }
    }
  }
  std::vector<std::string> names;
  rec->fieldNames(names);
  for (const std::string& name : names) rec->setField(name, revive(rec->getField(name)));
  return v;
}

enum class SaveFile { Missing, NotRegular, Read };

// The save file's text, opened once. Only a regular file is read: a pipe would block
// the game until something wrote to it, a device could be endless. The player's data
// folder lies outside the game folder; a script reaches its saves (and a script call
// the game's settings) only through here, so the file is the game's own while it opens.
SaveFile readSaveFile(const std::string& file, std::string& text, std::string& why) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return SaveFile::Missing;
  const runtime::sys::Sandbox::GameOwned own(file);
  runtime::sys::RegularFile in(file);
  std::optional<std::string> read = in.readAll(runtime::sys::RegularFile::kMediaLimit);
  if (!read) {
    why = in.error().empty() ? "cannot open " + file : in.error();
    return SaveFile::NotRegular;
  }
  text = std::move(*read);
  return SaveFile::Read;
}

// Deeper data is refused whole: written back it would be cut short.
Dynamic parseSave(const std::string& text, const std::string& file, std::string& reason) {
  try {
    Dynamic read = runtime::Json::parse(text, file);
    if (!read.as<runtime::Anon>()) {
      reason = "not a record of values";
      return Dynamic();
    }
    Dynamic revived = revive(read);
    if (!deeperThanStored(revived)) return revived;
    reason = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
  } catch (const runtime::JsonError& e) {
    reason = e.what();
  }
  return Dynamic();
}

// What the file holds now as a record (null when nothing readable is there), and what
// this copy last read or wrote there. A file no other copy wrote since holds that text
// byte for byte: it is parsed once and stands for both, so a big save costs one read
// per flush.
struct ReadBack {
  Dynamic onDisk, synced;
};

ReadBack readBack(const std::string& file, const std::string& syncedText) {
  ReadBack out;
  std::string text, why;
  const bool readable = readSaveFile(file, text, why) == SaveFile::Read;
  if (readable) out.onDisk = parseSave(text, file, why);
  if (!syncedText.empty()) out.synced = readable && text == syncedText ? out.onDisk : parseSave(syncedText, file, why);
  return out;
}

// "<file>.bad", or the next free "<file>.bad.<n>": every damaged copy is kept.
std::string nextBadName(const std::string& file) {
  std::string bad = file + ".bad";
  std::error_code ec;
  for (int n = 1; fs::exists(fs::symlink_status(bad, ec)); ++n) bad = file + ".bad." + std::to_string(n);
  return bad;
}

// Holds the lock beside a save while it is read back and written; -1 without one. A copy
// of the game that keeps it for long is not waited for without end.
int lockBeside(const std::string& file) {
  const std::string path = file + ".lock";
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    runtime::trace("FlxSave: could not open the lock " + path + ": " + std::strerror(errno) + "; writing without it");
    return -1;
  }
  for (int tries = 0; tries < 200; ++tries) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (errno != EWOULDBLOCK && errno != EINTR) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  runtime::trace("FlxSave: could not lock " + path + "; writing without it");
  ::close(fd);
  return -1;
}

void unlock(int fd) {
  if (fd >= 0) ::close(fd);  // closing lets go of the lock
}

// A path below the user data folder, one cleaned segment at a time; false when it is
// absolute or climbs out with "..".
bool cleanPath(const std::string& raw, std::string& out) {
  out.clear();
  if (!raw.empty() && (raw[0] == '/' || raw[0] == '\\' || raw[0] == '~')) return false;
  size_t from = 0;
  while (from <= raw.size()) {
    size_t slash = raw.find_first_of("/\\", from);
    if (slash == std::string::npos) slash = raw.size();
    std::string part = raw.substr(from, slash - from);
    from = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    if (part.size() >= 2 && part[1] == ':') return false;  // a drive letter
    if (!out.empty()) out += '/';
    out += FlxSave::validate(part);
  }
  return true;
}

// The build meta's folder for saves: company, "/", the file name in save-name form.
std::string defaultPath() {
  auto* app = lime::app::Application::current();
  if (!app) return {};
  std::string company = app->metaValue("company"), file = FlxSave::validate(app->metaValue("file"));
  if (company.empty()) return file;
  return file.empty() ? company : company + "/" + file;
}

}  // namespace

FlxSave::FlxSave() : data(runtime::make<runtime::Anon>()) {}

FlxSave::~FlxSave() {
  // What a bound save holds is written at the latest when the game ends; a save let go
  // of earlier (a script's save when its song ends, a static at exit) writes it now.
  if (bound_ && !exitFlushDone) flush();
  openSaves().erase(this);
}

std::string FlxSave::validate(const std::string& name) {
  static constexpr std::string_view invalid = " ~%&\\;:\"',<>?#";
  std::string out = name;
  for (char& c : out)
    if (invalid.find(c) != std::string_view::npos) c = '-';
  return out;
}

namespace {
std::string userDataFolderFromEnvironment() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG base-directory rules say a relative value is invalid and to be ignored.
  if (xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share";
}
std::string& userDataRoot() {
  static std::string root = userDataFolderFromEnvironment();
  return root;
}
// Taken when the library loads, before any script runs.
const std::string& kUserDataAtStart = userDataRoot();
}  // namespace

std::string FlxSave::userDataFolder() { return userDataRoot(); }

void FlxSave::readUserDataFolder() { userDataRoot() = userDataFolderFromEnvironment(); }

bool FlxSave::bind(const std::string& rawName, const std::string& rawPath) {
  if (bound_) flush();  // the previous binding keeps what was set in it
  destroy();
  std::string name = validate(rawName);
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    runtime::trace("FlxSave: refused the save name \"" + rawName + "\"");
    return false;
  }
  std::string folder;
  if (!cleanPath(rawPath.empty() ? defaultPath() : rawPath, folder)) {
    runtime::trace("FlxSave: refused the save path \"" + rawPath + "\" (absolute or leaving the save folder)");
    return false;
  }
  name_ = name;
  path_ = folder;
  fs::path file = fs::path(userDataFolder());
  if (!folder.empty()) file /= folder;
  file /= name + ".json";
  file_ = file.string();
  bound_ = true;
  // A save cut short by a kill leaves its temporary file behind; clear those here.
  runtime::sys::AtomicFile::removeStale(file.parent_path());
  registerExitFlush();
  openSaves().insert(this);
  auto rules = rulesByName().find(name);
  rules_ = rules == rulesByName().end() ? Rules() : rules->second;
  load();
  return true;
}

void FlxSave::load() {
  data = Dynamic(runtime::make<runtime::Anon>());
  synced_.clear();
  std::string text, reason;
  switch (readSaveFile(file_, text, reason)) {
    case SaveFile::Missing:
      return;  // nothing saved yet
    case SaveFile::NotRegular:
      runtime::trace("FlxSave: " + reason + "; the save starts empty and is never read through that name");
      return;
    case SaveFile::Read:
      break;
  }
  Dynamic read = parseSave(text, file_, reason);
  if (!read.isNull()) {
    data = read;
    synced_ = text;
    return;
  }
  // Keep the unreadable file for whoever wants to look at it; the game goes on empty.
  const std::string bad = nextBadName(file_);
  std::error_code ec;
  fs::rename(file_, bad, ec);
  runtime::trace("FlxSave: " + file_ + " could not be read (" + reason + "); moved aside to " + bad +
                 (ec ? " failed: " + ec.message() : std::string()) + "; starting empty");
}

void FlxSave::keepCopyAside(const std::string& reason) const {
  std::string text, why;
  if (!bound_ || readSaveFile(file_, text, why) != SaveFile::Read) return;
  const std::string bad = nextBadName(file_);
  std::string error;
  const bool kept = runtime::sys::AtomicFile::write(bad, text, error);
  runtime::trace("FlxSave: " + file_ + ": " + reason + "; " +
                 (kept ? "a copy of the file is kept as " + bad : "keeping a copy as " + bad + " failed: " + error));
}

bool FlxSave::isEmpty() const {
  runtime::Object* o = data.asObject();
  if (!o) return true;
  std::vector<std::string> names;
  o->fieldNames(names);
  return names.empty();
}

bool FlxSave::flush() {
  if (!bound_) {
    runtime::trace("FlxSave: flush of a save that is not bound");
    return false;
  }
  if (!rules_) return write(textOf(data));
  const int lock = lockBeside(file_);
  const ReadBack sides = readBack(file_, synced_);
  data = rules_(data, sides.onDisk, sides.synced);
  const bool ok = write(textOf(data));
  unlock(lock);
  return ok;
}

bool FlxSave::write(const std::string& text) {
  std::string error;
  std::int64_t growth = 0;
  if (byScript_) {
    std::error_code ec;
    const auto old = fs::is_regular_file(fs::symlink_status(file_, ec)) ? fs::file_size(file_, ec) : 0;
    growth = static_cast<std::int64_t>(text.size()) - static_cast<std::int64_t>(ec ? 0 : old);
    if (!runtime::sys::DiskQuota::take(quotaOwner_, growth, file_, error)) return false;
  }
  if (!runtime::sys::AtomicFile::write(file_, text, error)) {
    ++failedWriteCount;
    lastFailureReason() = error;
    runtime::trace("FlxSave: could not write " + file_ + ": " + error);
    if (byScript_) runtime::sys::DiskQuota::take(quotaOwner_, -growth, file_, error);
    return false;
  }
  synced_ = text;
  return true;
}

int FlxSave::failedWrites() { return failedWriteCount; }

const std::string& FlxSave::lastFailure() { return lastFailureReason(); }

void FlxSave::setRules(std::string_view name, Rules rules) {
  reserveName(name);
  rulesByName()[std::string(name)] = std::move(rules);
}

bool FlxSave::erase() {
  if (!bound_) return false;
  data = Dynamic(runtime::make<runtime::Anon>());
  std::error_code ec;
  fs::remove(file_, ec);
  if (ec) {
    runtime::trace("FlxSave: could not delete " + file_ + ": " + ec.message());
    return false;
  }
  return true;
}

bool FlxSave::close() {
  if (!bound_) return false;
  bool ok = flush();
  destroy();
  return ok;
}

bool FlxSave::scriptNameAllowed(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.front() == '~') return false;
  if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
  // The file name is the cleaned name: "bopkin " would be "bopkin-", not the game's. A
  // folder named like a reserved save's file ("bopkin.json", its ".bad" copy) would
  // stand in that file's place.
  const std::string cleaned = validate(std::string(name));
  for (const std::string& own : reservedNames())
    if (cleaned == own || (cleaned.starts_with(own) && cleaned[own.size()] == '.')) return false;
  return true;
}

void FlxSave::reserveName(std::string_view name) {
  auto& names = reservedNames();
  if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
}

bool FlxSave::bindForScript(const std::string& name, const std::string& folder) {
  if (!scriptNameAllowed(name) || !scriptNameAllowed(folder)) {
    if (bound_) flush();
    destroy();
    runtime::trace("FlxSave: refused the script save \"" + name + "\" in \"" + folder + "\"");
    return false;
  }
  const std::string root = defaultPath();
  if (!bind(name, root.empty() ? folder : root + "/" + folder)) return false;
  byScript_ = true;
  // What the save holds already is the mod's too.
  quotaOwner_ = runtime::sys::DiskQuota::owner();
  runtime::sys::DiskQuota::adopt(quotaOwner_, file_);
  return true;
}

void FlxSave::destroy() {
  if (bound_) openSaves().erase(this);
  bound_ = false;
  byScript_ = false;
  name_.clear();
  path_.clear();
  file_.clear();
  rules_ = Rules();
  synced_.clear();
}

void FlxSave::flushAll() {
  // Copied first, and each checked again: a flush traces, and whatever hears the trace
  // may close saves.
  std::vector<FlxSave*> saves(openSaves().begin(), openSaves().end());
  for (FlxSave* s : saves)
    if (openSaves().count(s)) s->flush();
}

}  // namespace flixel::util

namespace {
// A save the game bound itself is not a script's to move, empty or let go of.
bool scriptMayChange(flixel::util::FlxSave& s, const char* what) {
  if (!s.isBound() || s.boundByScript()) return true;
  runtime::trace(std::string("FlxSave: ") + what + " refused: \"" + s.name() + "\" is one of the game's saves");
  return false;
}
}  // namespace

VORTA_REGISTER(flixel::util::FlxSave, "flixel.util.FlxSave", runtime::Object) {
  using flixel::util::FlxSave;
  using runtime::Dynamic;
  // What scripts see: bind keeps to the scripts' own save folder, and a save the game
  // bound cannot be rebound, erased or closed from a script.
  b.ctor<>()
      .prop("data", [](FlxSave& s) { return s.data; },
            [](FlxSave& s, const Dynamic& data) {
              // The game's saves hold what the game keeps (its settings, the scores): a
              // script may change what is in them, not put another record in their place.
              if (scriptMayChange(s, "replacing the data")) s.data = data;
            })
      .prop("name", [](FlxSave& s) { return s.isBound() ? Dynamic(s.name()) : Dynamic(); })
      .prop("path", [](FlxSave& s) { return s.isBound() ? Dynamic(s.path()) : Dynamic(); })
      .prop("isBound", &FlxSave::isBound)
      .prop("isEmpty", &FlxSave::isEmpty)
      .method("bind",
              [](FlxSave& s, const Dynamic& name, const Dynamic& folder) {
                if (!scriptMayChange(s, "bind")) return false;
                return s.bindForScript(name.isNull() ? std::string() : name.toString(),
                                       folder.isNull() ? std::string(FlxSave::kScriptFolder) : folder.toString());
              })
      .method("flush", &FlxSave::flush)
      .method("erase", [](FlxSave& s) { return scriptMayChange(s, "erase") && s.erase(); })
      .method("close", [](FlxSave& s) { return scriptMayChange(s, "close") && s.close(); })
      .method("destroy",
              [](FlxSave& s) {
                if (scriptMayChange(s, "destroy")) s.destroy();
              })
      .staticMethod("validate", [](const std::string& s) { return FlxSave::validate(s); });
}
