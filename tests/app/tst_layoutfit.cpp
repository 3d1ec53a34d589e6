// What a learner sees at the program's default size: side names that agree
// with the side that will be asked, every text of every page and window in
// full, tool bar buttons on the bar, windows within a 1280 x 800 screen.
#include "app/TSpanishForm.h"
#include "drills/ConjugationPage.h"
#include "drills/FlashCardsPage.h"
#include "drills/PopUpPage.h"
#include "drills/TErrorBox.h"
#include "drills/TPopUpBox.h"
#include "drills/UnScramblePage.h"
#include "lists/TListMaker.h"
#include "platform/Audio.h"
#include "puzzles/PuzzlesPage.h"
#include "puzzles/TCrissCrossBox.h"
#include "puzzles/TMatchBox.h"
#include "support/FitChecks.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "support/TimeScale.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QMenu>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolBar>
#include <functional>

using namespace ql;
using namespace ql::test;

namespace {

QString lang(int code) { return QString::fromLatin1(langName(code).data()); }

// Enough cards for every puzzle size on the start page, some of them verbs.
CardStore manyCards(int side1Lang, int side2Lang)
{
    // The four real words come first so that indices 0 to 2 are the Spanish verbs flagged below.
    // The loop then appends 40 numbered pairs, giving 44 cards in all.
    std::vector<std::pair<std::string, std::string>> sides = {
        {"hablar", "to speak"}, {"comer", "to eat"}, {"vivir", "to live"}, {"el libro", "the book"}};
    for (int i = 0; i < 40; ++i)
        sides.emplace_back("palabra " + std::to_string(i), "word " + std::to_string(i));
    CardStore st = makeStore(sides);
    // Marks indices 0, 1 and 2 (hablar, comer, vivir) as verbs. giveFile with verbsOnly cuts the
    // store back to exactly these three, so every card left is a verb.
    for (size_t i = 0; i < 3; ++i)
        st.Cards[i].AttrBits |= AttrVerb;
    // The languages set here go into the written file. sideNamesFollowTheAskedSide uses French and
    // German so that side names from a file can be told apart from the Spanish and English seen
    // with no file.
    st.Side1Lang = side1Lang;
    st.Side2Lang = side2Lang;
    return st;
}

// The status panels of a window with the widest texts they show: counters in
// the thousands, a hundred per cent.
void widestCounters(QWidget* window)
{
    // Each pair is a panel-text prefix and the widest text that kind of panel shows. A panel whose
    // text starts with the prefix is replaced, so "Correct: 3" becomes "Correct: 9999".
    const std::pair<const char*, const char*> widest[] = {
        {"Questions:", "Questions: 9999"}, {"Letters:", "Letters: 9999"}, {"Correct:", "Correct: 9999"},
        {"PerCent:", "PerCent: 100.0"},    {"Cards:", "Cards: 10000"},     {"Know:", "Know: 10000"}};
    // Only labels named StatusPanel1 to StatusPanel9 match the pattern. StatusPanel0, which holds
    // hints, is left to hintProblems.
    for (QLabel* panel : window->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^StatusPanel[1-9]$")))) {
        // The text is captured once, so the percentage test below looks at what the panel showed
        // before any replacement in the prefix loop.
        const QString text = panel->text();
        for (const auto& [start, wide] : widest)
            if (text.startsWith(QLatin1String(start)))
                panel->setText(QLatin1String(wide));
        // A percentage panel is found by its trailing '%', whatever its prefix, and gets the
        // widest value, 100.0%.
        if (text.endsWith(QLatin1Char('%')))
            panel->setText(QStringLiteral("100.0%"));
    }
}

// Every hint of a window's buttons and menu items in its first status panel.
QStringList hintProblems(QWidget* window)
{
    // A window without a StatusPanel0 returns an empty list and so passes.
    QStringList problems;
    QLabel* panel = window->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
    if (!panel)
        return problems;
    // Hints are gathered from every action and from every widget that is not itself a window. The
    // same text can appear twice, which only repeats a check.
    QStringList tips;
    for (const QAction* a : window->findChildren<QAction*>())
        if (!a->statusTip().isEmpty())
            tips << a->statusTip();
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (!w->statusTip().isEmpty() && !w->isWindow())
            tips << w->statusTip();
    // Each hint is placed in the panel in turn, and checkLabel appends whatever does not fit. The
    // earlier text is put back afterwards so later checks see the window unchanged.
    const QString before = panel->text();
    for (const QString& tip : tips) {
        panel->setText(tip);
        checkLabel(panel, problems);
    }
    panel->setText(before);
    return problems;
}

// Each test builds one Session. Its constructor silences audio and calls scaleTime(0.01) before
// anything is shown or started.
struct Session : FormSession {
    Session()
    {
        Audio::setSilent(true);
        scaleTime(0.01);
    }
    // Builds the path of a card list named base, with a .qlc extension, under the session folder's
    // CardList directory. giveFile always uses "Words".
    QString cardFile(const QString& base) const { return folder.path(QStringLiteral("CardList/%1.qlc").arg(base)); }

