/*
 * Keeps user accounts as fixed-size records in one flat file, record n at byte n ×
 * kAccountRecordSize, where records 0 and 1 are built in and later ones are user accounts or
 * removed slots. AccountFile::open checks an existing file with problemOf or creates one holding
 * both factory records, and read and write then move whole records with positioned I/O, each write
 * followed by fdatasync. Passwords are kept as a salted PBKDF2-HMAC-SHA256 digest with per-record
 * rounds; older plain text is still checked and is turned into a hash by write. Free helpers keep
 * per-mode recent-file lists, check names for new or edited accounts, and list an account's stats
 * files.
 */
#include "data/Accounts.h"

#include "data/CardRecord.h"
#include "platform/FileIO.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ql {

namespace {

// PasswordForm values: 0 means no digest, so the record has either no password or older text in
// LegacyPassword; 1 means Salt, Digest and PasswordRounds are in use.
constexpr uint32_t kFormNone = 0;
constexpr uint32_t kFormHashed = 1;

// Every path cuts to kPasswordMax bytes, so setting, checking and validating all see the same
// prefix; two longer passwords that share their first kPasswordMax bytes count as equal.
std::string_view cutPassword(std::string_view text)
{
    return text.substr(0, std::min<size_t>(text.size(), kPasswordMax));
}

// rounds is used for new digests; maxRounds is the largest stored count deriveDigest will accept.
struct PasswordWork {
    uint32_t rounds = kPasswordRounds;
    uint32_t maxRounds = kMaxPasswordRounds;
};

// A function-local static gives setPasswordWork, restorePasswordWork and every hashing call one
// shared instance, made on first use.
PasswordWork& passwordWork()
{
    static PasswordWork work;
    return work;
}

// Fails without hashing when rounds is 0 or above the current maxRounds; otherwise fills all 32
// digest bytes and returns true only when OpenSSL reports 1.
bool deriveDigest(std::string_view password, const uint8_t (&salt)[16], uint32_t rounds, uint8_t (&digest)[32])
{
    if (rounds == 0 || rounds > passwordWork().maxRounds)
        return false;
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt,
                             static_cast<int>(rounds), EVP_sha256(), sizeof digest, digest) == 1;
}

