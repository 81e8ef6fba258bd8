/*
 * Checks that parsing a date and time accepts only real calendar moments in one exact layout, and
 * that writing gives the same text back.
 */
#include "data/date_time_text.h"

#include <gtest/gtest.h>

namespace tripex {
namespace {

TEST(DateTimeTextTest, ReadsRealDatesOnlyAndWritesWhatItReads) {
  DateTime when;
  EXPECT_TRUE(ParseDateTime("2024-02-29 12:34:56", when));
  EXPECT_EQ(when.day, 29);
  EXPECT_EQ(DateTimeText(when), "2024-02-29 12:34:56");
  // Each text breaks one rule, such as 29 February outside a leap year.
  for (const char* bad : {"2023-02-29 12:34:56", "2023-04-31 12:34:56", "2023-04-3a 12:34:56",
                          "2023-04-30 24:00:00", "2023-04-30T12:00:00", "2023-04-30"}) {
    EXPECT_FALSE(ParseDateTime(bad, when)) << bad;
  }
  EXPECT_EQ(when.day, 29);  // left as it was by the failures
  EXPECT_EQ(DateTimeText(DateTime{7, 1, 2, 3, 4, 5}), "0007-01-02 03:04:05");
}

}  // namespace
}  // namespace tripex
