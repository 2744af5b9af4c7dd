#pragma once
// Lexer tokens of the script language.

#include <cstdint>
#include <optional>
#include <string>

#include "hscriptBase/Expr.h"

namespace hscriptBase {

// Token kinds; the order is the kind's index.
enum class TokenKind : std::uint8_t {
  TEof,
  TConst,
  TId,
  TOp,
  TPOpen,
  TPClose,
  TBrOpen,
  TBrClose,
  TDot,
  TComma,
  TStatement,
  TEol,
  TBkOpen,
  TBkClose,
  TQuestion,
  TDoubleDot,
  TMeta,
  TPrepro,
};

struct Token {
  TokenKind kind = TokenKind::TEof;
  Op op = Op::Mod;                        // TOp
  ConstKind constKind = ConstKind::CInt;  // TConst
  std::int32_t i = 0;                     // TConst CInt
  double f = 0.0;                         // TConst CFloat
  std::string s;                          // TId, TMeta, TPrepro text; TConst CString text

  static Token simple(TokenKind k) {
    Token t;
    t.kind = k;
    return t;
  }
  static Token ident(std::string text) {
    Token t;
    t.kind = TokenKind::TId;
    t.s = std::move(text);
    return t;
  }
  static Token oper(Op op) {
    Token t;
    t.kind = TokenKind::TOp;
    t.op = op;
    return t;
  }
  static Token constant(const Const& c);

  bool is(TokenKind k) const { return kind == k; }
  bool isId(std::string_view text) const { return kind == TokenKind::TId && s == text; }
  bool isOp(Op o) const { return kind == TokenKind::TOp && op == o; }
  // The constant of a TConst token; lexer strings carry the interpolation flag.
  Const toConst() const;
  // Equality of kind and arguments.
  bool operator==(const Token& o) const;
};

// The text of a token in messages; none for TEol.
std::optional<std::string> tokenString(const Token& t);

}  // namespace hscriptBase
