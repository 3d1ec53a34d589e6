// The Progress Report window opened from the Users menu: what it shows of one
// list and activity, clearing and restoring cards and charts, the statistics
// marked unsaved after a clear, the lists active before coming back, speaking
// a card's side, and under "New Account Settings" every account's statistics
// with their changes written into that account's own file.
#include "data/UserStats.h"
#include "platform/Audio.h"
#include "platform/Text.h"
#include "speech/AgentServer.h"
#include "speech/Assistants.h"
#include "speech/Voice.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "support/TimeScale.h"
#include "users/ReportModel.h"
#include "users/TReptBox.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

#include <filesystem>
#include <functional>

using namespace ql;
using namespace ql::test;

namespace {

using Cards = std::vector<std::pair<std::string, std::string>>;
// Three cards in table order. Their side texts are what the grid and the speech checks look for.
const Cards kCards = {{"el libro", "the book"}, {"la casa", "the house"}, {"hablar", "to speak"}};

constexpr int kFlash = 4; // Flash Cards, side 1 first: "Flash Spn to Eng"

// Each test builds its own Session on the FormSession fixture. Sound is silenced and the user list
// file is opened before any account is added.
struct Session : FormSession {
    Session()
    {
        Audio::setSilent(true);
        scaleTime(0.01);
        study.Accounts.open(study.ProgramFolder / "UserList" / "UserList.USR");
    }
    // Writes a new account, based on factoryRecord(0), into the first free slot of the user list.
    // It returns that slot, which the statistics files and the report use as the account number.
    int addUser(const char* name, const char* password = "")
    {
        AccountRecord rec = factoryRecord(0);
        setField(rec.Name, name);
        setPassword(rec, password);
        const int n = study.Accounts.firstFreeSlot();
        study.Accounts.write(n, rec);
        return n;
    }
    // The card file is named SpnEngCards, the same name statsFile passes to statsPath, so the
    // statistics written here belong to these cards.
    void giveCards(const Cards& cards = kCards)
    {
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), cards);
    }
    std::filesystem::path statsFile(int account) const
    {
        return statsPath(study.ProgramFolder, "SpnEngCards", account);
    }
    // Writes account `account`'s statistics of SpnEngCards: Flash Cards
    // histories per card (in card order) and the active lists.
    void writeStats(int account, const std::vector<uint32_t>& flash, uint32_t activeLists = 1,
                    const Cards& cards = kCards)
    {
        // Histories are set only for the first min(flash.size(), card count) cards, so an empty
        // flash list writes a file with the store's histories as makeStore left them.
        CardStore st = makeStore(cards);
        for (size_t i = 0; i < flash.size() && i < st.Cards.size(); ++i)
            st.Cards[i].History[kFlash] = flash[i];
        QVERIFY(saveStats(statsFile(account), st, activeLists));
    }
    // Flash Cards histories of `account`'s file as it is now.
    std::vector<uint32_t> storedFlash(int account, int count = int(kCards.size()))
    {
        // Reads the file into a fresh store built from kCards. loadStats's result is not checked,
        // so a missing or unreadable file shows whatever makeStore left in the histories.
        CardStore st = makeStore(kCards);
        uint32_t active = 0;
        loadStats(statsFile(account), account, st, active);
        std::vector<uint32_t> out;
        for (int i = 0; i < count; ++i)
            out.push_back(st.Cards[size_t(i)].History[kFlash]);
        return out;
    }
    // Reads slot kFlash of the form's live store, which the report changes directly.
    uint32_t flash(int card) const { return study.store.Cards[size_t(card)].History[kFlash]; }
    void login(const QString& name = QStringLiteral("Administrator"), const QString& password = {})
    {
        // The login dialog's answers are queued before FormActivate shows it. With no arguments,
        // the Administrator logs in with an empty password.
        queueLogin(dialogs, name, password);
        form->FormActivate();
        QVERIFY(form->started());
    }
    // Switches to "New Account Settings" through the Administrator menu.
    void openTemplateAccount()
    {
        // The queued Yes answers the question the menu command asks. Afterwards CurrentAccount is
        // 0, "New Account Settings".
        dialogs.answers.enqueue(MsgResult::Yes);
        form->mnuOpenDefaultClick();
        QCOMPARE(study.CurrentAccount, 0);
    }
    QAction* reportAction() const { return form->findChild<QAction*>(QStringLiteral("mnuReport")); }
    // Opens the report from the Users menu and drives it; false when it did not open.
    bool report(const std::function<void(TReptBox*)>& drive)
    {
        // The handler runs when the next dialog opens. Any dialog that is not a TReptBox is
        // rejected and leaves shown false.
        bool shown = false;
        dialogs.windows.enqueue([&shown, drive](QDialog* d) {
            auto* box = qobject_cast<TReptBox*>(d);
            if (!box)
                return int(QDialog::Rejected);
            shown = true;
            drive(box);
            // The box's own result is returned as the dialog's, so whatever drive clicked decides
            // how the window closed.
            return box->result();
        });
        reportAction()->trigger();
        // An unused handler is cleared so it cannot answer a dialog opened later in the test.
        if (!shown)
            dialogs.windows.clear();
        return shown;
    }
};

