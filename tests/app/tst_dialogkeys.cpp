// A key that closes a dialog goes down in the dialog and comes up in the drill
// page behind it. The page must not act on it: Escape closing Card Settings
// does not skip the flash card (nor record a try after Show), Return does not
// check an unfinished UnScramble word, the Alt+C of "&Close" types no ç. Escape
// pressed in the page's own answer box still skips.
#include "drills/TErrorBox.h"
#include "support/KeyboardSession.h"
#include "support/TestMain.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

using namespace ql;
using namespace ql::test;

namespace {

// What a key coming up in the page could change.
struct PageState {
    int card = -1;
    QString typed;
    Counters counters;
    std::vector<std::array<uint32_t, 11>> histories;
    int beeps = 0;

    bool operator==(const PageState& o) const
    {
        return card == o.card && typed == o.typed && counters.questions == o.counters.questions &&
               counters.correct == o.counters.correct && counters.hints == o.counters.hints &&
               counters.missed == o.counters.missed && counters.shown == o.counters.shown &&
               histories == o.histories && beeps == o.beeps;
    }
};

QString describe(const PageState& s)
{
    return QStringLiteral("card %1, typed \"%2\", beeps %3").arg(s.card).arg(s.typed).arg(s.beeps);
}

struct Session : KeyboardSession {
    int beeps = 0;
    Session()
    {
        form->Un->beeper = [this](int, int) { ++beeps; };
    }

    // Prepares the page the way a learner leaves it before opening a dialog: a
    // card on screen with help taken (so that leaving it would record a try)
    // and something typed. Returns the control that has the focus.
    QWidget* prepare(int index)
    {
        page(index);
        if (index == PageFC) {
            form->Flash->btnFCShow->click(); // the card now counts as not correct when left
            form->Flash->FCSide2->setText(QStringLiteral("hab"));
            focus(form->Flash->FCSide2);
            return form->Flash->FCSide2;
        }
        if (index == PageCJ) {
            form->Conj->btnConjShow->click();
            form->Conj->answerBox(0)->setText(QStringLiteral("hab"));
            focus(form->Conj->answerBox(0));
            return form->Conj->answerBox(0);
        }
        // UnScramble: the first letter typed, the rest to come.
        const UnScramble& w = form->Un->word();
        const unsigned char first = w.solution[size_t(w.cursor())];
        focus(cursorTile());
        QTest::keyClick(cursorTile(), Qt::Key(Qt::Key_A + (first - 'a')));
        focus(cursorTile());
        return cursorTile();
    }

    PageState state(int index) const
    {
        PageState s;
        if (index == PageFC) {
            s.card = form->Flash->current();
            s.typed = form->Flash->FCSide2->text();
        } else if (index == PageCJ) {
            s.card = form->Conj->current();
            for (int row = 0; row < 9; ++row)
                s.typed += form->Conj->answerBox(row)->text() + QLatin1Char('|');
        } else {
            s.card = form->Un->current();
            for (QLineEdit* t : form->Un->answerTiles)
                if (t->isVisible())
                    s.typed += t->text();
        }
        s.counters = study.counters;
        for (const CardRecord& c : study.store.Cards)
            s.histories.push_back(c.History);
        s.beeps = beeps;
        return s;
    }
};

// The keys that close a dialog.
enum CloseKey { Escape, Return, AltC };

// Presses `key` in the shown dialog `d` (the key goes down there) and waits until
// the dialog has closed.
bool closeWith(QDialog* d, int key)
{
    d->activateWindow();
    if (!QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }))
        return false;
    QWidget* target = d->focusWidget() ? d->focusWidget() : d;
    switch (key) {
    case Escape: QTest::keyPress(target, Qt::Key_Escape); break;
    case Return: QTest::keyPress(target, Qt::Key_Return); break;
    default: QTest::keyPress(target, Qt::Key_C, Qt::AltModifier); break;
    }
    return QTest::qWaitFor([d] { return !d->isVisible(); });
}

// Lets the key come up where the focus is after the dialog has gone: the page.
void release(QWidget* control, int key)
{
    switch (key) {
    case Escape: QTest::keyRelease(control, Qt::Key_Escape); break;
    case Return: QTest::keyRelease(control, Qt::Key_Return); break;
    default: QTest::keyRelease(control, Qt::Key_C, Qt::AltModifier); break;
    }
}

} // namespace

