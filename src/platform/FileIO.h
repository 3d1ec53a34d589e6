#pragma once
// Whole-file reads and crash-safe whole-file writes.
//
// Every file the program reads or writes goes through these: a read takes only a
// regular file, never blocks on opening (a named pipe or a device is refused, not
// waited on) and stops at a size bound; a write goes to a temporary file that
// replaces the target only once it is complete, and never replaces anything that
// is not a regular file.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace ql {

// Reasons of our own beside the system's errno values.
enum class FileError {
    NotRegularFile = 1, // a folder, device, pipe or socket where a file was wanted
    TooLarge,           // larger than any file of its kind
};
const std::error_category& fileErrorCategory();
std::error_code make_error_code(FileError e);

enum class FileReadStatus { Ok, NotExist, CannotOpen, TooLarge };

// Reads a whole regular file of at most `maxBytes` into `out`. When `error` is
// given it receives the reason of a failure (an errno value or a FileError).
inline constexpr size_t kDefaultReadLimit = size_t{64} << 20;
FileReadStatus readWholeFile(const std::filesystem::path& path, std::string& out,
                             size_t maxBytes = kDefaultReadLimit, std::error_code* error = nullptr);

// Writes `bytes` to a new temporary file beside the target, flushes it to disk and
// renames it over the target. The target is `path`, or the file a symbolic link at
// `path` leads to (the link stays). A target that exists and is not a regular file
// is refused. On any failure the temporary file is removed, the old file stays as
// it was, and `error` (when given) receives the reason. Temporary files that an
// earlier, interrupted write of the same target left behind are removed.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::error_code* error = nullptr);

// Temporaries of an interrupted write older than this are removed by the next write.
inline constexpr int kStaleTemporarySeconds = 60;

// "Permission denied", "No space left on device", "Not a regular file", ...
std::string describeError(const std::error_code& error);

// A file name that is safe to put inside a data folder: not empty, not "." or "..",
// no path separator, no NUL. Names read from files (card, statistics, character and
// sound names) must pass before they become paths.
bool isSafeBaseName(std::string_view name);

} // namespace ql

template <>
struct std::is_error_code_enum<ql::FileError> : std::true_type {};
