/*
 * Checks the trip file in both directions, as bytes and on disk. A file is a header of fixed
 * length followed by 11-byte records, each with 33 more bytes of description when its flag is not
 * zero. DecodeTrip turns them into item lines in date order, and EncodeTrip writes the lines back
 * and puts the first item's date into the header. SaveTrip and LoadTrip do the same with a file,
 * and a failure must leave the caller's data as it was. DecodeTripRecords gives the records
 * without the limits of the item lines.
 */
#include "data/trip_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/text_helpers.h"
#include "item_builder.h"
#include "scratch_dir.h"
#include "table_test.h"

namespace tripex {
namespace {

std::string Header(const std::string& start) {
  return PadRight(start, kTripHeaderLength);
}

// Builds a record byte by byte instead of through EncodeTrip, so that the tests hold the code to
// the layout and not to itself. Three date bytes, allocation and type come first, then four bytes
// of amount and two of flag, lowest byte first.
std::string Record(int year, int month, int day, char allocation, char type, std::int32_t cents,
                   std::int16_t flag) {
  std::string bytes;
  bytes += static_cast<char>(year);
  bytes += static_cast<char>(month);
  bytes += static_cast<char>(day);
  bytes += allocation;
  bytes += type;
  // The unsigned form keeps the bits of a negative amount and makes the shifts plain: -5 becomes
  // FB FF FF FF.
  const auto amount = static_cast<std::uint32_t>(cents);
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((amount >> (8 * i)) & 0xFF);
  const auto flag_bits = static_cast<std::uint16_t>(flag);
  bytes += static_cast<char>(flag_bits & 0xFF);
  bytes += static_cast<char>(flag_bits >> 8);
  return bytes;
}

TEST(DecodeTripTest, HeaderOnlyGivesAnEmptyTrip) {
  const std::string header = Header("1234260308A trip");
  std::string read_header;
  ItemBlock items;
  // A line from earlier use must be gone after decoding, although the file brings no item to
  // overwrite it.
  items.Set(1, "left over");
  EXPECT_EQ(DecodeTrip(header, read_header, items), 0);
  EXPECT_EQ(read_header, header);
  EXPECT_EQ(ListCount(items), 0);
  EXPECT_EQ(ListCapacity(items), kItemCapacity);
}

TEST(DecodeTripTest, ShortFileGivesABlankPaddedHeader) {
  // A file too short for its header is no error. It gives a trip without items, and blanks fill up
  // what the header lacks.
  for (const std::string& bytes :
       {std::string(), std::string("1234260308"), std::string(329, 'x')}) {
    std::string header;
    ItemBlock items;
    EXPECT_EQ(DecodeTrip(bytes, header, items), 0);
    EXPECT_EQ(header, PadRight(bytes, kTripHeaderLength));
  }
}

TEST(DecodeTripTest, RecordBecomesAnItemLine) {
  struct Case {
    std::string record;
    std::string line;
  };
  // Each date byte becomes two digits, so 255 leaves "55". A zero amount reads "   0.00", the
  // template's form, and not the "    .00" of FormatAmount7. The amount -100000 would need eight
  // characters and loses its last zero.
  const std::vector<Case> cases = {
      {Record(26, 3, 8, 'C', 'F', 41280, 0), Item("260308", 'C', 'F', " 412.80")},
      {Record(26, 3, 8, 'P', 'L', 0, 0), Item("260308", 'P', 'L', "   0.00")},
      {Record(99, 12, 31, 'P', 'A', -5, 0), Item("991231", 'P', 'A', "    .-5")},
      {Record(0, 1, 1, 'P', 'R', 999999, 0), Item("000101", 'P', 'R', "9999.99")},
      // Too long for seven characters: the first seven are kept.
      {Record(26, 3, 8, 'P', 'R', -100000, 0), Item("260308", 'P', 'R', "-1000.0")},
      // Bytes are carried as they are.
      {Record(255, 0, 7, 'x', '\x01', 5, 0), Item("550007", 'x', '\x01', "    .05")},
  };
  ForEachCase(cases, &Case::record, [&](const Case& c) {
    std::string header;
    ItemBlock items;
    ASSERT_EQ(DecodeTrip(Header("") + c.record, header, items), 1);
    EXPECT_EQ(items[1], c.line);
    EXPECT_EQ(items[1].size(), static_cast<std::size_t>(kItemLineLength));
  });
}

TEST(DecodeTripTest, AnyNonZeroFlagReadsThreeDescriptionRecords) {
  // Exactly 33 characters, with the X in the last place to show a description that is read one
  // byte short.
  const std::string description = "Air BOS-ORD round trip, coach   X";
  // 256 has a zero low byte, so a reader that looked at one byte of the flag would miss it and
  // take the description for records.
  for (std::int16_t flag : {std::int16_t{-1}, std::int16_t{1}, std::int16_t{256}}) {
    std::string header;
    ItemBlock items;
    const std::string bytes = Header("") + Record(26, 3, 8, 'C', 'F', 100, flag) + description +
                              Record(26, 3, 9, 'P', 'B', 200, 0);
    ASSERT_EQ(DecodeTrip(bytes, header, items), 2) << flag;
    EXPECT_EQ(items[1], Item("260308", 'C', 'F', "   1.00", description));
    EXPECT_EQ(items[2], Item("260309", 'P', 'B', "   2.00"));
  }
}

TEST(DecodeTripTest, TrailingPartialRecordIsIgnored) {
  std::string header;
  ItemBlock items;
  // The seven bytes at the end are less than a record of 11 and must not become a second item.
  const std::string bytes = Header("") + Record(26, 3, 8, 'P', 'L', 100, 0) + "1234567";
  EXPECT_EQ(DecodeTrip(bytes, header, items), 1);
  EXPECT_EQ(items[2], "");
}

TEST(DecodeTripTest, CutFileKeepsWhatItHolds) {
  struct Case {
    std::string tail;  // what is left of the description records
    std::string description;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"Hotel", "Hotel"},
      {"Hyatt Regency Chicago", "Hyatt Regency Chicago"},
      {std::string(32, 'd'), std::string(32, 'd')},
  };
  // The record before the cut is complete, so its item stays, with as much of the description as
  // the file still has.
  ForEachCase(cases, &Case::tail, [&](const Case& c) {
    std::string header;
    ItemBlock items;
    // The cut record comes last in the file but has the earlier date, so it must appear as the
    // first item.
    const std::string bytes = Header("") + Record(26, 3, 9, 'P', 'D', 1, 0) +
                              Record(26, 3, 8, 'P', 'R', 14900, -1) + c.tail;
    ASSERT_EQ(DecodeTrip(bytes, header, items), 2);
    EXPECT_EQ(items[1], Item("260308", 'P', 'R', " 149.00", c.description));
    EXPECT_EQ(items[2], Item("260309", 'P', 'D', "    .01"));
  });
}

TEST(DecodeTripTest, ItemsComeInDateOrder) {
  std::string header;
  ItemBlock items;
  // The records stand in the order 10, 8, 9, so neither keeping nor reversing the file order would
  // pass.
  const std::string bytes = Header("") + Record(26, 3, 10, 'P', 'D', 3, 0) +
                            Record(26, 3, 8, 'P', 'R', 1, 0) + Record(26, 3, 9, 'P', 'L', 2, 0);
  ASSERT_EQ(DecodeTrip(bytes, header, items), 3);
  EXPECT_EQ(items[1].substr(0, 6), "260308");
  EXPECT_EQ(items[2].substr(0, 6), "260309");
  EXPECT_EQ(items[3].substr(0, 6), "260310");
}

// The lines are decoded where they stand: nothing of a longer trip that the
// list held before may survive the next one.
TEST(DecodeTripTest, AListThatHeldATripKeepsNothingOfIt) {
  std::string header = Header("old header");
  ItemBlock items;
  // The block has no entry 0: setting it changes nothing.
  items.Set(0, "entry zero");
  for (int i = 1; i <= 5; ++i) items.Set(i, Item("260301", 'C', 'R', "  99.99", "old"));
  // An entry far behind the five others: clearing up to the old count would miss it.
  items.Set(700, "stray");
  const std::string bytes = Header("new") + Record(26, 3, 9, 'P', 'L', 250, 0) +
                            Record(26, 3, 8, 'C', 'B', 1250, -1) + PadRight("breakfast", 33);
  ASSERT_EQ(DecodeTrip(bytes, header, items), 2);
  EXPECT_EQ(header, Header("new"));
  EXPECT_EQ(items[1], Item("260308", 'C', 'B', "  12.50", "breakfast"));
  EXPECT_EQ(items[2], Item("260309", 'P', 'L', "   2.50"));
  ASSERT_EQ(ListCapacity(items), kItemCapacity);
  // The loop starts at 0 on purpose. That entry must read as empty too, even after the attempt to
  // set it.
  for (int i = 0; i <= kItemCapacity; ++i) {
    if (i == 1 || i == 2) continue;
    EXPECT_TRUE(items[i].empty()) << i;
  }
}

TEST(DecodeTripTest, RecordsBeyondTheCapacityAreIgnored) {
  std::string bytes = Header("");
  for (int i = 0; i < kItemCapacity + 5; ++i) bytes += Record(26, 3, 8, 'P', 'L', i + 1, 0);
  std::string header;
  ItemBlock items;
  // The five records too many are dropped without an error. Their number is reported through
  // TripFit, tested below.
  EXPECT_EQ(DecodeTrip(bytes, header, items), kItemCapacity);
  EXPECT_EQ(ListCapacity(items), kItemCapacity);
}

// What the items cannot hold is counted, so that opening can say so and a
// save asks first; what they hold exactly counts for nothing.
struct FitCase {
  // The first number in fit is the count of records past the capacity, the second that of records
  // whose amount or date the line cannot show.
  const char* label;
  std::string records;
  TripFit fit;
};

TEST(DecodeTripTest, CountsWhatTheItemsCannotHold) {
  std::string past_capacity;
  // The records past the capacity are walked one by one, since their length depends on the flag.
  // Stepping 11 bytes each time would count pieces of "Lunch" as records and give more than 200.
  for (int i = 0; i < kItemCapacity + 200; ++i) {
    // Every tenth with a description: the walk past 800 steps over them.
    past_capacity += Record(26, 3, 8, 'P', 'L', 100, i % 10 == 0 ? -1 : 0);
    if (i % 10 == 0) past_capacity += PadRight("Lunch", 33);
  }
  // The limits are tested from both sides: 999999 and -99999 cents fit into seven characters,
  // 1000000 and -100000 do not. For dates the question is whether two digits can show the byte,
  // not whether the day exists, so 99/99/99 counts as held.
  const std::vector<FitCase> cases = {
      {"LargestAndSmallestAmounts",
       Record(26, 3, 8, 'P', 'L', 999999, 0) + Record(26, 3, 8, 'P', 'L', -99999, 0) +
           Record(26, 3, 8, 'P', 'L', 0, 0),
       {}},
      {"AmountsBeyondSevenCharacters",
       Record(26, 3, 8, 'P', 'L', 1000000, 0) + Record(26, 3, 8, 'P', 'L', -100000, 0) +
           Record(26, 3, 8, 'P', 'L', 2147483647, 0),
       {0, 3}},
      {"DateBytesUpTo99", Record(99, 99, 99, 'P', 'L', 100, 0), {}},
      {"DateByteAbove99", Record(150, 3, 8, 'P', 'L', 100, 0), {0, 1}},
      {"DayByte100", Record(26, 3, 100, 'P', 'L', 100, 0), {0, 1}},
      {"PastTheCapacity", past_capacity, {200, 0}},
  };
  for (const FitCase& c : cases) {
    std::string header;
    ItemBlock items;
    // Starting at 7 shows that decoding sets both counts and does not add to what was there.
    TripFit fit{7, 7};
    DecodeTrip(Header("") + c.records, header, items, &fit);
    EXPECT_EQ(fit, c.fit) << c.label;
    EXPECT_EQ(fit.Whole(), c.fit.Whole()) << c.label;
  }
}

TEST(EncodeTripTest, ExactBytesOfAnItem) {
  std::string header = Header("1234260315Chicago");
  ItemBlock items;
  items.Set(1, Item("260308", 'C', 'F', " 412.80", "Air BOS-ORD"));
  items.Set(2, Item("260309", 'P', 'B', "  12.40"));
  // 412.80 is 41280 cents, hex A140, stored as 40 A1 00 00, and 12.40 is 1240, hex 04D8. The
  // literals are split because the C of "CF" would otherwise be read as part of the hex number
  // before it, and the length 6 keeps the zero bytes in the string.
  const std::string expected = Header("1234260308Chicago") +
                               "\x1A\x03\x08"
                               "CF" +
                               std::string("\x40\xA1\x00\x00\xFF\xFF", 6) +
                               PadRight("Air BOS-ORD", 33) +
                               "\x1A\x03\x09"
                               "PB" +
                               std::string("\xD8\x04\x00\x00\x00\x00", 6);
  EXPECT_EQ(EncodeTrip(header, items), expected);
  // EncodeTrip changes the caller's header as well as the bytes: the date 260315 has become that
  // of the first item.
  EXPECT_EQ(header.substr(4, 6), "260308");
}

TEST(EncodeTripTest, DescriptionTakes44BytesOnlyWhenNotBlank) {
  struct Case {
    std::string description;
    std::size_t size;
  };
  // A description of blanks counts as none, but one character anywhere is enough to write all 33,
  // blanks before it included. That makes 11 + 33 = 44 bytes.
  const std::vector<Case> cases = {
      {"", 11},
      {std::string(33, ' '), 11},
      {"x", 44},
      {std::string(32, ' ') + "x", 44},
      {std::string(11, ' ') + "m", 44},
  };
  ForEachCase(cases, &Case::description, [&](const Case& c) {
    std::string header = Header("");
    ItemBlock items;
    items.Set(1, Item("260308", 'P', 'L', "   1.00", c.description));
    const std::string bytes = EncodeTrip(header, items);
    ASSERT_EQ(bytes.size(), kTripHeaderLength + c.size);
    const std::string flag = bytes.substr(kTripHeaderLength + 9, 2);
    // The two zero bytes are built by length, because a literal of zero characters would end at
    // the first.
    EXPECT_EQ(flag, c.size == 44 ? "\xFF\xFF" : std::string(2, '\0'));
    if (c.size == 44) {
      EXPECT_EQ(bytes.substr(kTripHeaderLength + 11), PadRight(c.description, 33));
    }
  });
}

TEST(EncodeTripTest, EmptyListKeepsTheHeaderDate) {
  std::string header = Header("1234260315Chicago");
  ItemBlock items;
  // Without a first item there is no date to take over, so the header goes out as it came.
  EXPECT_EQ(EncodeTrip(header, items), Header("1234260315Chicago"));
  EXPECT_EQ(header, Header("1234260315Chicago"));
}

TEST(EncodeTripTest, BlankDateGivesZeroBytes) {
  std::string header = Header("");
  ItemBlock items;
  items.Set(1, ItemTemplate());
  const std::string bytes = EncodeTrip(header, items);
  // The five bytes are the three of the empty date and the template's allocation and type.
  EXPECT_EQ(bytes.substr(kTripHeaderLength, 5), std::string("\0\0\0PL", 5));
  ItemBlock read;
  ASSERT_EQ(DecodeTrip(bytes, header, read), 1);
  // A blank date does not survive the round trip. Its zero bytes come back as the digits "000000",
  // while the rest of the line is the same.
  EXPECT_EQ(read[1], "000000" + ItemTemplate().substr(6));
}

// A line cut short is written as if padded with blanks; a longer one only
// for its 52 characters.
TEST(EncodeTripTest, LinesOfAnyLengthGiveTheRecordsOfTheirFields) {
  std::string header = Header("");
  ItemBlock items;
  // The line ends after year and month, so the day is stored as 0, allocation and type as blanks
  // and the amount as 0. The header takes the same six places, "2603" and two blanks.
  items.Set(1, "2603");
  items.Set(2, Item("260309", 'P', 'L', "   2.50", "lunch") + "past the end");
  const std::string bytes = EncodeTrip(header, items);
  EXPECT_EQ(bytes, Header("    2603") + Record(26, 3, 0, ' ', ' ', 0, 0) +
                       Record(26, 3, 9, 'P', 'L', 250, -1) + PadRight("lunch", 33));
}

// Whatever an amount text holds, damaged or edited out of its places, the
// record stores what ParseAmount reads from it.
TEST(EncodeTripTest, StoredAmountIsWhatParseAmountReads) {
  // Besides proper amounts these have points, signs, blanks and letters in odd places. The
  // expected value comes from ParseAmount itself, so the two cannot drift apart unnoticed.
  const std::vector<std::string> texts = {"   0.00", "  12.34", "-999.99", "9999.99", "    .-5",
                                          " 12 .34", "12.3   ", "+  1.00", "+001.00", "  +1.50",
                                          "abcdefg", "  -1.2x", "      7", "-   .01", "  - 5.0",
                                          "0012.34", "       "};
  std::string header = Header("");
  ItemBlock items;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    items.Set(static_cast<int>(i) + 1, Item("260308", 'P', 'O', std::string_view(texts[i])));
  }
  const std::string bytes = EncodeTrip(header, items);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // No item here has a description, so the records are 11 bytes apart, and the amount starts
    // after the five bytes of date, allocation and type.
    const std::size_t at = kTripHeaderLength + i * 11 + 5;
    std::uint32_t stored = 0;
    for (std::size_t b = 0; b < 4; ++b) {
      // The step through unsigned char matters: a byte such as FB taken as a negative char would
      // fill the higher bits with ones.
      stored |= std::uint32_t{static_cast<unsigned char>(bytes[at + b])} << (8 * b);
    }
    EXPECT_EQ(static_cast<std::int32_t>(stored), ParseAmount(texts[i])) << '"' << texts[i] << '"';
  }
}

