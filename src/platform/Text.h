#pragma once
// Conversion of the program's code page 1252 texts at the window edge.
#include <QString>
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

} // namespace ql
