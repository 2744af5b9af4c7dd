/*
 * Wraps one Parser as the object scripts see, registered at the end of the file as
 * hscriptBase.Parser. A script can parse a whole text with parseString or parseModule, or fill the
 * input field and call single grammar routines; those go through startReading, which opens the
 * reader over input once and then leaves it where it stands. The stepping_ flag tells the two
 * modes apart and decides whether the live line count is the lexer's or the parser's. Script
 * values become tokens and tree nodes through ExprReader, and results go back through ExprValues.
 */
#include "hscriptBase/ParserObject.h"

#include <deque>

#include "hscriptBase/ExprReader.h"
#include "hscriptBase/ExprValues.h"
#include "runtime/Anon.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

namespace {

using runtime::Dynamic;

// A null origin and an empty one both become "hscript", so errors and nodes carry a name even when
// the script passes none.
std::string originText(const Dynamic& origin) {
  return origin.isNull() || origin.toString().empty() ? std::string("hscript") : origin.toString();
}

// The operator tables the lexer and the expression parser share, as the maps scripts read.
Dynamic priorities(bool rightAssocOnly) {
  // A new map is built on each call, so a script that writes into it does not change the operators
  // the parser uses.
  auto map = runtime::make<runtime::haxe::ds::StringMap>();
  for (int i = 0; i < kOpCount; ++i) {
    // Walks the enum by number, which needs the Op values to run from 0 to kOpCount - 1 without
    // gaps.
    auto op = Op(i);
    // With rightAssocOnly, a left-associative operator gets no entry at all rather than false, so
    // a script tests for the key or for true.
    if (!rightAssocOnly)
      map->set(Dynamic(opText(op)), Dynamic(opPriority(op)));
    else if (opRightAssoc(op))
      map->set(Dynamic(opText(op)), Dynamic(true));
  }
  return Dynamic(map);
}

// true at the code of each character of chars.
Dynamic characterTable(std::string_view chars) {
  // The table has 128 slots, one for each ASCII code, and chars must hold ASCII characters only,
  // since the code is the index. For "+-", slots 43 and 45 become true and the other 126 stay
  // false.
  auto table = runtime::make<runtime::Array>();
  table->items.assign(128, Dynamic(false));
  for (char c : chars) table->items[std::size_t(c)] = Dynamic(true);
  return Dynamic(table);
}

// Turns a pointer to a Parser member into a getter on the ParserObject, with the value type
// deduced from the member. parserGet(&Parser::uid) gives a function that returns p.parser.uid by
// value.
template <class M>
auto parserGet(M Parser::*m) {
  return [m](ParserObject& p) { return p.parser.*m; };
}
template <class M>
auto parserSet(M Parser::*m) {
  // The value arrives by copy and is moved into the member, which spares a second copy for a
  // string such as origin.
  return [m](ParserObject& p, M v) { p.parser.*m = std::move(v); };
}

}  // namespace

// initParser runs first because it settles the origin and carries over the line count of a token
// by token reading. Since stepping_ stays false afterwards, a later token() call starts again at
// the beginning of the same input instead of going on from the end.
Dynamic ParserObject::parseString(const std::string& text, const Dynamic& origin) {
  initParser(origin);
  stepping_ = false;
  // The parser takes a string_view, so it is given the member rather than the argument: the
  // characters then outlive this call.
  input = text;
  fresh_ = false;
  auto tree = parser.parseString(input, parser.origin);
  return ExprValues(*tree).expr(tree->root());
}

namespace {
// Declaration lists handed to scripts with the modules they came from, newest last.
struct ParsedModule {
  // The script's list object serves as the key by which parsedModule finds the module again.
  Dynamic declarations;
  Module module;
};
// One list for the whole process, shared by every ParserObject and created at first use, so a
// module parsed by one object can be found from another.
std::deque<ParsedModule>& parsedModules() {
  static std::deque<ParsedModule> list;
  return list;
}
}  // namespace