TEST(EncodeTripTest, AmountsComeBackThroughTheFourByteField) {
  // The amounts lie around the points where the number of digits or the place of the sign changes.
  // Zero is left out because its text comes back in another form, which the next test covers.
  const std::vector<std::int32_t> amounts = {-99999, -10000, -9999, -1000, -101,   -100,   -99,
                                             -10,    -9,     -5,    -1,    1,      5,      10,
                                             99,     100,    12345, 99999, 100000, 999998, 999999};
  std::string header = Header("");
  ItemBlock items;
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    items.Set(static_cast<int>(i) + 1,
              Item("260308", 'P', 'O', FormatAmount7(amounts[i]), "n" + std::to_string(i)));
  }
  const std::string bytes = EncodeTrip(header, items);
  for (std::size_t i = 0; i < amounts.size(); ++i) {
    // Every item has a description here, which makes each record 44 bytes long.
    const std::size_t at = kTripHeaderLength + i * 44 + 5;
    std::uint32_t stored = 0;
    for (std::size_t b = 0; b < 4; ++b) {
      stored |= std::uint32_t{static_cast<unsigned char>(bytes[at + b])} << (8 * b);
    }
    EXPECT_EQ(static_cast<std::int32_t>(stored), amounts[i]);
  }
  std::string read_header;
  ItemBlock read;
  ASSERT_EQ(DecodeTrip(bytes, read_header, read), static_cast<int>(amounts.size()));
  // All items have the same date, so this also shows that sorting keeps one date's records in file
  // order.
  for (int i = 1; i <= static_cast<int>(amounts.size()); ++i) EXPECT_EQ(read[i], items[i]);
}

