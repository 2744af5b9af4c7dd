#pragma once
// The language's regular expressions, on PCRE2 (8-bit, UTF). Flags: i (ignore case),
// g (global: replace, split and map go on past the first match), m (multi-line),
// s (dot matches new lines), x (extended), u (UTF, always on). A bad pattern or flag,
// or a subject that is not valid UTF-8, raises a ScriptError saying so.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/ClassMacros.h"
#include "runtime/Dynamic.h"

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace runtime {

class EReg : public Object {
  VORTA_CLASS(EReg)
  EReg(std::string_view pattern, std::string_view flags);
  EReg(const EReg&) = delete;
  EReg& operator=(const EReg&) = delete;
  ~EReg() override;

  bool match(const String& s);
  // Matches inside [pos, pos + len) of s (len < 0: to the end); positions stay those of s.
  bool matchSub(const String& s, int pos, int len = -1);
  // Group n of the last match: its text, or null when the group took no part. Raises
  // a ScriptError when there is no match or no such group.
  Dynamic matched(int n) const;
  String matchedLeft() const;
  String matchedRight() const;
  // Position and length of the whole last match, in UTF-16 units.
  std::pair<int, int> matchedPosition() const;
  std::vector<String> split(const String& s);
  // `by` may name groups as $1..$9; $$ is a dollar sign.
  std::string replace(const String& s, std::string_view by);
  std::string map(const String& s, const std::function<std::string(EReg&)>& fn);
  bool global() const { return global_; }

  // The pattern text matching s literally.
  static std::string escape(std::string_view s);

 private:
  void checkSubject(const String& s) const;
  // Runs the pattern on s[0, end) from byte `start`; keeps the groups on success.
  bool exec(const String& s, size_t start, size_t end);
  // Walks the matches split and replace share: piece(from, at) gets the text before
  // each match; an empty match right after another steps on a character so the walk
  // ends. Returns where the text after the last match starts.
  size_t eachMatch(const String& s, const std::function<void(size_t from, size_t at)>& piece);
  size_t groupStart(int n) const { return groups_[2 * n]; }
  size_t groupEnd(int n) const { return groups_[2 * n + 1]; }
  void requireMatch() const;

  std::string pattern_;
  pcre2_real_code_8* code_ = nullptr;
  pcre2_real_match_data_8* data_ = nullptr;
  bool global_ = false;
  int captures_ = 0;
  String subject_;
  bool matched_ = false;
  std::vector<size_t> groups_;
};

}  // namespace runtime
