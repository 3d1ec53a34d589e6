#include "data/Study.h"

namespace ql {

AccountFile::OpenResult Study::openAccounts()
{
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
    if (!Accounts.read(n, Account))
        Account = factoryRecord(n == 1 ? 1 : 0);
}

CardReadResult Study::readCards(const std::filesystem::path& path)
{
    if (path.empty())
        return {CardReadStatus::NotExist, false, {}, {}};
    CardReadOptions options;
    options.defaultLang = ProgramLang;
    options.administrator = isAdministrator();
    CardReadResult r = readCardFile(path, store, options);
    if (r.status == CardReadStatus::Ok)
        store.CardsDirty = false;
    return r;
}

SaveResult Study::writeCards(const std::filesystem::path& path)
{
    SaveResult r;
    r.path = path;
    if (!maySaveCardFile()) {
        r.status = SaveStatus::NotAllowed;
        return r;
    }
    r.status = writeCardFile(path, store, &r.error) ? SaveStatus::Saved : SaveStatus::Failed;
    return r;
}

StatsLoadStatus Study::loadStats(int account)
{
    StatsDirty = false;
    const StatsLoadStatus status = ql::loadStats(statsPath(ProgramFolder, cp1252ToUtf8(store.CardFileName), account),
                                                 account, store, ActiveLists);
    if (status == StatsLoadStatus::Missing)
        StatsDirty = true;
    return status;
}

SaveResult Study::saveStats()
{
    SaveResult r;
    r.path = currentStatsPath();
    if (ql::saveStats(r.path, store, ActiveLists, &r.error)) {
        r.status = SaveStatus::Saved;
        StatsDirty = false;
    }
    return r;
}

} // namespace ql
