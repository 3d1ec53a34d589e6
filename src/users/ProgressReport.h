#pragma once
// The progress report's chart: for one list of the open card file and one
// history slot, every card's last 16 answers as marks, with its correct answers,
// attempts, percentage and whether it is in the Known List, and the totals of
// the chart. The report works on the card table's histories directly; a backup
// taken when it opens (and after each change of the viewed account) undoes its
// clears and tells whether anything changed.
#include "data/Accounts.h"
#include "data/CardFile.h"
#include "data/Settings.h"
#include "data/Study.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ql {

inline constexpr int kReportMarks = 16;    // answers shown per card, newest first
inline constexpr int kReportSlots = 8;     // history slots the report shows (ActSlot 0-7)
inline constexpr int kReportDataRows = 20; // the chart shows at least this many rows

// The known column's caption and mark (code page 1252).
inline constexpr std::string_view kKnownCaption = "s\xE9";
inline constexpr std::string_view kKnownMark = "s\xED";

// Percent of correct answers in whole numbers, (correct * 1000 + 5) / attempts
// / 10 in integer division (2 of 3 give 66); 0 without attempts.
int reportPercent(int correct, int attempts);

// One card of the chart.
struct ReportRow {
    int card = -1;       // CardTable index
    uint16_t marks = 0;  // bit i: answer i + 1 (newest first) was correct
    int correct = 0;     // Cor: correct answers among the 16 shown
    int attempts = 0;    // Try: position (1-based) of the oldest correct answer shown, 0 when none
    int percent = 0;     // Pct
    bool known = false;  // in the Known List under the account's Cor and Try
    bool mark(int i) const { return i >= 0 && i < kReportMarks && ((marks >> i) & 1u) != 0; }
};

// The marks, counts and Known-List state of one history value.
ReportRow reportRow(uint32_t history, const KnownRule& rule);

struct ReportTotals {
    int correct = 0;  // Cor
    int attempts = 0; // Try
    int percent = 0;  // Pct
    int known = 0;    // Know
};

struct ReportChart {
    int slot = 0;                // the history slot shown (ReportSlot)
    uint32_t listBit = 1;        // the list shown, as its bit
    std::vector<int> ReportRows; // data row (0-based, below the header) -> card index
    std::vector<ReportRow> rows; // the same rows with their marks and counts
    ReportTotals totals;

    // Rows the grid shows: the cards, filled up with blank rows to 20.
    int dataRows() const
    {
        return static_cast<int>(rows.size()) > kReportDataRows ? static_cast<int>(rows.size()) : kReportDataRows;
    }
    // The card of a data row; -1 for a blank row.
    int cardAt(int row) const
    {
        return row >= 0 && row < static_cast<int>(ReportRows.size()) ? ReportRows[static_cast<size_t>(row)] : -1;
    }
};

// Every card of the list (`listBit` of ListBits) in table order, with the marks
// and counts of history slot `slot` (taken as 0..7) and the chart's totals.
void FillReport(const CardStore& store, uint32_t listBit, int slot, const KnownRule& rule, ReportChart& chart);

// History entries 0..7 of every card, as they were when taken.
class HistoryBackup {
public:
    void take(const CardStore& store);
    // The backed-up entry; 0 for a card or slot the backup does not hold.
    uint32_t at(int card, int slot) const;
    // Whether any card's entries 0..7 differ from the backup (or the cards did).
    bool changed(const CardStore& store) const;
    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::array<uint32_t, kReportSlots>> entries_;
};

// What "Zero Card" does for the selected row: zero a history, give back the
// backed-up one, or nothing (the button is disabled then).
enum class CardAction { None, Zero, Restore };

struct ReportButtons {
    bool zeroChart = false;    // some card of the chart has a history
    bool restoreChart = false; // some card's history was cleared and can come back
    CardAction card = CardAction::None;
};

CardAction cardAction(const CardStore& store, const ReportChart& chart, const HistoryBackup& backup, int row);
ReportButtons reportButtons(const CardStore& store, const ReportChart& chart, const HistoryBackup& backup, int row);

// Zero Card: clears the history of the row's card, or gives the backed-up one
// back when it is clear. False for a blank row.
bool zeroOrRestoreCard(CardStore& store, const ReportChart& chart, const HistoryBackup& backup, int row);
// Zero Chart and Restore Chart: every card of the chart.
void zeroChart(CardStore& store, const ReportChart& chart);
void restoreChart(CardStore& store, const ReportChart& chart, const HistoryBackup& backup);

// The highest-numbered active list (0-based); list 1 (0) when none is active.
int highestList(uint32_t activeLists);

// A number right-justified with leading blanks so that it takes at most
// `pixels` as `width` measures it: the widest of "%7i" ... "%2i" that fits, or
// "%2i" when none does.
std::string FitNumber(int value, int pixels, const std::function<int(std::string_view)>& width);

// "UnScrm Spn to Eng", ... "Conjugate English": the activity and side of a slot.
std::string historyCaption(int slot, int side1Lang, int side2Lang);
// The header of a side column: nine blanks, the language name and " Side".
std::string sideCaption(int lang);
// Captions of the 16 answer columns: "1" ... "9", "0", "1" ... "6".
std::string markCaption(int answer);

// The accounts in use from record 1 up, in record order (code page 1252 names).
struct ListedAccount {
    int number = 0;
    std::string name;
};
std::vector<ListedAccount> accountsInUse(const AccountFile& accounts);

// Writing the statistics of a viewed account back into its own file.
enum class ViewedStatsStatus {
    Saved,
    Missing,  // there is no statistics file of that card file and account
    ReadOnly, // the file may not be written
    Damaged,  // its header is incomplete
    Failed,   // reading or writing failed; `error` says why
};
struct ViewedStatsResult {
    ViewedStatsStatus status = ViewedStatsStatus::Failed;
    std::filesystem::path path;
    std::error_code error;
    bool saved() const { return status == ViewedStatsStatus::Saved; }
};

// Writes the card table's per-card statistics (which hold `account`'s) into the
// existing statistics file of the open card file and `account`: its 528-byte
// header stays as it is, the card records follow in table order, and the file
// ends there. The file is replaced only once the new one is complete; a file
// that is missing, read-only or damaged is left alone.
ViewedStatsResult SaveViewedStats(const Study& study, int account);

} // namespace ql
