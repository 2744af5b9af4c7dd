#pragma once
// The forgiving reader the game's data files go through. On top of JSON it takes // and
// /* */ comments, single-quoted strings, keys and values without quotes, and commas
// anywhere between items. Recursive descent over the text, bounded in depth; any text
// it cannot read raises JsonError naming the line, never a partial result.
#include <string>
#include <string_view>

#include "runtime/Dynamic.h"

namespace runtime {

class LenientJsonReader {
 public:
  static Dynamic read(std::string_view text, std::string_view fileName);

 private:
  LenientJsonReader(std::string_view text, std::string_view fileName) : text_(text), fileName_(fileName) {}

  Dynamic value(int depth);
  Dynamic array(int depth);
  Dynamic object(int depth);
  // A quoted string's contents: a view into the text when it holds no escapes, else
  // into `scratch`.
  std::string_view quoted(std::string& scratch);
  void escape(std::string& out, size_t quoteAt);
  std::string_view bareToken();
  static Dynamic bareValue(std::string_view token);
  static String validString(std::string_view bytes);
  void skipSpace();
  bool atEnd() const { return pos_ >= text_.size(); }
  [[noreturn]] void fail(size_t offset, std::string_view message) const;
  [[noreturn]] void failUnexpected() const;

  std::string_view text_;
  std::string_view fileName_;
  size_t pos_ = 0;
  std::string scratch_;
};

}  // namespace runtime
