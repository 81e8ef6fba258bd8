#include "ui/line_editor.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/calendar.h"
#include "data/text_helpers.h"
#include "table_test.h"
#include "ui_test_support.h"

namespace tripex {
namespace {

using ui_test::FillPattern;
using ui_test::RowText;
using ui_test::UiFixture;
using ui_test::VideoBytes;

constexpr int kRow = 10;
constexpr int kColumn = 20;

// The rules the grid's amount column gives, and a tidied and an untidied
// whole number.
constexpr FieldRules kTidiedAmount{.mode = EditMode::Amount, .tidy = true};
constexpr FieldRules kTidiedInteger{.mode = EditMode::Integer, .tidy = true};
constexpr FieldRules kInteger{.mode = EditMode::Integer};

// One editing session: the field at (10, 20), keys typed, results kept.
// Without rules the field is edited as its text shows, untidied.
struct Session {
  Session(const std::string& keys, const std::string& text, int cursor_in = 1,
          std::optional<FieldRules> rules = std::nullopt)
      : f(keys), cursor(cursor_in) {
    f.console.SetCursor(kRow, kColumn);
    result = LineEditor(f.tk, text, cursor, rules.value_or(FieldRules{.mode = EditModeOf(text)}));
  }
  std::string Shown(int width) const {
    return RowText(f.console.Video(), kRow, kColumn, kColumn + width - 1);
  }

  UiFixture f;
  int cursor;
  std::string result;
};

TEST(EditModeOfTest, WidthAndContentDecide) {
  struct Case {
    std::string text;
    EditMode mode;
  };
  const Case cases[] = {
      {"0000000.00", EditMode::Amount},
      {"       ", EditMode::Integer},
      {"   ", EditMode::Text},
      {std::string(25, ' '), EditMode::Text},
      {"930801", EditMode::Date},
      {"  ", EditMode::Integer},
      {"1.2 ", EditMode::Amount},
      {"0000000000", EditMode::Integer},
      {"12.45", EditMode::Text},
      {"12345678", EditMode::Text},
      {std::string(11, '.'), EditMode::Text},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EditModeOf(c.text), c.mode) << '"' << c.text << '"';
  }
}

// The mode and the tidying are the caller's: a grid column left in the
// toolkit changes neither.
TEST(LineEditorTest, TheCallersRulesDecideWhateverTheGridColumn) {
  struct Case {
    int current_column;
    FieldRules rules;
    std::string keys;
    std::string text;
    std::string result;
  };
  const Case cases[] = {
      // A whole number stays one on the amount column: the point is dropped.
      {4, kInteger, "1.5<Enter>", "    ", "15  "},
      // Untidied, right of the type column.
      {5, kInteger, "12<Enter>", "    ", "12  "},
      // Tidied left of it.
      {1, kTidiedInteger, "12<Enter>", "    ", "  12"},
      // An amount off the amount column.
      {0, kTidiedAmount, "12<Enter>", "   0.00", "  12.00"},
      // A date on the amount column.
      {4, {.mode = EditMode::Date}, "+<Enter>", "930731", "930801"},
  };
  for (const Case& c : cases) {
    UiFixture f(c.keys);
    f.tk.CurrentColumn = c.current_column;
    f.console.SetCursor(kRow, kColumn);
    int cursor = 1;
    EXPECT_EQ(LineEditor(f.tk, c.text, cursor, c.rules), c.result)
        << c.keys << " on \"" << c.text << "\" column " << c.current_column;
  }
}

TEST(LineEditorTest, AmountTypingAndTidying) {
  struct Case {
    std::string keys;
    std::string result;
    int cursor;
  };
  const Case cases[] = {
      // The digits become the whole part, cents 00.
      {"12<Enter>", "  12.00", 3},
      // The point key moves to the cents; Enter at the last column does not tidy.
      {"12.5<Enter>", "  12.50", 7},
      // Enter on the first cent keeps the right-aligned whole part.
      {"12.<Enter>", "  12.00", 6},
      // Column 4 jumps over the point to column 6.
      {"1234<Enter>", "1234.00", 6},
      {"123456<Enter>", "1234.56", 7},
      // Nothing typed: no tidying.
      {"<Right><Enter>", "   0.00", 2},
  };
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys, "   0.00", 1, kTidiedAmount);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.cursor, c.cursor);
    EXPECT_EQ(s.f.tk.KeyCode, 13);
  });
}

