// Compiles a pattern once with PCRE2, runs it over subjects and keeps the last match for later
// reads. Each search goes through exec, which relies on checkSubject having passed the text and
// sets the subject, group offsets and matched flag that the matched readers cut their answers
// from. split and replace share the walk in eachMatch; map has its own loop, with a callback
// between matches. Offsets are bytes inside and turn into UTF-16 units only in matchSub and
// matchedPosition. The width must be defined before pcre2.h is included, since that header picks
// its names by it.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "runtime/EReg.h"

#include <pcre2.h>

#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace runtime {

namespace {

std::string pcreMessage(int code) {
  PCRE2_UCHAR buffer[256];
  // A negative result means PCRE2 has no text for the code or the text did not fit, so the bare
  // number is shown.
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0) return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(buffer);
}

// The byte after the character starting at `at` (so empty matches move on by a whole
// character, never into the middle of one).
size_t nextCharacter(std::string_view s, size_t at) {
  if (at >= s.size()) return s.size();
  utf8::decode(s, at);
  return at;
}

}  // namespace

EReg::EReg(std::string_view pattern, std::string_view flags) : pattern_(pattern) {
  uint32_t options = PCRE2_UTF;
  for (char f : flags) {
    switch (f) {
      case 'i':
        options |= PCRE2_CASELESS;
        break;
      case 'm':
        options |= PCRE2_MULTILINE;
        break;
      case 's':
        options |= PCRE2_DOTALL;
        break;
      case 'x':
        options |= PCRE2_EXTENDED;
        break;
      case 'g':
        global_ = true;
        break;
      case 'u':
        break;
      default:
        // Thrown before the pattern is compiled: a constructor that throws runs no destructor, so
        // no compiled code may be held yet.
        throw ScriptError("EReg: unknown flag '" + std::string(1, f) + "' for pattern /" + pattern_ + "/");
    }
  }
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_ =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error, &offset, nullptr);
  if (!code_)
    throw ScriptError("EReg: invalid pattern /" + pattern_ + "/ at offset " + std::to_string(offset) + ": " +
                      pcreMessage(error));
  uint32_t count = 0;
  pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &count);
  captures_ = static_cast<int>(count);
  // Sized from the pattern, so the offsets of all its groups fit.
  data_ = pcre2_match_data_create_from_pattern(code_, nullptr);
}

EReg::~EReg() {
  pcre2_match_data_free(data_);
  pcre2_code_free(code_);
}

void EReg::checkSubject(const String& s) const {
  if (!s.isAscii() && !utf8::valid(s.view())) throw ScriptError("EReg: the text to match is not valid UTF-8");
}

bool EReg::exec(const String& s, size_t start, size_t end) {
  // The subject was checked once by the caller, so PCRE2 need not re-check it each step.
  int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(s.c_str()), end, start, PCRE2_NO_UTF_CHECK, data_, nullptr);
  // Kept on failure too, but the readers can't reach it then because matched_ is false.
  subject_ = s;
  if (rc == PCRE2_ERROR_NOMATCH) {
    matched_ = false;
    return false;
  }
  if (rc < 0) {
    matched_ = false;
    throw ScriptError("EReg: matching /" + pattern_ + "/ failed: " + pcreMessage(rc));
  }
  PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data_);
  // Copies a start and end for each group plus the whole match, whatever rc says, as PCRE2 marks
  // groups that took no part as unset. "(\d+)-(\d+)?" on "ab 12- cd" gives 3,6, 3,5 and an unset
  // pair.
  groups_.assign(ov, ov + 2 * (captures_ + 1));
  matched_ = true;
  return true;
}

bool EReg::match(const String& s) {
  checkSubject(s);
  return exec(s, 0, s.view().size());
}

bool EReg::matchSub(const String& s, int pos, int len) {
  checkSubject(s);
  int n = s.length();
  // Only the start is clamped; len stays, so (-2, 3) searches the first three units.
  if (pos < 0) pos = 0;
  if (pos > n) {
    matched_ = false;
    return false;
  }
  size_t start = s.byteOfUnitIndex(pos);
  // PCRE2 takes `end` as the end of the text, so `$` can match there, while a lookbehind still
  // sees what lies before `start`.
  size_t end = len < 0 ? s.view().size() : s.byteOfUnitIndex(pos + len);
  return exec(s, start, end);
}

void EReg::requireMatch() const {
  if (!matched_) throw ScriptError("EReg: no match to read");
}

Dynamic EReg::matched(int n) const {
  requireMatch();
  if (n < 0 || n > captures_) throw ScriptError("EReg::matched: no group " + std::to_string(n));
  // Unset offsets must be caught before the substr below, which would throw on them.
  if (groupStart(n) == PCRE2_UNSET) return Dynamic();
  return Dynamic(String(subject_.view().substr(groupStart(n), groupEnd(n) - groupStart(n))));
}

String EReg::matchedLeft() const {
  requireMatch();
  return String(subject_.view().substr(0, groupStart(0)));
}

String EReg::matchedRight() const {
  requireMatch();
  return String(subject_.view().substr(groupEnd(0)));
}

