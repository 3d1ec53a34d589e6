#pragma once
// The study session: the state of one run of the program (the program folder,
// the open card file, the logged-in account, the drills' candidate lists and
// counters, the changed flags) and the operations on its files. The operations
// show nothing: they return what happened, and the windows tell the user. The
// main window owns one Study and hands it to every window.
#include "data/Accounts.h"
#include "data/CardFile.h"
#include "data/UserStats.h"
#include "platform/Cp1252.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

namespace ql {

// History slots: drill base + side shown first.
enum ActSlot : int { SlotUnScramble = 0, SlotPopUp = 2, SlotFlash = 4, SlotConj = 6 };
inline constexpr int kHistorySlots = 11;
inline constexpr int kCounterSlots = 14;

enum Drill : int { DrillUnScramble = 0, DrillPopUp = 1, DrillFlash = 2, DrillConj = 3 };

// Candidate lists: CardTable indexes, rebuilt as a whole.
struct ActiveSet {
    std::vector<int> all;                  // in the active lists
    std::array<std::vector<int>, 4> drill; // per Drill: active and not disabled (verbs only for DrillConj)
    std::array<int, kHistorySlots> known{}; // known cards, valid for the four current slots
};

// Question counters of the status bar, per counter slot.
struct Counters {
    std::array<int, kCounterSlots> questions{}, correct{}, hints{};
    std::array<bool, kCounterSlots> missed{}, shown{};
    void reset() { *this = Counters{}; }
};

// The 13 most recent draws of all drills, newest first; -1 = none.
using RecentDraws = std::array<int, 13>;
inline RecentDraws noRecentDraws()
{
    RecentDraws r;
    r.fill(-1);
    return r;
}

// What a save did.
enum class SaveStatus {
    Saved,
    NotAllowed, // an ordinary account without the right to save card files: nothing written
    Failed,     // nothing replaced; `error` says why
};
struct SaveResult {
    SaveStatus status = SaveStatus::Failed;
    std::filesystem::path path;
    std::error_code error;
    bool saved() const { return status == SaveStatus::Saved; }
};

// What a change of the accounts did.
enum class AccountStatus {
    Done,
    WrongPassword,   // the old or creation password does not match
    PasswordsDiffer, // a new password and its repetition differ
    NameBlank,
    NameTaken,
    OwnAccount,      // the account being removed is the one logged in to
    BuiltIn,         // "New Account Settings" and "Administrator" stay
    NoSuchAccount,
    WriteFailed,     // the accounts file could not be written; nothing changed
};

struct RemoveResult {
    AccountStatus status = AccountStatus::WriteFailed;
    int removedFiles = 0;
    std::vector<std::filesystem::path> kept; // statistics files that could not be deleted
};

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
    std::filesystem::path accountsPath() const { return ProgramFolder / "UserList" / "UserList.USR"; }

    // ---- operations on the files

    // Opens the accounts file, making the UserList folder when needed.
    AccountFile::OpenResult openAccounts();
    // Makes account n the current one: its record, or the factory record when
    // the file holds none.
    void useAccount(int n);
    // Creates an account as a copy of "New Account Settings" with its own name
    // and password, in slot `slot`; `creation` must match the creation password
    // (record 0's) when there is one.
    AccountStatus createAccount(int slot, std::string_view name, std::string_view password,
                                std::string_view repeated, std::string_view creation);
    // Stores account `slot` as the account manager edits it: a new account
    // (`adding`) starts from "New Account Settings", an existing one from its own
    // record. An empty password pair keeps an existing account's password and
    // gives a new account none.
    AccountStatus saveAccount(int slot, bool adding, std::string_view name, std::string_view password,
                              std::string_view repeated, bool maySave);
    // Changes the current account's password.
    AccountStatus changePassword(std::string_view old, std::string_view password, std::string_view repeated);
    // After the account manager: the current account's name, password and right
    // to save as the file holds them; the rest of the record in memory stays.
    void rereadAccountIdentity();
    // Marks account n free and deletes its statistics files in UserList. Never
    // the current account nor a built-in one.
    RemoveResult removeAccount(int n);
    std::filesystem::path userListFolder() const { return ProgramFolder / "UserList"; }

    // Reads a card file into the store: the program language replaces a side-1
    // language the file lacks, and only the Administrator keeps the private
    // lists. NotExist for an empty path. The store changes only on Ok, which
    // also clears CardsDirty.
    CardReadResult readCards(const std::filesystem::path& path);
    // Writes the store; NotAllowed without the right to save card files. Saved
    // clears CardsDirty.
    SaveResult writeCards(const std::filesystem::path& path);
    // Merges the statistics of the open file and `account` into the cards.
    // StatsDirty is set only when the file does not exist (it is then due).
    StatsLoadStatus loadStats(int account);
    // Writes the statistics of the open file and the current account; Saved
    // clears StatsDirty.
    SaveResult saveStats();
};

} // namespace ql
