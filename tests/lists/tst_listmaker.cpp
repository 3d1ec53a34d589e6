// The List Viewer opened from the main window's Cards menu: the source file
// beside the open file, its category and list pages with their marks, reading
// and importing a source, both searches, speaking a cell, grids of 10,000
// cards, and the card table back in card-number order afterwards.
#include "drills/FlashCardsPage.h"
#include "lists/GridModels.h"
#include "lists/TGrpNameBox.h"
#include "lists/TListMaker.h"
#include "platform/Audio.h"
#include "speech/AgentServer.h"
#include "speech/Assistants.h"
#include "speech/Voice.h"
#include "support/CardTables.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"
#include "support/TimeScale.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <functional>

using namespace ql;
using namespace ql::test;

namespace {

using CardLines = std::vector<CardLine>;

// Fixture for every viewer test: it owns the form, the dialog queues, the program folder and the
// study data that the tests reach as form, dialogs, folder and study, and adds card files, login
// and a way to drive one viewer window.
struct Session : FormSession {
    Session()
    {
        // Set once per Session before anything is shown, so every test built on it runs with sound
        // off and time scaled by 0.01.
        Audio::setSilent(true);
        scaleTime(0.01);
    }
    // A card file in CardList, cards numbered 1.. in the order given.
    void writeFile(const char* base, const CardLines& cards, int side1Lang = Spanish, int side2Lang = English)
    {
        // A fresh store per call, so each file holds only the cards given, under the two languages
        // passed in; the defaults are the Spanish/English pair that the grid headers name.
        CardStore st;
        st.Side1Lang = side1Lang;
        st.Side2Lang = side2Lang;
        fillStore(st, cards);
        // QVERIFY in a helper returns only from this helper when the write fails; the failure is
        // still recorded, and the calling test goes on.
        QVERIFY(writeCardFile(folder.path(QStringLiteral("CardList/%1.qlc").arg(QLatin1String(base))).toStdString(),
                              st));
    }
    // The Administrator's first recent file (SpnEngCards) and the master file
    // the viewer reads as its source.
    void giveCards(const CardLines& cards) { writeFile("SpnEngCards", cards); }
    // Both helpers write the Spanish/English default, so the viewer's headers read "Spanish Side"
    // and "English Side".
    void giveMaster(const CardLines& cards) { writeFile("SpnEngMaster", cards); }
    void login()
    {
        // The login answer has to be queued before FormActivate, because the login prompt is shown
        // during activation and takes its answer from this queue.
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
        QVERIFY(form->started());
    }
    // Looks the action up by object name among the form's children, e.g. "mnuListMaker" or
    // "mnuAddCard".
    QAction* action(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
    // The first TListMaker child of the form, or null when none exists.
    TListMaker* listMaker() const { return form->findChild<TListMaker*>(); }
    // Triggers a Cards menu item and drives the viewer it opens; false when
    // no viewer opened.
    bool viewer(const char* item, const std::function<void(TListMaker*)>& drive)
    {
        bool shown = false;
        // The handler answers the next window the queue is asked for; a window that is not a
        // TListMaker is rejected without running drive.
        dialogs.windows.enqueue([&shown, drive](QDialog* d) {
            auto* box = qobject_cast<TListMaker*>(d);
            if (!box)
                return int(QDialog::Rejected);
            shown = true;
            drive(box);
            // drive may already have closed the viewer (for example through a button); only a
            // viewer still visible is closed here, so Close is never clicked twice.
            if (box->isVisible())
                box->btnClose->click();
            return box->result();
        });
        // The window is shown and answered during trigger(), so shown is already set when
        // trigger() returns.
        action(item)->trigger();
        // shown and drive are captured by reference, so a handler that was never used is removed
        // here rather than left to answer a later window in the same test.
        if (!shown)
            dialogs.windows.clear();
        return shown;
    }
    QString textFile(const char* name, const QByteArray& bytes)
    {
        // Text files go in the folder's Text subfolder, where the Import dialog is checked to
        // open; the path is returned so it can be queued as an open-dialog answer.
        const QString path = folder.path(QStringLiteral("Text/%1").arg(QLatin1String(name)));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }
};

// Numbered 1..3 in this order; only hablar has a list mask (1) and the verb attribute, which gives
// the "Infn: 1" panel. In side-1 order the grid shows casa, hablar, perro.
const CardLines kCards = {{"perro", "dog"}, {"casa", "house"}, {"hablar", "to speak", 1, AttrVerb}};
// List masks 2, 2, 4, 2, 0: bit 1 (list 2) holds la mesa, casa and hablar; perro is only in list
// 3; gato negro y blanco is in no list and shows under choice 32. Against kCards, casa/house
// matches on both sides, perro only on side 1.
const CardLines kMaster = {{"la mesa", "the table", 2},
                       {"casa", "house", 2},
                       {"perro", "hound", 4},
                       {"hablar", "to speak", 2, AttrVerb},
                       {"gato negro y blanco", "black and white cat", 0}};

// The texts a grid shows, row by row ("side1/side2"), up to its last card.
QStringList sourceRows(TListMaker* v, int page)
{
    QStringList out;
    // Pages 0 to 3 are the category pages and page 4 is the Lists page; each has its own model.
    SourceGridModel* m = v->SourceModel[size_t(page)];
    // cardRows() rather than rowCount(), so the blank rows that pad the grid are left out. A row
    // with both marks reads "xcasa/xhouse"; a row with only side 1 in the open file reads
    // "xperro/hound".
    for (int r = 0; r < m->cardRows(); ++r)
        out << m->cellText(r, SrcMark1) + m->cellText(r, SrcSide1) + QLatin1Char('/') + m->cellText(r, SrcMark2) +
                   m->cellText(r, SrcSide2);
    return out;
}

// The same walk over an open-file grid, which has no mark columns.
QStringList cardRows(CardGridModel* m)
{
    QStringList out;
    for (int r = 0; r < m->cardRows(); ++r)
        out << m->cellText(r, CardSide1) + QLatin1Char('/') + m->cellText(r, CardSide2);
    return out;
}

// In order: source name, source count, Lists-page count, Spn and Eng matches, open file name, its
// count, its list count, its infinitive count.
QStringList panels(TListMaker* v)
{
    QStringList out;
    for (QLabel* p : v->Panels)
        out << p->text();
    return out;
}

// CardNo must rise from each card to the next; the viewer keeps the table in side-1 order while it
// is open, so this checks that it was put back.
bool inCardNoOrder(const CardStore& st)
{
    return std::is_sorted(st.Cards.begin(), st.Cards.end(),
                          [](const CardRecord& a, const CardRecord& b) { return a.CardNo < b.CardNo; });
}

// Writes two character files of key=value lines into Chars; a file that cannot be opened stops the
// helper at QVERIFY and the rest are not written.
void writeAssistantCharacters(const ProgramFolder& folder)
{
    QDir().mkpath(folder.path(QStringLiteral("Chars")));
    for (auto [file, text] : {std::pair{"Chars/Peedy.acs", "name=Peedy\nfigure=parrot\nvoice=male\n"},
                              std::pair{"Chars/Merlin.acs", "name=Merlin\nfigure=wizard\nvoice=male\n"}}) {
        QFile f(folder.path(QLatin1String(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
}

} // namespace

// Each slot builds its own Session, so no card file, account or source setting carries over from
// one test to the next.
class TestListMaker : public QObject {
    Q_OBJECT
private slots:
    // ---- opening from the Cards menu

    void listViewerShowsTheMasterFileBesideTheOpenFile()
    {
        Session s;
        s.giveCards(kCards);
        s.giveMaster(kMaster);
        s.login();
        // Enabled only once login has opened SpnEngCards, the first recent file.
        QVERIFY(s.action("mnuListMaker")->isEnabled());
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            // An account that may save gets "List Maker"; the read-only case below gets "List
            // Viewer".
            QCOMPARE(v->windowTitle(), QStringLiteral("List Maker  -  SpnEngCards"));
            QCOMPARE(v->PageControl1->currentIndex(), 0);
            QCOMPARE(v->PageControl2->currentIndex(), kPageEntireFile);
            // The header text comes from the language passed to writeFile, padded with twelve
            // spaces.
            QCOMPARE(v->SourceModel[0]->headerData(SrcSide1, Qt::Horizontal).toString(),
                     QStringLiteral("            Spanish Side"));
            QCOMPARE(v->SourceModel[0]->headerData(SrcSide2, Qt::Horizontal).toString(),
                     QStringLiteral("            English Side"));
            // Each card on its category page; "x" where the open file has the
            // side-1 text, and "x" again where it also has the side-2 text.
            QCOMPARE(sourceRows(v, 0), QStringList{QStringLiteral("xhablar/xto speak")});
            // la mesa goes to page 1, casa and perro to page 2, and the long phrase to page 3,
            // while the verb hablar is on page 0.
            QCOMPARE(sourceRows(v, 1), QStringList{QStringLiteral("la mesa/the table")});
            QCOMPARE(sourceRows(v, 2), (QStringList{QStringLiteral("xcasa/xhouse"), QStringLiteral("xperro/hound")}));
            QCOMPARE(sourceRows(v, 3), QStringList{QStringLiteral("gato negro y blanco/black and white cat")});
            // The Lists page opens on list 1.
            QCOMPARE(v->cbList1->count(), 34);
            // This combo has 34 entries, the last being "All Cards".
            QCOMPARE(v->cbList1->itemText(33), QStringLiteral("All Cards"));
            // Index 0 is list 1, bit 0: no master card has that bit (masks 2, 2, 4, 2, 0), so the
            // page is empty.
            QCOMPARE(sourceRows(v, 4), QStringList{});
            // Index 1 is list 2, bit 1: la mesa, casa and hablar, in key order, where la mesa
            // sorts as mesa after hablar.
            v->cbList1->setCurrentIndex(1);
            QCOMPARE(sourceRows(v, 4), (QStringList{QStringLiteral("xcasa/xhouse"), QStringLiteral("xhablar/xto speak"),
                                                     QStringLiteral("la mesa/the table")}));
            // Index 32 holds the cards with no list bit: only the mask-0 phrase.
            v->cbList1->setCurrentIndex(32);
            QCOMPARE(sourceRows(v, 4), QStringList{QStringLiteral("gato negro y blanco/black and white cat")});
            // Blank rows fill the grid to 24 rows with its header.
            QCOMPARE(v->SourceModel[0]->rowCount(), 23);
            // Blank filler rows give empty text.
            QCOMPARE(v->SourceModel[0]->cellText(5, SrcSide1), QString());

            // The open file in side-1 order; the first card in the editor.
            QCOMPARE(cardRows(v->Grid5Model), (QStringList{QStringLiteral("casa/house"), QStringLiteral("hablar/to speak"),
                                                           QStringLiteral("perro/dog")}));
            // The open-file grid takes its header from the open file's language in the same way.
            QCOMPARE(v->Grid5Model->headerData(CardSide1, Qt::Horizontal).toString(),
                     QStringLiteral("            Spanish Side"));
            // currentRow counts from 1, so row 1 is casa, the first card in side-1 order, which is
            // also loaded into the editor.
            QCOMPARE(v->currentRow(5), 1);
            QCOMPARE(v->SpnWd->text(), QStringLiteral("casa"));
            // Worked counts: the source has 5 cards; 1 card on the Lists page (index 32); Spn: 3
            // because casa, perro and hablar occur in the open file; Eng: 2 because only house and
            // to speak do (hound does not); Infn: 1 from hablar.
            QCOMPARE(panels(v), (QStringList{QStringLiteral("SpnEngMaster"), QStringLiteral("File: 5"),
                                             QStringLiteral("List: 1"), QStringLiteral("Spn: 3"),
                                             QStringLiteral("Eng: 2"), QStringLiteral("SpnEngCards"),
                                             QStringLiteral("File: 3"), QStringLiteral("List: 3"),
                                             QStringLiteral("Infn: 1")}));
            // The source search belongs to the source pages.
            QVERIFY(v->Search1Txt->isVisible());
            // The Modify page hides the source search box and sets the Lists-page count panel to
            // 0.
            v->PageControl1->setCurrentIndex(kPageModify);
            QVERIFY(!v->Search1Txt->isVisible());
            QCOMPARE(v->Panels[2]->text(), QStringLiteral("List: 0"));
        }));
        // Closed: the table is in card-number order again, nothing changed.
        QVERIFY(inCardNoOrder(s.study.store));
        // Only showing and browsing: the open file's dirty flag stays clear.
        QVERIFY(!s.study.store.CardsDirty);
    }

    void viewerWithoutTheRightToEditShowsTheFileReadOnly()
    {
        Session s;
        s.giveCards(kCards);
        s.login();
        // Both are changed after login and before the menu item, so the viewer reads them when it
        // opens.
        s.study.Account.MaySave = 0;
        s.study.CurrentAccount = 2; // an ordinary account
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            QCOMPARE(v->windowTitle(), QStringLiteral("List Viewer  -  SpnEngCards"));
            QVERIFY(v->SpnWd->isReadOnly());
            QVERIFY(v->EngWd->isReadOnly());
            // Of the list boxes, the first is disabled while box 24 stays enabled; attribute boxes
            // 7 and 8 differ the same way.
            QVERIFY(!v->ListBoxes[0]->isEnabled());
            QVERIFY(v->ListBoxes[24]->isEnabled());
            QVERIFY(v->AttrBoxes[8]->isEnabled()); // the disabled boxes are the user's own
            QVERIFY(!v->AttrBoxes[7]->isEnabled());
        }));
    }

    void modifyCardOpensTheEditorOnTheCurrentCard()
    {
        Session s;
        s.giveCards(kCards);
        s.login();
        // The flash-card page makes Flash->current() name a card before the viewer opens.
        s.form->PageControl1->setCurrentIndex(PageFC);
        const int current = s.form->Flash->current();
        QVERIFY(current >= 0);
        // The text is taken now because the viewer puts the table in side-1 order, so the index of
        // this card can differ inside the viewer.
        const QString side1 = QString::fromLatin1(s.study.store.Cards[size_t(current)].Side1);
        QVERIFY(s.viewer("mnuModifyCard", [&](TListMaker* v) {
            QCOMPARE(v->PageControl1->currentIndex(), kPageModify);
            QCOMPARE(v->SpnWd->text(), side1);
            // currentRow is 1-based and cellText 0-based, hence the minus one.
            QCOMPARE(v->Grid5Model->cellText(v->currentRow(5) - 1, CardSide1), side1);
            QCOMPARE(v->labSpn->text(), QStringLiteral("Spanish"));
            QCOMPARE(v->labEng->text(), QStringLiteral("English"));
        }));
        // windowsShown records each window by name, so the editor ran inside the List Maker
        // window.
        QCOMPARE(s.dialogs.windowsShown.last(), QStringLiteral("ListMaker"));
    }

    void addCardsShowsTheInstructionsThenTheEditor()
    {
        Session s;
        s.giveCards(kCards);
        s.login();
        // Messages from login are dropped, so the single message left is the instructions.
        s.dialogs.messages.clear();
        QVERIFY(s.viewer("mnuAddCard", [&](TListMaker* v) {
            QCOMPARE(v->PageControl1->currentIndex(), kPageModify);
            QCOMPARE(v->btnNew->text(), QStringLiteral("New"));
        }));
        QCOMPARE(s.dialogs.messages.size(), 1);
        const ShownMessage& m = s.dialogs.messages.first();
        QCOMPARE(m.caption, QStringLiteral("Add New Cards"));
        QCOMPARE(m.icon, MsgIcon::Information);
        QVERIFY(m.text.startsWith(QStringLiteral("            Instructions For Adding New Cards\n")));
        // Only checks that steps 1 to 6 are present, not their wording.
        for (const char* step : {"1.", "2.", "3.", "4.", "5.", "6."})
            QVERIFY(m.text.contains(QLatin1String(step)));
    }

    void activateListShowsTheListDialogOverSide1Order()
    {
        Session s;
        // Gato and gato are neighbours only in side-1 order.
        s.giveCards({{"gato", "cat"}, {"perro", "dog"}, {"Gato", "Cat"}});
        s.login();
        // The handler keeps the duplicate count shown and cancels, so no list is activated.
        QString duplicates;
        s.dialogs.windows.enqueue([&](QDialog* d) {
            auto* box = qobject_cast<TGrpNameBox*>(d);
            if (!box)
                return int(QDialog::Rejected);
            duplicates = box->DupCards->text();
            box->btnCancel->click();
            return box->result();
        });
        s.action("mnuActivateList")->trigger();
        QCOMPARE(s.dialogs.windowsShown.last(), QStringLiteral("GrpNameBox"));
        // In side-1 order gato/cat and Gato/Cat are neighbours and equal ignoring case on both
        // sides, giving 1; perro matches nothing.
        QCOMPARE(duplicates, QStringLiteral("1"));
        // Cancelling the list dialog still puts the table back in card-number order.
        QVERIFY(inCardNoOrder(s.study.store));
    }

    // ---- the source

    void readReplacesTheSourceAndCancelKeepsIt()
    {
        Session s;
        s.giveCards(kCards);
        s.giveMaster(kMaster);
        // el perro is in list 1 (mask 1) and perro in no list (mask 0).
        s.writeFile("Animales", {{"el perro", "the dog", 1}, {"perro", "dog", 0}}, Spanish, English);
        s.login();
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            // Cancel in the open dialog: nothing happens.
            v->btnNew->click();
            // No answer is queued, so the open dialog counts as cancelled and the source stays.
            QCOMPARE(s.dialogs.openRequests.size(), 1);
            const FileRequest& r = s.dialogs.openRequests.first();
            QCOMPARE(r.title, QStringLiteral("Read Card File"));
            QVERIFY(r.folder.endsWith(QStringLiteral("CardList")));
            QCOMPARE(r.filters.first(), QStringLiteral("Quillory Cards (*.qlc)"));
            QCOMPARE(v->Panels[0]->text(), QStringLiteral("SpnEngMaster"));
            // A file that is not there says nothing and changes nothing.
            s.dialogs.openAnswers.enqueue(s.folder.path(QStringLiteral("CardList/Gone.qlc")));
            // A path to a file that does not exist: no message and the count stays at 5.
            v->btnNew->click();
            QCOMPARE(v->Panels[1]->text(), QStringLiteral("File: 5"));
            QVERIFY(s.dialogs.messages.isEmpty());
            // A damaged file says why.
            s.textFile("x", "");
            QFile bad(s.folder.path(QStringLiteral("CardList/Bad.qlc")));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("not a card file");
            bad.close();
            s.dialogs.openAnswers.enqueue(bad.fileName());
            // A file that does not read as a card file shows an "Error" message; the source is
            // kept, as the unchanged count shows.
            v->btnNew->click();
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Error"));
            QCOMPARE(v->Panels[1]->text(), QStringLiteral("File: 5"));

            s.dialogs.openAnswers.enqueue(s.folder.path(QStringLiteral("CardList/Animales.qlc")));
            v->btnNew->click();
            // The panel shows the file's base name without .qlc.
            QCOMPARE(v->Panels[0]->text(), QStringLiteral("Animales"));
            QCOMPARE(v->Panels[1]->text(), QStringLiteral("File: 2"));
            QCOMPARE(sourceRows(v, 1), QStringList{QStringLiteral("el perro/the dog")});
            // perro/dog matches the open file on both sides, so both marks show; el perro/the dog
            // matches on neither side, and Spn: 1 counts only perro.
            QCOMPARE(sourceRows(v, 2), QStringList{QStringLiteral("xperro/xdog")});
            QCOMPARE(v->Panels[3]->text(), QStringLiteral("Spn: 1"));
            // A new source puts the Lists page back on list 1, which here holds el perro.
            QCOMPARE(v->cbList1->currentIndex(), 0);
            QCOMPARE(sourceRows(v, 4), QStringList{QStringLiteral("el perro/the dog")});
        }));
        QVERIFY(!s.study.store.CardsDirty);
        // The source stays for the next opening.
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) { QCOMPARE(v->Panels[0]->text(), QStringLiteral("Animales")); }));
    }

    void importMakesATextFileTheSource()
    {
        Session s;
        s.giveCards(kCards);
        s.giveMaster(kMaster);
        s.login();
        // Line by line: "perro\tdog" is a pair on one line, the empty line is skipped, "gato" then
        // "cat" pair across two lines, and "solo" is left without a partner.
        const QString words = s.textFile("words.txt", "perro\tdog\n\ngato\ncat\nsolo\n");
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            // On this viewer btnRemove carries the caption Import.
            QCOMPARE(v->btnRemove->text(), QStringLiteral("Import"));
            // Cancel in the order question imports nothing.
            s.dialogs.openAnswers.enqueue(words);
            // Answers are used in order by the message boxes, here the import-order question.
            s.dialogs.answers.enqueue(MsgResult::Cancel);
            v->btnRemove->click();
            const FileRequest& r = s.dialogs.openRequests.last();
            QCOMPARE(r.title, QStringLiteral("Import Cards"));
            QVERIFY(r.folder.endsWith(QStringLiteral("Text")));
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Select Import Order"));
            QVERIFY(s.dialogs.lastText().contains(QStringLiteral("Is the Spanish word followed by the English word?")));
            QCOMPARE(s.dialogs.messages.last().buttons, MsgButtons::YesNoCancel);
            QCOMPARE(v->Panels[0]->text(), QStringLiteral("SpnEngMaster"));
            QVERIFY(!s.study.store.CardsDirty);

            s.dialogs.openAnswers.enqueue(words);
            s.dialogs.answers.enqueue(MsgResult::Yes);
            v->btnRemove->click();
            // The panel shows the text file's base name, "words".
            QCOMPARE(v->Panels[0]->text(), QStringLiteral("words"));
            QCOMPARE(v->Panels[1]->text(), QStringLiteral("File: 2"));
            // The pair on one line and the pair on two lines make a card each;
            // the unpaired last word is left out without a word.
            QCOMPARE(sourceRows(v, 2), (QStringList{QStringLiteral("gato/cat"), QStringLiteral("xperro/xdog")}));
            // An imported source has a single list choice.
            QCOMPARE(v->cbList1->count(), 1);
            QCOMPARE(v->cbList1->itemText(0), QStringLiteral("Import List"));
            QCOMPARE(sourceRows(v, 4), (QStringList{QStringLiteral("gato/cat"), QStringLiteral("xperro/xdog")}));
            // Both import-order questions asked so far are counted here.
            QCOMPARE(s.dialogs.messages.size(), 2);

            // "No": the file holds the English word first.
            s.dialogs.openAnswers.enqueue(s.textFile("english.txt", "dog\tperro\n"));
            // "No" reads each line as English then Spanish, so "dog\tperro" still becomes
            // perro/dog.
            s.dialogs.answers.enqueue(MsgResult::No);
            v->btnRemove->click();
            QCOMPARE(sourceRows(v, 2), QStringList{QStringLiteral("xperro/xdog")});
        }));
        // Unlike a Read, an import leaves the open file's dirty flag set.
        QVERIFY(s.study.store.CardsDirty);
    }

    void aSourceOfTenThousandCardsFillsItsGridsAndWarns()
    {
        Session s;
        CardLines many;
        // Numbers 100000 to 109999 all have six digits, so side-1 order equals card order and the
        // last row is palabra109999.
        for (int i = 0; i < kMaxCards; ++i)
            many.push_back({"palabra" + std::to_string(100000 + i), "word" + std::to_string(i)});
        s.giveCards(many);
        s.giveMaster(many);
        s.login();
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            // With more cards than the 23 rows of padding, rowCount is the card count alone.
            QCOMPARE(v->Grid5Model->rowCount(), kMaxCards);
            QCOMPARE(v->Grid5Model->cellText(kMaxCards - 1, CardSide1), QStringLiteral("palabra109999"));
            // "palabra100000" ends in a digit: a phrase.
            QCOMPARE(v->SourceModel[3]->rowCount(), kMaxCards);
            // Every source card has the same side 2 as the card in the open file, so even the last
            // row carries the side-2 mark.
            QCOMPARE(v->SourceModel[3]->cellText(kMaxCards - 1, SrcMark2), QStringLiteral("x"));
            QCOMPARE(v->Panels[3]->text(), QStringLiteral("Spn: 10000"));
            // Row kMaxCards, counting from 1, is the card at index kMaxCards-1.
            v->selectRow(5, kMaxCards);
            QCOMPARE(v->rowCard(), kMaxCards - 1);
        }));
        // The source reached the table's limit: the warning, even though nothing was cut.
        QCOMPARE(s.dialogs.messages.first().caption, QStringLiteral("Warning"));
        QCOMPARE(s.dialogs.messages.first().text, QStringLiteral("Not all records were read.\nReached maximum file size."));
    }

    // ---- searching

    void sourceSearchShowsAHitOnItsPageThenOnTheListsPage()
    {
        Session s;
        s.giveCards(kCards);
        s.giveMaster(kMaster);
        s.login();
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            v->cbList1->setCurrentIndex(1); // list 2: casa, hablar, la mesa
            // In key order casa, gato negro..., hablar, mesa, perro: "s" hits casa (page 2), "to
            // speak" (page 0) and la mesa (page 1); each of them is in list 2, so each hit is
            // shown a second time on the Lists page.
            v->Search1Txt->setText(QStringLiteral("s"));
            v->btnSearch1->click();
            QCOMPARE(v->PageControl1->currentIndex(), 2); // "casa" on More Cards
            QCOMPARE(v->SourceModel[2]->cellText(v->currentRow(2) - 1, SrcSide1), QStringLiteral("casa"));
            v->btnSearch1->click(); // the same card, shown on the Lists page
            QCOMPARE(v->PageControl1->currentIndex(), kPageLists);
            QCOMPARE(v->SourceModel[4]->cellText(v->currentRow(4) - 1, SrcSide1), QStringLiteral("casa"));
            v->btnSearch1->click(); // "to speak"
            QCOMPARE(v->PageControl1->currentIndex(), 0);
            QCOMPARE(v->SourceModel[0]->cellText(v->currentRow(0) - 1, SrcSide1), QStringLiteral("hablar"));
            v->btnSearch1->click();
            QCOMPARE(v->PageControl1->currentIndex(), kPageLists);
            v->btnSearch1->click();
            QCOMPARE(v->PageControl1->currentIndex(), 1);
            QCOMPARE(v->SourceModel[1]->cellText(v->currentRow(1) - 1, SrcSide1), QStringLiteral("la mesa"));
            v->btnSearch1->click(); // shown on the Lists page
            QVERIFY(s.dialogs.messages.isEmpty());
            // perro/hound and the phrase hold no "s", so this click reaches the end.
            v->btnSearch1->click(); // nothing further
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Information"));
            QCOMPARE(s.dialogs.lastText(), QStringLiteral("Reached End of File.\n\rNot Found: s"));
            // And over again from the top.
            v->btnSearch1->click();
            QCOMPARE(v->PageControl1->currentIndex(), 2);
            // A click on a row goes on after that card.
            v->PageControl1->setCurrentIndex(0);
            QTableView* grid = v->Grid[0];
            // Clicking row 0 of page 0 (hablar) moves the search position, so the next hit is la
            // mesa on page 1.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(v->SourceModel[0]->index(0, SrcSide1)).center());
            v->btnSearch1->click();
            QCOMPARE(v->PageControl1->currentIndex(), 1);
        }));
    }

    void fileSearchFindsOnEntireFileAndThenOnTheSingleList()
    {
        Session s;
        s.giveCards({{"perro", "dog", 4}, {"gato", "cat", 1}, {"pez", "fish", 4}});
        s.login();
        // Bit 2 set, so the Single List page opens on list 3 (index 2), which holds perro and pez
        // (mask 4).
        s.study.ActiveLists = 4; // the Single List page opens on list 3
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            QCOMPARE(v->cbList2->currentIndex(), 2);
            QCOMPARE(cardRows(v->Grid6Model), (QStringList{QStringLiteral("perro/dog"), QStringLiteral("pez/fish")}));
            v->PageControl2->setCurrentIndex(kPageSingleList);
            // A card outside list 3 shows on Entire File only.
            v->Search2Txt->setText(QStringLiteral("at"));
            // Only gato/cat contains "at", and gato is not in list 3, so the hit is shown on
            // Entire File only.
            v->btnSearch2->click();
            QCOMPARE(v->PageControl2->currentIndex(), kPageEntireFile);
            QCOMPARE(v->SpnWd->text(), QStringLiteral("gato"));
            // Side-1 order is gato, perro, pez; the first hit for "p" is perro.
            v->Search2Txt->setText(QStringLiteral("p")); // a new text starts from the top
            v->btnSearch2->click();
            QCOMPARE(v->SpnWd->text(), QStringLiteral("perro"));
            QCOMPARE(v->PageControl2->currentIndex(), kPageEntireFile);
            v->btnSearch2->click(); // the same card on the Single List page
            QCOMPARE(v->PageControl2->currentIndex(), kPageSingleList);
            // perro is the first row of list 3.
            QCOMPARE(v->currentRow(6), 1);
            QCOMPARE(v->SpnWd->text(), QStringLiteral("perro"));
            v->btnSearch2->click();
            // pez is found next on Entire File first, like perro before it.
            QCOMPARE(v->SpnWd->text(), QStringLiteral("pez"));
            QCOMPARE(v->PageControl2->currentIndex(), kPageEntireFile);
            // A card loaded into the editor: the search goes on after it.
            v->Grid5Click(1); // gato
            v->btnSearch2->click();
            QCOMPARE(v->SpnWd->text(), QStringLiteral("perro"));
            // Row 3 is pez, the last card, so no later card holds "p".
            v->Grid5Click(3); // pez, the last card
            v->btnSearch2->click();
            QCOMPARE(s.dialogs.lastText(), QStringLiteral("Reached End of File.\n\rNot Found: p"));
        }));
    }

    void clickingAGridRowLoadsItsCard()
    {
        Session s;
        s.giveCards(kCards);
        s.login();
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            QTableView* grid = v->Grid[5];
            // Model row 2 is the third card, perro; currentRow reports it as row 3 since it counts
            // from 1.
            const QRect third = grid->visualRect(v->Grid5Model->index(2, CardSide2));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
            QCOMPARE(v->currentRow(5), 3);
            QCOMPARE(v->SpnWd->text(), QStringLiteral("perro"));
            QCOMPARE(v->EngWd->text(), QStringLiteral("dog"));
            // A blank row: the empty card.
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualRect(v->Grid5Model->index(5, CardSide1)).center());
            QCOMPARE(v->SpnWd->text(), QString());
            // With the blank row no card is selected, given as -1.
            QCOMPARE(v->editor.selectedCard(), -1);
            // The keyboard moves the row too.
            v->selectRow(5, 2);
            // From row 2 (hablar), Down moves to row 3 and loads perro.
            QTest::keyClick(grid, Qt::Key_Down);
            QCOMPARE(v->SpnWd->text(), QStringLiteral("perro"));
        }));
    }

    // ---- speaking

    void aSourceCellIsSpokenInTheSourceLanguage()
    {
        // Without espeak-ng voices for both languages nothing can be queued, so the test is
        // skipped.
        if (!Voice::instance().available() || !Voice::instance().hasLanguage(French) ||
            !Voice::instance().hasLanguage(Spanish))
            QSKIP("no espeak-ng voices");
        Session s;
        s.giveCards(kCards);
        // A French source, so a source cell is spoken in French while the open file stays Spanish.
        s.writeFile("FrnEngMaster", {{"le chien", "the dog"}}, French, English);
        s.login();
        // The character files are written before the two slots load them.
        writeAssistantCharacters(s.folder);
        Assistants& assistants = s.form->assistants();
        assistants.slot(0).state = assistants.AgentLoad(0, QStringLiteral("Peedy.acs"));
        assistants.slot(1).state = assistants.AgentLoad(1, QStringLiteral("Merlin.acs"));
        QSignalSpy queued(assistants.server(), &AgentServer::speakQueued);
        int language = 0;
        QVERIFY(s.viewer("mnuListMaker", [&](TListMaker* v) {
            s.dialogs.openAnswers.enqueue(s.folder.path(QStringLiteral("CardList/FrnEngMaster.qlc")));
            v->btnNew->click();
            QTableView* nouns = v->Grid[1];
            const QModelIndex chien = v->SourceModel[1]->index(0, SrcSide1);
            // Double-clicking the first noun row speaks its side-1 text through assistant slot 0.
            QTest::mouseDClick(nouns->viewport(), Qt::LeftButton, {}, nouns->visualRect(chien).center());
            QCOMPARE(queued.size(), 1);
            // Argument 0 of speakQueued is the character id and argument 2 the text.
            QCOMPARE(queued.at(0).at(0).value<long>(), assistants.slot(0).characterId);
            QVERIFY(queued.at(0).at(2).toString().contains(QStringLiteral("le chien")));
            QVERIFY(assistants.server()->getLanguageID(assistants.slot(0).characterId, &language));
            // Slot 0 is switched to the Windows id of the source's side-1 language, French here.
            QCOMPARE(language, int(kLangWindowsId[French]));
            // "Speak Twice" on the editor's side-2 box.
            emit v->EngWd->customContextMenuRequested(QPoint(2, 2));
            v->LMPopUp->hide();
            v->mnuSpeakTwice->trigger();
            QCOMPARE(queued.size(), 3);
            QCOMPARE(queued.at(2).at(0).value<long>(), assistants.slot(1).characterId);
            QVERIFY(queued.at(2).at(2).toString().contains(QStringLiteral("house")));
            // The header row and blank rows say nothing.
            emit nouns->customContextMenuRequested(nouns->visualRect(v->SourceModel[1]->index(4, SrcSide2)).center());
            v->LMPopUp->hide();
            v->mnuSpeakOnce->trigger();
            QCOMPARE(queued.size(), 3);
        }));
        // Closed: assistant 0 speaks the open file's side 1 again.
        QVERIFY(assistants.server()->getLanguageID(assistants.slot(0).characterId, &language));
        // Closing the viewer sets slot 0 back to Spanish, the open file's side-1 language.
        QCOMPARE(language, int(kLangWindowsId[Spanish]));
        // Both characters are unloaded so that no loaded character stays behind once the test
        // ends.
        for (int a = 0; a < 2; ++a)
            assistants.AgentUnload(a, true);
    }
};

QL_GUI_TEST_MAIN(TestListMaker)
#include "tst_listmaker.moc"
