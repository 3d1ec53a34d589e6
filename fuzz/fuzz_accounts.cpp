// Fuzzes reading an accounts file: every record is read, its settings decoded,
// its recent lists walked and (for the unhashed forms) its password checked.
#include "data/Accounts.h"
#include "data/CardRecord.h"
#include "data/Settings.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace ql;

namespace {

// The accounts file is opened by path, so the bytes go to an anonymous
// in-memory file reached through /proc/self/fd.
class MemFile {
public:
    MemFile(const uint8_t* data, size_t size)
    {
        fd_ = memfd_create("accounts", MFD_CLOEXEC);
        if (fd_ < 0)
            return;
        size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemFile()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Hashing with the program's rounds takes half a second; a few rounds reach
    // the same code, and records asking for more fail their checks unhashed.
    static const bool cheapHashing = [] {
        setPasswordWork(2, 16);
        return true;
    }();
    (void)cheapHashing;

    MemFile mem(data, size);
    if (mem.path().empty())
        return 0;
    AccountFile file;
    const AccountFile::OpenResult opened = file.open(mem.path());
    check(opened.status != AccountFile::OpenStatus::Created);
    if (!opened) {
        check(opened.status == AccountFile::OpenStatus::Damaged && !opened.problem.empty());
        check(!file.isOpen());
        return 0;
    }

    const int count = file.recordCount();
    check(static_cast<size_t>(count) == size / kAccountRecordSize);
    for (int n = 0; n < count; ++n) {
        AccountRecord rec;
        check(file.read(n, rec));

        const DrillSettings s = unpackSettings(rec);
        check(s.Try >= 3 && s.Try <= 16 && s.Cor >= 3 && s.Cor <= 16 && s.Rate >= 0 && s.Rate <= 25);
        check(s.cbVbTense >= 0 && s.cbVbTense <= 7);
        AccountRecord packed = rec;
        packSettings(s, packed);
        check(unpackSettings(packed) == s);

        for (int mode = -1; mode <= kRecentModes; ++mode)
            for (int i = -1; i <= kRecentFiles; ++i)
                check(recentName(rec, mode, i).size() <= static_cast<size_t>(kRecentName));
        AccountRecord moved = rec;
        addRecent(moved, n % kRecentModes, fieldText(rec.Name));
        removeRecent(moved, n % kRecentModes, n % kRecentFiles);

        if (rec.InUse == 1) {
            // What the open checked: every account has a name and a password form.
            check(!fieldText(rec.Name).empty() && fieldText(rec.Name).size() < sizeof rec.Name);
            check(rec.PasswordForm == 0 || (rec.PasswordForm == 1 && rec.PasswordRounds <= kMaxPasswordRounds));
        }
        const std::string_view name = fieldText(rec.Name);
        if (rec.PasswordForm == 0) {
            const std::string_view legacy = fieldText(rec.LegacyPassword);
            check(checkPassword(rec, legacy));
            check(checkPassword(rec, "") == legacy.empty());
            check(hasPassword(rec) == !legacy.empty());
        } else {
            // A stored digest matches at most what was stored; a record asking for
            // more rounds than allowed matches nothing.
            const bool matched = checkPassword(rec, name);
            check(!matched || passwordRounds(rec) <= 16);
        }
        // Storing a password and checking it again, as log-in and upgrade do.
        AccountRecord renewed = rec;
        setPassword(renewed, name);
        check(checkPassword(renewed, name));
        check(!passwordNeedsUpgrade(renewed));
        check(name.empty() || !checkPassword(renewed, std::string(name) + "!") || name.size() >= kPasswordMax);

        if (rec.InUse == 1 && n < 16)
            check(file.find(fieldText(rec.Name)) <= n);
    }
    AccountRecord rec;
    check(!file.read(count, rec));
    const int free = file.firstFreeSlot();
    check(free >= 1 && free <= (count > 1 ? count : 1));
    return 0;
}