// Without a blank in the field, what stands left of the cursor is the whole
// part: 9 typed over 1234.56 is 9.00, not 9234.56.
TEST(LineEditorTest, AmountWithoutABlankTakesTheWholePartLeftOfTheCursor) {
  struct Case {
    std::string keys;
    std::string result;
    int cursor;
  };
  const Case cases[] = {
      {"9<Enter>", "   9.00", 2},
      {"98<Up>", "  98.00", 3},
      {"<Right><Right><Enter>", "1234.56", 3},  // nothing typed: left as it was
  };
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys, "1234.56", 1, kTidiedAmount);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.cursor, c.cursor);
  });
}

TEST(LineEditorTest, AmountCursorSkipsThePointColumn) {
  Session right("<Right><Enter>", "   0.00", 4, kTidiedAmount);
  EXPECT_EQ(right.cursor, 6);
  Session left("<Left><Enter>", "   0.00", 6, kTidiedAmount);
  EXPECT_EQ(left.cursor, 4);
  // A width-10 amount has its point in column 8.
  Session wide("<Right><Enter>", "0000000.00", 7);
  EXPECT_EQ(wide.cursor, 9);
}

TEST(LineEditorTest, AmountPointKey) {
  struct Case {
    std::string text;
    int cursor_in;
    std::string result;
    int cursor;
  };
  const Case cases[] = {
      // On the point column: the point is put back, the cursor stays.
      {"1234 56", 5, "1234.56", 5},
      // Right of the point column: on to the first cent.
      {"1234.56", 7, "1234.56", 6},
      // Left of it: what stands before the cursor is the whole part, and
      // Enter keeps it even though blanks now stand in front.
      {"9876.54", 3, "  98.00", 6},
      {"   0.00", 1, "    .00", 6},
  };
  ForEachCase(cases, &Case::text, [&](const Case& c) {
    Session s(".<Enter>", c.text, c.cursor_in, kTidiedAmount);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.cursor, c.cursor);
    EXPECT_TRUE(s.f.tk.FieldChanged);
  });
}

TEST(LineEditorTest, AmountWhoseFirstBlankIsOnOrRightOfThePointStaysAsTyped) {
  struct Case {
    std::string keys;
    std::string text;
    int cursor_in;
    std::string result;
    int cursor;
  };
  const Case cases[] = {
      // Deleting the first cent leaves a blank in the last column.
      {"<Del><Enter>", "1234.56", 6, "1234.6 ", 6},
      // A blank typed over the point.
      {" <Left><Enter>", "1234.56", 5, "1234 56", 4},
      {" <Left><Enter>", "  12.50", 5, "  12 50", 4},
  };
  ForEachCase(cases, CaseInput(&Case::keys, &Case::text), [&](const Case& c) {
    Session s(c.keys, c.text, c.cursor_in, kTidiedAmount);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.cursor, c.cursor);
  });
}

TEST(LineEditorTest, AmountOfOnlyBlanksHasItsFirstBlankInColumnOne) {
  struct Case {
    std::string keys;
    int cursor_in;
  };
  const Case cases[] = {
      {" <Enter>", 1},
      {"<Del><Enter>", 6},
      {"<Del><Del><Enter>", 3},
  };
  ForEachCase(cases, &Case::keys, [&](const Case& c) {
    Session s(c.keys, "       ", c.cursor_in, kTidiedAmount);
    EXPECT_EQ(s.result, "    .00");
    EXPECT_EQ(s.cursor, 1);
  });
}

TEST(LineEditorTest, AmountStepKeysOnlyMarkTheFieldChanged) {
  Session s("+-<End><Left>+<Enter>", "  12.50", 1, kTidiedAmount);
  EXPECT_TRUE(s.f.tk.FieldChanged);
  EXPECT_EQ(s.result, "  12.50");
  EXPECT_EQ(s.cursor, 7);
}

TEST(LineEditorTest, IntegerSteps) {
  struct Case {
    std::string keys;
    std::string text;
    std::string result;
    int cursor;
  };
  const Case cases[] = {
      {"+<Enter>", "  12", "  13", 2},
      // The leading 1 of 10000 is cut off.
      {"+<Enter>", "9999", "0000", 2},
      {"-<Enter>", "   0", "  -1", 2},
      {"--<Enter>", "  ", "-2", 2},
      {"-<Enter>", "-999", "1000", 2},
  };
  ForEachCase(cases, CaseInput(&Case::keys, &Case::text), [&](const Case& c) {
    Session s(c.keys, c.text);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.cursor, c.cursor);
    EXPECT_TRUE(s.f.tk.FieldChanged);
  });
}