TEST(EncodeTripTest, ZeroAmountReadsBackAsTheTemplateText) {
  std::string header = Header("");
  ItemBlock items;
  // FormatAmount7 writes zero as "    .00". The file holds just the number 0, so the original
  // spelling cannot come back and decoding picks the template's.
  items.Set(1, Item("260308", 'P', 'L', FormatAmount7(0)));
  ItemBlock read;
  ASSERT_EQ(DecodeTrip(EncodeTrip(header, items), header, read), 1);
  EXPECT_EQ(read[1], Item("260308", 'P', 'L', "   0.00"));
}

using TripFileTest = ScratchDirTest;

TEST_F(TripFileTest, SaveThenLoadGivesTheSameTrip) {
  std::string header = Header("1234260315A week in Chicago");
  // Two bytes that are not text, to show that the header passes through the file unchanged apart
  // from its date.
  header.replace(320, 2, "\x03\x0F");
  ItemBlock items;
  items.Set(1, Item("260308", 'C', 'F', " 412.80", "Air BOS-ORD"));
  items.Set(2, Item("260308", 'P', 'R', " 149.00"));
  items.Set(3, Item("260309", 'P', 'M', "  11.00", "  40 Miles"));
  // A successful save empties the list, so the comparison with what is loaded needs this copy.
  const ItemBlock saved = items;

  ASSERT_TRUE(SaveTrip("12340001.EXP", header, items).ok());
  EXPECT_EQ(header.substr(4, 6), "260308");
  EXPECT_EQ(ListCount(items), 0);
  EXPECT_EQ(ListCapacity(items), kItemCapacity);

  std::string read_header;
  ItemBlock read;
  int count = -1;
  ASSERT_TRUE(LoadTrip("12340001.EXP", read_header, read, count).ok());
  EXPECT_EQ(count, 3);
  EXPECT_EQ(read_header, header);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(read[i], saved[i]);
  // EncodeTrip may write to the header it is given, so it gets a copy.
  std::string expected_header = header;
  EXPECT_EQ(ReadBytes("12340001.EXP"), EncodeTrip(expected_header, saved));
}

