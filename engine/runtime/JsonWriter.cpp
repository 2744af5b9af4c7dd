/*
 * Turns a Dynamic tree into JSON text by recursive descent, appending to one string. Scalars are
 * written directly, while lists and objects go through shared item and close steps that place
 * commas, line breaks and indentation. Depth is passed down the recursion, both to indent and to
 * stop structures that contain themselves. Output is claimed from the work budget as it grows.
 */
#include "runtime/JsonWriter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/EnumValue.h"
#include "runtime/Function.h"
#include "runtime/Json.h"
#include "runtime/JsonText.h"
#include "runtime/WorkBudget.h"

namespace runtime {

std::string JsonWriter::write(const Dynamic& value, std::string_view indent, bool exactNumbers) {
  JsonWriter writer(indent, exactNumbers);
  writer.value(value, 0);
  return std::move(writer.out_);
}

// With an empty indent this writes just the comma, and first suppresses that comma.
void JsonWriter::item(bool first, int depth) {
  // A list holding one big value many times writes it many times: the text is claimed
  // as it grows.
  WorkBudget::claim(sizeof(Dynamic) + depth * indent_.size());
  if (!first) out_ += ',';
  if (indent_.empty()) return;
  out_ += '\n';
  for (int i = 0; i < depth; ++i) out_ += indent_;
}

void JsonWriter::close(char bracket, bool empty, int depth) {
  // Passing true gives a line break and the container's own indentation without a comma. An empty
  // container skips this, so its brackets stay together.
  if (!empty && !indent_.empty()) item(true, depth);
  out_ += bracket;
}

// The short text form when it reads back as the same number, else enough digits that it
// does: a saved chart's note times must load exactly as they were.
static std::string exactNumber(double v) {
  // A third shortens to 0.333333333333333, which reads back as a different double, so it falls
  // through to 17 significant digits, enough for any finite double.
  std::string text = numberToString(v);
  if (std::strtod(text.c_str(), nullptr) == v) return text;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

void JsonWriter::value(const Dynamic& v, int depth) {
  switch (v.kind()) {
    case Dynamic::Kind::Null:
      out_ += "null";
      return;
    case Dynamic::Kind::Bool:
      out_ += v.asBool() ? "true" : "false";
      return;
    case Dynamic::Kind::Int:
      out_ += std::to_string(v.asInt());
      return;
    case Dynamic::Kind::Float:
      // JSON has no form for NaN or infinity, so they become null.
      out_ += std::isfinite(v.asFloat()) ? (exact_ ? exactNumber(v.asFloat()) : numberToString(v.asFloat())) : "null";
      return;
    case Dynamic::Kind::String:
      quoted(v.asString().view());
      return;
    case Dynamic::Kind::Object:
      break;
  }
  Object& o = *v.asObject();
  // Functions and enum values are settled before the depth check and the generic object path,
  // which would otherwise list their fields.
  if (dynamic_cast<Function*>(&o)) {
    out_ += "null";
    return;
  }
  // Just the index is written; any arguments the value carries are not.
  if (auto* e = dynamic_cast<EnumValue*>(&o)) {
    out_ += std::to_string(e->index);
    return;
  }
  // Deeper than any reader accepts is a structure that holds itself.
  if (depth >= Json::maxDepth) throw JsonError("JSON value nested too deeply (does it contain itself?)");
  if (auto* list = dynamic_cast<ArrayBase*>(&o)) {
    out_ += '[';
    // The length is read once, so n also decides whether the closing bracket counts the list as
    // empty.
    int n = list->length();
    for (int i = 0; i < n; ++i) {
      item(i == 0, depth + 1);
      value(list->at(i), depth + 1);
    }
    close(']', n == 0, depth);
    return;
  }
  object(o, depth);
}

void JsonWriter::object(Object& o, int depth) {
  out_ += '{';
  auto member = [&](bool first, std::string_view key, const Dynamic& v) {
    item(first, depth + 1);
    quoted(key);
    out_ += indent_.empty() ? ":" : ": ";
    value(v, depth + 1);
  };
  bool empty = true;
  // A record's entries are walked directly, in their stored order; other objects are asked for
  // their field names and then each value by name.
  if (auto* record = dynamic_cast<Anon*>(&o)) {
    for (auto& [key, v] : record->entries()) {
      member(empty, key.view(), v);
      empty = false;
    }
  } else {
    std::vector<std::string> names;
    o.fieldNames(names);
    for (auto& name : names) {
      member(empty, name, o.getField(name));
      empty = false;
    }
  }
  close('}', empty, depth);
}

void JsonWriter::quoted(std::string_view text) {
  WorkBudget::claim(text.size() + 2);
  out_ += '"';
  // Plain bytes are not copied one by one: flush copies the stretch from run up to the byte that
  // needs care, and each special case then moves run past what it handled.
  size_t run = 0;  // start of the bytes not yet copied
  auto flush = [&](size_t to) { out_.append(text.data() + run, to - run); };
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80) continue;
    flush(i);
    if (c >= 0x80) {
      // Copy the whole non-ASCII stretch, mending any ill-formed bytes.
      size_t end = i;
      while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80) ++end;
      JsonText::appendValidUtf8(out_, text.substr(i, end - i));
      run = end;
      // The loop's own increment then lands on end. For a two-byte character at index 1, end is 3
      // and i becomes 2, so scanning resumes at 3.
      i = end - 1;
      continue;
    }
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out_ += buf;
      }
    }
    run = i + 1;
  }
  flush(text.size());
  out_ += '"';
}

}  // namespace runtime