Dynamic ParserObject::parseModule(const std::string& content, const Dynamic& origin) {
  initParser(origin);
  stepping_ = false;
  input = content;
  fresh_ = false;
  Module module = parser.parseModule(input, parser.origin);
  // The script values must be made before the module is moved into the list below.
  Dynamic declarations = ExprValues::module(module);
  auto& list = parsedModules();
  list.push_back({declarations, std::move(module)});
  // Keeps the eight newest modules: the ninth parse drops the first. Removing the front of a deque
  // leaves pointers to the other entries valid, so a pointer from parsedModule holds until its own
  // entry is dropped.
  if (list.size() > 8) list.pop_front();
  return declarations;
}

// Finds the module by object identity, not by content: a copy of the list with equal declarations
// is not recognised. The result is null for a value that is not an object, for a list that came
// from elsewhere and for one already pushed out by newer parses, so callers must handle null.
const Module* ParserObject::parsedModule(const Dynamic& declarations) {
  runtime::Object* o = declarations.asObject();
  if (!o) return nullptr;
  for (const ParsedModule& m : parsedModules())
    if (m.declarations.asObject() == o) return &m.module;
  return nullptr;
}

// Stores the interpreter and returns it; nothing else in these methods reads it.
Dynamic ParserObject::setIntrp(const Dynamic& interpreter) {
  interp = interpreter;
  return interp;
}

void ParserObject::initParser(const Dynamic& origin) {
  if (stepping_ && parser.reading()) parser.line = parser.reading()->line;
  parser.origin = originText(origin);
  parser.uid = 0;
  fresh_ = true;
  stepping_ = false;
}

// Called ahead of each step that needs the lexer or the tree. The first call opens input with the
// current origin and the later ones return at once, so a script must set input before its first
// step; to read another text it calls initParser, which clears stepping_.
void ParserObject::startReading() {
  if (stepping_) return;
  parser.startTokens(input, parser.origin);
  fresh_ = false;
  stepping_ = true;
}

Dynamic ParserObject::token() {
  startReading();
  return ExprValues::token(parser.nextToken());
}

void ParserObject::push(const Dynamic& tk) {
  // Giving back a token does not open a reading by itself. The error also comes after parseString
  // or parseModule, as both leave stepping_ false.
  if (!stepping_) throw runtime::ScriptError("Parser.push: no token was read");
  parser.giveBack(ExprReader::token(tk));
}

// Consumes the next token only if it matches; otherwise the token goes back and the next token()
// returns it again. The push cannot fail for lack of a reading, because token() has just started
// one.
bool ParserObject::maybe(const Dynamic& tk) {
  Dynamic t = token();
  // Both sides are converted to Token first, so two separate script values that describe the same
  // token compare equal.
  if (ExprReader::token(t) == ExprReader::token(tk)) return true;
  push(t);
  return false;
}

// Unlike maybe, a token that does not match is not given back. unexpected normally throws, but
// with resumeErrors set it returns and reading goes on after the wrong token.
void ParserObject::ensureToken(const Dynamic& tk) {
  Dynamic t = token();
  if (!(ExprReader::token(t) == ExprReader::token(tk))) unexpected(t);
}

// Successive calls read successive expressions, since startReading leaves an open reader in place.
// The id only means something in the parser's current tree, so it is converted against readTree().
Dynamic ParserObject::parseExpr() {
  startReading();
  ExprId e = parser.readExpr();
  return ExprValues(parser.readTree()).expr(e);
}

Dynamic ParserObject::parseType() {
  startReading();
  TypeId t = parser.readType();
  return ExprValues(parser.readTree()).type(t);
}

// The lexer counts lines while a script steps through tokens; at other times the parser's own
// counter is the one to report.
int ParserObject::line() const { return stepping_ && parser.reading() ? parser.reading()->line : parser.line; }

void ParserObject::setLine(int value) { parser.line = value; }

Dynamic ParserObject::tokenString(const Dynamic& token) {
  // The namespace is needed: inside this method the plain name would find the member function,
  // which hides the free one.
  auto text = hscriptBase::tokenString(ExprReader::token(token));
  // A token without a text gives null, which unexpected turns into an empty string.
  return text ? Dynamic(*text) : Dynamic();
}

std::string ParserObject::constString(const Dynamic& constant) {
  return hscriptBase::constString(ExprReader::constant(constant));
}

// With resumeErrors set this returns quietly, before kind is even converted, so code after a call
// to error must be ready to run. Otherwise it throws with the given span, the parser's origin and
// the current line.
void ParserObject::error(const Dynamic& kind, int pmin, int pmax) {
  if (parser.resumeErrors) return;
  throw Error(ExprReader::errorDef(kind), pmin, pmax, parser.origin, line());
}

