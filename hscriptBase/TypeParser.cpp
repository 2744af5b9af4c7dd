/*
 * Recursive descent over the parser's tokens that turns one type hint into nodes of the parser's
 * tree and returns an id. parse() chooses a form by its first token; path(), parenthesized() and
 * anon() finish in next(), which folds a following arrow into a function type. A token read too
 * far is pushed back for whoever reads next. Ids kept in pathTypes_ belong to the current tree, so
 * forget() has to run before another tree is filled.
 */
#include "hscriptBase/TypeParser.h"

#include "hscriptBase/Parser.h"

namespace hscriptBase {

TypeId TypeParser::parse() {
  // Held for the whole call, so nested lists, fields and arrow results all count towards the
  // parser's nesting limit instead of growing the stack without bound.
  Parser::DepthGuard guard(p_);
  Token tk = p_.token();
  switch (tk.kind) {
    case TokenKind::TId:
      // The identifier goes back because parsePath() reads the dotted name from its first part.
      p_.push(std::move(tk));
      return path();
    case TokenKind::TPOpen:
      return parenthesized();
    case TokenKind::TBrOpen:
      return anon();
    default:
      p_.unexpected(tk);
      return kNoType;
  }
}

TypeId TypeParser::path() {
  CType t;
  t.kind = CTypeKind::CTPath;
  t.path = p_.parsePath();
  Token tk = p_.token();
  if (tk.isOp(Op::Lt)) {
    params(t);
  } else {
    p_.push(std::move(tk));
  }
  Tree& tree = *p_.tree_;
  // The key below is built from the path alone, so a type with parameters must not reach it:
  // Array<Int> and Array<Foo> would share one entry.
  if (t.hasParams) return next(tree.addType(std::move(t)));
  // Plain names (Int, Float, FlxSprite) recur all through a script; types are never
  // changed once read, so each name is stored once.
  std::string key;
  for (const auto& part : t.path) key += part + ".";
  auto found = pathTypes_.find(key);
  TypeId id =
      found != pathTypes_.end() ? found->second : pathTypes_.emplace(key, tree.addType(std::move(t))).first->second;
  return next(id);
}

void TypeParser::params(CType& t) {
  t.hasParams = true;
  for (;;) {
    t.params.push_back(parse());
    Token tk = p_.token();
    if (tk.is(TokenKind::TComma)) continue;
    if (tk.isOp(Op::Gt)) break;
    if (tk.is(TokenKind::TOp) && opText(tk.op).size() > 1 && opText(tk.op)[0] == '>') {
      // ">>" closes this list and leaves ">" for the enclosing one.
      std::string_view whole = opText(tk.op);
      // In Array<Array<Int>> the inner list meets ">>", takes its first character as its own end
      // and queues ">", which the outer list then reads as its closing token.
      auto restOp = opFromText(whole.substr(1));
      if (restOp) {
        Lexer& lex = *p_.lex_;
        auto len = std::int32_t(whole.size());
        lex.queueLast(Token::oper(*restOp), lex.tokenMax - len - 1, lex.tokenMax);
      }
      break;
    }
    p_.unexpected(tk);
    break;
  }
}

// Two tokens of lookahead tell "(a:Int) -> R" from "(Int) -> R": an immediate ")" or a name
// followed by a colon means named arguments.
TypeId TypeParser::parenthesized() {
  Token a = p_.token();
  Token b = p_.token();
  bool named = a.is(TokenKind::TPClose) || (a.is(TokenKind::TId) && b.is(TokenKind::TDoubleDot));
  // Pushed back in reverse order, so that a is the next token read and b the one after it.
  p_.push(std::move(b));
  p_.push(std::move(a));
  if (named) return function(namedArgs());
  TypeId t = parse();
  Token tk = p_.token();
  if (tk.is(TokenKind::TComma)) {
    // A comma after the first type makes this an unnamed argument list, as in "(Int, Foo) -> R",
    // and function() then insists on the arrow.
    std::vector<TypeId> args{t, parse()};
    while (p_.maybeKind(TokenKind::TComma)) args.push_back(parse());
    p_.ensure(TokenKind::TPClose);
    return function(std::move(args));
  }
  if (tk.is(TokenKind::TPClose)) {
    CType inner;
    inner.kind = CTypeKind::CTParent;
    inner.t = t;
    return next(p_.tree_->addType(std::move(inner)));
  }
  p_.unexpected(tk);
  return kNoType;
}

std::vector<TypeId> TypeParser::namedArgs() {
  std::vector<FunctionArg> fargs = p_.parseFunctionArgs();
  Tree& tree = *p_.tree_;
  std::vector<TypeId> args;
  for (const auto& fa : fargs) {
    if (fa.value != kNoExpr)
      p_.error(ErrorDef::make(ErrorKind::ECustom, "Default values not allowed in function types"), p_.pmin(fa.value),
               p_.pmax(fa.value));
    TypeId t = fa.t;
    // "?b:String" becomes a CTNamed "b" around a CTOpt around String, so the optional mark sits
    // inside the name.
    if (fa.opt) {
      CType o;
      o.kind = CTypeKind::CTOpt;
      o.t = t;
      t = tree.addType(std::move(o));
    }
    CType n;
    n.kind = CTypeKind::CTNamed;
    n.name = fa.name == kNoName ? std::string() : tree.text(fa.name);
    n.t = t;
    args.push_back(tree.addType(std::move(n)));
  }
  return args;
}

// The result is read by parse(), which takes any later arrows itself, so the finished type doesn't
// go through next(). In "(a:Int) -> Foo -> Bar" the result is therefore the function Foo -> Bar.
TypeId TypeParser::function(std::vector<TypeId> args) {
  p_.ensureToken(Token::oper(Op::Lambda));
  CType f;
  f.kind = CTypeKind::CTFun;
  f.params = std::move(args);
  f.t = parse();
  return p_.tree_->addType(std::move(f));
}

TypeId TypeParser::anon() {
  CType anon;
  anon.kind = CTypeKind::CTAnon;
  bool hasMeta = false;
  std::vector<MetaEntry> meta;
  for (;;) {
    Token tk = p_.token();
    if (tk.isId("var")) {
      CTypeField f;
      f.name = p_.getIdent().value_or("");
      p_.ensure(TokenKind::TDoubleDot);
      f.t = parse();
      f.hasMeta = hasMeta;
      f.meta = std::move(meta);
      meta.clear();
      hasMeta = false;
      anon.fields.push_back(std::move(f));
      p_.ensure(TokenKind::TStatement);
    } else if (tk.is(TokenKind::TId)) {
      CTypeField f;
      f.name = tk.s;
      p_.ensure(TokenKind::TDoubleDot);
      f.t = parse();
      f.hasMeta = hasMeta;
      f.meta = meta;
      anon.fields.push_back(std::move(f));
      tk = p_.token();
      // The loop starts again after a comma, so a closing brace right behind it also ends the
      // structure.
      if (tk.is(TokenKind::TComma)) continue;
      if (!tk.is(TokenKind::TBrClose)) p_.unexpected(tk);
      break;
    } else if (tk.is(TokenKind::TMeta)) {
      MetaEntry m;
      m.name = tk.s;
      m.hasParams = p_.parseMetaArgs(m.params);
      meta.push_back(std::move(m));
      hasMeta = true;
    } else if (tk.is(TokenKind::TBrClose)) {
      break;
    } else {
      p_.unexpected(tk);
      break;
    }
  }
  return next(p_.tree_->addType(std::move(anon)));
}

TypeId TypeParser::next(TypeId t) {
  Token tk = p_.token();
  if (!tk.isOp(Op::Lambda)) {
    p_.push(std::move(tk));
    return t;
  }
  // Everything right of the arrow is read first. For Int -> Foo -> Bar, t2 is already the function
  // Foo -> Bar, and Int goes in front of its parameters: one function of two arguments. A
  // parenthesized result is a CTParent, not a CTFun, and stays a separate function.
  TypeId t2 = parse();
  Tree& tree = *p_.tree_;
  if (t2 != kNoType && tree.type(t2).kind == CTypeKind::CTFun) {
    auto& params = tree.typeAt(t2).params;
    // This changes a stored node in place, which can't alter another hint because pathTypes_ holds
    // only CTPath nodes.
    params.insert(params.begin(), t);
    return t2;
  }
  CType f;
  f.kind = CTypeKind::CTFun;
  f.params = {t};
  f.t = t2;
  return tree.addType(std::move(f));
}

}  // namespace hscriptBase
