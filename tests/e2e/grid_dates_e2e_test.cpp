// The grid's Date column takes only days that exist: a typed date that names
// none keeps the editor open, and Esc then leaves the old date, so no item is
// saved under a date that falls in no voucher week.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/e2e_support.h"

namespace tripex::e2e {
namespace {

constexpr const char* kId = "4711";
constexpr const char* kTrip = "47110005.EXP";
constexpr int kFirstRow = 3;  // the grid's item 1
constexpr int kDateColumn = 15;

std::vector<std::string> Items(const std::string& first_date) {
  return {Item(first_date, 'P', 'L', 1250, "Team lunch"), Item("260309", 'P', 'R', 8000, "Hotel")};
}

std::string Trip(const std::string& first_date) {
  return TripBytes(Header(kId, "260308", "Trip"), Items(first_date));
}

TEST(GridDatesE2eTest, ADateThatNamesNoDayIsNotStored) {
  struct Case {
    const char* typed;
    const char* after;  // keys once the editor has refused the date
    const char* saved;  // the first item's date in the saved file
  };
  const Case cases[] = {
      // F10 is refused as Enter was; Esc gives the old date back.
      {"261345", "<F10><Esc>", "260308"},
      {"26ab0x", "<F10><Esc>", "260308"},
      {"260229", "<F10><Esc>", "260308"},  // 2026 is no leap year
      // The editor is still open on the typed text: Home and a real date.
      {"260230", "<Home>260301<Enter>", "260301"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Scratch scratch;
    scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", "2026"));
    scratch.Write(kTrip, Trip("260308"));
    const RunResult run = RunTripex(
        scratch, std::string("<Enter>") + c.typed + "<Enter><snap>" + c.after + "<F10><Esc>");
    // Still being edited: the typed text in the field.
    EXPECT_EQ(CellText(run.screens[0].Row(kFirstRow), kDateColumn, 6), c.typed);
    const DecodedTrip saved = DecodeTripBytes(scratch.Read(kTrip));
    ASSERT_EQ(saved.items.size(), 2u);
    EXPECT_EQ(saved.items[0], Items(c.saved)[0]);
  }
}

// + and - step a date by the month lengths of its own year, whatever the
// working year is, in the grid and in the open date editor alike.
TEST(GridDatesE2eTest, PlusAndMinusGiveRealDatesAcrossFebruary) {
  struct Case {
    const char* working_year;
    const char* date;
    const char* step;  // "+" or "-"
    const char* stepped;
  };
  const Case cases[] = {
      {"2024", "260301", "-", "260228"}, {"2024", "260228", "+", "260301"},
      {"2026", "240301", "-", "240229"}, {"2026", "240228", "+", "240229"},
      {"2026", "240229", "+", "240301"}, {"2024", "240301", "-", "240229"},
      {"2026", "260228", "+", "260301"}, {"2024", "000301", "-", "000229"},
  };
  for (const Case& c : cases) {
    for (const std::string where : {"grid", "editor"}) {
      SCOPED_TRACE(std::string(c.working_year) + " " + c.date + c.step + " in the " + where);
      Scratch scratch;
      scratch.Write("EXP.SET", SettingsText(kId, kTrip, "275", c.working_year));
      scratch.Write(kTrip, TripBytes(Header(kId, "260308", "Trip"), Items(c.date)));
      const std::string step =
          where == "grid" ? std::string(c.step) : "<Enter>" + std::string(c.step) + "<Enter>";
      RunTripex(scratch, step + "<F10><Esc>");
      const DecodedTrip saved = DecodeTripBytes(scratch.Read(kTrip));
      ASSERT_EQ(saved.items.size(), 2u);
      EXPECT_EQ(saved.items[0].substr(0, 6), c.stepped);
    }
  }
}

}  // namespace
}  // namespace tripex::e2e