    // Writes a card file and makes it the Administrator's most recent one.
    void giveFile(int side1Lang, int side2Lang, bool verbsOnly = false)
    {
        // The store holds either all 44 cards or, with verbsOnly, only the first three, all of
        // which are verbs.
        CardStore st = manyCards(side1Lang, side2Lang);
        if (verbsOnly)
            st.Cards.resize(3);
        // A failing QVERIFY inside this helper records the failure and returns from giveFile only.
        // The calling test keeps running after it.
        QVERIFY(writeCardFile(cardFile(QStringLiteral("Words")).toStdString(), st));
        // In every language's list, recent slot 0 becomes "Words" and every other slot is cleared.
        // Whichever language the log-in uses, its only recent file is this one.
        editAdministrator([](AccountRecord& rec, DrillSettings&) {
            for (int l = 0; l < kLangCount; ++l)
                for (int i = 0; i < kRecentFiles; ++i)
                    setField(rec.Recent[l][i], i == 0 ? "Words" : "");
        });
    }
    void noFile()
    {
        // Clears every recent slot in every language, so the log-in finds no file. Tests then
        // expect an empty store.
        editAdministrator([](AccountRecord& rec, DrillSettings&) {
            for (int l = 0; l < kLangCount; ++l)
                for (int i = 0; i < kRecentFiles; ++i)
                    setField(rec.Recent[l][i], "");
        });
    }
    // Changes the Administrator's account record before the log-in.
    void editAdministrator(const std::function<void(AccountRecord&, DrillSettings&)>& change)
    {
        // Record 1 is read, its packed settings are unpacked, and both are handed to change. The
        // settings are packed back before the write, otherwise a change to DrillSettings would be
        // lost. This must run before start(), which logs in and reads the account.
        AccountFile& f = study.Accounts;
        f.open(study.ProgramFolder / "UserList" / "UserList.USR");
        AccountRecord rec;
        QVERIFY(f.read(1, rec));
        DrillSettings s = unpackSettings(rec);
        change(rec, s);
        packSettings(s, rec);
        QVERIFY(f.write(1, rec));
    }
    // The Administrator choice is queued before FormActivate shows the log-in window, so that
    // window has an answer waiting. The method returns whether the form then reports itself
    // started.
    bool start()
    {
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->show();
        form->FormActivate();
        return form->started();
    }
    // Runs `open`, which shows one of the program's modal windows, and returns
    // what does not fit in that window; `seen` names the windows shown.
    QStringList problemsOf(const std::function<void()>& open, QStringList* seen = nullptr)
    {
        QStringList problems;
        // The handler is queued before open() runs, so the next window the dialog helper shows is
        // handed to it. It records the window's name, widens its counters, and gathers fit, hint
        // and off-screen problems. It then rejects the window so that open() can return.
        dialogs.windows.enqueue([&problems, seen](QDialog* d) {
            if (seen)
                *seen << d->objectName();
            widestCounters(d);
            problems << fitProblems(d) << hintProblems(d);
            const QString screen = offScreen(d);
            if (!screen.isEmpty())
                problems << screen;
            return int(QDialog::Rejected);
        });
        open();
        return problems;
    }
    // Looks up a main-form action by object name and returns null when there is none. Callers that
    // trigger the result assume it exists.
    QAction* action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
};

// The main window's status bar with the widest texts its panels show.
void fillStatusBar(Session& s, int page)
{
    // The page is switched first so that the status update below works for the page under test.
    s.form->PageControl1->setCurrentIndex(page);
    Counters& c = s.study.counters;
    // Every question and correct slot is set to 999, giving the counters three digits before the
    // status is rebuilt. widestCounters later widens the shown panels further, to 9999.
    for (size_t slot = 0; slot < c.questions.size(); ++slot) {
        c.questions[slot] = 999;
        c.correct[slot] = 999;
    }
    // Pages numbered from PageUn upward take the drill status update. Lower pages, such as PageWS
    // in this file's tables, take the puzzle status with 999 and 999 and the name Criss Cross.
    if (page >= PageUn)
        s.form->UpdateStatus(false);
    else
        s.form->UpdatePuzzleStatus(999, 999, QStringLiteral("Criss Cross"));
}

// Puts one problem per line, for the QVERIFY2 failure message.
QString joined(const QStringList& problems) { return problems.join(QLatin1Char('\n')); }


} // namespace

