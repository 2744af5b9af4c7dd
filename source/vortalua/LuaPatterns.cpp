/*
 * Replaces string.find, match, gmatch and gsub with versions whose matching is counted against the
 * work budget, so a slow pattern ends instead of holding the game. Each entry point checks its
 * arguments, then works inside guarded, which turns the matcher's C++ exceptions into Lua errors.
 * A Matcher holds the subject, the pattern's end and the captures; it is reset before each
 * starting position, and run gives the end of the match or null. The captures stay in the Matcher
 * after a match, and pushCapture and pushCaptures read them from there.
 */
#include "vortalua/LuaPatterns.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/WorkBudget.h"
#include "vortalua/LuaState.h"

namespace vortalua {

namespace {

constexpr int kMaxCaptures = 32;
constexpr int kMaxDepth = 200;
// Both marks are negative, so neither can be taken for the length of a real capture, which is zero
// or more.
constexpr std::ptrdiff_t kUnfinished = -1;
constexpr std::ptrdiff_t kPosition = -2;
constexpr char kEscape = '%';
constexpr const char* kSpecials = "^$*+?.([%-";

// Errors leave the matcher as C++ exceptions, so nothing of ours is alive when Lua
// raises (the wrappers raise once the matcher's frames are gone).
struct PatternError {
  std::string message;
};
struct BudgetSpent {};

struct Capture {
  const char* init;
  std::ptrdiff_t len;
};

// A backtracking matcher over pointers into Lua's own strings: it copies nothing, so both strings
// must stay on the stack or in upvalues while it runs.
struct Matcher {
  const char* srcInit;
  const char* srcEnd;
  const char* patEnd;
  int level = 0;
  int depth = 0;
  // Left uninitialised: startCapture writes both fields of an entry before raising level, and
  // entries at or above level are not read.
  Capture capture[kMaxCaptures];

  static void step() {
    if (runtime::WorkBudget::step()) throw BudgetSpent{};
  }
  // A step for every few kilobytes compared at once.
  static void stepBytes(std::size_t n) {
    // The first 4096 bytes add no step: 10000 bytes take two, at 4096 and 8192.
    for (std::size_t done = 4096; done < n; done += 4096) step();
  }

  // The innermost open group is the last one still unfinished, so the search runs downwards: in
  // "((a)b)" the first ')' closes capture 1 and the second closes capture 0.
  int captureToClose() const {
    for (int l = level - 1; l >= 0; --l)
      if (capture[l].len == kUnfinished) return l;
    throw PatternError{"invalid pattern capture"};
  }

  // Turns the digit of a back reference into an index, '1' giving 0. "%0" is refused, as is a
  // group that has not closed yet, since its length is not known.
  int captureIndex(char c) const {
    int l = c - '1';
    if (l < 0 || l >= level || capture[l].len == kUnfinished) throw PatternError{"invalid capture index"};
    return l;
  }

  // Gives the position just after one single-character item, which is where a quantifier would
  // stand: for "%d*" it points at '*', for "[a-z]+" at '+'. singleMatches relies on it, taking ep
  // - 1 as the closing ']' of a set.
  const char* classEnd(const char* p) const {
    switch (*p++) {
      case kEscape:
        if (p >= patEnd) throw PatternError{"malformed pattern (ends with '%')"};
        return p + 1;
      case '[':
        if (p < patEnd && *p == '^') ++p;
        do {  // the first ']' closes nothing
          if (p >= patEnd) throw PatternError{"malformed pattern (missing ']')"};
          if (*(p++) == kEscape && p < patEnd) ++p;
        } while (*p != ']');
        return p + 1;
      default:
        return p;
    }
  }

