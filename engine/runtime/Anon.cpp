#include "runtime/Anon.h"

#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/WorkBudget.h"

namespace runtime {

namespace {
constexpr size_t kIndexThreshold = 12;  // below this a linear scan is faster than hashing
}

Anon::Anon(std::vector<std::pair<String, Dynamic>> fields) : fields_(std::move(fields)) { rebuildIndex(); }

int Anon::indexOf(std::string_view name) const {
  if (!index_.empty()) {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
  }
  for (size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].first.view() == name) return static_cast<int>(i);
  return -1;
}

void Anon::rebuildIndex() {
  index_.clear();
  if (fields_.size() < kIndexThreshold) return;
  for (size_t i = 0; i < fields_.size(); ++i) index_[fields_[i].first.view()] = static_cast<int>(i);
}

const Dynamic* Anon::find(std::string_view name) const {
  int i = indexOf(name);
  return i < 0 ? nullptr : &fields_[i].second;
}

Dynamic Anon::getField(std::string_view name) {
  const Dynamic* v = find(name);
  return v ? *v : Dynamic();
}

void Anon::setField(std::string_view name, const Dynamic& value) {
  int i = indexOf(name);
  if (i >= 0) {
    fields_[i].second = value;
    return;
  }
  add(String(name), value);
}

void Anon::put(const String& name, const Dynamic& value) {
  int i = indexOf(name.view());
  if (i >= 0) {
    fields_[i].second = value;
    return;
  }
  add(name, value);
}

// The index is built once, when the record reaches the threshold, then grows with it: a
// record read field by field (a save of many thousand scores) is built in linear time.
// Its keys view the names' shared text, which stays where it is when the list grows.
void Anon::add(String name, const Dynamic& value) {
  // A script's new field: its place in the list and in the index.
  WorkBudget::charge(2 * sizeof(fields_[0]) + sizeof(void*) * 6);
  fields_.emplace_back(std::move(name), value);
  if (!index_.empty())
    index_.emplace(fields_.back().first.view(), static_cast<int>(fields_.size() - 1));
  else if (fields_.size() >= kIndexThreshold)
    rebuildIndex();
}

bool Anon::hasField(std::string_view name) const { return indexOf(name) >= 0; }

bool Anon::deleteField(std::string_view name) {
  int i = indexOf(name);
  if (i < 0) return false;
  fields_.erase(fields_.begin() + i);
  rebuildIndex();
  return true;
}

Dynamic Anon::callMethod(std::string_view name, Args args) {
  Dynamic f = getField(name);
  if (Function* fn = f.as<Function>()) return fn->call(args);
  throw ScriptError("Invalid call: " + std::string(name));
}

void Anon::fieldNames(std::vector<std::string>& out) const {
  for (auto& [k, v] : fields_) out.push_back(k.str());
}

std::string Anon::toString() const {
  if (fields_.empty()) return "{}";
  std::string out = "{ ";
  for (size_t i = 0; i < fields_.size(); ++i) {
    if (i) out += ", ";
    out += fields_[i].first.str();
    out += " : ";
    out += fields_[i].second.toString();
  }
  return out + " }";
}

const ClassInfo* Anon::classInfo() const { return nullptr; }

}  // namespace runtime