void ParserObject::invalidChar(int code) {
  // The span is the single position just behind the reader: with readPos at 5, both ends are 4.
  error(ExprValues::errorDef(ErrorDef::invalidChar(code)), readPos() - 1, readPos() - 1);
}

// The span reported is that of the reader's current token, even if the script passes some other
// token. The null result is reached only when resumeErrors keeps error from throwing.
Dynamic ParserObject::unexpected(const Dynamic& token) {
  Dynamic text = tokenString(token);
  error(ExprValues::errorDef(ErrorDef::make(ErrorKind::EUnexpected, text.isNull() ? "" : text.toString())), tokenMin(),
        tokenMax());
  return Dynamic();
}

// The way to the tree for script values that must become nodes. Starting the reading first matters
// because tree_ is dereferenced here.
Tree& ParserObject::readingTree() {
  startReading();
  return *parser.tree_;
}

// Writes a script value into the current tree and gives its id. It also starts the reading, so
// methods that call node first need no startReading of their own.
ExprId ParserObject::node(const Dynamic& v) { return ExprReader(readingTree()).expr(v); }

Dynamic ParserObject::value(ExprId e) { return ExprValues(readingTree()).expr(e); }

namespace {
// function is the script-side method name, used only in the message: makeUnop with "foo" raises
// "Parser.makeUnop: unknown operator foo".
Op operatorOf(const std::string& text, const char* function) {
  auto op = opFromText(text);
  if (!op) throw runtime::ScriptError(std::string("Parser.") + function + ": unknown operator " + text);
  return *op;
}
}  // namespace

int ParserObject::readChar() {
  startReading();
  return parser.lex_->readChar();
}

std::string ParserObject::readString(int quote) {
  startReading();
  return parser.lex_->readString(quote);
}

// The reader must stand just after op. The lexer is told only whether this is a block comment, and
// the token that follows the comment is returned. The second argument, which scripts know as char,
// is not used.
Dynamic ParserObject::tokenComment(const std::string& op, int) {
  startReading();
  if (op != "//" && op != "/*") throw runtime::ScriptError("Parser.tokenComment: expected // or /*, got " + op);
  parser.lex_->tokenComment(op == "/*");
  return token();
}

Dynamic ParserObject::preprocess(const std::string& word) {
  startReading();
  // The directive may change which branch is being read, so the token returned is the one read
  // after it took effect.
  parser.directive(word);
  return token();
}

bool ParserObject::evalPreproCond(const Dynamic& e) {
  // Must come before the next line: node starts the reading, and lex_ is dereferenced right after.
  ExprId c = node(e);
  // Taken before the evaluation, so a condition that cannot be evaluated is reported at the place
  // where the reader stood.
  const int at = parser.lex_->readPos;
  return Preprocessor::eval(*parser.tree_, c, Parser::defines(), [&](std::string_view kind) {
    parser.error(ErrorDef::make(ErrorKind::EInvalidPreprocessor, "Can't eval " + std::string(kind)), at, at);
  });
}

Dynamic ParserObject::parsePreproCond() {
  startReading();
  return value(parser.parsePreproCond());
}

// The nested call matters: node(e1) opens the reading before the parser looks for what follows the
// expression.
Dynamic ParserObject::parseExprNext(const Dynamic& e1) { return value(parser.parseExprNext(node(e1))); }

void ParserObject::parseFullExpr(const Dynamic& exprs) {
  // The array is checked before anything is read, so a wrong argument consumes no tokens.
  auto* out = exprs.as<runtime::ArrayBase>();
  if (!out) throw runtime::ScriptError("Parser.parseFullExpr: expected an array to add the statement to");
  startReading();
  // The parser may add several nodes for one statement, so they are gathered here and then
  // appended one by one to the script's array, after whatever it already holds.
  std::vector<ExprId> read;
  parser.parseFullExpr(read);
  for (ExprId e : read) out->push(value(e));
}