void freshSalt(uint8_t (&salt)[16])
{
    if (RAND_bytes(salt, sizeof salt) == 1)
        return;
    // The kernel's generator is the fallback when the library's one is not seeded.
    size_t got = 0;
    // getrandom may return fewer bytes than asked or be interrupted, so the loop retries on EINTR,
    // adds up partial reads and stops on any other error or a zero return.
    while (got < sizeof salt) {
        const ssize_t n = ::getrandom(salt + got, sizeof salt - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
}

// Bounds both indices of the Recent array before any access.
bool recentInRange(int mode, int index)
{
    return mode >= 0 && mode < kRecentModes && index >= 0 && index < kRecentFiles;
}

// Whole-buffer pread/pwrite that survive interruptions and short transfers.
bool preadAll(int fd, void* buf, size_t size, off_t offset)
{
    auto* p = static_cast<char*>(buf);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, p + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return means end of file, so reading a record past the end fails instead of
        // yielding part of one.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool pwriteAll(int fd, const void* buf, size_t size, off_t offset)
{
    const auto* p = static_cast<const char*>(buf);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd, p + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A write that moves no bytes counts as failure, which keeps the loop from spinning.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The cast comes before the multiply, so the product is formed in off_t and not in int; record 3
// starts at 3 × kAccountRecordSize.
off_t recordOffset(int n)
{
    return static_cast<off_t>(n) * kAccountRecordSize;
}

} // namespace

// which == 1 builds the Administrator record, and any other value builds the "New Account
// Settings" template. Fields not set here stay zero, which includes PasswordForm and
// LegacyPassword, so neither record has a password. Recent rows shorter than kRecentFiles leave
// null pointers that the loop skips, so those slots stay blank.
AccountRecord factoryRecord(int which)
{
    static constexpr const char* kRecentFactory[kRecentModes][kRecentFiles] = {
        {"EngSpnCards", "EngSpnMaster"},
        {"FrnEngCards", "FrnEngMaster"},
        {"GerEngCards", "GerEngMaster"},
        {"ItnEngCards", "ItnEngMaster"},
        {"SpnEngCards", "SpnEng1stYr", "SpnEng2ndYr", "SpnEng3rdYr", "SpnEng4thYr", "SpnEngMexico", "SpnEngMaster"},
        {"SpnEngCards", "FrnEngCards", "GerEngCards", "ItnEngCards", "EngSpnCards", "SpnEng1stYr", "SpnEng2ndYr",
         "SpnEng3rdYr", "SpnEng4thYr"},
    };
    static constexpr const char* kSoundFactory[kSoundSlots] = {
        "Notify.wav", "Notify.wav", "Ding.wav", "Tada.wav", "Chimes.wav", "Tada.wav", "Ringin.wav", "Ringin.wav", "Ringin.wav",
    };

    AccountRecord rec; // zero everywhere except the initialised fields
    const bool admin = which == 1;
    setField(rec.Name, admin ? "Administrator" : "New Account Settings");
    rec.Cor = 4;
    rec.Try = 6;
    rec.Rate = 10;
    // Only the Administrator record gets MaySave set.
    rec.MaySave = admin ? 1 : 0;
    rec.InUse = 1;
    for (int m = 0; m < kRecentModes; ++m)
        for (int i = 0; i < kRecentFiles; ++i)
            if (kRecentFactory[m][i])
                setField(rec.Recent[m][i], kRecentFactory[m][i]);
    for (int s = 0; s < kSoundSlots; ++s)
        setField(rec.SoundNames[s], kSoundFactory[s]);
    setField(rec.AgentFile0, "Peedy.acs");
    rec.AgentSpeed0 = 100;
    rec.AgentPitch0 = 130;
    setField(rec.AgentFile1, "Merlin.acs");
    rec.AgentSpeed1 = 156;
    rec.AgentPitch1 = 50;
    rec.PackedA = 1180693;
    rec.PackedB = 2304;
    rec.PackedC = 3148845;
    rec.PackedD = 2097415172;
    return rec;
}

// ---- passwords ---------------------------------------------------------------

void setPasswordWork(uint32_t rounds, uint32_t maxRounds)
{
    // Both values are stored as given; later hashes and checks use them until restorePasswordWork.
    passwordWork() = {rounds, maxRounds};
}

void restorePasswordWork()
{
    // Assigning {} brings back the default member values kPasswordRounds and kMaxPasswordRounds.
    passwordWork() = {};
}

uint32_t passwordRounds(const AccountRecord& rec)
{
    // A stored count of 0 is read as kLegacyPasswordRounds.
    return rec.PasswordRounds != 0 ? rec.PasswordRounds : kLegacyPasswordRounds;
}

// All five password fields move together, so form, rounds, salt and digest in the target always
// belong to one password.
void copyPassword(const AccountRecord& from, AccountRecord& to)
{
    std::memcpy(to.LegacyPassword, from.LegacyPassword, sizeof to.LegacyPassword);
    to.PasswordForm = from.PasswordForm;
    to.PasswordRounds = from.PasswordRounds;
    std::memcpy(to.Salt, from.Salt, sizeof to.Salt);
    std::memcpy(to.Digest, from.Digest, sizeof to.Digest);
}

// True for form 0 with older text that still needs hashing, or for a digest made with fewer rounds
// than the current setting. An empty form-0 record returns false, and any form other than 0 or 1
// also returns false.
bool passwordNeedsUpgrade(const AccountRecord& rec)
{
    if (rec.PasswordForm == kFormNone)
        return rec.LegacyPassword[0] != 0;
    return rec.PasswordForm == kFormHashed && passwordRounds(rec) < passwordWork().rounds;
}

// Wipes all password state first, so an empty password leaves form 0 with no text, which
// hasPassword reports as no password. Any other password gets a new salt and the current round
// count.
void setPassword(AccountRecord& rec, std::string_view password)
{
    password = cutPassword(password);
    OPENSSL_cleanse(rec.LegacyPassword, sizeof rec.LegacyPassword);
    std::memset(rec.Salt, 0, sizeof rec.Salt);
    std::memset(rec.Digest, 0, sizeof rec.Digest);
    rec.PasswordForm = kFormNone;
    rec.PasswordRounds = 0;
    if (password.empty())
        return;
    freshSalt(rec.Salt);
    rec.PasswordForm = kFormHashed;
    rec.PasswordRounds = passwordWork().rounds;
    if (!deriveDigest(password, rec.Salt, rec.PasswordRounds, rec.Digest))
        std::memset(rec.Digest, 0, sizeof rec.Digest); // no half-made hash; checks then fail
}

bool checkPassword(const AccountRecord& rec, std::string_view typed)
{
    typed = cutPassword(typed);
    if (rec.PasswordForm != kFormNone) {
        // Any form but 0 is taken as hashed, so a damaged form word locks rather than opens.
        uint8_t digest[32] = {};
        // Derivation and comparison both run before the results are combined, so a bad round count
        // costs no less work to reject than a wrong password.
        const bool derived = deriveDigest(typed, rec.Salt, passwordRounds(rec), digest);
        const bool same = CRYPTO_memcmp(digest, rec.Digest, sizeof digest) == 0;
        OPENSSL_cleanse(digest, sizeof digest);
        // A matching digest still fails unless the form is exactly 1.
        return derived && same && rec.PasswordForm == kFormHashed;
    }
    // Text of an older file (also cut to the password length), compared over
    // fixed-width buffers so the time does not depend on where they differ.
    const std::string_view stored = cutPassword(fieldText(rec.LegacyPassword));
    // The +1 and zero fill mean the bytes after each text compare as zeros, even for text of the
    // full kPasswordMax bytes.
    char a[kPasswordMax + 1] = {};
    char b[kPasswordMax + 1] = {};
    std::memcpy(a, typed.data(), typed.size());
    std::memcpy(b, stored.data(), stored.size());
    const int differ = CRYPTO_memcmp(a, b, sizeof a);
    OPENSSL_cleanse(a, sizeof a);
    OPENSSL_cleanse(b, sizeof b);
    // The OR of the length difference catches texts that are equal apart from embedded NUL bytes,
    // for example "ab\0" against "ab".
    return (differ | static_cast<int>(typed.size() ^ stored.size())) == 0;
}

bool hasPassword(const AccountRecord& rec)
{
    // Either older text or any nonzero form counts as a password.
    return rec.PasswordForm != kFormNone || rec.LegacyPassword[0] != 0;
}

// Only acts on form 0 with non-empty text. The text is copied out first because legacy points into
// LegacyPassword, which setPassword wipes before it hashes.
void convertLegacyPassword(AccountRecord& rec)
{
    if (rec.PasswordForm != kFormNone || rec.LegacyPassword[0] == 0)
        return;
    char text[sizeof rec.LegacyPassword + 1] = {};
    const std::string_view legacy = fieldText(rec.LegacyPassword);
    std::memcpy(text, legacy.data(), legacy.size());
    setPassword(rec, std::string_view(text, legacy.size()));
    OPENSSL_cleanse(text, sizeof text);
}

// ---- recent card files -----------------------------------------------------

std::string recentName(const AccountRecord& rec, int mode, int index)
{
    // Out-of-range indices give an empty string.
    if (!recentInRange(mode, index))
        return {};
    return std::string(fieldText(rec.Recent[mode][index]));
}

// Puts baseName first and pushes the others down. If the name is already present, the push stops
// at its old slot, so it is never listed twice; otherwise the last entry drops off. For example
// [A,B,C] plus B gives [B,A,C]. Names are compared after setField has cut them to field width.
void addRecent(AccountRecord& rec, int mode, std::string_view baseName)
{
    if (!recentInRange(mode, 0) || baseName.empty())
        return;
    char added[kRecentName] = {};
    setField(added, baseName);
    const std::string_view name = fieldText(added);
    char carry[kRecentName];
    std::memcpy(carry, added, kRecentName);
    for (int i = 0; i < kRecentFiles; ++i) {
        char old[kRecentName];
        std::memcpy(old, rec.Recent[mode][i], kRecentName);
        std::memcpy(rec.Recent[mode][i], carry, kRecentName);
        // The comparison uses the slot's contents from before it was overwritten.
        if (fieldText(old) == name)
            return; // the earlier place of the name has been overwritten
        std::memcpy(carry, old, kRecentName);
    }
}

void removeRecent(AccountRecord& rec, int mode, int index)
{
    if (!recentInRange(mode, index))
        return;
    // Later entries move up by one and the last slot is blanked; for example [A,B,C] with index 0
    // removed gives [B,C,""].
    for (int i = index; i + 1 < kRecentFiles; ++i)
        std::memcpy(rec.Recent[mode][i], rec.Recent[mode][i + 1], kRecentName);
    std::memset(rec.Recent[mode][kRecentFiles - 1], 0, kRecentName);
}

// ---- the file ----------------------------------------------------------------

AccountFile::~AccountFile()
{
    close();
}

// If a file is already open, returns Opened without looking at path. An existing file is checked
// and, if damaged, reported with its problem and not kept open. A new file gets both factory
// records, and on failure it is removed again.
AccountFile::OpenResult AccountFile::open(const std::filesystem::path& path)
{
    OpenResult result;
    if (fd_ >= 0) {
        result.status = OpenStatus::Opened;
        return result;
    }

    // O_NONBLOCK: a named pipe in the file's place must not hang the start.
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    bool fresh = false;
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL means only the process that created the file writes the factory records.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        fresh = fd >= 0;
        if (fd < 0 && errno == EEXIST) // made by someone else in the meantime
            fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    }
    if (fd < 0) {
        result.error = std::error_code(errno, std::generic_category());
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = std::error_code(errno, std::generic_category());
        ::close(fd);
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.error = S_ISDIR(st.st_mode) ? std::error_code(EISDIR, std::generic_category())
                                           : make_error_code(FileError::NotRegularFile);
        ::close(fd);
        return result;
    }
    // A file made just now is empty, which problemOf would reject, so the check is skipped.
    if (!fresh) {
        result.problem = problemOf(fd);
        if (!result.problem.empty()) {
            ::close(fd);
            result.status = OpenStatus::Damaged;
            return result;
        }
    }
    fd_ = fd;
    if (fresh) {
        if (!writeFactory(3)) {
            // An errno of 0 is replaced by EIO, so a failed open never returns a success code.
            result.error = std::error_code(errno ? errno : EIO, std::generic_category());
            close();
            ::unlink(path.c_str()); // try again from scratch next time
            return result;
        }
        result.status = OpenStatus::Created;
        return result;
    }
    result.status = OpenStatus::Opened;
    return result;
}

// Returns an empty string for a usable file, else the first problem found. Size is checked first,
// then that it holds whole records, then the kMaxAccounts limit and at least two records. Records
// 0 and 1 must be in use, and each record in use needs a readable name and password form.
std::string AccountFile::problemOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return "it cannot be read";
    const auto size = static_cast<unsigned long long>(st.st_size);
    char text[160];
    if (size == 0)
        return "it is empty";
    // For example, a size of 2.5 records gives the "middle of an account" message.
    if (size % kAccountRecordSize != 0) {
        std::snprintf(text, sizeof text, "it ends in the middle of an account (%llu bytes are no whole number of accounts)",
                      size);
        return text;
    }
    const unsigned long long count = size / kAccountRecordSize;
    if (count > static_cast<unsigned long long>(kMaxAccounts)) {
        std::snprintf(text, sizeof text, "it is too large for an accounts file (%llu bytes)", size);
        return text;
    }
    if (count < 2)
        return "it lacks the Administrator's account";
    for (int n = 0; n < static_cast<int>(count); ++n) {
        AccountRecord rec;
        if (!preadAll(fd, &rec, sizeof rec, recordOffset(n)))
            return "it cannot be read";
        if (rec.InUse != 1) {
            if (n < 2) {
                std::snprintf(text, sizeof text, "its built-in account %d is missing", n);
                return text;
            }
            continue; // a removed account: its bytes are kept as they were
        }
        const size_t nameLength = strnlen(rec.Name, sizeof rec.Name);
        // The name must be non-empty and end before the field does; bytes below 0x20 and DEL fail
        // it, while bytes at or above 0x80 pass.
        bool nameIsText = nameLength > 0 && nameLength < sizeof rec.Name;
        for (size_t i = 0; i < nameLength; ++i) {
            const auto c = static_cast<unsigned char>(rec.Name[i]);
            nameIsText = nameIsText && c >= 0x20 && c != 0x7F;
        }
        // Older text must end within its field, and a digest's rounds must not exceed the constant
        // kMaxPasswordRounds rather than the runtime limit; any form value other than 0 or 1
        // fails.
        const bool passwordReadable =
            (rec.PasswordForm == kFormNone && strnlen(rec.LegacyPassword, sizeof rec.LegacyPassword) < sizeof rec.LegacyPassword) ||
            (rec.PasswordForm == kFormHashed && rec.PasswordRounds <= kMaxPasswordRounds);
        if (!nameIsText || !passwordReadable) {
            std::snprintf(text, sizeof text, "account %d is not readable", n);
            return text;
        }
    }
    return {};
}

// Renames the file to path plus ".damaged-" and a local timestamp, adding "-2" up to "-99" when a
// name is taken. Returns the new path, or an empty path with error set.
std::filesystem::path AccountFile::setAside(const std::filesystem::path& path, std::error_code& error)
{
    char stamp[32] = {};
    const time_t now = ::time(nullptr);
    struct tm local {};
    ::localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, ".damaged-%Y%m%d-%H%M%S", &local);
    for (int attempt = 1; attempt < 100; ++attempt) {
        std::string suffix = stamp;
        if (attempt > 1) {
            suffix += '-';
            suffix += std::to_string(attempt);
        }
        std::filesystem::path aside = path;
        aside += suffix;
        // Never over another file: a name already taken tries the next one.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            error.clear();
            return aside;
        }
        // Any error other than a taken name stops the attempts.
        if (errno != EEXIST) {
            error = std::error_code(errno, std::generic_category());
            return {};
        }
    }
    // Reached only when every candidate name was already taken.
    error = std::error_code(EEXIST, std::generic_category());
    return {};
}

void AccountFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    // -1 marks the file as closed, so a second close does nothing.
    fd_ = -1;
}

int AccountFile::recordCount() const
{
    if (fd_ < 0)
        return 0;
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || st.st_size < 0)
        return 0;
    // Only whole records count, so a partial tail is ignored; the count is capped at INT_MAX and
    // is 0 when the file is closed or fstat fails.
    const off_t count = st.st_size / kAccountRecordSize;
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

bool AccountFile::read(int n, AccountRecord& rec) const
{
    if (fd_ < 0 || n < 0)
        return false;
    // Reading into a local leaves rec untouched on failure, and an n past the end fails as a short
    // read.
    AccountRecord got;
    if (!preadAll(fd_, &got, sizeof got, recordOffset(n)))
        return false;
    rec = got;
    return true;
}

bool AccountFile::write(int n, const AccountRecord& rec)
{
    // A record beyond the end would leave a hole; new accounts append at recordCount().
    if (fd_ < 0 || n < 0 || n > recordCount())
        return false;
    // Works on a copy, so the caller's record keeps its text. Older text is hashed and then wiped,
    // so LegacyPassword is written out as zeros, and the call succeeds only if both the write and
    // fdatasync do.
    AccountRecord copy = rec;
    convertLegacyPassword(copy);
    OPENSSL_cleanse(copy.LegacyPassword, sizeof copy.LegacyPassword);
    const bool ok = pwriteAll(fd_, &copy, sizeof copy, recordOffset(n)) && ::fdatasync(fd_) == 0;
    return ok;
}

