#pragma once
// The five ticks of the countdown, in order; a tick's index is its counter.
namespace backend {

enum class Countdown { THREE, TWO, ONE, GO, START };

}  // namespace backend
