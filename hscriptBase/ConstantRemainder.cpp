/*
 * Turns the divisor into the magnitude and multiplier that of() works with.
 */
#include "hscriptBase/ConstantRemainder.h"

namespace hscriptBase {

// divisor_ must stay declared before magic_, whose initializer reads it.
ConstantRemainder::ConstantRemainder(std::int32_t d)
    : divisor_(d < 0 ? 0u - std::uint32_t(d) : std::uint32_t(d)), magic_(~std::uint64_t(0) / divisor_ + 1) {}

}  // namespace hscriptBase
