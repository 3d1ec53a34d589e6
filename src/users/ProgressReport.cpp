/*
 * Builds the progress report's chart from the card table's history slots and works out which clear
 * and restore actions apply. It also carries those actions out and makes the captions and padded
 * numbers the grid shows. FillReport fills a ReportChart whose ReportRows and rows stay parallel.
 * The action functions read that chart together with a HistoryBackup, which must be taken before
 * any clearing for Restore to give anything back. SaveViewedStats writes the edited histories into
 * the viewed account's statistics file.
 */
#include "users/ProgressReport.h"

#include "data/Lang.h"
#include "data/UserStats.h"
#include "drills/Selection.h"
#include "platform/Cp1252.h"
#include "platform/FileIO.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <fstream>

namespace ql {

namespace {

// Every slot access goes through here, so slot 9 uses slot 7 and slot -1 uses slot 0.
int clampSlot(int slot) { return std::clamp(slot, 0, kReportSlots - 1); }

uint32_t historyOf(const CardStore& store, int card, int slot)
{
    return store.Cards[static_cast<size_t>(card)].History[static_cast<size_t>(clampSlot(slot))];
}

void setHistory(CardStore& store, int card, int slot, uint32_t value)
{
    store.Cards[static_cast<size_t>(card)].History[static_cast<size_t>(clampSlot(slot))] = value;
}

bool validCard(const CardStore& store, int card) { return card >= 0 && card < store.cardCount(); }

std::string_view shortLang(int lang) { return kLangShort[isLang(lang) ? lang : 0]; }

} // namespace

int reportPercent(int correct, int attempts)
{
    if (attempts <= 0)
        return 0;
    // The +5 rounds only at the thousandths and the final /10 truncates: 2 of 3 gives 2005 / 3 =
    // 668, then 66.
    return (correct * 1000 + 5) / attempts / 10;
}

ReportRow reportRow(uint32_t history, const KnownRule& rule)
{
    ReportRow r;
    // Only the low 16 bits are answers; isKnown still gets the full history value.
    r.marks = static_cast<uint16_t>(history & 0xFFFFu);
    r.correct = std::popcount(r.marks);
    // Try is the bit width: marks 0b101 give correct 2 and attempts 3, and wrong answers older
    // than the oldest correct one are not counted.
    r.attempts = r.marks == 0 ? 0 : std::bit_width(r.marks);
    r.percent = reportPercent(r.correct, r.attempts);
    r.known = isKnown(history, rule);
    return r;
}

void FillReport(const CardStore& store, uint32_t listBit, int slot, const KnownRule& rule, ReportChart& chart)
{
    chart.slot = clampSlot(slot);
    chart.listBit = listBit;
    chart.ReportRows.clear();
    chart.rows.clear();
    chart.totals = ReportTotals{};
    for (int i = 0; i < store.cardCount(); ++i) {
        const CardRecord& card = store.Cards[static_cast<size_t>(i)];
        // A card is shown when its ListBits share any bit with listBit, so a listBit with several
        // bits set gathers several lists.
        if ((card.ListBits & listBit) == 0)
            continue;
        ReportRow row = reportRow(card.History[static_cast<size_t>(chart.slot)], rule);
        row.card = i;
        chart.totals.correct += row.correct;
        chart.totals.attempts += row.attempts;
        if (row.known)
            ++chart.totals.known;
        chart.ReportRows.push_back(i);
        chart.rows.push_back(row);
    }
    chart.totals.percent = reportPercent(chart.totals.correct, chart.totals.attempts);
}

// ---- the backup -----------------------------------------------------------------

void HistoryBackup::take(const CardStore& store)
{
    // Entries follow table order, so they match card indices only while the table keeps its cards
    // and order; a size difference counts as a change in changed().
    entries_.resize(store.Cards.size());
    for (size_t i = 0; i < store.Cards.size(); ++i)
        std::copy_n(store.Cards[i].History.begin(), kReportSlots, entries_[i].begin());
}

uint32_t HistoryBackup::at(int card, int slot) const
{
    // Anything outside the backup reads as 0, which the callers treat as nothing to restore.
    if (card < 0 || card >= static_cast<int>(entries_.size()) || slot < 0 || slot >= kReportSlots)
        return 0;
    return entries_[static_cast<size_t>(card)][static_cast<size_t>(slot)];
}

bool HistoryBackup::changed(const CardStore& store) const
{
    if (entries_.size() != store.Cards.size())
        return true;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (!std::equal(entries_[i].begin(), entries_[i].end(), store.Cards[i].History.begin()))
            return true;
    return false;
}

// ---- buttons and actions ----------------------------------------------------------

CardAction cardAction(const CardStore& store, const ReportChart& chart, const HistoryBackup& backup, int row)
{
    const int card = chart.cardAt(row);
    if (!validCard(store, card))
        return CardAction::None;
    if (historyOf(store, card, chart.slot) != 0)
        return CardAction::Zero;
    if (backup.at(card, chart.slot) != 0)
        return CardAction::Restore;
    return CardAction::None;
}

ReportButtons reportButtons(const CardStore& store, const ReportChart& chart, const HistoryBackup& backup, int row)
{
    ReportButtons b;
    for (int card : chart.ReportRows) {
        if (!validCard(store, card))
            continue;
        const uint32_t h = historyOf(store, card, chart.slot);
        // A card with a history only turns on Zero Chart; Restore Chart needs a card that is clear
        // now and whose backup holds a value.
        if (h != 0)
            b.zeroChart = true;
        else if (backup.at(card, chart.slot) != 0)
            b.restoreChart = true;
    }
    b.card = cardAction(store, chart, backup, row);
    return b;
}

bool zeroOrRestoreCard(CardStore& store, const ReportChart& chart, const HistoryBackup& backup, int row)
{
    const int card = chart.cardAt(row);
    if (!validCard(store, card))
        return false;
    // Toggles the card: a clear history gets the backup value, which may itself be 0, and any
    // other history is cleared. True only means the row had a card.
    if (historyOf(store, card, chart.slot) == 0)
        setHistory(store, card, chart.slot, backup.at(card, chart.slot));
    else
        setHistory(store, card, chart.slot, 0);
    return true;
}

void zeroChart(CardStore& store, const ReportChart& chart)
{
    for (int card : chart.ReportRows)
        if (validCard(store, card))
            setHistory(store, card, chart.slot, 0);
}

void restoreChart(CardStore& store, const ReportChart& chart, const HistoryBackup& backup)
{
    for (int card : chart.ReportRows)
        if (validCard(store, card))
            setHistory(store, card, chart.slot, backup.at(card, chart.slot));
}

int highestList(uint32_t activeLists)
{
    // Bit width minus one is the highest set bit: 0b1010 gives 4 - 1 = 3.
    return activeLists == 0 ? 0 : std::bit_width(activeLists) - 1;
}

// ---- texts ------------------------------------------------------------------------

std::string FitNumber(int value, int pixels, const std::function<int(std::string_view)>& width)
{
    char text[32];
    // Widths 7 down to 2 are tried, so the first fit has the most padding: 42 with room for four
    // characters returns "  42". A number longer than the width prints whole.
    for (int w = 7;; --w) {
        const int n = std::snprintf(text, sizeof text, "%*i", w, value);
        const std::string_view s(text, static_cast<size_t>(std::max(n, 0)));
        if (w <= 2 || width(s) <= pixels)
            return std::string(s);
    }
}

std::string historyCaption(int slot, int side1Lang, int side2Lang)
{
    static constexpr std::string_view kDrill[3] = {"UnScrm", "PopUp", "Flash"};
    switch (clampSlot(slot)) {
    case 6: return "Conjugate Spanish";
    case 7: return "Conjugate English";
    default: break;
    }
    const int s = clampSlot(slot);
    // Even slots read side 1 to side 2 and odd slots the other way: slot 3 gives kDrill[1] with
    // side 2's language first.
    const bool reverse = (s & 1) != 0;
    std::string out(kDrill[s / 2]);
    out += ' ';
    out += shortLang(reverse ? side2Lang : side1Lang);
    out += " to ";
    out += shortLang(reverse ? side1Lang : side2Lang);
    return out;
}

std::string sideCaption(int lang)
{
    return std::string(9, ' ') + std::string(langName(lang)) + " Side";
}

std::string markCaption(int answer)
{
    // Only the last digit is shown, so answer 10 is "0" and 16 is "6".
    return std::string(1, static_cast<char>('0' + answer % 10));
}

std::vector<ListedAccount> accountsInUse(const AccountFile& accounts)
{
    std::vector<ListedAccount> out;
    AccountRecord rec;
    // Reading starts at record 1 and stops at the first failed read; only an InUse of exactly 1 is
    // listed.
    for (int n = 1; accounts.read(n, rec); ++n)
        if (rec.InUse == 1)
            out.push_back({n, shownAccountName(rec)});
    return out;
}

// ---- the viewed account's file ------------------------------------------------------

ViewedStatsResult SaveViewedStats(const Study& study, int account)
{
    namespace fs = std::filesystem;
    ViewedStatsResult r;
    r.path = statsPath(study.ProgramFolder, cp1252ToUtf8(study.store.CardFileName), account);
    if (r.path.empty() || account < 0) {
        r.status = ViewedStatsStatus::Missing;
        r.error = std::make_error_code(std::errc::no_such_file_or_directory);
        return r;
    }
    std::error_code ec;
    const fs::file_status st = fs::status(r.path, ec);
    // Any failure of status also leaves exists false, so it is reported as Missing.
    if (!fs::exists(st)) {
        r.status = ViewedStatsStatus::Missing;
        r.error = std::make_error_code(std::errc::no_such_file_or_directory);
        return r;
    }
    // A file without write permission is read-only, whoever runs the program.
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (fs::is_regular_file(st) && (st.permissions() & anyWrite) == fs::perms::none) {
        r.status = ViewedStatsStatus::ReadOnly;
        r.error = std::make_error_code(std::errc::permission_denied);
        return r;
    }
    std::string bytes;
    const FileReadStatus read = readWholeFile(r.path, bytes, kMaxStatsFileBytes, &r.error);
    if (read != FileReadStatus::Ok) {
        r.status = read == FileReadStatus::NotExist ? ViewedStatsStatus::Missing : ViewedStatsStatus::Failed;
        return r;
    }
    if (bytes.size() < static_cast<size_t>(kStatsHeaderSize)) {
        r.status = ViewedStatsStatus::Damaged;
        return r;
    }
    {
        // The file must be ours to write, not merely its folder.
        std::fstream probe(r.path, std::ios::in | std::ios::out | std::ios::binary);
        if (!probe.is_open()) {
            r.status = ViewedStatsStatus::ReadOnly;
            r.error = std::make_error_code(std::errc::permission_denied);
            return r;
        }
    }
    // The old header bytes stay and everything after them is replaced, so old records beyond the
    // new table are dropped.
    bytes.resize(kStatsHeaderSize);
    bytes += encodeStatsRecords(study.store);
    if (!writeFileAtomically(r.path, bytes, &r.error)) {
        r.status = ViewedStatsStatus::Failed;
        return r;
    }
    r.status = ViewedStatsStatus::Saved;
    r.error.clear();
    return r;
}

} // namespace ql
