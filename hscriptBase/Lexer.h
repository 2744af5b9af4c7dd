#pragma once
// The reading state of one script text: characters, the one-character look-ahead, the
// line counter, token positions and the pushback queue, and the core token reader with
// its string, comment and number rules. "#" words go to a DirectiveHandler (the
// preprocessor). A text with characters beyond ASCII is read as UTF-16 code units, so
// positions count what the language counts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hscriptBase/Error.h"
#include "hscriptBase/Token.h"

namespace hscriptBase {

class DirectiveHandler {
 public:
  virtual ~DirectiveHandler() = default;
  // Handles "#word"; the lexer then reads on to the next token.
  virtual void directive(const std::string& word) = 0;
  // True while the tokens of an untaken branch are read and dropped.
  virtual bool dropping() const { return false; }
  // The end of input was reached while dropping; afterwards dropping() must be false.
  virtual void endOfInput(std::int32_t readPos) { (void)readPos; }
};

struct LexerOptions {
  bool allowJSON = false;
  bool resumeErrors = false;
};

class Lexer {
 public:
  Lexer(std::string_view text, std::string origin, std::int32_t line, LexerOptions options);

  // The next token: the pushback queue first, else the core reader. Keeps tokenMin/tokenMax.
  Token token();
  // Gives a token back; the next token() returns it with its positions.
  void push(Token t);
  // Queues a token behind every token already given back.
  void queueLast(Token t, std::int32_t min, std::int32_t max) {
    tokens_.insert(tokens_.begin(), {std::move(t), min, max});
  }
  // Raises an error at the given positions unless errors are resumed.
  void error(ErrorDef e, std::int32_t pmin, std::int32_t pmax);
  void invalidChar(std::int32_t c);

  void setDirectiveHandler(DirectiveHandler* h) { directives_ = h; }
  // The characters that may form operators and identifiers.
  static std::string_view opCharacters();
  static std::string_view identCharacters();
  // The character read ahead and not yet used; -1 when none.
  std::int32_t pushedChar() const { return char_; }

  std::int32_t line;
  std::int32_t readPos = 0;
  std::int32_t tokenMin = 0, tokenMax = 0, oldTokenMin = 0, oldTokenMax = 0;
  std::string origin;
  LexerOptions options;
  std::int32_t stringLine = 1;  // the line on which the last string literal opened

  // Reads a number the way the lexer does from the start of text (no blanks inside);
  // true when all of text was used. For the printer's float texts.
  static bool readNumberText(std::string_view text, Const& out);

 private:
  // A script's parser object drives the single-character readers itself.
  friend class ParserObject;
  enum class Step { Token, Again };  // Again: a comment or directive was consumed
  struct Pending {
    Token t;
    std::int32_t min, max;
  };

  std::int32_t readChar() {
    std::int32_t p = readPos++;
    if (p >= length_ || p < 0) return 0;
    return wide_ ? std::int32_t(units_[std::size_t(p)])
                 : std::int32_t(static_cast<unsigned char>(bytes_[std::size_t(p)]));
  }
  Step next(Token& out);
  // The readers of next, one a kind of token; the first character is already read.
  Token readDot();
  Token readEquals();
  // The name after "@" or "#" (":" may open a meta's name); none when no name follows.
  std::optional<std::string> readSigilWord(bool colonStarts);
  Step readMeta(Token& out);
  Step readDirective();
  Step readOperator(std::int32_t c, Token& out);
  std::string readIdentifier(std::int32_t c);
  std::string readString(std::int32_t quote);
  Step tokenComment(bool block);
  Token readNumber(std::int32_t first);
  Token readFraction(std::int32_t first);
  Token intOrFloat(double n);
  bool isIdent(std::int32_t c) const { return c >= 0 && c < 128 && idents_[std::size_t(c)]; }
  bool isOpChar(std::int32_t c) const { return c >= 0 && c < 128 && ops_[std::size_t(c)]; }

  std::string_view bytes_;
  std::u16string units_;
  bool wide_ = false;
  std::int32_t length_ = 0;
  std::int32_t char_ = -1;
  std::vector<Pending> tokens_;  // back is the front of the queue
  DirectiveHandler* directives_ = nullptr;
  int exponentDepth_ = 0;
  bool ops_[128] = {};
  bool idents_[128] = {};
};

}  // namespace hscriptBase
