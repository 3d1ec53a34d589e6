#pragma once
// Conversion of the program's code page 1252 texts at the window edge.
#include <QString>
#include <filesystem>
#include <system_error>
#include <string>
#include <string_view>

namespace ql {

QString fromCp(std::string_view bytes);
// Characters the code page cannot hold become '?'.
std::string toCp(const QString& text);

template <size_t N>
inline QString fromField(const char (&field)[N])
{
    return fromCp(std::string_view(field, strnlen(field, N)));
}

// A path as the user reads it.
QString pathText(const std::filesystem::path& path);

// "<what> could not be written to:\n<path>\n\n<reason>." after a heading line: what
// a failed save tells the user, so that they can free space or fix rights and save
// again.
QString saveFailure(const QString& heading, const QString& what, const QString& path, const std::error_code& error);

} // namespace ql
