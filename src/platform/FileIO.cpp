/*
 * Carries out whole-file reading and writing with POSIX calls and reports failures as
 * std::error_code values, taken either from errno in the generic category or from the FileError
 * category. readWholeFile opens without blocking and uses fstat to check that it holds a regular
 * file within the size bound. It then reads until end of file into a buffer one byte larger than
 * expected, so a file that grows while it is read is noticed. writeFileAtomically resolves
 * symbolic links to the real target and clears stale temporaries of that target. It then writes
 * and syncs a fresh mkostemp file beside the target and renames it over the target only when every
 * step succeeded.
 */
#include "platform/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ql {

// ---- errors ------------------------------------------------------------------

namespace {

class FileErrorCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "quillory-file"; }
    // Gives the FileError values their texts; any other value gets "Unknown error".
    std::string message(int e) const override
    {
        switch (static_cast<FileError>(e)) {
        case FileError::NotRegularFile:
            return "Not a regular file";
        case FileError::TooLarge:
            return "File too large";
        }
        return "Unknown error";
    }
};

// Wraps an errno value in the generic category so that it compares equal to the matching
// std::errc.
std::error_code systemError(int e)
{
    return {e, std::generic_category()};
}

// Lets every caller pass a null error pointer while the functions report through the same calls.
void setError(std::error_code* error, std::error_code value)
{
    if (error)
        *error = value;
}

} // namespace

const std::error_category& fileErrorCategory()
{
    // A function-local static: a single category object, built on first use, whose address
    // std::error_code compares by.
    static const FileErrorCategory category;
    return category;
}

std::error_code make_error_code(FileError e)
{
    return {static_cast<int>(e), fileErrorCategory()};
}

std::string describeError(const std::error_code& error)
{
    // A default-constructed code carries no reason, so it is described as unknown rather than by
    // its zero value.
    if (!error)
        return "Unknown error";
    return error.message();
}

bool isSafeBaseName(std::string_view name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    // The length 3 keeps the NUL in the set of rejected characters; a plain string literal would
    // end at it.
    return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

// ---- reading -------------------------------------------------------------------

FileReadStatus readWholeFile(const std::filesystem::path& path, std::string& out, size_t maxBytes,
                             std::error_code* error)
{
    // O_NONBLOCK: opening a named pipe must not wait for a writer; the file type
    // is checked before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int e = errno;
        setError(error, systemError(e));
        // Only a missing file is told apart; a permission error or any other open error reads as
        // CannotOpen.
        return e == ENOENT ? FileReadStatus::NotExist : FileReadStatus::CannotOpen;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        setError(error, systemError(errno));
        ::close(fd);
        return FileReadStatus::CannotOpen;
    }
    // Checked on the open descriptor, so the type tested is the type that gets read. A folder
    // reports EISDIR; a pipe, socket or device reports NotRegularFile.
    if (!S_ISREG(st.st_mode)) {
        setError(error, S_ISDIR(st.st_mode) ? systemError(EISDIR) : make_error_code(FileError::NotRegularFile));
        ::close(fd);
        return FileReadStatus::CannotOpen;
    }
    // A negative size is refused too; the comparison is unsigned, and a size of exactly maxBytes
    // passes.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > maxBytes) {
        setError(error, make_error_code(FileError::TooLarge));
        ::close(fd);
        return FileReadStatus::TooLarge;
    }
    out.clear();
    // Room for one more read, which finds the end of the file without a copy; a
    // file that grows past the bound while it is read is refused as well.
    const size_t expected = static_cast<size_t>(st.st_size);
    out.resize(expected + 1);
    size_t got = 0;
    for (;;) {
        if (got == out.size()) {
            // Example with maxBytes 100 and a 100-byte file: the buffer holds 101, the reads fill
            // 100, the next read returns 0 and the file is accepted. Had the file grown to 101
            // bytes, got would equal the size 101, which is over 100, and the read is refused
            // here.
            if (out.size() > maxBytes) {
                setError(error, make_error_code(FileError::TooLarge));
                ::close(fd);
                out.clear();
                return FileReadStatus::TooLarge;
            }
            // A file that was smaller at fstat grows the buffer by 4096 bytes at a time, never
            // past maxBytes + 1, so the check above trips at the first byte over the bound.
            out.resize(std::min(maxBytes + 1, out.size() + 4096));
        }
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        // A read cut short by a signal is retried rather than reported.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            setError(error, systemError(errno));
            ::close(fd);
            out.clear();
            return FileReadStatus::CannotOpen;
        }
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    // A second guard on the bound before the buffer is trimmed to the bytes actually read.
    if (got > maxBytes) {
        setError(error, make_error_code(FileError::TooLarge));
        out.clear();
        return FileReadStatus::TooLarge;
    }
    out.resize(got);
    return FileReadStatus::Ok;
}

// ---- writing -------------------------------------------------------------------

