/*
 * Runs the session's file operations on accounts, card files and statistics, and reports each
 * outcome as a status value. Account operations go through the shared Accounts file and the
 * in-memory pair CurrentAccount/Account. Record 0 is the template that new accounts copy, and it
 * holds the creation password when there is one. Card and statistics operations act on the shared
 * store and set CardsDirty and StatsDirty from what reached the disk.
 */
#include "data/Study.h"

#include <algorithm>
#include <cstring>

namespace ql {

AccountFile::OpenResult Study::openAccounts()
{
    // The error_code overload of create_directories reports failure through `ignored` and does not
    // throw.
    std::error_code ignored; // a folder that cannot be made shows in the open's result
    std::filesystem::create_directories(accountsPath().parent_path(), ignored);
    AccountFile::OpenResult r = Accounts.open(accountsPath());
    if (r.status == AccountFile::OpenStatus::Created)
        AccountsFileCreated = true;
    return r;
}

void Study::useAccount(int n)
{
    CurrentAccount = n;
    // CurrentAccount changes even when the read fails. In that case slot 1 gets factoryRecord(1)
    // and every other slot gets factoryRecord(0).
    if (!Accounts.read(n, Account))
        Account = factoryRecord(n == 1 ? 1 : 0);
}

CardReadResult Study::readCards(const std::filesystem::path& path)
{
    // An empty path is what cardPathOf returns for a name leading outside its folder. It is
    // answered here without touching the store.
    if (path.empty())
        return {CardReadStatus::NotExist, false, {}, {}};
    CardReadOptions options;
    options.defaultLang = ProgramLang;
    options.administrator = isAdministrator();
    CardReadResult r = readCardFile(path, store, options);
    // Any status other than Ok leaves CardsDirty as it was.
    if (r.status == CardReadStatus::Ok)
        store.CardsDirty = false;
    return r;
}

SaveResult Study::writeCards(const std::filesystem::path& path)
{
    SaveResult r;
    r.path = path;
    // CurrentAccount below 2 (none, the template, the Administrator) always passes, so only
    // ordinary accounts without MaySave are refused.
    if (!maySaveCardFile()) {
        r.status = SaveStatus::NotAllowed;
        return r;
    }
    r.status = writeCardFile(path, store, &r.error) ? SaveStatus::Saved : SaveStatus::Failed;
    return r;
}

StatsLoadStatus Study::loadStats(int account)
{
    // StatsDirty is cleared first, so every outcome except Missing counts the statistics as saved.
    // The path is built from `account`, not from CurrentAccount.
    StatsDirty = false;
    const StatsLoadStatus status = ql::loadStats(statsPath(ProgramFolder, cp1252ToUtf8(store.CardFileName), account),
                                                 account, store, ActiveLists);
    if (status == StatsLoadStatus::Missing)
        StatsDirty = true;
    return status;
}

SaveResult Study::saveStats()
{
    // r.status starts as Failed, so only a successful write reports Saved and clears StatsDirty.
    SaveResult r;
    r.path = currentStatsPath();
    if (ql::saveStats(r.path, store, ActiveLists, &r.error)) {
        r.status = SaveStatus::Saved;
        StatsDirty = false;
    }
    return r;
}

AccountStatus Study::createAccount(int slot, std::string_view name, std::string_view password,
                                   std::string_view repeated, std::string_view creation)
{
    // Validation runs before any read, so a rejected name or password pair leaves the file
    // untouched.
    switch (validateAccount(Accounts, name, password, repeated, slot)) {
    case AccountCheck::PasswordsDiffer: return AccountStatus::PasswordsDiffer;
    case AccountCheck::NameBlank: return AccountStatus::NameBlank;
    case AccountCheck::NameTaken: return AccountStatus::NameTaken;
    case AccountCheck::Ok: break;
    }
    AccountRecord base;
    // Slot 0 is the template itself and is refused here, as is an unreadable template.
    if (slot < 1 || !Accounts.read(0, base))
        return AccountStatus::WriteFailed;
    if (hasPassword(base)) {
        if (!checkPassword(base, creation))
            return AccountStatus::WrongPassword;
        // Record 0's stored hash is rewritten from the creation password that was just verified. A
        // failed write of record 0 does not stop the creation.
        if (passwordNeedsUpgrade(base)) {
            setPassword(base, creation);
            // When the template is open, its record in memory takes the new hash too.
            if (Accounts.write(0, base) && CurrentAccount == 0)
                copyPassword(base, Account);
        }
    }
    // The new account inherits every setting of the template. Only the name, the password and
    // InUse are its own.
    AccountRecord rec = base;
    setField(rec.Name, cleanAccountName(name));
    setPassword(rec, password);
    rec.InUse = 1;
    if (!Accounts.write(slot, rec))
        return AccountStatus::WriteFailed;
    return AccountStatus::Done;
}

AccountStatus Study::saveAccount(int slot, bool adding, std::string_view name, std::string_view password,
                                 std::string_view repeated, bool maySave)
{
    switch (validateAccount(Accounts, name, password, repeated, slot)) {
    case AccountCheck::PasswordsDiffer: return AccountStatus::PasswordsDiffer;
    case AccountCheck::NameBlank: return AccountStatus::NameBlank;
    case AccountCheck::NameTaken: return AccountStatus::NameTaken;
    case AccountCheck::Ok: break;
    }
    AccountRecord rec;
    // A new account starts from record 0. An existing slot is read as it stands, without checking
    // InUse.
    if (slot < 0 || !Accounts.read(adding ? 0 : slot, rec))
        return AccountStatus::NoSuchAccount;
    setField(rec.Name, cleanAccountName(name));
    // For an existing account an empty new password keeps the stored hash. A new account is always
    // given the entered password, even an empty one.
    if (adding || !password.empty())
        setPassword(rec, password);
    // The Administrator always keeps the right to save card files.
    rec.MaySave = (maySave || slot == 1) ? 1 : 0;
    rec.InUse = 1;
    return Accounts.write(slot, rec) ? AccountStatus::Done : AccountStatus::WriteFailed;
}

AccountStatus Study::changePassword(std::string_view old, std::string_view password, std::string_view repeated)
{
    AccountRecord stored;
    // The old password is checked against the record in the file, not the one in memory.
    if (CurrentAccount < 0 || !Accounts.read(CurrentAccount, stored))
        return AccountStatus::NoSuchAccount;
    if (!checkPassword(stored, old))
        return AccountStatus::WrongPassword;
    // Only the first kPasswordMax characters of each entry are compared, so entries differing past
    // that limit count as equal.
    if (password.substr(0, std::min<size_t>(password.size(), kPasswordMax)) !=
        repeated.substr(0, std::min<size_t>(repeated.size(), kPasswordMax)))
        return AccountStatus::PasswordsDiffer;
    // The copy starts from the in-memory record, so its other settings are written along with the
    // new password. Account changes only after the write succeeds.
    AccountRecord changed = Account;
    setPassword(changed, password);
    if (!Accounts.write(CurrentAccount, changed))
        return AccountStatus::WriteFailed;
    Account = changed;
    return AccountStatus::Done;
}

void Study::rereadAccountIdentity()
{
    AccountRecord own;
    if (CurrentAccount < 0 || !Accounts.read(CurrentAccount, own))
        return;
    std::memcpy(Account.Name, own.Name, sizeof own.Name);
    copyPassword(own, Account);
    Account.MaySave = own.MaySave;
}

RemoveResult Study::removeAccount(int n)
{
    RemoveResult result;
    // The own-account test comes first, so an Administrator removing slot 1 while logged in to it
    // gets OwnAccount.
    if (n == CurrentAccount) {
        result.status = AccountStatus::OwnAccount;
        return result;
    }
    if (n < 2) {
        result.status = AccountStatus::BuiltIn;
        return result;
    }
    AccountRecord rec;
    // A slot already marked free reads as NoSuchAccount.
    if (!Accounts.read(n, rec) || rec.InUse != 1) {
        result.status = AccountStatus::NoSuchAccount;
        return result;
    }
    rec.InUse = 0;
    if (!Accounts.write(n, rec)) {
        result.status = AccountStatus::WriteFailed; // the account stays, and so do its files
        return result;
    }
    // Files are deleted only after the record has been freed. Each file that remove reports as not
    // deleted goes into `kept`.
    for (const std::filesystem::path& file : statsFilesOf(userListFolder(), n)) {
        std::error_code ec;
        if (std::filesystem::remove(file, ec))
            ++result.removedFiles;
        else
            result.kept.push_back(file);
    }
    result.status = AccountStatus::Done;
    return result;
}

} // namespace ql