class TestDialogKeys : public QObject {
    Q_OBJECT
private slots:
    void keyClosingADialogLeavesThePage_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("key");
        const QList<QPair<const char*, const char*>> dialogs = {
            {"Card Settings, Known", "mnuKnown"},   {"Card Settings, Conjugation", "mnuConjugation"},
            {"Languages", "mnuSetLanguage"},        {"Sounds", "mnuSounds"},
            {"Assistant options", "mnuAgentOptions"}, {"Folders", "mnuFolders"},
            {"About", "mnuAbout"},
        };
        const QList<QPair<const char*, int>> pages = {
            {"Flash Cards", PageFC}, {"Conjugation", PageCJ}, {"UnScramble", PageUn}};
        for (const auto& [pageName, page] : pages) {
            for (const auto& [dialog, action] : dialogs)
                QTest::addRow("Escape, %s, %s", dialog, pageName) << QString::fromLatin1(action) << page << int(Escape);
            QTest::addRow("Return, Card Settings, %s", pageName) << QStringLiteral("mnuKnown") << page << int(Return);
            QTest::addRow("Alt+C, Card Settings, %s", pageName) << QStringLiteral("mnuKnown") << page << int(AltC);
        }
    }
    void keyClosingADialogLeavesThePage()
    {
        QFETCH(QString, action);
        QFETCH(int, page);
        QFETCH(int, key);
        Session s;
        QWidget* control = s.prepare(page);
        const PageState before = s.state(page);
        QVERIFY(before.card >= 0);

        bool closed = false;
        s.dialogs.windows.enqueue([&closed, key](QDialog* d) {
            closed = closeWith(d, key);
            return d->result();
        });
        if (action == QLatin1String("mnuAgentOptions"))
            s.form->mnuAgentOptionsClick(); // also without a speech server
        else
            s.form->findChild<QAction*>(action)->trigger();
        QVERIFY(closed);
        // Escape leaves the page alone; closing Card Settings with Close may
        // give UnScramble a new word, as rebuilding the card lists does.
        const PageState afterDialog = s.state(page);
        if (key == Escape)
            QVERIFY2(afterDialog == before, qPrintable(describe(afterDialog) + QStringLiteral(" / ") + describe(before)));

        // The key comes up in the page.
        release(control, key);
        const PageState after = s.state(page);
        QVERIFY2(after == afterDialog, qPrintable(describe(after) + QStringLiteral(" / ") + describe(afterDialog)));
    }

    // Escape in Corrections skips the card once: the page does not skip the
    // next card as well when the key comes up.
    void escapeInCorrectionsSkipsOnce_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Flash Cards") << int(PageFC);
        QTest::newRow("Conjugation") << int(PageCJ);
    }
    void escapeInCorrectionsSkipsOnce()
    {
        QFETCH(int, page);
        Session s;
        s.page(page);
        QLineEdit* box = page == PageFC ? s.form->Flash->FCSide2 : s.form->Conj->answerBox(0);
        box->setText(QStringLiteral("xyz"));
        KeyboardSession::focus(box);
        const int first = s.state(page).card;
        int result = -1;
        s.dialogs.windows.enqueue([&result](QDialog* d) {
            closeWith(d, Escape);
            result = d->result();
            return result;
        });
        (page == PageFC ? s.form->Flash->btnCheckFC : s.form->Conj->btnConjCheck)->click();
        QCOMPARE(s.dialogs.windowsShown.last(), s.form->ErrorBox->objectName());
        QCOMPARE(result, int(TErrorBox::Skip));
        const PageState skipped = s.state(page);
        QVERIFY(skipped.card != first);
        const int slot = page == PageFC ? s.form->Flash->slot() : s.form->Conj->slot();
        QCOMPARE(s.study.counters.questions[size_t(slot)], 1); // the wrong answer, once
        QCOMPARE(s.study.counters.correct[size_t(slot)], 0);

        release(box, Escape);
        QVERIFY(s.state(page) == skipped);
    }

    // Escape pressed and let go in the page's own answer box takes a new card.
    void escapeInTheAnswerBoxStillSkips_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("Flash Cards") << int(PageFC);
        QTest::newRow("Conjugation") << int(PageCJ);
        QTest::newRow("UnScramble") << int(PageUn);
    }
    void escapeInTheAnswerBoxStillSkips()
    {
        QFETCH(int, page);
        Session s;
        QWidget* control = s.prepare(page);
        const PageState before = s.state(page);
        QTest::keyClick(control, Qt::Key_Escape);
        QVERIFY(s.state(page).card != before.card);
    }
};

QL_GUI_TEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