TEST_F(TripFileTest, SaveReplacesTheOldFileAndLeavesNothingElse) {
  WriteBytes("12340001.EXP", std::string(2000, 'o'));
  std::string header = Header("1234260308");
  ItemBlock items;
  items.Set(1, Item("260308", 'P', 'L', "   9.99"));
  ASSERT_TRUE(SaveTrip("12340001.EXP", header, items).ok());
  EXPECT_EQ(ReadBytes("12340001.EXP").size(), static_cast<std::size_t>(kTripHeaderLength + 11));
  EXPECT_EQ(scratch_->Names(), std::vector<std::string>{"12340001.EXP"});
}

TEST_F(TripFileTest, FailedSaveKeepsTheTripInMemory) {
  std::string header = Header("1234260315Chicago");
  ItemBlock items;
  items.Set(1, Item("260308", 'P', 'L', "   9.99", "lunch"));
  const ItemBlock before = items;
  // The folder does not exist, and saving must not create it.
  const FileStatus status = SaveTrip("nodir/12340001.EXP", header, items);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.code, 0);
  EXPECT_FALSE(status.text.empty());
  EXPECT_EQ(LinesOf(items), LinesOf(before));
  // The item is dated 260308, yet the header still says 260315. The date that encoding puts in
  // must not reach the caller when the save fails.
  EXPECT_EQ(header, Header("1234260315Chicago"));
  EXPECT_FALSE(std::filesystem::exists("nodir"));
}

