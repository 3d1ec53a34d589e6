/*
 * Implements ConjMessages by appending each shown text, caption and icon to the public list shown,
 * in call order, as QStrings a test can read back.
 */
#pragma once
// Records the messages the conjugation engines show.
#include "conjugation/Conjugate.h"
#include "platform/Cp1252.h"

#include <QList>
#include <QString>

namespace ql::test {

class ConjRecorder final : public ConjMessages {
public:
    struct Shown {
        QString text;
        QString caption;
        ConjIcon icon;
    };
    void show(std::string_view text, std::string_view caption, ConjIcon icon) override
    {
        // QString::fromStdString reads UTF-8, so both strings go through cp1252ToUtf8 first.
        shown.append({QString::fromStdString(cp1252ToUtf8(text)), QString::fromStdString(cp1252ToUtf8(caption)), icon});
    }
    QList<Shown> shown;
};

} // namespace ql::test
