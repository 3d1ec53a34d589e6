/*
 * Converts between code page 1252 bytes and QString through UTF-8, and builds the texts shown for
 * paths and failed saves.
 */
#include "platform/Text.h"

#include "platform/Cp1252.h"
#include "platform/FileIO.h"

namespace ql {

QString fromCp(std::string_view bytes)
{
    const std::string utf8 = cp1252ToUtf8(bytes);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toCp(const QString& text)
{
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // Each UTF-16 unit is converted on its own. A character outside the basic plane arrives as two
    // surrogate halves, so it becomes two '?'.
    for (const QChar ch : text) {
        const QByteArray one = QString(ch).toUtf8();
        std::string b;
        if (ch.isSurrogate() || !utf8ToCp1252(std::string_view(one.constData(), static_cast<size_t>(one.size())), b))
            out.push_back('?');
        else
            out += b;
    }
    return out;
}

QString pathText(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

QString saveFailure(const QString& heading, const QString& what, const QString& path, const std::error_code& error)
{
    // The error description ends the message, followed by the format's final period.
    return QStringLiteral("%1\n\nThe %2 could not be written to:\n%3\n\n%4.")
        .arg(heading, what, path, QString::fromStdString(describeError(error)));
}

} // namespace ql
