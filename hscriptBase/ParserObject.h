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
  // The module a list of declarations that parseModule gave was read from (null for any
  // other value; the last few lists are remembered).
  static const Module* parsedModule(const runtime::Dynamic& declarations);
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
  // One expression (as its record) or one type (as a CType value) read at the current token.
  runtime::Dynamic parseExpr();
  runtime::Dynamic parseType();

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

  // The grammar routines one at a time, on the text being read token by token. Nodes go
  // in and come out in their reachable form (see ExprValues), read into the same tree.
  int readChar();
  std::string readString(int quote);
  runtime::Dynamic tokenComment(const std::string& op, int character);
  runtime::Dynamic preprocess(const std::string& word);
  bool evalPreproCond(const runtime::Dynamic& e);
  runtime::Dynamic parsePreproCond();
  runtime::Dynamic parseExprNext(const runtime::Dynamic& e1);
  void parseFullExpr(const runtime::Dynamic& exprs);
  runtime::Dynamic parseExprList(const runtime::Dynamic& endToken);
  runtime::Dynamic parseObject(int p1);
  runtime::Dynamic makeBinop(const std::string& op, const runtime::Dynamic& e1, const runtime::Dynamic& e);
  runtime::Dynamic makeUnop(const std::string& op, const runtime::Dynamic& e);
  bool isBlock(const runtime::Dynamic& e);
  runtime::Dynamic mk(const runtime::Dynamic& def, const runtime::Dynamic& pmin, const runtime::Dynamic& pmax);
  runtime::Dynamic interpolate(const std::string& text);
  runtime::Dynamic parseLambda(const runtime::Dynamic& args, int pmin);
  runtime::Dynamic mapCompr(const std::string& tmp, const runtime::Dynamic& e);
  runtime::Dynamic parseStructure(const std::string& id);
  runtime::Dynamic parseFunctionArgs();
  runtime::Dynamic parseFunctionDecl();
  runtime::Dynamic parsePath();
  void parseParams();
  runtime::Dynamic parseMetaArgs();
  runtime::Dynamic parseMetadata();
  runtime::Dynamic parseModuleDecl();
  runtime::Dynamic parseField();
  runtime::Dynamic getIdent(bool reportError);

  Parser parser;
  runtime::Dynamic script;
  runtime::Dynamic interp;
  std::string input;

 private:
  const Lexer* reading() const { return fresh_ ? nullptr : parser.reading(); }
  void startReading();
  // The tree the routines above read into, and the conversions to and from it.
  Tree& readingTree();
  ExprId node(const runtime::Dynamic& v);
  runtime::Dynamic value(ExprId e);
  bool fresh_ = true;
  bool stepping_ = false;  // reading token by token
};

}  // namespace hscriptBase
