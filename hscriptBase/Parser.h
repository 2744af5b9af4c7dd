#pragma once
// The script language's parser: one object per script host. parseString turns a script
// text into a Tree (the root is tree->root()), or throws the Error of the first reading
// fault. The grammar is recursive descent with one-token pushback; every node gets its
// character span and line. Type hints are read by its TypeParser, on the same tokens.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hscriptBase/Error.h"
#include "hscriptBase/Lexer.h"
#include "hscriptBase/ModuleDecl.h"
#include "runtime/WorkBudget.h"
#include "hscriptBase/Preprocessor.h"
#include "hscriptBase/Tree.h"
#include "hscriptBase/TypeParser.h"

namespace hscriptBase {

class Parser : public DirectiveHandler {
 public:
  Parser();
  ~Parser() override;
  // The type reader holds on to this parser.
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // The line counter: carried from one text to the next unless the host resets it.
  std::int32_t line = 1;
  bool packaged = false;
  bool allowJSON = false;
  bool allowTypes = true;
  bool allowMetadata = false;
  bool resumeErrors = false;
  std::int32_t uid = 0;
  std::string origin = "hscript";

  // Nesting deeper than this raises an error instead of exhausting the stack.
  static constexpr int kMaxDepth = 400;

  std::shared_ptr<Tree> parseString(std::string_view text, std::string_view origin = "hscript");
  Module parseModule(std::string_view text, std::string_view origin = "hscript");

  // The reading state of the last text read (none before the first).
  const Lexer* reading() const { return lex_.get(); }
  // Token by token reading of a text, with its `#if` sections, for a caller that drives
  // the reader itself: startTokens, then nextToken and giveBack.
  void startTokens(std::string_view text, std::string_view origin) { begin(text, origin); }
  Token nextToken() { return token(); }
  void giveBack(Token t) { push(std::move(t)); }
  // One expression or one type read at the current token; the nodes go into readTree().
  ExprId readExpr() { return parseExpr(); }
  TypeId readType() { return parseType(); }
  const Tree& readTree() const { return *tree_; }

  // Whether an identifier opens a statement (var, if, function...) rather than naming a value.
  static bool isStatementWord(std::string_view word);

  // The process-wide define table that `#if` conditions test (name to value text).
  static std::map<std::string, std::string>& defines();

  // DirectiveHandler.
  void directive(const std::string& word) override;
  bool dropping() const override;
  void endOfInput(std::int32_t readPos) override;

 private:
  // A script's parser object calls the grammar routines one at a time.
  friend class ParserObject;
  friend class TypeParser;
  struct Lambda {
    NameId name;
    TypeId t;
  };
  // Counts one level of grammar recursion; too deep a nesting is an error, never a stack
  // overflow. It is thrown even with errors resumed, since nothing sensible can follow.
  struct DepthGuard {
    Parser& p;
    explicit DepthGuard(Parser& parser) : p(parser) {
      if (++p.depth_ > kMaxDepth) {
        --p.depth_;
        p.tooDeep();
      }
    }
    ~DepthGuard() { --p.depth_; }
  };
  [[noreturn]] void tooDeep();

  void begin(std::string_view text, std::string_view origin);
  void finish();
  Tree::Pos pos(std::int32_t pmin, std::int32_t pmax) const { return {pmin, pmax, lex_->line}; }
  Tree::Pos here() const { return {lex_->tokenMin, lex_->tokenMax, lex_->line}; }
  // Parsing is the asking script's work: every token is a step of its budget.
  Token token() {
    if (runtime::WorkBudget::step()) [[unlikely]]
      runtime::WorkBudget::raise();
    return lex_->token();
  }
  void push(Token t) { lex_->push(std::move(t)); }
  bool maybe(const Token& t);
  bool maybeKind(TokenKind k);
  void ensure(TokenKind k);
  void ensureToken(const Token& t);
  void unexpected(const Token& t);
  void error(ErrorDef e, std::int32_t pmin, std::int32_t pmax);
  std::int32_t pmin(ExprId e) const { return e < 0 ? 0 : tree_->pmin(e); }
  std::int32_t pmax(ExprId e) const { return e < 0 ? 0 : tree_->pmax(e); }
  bool is(ExprId e, ExprKind k) const { return e >= 0 && tree_->kind(e) == k; }
  std::string_view identText(ExprId e) const;  // name of an EIdent, else empty

  // Expressions.
  ExprId parseExpr();
  ExprId parseExprNext(ExprId e1);
  ExprId parseExprInner();
  void parseFullExpr(std::vector<ExprId>& out);
  std::vector<ExprId> parseExprList(TokenKind end);
  ExprId parseObject(std::int32_t p1);
  ExprId parseBlockRest(std::int32_t p1);
  ExprId makeBinop(Op op, ExprId e1, ExprId e);
  ExprId makeUnop(Op op, ExprId e);
  bool isBlock(ExprId e) const;
  std::optional<std::string> getIdent(bool reportError = true);
  NameId getIdentName(bool reportError = true);

  // Sugar.
  ExprId parseLambda(std::vector<FunctionArg> args, std::int32_t pmin);
  ExprId makeLambda(std::vector<FunctionArg> args, ExprId value, std::int32_t fnMin, std::int32_t retMin);
  ExprId interpolate(const std::string& s);
  ExprId parseSegment(const std::string& code, std::int32_t line);
  ExprId comprehension(ExprId loop, std::int32_t p1);
  ExprId mapCompr(NameId arrayName, ExprId e);

  // Statements.
  ExprId parseStructure(const std::string& id, Modifier modifiers = {}, bool dynamicMark = false);
  ExprId parseVarRest(bool isFinal, std::int32_t p1, Modifier modifiers);
  ExprId parseSwitch(std::int32_t p1);
  // The statements parseStructure hands on, from just after their word (at p1).
  ExprId parseFor(std::int32_t p1);
  ExprId parseFunctionStatement(std::int32_t p1, Modifier modifiers, bool dynamicMark);
  ExprId parseIf(std::int32_t p1);
  ExprId parseNew(std::int32_t p1);
  ExprId parseAccess(const std::string& w);
  ExprId parseReturn(std::int32_t p1);
  ExprId parseTry(std::int32_t p1);
  ExprId parseCaseBody();
  ExprId parseImport(std::int32_t p1);
  // The names of an import after its first one, appended to path; true when a ".*" came.
  // A statement ends its path at the star; a module's declaration reads on past it.
  bool parseImportPath(std::vector<std::string>& path, bool stopAtStar);
  ExprId parsePackage();

  // Types, functions, metadata.
  TypeId parseType() { return types_.parse(); }
  std::vector<FunctionArg> parseFunctionArgs();
  struct FunctionDecl {
    std::vector<FunctionArg> args;
    TypeId ret = kNoType;
    ExprId body = kNoExpr;
  };
  FunctionDecl parseFunctionDecl();
  std::vector<std::string> parsePath();
  void parseParams();
  bool parseMetaArgs(std::vector<ExprId>& out);
  std::vector<MetaEntry> parseMetadata();

  // Module declarations.
  bool parseModuleDecl(ModuleDecl& out);
  bool parseField(FieldDecl& out);

  // Preprocessor conditions.
  ExprId parsePreproCond();

  std::shared_ptr<Tree> tree_;
  std::unique_ptr<Lexer> lex_;
  Preprocessor pre_;
  int depth_ = 0;
  TypeParser types_;
};

}  // namespace hscriptBase
