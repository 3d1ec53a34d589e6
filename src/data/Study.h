#pragma once
// The state of one run of the program: the open card file, the logged-in account
// and the drills' candidate lists and counters. The main window owns one Study
// and hands it to every window.
#include "data/Accounts.h"
#include "data/CardFile.h"
#include "drills/Selection.h"
#include "platform/Cp1252.h"

#include <filesystem>

namespace ql {

struct Study {
    std::filesystem::path ProgramFolder;  // working directory at start-up
    int ProgramLang = Spanish;            // program language mode (0..4)

    CardStore store;                      // open card file
    uint32_t ActiveLists = 1;
    bool StatsDirty = false;

    AccountFile Accounts;
    bool AccountsFileCreated = false;     // the accounts file did not exist at start-up
    int CurrentAccount = -1;              // -1 before the first log-in
    AccountRecord Account;                // current account record

    ActiveSet active;
    Counters counters;
    RecentDraws recent = noRecentDraws();

    bool isAdministrator() const { return CurrentAccount == 1; }
    // Administrator, or an account with the right to save card files.
    bool mayEditCards() const { return CurrentAccount == 1 || Account.MaySave == 1; }
    // May write card files: not an ordinary user without the save right.
    bool maySaveCardFile() const { return CurrentAccount < 2 || Account.MaySave == 1; }

    // Paths of a card file and of its statistics from a base name (code page
    // 1252, as the files and the recent lists store it; file names are UTF-8).
    // Empty when the name would lead outside its folder.
    std::filesystem::path cardPathOf(std::string_view base) const
    {
        return cardPath(ProgramFolder, cp1252ToUtf8(base));
    }
    std::filesystem::path statsPathOf(std::string_view base) const
    {
        return statsPath(ProgramFolder, cp1252ToUtf8(base), CurrentAccount);
    }
    std::filesystem::path currentCardPath() const { return cardPathOf(store.CardFileName); }
    std::filesystem::path currentStatsPath() const { return statsPathOf(store.CardFileName); }
};

} // namespace ql