Dynamic ParserObject::parseExprList(const Dynamic& endToken) {
  startReading();
  // Only the kind of the end token counts; any text or value it carries is ignored.
  std::vector<ExprId> items = parser.parseExprList(ExprReader::token(endToken).kind);
  return ExprValues(*parser.tree_).list(items);
}

Dynamic ParserObject::parseObject(int p1) {
  startReading();
  return value(parser.parseObject(p1));
}

Dynamic ParserObject::makeBinop(const std::string& op, const Dynamic& e1, const Dynamic& e) {
  // The operator is looked up first, so an unknown one throws before any operand is copied into
  // the tree.
  Op o = operatorOf(op, "makeBinop");
  // Separate initialisers fix the order, left operand before right, which function arguments would
  // not guarantee.
  ExprId a = node(e1), b = node(e);
  return value(parser.makeBinop(o, a, b));
}

Dynamic ParserObject::makeUnop(const std::string& op, const Dynamic& e) {
  Op o = operatorOf(op, "makeUnop");
  return value(parser.makeUnop(o, node(e)));
}

bool ParserObject::isBlock(const Dynamic& e) { return parser.isBlock(node(e)); }

// Builds the record of an expression directly as a script object; no tree node is made and no
// reading is started. A missing bound falls back to the current token: with tokenMin at 3, passing
// null and 7 gives the span 3 to 7.
Dynamic ParserObject::mk(const Dynamic& def, const Dynamic& pmin, const Dynamic& pmax) {
  auto record = runtime::make<runtime::Anon>();
  record->setField("e", def);
  record->setField("pmin", pmin.isNull() ? Dynamic(tokenMin()) : pmin);
  record->setField("pmax", pmax.isNull() ? Dynamic(tokenMax()) : pmax);
  record->setField("origin", Dynamic(parser.origin));
  record->setField("line", Dynamic(line()));
  return Dynamic(record);
}

Dynamic ParserObject::interpolate(const std::string& text) {
  startReading();
  return value(parser.interpolate(text));
}

Dynamic ParserObject::parseLambda(const Dynamic& args, int pmin) {
  // Converting the arguments starts the reading and puts what they refer to into the same tree the
  // lambda is then parsed into.
  std::vector<FunctionArg> list = ExprReader(readingTree()).arguments(args);
  return value(parser.parseLambda(std::move(list), pmin));
}

Dynamic ParserObject::mapCompr(const std::string& tmp, const Dynamic& e) {
  // Done in its own statement because it starts the reading, and tree_ must be there before intern
  // is called on it.
  ExprId body = node(e);
  return value(parser.mapCompr(parser.tree_->intern(tmp), body));
}

Dynamic ParserObject::parseStructure(const std::string& id) {
  startReading();
  // Only the word is passed on, so the statement is read with no modifiers and no dynamic mark.
  return value(parser.parseStructure(id));
}

Dynamic ParserObject::parseFunctionArgs() {
  startReading();
  std::vector<FunctionArg> args = parser.parseFunctionArgs();
  return ExprValues(*parser.tree_).arguments(args);
}

Dynamic ParserObject::parseFunctionDecl() {
  startReading();
  Parser::FunctionDecl decl = parser.parseFunctionDecl();
  // One converter serves all three parts, whose ids belong to the same tree. ret and body start
  // out as kNoType and kNoExpr, so either may still be the "none" id here.
  ExprValues values(*parser.tree_);
  auto record = runtime::make<runtime::Anon>();
  record->setField("args", values.arguments(decl.args));
  record->setField("ret", values.type(decl.ret));
  record->setField("body", values.expr(decl.body));
  return Dynamic(record);
}

Dynamic ParserObject::parsePath() {
  startReading();
  auto list = runtime::make<runtime::Array>();
  for (auto& part : parser.parsePath()) list->push(Dynamic(part));
  return Dynamic(list);
}

void ParserObject::parseParams() {
  startReading();
  parser.parseParams();
}

Dynamic ParserObject::parseMetaArgs() {
  startReading();
  std::vector<ExprId> args;
  // Null tells the script that the parser reported no argument list, which differs from a list
  // that is empty.
  if (!parser.parseMetaArgs(args)) return Dynamic();
  return ExprValues(*parser.tree_).list(args);
}

Dynamic ParserObject::parseMetadata() {
  startReading();
  return ExprValues(*parser.tree_).metadata(parser.parseMetadata());
}

