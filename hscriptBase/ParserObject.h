#pragma once
// hscriptBase.Parser as scripts reach it: a parser of their own whose parseString gives the
// tree in its reachable form (records and ExprDef values), with the options, the links to a
// host and an interpreter, and the reading state of the last text as fields.
#include <string>

#include "hscriptBase/Parser.h"
#include "runtime/ClassMacros.h"
#include "runtime/Object.h"

namespace hscriptBase {

class ParserObject : public runtime::Object {
  VORTA_CLASS(ParserObject)
  ParserObject() = default;

  // The tree of a whole script text: one statement's record, or a block of all of them.
  // Reading faults are thrown as error records a script can catch.
  runtime::Dynamic parseString(const std::string& text, const runtime::Dynamic& origin);
  // The declarations of a module text, as ModuleDecl values.
  runtime::Dynamic parseModule(const std::string& content, const runtime::Dynamic& origin);
  runtime::Dynamic setIntrp(const runtime::Dynamic& interpreter);
  // Starts over: a new origin and name counter, and no reading state.
  void initParser(const runtime::Dynamic& origin);

  // Token by token reading of `input` from the last initParser on (as Token values):
  // token gives the next one, push gives one back, maybe reads one and gives it back
  // unless it equals tk, ensure and ensureToken raise the unexpected-token error unless
  // the token read equals tk.
  runtime::Dynamic token();
  void push(const runtime::Dynamic& tk);
  bool maybe(const runtime::Dynamic& tk);
  void ensureToken(const runtime::Dynamic& tk);

  // The line counter: the reader's while a text is read token by token. A line set then
  // counts from the next text on.
  int line() const;
  void setLine(int value);

  // The text of a Token value in messages (null for TEol), and of a Const value.
  static runtime::Dynamic tokenString(const runtime::Dynamic& token);
  static std::string constString(const runtime::Dynamic& constant);

  // Raises an error of that ErrorDef kind at the positions, with this parser's origin and
  // line, unless errors are resumed.
  void error(const runtime::Dynamic& kind, int pmin, int pmax);
  void invalidChar(int code);
  // The unexpected-token error at the current token; null when errors are resumed.
  runtime::Dynamic unexpected(const runtime::Dynamic& token);

  // The reading state of the last text (all 0, and -1 for the pushed-back character,
  // before the first text and after initParser).
  int readPos() const;
  int pushedChar() const;
  int tokenMin() const;
  int tokenMax() const;
  int oldTokenMin() const;
  int oldTokenMax() const;

  Parser parser;
  runtime::Dynamic script;
  runtime::Dynamic interp;
  std::string input;

 private:
  const Lexer* reading() const { return fresh_ ? nullptr : parser.reading(); }
  bool fresh_ = true;
  bool stepping_ = false;  // reading token by token
};

}  // namespace hscriptBase