// which is a bit mask: 1 rewrites record 0, 2 rewrites record 1, and 3 rewrites both; values
// outside 1..3 fail.
bool AccountFile::writeFactory(int which)
{
    if (fd_ < 0 || which < 1 || which > 3)
        return false;
    bool ok = true;
    if (which & 1) {
        const AccountRecord rec = factoryRecord(0);
        // Writing the call before `&& ok` makes every requested write run even after one fails.
        ok = pwriteAll(fd_, &rec, sizeof rec, recordOffset(0)) && ok;
    }
    if (which & 2) {
        const AccountRecord rec = factoryRecord(1);
        ok = pwriteAll(fd_, &rec, sizeof rec, recordOffset(1)) && ok;
    }
    return ::fdatasync(fd_) == 0 && ok;
}

// Starts at 1, so record 0 is never offered, and reads only the InUse byte. Returns the first slot
// not in use, else the record count so the account is appended, and never less than 1; with 5
// records all in use the result is 5.
int AccountFile::firstFreeSlot() const
{
    const int count = recordCount();
    for (int n = 1; n < count; ++n) {
        uint8_t inUse = 0;
        if (!preadAll(fd_, &inUse, 1, recordOffset(n) + static_cast<off_t>(offsetof(AccountRecord, InUse))))
            break; // a failed read ends the scan
        if (inUse != 1)
            return n;
    }
    return std::max(count, 1);
}