// Reads a cell's text through the model, so values are checked as the grid shows them, not as the
// store holds them.
QString cell(TReptBox* box, int row, int column) { return box->model->cellText(row, column); }

// The grid's 16 answer marks of a row, newest first: 'x' correct, '.' not.
QString marks(TReptBox* box, int row)
{
    QString s;
    for (int i = 0; i < kReportMarks; ++i)
        s += cell(box, row, ColFirstMark + i) == QLatin1String("x") ? QLatin1Char('x') : QLatin1Char('.');
    return s;
}

void selectName(QComboBox* box, const QString& name)
{
    // A name missing from the list fails the test with that name. QVERIFY2 returns from this
    // helper only, and the test goes on already marked failed.
    const int i = box->findText(name);
    QVERIFY2(i >= 0, qPrintable(name));
    box->setCurrentIndex(i);
}

QByteArray bytesOf(const std::filesystem::path& path)
{
    QFile f(QString::fromStdString(path.string()));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAssistantCharacters(const ProgramFolder& folder)
{
    QDir().mkpath(folder.path(QStringLiteral("Chars")));
    // Writes two plain-text character files into Chars, each giving a name, figure and voice, for
    // AgentLoad to read.
    for (auto [file, text] : {std::pair{"Chars/Peedy.acs", "name=Peedy\nfigure=parrot\nvoice=male\n"},
                              std::pair{"Chars/Merlin.acs", "name=Merlin\nfigure=wizard\nvoice=male\n"}}) {
        QFile f(folder.path(QLatin1String(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
}

} // namespace

// Each slot drives the real dialog through Session::report. The drive lambda runs while the dialog
// is open, and checks written after report run once it has closed.
class TestReptBox : public QObject {
    Q_OBJECT
private slots:
    // Password work is set once for the whole class and restored after the last slot.
    void initTestCase() { setPasswordWork(1000, kMaxPasswordRounds); }
    void cleanupTestCase() { restorePasswordWork(); }

    // ---- what the report shows

    void opensFromTheUsersMenuWithTheChartOfTheList()
    {
        Session s;
        const int anna = s.addUser("Anna", "anna");
        s.giveCards();
        // "el libro": correct, wrong, correct (newest first).
        s.writeStats(anna, {0b101, 0, 0b1111});
        // Anna's Flash histories are 0b101, none and 0b1111, so row 0 is 2 of 3 (66 percent) and
        // row 2 is 4 of 4, known.
        s.login(QStringLiteral("Anna"), QStringLiteral("anna"));
        QVERIFY(s.reportAction()->isEnabled());
        QVERIFY(s.report([](TReptBox* box) {
            QCOMPARE(box->windowTitle(), QStringLiteral("Progress Report  -  SpnEngCards"));
            // An ordinary account sees its own statistics only.
            QCOMPARE(box->UserList->count(), 1);
            QCOMPARE(box->UserList->currentText(), QStringLiteral("Anna"));
            // Every list is offered and list 1, the one active list in Anna's file, is shown. All
            // eight history slots are offered with their captions.
            QCOMPARE(box->GrpList->count(), kListCount);
            QCOMPARE(box->GrpList->currentIndex(), 0);
            QCOMPARE(box->cbHistory->count(), kReportSlots);
            QCOMPARE(box->cbHistory->itemText(0), QStringLiteral("UnScrm Spn to Eng"));
            QCOMPARE(box->cbHistory->itemText(5), QStringLiteral("Flash Eng to Spn"));
            QCOMPARE(box->cbHistory->itemText(7), QStringLiteral("Conjugate English"));

            box->cbHistory->setCurrentIndex(kFlash);
            QCOMPARE(box->ReportSlot, kFlash);
            QCOMPARE(cell(box, 0, ColSide1), QStringLiteral("el libro"));
            QCOMPARE(cell(box, 0, ColSide2), QStringLiteral("the book"));
            QCOMPARE(marks(box, 0), QStringLiteral("x.x............."));
            QCOMPARE(cell(box, 0, ColCor).trimmed(), QStringLiteral("2"));
            QCOMPARE(cell(box, 0, ColTry).trimmed(), QStringLiteral("3"));
            QCOMPARE(cell(box, 0, ColPct).trimmed(), QStringLiteral("66"));
            QCOMPARE(cell(box, 0, ColKnown), QStringLiteral(" "));
            QCOMPARE(cell(box, 2, ColKnown), QStringLiteral("s\u00ed")); // 4 of 4 with Try 6, Cor 4
            // The totals add rows 0 and 2: 2+4 = 6 correct in 3+4 = 7 tries, and 600/7 gives 85,
            // with one card known.
            QCOMPARE(box->Cor->text().trimmed(), QStringLiteral("6"));
            QCOMPARE(box->Try->text().trimmed(), QStringLiteral("7"));
            QCOMPARE(box->Pct->text().trimmed(), QStringLiteral("85"));
            QCOMPARE(box->Know->text().trimmed(), QStringLiteral("1"));
            box->btnAccept->click();
        }));
        // windowsShown records the window's name. Accepting after only viewing leaves the
        // statistics clean.
        QCOMPARE(s.dialogs.windowsShown.last(), QStringLiteral("ReptBox"));
        QVERIFY(s.dialogs.messages.isEmpty()); // an ordinary account is asked nothing
        QVERIFY(!s.study.StatsDirty);
        // The activity shown stays for the next opening.
        QVERIFY(s.report([](TReptBox* box) {
            QCOMPARE(box->cbHistory->currentIndex(), kFlash);
            QCOMPARE(marks(box, 0), QStringLiteral("x.x............."));
            box->btnAccept->click();
        }));
    }

    void gridHasTwentyRowsHeadersAndTheDesignedColumns()
    {
        Session s;
        s.giveCards();
        s.login();
        QVERIFY(s.report([](TReptBox* box) {
            QTableView* grid = box->ReptGrid;
            QCOMPARE(box->model->columnCount(), kReportColumns);
            QCOMPARE(box->model->rowCount(), kReportDataRows);
            // Rows past the three cards are blank in every column up to the filler column.
            for (int row = int(kCards.size()); row < kReportDataRows; ++row)
                for (int c = 0; c < ColFiller; ++c)
                    QVERIFY(cell(box, row, c).isEmpty());
            const QStringList headers = {QStringLiteral("*"), QStringLiteral("         Spanish Side"),
                                         QStringLiteral("         English Side"), QStringLiteral("Cor"),
                                         QStringLiteral("Try"), QStringLiteral("Pct"), QStringLiteral("s\u00e9"),
                                         QStringLiteral("1"), QStringLiteral("2")};
            for (int c = 0; c < headers.size(); ++c)
                QCOMPARE(box->model->headerData(c, Qt::Horizontal).toString(), headers[c]);
            // Columns 7 onward hold the 16 answer marks, headed by markCaption: column 16 is the
            // tenth mark, headed 0, and column 22 is the sixteenth, headed 6.
            QCOMPARE(box->model->headerData(16, Qt::Horizontal).toString(), QStringLiteral("0"));
            QCOMPARE(box->model->headerData(22, Qt::Horizontal).toString(), QStringLiteral("6"));
            // Each column at least as designed, and what it shows fits it.
            const QFontMetrics fm(grid->font());
            // Each column is at least its designed width from kReportColumnWidths and wide enough
            // for its trimmed header in the grid's font.
            for (int c = 0; c < ColFiller; ++c) {
                QVERIFY2(grid->columnWidth(c) >= kReportColumnWidths[size_t(c)], qPrintable(QString::number(c)));
                QVERIFY2(fm.horizontalAdvance(box->model->headerText(c).trimmed()) <= grid->columnWidth(c),
                         qPrintable(box->model->headerText(c)));
            }
            // Cor and Try must hold 16, the most one card can reach, and Pct must hold 100, each
            // with 6 pixels to spare.
            for (int c : {int(ColCor), int(ColTry)})
                QVERIFY(fm.horizontalAdvance(QStringLiteral("16")) + 6 <= grid->columnWidth(c));
            QVERIFY(fm.horizontalAdvance(QStringLiteral("100")) + 6 <= grid->columnWidth(ColPct));
            QVERIFY(fm.horizontalAdvance(QStringLiteral("s\u00ed")) <= grid->columnWidth(ColKnown));
            // Rows 16 high (or as high as the font needs), 20 of them in sight,
            // every column but the empty last one in sight.
            QVERIFY(grid->rowHeight(0) >= 16);
            QVERIFY(grid->rowHeight(0) >= fm.height());
            // The viewport fits kReportDataRows rows at the first row's height, and the filler
            // column starts at least 4 pixels inside it.
            QVERIFY(grid->viewport()->height() >= kReportDataRows * grid->rowHeight(0));
            QVERIFY(grid->columnViewportPosition(ColFiller) + 4 <= grid->viewport()->width());
            QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
            QVERIFY(box->width() >= 613 && box->height() >= 448);
            // The help and the tour are not there yet.
            QVERIFY(!box->btnHelpPR->isEnabled());
            QVERIFY(!box->btnWizard->isEnabled());
            QVERIFY(!box->mnuRPGuide->isEnabled());
            QVERIFY(!box->mnuRP1stHelp->isEnabled());
            // Close Window from the menu closes with Accepted, the same as the button.
            box->mnuRPClose->trigger();
            QCOMPARE(box->result(), int(QDialog::Accepted));
        }));
    }

    void aLongListGrowsPastTwentyRows()
    {
        Session s;
        Cards many;
        for (int i = 0; i < 25; ++i)
            many.emplace_back("palabra " + std::to_string(i), "word " + std::to_string(i));
        s.giveCards(many);
        s.login();
        QVERIFY(s.report([](TReptBox* box) {
            // 25 cards in list 1 give 25 rows, and the last card is reached at row 24.
            QCOMPARE(box->model->rowCount(), 25);
            QCOMPARE(cell(box, 24, ColSide2), QStringLiteral("word 24"));
            box->btnAccept->click();
        }));
    }

    // ---- clearing and restoring

    void zeroCardThenRestoreCardGivesTheHistoryBack()
    {
        Session s;
        s.giveCards();
        // The Administrator, account 1, has Flash history only on card 1: 0b1101.
        s.writeStats(1, {0, 0b1101, 0});
        s.login();
        QVERIFY(s.report([&s](TReptBox* box) {
            box->cbHistory->setCurrentIndex(kFlash);
            // selectRow followed by ReptGridClick act as a click on the row, and the card button
            // is set from that click.
            box->selectRow(0);
            box->ReptGridClick();
            QVERIFY(!box->btnZeroWord->isEnabled()); // nothing to clear, nothing to give back
            box->selectRow(1);
            box->ReptGridClick();
            QVERIFY(box->btnZeroWord->isEnabled());
            QCOMPARE(box->btnZeroWord->text(), QStringLiteral("&Zero Card"));
            QCOMPARE(box->btnZeroWord->toolTip(), QStringLiteral("Set Values for This Word to Zero"));

            // Zero Card clears slot kFlash of card 1 in the live store at once. The button turns
            // to Restore Card, and with no Flash history left on any card, Zero Chart goes off
            // while Restore Chart comes on.
            box->btnZeroWord->click();
            QCOMPARE(s.flash(1), 0u);
            QCOMPARE(marks(box, 1), QStringLiteral("................"));
            QCOMPARE(box->btnZeroWord->text(), QStringLiteral("Restore C&d"));
            QCOMPARE(box->btnZeroWord->toolTip(), QStringLiteral("Undo Changes for This Word"));
            QVERIFY(box->btnRestoreList->isEnabled());
            QVERIFY(!box->btnZeroList->isEnabled());

            // The same button gives back 0b1101, read newest first as x.xx, and Restore Chart goes
            // off because the store matches the backup again.
            box->btnZeroWord->click();
            QCOMPARE(s.flash(1), 0b1101u);
            QCOMPARE(marks(box, 1), QStringLiteral("x.xx............"));
            QCOMPARE(box->btnZeroWord->text(), QStringLiteral("&Zero Card"));
            QVERIFY(!box->btnRestoreList->isEnabled());
            box->btnAccept->click();
        }));
        QVERIFY(!s.study.StatsDirty); // given back: nothing changed
    }

    void zeroChartAndRestoreChart()
    {
        Session s;
        s.giveCards();
        // Histories 0b1, 0b11 and 0b111 give 1+2+3 = 6 correct in total.
        s.writeStats(1, {0b1, 0b11, 0b111});
        s.login();
        // Slot kFlash+1 is the other direction of Flash Cards. It is set in memory after login,
        // and clearing the chart must leave it alone.
        s.study.store.Cards[0].History[kFlash + 1] = 0b1; // the other side stays
        QVERIFY(s.report([&s](TReptBox* box) {
            box->cbHistory->setCurrentIndex(kFlash);
            QVERIFY(box->btnZeroList->isEnabled());
            QVERIFY(!box->btnRestoreList->isEnabled());
            box->btnZeroList->click();
            for (int i = 0; i < 3; ++i)
                QCOMPARE(s.flash(i), 0u);
            QCOMPARE(s.study.store.Cards[0].History[kFlash + 1], 0b1u);
            // With the chart cleared the totals read 0, and the selected row offers Restore Card.
            QCOMPARE(box->Try->text().trimmed(), QStringLiteral("0"));
            QCOMPARE(box->Pct->text().trimmed(), QStringLiteral("0"));
            QVERIFY(!box->btnZeroList->isEnabled());
            QVERIFY(box->btnRestoreList->isEnabled());
            QCOMPARE(box->btnZeroWord->text(), QStringLiteral("Restore C&d"));

            // Restore Chart puts back all three histories, so Cor reads 6 again.
            box->btnRestoreList->click();
            QCOMPARE(s.flash(0), 0b1u);
            QCOMPARE(s.flash(2), 0b111u);
            QCOMPARE(box->Cor->text().trimmed(), QStringLiteral("6"));
            QVERIFY(box->btnZeroList->isEnabled());
            QVERIFY(!box->btnRestoreList->isEnabled());
            box->btnAccept->click();
        }));
    }

    // action names the steps: a card or chart prefix clears, a restore suffix gives the chart
    // back, and escape or menu replace Accept as the way the window closes.
    void closingAfterAClearMarksTheStatisticsUnsaved_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("nothing") << QStringLiteral("nothing") << false;
        QTest::newRow("Zero Card") << QStringLiteral("card") << true;
        QTest::newRow("Zero Chart") << QStringLiteral("chart") << true;
        QTest::newRow("Zero Chart, Restore Chart") << QStringLiteral("chart restore") << false;
        QTest::newRow("Zero Card, closed with Escape") << QStringLiteral("card escape") << true;
        QTest::newRow("Zero Card, Close Window") << QStringLiteral("card menu") << true;
    }
    void closingAfterAClearMarksTheStatisticsUnsaved()
    {
        QFETCH(QString, action);
        QFETCH(bool, dirty);
        Session s;
        s.giveCards();
        s.writeStats(1, {0b1, 0b11, 0b111});
        s.login();
        QVERIFY(!s.study.StatsDirty);
        QVERIFY(s.report([&action](TReptBox* box) {
            box->cbHistory->setCurrentIndex(kFlash);
            box->selectRow(0);
            if (action.startsWith(QLatin1String("card")))
                box->btnZeroWord->click();
            if (action.startsWith(QLatin1String("chart")))
                box->btnZeroList->click();
            if (action.endsWith(QLatin1String("restore")))
                box->btnRestoreList->click();
            if (action.endsWith(QLatin1String("escape")))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (action.endsWith(QLatin1String("menu")))
                box->mnuRPClose->trigger();
            else
                box->btnAccept->click();
            // Every way of closing hides the window.
            QVERIFY(!box->isVisible());
        }));
        // StatsDirty is set only when the store differs from what the report opened with, however
        // the window was closed.
        QCOMPARE(s.study.StatsDirty, dirty);
        // The drills see the clear at once, and the next save writes it.
        if (dirty) {
            QVERIFY(s.form->SaveStats());
            QCOMPARE(s.storedFlash(1).at(0), 0u);
        }
    }

    void activeListsAreTheReportsWhileItIsOpenAndComeBack()
    {
        Session s;
        s.giveCards();
        s.login();
        // Card 0 keeps list 1 as makeStore gave it, card 1 is in list 3 only and card 2 in lists 1
        // and 3, with lists 1 and 3 active.
        s.study.store.Cards[1].ListBits = 4; // list 3 only
        s.study.store.Cards[2].ListBits = 1 | 4;
        s.study.ActiveLists = 1 | 4;
        s.form->RebuildActiveLists();
        QVERIFY(s.report([&s](TReptBox* box) {
            // highestList(5) gives 2, list 3. While the report is open, ActiveLists holds that
            // list's bit alone, 4, and the status bar counts the 2 cards in it.
            QCOMPARE(box->ReportList, 2); // the highest active list
            QCOMPARE(box->GrpList->currentIndex(), 2);
            QCOMPARE(s.study.ActiveLists, 4u);
            QCOMPARE(box->chart.ReportRows, (std::vector<int>{1, 2}));
            QCOMPARE(s.form->statusPanel(4), QStringLiteral("Cards:    2"));
            // Choosing list 1 makes it the only active list and charts cards 0 and 2.
            box->GrpList->setCurrentIndex(0);
            QCOMPARE(s.study.ActiveLists, 1u);
            QCOMPARE(box->chart.ReportRows, (std::vector<int>{0, 2}));
            box->btnAccept->click();
        }));
        // Closing puts back the lists that were active before, 1 and 3, so the status bar counts
        // all three cards again.
        QCOMPARE(s.study.ActiveLists, 5u);
        QCOMPARE(s.form->statusPanel(4), QStringLiteral("Cards:    3"));
    }

    // ---- speaking

    void doubleClickOnSide2SpeaksItWithAssistant1InSide2Language()
    {
        // The test needs speech voices for both Spanish and English and is skipped without them.
        if (!Voice::instance().available() || !Voice::instance().hasLanguage(Spanish) ||
            !Voice::instance().hasLanguage(English))
            QSKIP("no espeak-ng voices");
        Session s;
        s.giveCards();
        s.login();
        writeAssistantCharacters(s.folder);
        Assistants& assistants = s.form->assistants();
        // As the checks below show, assistant slot 0 speaks side 1 and slot 1 speaks side 2.
        assistants.slot(0).state = assistants.AgentLoad(0, QStringLiteral("Peedy.acs"));
        assistants.slot(1).state = assistants.AgentLoad(1, QStringLiteral("Merlin.acs"));
        QCOMPARE(assistants.slot(1).state, 4); // loaded, not on the screen
        // Each speakQueued signal records one request: argument 0 is the character's id and
        // argument 2 the text.
        QSignalSpy queued(assistants.server(), &AgentServer::speakQueued);
        QVERIFY(s.report([&](TReptBox* box) {
            QTableView* grid = box->ReptGrid;
            const QModelIndex house = box->model->index(1, ColSide2);
            // A left click first marks the cell, then the double-click signal is sent directly for
            // the same index.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(house).center());
            emit grid->doubleClicked(house);
            QCOMPARE(assistants.slot(1).state, 7); // brought on the screen to speak
            QCOMPARE(assistants.slot(0).state, 4);
            QCOMPARE(queued.size(), 1);
            QCOMPARE(queued.at(0).at(0).value<long>(), assistants.slot(1).characterId);
            QVERIFY2(queued.at(0).at(2).toString().contains(QStringLiteral("the house")),
                     qPrintable(queued.at(0).at(2).toString()));
            int language = 0;
            QVERIFY(assistants.server()->getLanguageID(assistants.slot(1).characterId, &language));
            // The speaking character's language is set to the side's language, English for side 2.
            QCOMPARE(language, int(kLangWindowsId[English]));

            // "Speak Twice" on a side-1 cell, where the pointer last was.
            const QRect left = grid->visualRect(box->model->index(2, ColSide1));
            // The right click records the cell under the pointer, and Speak Twice then queues side
            // 1 of row 2 twice for slot 0's character, in Spanish.
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, left.center());
            box->mnuReptSpk2->trigger();
            QCOMPARE(queued.size(), 3);
            for (int i = 1; i < 3; ++i) {
                QCOMPARE(queued.at(i).at(0).value<long>(), assistants.slot(0).characterId);
                QVERIFY(queued.at(i).at(2).toString().contains(QStringLiteral("hablar")));
            }
            QVERIFY(assistants.server()->getLanguageID(assistants.slot(0).characterId, &language));
            QCOMPARE(language, int(kLangWindowsId[Spanish]));

            // A blank row says nothing.
            const QRect blank = grid->visualRect(box->model->index(10, ColSide1));
            // Row 10 lies past the three cards, so the recorded cell is blank and nothing is
            // queued.
            QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, blank.center());
            box->mnuReptSpk1->trigger();
            QCOMPARE(queued.size(), 3);
            box->btnAccept->click();
        }));
        for (int a = 0; a < 2; ++a)
            assistants.AgentUnload(a, true);
    }

    void speakingWithoutAssistantsDoesNothing()
    {
        Session s;
        s.giveCards();
        s.login();
        QVERIFY(s.report([](TReptBox* box) {
            // rememberCell records the cell as a right click would. With no character loaded, the
            // speak command and a double-click on side 1 do nothing and show no message.
            box->rememberCell(0, ColSide2);
            box->mnuReptSpk2->trigger();
            box->ReptGridDblClick(box->model->index(0, ColSide1));
            box->btnAccept->click();
        }));
        QVERIFY(s.dialogs.messages.isEmpty());
    }

    // ---- under "New Account Settings"

    void templateAccountViewsEveryAccountAndSavesIntoItsFile()
    {
        Session s;
        const int anna = s.addUser("Anna");
        const int bert = s.addUser("Bert");
        s.giveCards();
        // Account 0, "New Account Settings", has its own Flash history on card 2, and Anna and
        // Bert have theirs, each with list 1 active.
        s.writeStats(0, {0, 0, 0b11});
        s.writeStats(anna, {0b111, 0b1, 0}, 1);
        s.writeStats(bert, {0, 0b1010, 0}, 1);
        s.login();
        s.openTemplateAccount();
        // After the switch, the cards carry account 0's statistics.
        QCOMPARE(s.flash(2), 0b11u);
        // Anna's header is kept so the test can show that the save rewrites only her records.
        const QByteArray annaHeader = bytesOf(s.statsFile(anna)).left(kStatsHeaderSize);
        s.dialogs.messages.clear();
        s.dialogs.answers.enqueue(MsgResult::No); // account 0's own changes: none to keep
        QVERIFY(s.report([&](TReptBox* box) {
            // The question is asked as the report opens, before drive runs, so exactly one message
            // is already there.
            QCOMPARE(s.dialogs.messages.size(), 1);
            QCOMPARE(s.dialogs.messages[0].text, QStringLiteral("Save Changes"));
            QCOMPARE(s.dialogs.messages[0].caption, QStringLiteral("Confirm"));
            QCOMPARE(s.dialogs.messages[0].buttons, MsgButtons::YesNo);
            QCOMPARE(s.dialogs.messages[0].icon, MsgIcon::Question);
            // Every account from the Administrator up, sorted; the first is shown.
            QStringList names;
            for (int i = 0; i < box->UserList->count(); ++i)
                names << box->UserList->itemText(i);
            QCOMPARE(names, (QStringList{QStringLiteral("Administrator"), QStringLiteral("Anna"),
                                         QStringLiteral("Bert")}));
            // The list starts with the Administrator, account 1, whose statistics replace account
            // 0's on the cards.
            QCOMPARE(box->ViewedAccount, 1);
            QCOMPARE(s.flash(2), 0u); // the Administrator has no statistics here

            box->cbHistory->setCurrentIndex(kFlash);
            selectName(box->UserList, QStringLiteral("Anna"));
            QCOMPARE(s.dialogs.messages.size(), 1); // nothing changed: no question
            QCOMPARE(box->ViewedAccount, anna);
            QCOMPARE(marks(box, 0), QStringLiteral("xxx............."));
            box->selectRow(0);
            // Zero Card on row 0 clears Anna's Flash history on card 0 in the live store.
            box->btnZeroWord->click();
            QCOMPARE(s.flash(0), 0u);

            // Leaving a changed account asks Save Changes, and the queued Yes writes Anna's clear
            // into her own file before Bert's statistics are loaded.
            s.dialogs.answers.enqueue(MsgResult::Yes);
            selectName(box->UserList, QStringLiteral("Bert"));
            QCOMPARE(s.dialogs.messages.size(), 2);
            QCOMPARE(s.dialogs.lastText(), QStringLiteral("Save Changes"));
            QCOMPARE(box->ViewedAccount, bert);
            QCOMPARE(s.flash(0), 0u);
            QCOMPARE(s.flash(1), 0b1010u);
            QCOMPARE(marks(box, 1), QStringLiteral(".x.x............"));
            // Viewing Bert sets the active lists from his file, list 1.
            QCOMPARE(s.study.ActiveLists, 1u);
            box->btnAccept->click(); // Bert unchanged: no question
        }));
        // Closing on Bert, who is unchanged, asks nothing more, so there are still two messages.
        QCOMPARE(s.dialogs.messages.size(), 2);
        // Anna's file holds the clear, her header as it was; Bert's is as it was.
        QCOMPARE(s.storedFlash(anna), (std::vector<uint32_t>{0, 0b1, 0}));
        QCOMPARE(bytesOf(s.statsFile(anna)).left(kStatsHeaderSize), annaHeader);
        QCOMPARE(s.storedFlash(bert), (std::vector<uint32_t>{0, 0b1010, 0}));
        // Account 0's own statistics are back on the cards.
        QCOMPARE(s.flash(0), 0u);
        QCOMPARE(s.flash(1), 0u);
        QCOMPARE(s.flash(2), 0b11u);
        // The report leaves the template account current and the statistics clean.
        QCOMPARE(s.study.CurrentAccount, 0);
        QVERIFY(!s.study.StatsDirty);
    }

    void templateAccountChangesAreSavedAtClose_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<uint32_t>("stored");
        // Yes writes the Administrator's clear into account 1's file, leaving 0, while No keeps
        // the file's 0b11.
        QTest::newRow("Yes") << int(MsgResult::Yes) << 0u;
        QTest::newRow("No") << int(MsgResult::No) << 0b11u;
    }
    void templateAccountChangesAreSavedAtClose()
    {
        QFETCH(int, answer);
        QFETCH(uint32_t, stored);
        Session s;
        s.giveCards();
        // An empty list gives account 0 a file of its own, so it has statistics to switch back to.
        s.writeStats(0, {});
        s.writeStats(1, {0b11, 0, 0});
        s.login();
        s.openTemplateAccount();
        // This No answers the question asked as the report opens. The answer for closing is queued
        // only after the clear.
        s.dialogs.answers.enqueue(MsgResult::No);
        QVERIFY(s.report([&](TReptBox* box) {
            QCOMPARE(box->ViewedAccount, 1);
            box->cbHistory->setCurrentIndex(kFlash);
            box->selectRow(0);
            box->btnZeroWord->click();
            s.dialogs.answers.enqueue(MsgResult(answer));
            box->btnAccept->click();
            QVERIFY(!box->isVisible());
        }));
        QCOMPARE(s.dialogs.lastText(), QStringLiteral("Save Changes"));
        QCOMPARE(s.storedFlash(1).at(0), stored);
        // Either answer leaves StatsDirty false.
        QVERIFY(!s.study.StatsDirty);
    }

    void templateAccountsOwnStatisticsAreSavedWhenAsked()
    {
        Session s;
        s.giveCards();
        s.login();
        s.openTemplateAccount();
        // Account 0's statistics are changed in memory and marked unsaved, while no file exists
        // for them yet.
        s.study.store.Cards[0].History[kFlash] = 0b1;
        s.study.StatsDirty = true;
        QVERIFY(!std::filesystem::exists(s.statsFile(0)));
        // Yes to the question on opening saves account 0's statistics before the report loads the
        // Administrator's.
        s.dialogs.answers.enqueue(MsgResult::Yes);
        QVERIFY(s.report([](TReptBox* box) { box->btnAccept->click(); }));
        // The file is written whole, even where there was none.
        QCOMPARE(s.storedFlash(0).at(0), 0b1u);
        QCOMPARE(s.flash(0), 0b1u); // back on the cards after the report
    }

    void aFailedSaveOfTheTemplatesStatisticsKeepsThemAndOpensNothing()
    {
        Session s;
        s.giveCards();
        s.login();
        s.openTemplateAccount();
        s.study.store.Cards[0].History[kFlash] = 0b1;
        s.study.StatsDirty = true;
        std::filesystem::create_directories(s.statsFile(0)); // a folder in the file's place
        s.dialogs.answers.enqueue(MsgResult::Yes);
        // The save fails, so an error is shown and the report never opens. Account 0's change
        // stays in memory, still unsaved.
        QVERIFY(!s.report([](TReptBox* box) { box->btnAccept->click(); }));
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("User File Save Error"));
        QVERIFY(!s.dialogs.windowsShown.contains(QStringLiteral("ReptBox")));
        QCOMPARE(s.flash(0), 0b1u);
        QVERIFY(s.study.StatsDirty);
    }

    void viewedFileThatCannotBeWrittenChangesNothing_data()
    {
        // Three ways Anna's file can refuse the save. Each is set up after the clear, just before
        // leaving Anna.
        QTest::addColumn<QString>("fault");
        QTest::newRow("read-only") << QStringLiteral("read-only");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("header cut short") << QStringLiteral("short");
    }
    void viewedFileThatCannotBeWrittenChangesNothing()
    {
        QFETCH(QString, fault);
        Session s;
        const int anna = s.addUser("Anna");
        s.addUser("Bert");
        s.giveCards();
        s.writeStats(anna, {0b111, 0, 0});
        s.login();
        s.openTemplateAccount();
        s.dialogs.answers.enqueue(MsgResult::No);
        const std::filesystem::path file = s.statsFile(anna);
        QByteArray before;
        QVERIFY(s.report([&](TReptBox* box) {
            selectName(box->UserList, QStringLiteral("Anna"));
            box->cbHistory->setCurrentIndex(kFlash);
            box->selectRow(0);
            box->btnZeroWord->click();
            if (fault == QLatin1String("read-only")) {
                std::filesystem::permissions(file, std::filesystem::perms::owner_read);
            } else if (fault == QLatin1String("missing")) {
                std::filesystem::remove(file);
            } else {
                // 100 bytes is shorter than a whole header.
                std::filesystem::resize_file(file, 100);
            }
            // before is taken after the damage, so it holds the bytes the failed save must leave.
            before = bytesOf(file);
            const int shown = int(s.dialogs.messages.size());
            s.dialogs.answers.enqueue(MsgResult::Yes);
            selectName(box->UserList, QStringLiteral("Bert"));
            // Two new messages: Save Changes, then the error.
            QCOMPARE(int(s.dialogs.messages.size()), shown + 2);
            const ShownMessage& error = s.dialogs.messages.last();
            QCOMPARE(error.caption, QStringLiteral("User File Save Error"));
            QCOMPARE(error.icon, MsgIcon::Stop);
            QCOMPARE(error.buttons, MsgButtons::Ok);
            // The error text starts with the card file's name on a line of its own.
            QVERIFY2(error.text.startsWith(QStringLiteral("SpnEngCards\n")), qPrintable(error.text));
            // Nothing else changed: the view, the clear, the file.
            QCOMPARE(box->ViewedAccount, anna);
            QCOMPARE(box->UserList->currentText(), QStringLiteral("Anna"));
            QCOMPARE(s.flash(0), 0u);
            QCOMPARE(box->btnZeroWord->text(), QStringLiteral("Restore C&d"));
            QCOMPARE(bytesOf(file), before);
            QCOMPARE(std::filesystem::exists(file), fault != QLatin1String("missing"));

            // Closing offers the save again; a failure keeps the window open.
            s.dialogs.answers.enqueue(MsgResult::Yes);
            box->btnAccept->click();
            // The failed save keeps the window open. Answering No then closes it without saving.
            QVERIFY(box->isVisible());
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("User File Save Error"));
            s.dialogs.answers.enqueue(MsgResult::No);
            box->btnAccept->click();
            QVERIFY(!box->isVisible());
        }));
        // The file stays as the fault left it.
        QCOMPARE(bytesOf(file), before);
        if (std::filesystem::exists(file))
            std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }

    // ---- damaged values

    void damagedStatisticsAndSettingsShowWithoutHarm()
    {
        Session s;
        Cards cards = kCards;
        cards.emplace_back(std::string(35, '\xF1'), std::string(40, 'w')); // full fields, cut to 35
        s.giveCards(cards);
        // Every history bit set, active lists none, then only list 32.
        CardStore st = makeStore(cards);
        for (CardRecord& c : st.Cards)
            c.History.fill(0xFFFFFFFFu);
        QVERIFY(saveStats(s.statsFile(1), st, 0));
        // Known-List values far out of range in the account record.
        AccountRecord admin;
        // Account 1's record gets Try 99 and Cor -7, written straight into the user list file.
        QVERIFY(s.study.Accounts.read(1, admin));
        admin.Try = 99;
        admin.Cor = -7;
        QVERIFY(s.study.Accounts.write(1, admin));
        s.login();
        QVERIFY(s.report([&s](TReptBox* box) {
            QCOMPARE(box->ReportList, 0); // no list was active: list 1
            QCOMPARE(s.study.ActiveLists, 1u);
            box->cbHistory->setCurrentIndex(kFlash);
            // Only the low 16 bits show, so row 3 reads all x: 16 of 16, 100 percent.
            QCOMPARE(marks(box, 3), QStringLiteral("xxxxxxxxxxxxxxxx"));
            QCOMPARE(cell(box, 3, ColPct).trimmed(), QStringLiteral("100"));
            QCOMPARE(cell(box, 3, ColKnown), QStringLiteral("s\u00ed")); // under Try 6, Cor 4
            // The first side shows 35 characters, each byte read as the character with that code.
            QCOMPARE(cell(box, 3, ColSide1), QString(35, QChar(0xF1)));
            // Four cards with 16 tries each give 64.
            QCOMPARE(box->Try->text().trimmed(), QStringLiteral("64"));
            // List 32 holds no card, so the chart has only blank rows and both clear buttons stay
            // off.
            box->GrpList->setCurrentIndex(31);
            QCOMPARE(s.study.ActiveLists, 0x80000000u);
            QCOMPARE(box->model->rowCount(), kReportDataRows);
            QVERIFY(!box->btnZeroWord->isEnabled());
            QVERIFY(!box->btnZeroList->isEnabled());
            box->btnZeroWordClick(); // comes anyway: nothing happens
            // A cell far outside the grid is recorded, and speaking from it does nothing.
            box->rememberCell(-5, 99);
            box->mnuReptSpk1->trigger();
            box->btnAccept->click();
        }));
        // Closing gives back the mask of 0 the file held, and nothing was changed.
        QCOMPARE(s.study.ActiveLists, 0u);
        QVERIFY(!s.study.StatsDirty);
    }

    void noCardFileShowsAnEmptyChart()
    {
        Session s;
        s.login(); // no card file
        QCOMPARE(s.study.store.cardCount(), 0);
        QVERIFY(s.report([](TReptBox* box) {
            // With no cards, the chart still shows kReportDataRows blank rows and a 0 percent
            // total, and Zero Chart stays off.
            QCOMPARE(box->model->rowCount(), kReportDataRows);
            QCOMPARE(box->Pct->text().trimmed(), QStringLiteral("0"));
            QVERIFY(!box->btnZeroList->isEnabled());
            box->btnAccept->click();
        }));
    }
};

QL_GUI_TEST_MAIN(TestReptBox)
#include "tst_reptbox.moc"