namespace {

// The file a write to `path` replaces: symbolic links are followed to their end
// (which need not exist yet). Fails with ELOOP on a cycle.
bool resolveTarget(const std::filesystem::path& path, std::filesystem::path& target, std::error_code& error)
{
    target = path;
    // Each hop replaces target with one link's destination; after 40 hops without reaching a
    // non-link the walk ends in ELOOP.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // lstat examines the link itself, so the chain is followed one step at a time.
        if (::lstat(target.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return true; // a new file
            error = systemError(errno);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) {
            if (S_ISREG(st.st_mode))
                return true;
            error = S_ISDIR(st.st_mode) ? systemError(EISDIR) : make_error_code(FileError::NotRegularFile);
            return false;
        }
        char buffer[PATH_MAX];
        // readlink does not terminate its result, so the length n builds the string; one byte of
        // the buffer is left spare.
        const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer - 1);
        if (n < 0) {
            error = systemError(errno);
            return false;
        }
        const std::filesystem::path link(std::string(buffer, static_cast<size_t>(n)));
        // A relative destination is taken from the folder that holds the link.
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    error = systemError(ELOOP);
    return false;
}

// ".<name>.XXXXXX" with six characters of mkostemp's alphabet.
bool isTemporaryOf(std::string_view entry, std::string_view name)
{
    // Example for name "a.qlc" (5 bytes): the entry must be 13 bytes long, made of ".a.qlc."
    // followed by six letters or digits.
    if (entry.size() != name.size() + 8 || entry[0] != '.' || entry.substr(1, name.size()) != name ||
        entry[name.size() + 1] != '.')
        return false;
    for (char c : entry.substr(name.size() + 2)) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum)
            return false;
    }
    return true;
}

// Removes what interrupted writes of `target` left behind: our own regular files
// of the temporary pattern that nobody has touched for a while (a write in
// progress elsewhere keeps its temporary fresh).
void removeStaleTemporaries(const std::filesystem::path& target)
{
    // A target without a folder part is searched for in the current folder.
    const std::string folder = target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    const std::string name = target.filename().string();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const int dfd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        if (!isTemporaryOf(e->d_name, name))
            continue;
        struct stat st {};
        // Skipped: entries that are gone, anything that is not a regular file (links are not
        // followed), files of another user, and files changed less recently than
        // kStaleTemporarySeconds, for example a file 30 seconds old.
        if (::fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || now - st.st_mtime < kStaleTemporarySeconds)
            continue;
        ::unlinkat(dfd, e->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace

bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::error_code* error)
{
    std::error_code failure;
    std::filesystem::path target;
    // An empty path has no file name to build a temporary from, so it fails as a missing file.
    if (path.empty()) {
        setError(error, systemError(ENOENT));
        return false;
    }
    if (!resolveTarget(path, target, failure)) {
        setError(error, failure);
        return false;
    }
    // Runs after resolving, so the folder searched is the real target's folder.
    removeStaleTemporaries(target);

    std::string name(1, '.');
    name += target.filename().string();
    name += ".XXXXXX";
    // Built beside the resolved target, so the final rename stays within one folder and replaces
    // the file a link leads to, not the link.
    std::string tmpl = (target.parent_path() / name).string();
    // mkostemp fills in the six X characters and creates the file exclusively; O_CLOEXEC keeps the
    // descriptor out of child processes.
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, systemError(errno));
        return false;
    }
    // Keeps only the first error; later steps still run their cleanup but do not overwrite the
    // reason.
    auto fail = [&](int e) {
        if (!failure)
            failure = systemError(e);
    };
    size_t done = 0;
    while (!failure && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write that makes no progress counts as a full disk, so the loop cannot spin.
        if (n < 0)
            fail(errno);
        else if (n == 0)
            fail(ENOSPC);
        else
            done += static_cast<size_t>(n);
    }
    // Keep the permissions of the file being replaced; a new file gets 0644.
    struct stat st {};
    // target is already resolved, so stat sees the replaced file itself. The mask 07777 keeps the
    // permission, setuid, setgid and sticky bits and drops the file type.
    const mode_t mode = ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
    if (!failure && ::fchmod(fd, mode) != 0)
        fail(errno);
    // The data is flushed before the rename, so the renamed file is complete on disk.
    if (!failure && ::fdatasync(fd) != 0)
        fail(errno);
    // The descriptor is closed whether or not writing failed; a close error also counts as a
    // failure.
    if (::close(fd) != 0)
        fail(errno);
    // A target that turned into something else meanwhile is still not replaced.
    if (!failure && ::lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        failure = make_error_code(FileError::NotRegularFile);
    // The rename puts the new file in place in one step; until then, readers of target see the old
    // contents.
    if (!failure && ::rename(tmpl.c_str(), target.c_str()) != 0)
        fail(errno);
    if (failure) {
        ::unlink(tmpl.c_str());
        setError(error, failure);
        return false;
    }
    return true;
}

} // namespace ql
