#pragma once
// Per-user statistics of one card file: "UserList/<base>.%03i", a 528-byte header
// (list names, active lists) and one 60-byte record per card in card-number order.
#include "data/CardFile.h"

#include <filesystem>
#include <string_view>

namespace ql {

inline constexpr int kStatsHeaderSize = 528;
inline constexpr int kStatsRecordSize = 60;
inline constexpr int kAdministrator = 1;

enum class StatsLoadStatus {
    Missing,     // no file: ActiveLists becomes 1, histories cleared, caller marks stats dirty
    ShortHeader, // histories cleared, ActiveLists unchanged, no refresh
    Loaded,
};

// Merges the statistics of `account` into the store's cards (both in ascending
// card-number order). Non-administrators take lists 25-32, their names and the
// disabled flags from the file.
StatsLoadStatus loadStats(const std::filesystem::path& path, int account, CardStore& store, uint32_t& activeLists);
StatsLoadStatus parseStats(std::string_view bytes, int account, CardStore& store, uint32_t& activeLists);

// Statistics of 10,000 cards take 600 KB; a larger file is not read.
inline constexpr size_t kMaxStatsFileBytes = size_t{32} << 20;

// Writes through a temporary file in the same folder; false on any failure (the
// reason goes to `error`; the old file is then intact).
bool saveStats(const std::filesystem::path& path, const CardStore& store, uint32_t activeLists,
               std::error_code* error = nullptr);
std::string encodeStats(const CardStore& store, uint32_t activeLists);
// The per-card records alone, as they follow the header.
std::string encodeStatsRecords(const CardStore& store);

} // namespace ql
