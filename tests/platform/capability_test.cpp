// Capabilities expanded with their parameters: the writer's own expansion of
// the common forms must give what terminfo's tiparm gives, for every form a
// terminal has and the values a frame uses.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/terminal/screen_writer.h"

// Last: terminfo's names are macros.
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace tripex {
namespace {

TEST(ExpandCapabilityTest, GivesWhatTerminfoGives) {
  const char* const kForms[] = {
      "\033[%i%p1%d;%p2%dH",     // cup
      "\033[%i%p1%dG",           // hpa
      "\033[%p1%dC",             // cuf
      "\033[%p1%dX",             // ech
      "\033[%p1%d q",            // Ss
      "100%%\033[%p2%d;%p1%dr",  // the parameters the other way round
      "\033[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m",  // setaf
      "\033[%i%p1%d;%p2%dH$<5>",                                            // with padding
  };
  for (const char* form : kForms) {
    for (const auto& [first, second] :
         {std::pair{0, 0}, {1, 9}, {9, 10}, {24, 79}, {99, 255}, {255, 1000}, {12345, 7}}) {
      SCOPED_TRACE(::testing::Message() << form << " with " << first << ", " << second);
      std::string expected = tiparm(form, first, second);
      if (const std::size_t padding = expected.find("$<"); padding != std::string::npos) {
        expected.erase(padding, expected.find('>', padding) - padding + 1);
      }
      EXPECT_EQ(ExpandCapability(form, first, second), expected);
    }
  }
}

}  // namespace
}  // namespace tripex
