#include "hscriptBase/Names.h"

#include <deque>
#include <mutex>
#include <unordered_map>

namespace hscriptBase {

namespace {

struct Table {
  std::mutex lock;
  std::deque<std::pair<std::string, runtime::String>> entries;
  std::unordered_map<std::string_view, Symbol> index;
};

Table& table() {
  static Table* t = new Table();  // lives until exit; ids are never reused
  return *t;
}

}  // namespace

Symbol Names::intern(std::string_view text) {
  Table& t = table();
  std::lock_guard<std::mutex> g(t.lock);
  auto it = t.index.find(text);
  if (it != t.index.end()) return it->second;
  t.entries.emplace_back(std::string(text), runtime::String(text));
  auto id = Symbol(t.entries.size() - 1);
  t.index.emplace(std::string_view(t.entries.back().first), id);
  return id;
}

// Reads take no lock: entries never move, and a symbol is only known to code that
// interned it first (scripts run on the main thread).
const std::string& Names::text(Symbol s) { return table().entries[std::size_t(s)].first; }

const runtime::String& Names::string(Symbol s) { return table().entries[std::size_t(s)].second; }

}  // namespace hscriptBase
