// Benchmarks compare two things measured in the same run, so their figures hold on any machine.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace vorn::test {

// The shortest of several runs, which is the one that the rest of the machine disturbed least.
template <typename Work>
double BestSeconds(int runs, Work work) {
  using Clock = std::chrono::steady_clock;
  auto best = Clock::duration::max();
  for (int run = 0; run < runs; ++run) {
    const auto start = Clock::now();
    work();
    best = std::min(best, Clock::now() - start);
  }
  return std::chrono::duration<double>(best).count();
}

// One row of the table that ./dev bench prints.
inline void ReportFigure(const char* what, double measured, double at_most) {
  std::printf("figure\t%s\t%f\t%f\n", what, measured, at_most);
}

}  // namespace vorn::test
