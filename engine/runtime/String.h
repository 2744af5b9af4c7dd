#pragma once
// Immutable, shared UTF-8 text. Lengths and indices that scripts see count UTF-16 code
// units, as the language does; pure-ASCII text (the usual case) indexes bytes directly.
#include <cstdint>
#include <string>
#include <string_view>

namespace runtime {

class String {
 public:
  String();  // empty
  String(const char* s) : String(std::string_view(s)) {}
  String(std::string_view s);
  String(std::string&& s);
  String(const std::string& s) : String(std::string_view(s)) {}
  String(const String& o) noexcept : d_(o.d_) { ++d_->refs; }
  String(String&& o) noexcept;
  ~String() { drop(); }
  String& operator=(String o) noexcept {
    std::swap(d_, o.d_);
    return *this;
  }

  const std::string& str() const noexcept { return d_->text; }
  std::string_view view() const noexcept { return d_->text; }
  const char* c_str() const noexcept { return d_->text.c_str(); }
  bool empty() const noexcept { return d_->text.empty(); }
  bool isAscii() const noexcept { return d_->ascii; }

  // UTF-16 length and code-unit access.
  int length() const;
  int charCodeAt(int index) const;  // -1 when out of range
  String charAt(int index) const;
  // Substring by UTF-16 units [start, start+len), clamped.
  String substrUnits(int start, int len) const;
  // UTF-16 unit index of the byte offset / byte offset of the unit index.
  int unitIndexOfByte(size_t byte) const;
  size_t byteOfUnitIndex(int unit) const;

  bool operator==(const String& o) const noexcept { return d_ == o.d_ || d_->text == o.d_->text; }
  bool operator==(std::string_view o) const noexcept { return d_->text == o; }
  auto operator<=>(const String& o) const noexcept { return d_->text <=> o.d_->text; }

  // Appends tail. The text is changed in place when this string is its only holder, so
  // text grown piece by piece costs amortised linear time; shared text is copied first.
  void append(std::string_view tail);
  bool sameText(const String& o) const noexcept { return d_ == o.d_; }
  // A hash of the text, worked out once per text (map keys are hashed at every lookup).
  size_t hash() const noexcept {
    if (d_->hash == 0) d_->hash = hashOf(d_->text);
    return d_->hash;
  }

  // Builds text from a code point sequence.
  static String fromCharCode(int code);

 private:
  struct Data {
    int refs;
    bool ascii;
    mutable int units;  // -1 until counted
    std::string text;
    mutable size_t hash = 0;  // 0 until worked out
  };
  static size_t hashOf(std::string_view text) noexcept;
  void drop() noexcept {
    if (--d_->refs == 0) delete d_;
  }
  static Data* emptyData();
  static Data* makeData(std::string&& s);
  Data* d_;
};

// UTF-8 helpers shared by the string methods and the lexers.
namespace utf8 {
// Decodes one code point at s[i], advancing i; invalid bytes decode as U+FFFD.
uint32_t decode(std::string_view s, size_t& i);
void append(std::string& out, uint32_t cp);
bool valid(std::string_view s);
}  // namespace utf8

}  // namespace runtime

template <>
struct std::hash<runtime::String> {
  size_t operator()(const runtime::String& s) const noexcept { return std::hash<std::string_view>()(s.view()); }
};