TEST(LineEditorTest, IntegerTidyingRightAligns) {
  Session tidied("12<Enter>", "    ", 1, kTidiedInteger);
  EXPECT_EQ(tidied.result, "  12");
  // Untidied, the digits stay where they were typed.
  Session untouched("12<Enter>", "    ", 1, kInteger);
  EXPECT_EQ(untouched.result, "12  ");
}

TEST(LineEditorTest, DateSteps) {
  Calendar leap;
  leap.MonthLengths[2] = 29;
  struct Case {
    std::string keys;
    std::string text;
    const Calendar* dates;
    std::string result;
  };
  const Case cases[] = {
      {"+<Enter>", "930731", nullptr, "930801"},
      {"-<Enter>", "960301", &leap, "960229"},
      {"-<Enter>", "970301", nullptr, "970228"},
      {"+<Enter>", "931231", nullptr, "940101"},
  };
  ForEachCase(cases, CaseInput(&Case::keys, &Case::text), [&](const Case& c) {
    UiFixture f(c.keys);
    f.tk.Dates = c.dates;
    f.console.SetCursor(kRow, kColumn);
    int cursor = 1;
    EXPECT_EQ(LineEditor(f.tk, c.text, cursor, {.mode = EditMode::Date}), c.result);
    EXPECT_EQ(cursor, 2);
  });
}

// A date field takes only a day that exists; anything else beeps and stays
// in the editor as typed, until Esc gives the old text back.
TEST(LineEditorTest, ADateFieldTakesOnlyARealDay) {
  struct Case {
    std::string keys;
    std::string text;
    std::string result;
    std::string shown;  // the field as last drawn
    int beeps;
  };
  const Case cases[] = {
      {"261345<Enter><Esc>", "260310", "260310", "261345", 1},
      {"26ab0x<Down><F10><Esc>", "260310", "260310", "26ab0x", 2},
      {"2602<Del><Del><Up><Esc>", "260310", "260310", "2602", 1},
      // February by the century window: 00, 24 and 68 are leap years (2000,
      // 2024, 2068), 69 (1969) and 26 are not.
      {"000229<Enter>", "260310", "000229", "000229", 0},
      {"240229<Enter>", "260310", "240229", "240229", 0},
      {"680229<Enter>", "260310", "680229", "680229", 0},
      {"690229<Enter><Esc>", "260310", "260310", "690229", 1},
      {"260229<Enter><Esc>", "260310", "260310", "260229", 1},
      {"260431<Enter><Home>260430<Enter>", "260310", "260430", "260430", 1},
      {"261231<Enter>", "260310", "261231", "261231", 0},
      {"260100<Enter><Esc>", "260310", "260310", "260100", 1},
      // Not a date: "+" leaves it alone rather than stepping through month 13.
      {"+<Enter><Esc>", "931301", "931301", "931301", 1},
      {"+<Enter><Esc>", "      ", "      ", "", 1},
  };
  ForEachCase(cases, CaseInput(&Case::keys, &Case::text), [&](const Case& c) {
    Session s(c.keys, c.text);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(TrimRight(s.Shown(6)), c.shown);
    EXPECT_EQ(s.f.console.Beeps(), c.beeps);
  });
}

