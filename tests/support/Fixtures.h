#pragma once
// Small builders for tests of the windows: a program folder in a temporary
// directory, card files, and a scripted log-in.
#include "app/TSpanishForm.h"
#include "data/CardFile.h"
#include "platform/Random.h"
#include "support/ScriptedDialogs.h"
#include "users/TUserBox.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ql::test {

// A fresh program folder that is the working directory while the object lives.
class ProgramFolder {
public:
    ProgramFolder() : previous_(QDir::currentPath())
    {
        QDir d(dir_.path());
        for (const char* sub : {"CardList", "UserList", "Media", "Text"})
            d.mkpath(QLatin1String(sub));
        QDir::setCurrent(dir_.path());
    }
    ~ProgramFolder() { QDir::setCurrent(previous_); }
    QString path(const QString& rel = {}) const { return rel.isEmpty() ? dir_.path() : dir_.filePath(rel); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

// A program folder, a scripted dialog service and a main window on top of them.
struct FormSession {
    ProgramFolder folder;
    ScriptedDialogs dialogs;
    Study study;
    std::unique_ptr<TSpanishForm> form;

    explicit FormSession(const QStringList& args = {QStringLiteral("Quillory")})
        : form(std::make_unique<TSpanishForm>(study, args))
    {
    }
};

// A card store whose cards are numbered 1.. with keys built for Spanish/English.
inline CardStore makeStore(const std::vector<std::pair<std::string, std::string>>& sides, uint32_t listBits = 1,
                           uint8_t attr = 0)
{
    CardStore st;
    DefaultRandom random(1);
    for (const auto& [s1, s2] : sides) {
        CardRecord c;
        c.CardNo = ++st.LastCardNo;
        setField(c.Side1, s1);
        setField(c.Side2, s2);
        c.ListBits = listBits;
        c.AttrBits = attr;
        st.Cards.push_back(c);
    }
    rebuildSortKeys(st, random);
    return st;
}

inline void writeCards(const QString& path, const std::vector<std::pair<std::string, std::string>>& sides)
{
    CardStore st = makeStore(sides);
    QVERIFY(writeCardFile(path.toStdString(), st));
}

// Queues a log-in as `name` with `password`; the window is accepted when the
// log-in succeeds.
inline void queueLogin(ScriptedDialogs& d, const QString& name, const QString& password = {})
{
    d.windows.enqueue([name, password](QDialog* dialog) {
        auto* box = qobject_cast<TUserBox*>(dialog);
        if (!box)
            return int(QDialog::Rejected);
        const auto items = box->UserList->findItems(name, Qt::MatchExactly);
        if (items.isEmpty())
            return int(QDialog::Rejected);
        box->UserList->setCurrentItem(items.first());
        box->PassWd->setText(password);
        box->btnOk->click();
        return box->result();
    });
}

// Queues a log-in window that is left with Exit.
inline void queueExit(ScriptedDialogs& d)
{
    d.windows.enqueue([](QDialog* dialog) {
        auto* box = qobject_cast<TUserBox*>(dialog);
        box->btnExit->click();
        return box->result();
    });
}

} // namespace ql::test
