/*
 * Reads a data file as text, lines or a JSON record, and turns a failure into an empty result plus
 * a short problem string. readText does the disk work and parseRecord judges the JSON. text() and
 * record() pass a problem on to the damaged-file trace, while readRecord hands it back to its
 * caller. tellOnce compares a problem with the last one told for that path, kept in a map that a
 * runtime::Resettables callback clears.
 */
#include "backend/ContentFile.h"

#include <functional>
#include <map>

#include "backend/CoolUtil.h"
#include "backend/GameFiles.h"
#include "backend/Records.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/Resettables.h"
#include "runtime/String.h"
#include "runtime/Trace.h"

namespace backend {

using runtime::Dynamic;

namespace {
// The file's text, or what is wrong with it in `problem`. Nothing and no problem when
// there is no such file, or when it cannot be read (the file reader tells that).
std::optional<std::string> readText(std::string_view path, bool emptyIsDamage, std::string& problem) {
  problem.clear();
  if (!GameFiles::exists(path)) return std::nullopt;
  std::optional<std::string> text = GameFiles::tryReadText(path);
  if (!text) return std::nullopt;
  if (CoolUtil::trimmed(*text).empty()) {
    // A blank file that may be empty leaves `problem` empty too, so the caller sees the same as
    // for a missing file.
    if (emptyIsDamage) problem = "empty";
  } else if (ContentFile::notText(*text)) {
    problem = "not text (it holds binary bytes)";
  } else {
    return text;
  }
  return std::nullopt;
}
}  // namespace

std::optional<std::string> ContentFile::text(std::string_view path, bool emptyIsDamage) {
  std::string problem;
  std::optional<std::string> text = readText(path, emptyIsDamage, problem);
  if (!problem.empty()) runtime::traceDamagedFile(path, problem);
  return text;
}

std::vector<std::string> ContentFile::lines(std::string_view path, bool emptyIsDamage) {
  std::optional<std::string> content = text(path, emptyIsDamage);
  return content ? CoolUtil::listFromString(*content) : std::vector<std::string>();
}

std::string ContentFile::parseRecord(std::string_view text, std::string_view key, Dynamic& out) {
  // Cleared first, so that every refusal below leaves the caller a null record and no leftover
  // from an earlier read.
  out = Dynamic();
  if (CoolUtil::trimmed(text).empty()) return "empty";
  Dynamic value;
  try {
    // The line names the file already; the reader's message then says "JSON Data".
    value = runtime::Json::parseLenient(text);
  } catch (const std::exception& e) {
    return std::string(kNotJson) + e.what();
  }
  // A list is ruled out separately, because isObject() alone does not tell it from a record.
  const bool isRecord = value.isObject() && !value.as<runtime::ArrayBase>();
  if (key.empty()) {
    if (!isRecord) return "expected an object, got " + kindOf(value);
  } else {
    // With key "song", {"events": 5} ends as "an object without it" and {"song": "x"} as "\"song\"
    // as a text".
    const Dynamic inner = isRecord ? Records::get(value, key) : Dynamic();
    if (!inner.isObject() || inner.as<runtime::ArrayBase>()) {
      const std::string got = !isRecord        ? kindOf(value)
                              : inner.isNull() ? "an object without it"
                                               : "\"" + std::string(key) + "\" as " + kindOf(inner);
      return "expected an object with \"" + std::string(key) + "\" (an object), got " + got;
    }
  }
  // The whole record goes out, not the object under `key`: the caller still has to fetch that
  // itself.
  out = value;
  return {};
}

std::string ContentFile::readRecord(std::string_view path, std::string_view key, Dynamic& out) {
  out = Dynamic();
  std::string problem;
  std::optional<std::string> content = readText(path, true, problem);
  // A missing file returns "" with `out` null, so an empty problem alone does not mean that a
  // record was read.
  return content ? parseRecord(*content, key, out) : problem;
}

Dynamic ContentFile::record(std::string_view path, std::string_view key) {
  Dynamic out;
  const std::string problem = readRecord(path, key, out);
  if (!problem.empty()) runtime::traceDamagedFile(path, problem);
  return out;
}

bool ContentFile::notText(std::string_view text) {
  // The zero byte needs its own search, since it is valid UTF-8.
  return text.find('\0') != std::string_view::npos || !runtime::utf8::valid(text);
}

namespace {
// What each damaged file was last told to have.
std::map<std::string, std::string, std::less<>>& told() {
  // Built on first use and not deleted, so calls during static setup or teardown still find a live
  // map.
  static auto* problems = new std::map<std::string, std::string, std::less<>>();
  return *problems;
}
// A fresh launch has told nothing yet.
[[maybe_unused]] const bool kFreshLaunch = runtime::Resettables::add([] { told().clear(); });
}  // namespace

void ContentFile::tellOnce(std::string_view path, std::string_view problem) {
  auto it = told().find(path);
  if (problem.empty()) {
    // Forgetting the fault lets it be told again later: "empty", then "", then "empty" gives two
    // lines.
    if (it != told().end()) told().erase(it);
    return;
  }
  if (it != told().end() && it->second == problem) return;
  told()[std::string(path)] = std::string(problem);
  runtime::traceDamagedFile(path, problem);
}

std::string ContentFile::kindOf(const Dynamic& value) {
  if (value.isNull()) return "null";
  if (value.isBool()) return "true or false";
  if (value.isNumber()) return "a number";
  if (value.isString()) return "a text";
  // Has to come before the fallback, or a list would be called "an object".
  if (value.as<runtime::ArrayBase>()) return "a list";
  return "an object";
}

}  // namespace backend