TEST(LineEditorTest, FiltersByMode) {
  struct Case {
    std::string keys;
    std::string text;
    std::string result;
    int beeps;
  };
  const Case cases[] = {
      // Integer: letters, the blank and "." are dropped without a beep.
      {"a .7x<Enter>", "    ", "7   ", 0},
      // Any character in a text field; "+" and "-" are plain characters there.
      {"a.+-<Enter>", "     ", "a.+- ", 0},
      // Three blanks (the mileage rate question) take anything too.
      {"x.-<Enter>", "   ", "x.-", 0},
      // Amount takes digits and blanks.
      {"x1 <Enter>", "   0.00", "1  0.00", 0},
      // A text field takes code page 437 beyond ASCII too (UTF-8 in the key
      // notation); the number, amount and date fields beep at it.
      {"Zürich ½£<Enter>", std::string(10, ' ') + "  ", "Z\x81rich \xab\x9c   ", 0},
      {"é1<Enter>", "    ", "1   ", 1},
      {"é<Enter>", "   0.00", "   0.00", 1},
      {"é<Enter>", "930801", "930801", 1},
      // The tilde beeps in every mode.
      {"~<Enter>", "   ", "   ", 1},
      {"~<Enter>", "    ", "    ", 1},
      {"~<Enter>", "   0.00", "   0.00", 1},
      {"~<Enter>", "930801", "930801", 1},
      // Control characters and unbound extended keys beep.
      {"<Tab><PgUp><PgDn><F1><F9><S-Tab><Enter>", "abc", "abc", 6},
  };
  ForEachCase(cases, CaseInput(&Case::keys, &Case::text), [&](const Case& c) {
    Session s(c.keys, c.text);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.f.console.Beeps(), c.beeps);
  });
}

TEST(LineEditorTest, DeleteAndBackspace) {
  struct Case {
    std::string keys;
    std::string text;
    int cursor_in;
    std::string result;
    int cursor;
    bool changed;
  };
  const Case cases[] = {
      {"<BS><Enter>", "abc", 1, "abc", 1, false},
      {"<BS><Enter>", "abc", 3, "ac ", 2, true},
      {"<Del><Enter>", "abcd ", 2, "acd  ", 2, true},
      {"<End><Del><Enter>", "abcde", 1, "abcd ", 5, true},
      {"<Del><Del><Enter>", "abc", 1, "c  ", 1, true},
      // Deleting past the held text adds one blank, so the field is not yet
      // full and an insert still takes the character.
      {"<End><Del><Home><Ins>x<Enter>", "ab   ", 1, "xab  ", 2, true},
      {"<End><Del><Del><Home><Ins>x<Enter>", "ab   ", 1, "xab  ", 2, true},
  };
  ForEachCase(cases, CaseInput(&Case::keys, &Case::text), [&](const Case& c) {
    Session s(c.keys, c.text, c.cursor_in);
    EXPECT_EQ(s.result, c.result);
    EXPECT_EQ(s.cursor, c.cursor);
    EXPECT_EQ(s.f.tk.FieldChanged, c.changed || c.cursor_in > 1);
  });
}

TEST(LineEditorTest, InsertAndOvertype) {
  struct Case {
    std::string keys;
    std::string text;
    std::string result;
  };
  const Case cases[] = {
      {"xy<Enter>", "abcd ", "xycd "},
      {"<Ins>xy<Enter>", "abc  ", "xyabc"},
      // A full field drops the character and insert goes off: y overtypes.
      {"<Ins>xy<Enter>", "abc", "ybc"},
      {"<Ins><Ins>x<Enter>", "ab ", "xb "},
      // Typed beyond the held text, the character lands under the cursor.
      {"<End>x<Enter>", "ab      ", "ab     x"},
      {"<End><Ins>x<Enter>", "ab      ", "ab     x"},
  };
  ForEachCase(cases, CaseInput(&Case::keys, &Case::text), [&](const Case& c) {
    Session s(c.keys, c.text);
    EXPECT_EQ(s.result, c.result);
  });
}

TEST(LineEditorTest, InsertShowsABlockCursor) {
  UiFixture f("<Ins>a<Ins><Ins>bc<Enter>");
  f.console.SetCursor(kRow, kColumn);
  int cursor = 1;
  EXPECT_EQ(LineEditor(f.tk, "xy ", cursor, {.mode = EditMode::Text}), "acy");
  const auto& polls = f.console.polls;
  ASSERT_EQ(polls.size(), 7u);
  const int shapes[][2] = {{6, 7}, {0, 7}, {0, 7}, {6, 7}, {0, 7}, {6, 7}, {6, 7}};
  for (std::size_t i = 0; i < polls.size(); ++i) {
    EXPECT_EQ(polls[i].first_line, shapes[i][0]) << i;
    EXPECT_EQ(polls[i].last_line, shapes[i][1]) << i;
    EXPECT_TRUE(polls[i].visible);
  }
  EXPECT_FALSE(f.console.CursorVisible());
}