  static bool classMatches(int c, int cl) {
    bool res;
    switch (std::tolower(cl)) {
      case 'a': res = std::isalpha(c); break;
      case 'c': res = std::iscntrl(c); break;
      case 'd': res = std::isdigit(c); break;
      case 'l': res = std::islower(c); break;
      case 'p': res = std::ispunct(c); break;
      case 's': res = std::isspace(c); break;
      case 'u': res = std::isupper(c); break;
      case 'w': res = std::isalnum(c); break;
      case 'x': res = std::isxdigit(c); break;
      case 'z': res = c == 0; break;
      default: return cl == c;
    }
    // An upper-case letter is the complement of its class: 'D' matches whatever is not a digit.
    // Other characters after '%' have already returned above as themselves, so "%." matches a dot.
    return std::isupper(cl) ? !res : res;
  }

  // p at the '[', ec at the closing ']'.
  static bool setMatches(int c, const char* p, const char* ec) {
    bool sig = true;
    if (*(p + 1) == '^') {
      sig = false;
      ++p;
    }
    while (++p < ec) {
      if (*p == kEscape) {
        ++p;
        // Characters are widened through unsigned char here and below: the ctype functions take no
        // negative value but EOF, and ranges must compare bytes above 127 in order.
        if (classMatches(c, static_cast<unsigned char>(*p))) return sig;
      } else if (*(p + 1) == '-' && p + 2 < ec) {
        p += 2;
        if (static_cast<unsigned char>(*(p - 2)) <= c && c <= static_cast<unsigned char>(*p)) return sig;
      } else if (static_cast<unsigned char>(*p) == c) {
        return sig;
      }
    }
    return !sig;
  }

  bool singleMatches(const char* s, const char* p, const char* ep) const {
    // The end of the subject matches no item, not even '.', so callers may ask at srcEnd without a
    // check of their own.
    if (s >= srcEnd) return false;
    int c = static_cast<unsigned char>(*s);
    switch (*p) {
      case '.':
        return true;
      case kEscape:
        return classMatches(c, static_cast<unsigned char>(*(p + 1)));
      case '[':
        return setMatches(c, p, ep - 1);
      default:
        return static_cast<unsigned char>(*p) == c;
    }
  }

  // p points at the two delimiters of "%bxy". With "()" on "(a(b)c)" the count goes 1, 2, 1, 0 and
  // the end lies past the last ')'. The closing character is tested first, so equal delimiters end
  // at their second occurrence.
  const char* balance(const char* s, const char* p) const {
    if (p + 1 >= patEnd) throw PatternError{"unbalanced pattern"};
    if (s >= srcEnd || *s != *p) return nullptr;
    const char b = *p, e = *(p + 1);
    int cont = 1;
    while (++s < srcEnd) {
      step();
      if (*s == e) {
        if (--cont == 0) return s + 1;
      } else if (*s == b) {
        ++cont;
      }
    }
    return nullptr;
  }

  // Counts how many characters the item can take, then tries the rest of the pattern after each
  // count from the longest down: "a*a" on "aaa" takes three, finds nothing left for the last 'a',
  // and succeeds with two.
  const char* maxExpand(const char* s, const char* p, const char* ep) {
    std::ptrdiff_t i = 0;
    while (singleMatches(s + i, p, ep)) {
      step();
      ++i;
    }
    while (i >= 0) {  // try the longest first
      step();
      if (const char* res = run(s + i, ep + 1)) return res;
      --i;
    }
    return nullptr;
  }

  // The opposite order of maxExpand: the rest of the pattern is tried first, and the item takes
  // one more character only when that fails.
  const char* minExpand(const char* s, const char* p, const char* ep) {
    for (;;) {
      step();
      if (const char* res = run(s, ep + 1)) return res;
      if (!singleMatches(s, p, ep)) return nullptr;
      ++s;
    }
  }

  // The rest of the pattern is matched from inside this call, so a failure can undo the capture
  // before an earlier choice is tried again. endCapture works the same way and reopens its group.
  const char* startCapture(const char* s, const char* p, std::ptrdiff_t what) {
    if (level >= kMaxCaptures) throw PatternError{"too many captures"};
    capture[level].init = s;
    capture[level].len = what;
    ++level;
    const char* res = run(s, p);
    if (!res) --level;  // undo
    return res;
  }

