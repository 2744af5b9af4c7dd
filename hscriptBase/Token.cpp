/*
 * Converts tokens to and from constants, compares them and gives their text for messages. The kind
 * decides which other fields count: comparison and text read just the fields of that kind, so
 * leftovers in the rest do not matter.
 */
#include "hscriptBase/Token.h"

namespace hscriptBase {

// The interpolation flag of a string is not taken over; toConst sets it on every string it gives
// back.
Token Token::constant(const Const& c) {
  Token t;
  t.kind = TokenKind::TConst;
  t.constKind = c.kind;
  t.i = c.i;
  t.f = c.f;
  t.s = c.s;
  return t;
}

Const Token::toConst() const {
  switch (constKind) {
    case ConstKind::CInt:
      return Const::makeInt(i);
    case ConstKind::CFloat:
      return Const::makeFloat(f);
    case ConstKind::CString:
      return Const::makeString(s, true);
  }
  return {};
}

bool Token::operator==(const Token& o) const {
  if (kind != o.kind) return false;
  switch (kind) {
    case TokenKind::TConst:
      return toConst() == o.toConst();
    case TokenKind::TOp:
      return op == o.op;
    case TokenKind::TId:
    case TokenKind::TMeta:
    case TokenKind::TPrepro:
      return s == o.s;
    default:
      // The remaining kinds carry no arguments, so equal kinds are equal tokens.
      return true;
  }
}

std::optional<std::string> tokenString(const Token& t) {
  switch (t.kind) {
    case TokenKind::TEof:
      return "<eof>";
    case TokenKind::TConst:
      return constString(t.toConst());
    case TokenKind::TId:
      return t.s;
    case TokenKind::TOp:
      return std::string(opText(t.op));
    case TokenKind::TPOpen:
      return "(";
    case TokenKind::TPClose:
      return ")";
    case TokenKind::TBrOpen:
      return "{";
    case TokenKind::TBrClose:
      return "}";
    case TokenKind::TDot:
      return ".";
    case TokenKind::TComma:
      return ",";
    case TokenKind::TStatement:
      return ";";
    case TokenKind::TEol:
      // The end of a line gives no text, unlike the end of the input, which gives a visible word.
      return std::nullopt;
    case TokenKind::TBkOpen:
      return "[";
    case TokenKind::TBkClose:
      return "]";
    case TokenKind::TQuestion:
      return "?";
    case TokenKind::TDoubleDot:
      return ":";
    case TokenKind::TMeta:
      return "@" + t.s;
    case TokenKind::TPrepro:
      return "#" + t.s;
  }
  return std::nullopt;
}

}  // namespace hscriptBase
