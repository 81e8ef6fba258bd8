// A full trip for the benchmarks: the example trip's header with 800 items,
// each with a description of its own, as a long real trip has them.
#pragma once

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "data/item_block.h"
#include "data/item_line.h"
#include "data/text_helpers.h"
#include "data/trip_file.h"

namespace tripex {

// Rewrites the trip file (the example folder's 12340001.EXP) with 800 items.
inline void WriteLongTrip(const std::filesystem::path& trip) {
  std::string header;
  ItemBlock items;
  int count = 0;
  if (!LoadTrip(trip.string(), header, items, count).ok())
    throw std::runtime_error("cannot read " + trip.string());
  static const char* const kWhat[] = {"Hyatt Regency, Wacker Dr",
                                      "Taxi to O'Hare",
                                      "Dinner with the client",
                                      "Rail pass to the plant",
                                      "Breakfast",
                                      "Parking at the airport",
                                      "Conference fee",
                                      ""};
  ItemBlock full;
  for (int i = 1; i <= kItemCapacity; ++i) {
    std::string line = ItemTemplate();
    SetItemDate(line, "2603" + TwoDigits(1 + (i - 1) / 29));
    SetItemAllocation(line, "PC"[i % 2]);
    SetItemType(line, "RDLTBM"[i % 6]);
    SetItemAmount(line, 100 * (i % 97) + 37 * i);
    SetItemDescription(line,
                       std::string(kWhat[i % 8]) + (i % 8 == 7 ? "" : " " + std::to_string(i)));
    full.Set(i, line);
  }
  const std::string bytes = EncodeTrip(header, full);
  std::FILE* file = std::fopen(trip.c_str(), "wb");
  const bool written =
      file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file != nullptr && std::fclose(file) != 0)
    throw std::runtime_error("cannot write " + trip.string());
  if (!written) throw std::runtime_error("cannot write " + trip.string());
}

}  // namespace tripex
