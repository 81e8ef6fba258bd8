// Table tests: one check run over a list of cases, so that a failure names
// the case it came from. Each case runs under a trace that gives its place in
// the table and its input, printed as GoogleTest prints values (a string
// quoted, with its control characters escaped), and points at the line that
// ran the table:
//
//   ForEachCase(cases, &Case::keys, [](const Case& c) {
//     EXPECT_EQ(Run(c.keys), c.result);
//   });
//
// The input is a member pointer, CaseInput(&Case::keys, &Case::text) for a
// case fed by several fields, or any function of the case that returns what
// shows it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <tuple>

namespace tripex {

// The fields that feed a case, shown together: ("<Tab>", "  12").
template <class... Field>
auto CaseInput(Field... fields) {
  return [=](const auto& c) { return std::tuple(std::invoke(fields, c)...); };
}

// The calling line comes from the compilers' builtins, which both gcc and
// clang have: clang 14's standard library has no std::source_location.
template <class Cases, class Input, class Check>
void ForEachCase(const Cases& cases, Input input, Check check, const char* file = __builtin_FILE(),
                 int line = __builtin_LINE()) {
  std::size_t number = 0;
  for (const auto& c : cases) {
    ++number;
    const ::testing::ScopedTrace trace(file, line,
                                       "case " + std::to_string(number) + ", input " +
                                           ::testing::PrintToString(std::invoke(input, c)));
    check(c);
  }
}

}  // namespace tripex
