#pragma once

namespace contentgen::audio {

// Topology-preserving state-variable filter (low, band and high pass from one state);
// stable under fast cutoff sweeps, which the plucked and vowel sounds rely on.
class Filter {
 public:
  enum class Mode { Low, Band, High };

  void set(double cutoff, double resonance);
  float process(float input, Mode mode);

 private:
  double g_ = 0.5, k_ = 1.4, a1_ = 0, a2_ = 0, a3_ = 0;
  double ic1_ = 0, ic2_ = 0;
  double lastCutoff_ = -1, lastResonance_ = -1;
};

}  // namespace contentgen::audio
