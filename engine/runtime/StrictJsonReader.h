#pragma once
// The RFC 8259 reader behind haxe.Json.parse: nlohmann-json's SAX parser checks the
// grammar (iteratively, so deep text cannot exhaust the stack) and this handler builds
// the Dynamic values as the events arrive, refusing nesting past Json::maxDepth.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Dynamic.h"

namespace runtime {

class Anon;
class Array;

class StrictJsonReader {
 public:
  static Dynamic read(std::string_view text, std::string_view fileName);

  // The SAX events nlohmann-json delivers.
  bool null();
  bool boolean(bool value);
  bool number_integer(int64_t value);
  bool number_unsigned(uint64_t value);
  bool number_float(double value, const std::string& text);
  bool string(std::string& value);
  template <class Binary>
  bool binary(Binary&) {
    return false;  // never produced by JSON text
  }
  bool start_object(size_t size);
  bool key(std::string& name);
  bool end_object();
  bool start_array(size_t size);
  bool end_array();
  template <class Exception>
  bool parse_error(size_t position, const std::string&, const Exception& error) {
    return fail(position, error.what());
  }

 private:
  StrictJsonReader(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}
  bool fail(size_t position, std::string_view what);
  bool add(Dynamic value);
  bool open(Dynamic container, Array* list, Anon* record);
  size_t offsetOfTooDeep() const;

  struct Open {
    Dynamic container;
    Array* list;
    Anon* record;
    std::string key;
  };
  std::string_view text_;
  std::string_view fileName_;
  std::vector<Open> stack_;
  Dynamic root_;
  std::string error_;
  size_t errorOffset_ = 0;
};

}  // namespace runtime
