/*
 * Turns script text into tokens, one for each call of token(). Tokens put back earlier are handed
 * out first, the latest one first; otherwise next() picks a reader by the first character. A
 * reader that has to look one character too far leaves it in char_, where -1 means nothing is held
 * and 0 means the end of input, and next() takes it from there before reading on. Token ranges are
 * worked out from readPos and char_, so the two must stay in step. Errors go through error(),
 * which may return, so the readers carry on with a usable state after it.
 */
#include "hscriptBase/Lexer.h"

#include <cmath>
#include <limits>
#include <optional>

#include "runtime/String.h"

namespace hscriptBase {

namespace {

// "/" is among them, so comments are first met as operators and split off in readOperator().
constexpr std::string_view kOpChars = "+*/-=!><&|^%~";
constexpr std::string_view kIdentChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";
// An exponent is read through token(), so text like 1e1e1e1 recurses once per "e"; this bound
// keeps it from exhausting the stack.
constexpr int kMaxExponentNesting = 16;

bool hasNonAscii(std::string_view s) {
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and the test
  // would miss them.
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// UTF-8 to UTF-16; every byte that does not start a valid sequence becomes U+FFFD.
std::u16string toUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      out += char16_t(b0);
      ++i;
      continue;
    }
    int len = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
    std::uint32_t cp = len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    // The length is checked before the following bytes are touched, so a sequence cut off by the
    // end of the text is never read past it.
    bool ok = len != 0 && i + std::size_t(len) <= s.size();
    for (int k = 1; ok && k < len; ++k) {
      auto b = static_cast<unsigned char>(s[i + std::size_t(k)]);
      if ((b & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Rejects values written with more bytes than they need, such as E0 80 80, which decodes to 0,
    // as well as encoded surrogates and values beyond U+10FFFF. Two-byte forms need no such test
    // because their lead byte starts at C2.
    if (ok &&
        ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))))
      ok = false;
    if (!ok) {
      // Only one byte is skipped, so a valid character right after a broken one is still found.
      out += char16_t(0xFFFD);
      ++i;
      continue;
    }
    // Values above 0xFFFF take two units. For U+1F600 the remainder is 0xF600, which gives D800 +
    // 3D = D83D and DC00 + 200 = DE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += char16_t(0xD800 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
    i += std::size_t(len);
  }
  return out;
}

