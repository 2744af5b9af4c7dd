/*
 * Holds the fixed operator sequence, ending in the compound assignments, shared by reference with
 * every caller.
 */
#include "hscriptBase/BinopTable.h"

namespace hscriptBase {

const std::array<Op, 32>& BinopTable::order() {
  // Keep 32 equal to the entries, here and in the header: a shorter list still compiles, its tail
  // silently becoming Op(0).
  static const std::array<Op, 32> ops = {
      Op::Add,       Op::Sub,       Op::Mul,       Op::Div,       Op::Mod,       Op::And,       Op::Or,
      Op::Xor,       Op::Shl,       Op::Shr,       Op::UShr,      Op::Eq,        Op::NotEq,     Op::Ge,
      Op::Le,        Op::Gt,        Op::Lt,        Op::BoolOr,    Op::BoolAnd,   Op::Assign,    Op::Interval,
      Op::AddAssign, Op::SubAssign, Op::MulAssign, Op::DivAssign, Op::ModAssign, Op::AndAssign, Op::OrAssign,
      Op::XorAssign, Op::ShlAssign, Op::ShrAssign, Op::UShrAssign};
  return ops;
}

}  // namespace hscriptBase
