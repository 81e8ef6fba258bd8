// The trip file as tripex-submit checks and stamps it, on trip files built
// byte by byte here.
#include "tools/submission.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/item_line.h"
#include "data/text_helpers.h"
#include "table_test.h"

namespace tripex {
namespace {

// Builds a blank-padded header of kTripHeaderLength bytes, 330 here, with the six-digit start date
// at offset 4. The five submission slots are its last ten bytes, from offset 320, each a month
// byte and a day byte. More than ten bytes of slots would make the header grow.
std::string Header(const std::string& start, const std::string& slots = "") {
  std::string header = PadRight("4711" + start + "Chicago", kTripHeaderLength);
  header.replace(320, slots.size(), slots);
  return header;
}

// Builds one item record: nine bytes led by year, month and day as raw byte values, a two-byte
// mark, and a 33-byte description only when the mark is set. A record is therefore 11 or 44 bytes
// long.
std::string Record(int year, int month, int day, bool described) {
  std::string bytes = {static_cast<char>(year),
                       static_cast<char>(month),
                       static_cast<char>(day),
                       'P',
                       'R',
                       '\x10',
                       '\x27',
                       '\0',
                       '\0'};
  // The zero mark needs a counted string, since a literal of NUL bytes turned into a std::string
  // would stop at the first one and come out empty.
  bytes += described ? "\xFF\xFF" : std::string(2, '\0');
  if (described) bytes += PadRight("Hotel", 33);
  return bytes;
}

TEST(TripLayoutFaultTest, ShouldAcceptTripsAndNameWhatIsWrongWithOtherFiles) {
  // 330 bytes of header, a 44-byte record and an 11-byte one.
  const std::string trip = Header("260308") + Record(26, 3, 8, true) + Record(26, 3, 9, false);
  struct Case {
    const char* what;
    std::string bytes;
    std::string fault;
  };
  // An empty fault means that the file is accepted. A start date of 000000 passes only when the
  // first item is undated as well. The 400 letters are long enough for a header, so they fail on
  // the date and not on the length. The five trailing bytes are fewer than the 11 of the shortest
  // record, and the cut description keeps 9 of its 33 bytes.
  const Case cases[] = {
      {"a trip", trip, ""},
      {"a header only", Header("260308"), ""},
      {"an undated item", Header("260308") + Record(0, 0, 0, false), ""},
      // As a save writes a trip whose first item has no date.
      {"an undated first item", Header("000000") + Record(0, 0, 0, false) + Record(26, 3, 9, false),
       ""},
      {"no start date before a dated item", Header("000000") + Record(26, 3, 9, false),
       "its header holds no start date"},
      {"no start date and no items", Header("000000"), "its header holds no start date"},
      {"two slots filled", Header("260308", "\x03\x0f\x04\x01"), ""},
      {"one byte short of a header", trip.substr(0, 329), "it is shorter than a trip header"},
      {"a text file", std::string(400, 'x'), "its header holds no start date"},
      {"a start date of month 13", Header("261308"), "its header holds no start date"},
      {"a slot of no date", Header("260308", "\x03\x0f\x0e\x01"),
       "its submission slot 2 holds no date"},
      {"a part record at the end", trip + "12345", "it ends inside an item record"},
      {"a cut description", trip.substr(0, 330 + 20), "item 1 is cut short"},
      {"an item of day 32", Header("260308") + Record(26, 3, 32, false),
       "item 1 has no date of the trip file's form"},
  };
  for (const Case& c : cases) EXPECT_EQ(TripLayoutFault(c.bytes), c.fault) << c.what;
}

TEST(SubmissionSlotTest, ShouldStampTheFirstEmptySlotAndLeaveTheRest) {
  struct Case {
    std::string slots;
    // Slots count from 1; 0 says that all five are filled.
    int first_empty;
  };
  const Case cases[] = {{"", 1},
                        {"\x03\x0f", 2},
                        {"\x03\x0f\x04\x01\x05\x02", 4},
                        // A slot counts as empty by its first character alone.
                        {"\x03\x0f \x07", 2},
                        {"\x01\x01\x02\x02\x03\x03\x04\x04\x05\x05", 0}};
  ForEachCase(cases, &Case::slots, [&](const Case& c) {
    std::string bytes = Header("260308", c.slots) + Record(26, 3, 8, false);
    EXPECT_EQ(FirstEmptySlot(bytes), c.first_empty);
    // Slot 0 would lead to offset 318, ahead of the first slot, so a full header must not be
    // stamped.
    if (c.first_empty == 0) return;
    const std::string before = bytes;
    StampSlot(bytes, c.first_empty, DateTime{2026, 12, 31, 23, 59, 58});
    std::string expected = before;
    // Slot n starts at 318 + 2n: slot 1 at 320, slot 4 at 326. Only month 12 and day 31 are
    // written, as one byte each; year and time are not stored. Comparing the whole file shows that
    // no other byte changed.
    expected.replace(318 + 2 * static_cast<std::size_t>(c.first_empty), 2, "\x0c\x1f");
    EXPECT_EQ(bytes, expected);
  });
}

TEST(OutboxCopyNameTest, ShouldNameTheCopyByTheTripAndTheSecond) {
  EXPECT_EQ(OutboxCopyName("47110001.EXP", DateTime{2026, 3, 9, 7, 5, 1}),
            "47110001.EXP.20260309-070501");
  // Directories are dropped, so the copy's name holds the bare file name alone.
  EXPECT_EQ(OutboxCopyName("trips/old/47110001.EXP", DateTime{2026, 11, 30, 23, 59, 59}),
            "47110001.EXP.20261130-235959");
}

// The outbox copy's name read back: what OutboxCopyName makes, also with
// the number of a second copy within one second; nothing else.
TEST(OutboxCopyNameTest, ShouldReadTheTimeBackFromACopysName) {
  DateTime when;
  ASSERT_TRUE(OutboxCopyTime("47110001.EXP.20260309-070501", "trips/47110001.EXP", when));
  // Building the name again from the time that was read checks every part of it, down to the
  // second.
  EXPECT_EQ(OutboxCopyName("47110001.EXP", when), "47110001.EXP.20260309-070501");
  EXPECT_TRUE(OutboxCopyTime("47110001.EXP.20260309-070501-12", "47110001.EXP", when));
  // In turn: another trip, a time without seconds, a wrong separator, month 13, a dash with no
  // number after it, a foreign ending, and no time at all.
  for (const char* other :
       {"47110002.EXP.20260309-070501", "47110001.EXP.20260309-0705",
        "47110001.EXP.20260309_070501", "47110001.EXP.20261309-070501",
        "47110001.EXP.20260309-070501-", "47110001.EXP.20260309-070501.new", "47110001.EXP"}) {
    EXPECT_FALSE(OutboxCopyTime(other, "47110001.EXP", when)) << other;
  }
}

TEST(OutboxCopyNameTest, ShouldKnowTheTripStampedOnceAndNothingElse) {
  // Slot 1 is already taken, so slot 2 is where a stamp has to go.
  const std::string trip = Header("260308", "\x03\x0f") + Record(26, 3, 8, true);
  const DateTime march_10{2026, 3, 10, 9, 0, 0};
  std::string stamped = trip;
  StampSlot(stamped, 2, march_10);
  EXPECT_TRUE(IsStampedCopyOf(stamped, trip, march_10));
  EXPECT_FALSE(IsStampedCopyOf(stamped, trip, DateTime{2026, 3, 11, 9, 0, 0}));
  EXPECT_FALSE(IsStampedCopyOf(trip, trip, march_10));
  std::string edited = stamped;
  // Offset 340 lies in the first item, beyond the 330-byte header, so the stamp still matches but
  // the trip's contents do not.
  edited[340] = 'x';
  EXPECT_FALSE(IsStampedCopyOf(edited, trip, march_10));
  EXPECT_FALSE(IsStampedCopyOf(stamped + "x", trip, march_10));
  // All five filled: no stamp could have been added.
  const std::string full = Header("260308", "\x01\x01\x02\x02\x03\x03\x04\x04\x05\x05");
  EXPECT_FALSE(IsStampedCopyOf(full, full, march_10));
}

}  // namespace
}  // namespace tripex