// Appends UTF-16 code units to UTF-8 text, pairing surrogates; a lone one becomes U+FFFD.
struct Utf8Appender {
  std::string& out;
  // A high surrogate waiting for its partner; 0 means none. Whoever uses the struct must call
  // flush() at the end, or a trailing one is lost without trace.
  std::uint32_t high = 0;
  void unit(std::uint32_t u) {
    // The shortcut holds only while nothing waits; otherwise the lone surrogate has to be written
    // out before this character.
    if (u < 0x80 && !high) {
      out += char(u);
      return;
    }
    if (u >= 0xD800 && u <= 0xDBFF) {
      flush();
      high = u;
      return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
      if (high) {
        runtime::utf8::append(out, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
        high = 0;
      } else {
        runtime::utf8::append(out, 0xFFFD);
      }
      return;
    }
    flush();
    runtime::utf8::append(out, u);
  }
  void flush() {
    if (high) runtime::utf8::append(out, 0xFFFD);
    high = 0;
  }
};

int hexValue(std::int32_t c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool isKnownOp(std::string_view s) { return opFromText(s).has_value(); }

}  // namespace

std::string_view Lexer::opCharacters() { return kOpChars; }
std::string_view Lexer::identCharacters() { return kIdentChars; }

Lexer::Lexer(std::string_view text, std::string origin_, std::int32_t line_, LexerOptions options_)
    : line(line_), origin(std::move(origin_)), options(options_) {
  for (char c : kOpChars) ops_[std::size_t(c)] = true;
  for (char c : kIdentChars) idents_[std::size_t(c)] = true;
  if (hasNonAscii(text)) {
    // Wide text is kept as UTF-16, so readPos and the token ranges count units here and bytes in
    // the narrow case.
    units_ = toUtf16(text);
    wide_ = true;
    // Positions are 32-bit, so the length is capped 16 below the largest value, which leaves room
    // for positions just past the end.
    length_ =
        std::int32_t(std::min<std::size_t>(units_.size(), std::size_t(std::numeric_limits<std::int32_t>::max() - 16)));
  } else {
    bytes_ = text;
    length_ =
        std::int32_t(std::min<std::size_t>(text.size(), std::size_t(std::numeric_limits<std::int32_t>::max() - 16)));
  }
}

void Lexer::error(ErrorDef e, std::int32_t pmin, std::int32_t pmax) {
  // With resumeErrors set this returns as if nothing had happened, so code after a call must not
  // rely on it throwing.
  if (!options.resumeErrors) throw Error(std::move(e), pmin, pmax, origin, line);
}

void Lexer::invalidChar(std::int32_t c) { error(ErrorDef::invalidChar(c), readPos - 1, readPos - 1); }

// Stores the token with its current range and moves the range back to that of the token before, as
// if this one had not been read yet.
void Lexer::push(Token t) {
  tokens_.push_back({std::move(t), tokenMin, tokenMax});
  tokenMin = oldTokenMin;
  tokenMax = oldTokenMax;
}

Token Lexer::token() {
  for (;;) {
    Token t;
    if (!tokens_.empty()) {
      Pending p = std::move(tokens_.back());
      tokens_.pop_back();
      tokenMin = p.min;
      tokenMax = p.max;
      t = std::move(p.t);
    } else {
      oldTokenMin = tokenMin;
      oldTokenMax = tokenMax;
      // A held character has already been counted in readPos, so the token starts one place
      // earlier in that case.
      tokenMin = char_ >= 0 ? readPos - 1 : readPos;
      // Comments, directives and broken "@" or "#" words yield no token, so the search starts over
      // with a new range.
      if (next(t) == Step::Again) continue;
      // These two words are spelled like names but act as operators, so they are changed here and
      // the identifier reader needs no exception.
      if (t.kind == TokenKind::TId && (t.s == "cast" || t.s == "untyped"))
        t = Token::oper(t.s == "cast" ? Op::Cast : Op::Untyped);
      tokenMax = char_ >= 0 ? readPos - 2 : readPos - 1;
    }
    // Tokens of an untaken preprocessor branch are read (so directives inside still
    // count) and dropped; the end of input always ends the skip.
    if (directives_ && directives_->dropping()) {
      if (t.kind != TokenKind::TEof) continue;
      directives_->endOfInput(readPos);
    }
    return t;
  }
}

namespace {

// The tokens of one character that nothing follows.
std::optional<TokenKind> punctuation(std::int32_t c) {
  switch (c) {
    case '(': return TokenKind::TPOpen;
    case ')': return TokenKind::TPClose;
    case '{': return TokenKind::TBrOpen;
    case '}': return TokenKind::TBrClose;
    case '[': return TokenKind::TBkOpen;
    case ']': return TokenKind::TBkClose;
    case ',': return TokenKind::TComma;
    case ';': return TokenKind::TStatement;
    case ':': return TokenKind::TDoubleDot;
    case '?': return TokenKind::TQuestion;
    default: return std::nullopt;
  }
}

}  // namespace

Lexer::Step Lexer::next(Token& out) {
  std::int32_t c;
  if (char_ >= 0) {
    c = char_;
    char_ = -1;
  } else {
    c = readChar();
  }
  for (;;) {
    if (c == 0) {
      // The end is held again, so later calls keep returning the end token instead of reading on.
      char_ = 0;
      out = Token::simple(TokenKind::TEof);
      return Step::Token;
    }
    switch (c) {
      // Only the line feed raises the count, so a carriage return plus line feed is one line and
      // not two.
      case 10:
        ++line;
        [[fallthrough]];
      case ' ':
      case '\t':
      case 13:
        // Moves the start past the blank, so the range covers the token alone.
        ++tokenMin;
        c = readChar();
        continue;
      case '"':
      case '\'':
        out.kind = TokenKind::TConst;
        out.constKind = ConstKind::CString;
        out.s = readString(c);
        return Step::Token;
      case '.':
        out = readDot();
        return Step::Token;
      case '=':
        out = readEquals();
        return Step::Token;
      case '@':
        return readMeta(out);
      case '#':
        return readDirective();
      default:
        break;
    }
    if (auto kind = punctuation(c)) {
      out = Token::simple(*kind);
      return Step::Token;
    }
    if (c >= '0' && c <= '9') {
      out = readNumber(c);
      return Step::Token;
    }
    if (isOpChar(c)) return readOperator(c, out);
    if (isIdent(c)) {
      out.kind = TokenKind::TId;
      out.s = readIdentifier(c);
      return Step::Token;
    }
    // When errors are resumed the character is dropped and the search goes on with the next one.
    invalidChar(c);
    c = readChar();
  }
}

// Tells ".5", "..." and a single dot apart. After two dots the result is an interval even if the
// third character was reported as wrong.
Token Lexer::readDot() {
  std::int32_t n = readChar();
  if (n >= '0' && n <= '9') return readFraction(n);
  if (n == '.') {
    std::int32_t third = readChar();
    if (third != '.') invalidChar(third);
    return Token::oper(Op::Interval);
  }
  char_ = n;
  return Token::simple(TokenKind::TDot);
}

Token Lexer::readEquals() {
  std::int32_t c1 = readChar();
  if (c1 == '=') {
    std::int32_t c2 = readChar();
    if (c2 == '=') return Token::oper(Op::StrictEq);
    char_ = c2;
    return Token::oper(Op::Eq);
  }
  if (c1 == '>') return Token::oper(Op::Arrow);
  char_ = c1;
  return Token::oper(Op::Assign);
}

std::optional<std::string> Lexer::readSigilWord(bool colonStarts) {
  std::int32_t n = readChar();
  if (!isIdent(n) && !(colonStarts && n == ':')) {
    invalidChar(n);
    // The end of input must stay held so that it is seen again; any other bad character is
    // dropped.
    char_ = n == 0 ? 0 : -1;
    return std::nullopt;
  }
  std::string word(1, char(n));
  for (;;) {
    n = readChar();
    if (!isIdent(n)) break;
    word += char(n);
  }
  char_ = n;
  return word;
}

Lexer::Step Lexer::readMeta(Token& out) {
  auto name = readSigilWord(true);
  if (!name) return Step::Again;
  out.kind = TokenKind::TMeta;
  out.s = std::move(*name);
  return Step::Token;
}

Lexer::Step Lexer::readDirective() {
  auto word = readSigilWord(false);
  if (!word) return Step::Again;
  if (directives_) {
    // The handler decides what the word means. Without one, a "#" word is an error; either way no
    // token comes out.
    directives_->directive(*word);
  } else {
    error(ErrorDef::make(ErrorKind::ECustom, "Unexpected " + *word), 0, 0);
  }
  return Step::Again;
}

// The longest known operator from c on; "//" and "/*" open comments instead.
Lexer::Step Lexer::readOperator(std::int32_t c, Token& out) {
  char buf[8];
  std::size_t len = 1;
  buf[0] = char(c);
  for (;;) {
    std::int32_t n = readChar();
    // The buffer test stops the operator at seven characters; what follows is held for the next
    // token.
    if (!isOpChar(n) || len + 1 >= sizeof buf) {
      char_ = n;
      break;
    }
    buf[len] = char(n);
    std::string_view longer(buf, len + 1);
    std::string_view shorter(buf, len);
    // Gives up on the longer text only when the shorter one is an operator already, so an operator
    // may also be reached through a prefix that is none.
    if (!isKnownOp(longer) && isKnownOp(shorter)) {
      if (longer == "//" || longer == "/*") return tokenComment(longer[1] == '*');
      char_ = n;
      break;
    }
    ++len;
  }
  out = Token::oper(*opFromText(std::string_view(buf, len)));
  return Step::Token;
}

std::string Lexer::readIdentifier(std::int32_t c) {
  // The first character was consumed by next(), directly or from char_, so in both cases it lies
  // at readPos - 1.
  if (!wide_) {
    // Narrow text: the name is a slice of the input, taken in one go.
    std::int32_t start = readPos - 1;
    std::int32_t end = readPos;
    while (end < length_ && isIdent(static_cast<unsigned char>(bytes_[std::size_t(end)]))) ++end;
    // The character after the name is read ahead, as for every other token.
    readPos = end;
    char_ = readChar();
    return std::string(bytes_.data() + start, std::size_t(end - start));
  }
  std::string id(1, char(c));
  for (;;) {
    std::int32_t n = readChar();
    if (!isIdent(n)) {
      char_ = n;
      break;
    }
    id += char(n);
  }
  return id;
}

std::string Lexer::readString(std::int32_t quote) {
  std::string text;
  Utf8Appender app{text};
  // A string may run over several lines; an unterminated one is reported at the line where it
  // opened, not at the end of the text.
  std::int32_t startLine = line;
  stringLine = line;
  std::int32_t start = readPos - 1;
  bool escape = false;
  auto unterminated = [&] {
    line = startLine;
    error(ErrorDef::make(ErrorKind::EUnterminatedString), start, start);
  };
  for (;;) {
    std::int32_t c = readChar();
    if (c == 0) {
      unterminated();
      char_ = 0;
      break;
    }
    if (escape) {
      escape = false;
      switch (c) {
        case 'n':
          app.unit(10);
          break;
        case 'r':
          app.unit(13);
          break;
        case 't':
          app.unit(9);
          break;
        case '\'':
        case '"':
        case '\\':
          app.unit(std::uint32_t(c));
          break;
        case '/':
          if (options.allowJSON)
            app.unit('/');
          else
            invalidChar(c);
          break;
        case 'u': {
          if (!options.allowJSON) invalidChar(c);
          std::uint32_t k = 0;
          for (int i = 0; i < 4; ++i) {
            std::int32_t d = readChar();
            k <<= 4;
            int v = hexValue(d);
            if (v >= 0) {
              k += std::uint32_t(v);
            } else if (d == 0) {
              unterminated();
              invalidChar(0);
            } else {
              invalidChar(d);
            }
          }
          app.unit(k & 0xFFFF);
          break;
        }
        default:
          invalidChar(c);
          break;
      }
      continue;
    }
    if (c == '\\') {
      escape = true;
    } else if (c == quote) {
      break;
    } else {
      if (c == 10) ++line;
      app.unit(std::uint32_t(c));
    }
  }
  // Writes out a high surrogate left waiting at the closing quote.
  app.flush();
  return text;
}

Lexer::Step Lexer::tokenComment(bool block) {
  if (!block) {
    std::int32_t c;
    do {
      c = readChar();
    } while (c != 13 && c != 10 && c != 0);
    // The line break is held, not swallowed, so that next() still counts the line.
    char_ = c;
    return Step::Again;
  }
  std::int32_t startLine = line;
  std::int32_t c = '*';
  auto unterminated = [&] {
    line = startLine;
    error(ErrorDef::make(ErrorKind::EUnterminatedComment), tokenMin, tokenMin);
    char_ = 0;
  };
  for (;;) {
    while (c != '*') {
      if (c == 10) ++line;
      c = readChar();
      if (c == 0) {
        unterminated();
        return Step::Again;
      }
    }
    c = readChar();
    if (c == 0) {
      unterminated();
      return Step::Again;
    }
    if (c == '/') return Step::Again;
  }
}

Token Lexer::intOrFloat(double n) {
  // The range is tested before the conversion because casting a double outside it is undefined.
  // 2147483648 therefore becomes a Float constant.
  if (std::isfinite(n) && n >= -2147483648.0 && n <= 2147483647.0) {
    auto i = std::int32_t(n);
    if (double(i) == n) return Token::constant(Const::makeInt(i));
  }
  return Token::constant(Const::makeFloat(n));
}

Token Lexer::readNumber(std::int32_t first) {
  double n = first - '0';
  // Zero until a decimal point is met; from then on it grows tenfold with each character while n
  // gathers all digits. For 12.5 the loop ends with n = 125 and exp = 100, and n * 10 / exp is
  // 12.5.
  double exp = 0;
  for (;;) {
    std::int32_t c = readChar();
    exp *= 10;
    if (c >= '0' && c <= '9') {
      n = n * 10 + (c - '0');
    } else if (c == '.') {
      if (exp > 0) {
        // exp is exactly 10 when the second dot directly follows the first, as in "0...3". The
        // interval is queued and the number goes out before it.
        if (exp == 10 && readChar() == '.') {
          tokens_.push_back({Token::oper(Op::Interval), readPos - 3, readPos - 1});
          return intOrFloat(n);
        }
        // "0.9...2.9": a number with decimals followed by an interval.
        if (exp > 10) {
          const std::int32_t dots = readPos;
          if (readChar() == '.' && readChar() == '.') {
            tokens_.push_back({Token::oper(Op::Interval), readPos - 3, readPos - 1});
            return Token::constant(Const::makeFloat(n * 10 / exp));
          }
          // No interval after all, so reading goes back to just behind the second dot.
          readPos = dots;
        }
        invalidChar('.');
      }
      exp = 1;
    } else if (c == 'e' || c == 'E') {
      double base = exp > 0 ? n * 10 / exp : n;
      if (exponentDepth_ >= kMaxExponentNesting) {
        invalidChar(c);
        return Token::constant(Const::makeFloat(base));
      }
      // The nested token() calls overwrite the ranges; they are put back so that the number keeps
      // its own start.
      std::int32_t savedMin = tokenMin, savedOldMin = oldTokenMin, savedOldMax = oldTokenMax;
      ++exponentDepth_;
      bool have = false;
      std::int32_t p = 0;
      Token t = token();
      if (t.kind == TokenKind::TConst && t.constKind == ConstKind::CInt) {
        p = t.i;
        have = true;
      } else if (t.isOp(Op::Sub)) {
        Token t2 = token();
        if (t2.kind == TokenKind::TConst && t2.constKind == ConstKind::CInt) {
          // The smallest 32-bit integer has no positive counterpart, so negating it would
          // overflow; a hex literal can produce it.
          p = t2.i == std::numeric_limits<std::int32_t>::min() ? t2.i : -t2.i;
          have = true;
        } else {
          push(std::move(t2));
        }
      } else {
        // The token was no exponent but belongs to the script, so it is put back and not lost.
        push(std::move(t));
      }
      --exponentDepth_;
      tokenMin = savedMin;
      oldTokenMin = savedOldMin;
      oldTokenMax = savedOldMax;
      if (!have) invalidChar(c);
      return Token::constant(Const::makeFloat(base * std::pow(10.0, double(p))));
    } else if (c == 'x') {
      if (n > 0 || exp > 0) invalidChar('x');
      std::uint32_t v = 0;
      for (;;) {
        std::int32_t d = readChar();
        int h = hexValue(d);
        if (h < 0) {
          char_ = d;
          break;
        }
        // Unsigned arithmetic wraps, which keeps the low 32 bits: 0xFFFFFFFF comes out as -1.
        v = v * 16u + std::uint32_t(h);
      }
      return Token::constant(Const::makeInt(std::int32_t(v)));
    } else {
      char_ = c;
      if (exp > 0) return Token::constant(Const::makeFloat(n * 10 / exp));
      return intOrFloat(n);
    }
  }
}

// For ".25" the digits make 25 and the character that ends the number raises scale to 100, so the
// result is 0.25.
Token Lexer::readFraction(std::int32_t first) {
  double numerator = first - '0';
  double scale = 1;
  for (;;) {
    std::int32_t c = readChar();
    scale *= 10;
    if (c >= '0' && c <= '9') {
      numerator = numerator * 10 + (c - '0');
    } else {
      char_ = c;
      return Token::constant(Const::makeFloat(numerator / scale));
    }
  }
}

// The text must hold one number and nothing else, apart from blanks or comments around it. A sign
// is a token of its own, so "-5" is refused. On false, out is left untouched.
bool Lexer::readNumberText(std::string_view text, Const& out) {
  if (text.empty()) return false;
  try {
    Lexer lx(text, "", 1, {});
    Token t = lx.token();
    if (t.kind != TokenKind::TConst || t.constKind == ConstKind::CString) return false;
    if (lx.token().kind != TokenKind::TEof) return false;
    out = t.toConst();
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace hscriptBase
