#pragma once
// Whole-file reads and crash-safe whole-file writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ql {

enum class FileReadStatus { Ok, NotExist, CannotOpen };

// Reads a whole file into `out`.
FileReadStatus readWholeFile(const std::filesystem::path& path, std::string& out);

// Writes `bytes` to a new temporary file beside `path`, flushes it to disk and
// renames it over `path`. On any failure the temporary file is removed and the
// old file stays as it was.
bool writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

} // namespace ql