std::pair<int, int> EReg::matchedPosition() const {
  requireMatch();
  int pos = subject_.unitIndexOfByte(groupStart(0));
  return {pos, subject_.unitIndexOfByte(groupEnd(0)) - pos};
}

size_t EReg::eachMatch(const String& s, const std::function<void(size_t from, size_t at)>& piece) {
  checkSubject(s);
  std::string_view v = s.view();
  size_t pos = 0;
  bool first = true;
  do {
    if (!exec(s, pos, v.size())) break;
    size_t at = groupStart(0), len = groupEnd(0) - at;
    // The search restarts at `pos`, so an empty match there would be found again without end. The
    // first one is reported in place; later ones are moved on a character, and one at the end of
    // the text stops the walk.
    if (len == 0 && !first) {
      if (at == v.size()) break;
      at = nextCharacter(v, at);
    }
    piece(pos, at);
    pos = at + len;
    first = false;
  } while (global_);
  return pos;
}

std::vector<String> EReg::split(const String& s) {
  std::string_view v = s.view();
  std::vector<String> out;
  // Each piece is the text before a match, and what follows the last match is added after the
  // walk, so a subject with no match gives one piece: itself.
  size_t rest = eachMatch(s, [&](size_t from, size_t at) { out.emplace_back(v.substr(from, at - from)); });
  out.emplace_back(v.substr(rest));
  return out;
}

std::string EReg::replace(const String& s, std::string_view by) {
  std::string_view v = s.view();
  std::string out;
  size_t rest = eachMatch(s, [&](size_t from, size_t at) {
    out += v.substr(from, at - from);
    for (size_t i = 0; i < by.size(); ++i) {
      char c = by[i];
      // A `$` that ends `by` has nothing to name and is copied as it is.
      if (c != '$' || i + 1 >= by.size()) {
        out += c;
      } else if (by[i + 1] == '$') {
        out += '$';
        ++i;
      } else if (by[i + 1] >= '1' && by[i + 1] <= '9' && by[i + 1] - '0' <= captures_) {
        // One digit is read, so "$12" is group 1 followed by "2". A group that took no part adds
        // nothing.
        int g = by[i + 1] - '0';
        if (groupStart(g) != PCRE2_UNSET) out += v.substr(groupStart(g), groupEnd(g) - groupStart(g));
        ++i;
      } else {
        out += c;
      }
    }
  });
  out += v.substr(rest);
  return out;
}

std::string EReg::map(const String& s, const std::function<std::string(EReg&)>& fn) {
  checkSubject(s);
  std::string_view v = s.view();
  std::string out;
  size_t offset = 0;
  do {
    // Checked before searching, so an empty subject, or the end of the text, gets no callback even
    // if the pattern can match empty.
    if (offset >= v.size()) break;
    if (!exec(s, offset, v.size())) {
      out += v.substr(offset);
      break;
    }
    // Read before fn runs, because fn gets this same object and a search made there would replace
    // the groups.
    size_t at = groupStart(0), len = groupEnd(0) - at;
    out += v.substr(offset, at - offset);
    out += fn(*this);
    if (len == 0) {
      // Copies the character after an empty match and goes on behind it, so the loop advances and
      // no text is lost.
      size_t next = nextCharacter(v, at);
      out += v.substr(at, next - at);
      offset = next;
    } else {
      offset = at + len;
    }
  } while (global_);
  // After a single match the rest is still to be copied. An offset of 0 means there was no match,
  // and then the loop has already copied the whole text.
  if (!global_ && offset > 0 && offset < v.size()) out += v.substr(offset);
  return out;
}

std::string EReg::escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    // A backslash goes before each character listed here, so "a.b" becomes "a\.b".
    if (std::string_view("[]{}()*+?.\\^$|").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace runtime

VORTA_REGISTER(runtime::EReg, "EReg", runtime::Object) {
  using runtime::Dynamic;
  using runtime::EReg;
  using runtime::String;
  b.ctor<std::string, std::string>()
      .method("match", &EReg::match)
      .method("matchSub", &EReg::matchSub, runtime::arg("s"), runtime::arg("pos"), runtime::arg("len") = -1)
      .method("matched", &EReg::matched)
      .method("matchedLeft", &EReg::matchedLeft)
      .method("matchedRight", &EReg::matchedRight)
      .method("matchedPos",
              [](EReg& r) {
                auto [pos, len] = r.matchedPosition();
                auto p = runtime::make<runtime::Anon>();
                p->setField("pos", Dynamic(pos));
                p->setField("len", Dynamic(len));
                return Dynamic(p);
              })
      .method("split",
              [](EReg& r, const String& s) {
                auto parts = r.split(s);
                auto out = runtime::make<runtime::Array>();
                out->items.assign(parts.begin(), parts.end());
                return out;
              })
      .method("replace", [](EReg& r, const String& s, const String& by) { return r.replace(s, by.view()); })
      .method("map",
              [](EReg& r, const String& s, const Dynamic& fn) {
                // The callback gets the EReg itself as its argument, so it can read the current
                // match with matched and the rest.
                runtime::Ref<EReg> self(&r);
                return r.map(s, [&](EReg& e) { return runtime::invoke(fn, self).toString(); });
              })
      .staticMethod("escape", [](const String& s) { return EReg::escape(s.view()); });
}