  const char* endCapture(const char* s, const char* p) {
    int l = captureToClose();
    capture[l].len = s - capture[l].init;
    const char* res = run(s, p);
    if (!res) capture[l].len = kUnfinished;
    return res;
  }

  const char* matchCapture(const char* s, int l) const {
    l = captureIndex(static_cast<char>(l));
    std::size_t len = static_cast<std::size_t>(capture[l].len);
    stepBytes(len);
    if (static_cast<std::size_t>(srcEnd - s) >= len && std::memcmp(capture[l].init, s, len) == 0) return s + len;
    return nullptr;
  }

  // The end of the match of pattern p at s, or null.
  const char* run(const char* s, const char* p) {
    // Bounds the C++ stack: each group, quantifier attempt or optional item nests another run,
    // while plain items are handled by the loop in runAt and add no depth.
    if (++depth > kMaxDepth) throw PatternError{"pattern too complex"};
    const char* res = runAt(s, p);
    --depth;
    return res;
  }

  // Walks the pattern item by item. Items with a single outcome advance s and p and loop; those
  // with a choice to undo go through run and its helpers.
  const char* runAt(const char* s, const char* p) {
    for (;;) {
      step();
      // The whole pattern has been used up, so the match ends here, wherever s stands in the
      // subject.
      if (p >= patEnd) return s;
      switch (*p) {
        case '(':
          if (p + 1 < patEnd && *(p + 1) == ')') return startCapture(s, p + 2, kPosition);
          return startCapture(s, p + 1, kUnfinished);
        case ')':
          return endCapture(s, p + 1);
        case kEscape:
          if (p + 1 < patEnd && *(p + 1) == 'b') {
            s = balance(s, p + 2);
            if (!s) return nullptr;
            // Skips '%', 'b' and the two delimiters.
            p += 4;
            continue;
          }
          if (p + 1 < patEnd && *(p + 1) == 'f') {
            p += 2;
            if (p >= patEnd || *p != '[') throw PatternError{"missing '[' after '%f' in pattern"};
            const char* ep = classEnd(p);
            // Both ends of the subject count as a zero byte. "%f[%w]" therefore matches before the
            // first letter of "the": the byte before it is 0, outside the set, and 't' is inside.
            int previous = s == srcInit ? 0 : static_cast<unsigned char>(*(s - 1));
            int current = s < srcEnd ? static_cast<unsigned char>(*s) : 0;
            if (setMatches(previous, p, ep - 1) || !setMatches(current, p, ep - 1)) return nullptr;
            p = ep;
            continue;
          }
          if (p + 1 < patEnd && std::isdigit(static_cast<unsigned char>(*(p + 1)))) {
            s = matchCapture(s, static_cast<unsigned char>(*(p + 1)));
            if (!s) return nullptr;
            p += 2;
            continue;
          }
          break;
        case '$':
          // '$' is an anchor only as the last character of the pattern; anywhere else it falls
          // through and is matched as itself.
          if (p + 1 == patEnd) return s == srcEnd ? s : nullptr;
          break;
        default:
          break;
      }
      const char* ep = classEnd(p);
      const bool m = singleMatches(s, p, ep);
      switch (ep < patEnd ? *ep : '\0') {
        case '?': {
          // Tries with the character first; if the rest then fails, the loop goes on as if the
          // item were absent.
          if (m)
            if (const char* res = run(s + 1, ep + 1)) return res;
          p = ep + 1;
          continue;
        }
        case '*':
          return maxExpand(s, p, ep);
        case '+':
          // The one required character is already known to match, so maxExpand starts after it and
          // may take none.
          return m ? maxExpand(s + 1, p, ep) : nullptr;
        case '-':
          return minExpand(s, p, ep);
        default:
          if (!m) return nullptr;
          ++s;
          p = ep;
          continue;
      }
    }
  }