Dynamic ParserObject::parseModuleDecl() {
  startReading();
  ModuleDecl decl;
  // A false result becomes null, so a script can loop over declarations until it gets null.
  if (!parser.parseModuleDecl(decl)) return Dynamic();
  return ExprValues(*parser.tree_).declaration(decl);
}

Dynamic ParserObject::parseField() {
  startReading();
  FieldDecl field;
  if (!parser.parseField(field)) return Dynamic();
  return ExprValues(*parser.tree_).field(field);
}

// With reportError false a script can probe for an identifier; no name gives null rather than an
// empty string.
Dynamic ParserObject::getIdent(bool reportError) {
  startReading();
  auto name = parser.getIdent(reportError);
  return name ? Dynamic(*name) : Dynamic();
}

// These accessors never start a reading. Without a reader the positions are 0 and the pushed
// character is -1, so scripts, mk and the error methods can use them at any time.
int ParserObject::readPos() const { return reading() ? reading()->readPos : 0; }
int ParserObject::pushedChar() const { return reading() ? reading()->pushedChar() : -1; }
int ParserObject::tokenMin() const { return reading() ? reading()->tokenMin : 0; }
int ParserObject::tokenMax() const { return reading() ? reading()->tokenMax : 0; }
int ParserObject::oldTokenMin() const { return reading() ? reading()->oldTokenMin : 0; }
int ParserObject::oldTokenMax() const { return reading() ? reading()->oldTokenMax : 0; }

}  // namespace hscriptBase

using hscriptBase::Parser;
using hscriptBase::ParserObject;

