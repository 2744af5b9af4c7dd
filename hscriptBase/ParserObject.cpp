#include "hscriptBase/ParserObject.h"

#include "hscriptBase/ExprReader.h"
#include "hscriptBase/ExprValues.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ScriptError.h"
#include "runtime/haxe/ds/StringMap.h"

namespace hscriptBase {

namespace {

using runtime::Dynamic;

std::string originText(const Dynamic& origin) {
  return origin.isNull() || origin.toString().empty() ? std::string("hscript") : origin.toString();
}

// The operator tables the lexer and the expression parser share, as the maps scripts read.
Dynamic priorities(bool rightAssocOnly) {
  auto map = runtime::make<runtime::haxe::ds::StringMap>();
  for (int i = 0; i < kOpCount; ++i) {
    auto op = Op(i);
    if (!rightAssocOnly)
      map->set(Dynamic(opText(op)), Dynamic(opPriority(op)));
    else if (opRightAssoc(op))
      map->set(Dynamic(opText(op)), Dynamic(true));
  }
  return Dynamic(map);
}

// true at the code of each character of chars.
Dynamic characterTable(std::string_view chars) {
  auto table = runtime::make<runtime::Array>();
  table->items.assign(128, Dynamic(false));
  for (char c : chars) table->items[std::size_t(c)] = Dynamic(true);
  return Dynamic(table);
}

template <class M>
auto parserGet(M Parser::*m) {
  return [m](ParserObject& p) { return p.parser.*m; };
}
template <class M>
auto parserSet(M Parser::*m) {
  return [m](ParserObject& p, M v) { p.parser.*m = std::move(v); };
}

}  // namespace

Dynamic ParserObject::parseString(const std::string& text, const Dynamic& origin) {
  initParser(origin);
  stepping_ = false;
  input = text;
  fresh_ = false;
  auto tree = parser.parseString(input, parser.origin);
  return ExprValues(*tree).expr(tree->root());
}

Dynamic ParserObject::parseModule(const std::string& content, const Dynamic& origin) {
  initParser(origin);
  stepping_ = false;
  input = content;
  fresh_ = false;
  return ExprValues::module(parser.parseModule(input, parser.origin));
}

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

Dynamic ParserObject::token() {
  if (!stepping_) {
    parser.startTokens(input, parser.origin);
    fresh_ = false;
    stepping_ = true;
  }
  return ExprValues::token(parser.nextToken());
}

void ParserObject::push(const Dynamic& tk) {
  if (!stepping_) throw runtime::ScriptError("Parser.push: no token was read");
  parser.giveBack(ExprReader::token(tk));
}

bool ParserObject::maybe(const Dynamic& tk) {
  Dynamic t = token();
  if (ExprReader::token(t) == ExprReader::token(tk)) return true;
  push(t);
  return false;
}

void ParserObject::ensureToken(const Dynamic& tk) {
  Dynamic t = token();
  if (!(ExprReader::token(t) == ExprReader::token(tk))) unexpected(t);
}

int ParserObject::line() const { return stepping_ && parser.reading() ? parser.reading()->line : parser.line; }

void ParserObject::setLine(int value) { parser.line = value; }

Dynamic ParserObject::tokenString(const Dynamic& token) {
  auto text = hscriptBase::tokenString(ExprReader::token(token));
  return text ? Dynamic(*text) : Dynamic();
}

std::string ParserObject::constString(const Dynamic& constant) {
  return hscriptBase::constString(ExprReader::constant(constant));
}

void ParserObject::error(const Dynamic& kind, int pmin, int pmax) {
  if (parser.resumeErrors) return;
  throw Error(ExprReader::errorDef(kind), pmin, pmax, parser.origin, line());
}

void ParserObject::invalidChar(int code) {
  error(ExprValues::errorDef(ErrorDef::invalidChar(code)), readPos() - 1, readPos() - 1);
}

Dynamic ParserObject::unexpected(const Dynamic& token) {
  Dynamic text = tokenString(token);
  error(ExprValues::errorDef(ErrorDef::make(ErrorKind::EUnexpected, text.isNull() ? "" : text.toString())), tokenMin(),
        tokenMax());
  return Dynamic();
}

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
  auto emptyList = [](ParserObject&) { return runtime::make<runtime::Array>(); };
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
      .method("tokenString", [](ParserObject&, const runtime::Dynamic& t) { return ParserObject::tokenString(t); })
      .method("constString", [](ParserObject&, const runtime::Dynamic& c) { return ParserObject::constString(c); })
      .method("error", &ParserObject::error)
      .method("invalidChar", &ParserObject::invalidChar)
      .method("unexpected", &ParserObject::unexpected);
}