TEST(LineEditorTest, DrawsTheFieldAndPlacesTheCursorBeforeEachKey) {
  UiFixture f("ab<Left><End><Enter>");
  FillPattern(f.tk.Video());
  f.console.SetCursor(kRow, kColumn);
  int cursor = 1;
  const std::string result = LineEditor(f.tk, "xyz  ", cursor, {.mode = EditMode::Text});
  EXPECT_EQ(result, "abz  ");
  EXPECT_EQ(RowText(f.tk.Video(), kRow, kColumn, kColumn + 4), "abz  ");
  for (int column = kColumn; column < kColumn + 5; ++column) {
    EXPECT_EQ(f.tk.Video().Attr(kRow, column), f.tk.Colours.normal);
  }
  const int columns[] = {0, 1, 2, 1, 4};
  const auto& polls = f.console.polls;
  ASSERT_EQ(polls.size(), 5u);
  for (std::size_t i = 0; i < polls.size(); ++i) {
    EXPECT_EQ(polls[i].row, kRow);
    EXPECT_EQ(polls[i].column, kColumn + columns[i]) << i;
  }
  EXPECT_FALSE(f.console.CursorVisible());
}

TEST(LineEditorTest, EveryAcceptingKeyEndsWithItsCode) {
  struct Case {
    std::string key;
    int code;
  };
  const Case cases[] = {{"<Enter>", 13}, {"<F5>", 63}, {"<F10>", 68}, {"<Up>", 72}, {"<Down>", 80}};
  ForEachCase(cases, &Case::key, [&](const Case& c) {
    // Each one tidies: the number is right-aligned.
    Session s("12" + c.key, "    ", 1, kTidiedInteger);
    EXPECT_EQ(s.f.tk.KeyCode, c.code);
    EXPECT_EQ(s.result, "  12");
    EXPECT_EQ(s.cursor, 3);
  });
}

TEST(LineEditorTest, EscGivesBackTheEntryText) {
  Session s("ab<Esc>", "xyz  ");
  EXPECT_EQ(s.result, "xyz  ");
  EXPECT_EQ(s.cursor, 0);
  EXPECT_EQ(s.f.tk.KeyCode, 27);
  EXPECT_TRUE(s.f.tk.FieldChanged);
  // The field stays as last shown; the caller puts the screen back.
  EXPECT_EQ(s.Shown(5), "abz  ");
}

TEST(LineEditorTest, AcceptedFieldStaysAsLastShownUntilTheCallerRedraws) {
  Session amount("12<Enter>", "   0.00", 1, kTidiedAmount);
  EXPECT_EQ(amount.result, "  12.00");
  EXPECT_EQ(amount.Shown(7), "12 0.00");
  Session number("12<Up>", "    ", 1, kTidiedInteger);
  EXPECT_EQ(number.result, "  12");
  EXPECT_EQ(number.Shown(4), "12  ");
}

TEST(LineEditorTest, CursorArgumentAboveOneMeansAlreadyChanged) {
  Session typed("<Enter>", "5      ", 2, kTidiedAmount);
  EXPECT_TRUE(typed.f.tk.FieldChanged);
  EXPECT_EQ(typed.result, "   5.00");
  Session untouched("<Enter>", "abc", 1);
  EXPECT_FALSE(untouched.f.tk.FieldChanged);
}

TEST(LineEditorTest, CursorStaysInsideTheField) {
  Session s("<Right><Right><Right>x<Left><Left><Left><Left>y<Enter>", "abc");
  EXPECT_EQ(s.result, "ybx");
  Session wild("z<Enter>", "abc", 9);
  EXPECT_EQ(wild.result, "abz");
}

TEST(LineEditorTest, EmptyFieldTakesNothing) {
  Session s("ab<Del><BS>.+<Enter>", "");
  EXPECT_EQ(s.result, "");
  EXPECT_EQ(s.f.tk.KeyCode, 13);
}

TEST(LineEditorTest, NarrowAmountsKeepTheCursorInTheField) {
  // The grid's amount column makes any field up to 10 wide an amount.
  for (const std::string text : {"1", "12", "123"}) {
    Session s(".<Left><Left>.9<Right>.<Enter>", text, 1, kTidiedAmount);
    EXPECT_EQ(s.result.size(), text.size()) << text;
    EXPECT_GE(s.cursor, 1) << text;
    EXPECT_LE(s.cursor, static_cast<int>(text.size())) << text;
  }
}

}  // namespace
}  // namespace tripex
