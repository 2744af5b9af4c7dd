#include "runtime/StrictJsonReader.h"

#include <nlohmann/json.hpp>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/Json.h"
#include "runtime/JsonText.h"

namespace runtime {

Dynamic StrictJsonReader::read(std::string_view text, std::string_view fileName) {
  StrictJsonReader reader(text, fileName);
  // nlohmann-json takes a zero byte for the end of the input, which would accept
  // "[1]\0anything". No zero byte is valid JSON, so the text ends there and anything
  // from it on is refused.
  const size_t zero = text.find('\0');
  std::string_view upToZero = text.substr(0, zero);
  bool ok = nlohmann::json::sax_parse(upToZero.begin(), upToZero.end(), &reader, nlohmann::json::input_format_t::json,
                                      /*strict=*/true, /*ignore_comments=*/false);
  if (!ok) throw JsonText::error(text, reader.errorOffset_, fileName, reader.error_);
  if (zero != std::string_view::npos)
    throw JsonText::error(text, zero, fileName, "syntax error - unexpected character U+0000 after the value");
  return std::move(reader.root_);
}

bool StrictJsonReader::add(Dynamic value) {
  if (stack_.empty()) {
    root_ = std::move(value);
  } else if (Open& top = stack_.back(); top.list) {
    top.list->items.push_back(std::move(value));
  } else {
    top.record->setField(top.key, value);
  }
  return true;
}

bool StrictJsonReader::open(Dynamic container, Array* list, Anon* record) {
  if (stack_.size() >= static_cast<size_t>(Json::maxDepth)) {
    error_ = "Nesting too deep";
    errorOffset_ = offsetOfTooDeep();
    return false;
  }
  add(container);
  stack_.push_back(Open{std::move(container), list, record, {}});
  return true;
}

// The parser does not say where a bracket is, so find the first one past the limit.
// The text up to it has already passed the grammar check.
size_t StrictJsonReader::offsetOfTooDeep() const {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text_.size(); ++i) {
    char c = text_[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > Json::maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text_.size();
}

bool StrictJsonReader::null() { return add(Dynamic()); }
bool StrictJsonReader::boolean(bool value) { return add(Dynamic(value)); }
bool StrictJsonReader::number_integer(int64_t value) { return add(Dynamic(value)); }
bool StrictJsonReader::number_unsigned(uint64_t value) {
  if (value <= static_cast<uint64_t>(INT32_MAX)) return add(Dynamic(static_cast<int>(value)));
  return add(Dynamic(static_cast<double>(value)));
}
bool StrictJsonReader::number_float(double value, const std::string&) { return add(Dynamic(value)); }
bool StrictJsonReader::string(std::string& value) { return add(Dynamic(String(std::move(value)))); }

bool StrictJsonReader::start_object(size_t) {
  auto record = make<Anon>();
  Anon* raw = record.get();
  return open(Dynamic(record), nullptr, raw);
}

bool StrictJsonReader::key(std::string& name) {
  stack_.back().key = std::move(name);
  return true;
}

bool StrictJsonReader::start_array(size_t) {
  auto list = make<Array>();
  Array* raw = list.get();
  return open(Dynamic(list), raw, nullptr);
}

bool StrictJsonReader::end_object() {
  stack_.pop_back();
  return true;
}

bool StrictJsonReader::end_array() {
  stack_.pop_back();
  return true;
}

bool StrictJsonReader::fail(size_t position, std::string_view what) {
  // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1,
  // column 4: syntax error ..."; keep only the reason, the line is ours to add.
  if (size_t close = what.find("] "); close != std::string_view::npos) what.remove_prefix(close + 2);
  if (what.starts_with("parse error")) {
    if (size_t colon = what.find(": "); colon != std::string_view::npos) what.remove_prefix(colon + 2);
  }
  error_ = std::string(what);
  // `position` counts the characters read, the offending one included.
  errorOffset_ = position > 0 ? position - 1 : 0;
  return false;
}

}  // namespace runtime