  // Pushes capture i (the whole match when there are none and i is 0).
  void pushCapture(lua_State* L, int i, const char* s, const char* e) const {
    // With no captures, index 0 means the whole match, which is why "%1" in a gsub replacement
    // works for a pattern without groups.
    if (i >= level) {
      if (i != 0) throw PatternError{"invalid capture index"};
      lua_pushlstring(L, s, static_cast<std::size_t>(e - s));
      return;
    }
    std::ptrdiff_t l = capture[i].len;
    if (l == kUnfinished) throw PatternError{"unfinished capture"};
    // A position capture gives a number counted from 1: "()" two characters into the subject gives
    // 3.
    if (l == kPosition)
      lua_pushinteger(L, capture[i].init - srcInit + 1);
    else
      lua_pushlstring(L, capture[i].init, static_cast<std::size_t>(l));
  }

  int pushCaptures(lua_State* L, const char* s, const char* e, bool wholeIfNone) const {
    int n = (level == 0 && wholeIfNone) ? 1 : level;
    if (!lua_checkstack(L, n)) throw PatternError{"too many captures"};
    for (int i = 0; i < n; ++i) pushCapture(L, i, s, e);
    return n;
  }
};

void reset(Matcher& m) {
  m.level = 0;
  m.depth = 0;
}

// A plain search, counted: a long needle that nearly matches everywhere would otherwise
// compare for hours.
const char* plainFind(const char* s, std::size_t ls, const char* p, std::size_t lp) {
  if (lp == 0) return s;
  if (lp > ls) return nullptr;
  // The last place the needle still fits; stopping there keeps memcmp inside the subject.
  const char* last = s + (ls - lp);
  for (const char* at = s; at <= last; ++at) {
    at = static_cast<const char*>(std::memchr(at, *p, static_cast<std::size_t>(last - at) + 1));
    if (!at) return nullptr;
    Matcher::step();
    Matcher::stepBytes(lp);
    if (std::memcmp(at, p, lp) == 0) return at;
  }
  return nullptr;
}

// A negative position counts from the end: with length 5, -1 becomes 5, and -10 would be -4 and
// becomes 0. Callers clamp the rest.
std::ptrdiff_t relative(lua_Integer pos, std::size_t len) {
  if (pos < 0) pos += static_cast<lua_Integer>(len) + 1;
  return pos >= 0 ? static_cast<std::ptrdiff_t>(pos) : 0;
}

// Runs body; a pattern error or a spent budget is raised once body's frames are gone.
template <class Body>
int guarded(lua_State* L, Body&& body) {
  // The flags carry the outcome out of the handlers: raising inside one would jump away while the
  // caught exception is still alive.
  bool spent = false;
  bool failed = false;
  try {
    return body();
  } catch (const PatternError& e) {
    lua_pushstring(L, e.message.c_str());
    failed = true;
  } catch (const BudgetSpent&) {
    spent = true;
  }
  if (spent) LuaState::raiseSpent(L);
  if (failed) lua_error(L);
  return 0;
}

int findOrMatch(lua_State* L, bool find) {
  std::size_t ls = 0, lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  // Turned into an offset from 0 and held within the subject: for "hello", 0 gives offset 0 and 10
  // gives 5, where an empty match is still possible.
  std::ptrdiff_t init = relative(luaL_optinteger(L, 3, 1), ls) - 1;
  if (init < 0) init = 0;
  if (static_cast<std::size_t>(init) > ls) init = static_cast<std::ptrdiff_t>(ls);
  // The plain search serves find when the fourth argument asks for it, or when no special
  // character is seen in the pattern.
  if (find && (lua_toboolean(L, 4) || !std::strpbrk(p, kSpecials))) {
    return guarded(L, [&]() -> int {
      const char* at = plainFind(s + init, ls - static_cast<std::size_t>(init), p, lp);
      if (!at) {
        lua_pushnil(L);
        return 1;
      }
      // Lua positions count from 1 and include the end: "ll" in "hello" lies at offset 2 and gives
      // 3 and 4. An empty needle gives an end one below its start.
      lua_pushinteger(L, at - s + 1);
      lua_pushinteger(L, at - s + static_cast<lua_Integer>(lp));
      return 2;
    });
  }
  return guarded(L, [&]() -> int {
    Matcher m;
    m.srcInit = s;
    m.srcEnd = s + ls;
    m.patEnd = p + lp;
    const bool anchor = lp > 0 && *p == '^';
    const char* pat = anchor ? p + 1 : p;
    const char* s1 = s + init;
    do {
      reset(m);
      if (const char* e = m.run(s1, pat)) {
        if (find) {
          lua_pushinteger(L, s1 - s + 1);
          lua_pushinteger(L, e - s);
          return m.pushCaptures(L, nullptr, nullptr, false) + 2;
        }
        return m.pushCaptures(L, s1, e, true);
      }
    } while (s1++ < m.srcEnd && !anchor);
    lua_pushnil(L);
    return 1;
  });
}

// Looks table[key] up with its metamethods, inside a protected call of its own.
int indexTable(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

}  // namespace

// The string table must already be in the globals; without it nothing is installed. The functions
// are overwritten in place, so code that holds the same table gets these versions.
void LuaPatterns::install(lua_State* L) {
  lua_getglobal(L, "string");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  const luaL_Reg functions[] = {{"find", &LuaPatterns::find},
                                {"match", &LuaPatterns::match},
                                {"gmatch", &LuaPatterns::gmatch},
                                {"gsub", &LuaPatterns::gsub}};
  for (const luaL_Reg& f : functions) {
    lua_pushcfunction(L, f.func);
    lua_setfield(L, -2, f.name);
  }
  lua_pop(L, 1);
}

int LuaPatterns::find(lua_State* L) { return findOrMatch(L, true); }

int LuaPatterns::match(lua_State* L) { return findOrMatch(L, false); }

int LuaPatterns::gmatch(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  // Exactly the subject and the pattern stay, so the closure's upvalues are these two and the
  // offset of the next search, starting at 0. Being upvalues, the strings live as long as the
  // iterator.
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, &LuaPatterns::gmatchStep, 3);
  return 1;
}

int LuaPatterns::gmatchStep(lua_State* L) {
  std::size_t ls = 0, lp = 0;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
  const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(lua_tointeger(L, lua_upvalueindex(3)));
  return guarded(L, [&]() -> int {
    Matcher m;
    m.srcInit = s;
    m.srcEnd = s + ls;
    m.patEnd = p + lp;
    // A leading '^' is not stripped here as in find and gsub, so it is matched as an ordinary
    // character.
    for (const char* src = s + start; src <= m.srcEnd; ++src) {
      reset(m);
      if (const char* e = m.run(src, p)) {
        std::ptrdiff_t next = e - s;
        // Without this the same empty match would be found for ever. "x*" on "abc" matches at 0,
        // 1, 2 and 3, then stores 4, past the end, and the next call gives no results.
        if (e == src) ++next;  // an empty match moves on by one
        lua_pushinteger(L, next);
        lua_replace(L, lua_upvalueindex(3));
        return m.pushCaptures(L, src, e, true);
      }
    }
    return 0;
  });
}

int LuaPatterns::gsub(lua_State* L) {
  std::size_t ls = 0, lp = 0;
  const char* src = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const int replType = lua_type(L, 3);
  // The default limit cannot cut a result short: there is at most one match for each position, the
  // end included.
  const lua_Integer maxN = luaL_optinteger(L, 4, static_cast<lua_Integer>(ls) + 1);
  luaL_argcheck(L, replType == LUA_TNUMBER || replType == LUA_TSTRING || replType == LUA_TTABLE ||
                       replType == LUA_TFUNCTION,
                3, "string/function/table expected");
  // Pads or cuts the stack so the replacement is at index 3 and the values pushed later lie above
  // it; the subject and pattern stay below, keeping src and p valid.
  lua_settop(L, 3);
  return guarded(L, [&]() -> int {
    std::string out;
    lua_Integer n = 0;
    Matcher m;
    m.srcInit = src;
    m.srcEnd = src + ls;
    m.patEnd = p + lp;
    const bool anchor = lp > 0 && *p == '^';
    const char* pat = anchor ? p + 1 : p;
    const char* s = src;
    // Appends what replaces the match from..e, using the captures m still holds from the run just
    // made.
    auto addValue = [&](const char* from, const char* e) {
      if (replType == LUA_TNUMBER || replType == LUA_TSTRING) {
        std::size_t lr = 0;
        const char* r = lua_tolstring(L, 3, &lr);
        for (std::size_t i = 0; i < lr; ++i) {
          if (r[i] != kEscape) {
            out.push_back(r[i]);
            continue;
          }
          ++i;
          // '%' before anything but a digit gives that character itself, so "%%" is one '%'.
          if (i >= lr || !std::isdigit(static_cast<unsigned char>(r[i]))) {
            if (i < lr) out.push_back(r[i]);
            continue;
          }
          if (r[i] == '0') {
            out.append(from, static_cast<std::size_t>(e - from));
            continue;
          }
          m.pushCapture(L, r[i] - '1', from, e);
          std::size_t lc = 0;
          // A position capture is a number; lua_tolstring turns the pushed copy into text.
          const char* c = lua_tolstring(L, -1, &lc);
          out.append(c, lc);
          lua_pop(L, 1);
        }
      } else {
        int status;
        if (replType == LUA_TFUNCTION) {
          lua_pushvalue(L, 3);
          int count = m.pushCaptures(L, from, e, true);
          // Protected, so an error in the script's function comes back as a status; a direct call
          // would jump over out and the frames of this lambda.
          status = lua_pcall(L, count, 1, 0);
        } else {
          lua_pushcfunction(L, &indexTable);
          lua_pushvalue(L, 3);
          // The lookup key is the first capture, or the whole match when the pattern has none.
          m.pushCapture(L, 0, from, e);
          status = lua_pcall(L, 2, 1, 0);
        }
        // Checked before the status, so a budget that ran out inside the replacement is raised as
        // spent, even if the call itself seems to have succeeded.
        if (runtime::WorkBudget::spent()) throw BudgetSpent{};
        if (status != 0) {
          const char* why = lua_tostring(L, -1);
          throw PatternError{why ? why : "error in replacement"};
        }
        // nil or false keeps the matched text as it was.
        if (!lua_toboolean(L, -1)) {
          out.append(from, static_cast<std::size_t>(e - from));
        } else if (lua_isstring(L, -1)) {
          std::size_t lv = 0;
          const char* v = lua_tolstring(L, -1, &lv);
          out.append(v, lv);
        } else {
          throw PatternError{std::string("invalid replacement value (a ") + luaL_typename(L, -1) + ")"};
        }
        lua_pop(L, 1);
      }
      // The text is built outside Lua's heap, so it answers to the same cap.
      if (out.size() > LuaState::memoryLimit) throw PatternError{"not enough memory"};
    };
    while (n < maxN) {
      reset(m);
      const char* e = m.run(s, pat);
      if (e) {
        ++n;
        addValue(s, e);
      }
      // A match that took characters moves s to its end; after an empty match or none, one
      // character is copied and s moves by one. "x*" replaced by "-" in "abc" gives "-a-b-c-" and
      // a count of 4.
      if (e && e > s) {
        s = e;
      } else if (s < m.srcEnd) {
        Matcher::step();
        out.push_back(*s++);
      } else {
        break;
      }
      if (anchor) break;
    }
    // Copies the part not searched, left when the limit was reached or the pattern was anchored.
    out.append(s, static_cast<std::size_t>(m.srcEnd - s));
    lua_pushlstring(L, out.data(), out.size());
    lua_pushinteger(L, n);
    return 2;
  });
}

}  // namespace vortalua