// Matches the stored name byte for byte, trailing blanks included, and looks at record 0 too; a
// read failure also returns -1.
int AccountFile::find(std::string_view name) const
{
    const int count = recordCount();
    for (int n = 0; n < count; ++n) {
        AccountRecord rec;
        if (!read(n, rec))
            return -1;
        if (rec.InUse == 1 && fieldText(rec.Name) == name)
            return n;
    }
    return -1;
}

// ---- checks of a new or edited account --------------------------------------

namespace {

bool isBlank(char c)
{
    // NUL, the other control bytes and space all count as blank.
    return static_cast<unsigned char>(c) <= 0x20;
}

std::string_view withoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string cleanAccountName(std::string_view typed)
{
    // Cuts to kAccountNameMax, then drops trailing blanks only; "Ann  " becomes "Ann".
    typed = typed.substr(0, std::min<size_t>(typed.size(), kAccountNameMax));
    return std::string(withoutTrailingBlanks(typed));
}

// For display: cuts to kAccountNameMax and turns each control byte or DEL into '?'.
std::string shownAccountName(const AccountRecord& rec)
{
    std::string name(fieldText(rec.Name));
    if (name.size() > static_cast<size_t>(kAccountNameMax))
        name.resize(kAccountNameMax);
    for (char& c : name) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F)
            c = '?';
    }
    return name;
}

