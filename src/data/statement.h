// A card or bank statement as CSV, read into item lines: which columns hold
// the date, the amount and the description, the many ways statements write
// dates and amounts, and the expense type a transaction's words suggest.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_reader.h"

namespace tripex {

struct StatementOptions {
  char allocation = 'P';    // for lines without an allocation column
  std::string map;          // "date=Booked,amount=Value,...": columns by name
  std::string date_format;  // "%d/%m/%Y"; empty for the usual forms
  bool decimal_comma = false;
  bool negate = false;  // the statement shows charges as negative amounts
};

// Column indexes (0-based) of the header row; -1 when the statement has none.
struct StatementColumns {
  int date = -1;
  int time = -1;
  int amount = -1;
  int debit = -1;
  int credit = -1;
  int description = -1;
  int type = -1;
  int allocation = -1;
};

// Finds the columns by their header names, or as map names them. false with
// the reason in error (naming the headers the statement has) when there is
// no date, amount or description column.
bool FindStatementColumns(const std::vector<std::string>& header, const std::string& map,
                          StatementColumns& columns, std::string& error);

// A date and, where the statement gives one, the time of day.
struct StatementDate {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = -1;  // -1: no time
  int minute = 0;
};

// The date (and time) of a cell: ISO 2026-03-09, US 03/09/2026, day-first
// 09.03.2026, 9 Mar 2026, or the one form of format (%d %m %Y %y %b and
// plain characters). A time may follow (19:30, 7:30 PM, T19:30:00). Nothing
// when the text is none of these or names no real day.
std::optional<StatementDate> ParseStatementDate(std::string_view text, const std::string& format);

// The cents of an amount cell: a sign, brackets or a trailing minus for a
// negative amount, currency symbols and codes, thousands separators and up to
// two decimals (a point, or with decimal_comma a comma). Nothing when it is
// no amount.
std::optional<std::int64_t> ParseStatementAmount(std::string_view text, bool decimal_comma);

// The type letter a cell names: a type's name, the name's leading word
// ("Fares", "Cab", "Telephone") or its letter, in any case; 0 when none.
char TypeLetterOf(std::string_view text);

// The type a transaction's words suggest (hotel, airline, taxi, parking,
// restaurant, telephone ...); a meal by the hour when known. 0 when none.
char GuessTypeLetter(std::string_view words, int hour);

// A statement's text as an item's description: UTF-8 made code page 437,
// a spreadsheet guard quote ("'=...") dropped, cut to 33 characters;
// missing gets the characters the code page lacks, shown as "?".
std::string StatementDescription(std::string_view text, int& missing);

// One line of the statement: the item it gives, or why it gives none.
struct StatementEntry {
  int line = 0;
  std::size_t row = 0;  // index into the table's rows
  std::string item;     // an item line; empty when refused
  std::string reason;   // why refused
  int missing_characters = 0;
};

// Reads every row after the header. trip_start is the trip's start date
// (YYMMDD; a date before it is refused; ignored when it is no date).
std::vector<StatementEntry> ReadStatement(const CsvTable& table, const StatementColumns& columns,
                                          const StatementOptions& options,
                                          std::string_view trip_start);

// The index of the header named name (case and blanks around it ignored),
// or -1.
int HeaderIndex(const std::vector<std::string>& header, std::string_view name);

}  // namespace tripex
