// One line per goal at the end of a bench's output, so that make bench reads
// as the list of goals and whether each is met:
//   goal: trip list first frame, 5,000 trips: 4.1 ms (goal: under 5 ms): met
#pragma once

#include <cstdio>
#include <string>

namespace tripex {

inline void ReportGoal(const std::string& what, double figure, double limit, const char* unit) {
  std::printf("goal: %s: %.3g %s (goal: under %.3g %s): %s\n", what.c_str(), figure, unit, limit,
              unit, figure < limit ? "met" : "not met");
  std::fflush(stdout);
}

}  // namespace tripex
