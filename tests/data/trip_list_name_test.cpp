#include "data/trip_list_name.h"

#include <gtest/gtest.h>

#include <string>

namespace tripex {
namespace {

TEST(TripFileOfListLineTest, NameEndsAtTheSuffixBeforeTheSeparator) {
  struct Case {
    std::string line;
    std::string name;
  };
  const Case cases[] = {
      {"ABCD0001.EXP: 260301Trip one", "ABCD0001.EXP"},
      {"a.EXP       : 260301", "a.EXP"},
      // The first ".EXP" is part of the name, not its end.
      {"a.EXP.EXP   : 260301", "a.EXP.EXP"},
      {"LONGTRIPNAME0001.EXP: 260301", "LONGTRIPNAME0001.EXP"},
      {"LONG.EXP.TRIP.EXP: 260301 x.EXP: y", "LONG.EXP.TRIP.EXP"},
      // A file that could not be read is listed without its date.
      {"ABCD0001.EXP: ", "ABCD0001.EXP"},
      {std::string(3, '\0') + "Exit!/Quit!/Finis!", ""},
      {"03/01*", ""},
      {"a.EXP", ""},
      {"notes.TXT   : 260301.EXP", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TripFileOfListLine(c.line), c.name) << c.line;
}

}  // namespace
}  // namespace tripex