TEST_F(TripFileTest, FileThatCannotBeReadGivesTheErrorAndChangesNothing) {
  std::filesystem::create_directory("DIR.EXP");
  // One name is missing, the other is a folder, which can be opened but not read. Both ways of
  // failing must leave header, items and count alone.
  for (const char* name : {"MISSING.EXP", "DIR.EXP"}) {
    std::string header = Header("kept");
    ItemBlock items;
    items.Set(1, "kept");
    int count = 7;
    const FileStatus status = LoadTrip(name, header, items, count);
    EXPECT_FALSE(status.ok()) << name;
    EXPECT_FALSE(status.text.empty()) << name;
    EXPECT_EQ(header, Header("kept"));
    EXPECT_EQ(items[1], PadRight("kept", kItemLineLength));  // the block pads its lines
    EXPECT_EQ(count, 7);
  }
}

// The records in full, for the exports: past the capacity, amounts and date
// bytes as they stand, a cut description padded, the lines they become.
TEST(DecodeTripRecordsTest, GivesEveryRecordAsItStands) {
  std::string bytes = Header("");
  for (int i = 0; i < kItemCapacity + 3; ++i) bytes += Record(26, 3, 9, 'P', 'L', 100, 0);
  // A record that an item line cannot hold in any respect: a year byte of 255, a month 13, the
  // largest amount, and a place past the capacity.
  bytes += Record(255, 13, 30, 'C', 'R', 2147483647, -1) + PadRight("Suite", 33);
  // The file ends three bytes into this description, and the record must still be given.
  bytes += Record(26, 3, 8, 'P', 'D', -100000, 1) + "cut";
  std::vector<TripRecord> records = DecodeTripRecords(bytes);
  ASSERT_EQ(records.size(), static_cast<std::size_t>(kItemCapacity + 5));
  const TripRecord& wide = records[kItemCapacity + 3];
  EXPECT_EQ(wide.year, 255);
  EXPECT_EQ(wide.month, 13);
  EXPECT_EQ(wide.cents, 2147483647);
  EXPECT_EQ(wide.description, PadRight("Suite", 33));
  // There is no month 13, so the record has no date. RecordText then shows the three bytes with
  // slashes and the amount in full, while the line made from it keeps two digits of the year and
  // the last seven characters of the amount.
  EXPECT_EQ(RecordDate(wide), "");
  EXPECT_EQ(RecordText(wide), "255/13/30 C R 21474836.47");
  EXPECT_EQ(LineText(RecordLine(wide)), "551330 C R 4836.47");
  const TripRecord& cut = records.back();
  EXPECT_EQ(cut.description, PadRight("cut", 33));
  EXPECT_EQ(RecordText(cut), "260308 P D -1000.00");

  // Date order as the lines compare, one date's records in file order.
  SortRecordsByDate(records);
  // The record of the 8th was last in the file and is now first. The kItemCapacity + 3 records of
  // the 9th follow from index 1, so the last of them is at index kItemCapacity + 3.
  EXPECT_EQ(records[0].day, 8);
  EXPECT_EQ(records[0].cents, -100000);
  EXPECT_EQ(records[kItemCapacity + 3].day, 9);
  // As a line this date reads 551330, which still sorts behind 260309.
  EXPECT_EQ(records.back().year, 255);
}

}  // namespace
}  // namespace tripex
