#pragma once
// The accounts file "UserList/UserList.USR": an array of 4580-byte account
// records (0 "New Account Settings", 1 "Administrator", 2 and up users).
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace ql {

inline constexpr int kRecentModes = 6;   // program language modes 0..4, plus a sixth list
inline constexpr int kRecentFiles = 9;
inline constexpr int kRecentName = 65;
inline constexpr int kSoundSlots = 9;
inline constexpr int kAccountNameMax = 50; // characters a user may enter
inline constexpr int kPasswordMax = 15;    // characters of a password that count

struct AccountRecord {
    char Name[52] = {};
    char LegacyPassword[20] = {};  // older files only; always cleared on write
    int32_t Cor = 4;
    int32_t Try = 6;
    int32_t Rate = 10;
    uint8_t Reserved1[2] = {};
    uint8_t MaySave = 0;           // may save card files
    uint8_t InUse = 1;             // 1: the record is an account
    uint8_t Reserved2 = 0;
    char Recent[kRecentModes][kRecentFiles][kRecentName] = {};
    char SoundNames[kSoundSlots][kRecentName] = {};
    uint32_t PasswordForm = 0;     // 1: Salt and Digest hold the password
    uint8_t Salt[16] = {};
    uint8_t Digest[32] = {};
    uint32_t PasswordRounds = 0;   // rounds of the digest; 0 in records hashed with kLegacyPasswordRounds
    uint8_t Reserved3[140] = {};
    char AgentFile0[68] = {};
    int32_t AgentSpeed0 = 100;
    int32_t AgentPitch0 = 130;
    char AgentFile1[68] = {};
    int32_t AgentSpeed1 = 156;
    int32_t AgentPitch1 = 50;
    uint32_t PackedA = 0;
    uint32_t PackedB = 0;
    uint32_t PackedC = 0;
    uint32_t PackedD = 0;
    uint8_t Reserved4[32] = {};
};
static_assert(sizeof(AccountRecord) == 4580);
static_assert(offsetof(AccountRecord, Cor) == 72 && offsetof(AccountRecord, MaySave) == 86);
static_assert(offsetof(AccountRecord, Recent) == 89 && offsetof(AccountRecord, SoundNames) == 3599);
static_assert(offsetof(AccountRecord, PasswordForm) == 4184 && offsetof(AccountRecord, Digest) == 4204);
static_assert(offsetof(AccountRecord, AgentFile0) == 4380 && offsetof(AccountRecord, AgentFile1) == 4456);
static_assert(offsetof(AccountRecord, PackedA) == 4532 && offsetof(AccountRecord, Reserved4) == 4548);

inline constexpr int kAccountRecordSize = sizeof(AccountRecord);

// Factory record: which 0 gives "New Account Settings", 1 "Administrator".
AccountRecord factoryRecord(int which);

// ---- passwords ---------------------------------------------------------------

// Passwords are hashed with PBKDF2-HMAC-SHA-256. New hashes take kPasswordRounds
// rounds and record the count; records hashed before the count was recorded took
// kLegacyPasswordRounds. A record asking for more than kMaxPasswordRounds is damaged.
inline constexpr uint32_t kPasswordRounds = 600000;
inline constexpr uint32_t kLegacyPasswordRounds = 60000;
inline constexpr uint32_t kMaxPasswordRounds = 10000000;

// Tests and fuzzers make hashing cheap: new hashes take `rounds`, and records
// asking for more than `maxRounds` fail their checks without hashing.
void setPasswordWork(uint32_t rounds, uint32_t maxRounds);
void restorePasswordWork();
uint32_t passwordRounds(const AccountRecord& rec);

// Stores a password (cut to kPasswordMax characters): empty gives form 0 with zero
// salt and digest; otherwise form 1 with 16 fresh random salt bytes, the digest and
// its rounds.
void setPassword(AccountRecord& rec, std::string_view password);
// Checks a typed password (cut to kPasswordMax characters) against a record:
// hashed form, or the legacy text of an older record. Constant-time comparison.
bool checkPassword(const AccountRecord& rec, std::string_view typed);
// A password stored as text or hashed with fewer rounds than new hashes take;
// after a successful check the caller re-stores the typed password.
bool passwordNeedsUpgrade(const AccountRecord& rec);
bool hasPassword(const AccountRecord& rec);
// Copies the stored password (text field, form, rounds, salt, digest) between records.
void copyPassword(const AccountRecord& from, AccountRecord& to);
// Moves a legacy text password into the hashed form (no change otherwise).
void convertLegacyPassword(AccountRecord& rec);

// ---- recent card files -----------------------------------------------------

std::string recentName(const AccountRecord& rec, int mode, int index);
// Move-to-front without duplicates; the oldest entry drops off.
void addRecent(AccountRecord& rec, int mode, std::string_view baseName);
// Removes entry `index`; the entries after it move up, the last becomes empty.
void removeRecent(AccountRecord& rec, int mode, int index);

// ---- the file ----------------------------------------------------------------

class AccountFile {
public:
    AccountFile() = default;
    ~AccountFile();
    AccountFile(const AccountFile&) = delete;
    AccountFile& operator=(const AccountFile&) = delete;

    // Opens the file for reading and writing; creates it with the two factory
    // records when it does not exist (then `created` is true). A file that cannot
    // be an accounts file is not opened (Damaged, with the reason). Further calls
    // return true at once.
    enum class OpenStatus { Opened, Created, CannotOpen, Damaged };
    struct OpenResult {
        OpenStatus status = OpenStatus::CannotOpen;
        std::error_code error; // CannotOpen: the system's reason
        std::string problem;   // Damaged: what is wrong with the file
        explicit operator bool() const { return status == OpenStatus::Opened || status == OpenStatus::Created; }
    };
    OpenResult open(const std::filesystem::path& path);
    bool isOpen() const { return fd_ >= 0; }
    void close();

    // Number of whole records in the file.
    int recordCount() const;
    // Reads record n; false when the file holds no whole record n.
    bool read(int n, AccountRecord& rec) const;
    // Writes record n (a legacy password is converted, the text field cleared).
    // Only the bytes of record n are touched; does nothing when not open.
    bool write(int n, const AccountRecord& rec);

    // Resets record 0 (which 1), record 1 (which 2) or both (which 3) to the
    // factory values.
    bool writeFactory(int which);

    // First record at or above 1 that is not in use, or the number after the last.
    int firstFreeSlot() const;
    // First in-use record whose name equals `name` exactly; -1 when none.
    int find(std::string_view name) const;

    // Why the bytes of an accounts file cannot be one, or an empty string when they
    // can: whole records, at most kMaxAccounts of them, the two built-in accounts,
    // and every account's name and password form readable.
    static std::string problemOf(int fd);

    // Moves a damaged file aside as "<name>.damaged-YYYYMMDD-HHMMSS" (never over
    // another file) and returns the new path; empty on failure, with the reason.
    static std::filesystem::path setAside(const std::filesystem::path& path, std::error_code& error);

private:
    int fd_ = -1;
};

inline constexpr int kMaxAccounts = 10000;

// ---- checks of a new or edited account --------------------------------------

// An account name as it is stored: at most kAccountNameMax characters, with the
// trailing blanks (spaces and control characters) removed.
std::string cleanAccountName(std::string_view typed);

// A name read from a record, fit to be shown: up to its NUL or kAccountNameMax
// characters, control bytes of a damaged record replaced by '?'.
std::string shownAccountName(const AccountRecord& rec);

// Whether a name and password pair may be stored as account `editIndex`.
enum class AccountCheck {
    Ok,
    PasswordsDiffer, // the password and its repetition differ (first kPasswordMax characters)
    NameBlank,       // nothing left of the name once the trailing blanks are gone
    NameTaken,       // another account in use from 1 up has this name exactly
};
AccountCheck validateAccount(const AccountFile& accounts, std::string_view name, std::string_view password,
                             std::string_view repeated, int editIndex);

// The statistics files of an account in a UserList folder: the regular files
// named exactly "<base>.NNN" with the account's number in three or more digits
// ("%03i") and a non-empty base. Nothing outside the folder, no sub-folders, no
// links, never the accounts file.
std::vector<std::filesystem::path> statsFilesOf(const std::filesystem::path& userListFolder, int account);

} // namespace ql