// The fields in the parser's declaration order. The token queue and the conditional stacks
// stay inside the reader: they read as empty lists, which they are once a text is read.
VORTA_REGISTER(hscriptBase::ParserObject, "hscriptBase.Parser", runtime::Object) {
  // Gives a new array at each read, so a script that pushes into tokens or preprocStack does not
  // touch the reader's own state.
  auto emptyList = [](ParserObject&) { return runtime::make<runtime::Array>(); };
  // Options that live in the Parser go through parserGet and parserSet, while line has its own
  // pair because its value may sit in the lexer. Properties given only a getter, such as readPos
  // and tokenMin, have no way to be set from a script. An origin left out arrives as null, which
  // originText turns into "hscript".
  b.ctor<>()
      .prop("line", &ParserObject::line, &ParserObject::setLine)
      .prop("opChars", [](ParserObject&) { return std::string(hscriptBase::Lexer::opCharacters()); })
      .prop("identChars", [](ParserObject&) { return std::string(hscriptBase::Lexer::identCharacters()); })
      .prop("opPriority", [](ParserObject&) { return hscriptBase::priorities(false); })
      .prop("opRightAssoc", [](ParserObject&) { return hscriptBase::priorities(true); })
      .field("script", &ParserObject::script)
      .prop("packaged", hscriptBase::parserGet(&Parser::packaged), hscriptBase::parserSet(&Parser::packaged))
      .prop("allowJSON", hscriptBase::parserGet(&Parser::allowJSON), hscriptBase::parserSet(&Parser::allowJSON))
      .prop("allowTypes", hscriptBase::parserGet(&Parser::allowTypes), hscriptBase::parserSet(&Parser::allowTypes))
      .prop("allowMetadata", hscriptBase::parserGet(&Parser::allowMetadata),
            hscriptBase::parserSet(&Parser::allowMetadata))
      .prop("resumeErrors", hscriptBase::parserGet(&Parser::resumeErrors),
            hscriptBase::parserSet(&Parser::resumeErrors))
      .field("interp", &ParserObject::interp)
      .field("input", &ParserObject::input)
      .prop("readPos", &ParserObject::readPos)
      .prop("char", &ParserObject::pushedChar)
      .prop("ops", [](ParserObject&) { return hscriptBase::characterTable(hscriptBase::Lexer::opCharacters()); })
      .prop("idents", [](ParserObject&) { return hscriptBase::characterTable(hscriptBase::Lexer::identCharacters()); })
      .prop("uid", hscriptBase::parserGet(&Parser::uid), hscriptBase::parserSet(&Parser::uid))
      .prop("origin", hscriptBase::parserGet(&Parser::origin), hscriptBase::parserSet(&Parser::origin))
      .prop("tokenMin", &ParserObject::tokenMin)
      .prop("tokenMax", &ParserObject::tokenMax)
      .prop("oldTokenMin", &ParserObject::oldTokenMin)
      .prop("oldTokenMax", &ParserObject::oldTokenMax)
      .prop("tokens", emptyList)
      .prop("preprocStack", emptyList)
      .prop("poppedStack", emptyList)
      .method("parseString", &ParserObject::parseString, runtime::arg("text"), runtime::arg("origin") = nullptr)
      .method("parseModule", &ParserObject::parseModule, runtime::arg("content"), runtime::arg("origin") = nullptr)
      .method("setIntrp", &ParserObject::setIntrp)
      .method("initParser", &ParserObject::initParser)
      .method("token", &ParserObject::token)
      .method("push", &ParserObject::push)
      .method("maybe", &ParserObject::maybe)
      // The argument-less tokens are shared values, so the two tests agree.
      .method("ensure", &ParserObject::ensureToken)
      .method("ensureToken", &ParserObject::ensureToken)
      .method("parseExpr", &ParserObject::parseExpr)
      .method("parseType", &ParserObject::parseType)
      .method("tokenString", [](ParserObject&, const runtime::Dynamic& t) { return ParserObject::tokenString(t); })
      .method("constString", [](ParserObject&, const runtime::Dynamic& c) { return ParserObject::constString(c); })
      .method("error", &ParserObject::error)
      .method("invalidChar", &ParserObject::invalidChar)
      .method("unexpected", &ParserObject::unexpected)
      .method("readChar", &ParserObject::readChar)
      .method("readString", &ParserObject::readString, runtime::arg("until"))
      .method("tokenComment", &ParserObject::tokenComment, runtime::arg("op"), runtime::arg("char"))
      .method("preprocess", &ParserObject::preprocess, runtime::arg("id"))
      .method("evalPreproCond", &ParserObject::evalPreproCond, runtime::arg("e"))
      .method("parsePreproCond", &ParserObject::parsePreproCond)
      // The reader drops the tokens of a branch not taken as it reads them.
      .method("skipTokens",
              [](ParserObject&) -> runtime::Dynamic {
                throw runtime::ScriptError(
                    "Parser.skipTokens: branches not taken are skipped by the reader itself; use preprocess");
              })
      .method("parseExprNext", &ParserObject::parseExprNext, runtime::arg("e1"))
      .method("parseFullExpr", &ParserObject::parseFullExpr, runtime::arg("exprs"))
      .method("parseExprList", &ParserObject::parseExprList, runtime::arg("etk"))
      .method("parseObject", &ParserObject::parseObject, runtime::arg("p1"))
      .method("makeBinop", &ParserObject::makeBinop, runtime::arg("op"), runtime::arg("e1"), runtime::arg("e"))
      .method("makeUnop", &ParserObject::makeUnop, runtime::arg("op"), runtime::arg("e"))
      .method("isBlock", &ParserObject::isBlock, runtime::arg("e"))
      .method("mk", &ParserObject::mk, runtime::arg("e"), runtime::arg("pmin") = nullptr,
              runtime::arg("pmax") = nullptr)
      .method("interpolate", &ParserObject::interpolate, runtime::arg("s"))
      .method("parseLambda", &ParserObject::parseLambda, runtime::arg("args"), runtime::arg("pmin"))
      .method("mapCompr", &ParserObject::mapCompr, runtime::arg("tmp"), runtime::arg("e"))
      .method("parseStructure", &ParserObject::parseStructure, runtime::arg("id"))
      .method("parseFunctionArgs", &ParserObject::parseFunctionArgs)
      .method("parseFunctionDecl", &ParserObject::parseFunctionDecl)
      .method("parsePath", &ParserObject::parsePath)
      .method("parseParams", &ParserObject::parseParams)
      .method("parseMetaArgs", &ParserObject::parseMetaArgs)
      .method("parseMetadata", &ParserObject::parseMetadata)
      .method("parseModuleDecl", &ParserObject::parseModuleDecl)
      .method("parseField", &ParserObject::parseField)
      .method("getIdent", &ParserObject::getIdent, runtime::arg("reportError") = true);
}