// Each test slot builds its own Session, so account edits and card files written for one row never
// reach another.
class TestLayoutFit : public QObject {
    Q_OBJECT
private slots:
    // ---------------------------------------------------------------- side names

    void sideNamesFollowTheAskedSide_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("withFile");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("fromAccount");
        // Five pages, two file states, two sides and two sources give 40 rows.
        const std::pair<const char*, int> pages[] = {{"puzzles", PageWS}, {"unscramble", PageUn}, {"popup", PageGR},
                                                     {"flash cards", PageFC}, {"conjugation", PageCJ}};
        for (const auto& [name, page] : pages)
            for (bool file : {false, true})
                for (int side : {0, 1})
                    for (bool account : {true, false})
                        QTest::addRow("%s, %s, side %d first, %s", name, file ? "French/German file" : "no file",
                                      side + 1, account ? "from the account" : "chosen on the page")
                            << page << file << side << account;
    }
    void sideNamesFollowTheAskedSide()
    {
        QFETCH(int, page);
        QFETCH(bool, withFile);
        QFETCH(int, side);
        QFETCH(bool, fromAccount);
        Session s;
        if (withFile)
            s.giveFile(French, German);
        else
            s.noFile();
        // The account asks the other side first; the page then changes it.
        const int stored = fromAccount ? side : 1 - side;
        s.editAdministrator([stored](AccountRecord&, DrillSettings& d) {
            // All six side settings take the same value, so every page starts from it whichever
            // page the row checks.
            d.cbWSSide = d.cbCCSide = d.cbUnSide = d.cbUpSide = d.cbFcSide = d.cbVbSide = stored;
        });
        QVERIFY(s.start());
        // Confirms that the file setup took effect: there are cards only when a file was given.
        QCOMPARE(s.study.store.cardCount() > 0, withFile);
        s.form->PageControl1->setCurrentIndex(page);
        TSpanishForm& f = *s.form;
        // The puzzles page has two side boxes, one for word search and one for criss cross. Each
        // other page has one box.
        const std::vector<QComboBox*> boxes = page == PageWS   ? std::vector<QComboBox*>{f.Puzzles->cbWSSide, f.Puzzles->cbCCSide}
                                              : page == PageUn ? std::vector<QComboBox*>{f.Un->cbUnSide}
                                              : page == PageGR ? std::vector<QComboBox*>{f.PopUp->cbUpSide}
                                              : page == PageFC ? std::vector<QComboBox*>{f.Flash->cbFcSide}
                                                               : std::vector<QComboBox*>{f.Conj->cbVbSide};
        if (!fromAccount)
            for (QComboBox* box : boxes)
                box->setCurrentIndex(side);

        // With no file the sides are named Spanish and English; with the file they are French and
        // German. For example, with the file and side 1, first is German and other is French.
        const int side1 = withFile ? French : Spanish, side2 = withFile ? German : English;
        const QString first = lang(side == 0 ? side1 : side2), other = lang(side == 0 ? side2 : side1);
        for (QComboBox* box : boxes) {
            // Item 0 always names side 1 and item 1 names side 2. Only the current index follows
            // the asked side.
            QCOMPARE(box->currentIndex(), side);
            QCOMPARE(box->itemText(0), lang(side1));
            QCOMPARE(box->itemText(1), lang(side2));
            QCOMPARE(box->currentText(), first);
        }
        const QString speakFirst = QStringLiteral("Speak %1").arg(first), speakOther = QStringLiteral("Speak %1").arg(other);
        // The menu items whose names end in Eng or Spn are checked against the asked side and the
        // other side, not against the languages their names suggest. The puzzles page has nothing
        // more to check and falls to default.
        switch (page) {
        case PageUn:
            QCOMPARE(f.Un->mnuUnSpkEng->text(), speakFirst);
            QCOMPARE(f.Un->mnuUnSpkSpn->text(), speakOther);
            break;
        case PageGR:
            // The pop-up window is only started when cards exist. The second btnUpStartClick pairs
            // with the first, in the same way as the PopUpBox row of everyWindowFits.
            if (withFile) {
                f.PopUp->btnUpStartClick();
                QCOMPARE(f.PopUp->PopUpBox->labUpSide1->text(), first);
                QCOMPARE(f.PopUp->PopUpBox->labUpSide2->text(), other);
                f.PopUp->btnUpStartClick();
            }
            break;
        case PageFC:
            QCOMPARE(f.Flash->LabFCSide1->text(), first);
            QCOMPARE(f.Flash->LabFCSide2->text(), other);
            QCOMPARE(f.Flash->mnuFCSpkEng->text(), speakFirst);
            QCOMPARE(f.Flash->mnuFCSpkSpn->text(), speakOther);
            break;
        case PageCJ:
            QCOMPARE(f.Conj->labVbSpn->text(), first);
            QCOMPARE(f.Conj->labVbEng->text(), other);
            QCOMPARE(f.Conj->mnuVbSpkSpn->text(), speakFirst);
            QCOMPARE(f.Conj->mnuVbSpkEng->text(), speakOther);
            break;
        default: break;
        }
    }

    // ---------------------------------------------------------------- the main window

    void everyPageFitsTheDefaultSize_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("withFile");
        const std::pair<const char*, int> pages[] = {{"puzzles", PageWS}, {"unscramble", PageUn}, {"popup", PageGR},
                                                     {"flash cards", PageFC}, {"conjugation", PageCJ}};
        // Five pages, with and without a file, give ten rows.
        for (const auto& [name, page] : pages)
            for (bool file : {false, true})
                QTest::addRow("%s, %s", name, file ? "with a file" : "no file") << page << file;
    }
    void everyPageFitsTheDefaultSize()
    {
        QFETCH(int, page);
        QFETCH(bool, withFile);
        Session s;
        if (withFile)
            s.giveFile(Spanish, English);
        else
            s.noFile();
        QVERIFY(s.start());
        // fillStatusBar switches the page and raises the counters. widestCounters then widens
        // every panel, so fitProblems measures the widest status texts.
        fillStatusBar(s, page);
        QCOMPARE(s.form->PageControl1->currentIndex(), page);
        widestCounters(s.form.get());
        const QStringList problems = fitProblems(s.form.get());
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
        // offScreen returns an empty string when the window lies within the screen it checks, and
        // otherwise a description used as the failure message.
        const QString screen = offScreen(s.form.get());
        QVERIFY2(screen.isEmpty(), qPrintable(screen));
    }

    void statusPanelsShowEveryHint()
    {
        Session s;
        s.giveFile(Spanish, English);
        QVERIFY(s.start());
        QLabel* hints = s.form->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
        QVERIFY(hints);
        QStringList tips;
        for (const QAction* a : s.form->findChildren<QAction*>())
            if (!a->statusTip().isEmpty())
                tips << a->statusTip();
        // Hints are gathered in the same way as in hintProblems: from actions, and from widgets
        // that are not windows.
        for (const QWidget* w : s.form->findChildren<QWidget*>())
            if (!w->statusTip().isEmpty() && !w->isWindow())
                tips << w->statusTip();
        // More than ten hints must be found, so a form whose hints are missing cannot pass through
        // an empty loop.
        QVERIFY(tips.size() > 10);
        for (const QString& tip : tips) {
            // Each hint is delivered as a status tip event to the main form. StatusPanel0 must
            // then show exactly that text and fit it.
            QStatusTipEvent e(tip);
            QCoreApplication::sendEvent(s.form.get(), &e);
            QCOMPARE(hints->text(), tip);
            QStringList problems;
            checkLabel(hints, problems);
            QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
        }
    }

    void toolBarShowsEveryButton_data()
    {
        QTest::addColumn<int>("page");
        // One row for the flash cards page, where mnuPopUp is expected to be visible, and one for
        // the puzzles page, where it is not.
        QTest::newRow("flash cards, with the Menu button") << int(PageFC);
        QTest::newRow("puzzles, without it") << int(PageWS);
    }
    void toolBarShowsEveryButton()
    {
        QFETCH(int, page);
        Session s;
        s.noFile();
        QVERIFY(s.start());
        s.form->PageControl1->setCurrentIndex(page);
        QToolBar* bar = s.form->findChild<QToolBar*>(QStringLiteral("ToolBar"));
        QVERIFY(bar);
        QStringList problems;
        checkToolBar(bar, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
        // Finds the tool button whose default action is the given action. It returns null when no
        // button on the bar carries it.
        auto buttonOf = [bar](QAction* action) -> QToolButton* {
            for (QToolButton* b : bar->findChildren<QToolButton*>())
                if (b->defaultAction() == action)
                    return b;
            return nullptr;
        };
        QToolButton* exit = buttonOf(s.action("mnuExit"));
        QVERIFY(exit);
        QVERIFY(exit->isVisible());
        // The Exit button must be visible and lie wholly inside the bar's rectangle, not merely
        // exist.
        QVERIFY(bar->rect().contains(exit->geometry()));
        QCOMPARE(s.action("mnuPopUp")->isVisible(), page == PageFC);
    }

    // A collapsed main window stays behind the log-in window instead of showing
    // half its pages beside it.
    void logInWindowCoversTheMainWindow()
    {
        Session s;
        s.noFile();
        QRect login, main;
        // Both frames are read while the log-in window is up, before any log-in result. Rejecting
        // it ends FormActivate without a log-in, which is why this test never calls start().
        s.dialogs.windows.enqueue([&](QDialog* d) {
            login = d->frameGeometry();
            main = s.form->frameGeometry();
            return int(QDialog::Rejected);
        });
        s.form->show();
        s.form->FormActivate();
        // A valid rectangle shows that the handler ran, meaning a log-in window was actually
        // shown.
        QVERIFY(login.isValid());
        QVERIFY2(login.contains(main), qPrintable(QStringLiteral("log-in %1,%2 %3x%4, main window %5,%6 %7x%8")
                                                      .arg(login.x()).arg(login.y()).arg(login.width()).arg(login.height())
                                                      .arg(main.x()).arg(main.y()).arg(main.width()).arg(main.height())));
    }

    // The frames beside a short UnScramble word are whole boxes that keep
    // clear of the word's tiles.
    void unScrambleFramesKeepClearOfTheTiles()
    {
        Session s;
        s.giveFile(Spanish, English);
        QVERIFY(s.start());
        TSpanishForm& f = *s.form;
        f.PageControl1->setCurrentIndex(PageUn);
        QFrame* left = f.Un->findChild<QFrame*>(QStringLiteral("LfPanel"));
        QFrame* right = f.Un->findChild<QFrame*>(QStringLiteral("RtPanel"));
        QVERIFY(left && right);
        int framed = 0;
        // Up to 20 words are shown by pressing Skip. The frames are checked only for the words
        // where LfPanel is visible, and at least one such word must occur.
        for (int word = 0; word < 20; ++word) {
            if (left->isVisibleTo(&f)) {
                ++framed;
                QCOMPARE(left->frameShape(), QFrame::Box);
                QCOMPARE(right->frameShape(), QFrame::Box);
                // Both frames must lie inside their parent's area, with the left frame ending
                // before the right one begins.
                const QRect area = left->parentWidget()->rect();
                QVERIFY(area.contains(left->geometry()));
                QVERIFY(area.contains(right->geometry()));
                QVERIFY(left->geometry().right() < right->geometry().left());
                // Every visible text box under the same parent counts as a tile. A tile must
                // overlap neither frame and must lie strictly between the left frame's top and
                // bottom.
                for (QLineEdit* tile : left->parentWidget()->findChildren<QLineEdit*>()) {
                    if (!tile->isVisibleTo(&f))
                        continue;
                    QVERIFY2(!left->geometry().intersects(tile->geometry()), qPrintable(tile->objectName()));
                    QVERIFY2(!right->geometry().intersects(tile->geometry()), qPrintable(tile->objectName()));
                    QVERIFY(tile->geometry().top() > left->geometry().top());
                    QVERIFY(tile->geometry().bottom() < left->geometry().bottom());
                }
            }
            f.Un->btnUnSkip->click();
        }
        QVERIFY(framed > 0);
    }

    // ---------------------------------------------------------------- the other windows

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("window");
        // There are 19 rows. Row names whose first word differs from the window's object name set
        // expected below.
        for (const char* w : {"UserBox", "AboutBox", "FolderBox", "LangBox", "SoundsBox", "AgentBox", "SetBox known",
                              "SetBox conjugations", "Corrections flash card", "Corrections conjugation", "Word Search",
                              "Criss Cross", "Matching", "PopUpBox", "ReptBox", "ListMaker source pages",
                              "ListMaker editor", "ListMaker lists", "GrpNameBox"})
            QTest::newRow(w) << QString::fromLatin1(w);
    }
    void everyWindowFits()
    {
        QFETCH(QString, window);
        Session s;
        s.giveFile(Spanish, English);
        QStringList problems;
        QStringList seen;
        // UserBox is the log-in window itself, so it is opened by show and FormActivate in place
        // of start(). It must be the only window seen.
        if (window == QLatin1String("UserBox")) {
            problems = s.problemsOf([&] { s.form->show(); s.form->FormActivate(); }, &seen);
            QCOMPARE(seen, QStringList{QStringLiteral("UserBox")});
            QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
            return;
        }
        QVERIFY(s.start());
        TSpanishForm& f = *s.form;
        // The expected object name is the first word of the row name. For example, "SetBox known"
        // gives SetBox and "ListMaker editor" gives ListMaker.
        QString expected = window.section(QLatin1Char(' '), 0, 0);
        std::function<void()> open;
        if (window == QLatin1String("AboutBox"))
            open = [&] { f.mnuAboutClick(); };
        else if (window == QLatin1String("FolderBox"))
            open = [&] { f.mnuFoldersClick(); };
        else if (window == QLatin1String("LangBox"))
            open = [&] { f.mnuSetLanguage(); };
        else if (window == QLatin1String("SoundsBox"))
            open = [&] { s.action("mnuSounds")->trigger(); };
        else if (window == QLatin1String("AgentBox"))
            open = [&] { f.mnuAgentOptionsClick(); };
        else if (window == QLatin1String("ReptBox"))
            open = [&] { s.action("mnuReport")->trigger(); };
        else if (window == QLatin1String("ListMaker source pages"))
            open = [&] { s.action("mnuListMaker")->trigger(); };
        else if (window == QLatin1String("ListMaker editor"))
            open = [&] { s.action("mnuModifyCard")->trigger(); };
        else if (window == QLatin1String("ListMaker lists")) {
            // The Lists page and the Single List page, each with a combo box.
            s.dialogs.windows.enqueue([&](QDialog* d) {
                // For this row the handler turns TListMaker's two tab controls to the lists pages
                // before measuring. Only fitProblems runs here, without hint or off-screen checks.
                seen << d->objectName();
                if (auto* v = qobject_cast<TListMaker*>(d)) {
                    v->PageControl1->setCurrentIndex(kPageLists);
                    v->PageControl2->setCurrentIndex(kPageSingleList);
                }
                problems << fitProblems(d);
                return int(QDialog::Rejected);
            });
            s.action("mnuListMaker")->trigger();
            QCOMPARE(seen, QStringList{expected});
            QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
            return;
        } else if (window == QLatin1String("GrpNameBox"))
            open = [&] { s.action("mnuActivateList")->trigger(); };
        else if (window == QLatin1String("SetBox known"))
            open = [&] { f.showCardSettings(0); };
        else if (window == QLatin1String("SetBox conjugations"))
            open = [&] { f.showCardSettings(1); };
        else if (window == QLatin1String("Corrections flash card")) {
            // Both Corrections rows expect the error box's own object name instead of a word from
            // the row name.
            expected = f.ErrorBox->objectName();
            f.PageControl1->setCurrentIndex(PageFC);
            open = [&] {
                // A long wrong answer gives the Corrections window a long entry to fit.
                f.Flash->FCSide2->setText(QStringLiteral("a wrong answer, long enough for many columns"));
                f.Flash->btnCheckFC->click();
            };
        } else if (window == QLatin1String("Corrections conjugation")) {
            expected = f.ErrorBox->objectName();
            f.PageControl1->setCurrentIndex(PageCJ);
            open = [&] {
                // All nine conjugation answer boxes get the same wrong text before Check is
                // clicked.
                for (int row = 0; row < 9; ++row)
                    f.Conj->answerBox(row)->setText(QStringLiteral("wrongly"));
                f.Conj->btnConjCheck->click();
            };
        } else if (window == QLatin1String("Word Search") || window == QLatin1String("Criss Cross")) {
            // Word Search and Criss Cross open the same window, named CrissCrossBox. Only the
            // start button differs.
            expected = QStringLiteral("CrissCrossBox");
            f.PageControl1->setCurrentIndex(PageWS);
            QPushButton* start = window == QLatin1String("Word Search") ? f.Puzzles->WSStart : f.Puzzles->CCStart;
            open = [start] { start->click(); };
        } else if (window == QLatin1String("Matching")) {
            expected = f.findChild<TMatchBox*>()->objectName();
            f.PageControl1->setCurrentIndex(PageWS);
            open = [&] { f.Puzzles->btnStartMat->click(); };
        } else if (window == QLatin1String("PopUpBox")) {
            // The pop-up window is not shown through the dialog queue. It is started, checked
            // while visible, then ended by a second btnUpStartClick before the result is judged.
            f.PageControl1->setCurrentIndex(PageGR);
            f.PopUp->btnUpStartClick();
            TPopUpBox* box = f.PopUp->PopUpBox;
            QVERIFY(box->isVisible());
            problems = fitProblems(box) + hintProblems(box);
            if (const QString screen = offScreen(box); !screen.isEmpty())
                problems << screen;
            f.PopUp->btnUpStartClick();
            QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
            return;
        }
        // Every row that did not return early must have chosen an open action.
        QVERIFY(open);
        problems = s.problemsOf(open, &seen);
        QCOMPARE(seen, QStringList{expected});
        QVERIFY2(problems.isEmpty(), qPrintable(joined(problems)));
    }

    // The puzzle window ends with its status bar, with the letter keys of
    // Criss Cross above it or without them for Word Search.
    void puzzleWindowEndsAtItsStatusBar_data()
    {
        QTest::addColumn<bool>("crissCross");
        QTest::newRow("Word Search") << false;
        QTest::newRow("Criss Cross") << true;
    }
    void puzzleWindowEndsAtItsStatusBar()
    {
        QFETCH(bool, crissCross);
        Session s;
        s.giveFile(Spanish, English);
        QVERIFY(s.start());
        s.form->PageControl1->setCurrentIndex(PageWS);
        QRect bar, window;
        bool keys = false;
        s.dialogs.windows.enqueue([&](QDialog* d) {
            window = d->rect();
            const QWidget* status = d->findChild<QWidget*>(QStringLiteral("StatusBar"));
            // The status bar's origin is mapped into the dialog's coordinates, so its rectangle
            // compares directly with the dialog's rect().
            bar = QRect(status->mapTo(d, QPoint(0, 0)), status->size());
            keys = d->findChild<QToolBar*>(QStringLiteral("ToolBar2"))->isVisible();
            return int(QDialog::Rejected);
        });
        (crissCross ? s.form->Puzzles->CCStart : s.form->Puzzles->WSStart)->click();
        QVERIFY(window.isValid());
        QCOMPARE(keys, crissCross);
        // Equal bottoms and equal widths mean the status bar closes off the window across its full
        // width. ToolBar2 must be visible only for Criss Cross.
        QCOMPARE(bar.bottom(), window.bottom());
        QCOMPARE(bar.width(), window.width());
    }

    // The Corrections window lies over the main window, not below it.
    void correctionsStayOnTheMainWindow_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("flash cards") << int(PageFC);
        QTest::newRow("conjugation") << int(PageCJ);
    }
    void correctionsStayOnTheMainWindow()
    {
        QFETCH(int, page);
        Session s;
        s.giveFile(Spanish, English);
        QVERIFY(s.start());
        TSpanishForm& f = *s.form;
        // The main window is placed at 0,0 before the Corrections window opens. Both frames are
        // then compared in the same screen coordinates.
        f.move(0, 0);
        f.PageControl1->setCurrentIndex(page);
        QRect shown;
        s.dialogs.windows.enqueue([&](QDialog* d) {
            shown = d->frameGeometry();
            return int(QDialog::Rejected);
        });
        if (page == PageFC) {
            f.Flash->FCSide2->setText(QStringLiteral("wrong"));
            f.Flash->btnCheckFC->click();
        } else {
            f.Conj->answerBox(0)->setText(QStringLiteral("wrong"));
            f.Conj->btnConjCheck->click();
        }
        QVERIFY(shown.isValid());
        const QRect main = f.frameGeometry();
        // The Corrections window may not end below the main window and must begin strictly below
        // the main window's top.
        QVERIFY2(shown.bottom() <= main.bottom(),
                 qPrintable(QStringLiteral("Corrections end at %1, the main window at %2").arg(shown.bottom()).arg(main.bottom())));
        QVERIFY(shown.top() > main.top());
    }

    // A verb card's tense and person leave with the card.
    void noVerbFormLabelsWithoutCards()
    {
        Session s;
        // With verbsOnly, all three cards are verbs. The two settings are changed before the
        // log-in, since start() reads the account.
        s.giveFile(Spanish, English, true);
        s.editAdministrator([](AccountRecord&, DrillSettings& d) { d.cbUpInf = false; d.cbUp1sing = true; });
        QVERIFY(s.start());
        TSpanishForm& f = *s.form;
        f.PageControl1->setCurrentIndex(PageFC);
        // verb() is true only while a card is current (index 0 or more) and that card carries the
        // verb bit.
        auto verb = [&] {
            return f.Flash->current() >= 0 &&
                   (s.study.store.Cards[size_t(f.Flash->current())].AttrBits & AttrVerb) != 0;
        };
        QVERIFY(verb());
        QVERIFY(f.Flash->labTense->isVisibleTo(&f));
        s.dialogs.answers.enqueue(MsgResult::No); // the statistics are not saved
        // The No answer must be queued before FileNew1Execute runs, because the question about
        // saving the statistics comes during that call.
        f.FileNew1Execute();
        // After the new, empty file, both the tense and the person labels must be hidden.
        QCOMPARE(s.study.store.cardCount(), 0);
        QVERIFY(!f.Flash->labTense->isVisibleTo(&f));
        QVERIFY(!f.Flash->labPerson->isVisibleTo(&f));
    }

    // ---------------------------------------------------------------- Help / Home Page

    void homePageNeedsAnAddress()
    {
        Session s;
        s.noFile();
        QVERIFY(s.start());
        QAction* home = s.action("mnuHomePage");
        QVERIFY(home);
        // The address comes from the build; without one the item is hidden.
        QCOMPARE(s.form->homePage(), QString::fromUtf8(QUILLORY_HOME_PAGE));
        QCOMPARE(home->isVisible(), !s.form->homePage().isEmpty());
        if (QString::fromUtf8(QUILLORY_HOME_PAGE).isEmpty())
            QVERIFY(!home->isVisible());
        // With an address the item opens it, and says so when that fails.
        s.form->setHomePage(QStringLiteral("https://example.org/quillory"));
        QVERIFY(home->isVisible());
        home->trigger();
        QCOMPARE(s.dialogs.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/quillory"))});
        QVERIFY(s.dialogs.messages.isEmpty());
        s.dialogs.openExternalResult = false;
        home->trigger();
        QCOMPARE(s.dialogs.messages.size(), 1);
        QVERIFY(s.dialogs.lastText().contains(QStringLiteral("https://example.org/quillory")));
        // Clearing the address hides the item again.
        s.form->setHomePage(QString());
        QVERIFY(!home->isVisible());
    }
};

QL_GUI_TEST_MAIN(TestLayoutFit)
#include "tst_layoutfit.moc"
