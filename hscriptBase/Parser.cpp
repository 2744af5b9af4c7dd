#include "hscriptBase/Parser.h"

#include <algorithm>
#include <cctype>

#include "runtime/ClassValue.h"
#include "runtime/EnumType.h"
#include "runtime/Reflect.h"

namespace hscriptBase {

namespace {

Token id(std::string_view s) { return Token::ident(std::string(s)); }

bool isLower(const std::string& s) {
  return std::none_of(s.begin(), s.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool isAsciiIdentStart(char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isAsciiIdentChar(char c) { return isAsciiIdentStart(c) || (c >= '0' && c <= '9'); }

}  // namespace

void Parser::tooDeep() {
  throw Error(ErrorDef::make(ErrorKind::ECustom, "Nesting too deep"), lex_->tokenMin, lex_->tokenMax, lex_->origin,
              lex_->line);
}

Parser::Parser() : types_(*this) {}
Parser::~Parser() = default;

std::map<std::string, std::string>& Parser::defines() {
  static std::map<std::string, std::string> table;
  return table;
}

// ---------------------------------------------------------------------------------------
// Frame

void Parser::begin(std::string_view text, std::string_view origin_) {
  origin = origin_.empty() ? std::string("hscript") : std::string(origin_);
  uid = 0;
  depth_ = 0;
  pre_ = Preprocessor();
  types_.forget();
  tree_ = std::make_shared<Tree>();
  tree_->setOrigin(origin);
  lex_ = std::make_unique<Lexer>(text, origin, line, LexerOptions{allowJSON, resumeErrors});
  lex_->setDirectiveHandler(this);
}

void Parser::finish() {
  if (lex_) line = lex_->line;
}

std::shared_ptr<Tree> Parser::parseString(std::string_view text, std::string_view origin_) {
  begin(text, origin_);
  struct Finish {
    Parser& p;
    ~Finish() { p.finish(); }
  } fin{*this};
  std::vector<ExprId> list;
  for (;;) {
    Token tk = token();
    if (tk.is(TokenKind::TEof)) break;
    push(std::move(tk));
    parseFullExpr(list);
  }
  ExprId root = list.size() == 1 ? list[0] : tree_->mkList(ExprKind::EBlock, list, pos(0, lex_->tokenMax));
  tree_->setRoot(root);
  tree_->shrink();
  return tree_;
}

Module Parser::parseModule(std::string_view text, std::string_view origin_) {
  begin(text, origin_);
  struct Finish {
    Parser& p;
    ~Finish() { p.finish(); }
  } fin{*this};
  allowTypes = true;
  allowMetadata = true;
  Module m;
  for (;;) {
    Token tk = token();
    if (tk.is(TokenKind::TEof)) break;
    push(std::move(tk));
    ModuleDecl d;
    if (parseModuleDecl(d)) m.decls.push_back(std::move(d));
  }
  tree_->shrink();
  m.tree = tree_;
  return m;
}

bool Parser::maybe(const Token& t) {
  Token tk = token();
  if (tk == t) return true;
  push(std::move(tk));
  return false;
}

bool Parser::maybeKind(TokenKind k) {
  Token tk = token();
  if (tk.is(k)) return true;
  push(std::move(tk));
  return false;
}

void Parser::ensure(TokenKind k) {
  Token tk = token();
  if (!tk.is(k)) unexpected(tk);
}

void Parser::ensureToken(const Token& t) {
  Token tk = token();
  if (!(tk == t)) unexpected(tk);
}

void Parser::unexpected(const Token& t) {
  error(ErrorDef::make(ErrorKind::EUnexpected, tokenString(t).value_or("")), lex_->tokenMin, lex_->tokenMax);
}

void Parser::error(ErrorDef e, std::int32_t pmin_, std::int32_t pmax_) {
  if (!resumeErrors) throw Error(std::move(e), pmin_, pmax_, lex_->origin, lex_->line);
}

std::string_view Parser::identText(ExprId e) const {
  if (!is(e, ExprKind::EIdent)) return {};
  return tree_->text(tree_->name(e));
}

std::optional<std::string> Parser::getIdent(bool reportError) {
  Token tk = token();
  if (tk.is(TokenKind::TId)) return std::move(tk.s);
  if (reportError) unexpected(tk);
  return std::nullopt;
}

NameId Parser::getIdentName(bool reportError) {
  auto s = getIdent(reportError);
  return s ? tree_->intern(*s) : kNoName;
}

// ---------------------------------------------------------------------------------------
// Expressions

ExprId Parser::parseExpr() {
  DepthGuard guard(*this);
  return parseExprInner();
}

ExprId Parser::parseExprInner() {
  Token tk = token();
  std::int32_t p1 = lex_->tokenMin;
  switch (tk.kind) {
    case TokenKind::TConst:
      if (tk.constKind == ConstKind::CString) return parseExprNext(interpolate(tk.s));
      return parseExprNext(tree_->mkConst(tk.toConst(), here()));
    case TokenKind::TId: {
      ExprId e = parseStructure(tk.s);
      if (e == kNoExpr) e = tree_->mkIdent(tree_->intern(tk.s), tk.s == "final", here());
      return parseExprNext(e);
    }
    case TokenKind::TOp: {
      if (tk.op == Op::Sub) {
        std::int32_t start = lex_->tokenMin;
        ExprId e = parseExpr();
        if (e == kNoExpr) return makeUnop(Op::Sub, e);
        if (is(e, ExprKind::EConst)) {
          Const c = tree_->constant(e);
          if (c.kind == ConstKind::CInt) {
            // Two's complement: the smallest integer stays itself.
            c.i = std::int32_t(0u - std::uint32_t(c.i));
            return tree_->mkConst(c, pos(start, pmax(e)));
          }
          if (c.kind == ConstKind::CFloat) {
            c.f = -c.f;
            return tree_->mkConst(c, pos(start, pmax(e)));
          }
        }
        return makeUnop(Op::Sub, e);
      }
      if (opPriority(tk.op) < 0) return makeUnop(tk.op, parseExpr());
      unexpected(tk);
      return kNoExpr;
    }
    case TokenKind::TPOpen: {
      tk = token();
      if (tk.is(TokenKind::TPClose)) {
        ensureToken(Token::oper(Op::Lambda));
        ExprId value = parseExpr();
        return makeLambda({}, value, p1, p1);
      }
      push(std::move(tk));
      ExprId e = parseExpr();
      tk = token();
      switch (tk.kind) {
        case TokenKind::TPClose:
          return parseExprNext(tree_->mkUnary(ExprKind::EParent, e, pos(p1, lex_->tokenMax)));
        case TokenKind::TDoubleDot: {
          TypeId t = parseType();
          tk = token();
          if (tk.is(TokenKind::TPClose)) return parseExprNext(tree_->mkCheckType(e, t, pos(p1, lex_->tokenMax)));
          if (tk.is(TokenKind::TComma) && is(e, ExprKind::EIdent)) {
            return parseLambda({FunctionArg{tree_->name(e), false, t, kNoExpr}}, pmin(e));
          }
          break;
        }
        case TokenKind::TComma:
          if (is(e, ExprKind::EIdent))
            return parseLambda({FunctionArg{tree_->name(e), false, kNoType, kNoExpr}}, pmin(e));
          break;
        default:
          break;
      }
      unexpected(tk);
      return kNoExpr;
    }
    case TokenKind::TBrOpen: {
      tk = token();
      switch (tk.kind) {
        case TokenKind::TBrClose:
          return parseExprNext(tree_->mkObject({}, pos(p1, lex_->tokenMax)));
        case TokenKind::TId: {
          Token tk2 = token();
          bool object = tk2.is(TokenKind::TDoubleDot);
          push(std::move(tk2));
          push(std::move(tk));
          if (object) return parseExprNext(parseObject(p1));
          break;
        }
        case TokenKind::TConst:
          if (allowJSON && tk.constKind == ConstKind::CString) {
            Token tk2 = token();
            bool object = tk2.is(TokenKind::TDoubleDot);
            push(std::move(tk2));
            push(std::move(tk));
            if (object) return parseExprNext(parseObject(p1));
          } else {
            push(std::move(tk));
          }
          break;
        default:
          push(std::move(tk));
          break;
      }
      return parseBlockRest(p1);
    }
    case TokenKind::TBkOpen: {
      std::vector<ExprId> a;
      tk = token();
      while (!tk.is(TokenKind::TBkClose) && !(resumeErrors && tk.is(TokenKind::TEof))) {
        push(std::move(tk));
        a.push_back(parseExpr());
        tk = token();
        if (tk.is(TokenKind::TComma)) tk = token();
      }
      if (a.size() == 1 && a[0] != kNoExpr) {
        ExprKind k = tree_->kind(a[0]);
        if (k == ExprKind::EFor || k == ExprKind::EWhile || k == ExprKind::EDoWhile)
          return parseExprNext(comprehension(a[0], p1));
      }
      return parseExprNext(tree_->mkList(ExprKind::EArrayDecl, a, pos(p1, lex_->tokenMax)));
    }
    case TokenKind::TMeta: {
      if (!allowMetadata) break;
      std::vector<ExprId> args;
      bool hasArgs = parseMetaArgs(args);
      ExprId e = parseExpr();
      return tree_->mkMeta(tree_->intern(tk.s), hasArgs, args, e, pos(p1, lex_->tokenMax));
    }
    default:
      break;
  }
  unexpected(tk);
  return kNoExpr;
}

ExprId Parser::parseBlockRest(std::int32_t p1) {
  std::vector<ExprId> a;
  for (;;) {
    parseFullExpr(a);
    Token tk = token();
    if (tk.is(TokenKind::TBrClose) || (resumeErrors && tk.is(TokenKind::TEof))) break;
    push(std::move(tk));
  }
  return tree_->mkList(ExprKind::EBlock, a, pos(p1, lex_->tokenMax));
}

ExprId Parser::parseExprNext(ExprId e1) {
  // The postfix continuations loop here instead of recursing, so long member chains
  // cost no stack here; each step still nests the tree one level deeper, so it counts
  // toward the nesting limit like a parenthesis would.
  for (int steps = 0;; ++steps) {
    if (steps + depth_ > kMaxDepth) tooDeep();
    Token tk = token();
    switch (tk.kind) {
      case TokenKind::TOp: {
        if (tk.op == Op::Lambda) {
          ExprId inner = e1;
          if (is(inner, ExprKind::EParent)) inner = tree_->child(inner);
          TypeId t = kNoType;
          if (is(e1, ExprKind::ECheckType) && is(tree_->child(e1), ExprKind::EIdent)) {
            inner = tree_->child(e1);
            t = tree_->checkType(e1);
          }
          if (is(inner, ExprKind::EIdent) &&
              (inner == e1 || is(e1, ExprKind::ECheckType) || is(e1, ExprKind::EParent))) {
            ExprId value = parseExpr();
            return makeLambda({FunctionArg{tree_->name(inner), false, t, kNoExpr}}, value, pmin(e1), pmin(value));
          }
          unexpected(tk);
        }
        if (opPriority(tk.op) == -1) {
          if (isBlock(e1) || is(e1, ExprKind::EParent)) {
            push(std::move(tk));
            return e1;
          }
          e1 = tree_->mkUnop(tk.op, false, e1, pos(pmin(e1), lex_->tokenMax));
          continue;
        }
        ExprId rhs = parseExpr();
        return makeBinop(tk.op, e1, rhs);
      }
      case TokenKind::TDot: {
        NameId f = getIdentName();
        e1 = tree_->mkField(e1, f, pos(pmin(e1), lex_->tokenMax));
        continue;
      }
      case TokenKind::TPOpen: {
        auto args = parseExprList(TokenKind::TPClose);
        e1 = tree_->mkCall(e1, args, pos(pmin(e1), lex_->tokenMax));
        continue;
      }
      case TokenKind::TBkOpen: {
        ExprId e2 = parseExpr();
        tk = token();
        if (!tk.is(TokenKind::TBkClose)) unexpected(tk);
        e1 = tree_->mkArray(e1, e2, pos(pmin(e1), lex_->tokenMax));
        continue;
      }
      case TokenKind::TQuestion: {
        // Look ahead by token: a second "?" makes "??" (and "??=" with a following "=").
        Token t2 = token();
        if (t2.is(TokenKind::TQuestion)) {
          Token t3 = token();
          bool assign = t3.isOp(Op::Assign);
          if (!assign) push(std::move(t3));
          ExprId e2 = parseExpr();
          return tree_->mkCoalesce(e1, e2, assign, here());
        }
        push(std::move(t2));
        ExprId e2 = parseExpr();
        tk = token();
        if (!tk.is(TokenKind::TDoubleDot)) unexpected(tk);
        ExprId e3 = parseExpr();
        return tree_->mkIf(ExprKind::ETernary, e1, e2, e3, pos(pmin(e1), pmax(e3)));
      }
      default:
        push(std::move(tk));
        return e1;
    }
  }
}

ExprId Parser::makeBinop(Op op, ExprId e1, ExprId e) {
  if (e == kNoExpr && resumeErrors) return tree_->mkBinop(op, e1, kNoExpr, pos(pmin(e1), pmax(e1)));
  // Walk down the left spine of the right operand while the new operator binds at least
  // as tight (or into a conditional's condition); the nodes passed are rebuilt in place
  // around the new operator, innermost first. Iterative, so long chains cost no stack.
  std::vector<ExprId> chain;
  ExprId cur = e;
  bool right = opRightAssoc(op);
  while (cur != kNoExpr && !right) {
    ExprKind k = tree_->kind(cur);
    if (k == ExprKind::EBinop && opPriority(op) <= opPriority(tree_->op(cur))) {
      chain.push_back(cur);
      cur = tree_->left(cur);
    } else if (k == ExprKind::ETernary) {
      chain.push_back(cur);
      cur = tree_->cond(cur);
    } else {
      break;
    }
  }
  if (chain.empty() && cur != kNoExpr && right && tree_->kind(cur) == ExprKind::ETernary) cur = e;
  ExprId result = tree_->mkBinop(op, e1, cur, pos(pmin(e1), cur == kNoExpr ? pmax(e1) : pmax(cur)));
  ExprId bottom = result;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    tree_->setFirst(*it, result);
    if (tree_->isLiteral(*it)) tree_->addRotation(*it, bottom);
    tree_->reposition(*it, pmin(e1), pmax(*it), lex_->line);
    result = *it;
  }
  return result;
}

ExprId Parser::makeUnop(Op op, ExprId e) {
  if (e == kNoExpr) return kNoExpr;
  // A prefix operator applies to the leftmost operand of a binary chain or condition.
  std::vector<ExprId> chain;
  ExprId cur = e;
  while (cur != kNoExpr) {
    ExprKind k = tree_->kind(cur);
    if (k == ExprKind::EBinop) {
      chain.push_back(cur);
      cur = tree_->left(cur);
    } else if (k == ExprKind::ETernary) {
      chain.push_back(cur);
      cur = tree_->cond(cur);
    } else {
      break;
    }
  }
  ExprId result = cur == kNoExpr ? kNoExpr : tree_->mkUnop(op, true, cur, pos(pmin(cur), pmax(cur)));
  ExprId bottom = result;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    tree_->setFirst(*it, result);
    if (tree_->isLiteral(*it)) tree_->addRotation(*it, bottom);
    tree_->reposition(*it, tree_->pmin(*it), pmax(*it), lex_->line);
    result = *it;
  }
  return result;
}

bool Parser::isBlock(ExprId e) const {
  for (;;) {
    if (e == kNoExpr) return false;
    switch (tree_->kind(e)) {
      case ExprKind::EBlock:
      case ExprKind::EObject:
      case ExprKind::ESwitch:
        return true;
      case ExprKind::EFunction:
        e = tree_->body(e);
        continue;
      case ExprKind::EVar:
        if (tree_->varValue(e) != kNoExpr) {
          e = tree_->varValue(e);
          continue;
        }
        return tree_->varType(e) != kNoType && tree_->type(tree_->varType(e)).kind == CTypeKind::CTAnon;
      case ExprKind::EIf:
        e = tree_->elseBranch(e) != kNoExpr ? tree_->elseBranch(e) : tree_->thenBranch(e);
        continue;
      case ExprKind::EBinop:
        e = tree_->right(e);
        continue;
      case ExprKind::EUnop:
        if (tree_->unopPrefix(e)) return false;
        e = tree_->child(e);
        continue;
      case ExprKind::EWhile:
      case ExprKind::EDoWhile:
      case ExprKind::EFor:
        e = tree_->body(e);
        continue;
      case ExprKind::EReturn:
        e = tree_->child(e);
        continue;
      case ExprKind::ETry:
        e = tree_->catchBody(e);
        continue;
      case ExprKind::EMeta:
        e = tree_->child(e);
        continue;
      default:
        return false;
    }
  }
}

void Parser::parseFullExpr(std::vector<ExprId>& out) {
  ExprId e = parseExpr();
  out.push_back(e);
  Token tk = token();
  while (tk.is(TokenKind::TComma) && is(e, ExprKind::EVar)) {
    e = parseStructure("var");
    out.push_back(e);
    tk = token();
  }
  if (tk.is(TokenKind::TStatement) || tk.is(TokenKind::TEof)) return;
  if (isBlock(e)) {
    push(std::move(tk));
  } else {
    unexpected(tk);
  }
}

std::vector<ExprId> Parser::parseExprList(TokenKind end) {
  std::vector<ExprId> args;
  Token tk = token();
  if (tk.is(end)) return args;
  push(std::move(tk));
  for (;;) {
    args.push_back(parseExpr());
    tk = token();
    if (tk.is(TokenKind::TComma)) continue;
    if (!tk.is(end)) unexpected(tk);
    break;
  }
  return args;
}

ExprId Parser::parseObject(std::int32_t p1) {
  std::vector<ObjectField> fl;
  for (;;) {
    Token tk = token();
    NameId name = kNoName;
    if (tk.is(TokenKind::TId)) {
      name = tree_->intern(tk.s);
    } else if (tk.is(TokenKind::TConst)) {
      if (!allowJSON) unexpected(tk);
      if (tk.constKind == ConstKind::CString) {
        name = tree_->intern(tk.s);
      } else {
        unexpected(tk);
      }
    } else if (tk.is(TokenKind::TBrClose)) {
      break;
    } else {
      unexpected(tk);
      break;
    }
    ensure(TokenKind::TDoubleDot);
    fl.push_back({name, parseExpr()});
    tk = token();
    if (tk.is(TokenKind::TBrClose)) break;
    if (tk.is(TokenKind::TComma)) continue;
    unexpected(tk);
    if (tk.is(TokenKind::TEof)) break;
  }
  return tree_->mkObject(fl, pos(p1, lex_->tokenMax));
}

// ---------------------------------------------------------------------------------------
// Arrow functions, interpolation, comprehensions

ExprId Parser::makeLambda(std::vector<FunctionArg> args, ExprId value, std::int32_t fnMin, std::int32_t retMin) {
  ExprId ret = tree_->mkUnary(ExprKind::EReturn, value, pos(retMin, lex_->tokenMax));
  ExprId fn = tree_->mkFunction(args, ret, kNoName, kNoType, Modifier{}, false, pos(fnMin, lex_->tokenMax));
  tree_->setFlags(fn, Tree::kArrow, 0);
  return fn;
}

ExprId Parser::parseLambda(std::vector<FunctionArg> args, std::int32_t pmin_) {
  for (;;) {
    FunctionArg a;
    a.name = getIdentName();
    if (maybeKind(TokenKind::TDoubleDot)) a.t = parseType();
    args.push_back(a);
    Token tk = token();
    if (tk.is(TokenKind::TComma)) continue;
    if (!tk.is(TokenKind::TPClose)) unexpected(tk);
    break;
  }
  ensureToken(Token::oper(Op::Lambda));
  ExprId value = parseExpr();
  return makeLambda(std::move(args), value, pmin_, pmin_);
}

ExprId Parser::parseSegment(const std::string& code, std::int32_t segLine) {
  // A "${...}" segment is read with a reading state of its own (so the enclosing string's
  // line feeds are not counted again and the enclosing read position is untouched); the
  // temporary-name counter keeps running and the tree is the same.
  auto saved = std::move(lex_);
  auto savedPre = std::move(pre_);
  pre_ = Preprocessor();
  lex_ = std::make_unique<Lexer>(code, saved->origin, segLine, saved->options);
  lex_->setDirectiveHandler(this);
  struct Restore {
    Parser& p;
    std::unique_ptr<Lexer>& saved;
    Preprocessor& savedPre;
    ~Restore() {
      p.lex_ = std::move(saved);
      p.pre_ = std::move(savedPre);
    }
  } restore{*this, saved, savedPre};
  std::vector<ExprId> list;
  for (;;) {
    Token tk = token();
    if (tk.is(TokenKind::TEof)) break;
    push(std::move(tk));
    parseFullExpr(list);
  }
  if (list.size() == 1) return list[0];
  return tree_->mkList(ExprKind::EBlock, list, pos(0, lex_->tokenMax));
}

ExprId Parser::interpolate(const std::string& s) {
  Tree::Pos p = here();
  std::int32_t line = lex_->stringLine;  // the line the text has reached so far
  std::vector<ExprId> parts;
  std::string text;  // literal text since the last part
  auto literal = [&](std::string piece) {
    parts.push_back(tree_->mkConst(Const::makeString(std::move(piece), std::nullopt), p));
  };
  auto flush = [&] {
    if (!text.empty()) literal(std::move(text));
    text.clear();
  };
  // The parts form a left-leaning chain that code walks recursively; keep it as shallow
  // as any other nesting.
  auto checkDepth = [&] {
    if (std::int64_t(parts.size()) + depth_ > kMaxDepth) tooDeep();
  };
  // One pass over the text, so long strings cost no more than their length.
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    char ch = s[i];
    if (ch != '$') {
      if (ch == '\n') ++line;
      text += ch;
      ++i;
      continue;
    }
    char c = i + 1 < n ? s[i + 1] : '\0';
    if (c == '$') {
      text += '$';
      i += 2;
      continue;
    }
    if (c == '{') {
      flush();
      std::size_t j = i + 2;
      int count = 0;
      for (; j < n; ++j) {
        if (s[j] == '{') {
          ++count;
        } else if (s[j] == '}') {
          if (count == 0) break;
          --count;
        }
      }
      std::string code = s.substr(i + 2, j - (i + 2));
      parts.push_back(parseSegment(code, line));
      checkDepth();
      line += std::int32_t(std::count(code.begin(), code.end(), '\n'));
      i = j < n ? j + 1 : n;
      continue;
    }
    if (isAsciiIdentStart(c)) {
      flush();
      std::size_t k = i + 2;
      while (k < n && isAsciiIdentChar(s[k])) ++k;
      parts.push_back(tree_->mkIdent(tree_->intern(std::string_view(s).substr(i + 1, k - i - 1)), false, p));
      checkDepth();
      i = k;
      continue;
    }
    text += '$';
    ++i;
  }
  if (!text.empty() || parts.empty()) literal(std::move(text));
  checkDepth();
  ExprId result = parts[0];
  for (std::size_t k = 1; k < parts.size(); ++k) {
    std::uint16_t flags = Tree::kInterp | (k == 1 ? Tree::kInterpFirst : 0);
    result = tree_->mkBinop(Op::Add, result, parts[k], p, flags);
  }
  bool plainText = parts.size() == 1 && result != kNoExpr && tree_->kind(result) == ExprKind::EConst;
  if (result != kNoExpr && !plainText) tree_->markLiteral(result);
  return result;
}

ExprId Parser::comprehension(ExprId loop, std::int32_t p1) {
  NameId arrayName = tree_->intern("__a_" + std::to_string(uid++));
  Tree::Pos p = pos(p1, lex_->tokenMax);
  ExprId empty = tree_->mkList(ExprKind::EArrayDecl, {}, p);
  ExprId decl = tree_->mkVar(false, arrayName, kNoType, empty, Modifier{}, false, kNoName, kNoName, p);
  ExprId body = mapCompr(arrayName, loop);
  ExprId result = tree_->mkIdent(arrayName, false, p);
  ExprId items[] = {decl, body, result};
  ExprId block = tree_->mkList(ExprKind::EBlock, items, p);
  tree_->setFlags(block, Tree::kCompr, 0);
  return block;
}

ExprId Parser::mapCompr(NameId arrayName, ExprId e) {
  if (e == kNoExpr) return kNoExpr;
  Tree::Pos p = pos(pmin(e), pmax(e));
  switch (tree_->kind(e)) {
    case ExprKind::EFor:
      return tree_->mkFor(tree_->name(e), tree_->iterated(e), mapCompr(arrayName, tree_->body(e)), p);
    case ExprKind::EWhile:
    case ExprKind::EDoWhile:
      return tree_->mkLoop(tree_->kind(e), tree_->cond(e), mapCompr(arrayName, tree_->body(e)), p);
    case ExprKind::EIf:
      if (tree_->elseBranch(e) == kNoExpr)
        return tree_->mkIf(ExprKind::EIf, tree_->cond(e), mapCompr(arrayName, tree_->thenBranch(e)), kNoExpr, p);
      break;
    case ExprKind::EBlock:
      if (tree_->items(e).size() == 1) {
        ExprId only[] = {mapCompr(arrayName, tree_->items(e)[0])};
        return tree_->mkList(ExprKind::EBlock, only, p);
      }
      break;
    case ExprKind::EParent:
      return tree_->mkUnary(ExprKind::EParent, mapCompr(arrayName, tree_->child(e)), p);
    default:
      break;
  }
  ExprId arr = tree_->mkIdent(arrayName, false, p);
  ExprId field = tree_->mkField(arr, tree_->intern("push"), p);
  ExprId args[] = {e};
  return tree_->mkCall(field, args, p);
}

// ---------------------------------------------------------------------------------------
// Statements

// Most identifiers open no statement, so they are turned away by their length and first
// letter before any text is compared.
bool Parser::isStatementWord(std::string_view w) {
  static constexpr std::string_view kWords[] = {
      "break", "continue", "do",      "dynamic", "else",   "final",  "for",   "function", "if",    "import", "inline",
      "new",   "package",  "private", "public",  "return", "switch", "throw", "try",      "using", "var",    "while"};
  if (w.size() < 2 || w.size() > 8 || w[0] < 'b' || w[0] > 'w') return false;
  for (std::string_view k : kWords)
    if (k.size() == w.size() && k[0] == w[0] && k == w) return true;
  return false;
}

ExprId Parser::parseStructure(const std::string& word, Modifier modifiers, bool dynamicMark) {
  if (!isStatementWord(word)) return kNoExpr;
  DepthGuard guard(*this);
  std::int32_t p1 = lex_->tokenMin;
  const std::string& w = word;
  if (w == "break" || w == "continue")
    return tree_->mkSimple(w == "break" ? ExprKind::EBreak : ExprKind::EContinue, here());
  if (w == "do") {
    ExprId body = parseExpr();
    Token tk = token();
    if (!tk.isId("while")) unexpected(tk);
    ExprId cond = parseExpr();
    return tree_->mkLoop(ExprKind::EDoWhile, cond, body, pos(p1, pmax(cond)));
  }
  if (w == "dynamic") {
    if (!maybe(id("function"))) error(ErrorDef::make(ErrorKind::EExpectedField, "function"), 0, 0);
    return parseStructure("function", Modifier{}, true);
  }
  if (w == "else") {
    unexpected(id("else"));
    return kNoExpr;
  }
  if (w == "final") return parseVarRest(true, p1, modifiers);
  if (w == "for") return parseFor(p1);
  if (w == "function") return parseFunctionStatement(p1, modifiers, dynamicMark);
  if (w == "if") return parseIf(p1);
  if (w == "import" || w == "using") return parseImport(p1);
  if (w == "inline") {
    if (maybe(id("public"))) return parseStructure("public");
    if (!maybe(id("function"))) unexpected(id("inline"));
    return parseStructure("function");
  }
  if (w == "new") return parseNew(p1);
  if (w == "package") return parsePackage();
  if (w == "private" || w == "public") return parseAccess(w);
  if (w == "return") return parseReturn(p1);
  if (w == "switch") return parseSwitch(p1);
  if (w == "throw") {
    ExprId value = parseExpr();
    return tree_->mkUnary(ExprKind::EThrow, value, pos(p1, pmax(value)));
  }
  if (w == "try") return parseTry(p1);
  if (w == "var") return parseVarRest(false, p1, modifiers);
  if (w == "while") {
    ExprId cond = parseExpr();
    ExprId body = parseExpr();
    return tree_->mkLoop(ExprKind::EWhile, cond, body, pos(p1, pmax(body)));
  }
  return kNoExpr;
}

ExprId Parser::parseFor(std::int32_t p1) {
  ensure(TokenKind::TPOpen);
  NameId var = getIdentName();
  Token tk = token();
  if (!tk.isId("in")) unexpected(tk);
  ExprId it = parseExpr();
  ensure(TokenKind::TPClose);
  ExprId body = parseExpr();
  return tree_->mkFor(var, it, body, pos(p1, pmax(body)));
}

ExprId Parser::parseFunctionStatement(std::int32_t p1, Modifier modifiers, bool dynamicMark) {
  Token tk = token();
  NameId name = kNoName;
  if (tk.is(TokenKind::TId)) {
    name = tree_->intern(tk.s);
  } else {
    push(std::move(tk));
  }
  FunctionDecl d = parseFunctionDecl();
  return tree_->mkFunction(d.args, d.body, name, d.ret, modifiers, dynamicMark, pos(p1, pmax(d.body)));
}

ExprId Parser::parseIf(std::int32_t p1) {
  ensure(TokenKind::TPOpen);
  ExprId cond = parseExpr();
  ensure(TokenKind::TPClose);
  ExprId e1 = parseExpr();
  ExprId e2 = kNoExpr;
  Token tk = token();
  bool semic = false;
  if (tk.is(TokenKind::TStatement)) {
    semic = true;
    tk = token();
  }
  if (tk.isId("else")) {
    e2 = parseExpr();
  } else {
    push(std::move(tk));
    if (semic) push(Token::simple(TokenKind::TStatement));
  }
  return tree_->mkIf(ExprKind::EIf, cond, e1, e2, pos(p1, e2 != kNoExpr ? pmax(e2) : lex_->tokenMax));
}

ExprId Parser::parseNew(std::int32_t p1) {
  std::string path = getIdent().value_or("");
  for (;;) {
    Token tk = token();
    if (tk.is(TokenKind::TDot)) {
      path += ".";
      path += getIdent().value_or("");
      continue;
    }
    if (!tk.is(TokenKind::TPOpen)) unexpected(tk);
    break;
  }
  auto args = parseExprList(TokenKind::TPClose);
  return tree_->mkNew(tree_->intern(path), args, pos(p1, lex_->tokenMax));
}

// "public" or "private", then what they mark (perhaps through "inline").
ExprId Parser::parseAccess(const std::string& w) {
  bool isPublic = w == "public";
  std::string next;
  if (maybe(id("inline"))) {
    next = "inline";
  } else {
    for (const char* follow : {"function", "var", "final"}) {
      if (maybe(id(follow))) {
        next = follow;
        break;
      }
    }
  }
  if (next.empty()) {
    unexpected(id(w));
    return kNoExpr;
  }
  Modifier m;
  m.isPublic = isPublic;
  if (next == "inline") {
    Token tk = token();
    std::string text = tk.is(TokenKind::TId) ? tk.s : std::string();
    if (text == "function") {
      m.f = ModifierField::InlineFunc;
    } else if (text == "final") {
      m.f = ModifierField::InlineFinal;
    } else if (text == "var") {
      m.f = ModifierField::InlineVar;
    } else {
      unexpected(id(w));
      return kNoExpr;
    }
    return parseStructure(text, m);
  }
  m.f = isPublic ? ModifierField::PublicField : ModifierField::PrivateField;
  return parseStructure(next, m);
}

ExprId Parser::parseReturn(std::int32_t p1) {
  Token tk = token();
  bool none = tk.is(TokenKind::TStatement);
  push(std::move(tk));
  ExprId value = none ? kNoExpr : parseExpr();
  return tree_->mkUnary(ExprKind::EReturn, value, pos(p1, value != kNoExpr ? pmax(value) : lex_->tokenMax));
}

ExprId Parser::parseTry(std::int32_t p1) {
  ExprId body = parseExpr();
  Token tk = token();
  if (!tk.isId("catch")) unexpected(tk);
  ensure(TokenKind::TPOpen);
  NameId var = getIdentName();
  tk = token();
  TypeId type = kNoType;
  if (tk.is(TokenKind::TDoubleDot) && allowTypes) {
    type = parseType();
    ensure(TokenKind::TPClose);
  }
  ExprId catchBody = parseExpr();
  return tree_->mkTry(body, var, type, catchBody, pos(p1, pmax(catchBody)));
}

ExprId Parser::parseVarRest(bool isFinal, std::int32_t p1, Modifier modifiers) {
  auto nameText = getIdent();
  NameId name = nameText ? tree_->intern(*nameText) : kNoName;
  NameId getter = kNoName, setter = kNoName;
  bool accessors = false;
  Token tk = token();
  if (!isFinal && tk.is(TokenKind::TPOpen)) {
    if (!modifiers.present()) error(ErrorDef::make(ErrorKind::EExpectedField, nameText.value_or("null")), 0, 0);
    accessors = true;
    auto accessor = [&]() -> NameId {
      Token a = token();
      if (a.is(TokenKind::TId) && (a.s == "default" || a.s == "null" || a.s == "get" || a.s == "set"))
        return tree_->intern(a.s);
      unexpected(a);
      return kNoName;
    };
    getter = accessor();
    ensure(TokenKind::TComma);
    setter = accessor();
    ensure(TokenKind::TPClose);
    tk = token();
  }
  TypeId type = kNoType;
  if (tk.is(TokenKind::TDoubleDot) && allowTypes) {
    type = parseType();
    tk = token();
  }
  ExprId value = kNoExpr;
  if (tk.isOp(Op::Assign)) {
    value = parseExpr();
  } else if (tk.is(TokenKind::TComma) || tk.is(TokenKind::TStatement)) {
    push(std::move(tk));
    if (type != kNoType && tree_->type(type).kind == CTypeKind::CTPath && !tree_->type(type).path.empty()) {
      const std::string& first = tree_->type(type).path[0];
      if (first == "Bool") {
        value = tree_->mkIdent(tree_->intern("false"), false, here());
      } else if (first == "Float") {
        value = tree_->mkConst(Const::makeFloat(0.0), here());
      } else if (first == "Int") {
        value = tree_->mkConst(Const::makeInt(0), here());
      }
    }
  } else {
    unexpected(tk);
  }
  return tree_->mkVar(isFinal, name, type, value, modifiers, accessors, getter, setter,
                      pos(p1, value != kNoExpr ? pmax(value) : lex_->tokenMax));
}

ExprId Parser::parseSwitch(std::int32_t p1) {
  ExprId subject = parseExpr();
  ensure(TokenKind::TBrOpen);
  std::vector<std::pair<std::vector<ExprId>, ExprId>> cases;
  ExprId def = kNoExpr;
  bool hasDefault = false;
  for (;;) {
    Token tk = token();
    if (tk.isId("case")) {
      std::vector<ExprId> values;
      for (;;) {
        values.push_back(parseExpr());
        tk = token();
        if (!tk.is(TokenKind::TComma)) break;
      }
      if (!tk.is(TokenKind::TDoubleDot)) unexpected(tk);
      ExprId body = parseCaseBody();
      cases.emplace_back(std::move(values), body);
    } else if (tk.isId("default")) {
      if (hasDefault) unexpected(tk);
      hasDefault = true;
      ensure(TokenKind::TDoubleDot);
      def = parseCaseBody();
    } else if (tk.is(TokenKind::TBrClose)) {
      break;
    } else {
      unexpected(tk);
      break;
    }
  }
  return tree_->mkSwitch(subject, cases, def, pos(p1, lex_->tokenMax));
}

ExprId Parser::parseCaseBody() {
  std::vector<ExprId> list;
  for (;;) {
    Token tk = token();
    bool stop =
        tk.isId("case") || tk.isId("default") || tk.is(TokenKind::TBrClose) || (resumeErrors && tk.is(TokenKind::TEof));
    push(std::move(tk));
    if (stop) break;
    parseFullExpr(list);
  }
  if (list.size() == 1) return list[0];
  if (list.empty()) return tree_->mkList(ExprKind::EBlock, list, pos(lex_->tokenMin, lex_->tokenMin));
  return tree_->mkList(ExprKind::EBlock, list, pos(pmin(list.front()), pmax(list.back())));
}

bool Parser::parseImportPath(std::vector<std::string>& path, bool stopAtStar) {
  bool star = false;
  for (;;) {
    Token tk = token();
    if (!tk.is(TokenKind::TDot)) {
      push(std::move(tk));
      break;
    }
    tk = token();
    if (tk.is(TokenKind::TId)) {
      path.push_back(tk.s);
    } else if (tk.isOp(Op::Mul)) {
      star = true;
      if (stopAtStar) break;
    } else {
      unexpected(tk);
    }
  }
  return star;
}

ExprId Parser::parseImport(std::int32_t) {
  ImportInfo info;
  info.path.push_back(getIdent().value_or(""));
  info.star = parseImportPath(info.path, true);
  // The class part: leading lower-case package names, then the first other name.
  const auto& path = info.path;
  std::string classPath;
  std::size_t k = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const std::string& s = path[i];
    std::size_t first = std::size_t(std::find(path.begin(), path.end(), s) - path.begin());
    bool lower = isLower(s);
    if (lower && first == 0) {
      classPath = s + "." + classPath;
      ++k;
    } else if (lower && first == k) {
      classPath += s + ".";
      ++k;
    } else if (first == k && k != 0) {
      classPath += s;
    } else if (first == k) {
      classPath = s;
    }
  }
  info.classPath = classPath;
  std::vector<std::string> rest = path;
  std::vector<std::string> pieces;
  for (std::size_t start = 0;;) {
    std::size_t dot = classPath.find('.', start);
    pieces.push_back(classPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  for (const auto& piece : pieces) {
    auto it = std::find(rest.begin(), rest.end(), piece);
    if (it != rest.end()) rest.erase(it);
  }
  info.rest = rest;
  if (maybe(id("as"))) {
    info.alias = getIdent().value_or("");
    if (info.star && info.alias == "null") unexpected(id("as"));
  }
  std::string name;
  if (rest.empty()) {
    runtime::Dynamic v = runtime::ClassValue::find(classPath);
    if (v.isNull()) v = runtime::EnumType::find(classPath);
    info.value = v;
    name = pieces.back();
  } else if (rest.size() == 1) {
    runtime::Dynamic owner = runtime::ClassValue::find(classPath);
    if (owner.isNull()) owner = runtime::EnumType::find(classPath);
    info.value = owner.isNull() ? runtime::Dynamic() : runtime::Reflect::field(owner, rest[0]);
    name = rest[0];
  } else {
    runtime::Dynamic v = runtime::ClassValue::find(classPath);
    for (const auto& r : rest) v = v.isNull() ? v : runtime::Reflect::field(v, r);
    info.value = v;
    name = rest.back();
  }
  // The rule above takes a package name with a capital letter ("hscriptBase") for the
  // class, so the script language's own classes would never import: a path that names a
  // registered class or enumeration as written stands for it.
  if (info.value.isNull() && !info.star && path.size() > 1) {
    std::string dotted = path[0];
    for (std::size_t i = 1; i < path.size(); ++i) dotted += "." + path[i];
    runtime::Dynamic v = runtime::ClassValue::find(dotted);
    if (v.isNull()) v = runtime::EnumType::find(dotted);
    if (!v.isNull()) {
      info.value = v;
      name = path.back();
    }
  }
  if (!info.alias.empty()) name = info.alias;
  NameId n = tree_->intern(name);
  return tree_->mkImport(ExprKind::EImport, tree_->addImport(std::move(info)), n, here());
}

ExprId Parser::parsePackage() {
  Token tk = token();
  if (!tk.is(TokenKind::TId)) {
    // A bare "package;": the token after the word is read again by the statement.
    push(std::move(tk));
    return tree_->mkPackage(kNoName, here());
  }
  std::optional<std::string> first = std::move(tk.s);
  std::string name = *first;
  tk = token();
  while (tk.is(TokenKind::TDot)) {
    tk = token();
    if (tk.is(TokenKind::TId)) {
      name += "." + tk.s;
    } else {
      unexpected(tk);
    }
    tk = token();
  }
  push(std::move(tk));
  return tree_->mkPackage(tree_->intern(name), here());
}

// ---------------------------------------------------------------------------------------
// Functions, paths, metadata

std::vector<FunctionArg> Parser::parseFunctionArgs() {
  std::vector<FunctionArg> args;
  Token tk = token();
  if (tk.is(TokenKind::TPClose)) return args;
  for (;;) {
    bool opt = false;
    if (tk.is(TokenKind::TQuestion)) {
      opt = true;
      tk = token();
    }
    if (!tk.is(TokenKind::TId)) {
      unexpected(tk);
      break;
    }
    FunctionArg a;
    a.name = tree_->intern(tk.s);
    a.opt = opt;
    if (allowTypes) {
      if (maybeKind(TokenKind::TDoubleDot)) a.t = parseType();
      if (maybe(Token::oper(Op::Assign))) a.value = parseExpr();
    }
    args.push_back(a);
    tk = token();
    if (tk.is(TokenKind::TComma)) {
      tk = token();
      continue;
    }
    if (tk.is(TokenKind::TPClose)) break;
    unexpected(tk);
  }
  return args;
}

Parser::FunctionDecl Parser::parseFunctionDecl() {
  FunctionDecl d;
  ensure(TokenKind::TPOpen);
  d.args = parseFunctionArgs();
  if (allowTypes) {
    Token tk = token();
    if (tk.is(TokenKind::TDoubleDot)) {
      d.ret = parseType();
    } else {
      push(std::move(tk));
    }
  }
  d.body = parseExpr();
  return d;
}

std::vector<std::string> Parser::parsePath() {
  std::vector<std::string> path{getIdent().value_or("")};
  for (;;) {
    Token tk = token();
    if (!tk.is(TokenKind::TDot)) {
      push(std::move(tk));
      break;
    }
    path.push_back(getIdent().value_or(""));
  }
  return path;
}

void Parser::parseParams() {
  if (maybe(Token::oper(Op::Lt)))
    error(ErrorDef::make(ErrorKind::EInvalidOp, "Unsupported class type parameters"), lex_->readPos, lex_->readPos);
}

bool Parser::parseMetaArgs(std::vector<ExprId>& out) {
  Token tk = token();
  if (!tk.is(TokenKind::TPOpen)) {
    push(std::move(tk));
    return false;
  }
  tk = token();
  if (tk.is(TokenKind::TPClose)) return true;
  push(std::move(tk));
  for (;;) {
    out.push_back(parseExpr());
    tk = token();
    if (tk.is(TokenKind::TComma)) continue;
    if (tk.is(TokenKind::TPClose)) break;
    unexpected(tk);
    if (tk.is(TokenKind::TEof)) break;
  }
  return true;
}

std::vector<MetaEntry> Parser::parseMetadata() {
  std::vector<MetaEntry> meta;
  for (;;) {
    Token tk = token();
    if (!tk.is(TokenKind::TMeta)) {
      push(std::move(tk));
      break;
    }
    MetaEntry m;
    m.name = tk.s;
    m.hasParams = parseMetaArgs(m.params);
    meta.push_back(std::move(m));
  }
  return meta;
}

// ---------------------------------------------------------------------------------------
// Module declarations

bool Parser::parseModuleDecl(ModuleDecl& d) {
  d.meta = parseMetadata();
  std::string ident = getIdent().value_or("");
  for (;;) {
    if (ident == "extern") {
      d.isExtern = true;
    } else if (ident == "private") {
      d.isPrivate = true;
    } else {
      break;
    }
    ident = getIdent().value_or("");
  }
  if (ident == "package") {
    d.kind = ModuleDeclKind::DPackage;
    d.path = parsePath();
    ensure(TokenKind::TStatement);
    return true;
  }
  if (ident == "import") {
    d.kind = ModuleDeclKind::DImport;
    d.path.push_back(getIdent().value_or(""));
    d.everything = parseImportPath(d.path, false);
    ensure(TokenKind::TStatement);
    return true;
  }
  if (ident == "class") {
    d.kind = ModuleDeclKind::DClass;
    d.name = getIdent().value_or("");
    parseParams();
    for (;;) {
      Token tk = token();
      if (tk.isId("extends")) {
        d.extend = parseType();
      } else if (tk.isId("implements")) {
        d.implement.push_back(parseType());
      } else {
        push(std::move(tk));
        break;
      }
    }
    ensure(TokenKind::TBrOpen);
    for (;;) {
      Token tk = token();
      if (tk.is(TokenKind::TBrClose)) break;
      if (tk.is(TokenKind::TEof)) {
        unexpected(tk);
        break;
      }
      push(std::move(tk));
      FieldDecl f;
      if (parseField(f)) d.fields.push_back(std::move(f));
    }
    return true;
  }
  if (ident == "typedef") {
    d.kind = ModuleDeclKind::DTypedef;
    d.isExtern = false;  // a type alias keeps no extern mark
    d.name = getIdent().value_or("");
    parseParams();
    ensureToken(Token::oper(Op::Assign));
    d.t = parseType();
    return true;
  }
  unexpected(id(ident));
  return false;
}

bool Parser::parseField(FieldDecl& f) {
  f.meta = parseMetadata();
  std::string ident = getIdent().value_or("");
  for (;;) {
    FieldAccess a;
    if (ident == "override") {
      a = FieldAccess::AOverride;
    } else if (ident == "public") {
      a = FieldAccess::APublic;
    } else if (ident == "private") {
      a = FieldAccess::APrivate;
    } else if (ident == "inline") {
      a = FieldAccess::AInline;
    } else if (ident == "static") {
      a = FieldAccess::AStatic;
    } else if (ident == "macro") {
      a = FieldAccess::AMacro;
    } else {
      break;
    }
    f.access.push_back(a);
    ident = getIdent().value_or("");
  }
  if (ident == "function") {
    f.kind = FieldKindTag::KFunction;
    f.name = getIdent().value_or("");
    FunctionDecl d = parseFunctionDecl();
    f.args = std::move(d.args);
    f.expr = d.body;
    f.ret = d.ret;
    // A body without braces ("function v() return 3;") ends at its semicolon.
    if (d.body != kNoExpr && !isBlock(d.body)) {
      Token tk = token();
      if (!tk.is(TokenKind::TStatement)) push(std::move(tk));
    }
    return true;
  }
  if (ident == "var") {
    f.kind = FieldKindTag::KVar;
    f.name = getIdent().value_or("");
    if (maybeKind(TokenKind::TPOpen)) {
      f.get = getIdent().value_or("");
      ensure(TokenKind::TComma);
      f.set = getIdent().value_or("");
      ensure(TokenKind::TPClose);
    }
    if (maybeKind(TokenKind::TDoubleDot)) f.type = parseType();
    if (maybe(Token::oper(Op::Assign))) f.expr = parseExpr();
    Token tk = token();
    if (!tk.is(TokenKind::TStatement)) {
      bool optional =
          f.expr != kNoExpr ? isBlock(f.expr) : f.type != kNoType && tree_->type(f.type).kind == CTypeKind::CTAnon;
      if (optional) {
        push(std::move(tk));
      } else {
        unexpected(tk);
      }
    }
    return true;
  }
  unexpected(id(ident));
  return false;
}

// ---------------------------------------------------------------------------------------
// Preprocessor

ExprId Parser::parsePreproCond() {
  Token tk = token();
  switch (tk.kind) {
    case TokenKind::TPOpen:
      push(std::move(tk));
      return parseExpr();
    case TokenKind::TId:
      return tree_->mkIdent(tree_->intern(tk.s), false, here());
    case TokenKind::TOp:
      if (tk.op == Op::Not) {
        DepthGuard guard(*this);
        return tree_->mkUnop(Op::Not, true, parsePreproCond(), here());
      }
      break;
    default:
      break;
  }
  unexpected(tk);
  return kNoExpr;
}

bool Parser::dropping() const { return pre_.skipping(); }

void Parser::endOfInput(std::int32_t) {
  std::int32_t at = pre_.unclosedPos();
  // The skip ends here whatever happens, so a resumed error cannot loop.
  pre_.levels.clear();
  error(ErrorDef::make(ErrorKind::EInvalidPreprocessor, "Unclosed"), at, at);
}

void Parser::directive(const std::string& word) {
  auto condition = [&]() {
    ++pre_.conditionDepth;
    struct Done {
      Preprocessor& p;
      ~Done() { --p.conditionDepth; }
    } done{pre_};
    ExprId c = parsePreproCond();
    return Preprocessor::eval(*tree_, c, defines(), [&](std::string_view kind) {
      error(ErrorDef::make(ErrorKind::EInvalidPreprocessor, "Can't eval " + std::string(kind)), lex_->readPos,
            lex_->readPos);
    });
  };
  auto startSkip = [&](bool started) {
    if (started) pre_.levels.back().skipStart = lex_->readPos;
  };
  if (word == "if") {
    DepthGuard guard(*this);
    bool c = condition();
    startSkip(pre_.onIf(c));
    return;
  }
  if (pre_.open()) {
    if (word == "elseif") {
      // After a branch that was read, the condition is part of what is skipped and is
      // never evaluated.
      if (pre_.levels.back().reading) {
        startSkip(pre_.onElseIf(false));
        return;
      }
      // The condition is read with this level closed, as a new "#if" of the same level
      // would be: a directive inside it belongs to the enclosing levels.
      Preprocessor::Level level = pre_.levels.back();
      pre_.levels.pop_back();
      bool c = condition();
      pre_.levels.push_back(level);
      pre_.onElseIf(c);
      // A branch not taken here is skipped anew from after its condition.
      startSkip(!pre_.levels.back().reading);
      return;
    }
    if (word == "else") {
      startSkip(pre_.onElse());
      return;
    }
    if (word == "end") {
      pre_.onEnd();
      return;
    }
  }
  error(ErrorDef::make(ErrorKind::ECustom, "Unexpected " + word), 0, 0);
}

}  // namespace hscriptBase