// Checks in order: passwords that differ, then a blank name, then a taken name. Stored names lose
// their trailing blanks before comparison, and the match is case-sensitive. Record 0 and editIndex
// are skipped, so an account may keep its own name.
AccountCheck validateAccount(const AccountFile& accounts, std::string_view name, std::string_view password,
                             std::string_view repeated, int editIndex)
{
    if (cutPassword(password) != cutPassword(repeated))
        return AccountCheck::PasswordsDiffer;
    const std::string clean = cleanAccountName(name);
    if (clean.empty())
        return AccountCheck::NameBlank;
    const int count = accounts.recordCount();
    for (int n = 1; n < count; ++n) {
        AccountRecord rec;
        if (!accounts.read(n, rec))
            break; // a failed read ends the scan
        if (n != editIndex && rec.InUse == 1 && withoutTrailingBlanks(fieldText(rec.Name)) == clean)
            return AccountCheck::NameTaken;
    }
    return AccountCheck::Ok;
}

std::vector<std::filesystem::path> statsFilesOf(const std::filesystem::path& userListFolder, int account)
{
    std::vector<std::filesystem::path> files;
    if (account < 0)
        return files;
    char number[16];
    // %03d pads to at least three digits: account 7 gives ".007" and 1234 gives ".1234".
    std::snprintf(number, sizeof number, ".%03d", account);
    const std::string_view suffix = number;
    std::error_code ec;
    std::filesystem::directory_iterator it(userListFolder, ec);
    // An error opening or advancing the directory ends the scan quietly with the files found so
    // far.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::error_code typeError;
        // is_regular_file follows links, so the is_symlink test is what keeps out links to regular
        // files.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError))
            continue;
        files.push_back(it->path());
    }
    // Sorting makes the order independent of the directory's listing order.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace ql
