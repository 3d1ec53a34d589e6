// The Word Puzzles page and the puzzle window of Word Search and Criss Cross:
// starting, selecting words, typing letters with accents, hints, solving,
// printing and the running totals on the main status bar.
#include "platform/Audio.h"
#include "platform/Random.h"
#include "puzzles/PuzzlesPage.h"
#include "puzzles/TCrissCrossBox.h"
#include "support/Fixtures.h"
#include "support/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

using namespace ql;
using namespace ql::test;

namespace {

using Cards = std::vector<std::pair<std::string, std::string>>;
// Ten cards, three of them with a non-ASCII byte on the Spanish side, which the accent tests look
// for through hiddenCell. The last entry is split into two literals because a hex escape takes in
// every hex digit that follows it, so an f written straight after the escape would become part of
// the escape.
const Cards kCards = {
    {"el libro", "the book"}, {"la casa", "the house"},  {"el perro", "the dog"},  {"la mesa", "the table"},
    {"el gato", "the cat"},   {"caf\xE9", "coffee"},     {"la silla", "the chair"}, {"beb\xE9", "baby"},
    {"la cama", "the bed"},   {"el tel\xE9" "fono", "the phone"},
};

// Sets up the main form after an Administrator login, the Word Puzzles page built on it, and the
// puzzle window the page returns. A fixed random source makes the generated grids repeat from run
// to run. The window's sound and beep hooks are replaced, so the tests count the calls instead of
// hearing them.
struct Session : FormSession {
    DefaultRandom random{7};
    std::unique_ptr<PuzzlesPage> page;
    // Taken from the page and never deleted by the Session.
    TCrissCrossBox* box = nullptr;
    // Holds the slot numbers passed to playSound, in call order. The tests expect slot 2 once for
    // each found word and slot 3 once when the whole puzzle is done.
    QList<int> sounds;
    // Counts beep calls. The Word Search tests expect one for each correctly clicked letter, and
    // the Criss Cross tests one for each right letter typed.
    int beeps = 0;

    explicit Session(const Cards& cards = kCards)
    {
        Audio::setSilent(true);
        // Installed before the page exists, so every grid the page generates draws from the seed-7
        // source.
        setRandomSource(&random);
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), cards);
        // The login answer is queued before FormActivate runs, so the answer is already waiting
        // when activation asks for it.
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
        page = std::make_unique<PuzzlesPage>(*form);
        box = page->crissCrossBox();
        // Both hooks are replaced before any puzzle starts, so no start reaches the real sound
        // routines.
        box->playSound = [this](int slot) { sounds.append(slot); };
        box->beep = [this](int, int) { ++beeps; };
        page->cbCCSide->setCurrentIndex(1); // English clues, Spanish words
        // Word Search gets the same side choice.
        page->cbWSSide->setCurrentIndex(1);
    }
    // The global source must not keep pointing at `random`, which is destroyed with this Session.
    ~Session() { setRandomSource(nullptr); }

    // Starts a puzzle from the page; `body` runs while the window is shown.
    void start(int mode, std::function<void(TCrissCrossBox*)> body)
    {
        // The queued handler gets the window once it is shown, runs `body` against it and returns
        // Rejected, so the window closes and the click below returns. Every assertion in `body`
        // therefore runs before start returns, while the window is still up.
        dialogs.windows.enqueue([body](QDialog* d) {
            // Any other dialog type casts to null and `body` is skipped; the `ran` flag in
            // startsEachPuzzleFromThePage catches that case.
            auto* b = qobject_cast<TCrissCrossBox*>(d);
            if (b && body)
                body(b);
            return int(QDialog::Rejected);
        });
        (mode == PuzzleWordSearch ? page->WSStart : page->CCStart)->click();
    }
    void click(CellPos p) const
    {
        // The box acts on a mouse-up at a pixel position, so the cell is first turned into its
        // centre pixel.
        const QPoint c = box->cellCentre(p);
        box->ImageMouseUp(c.x(), c.y());
    }
    // A letter cell of the Criss Cross that is neither solved nor shown,
    // preferring one whose letter is `want`.
    CellPos hiddenCell(char want = 0) const
    {
        // Scans rows top to bottom and each row left to right. A cell qualifies only if it holds a
        // letter, is neither solved nor shown as a clue, and lies in some word. The first
        // qualifying cell whose letter equals `want` is returned at once. Otherwise the first
        // qualifying cell in scan order is returned, or {-1,-1} if none qualifies. With `want` at
        // 0, the result is simply the first qualifying cell.
        const PuzzleGrid& g = box->grid();
        CellPos any{-1, -1};
        for (int y = 0; y < g.size; ++y)
            for (int x = 0; x < g.size; ++x) {
                const PuzzleCell& c = g.at(x, y);
                if (!c.holdsLetter() || c.solved || c.clueShown || g.wordContaining({x, y}) < 0)
                    continue;
                if (want && c.letter == want)
                    return {x, y};
                if (any.x < 0)
                    any = {x, y};
            }
        return any;
    }
    void noClueLetters() const
    {
        // Unchecks the four Criss Cross letter options. Every test that types into the grid calls
        // this before start.
        for (QCheckBox* c : {page->cbCC_SLet, page->cbCC_ELet, page->cbCC_CLet, page->cbCC_ALet})
            c->setChecked(false);
    }
};

} // namespace

class TestPuzzleWindow : public QObject {
    Q_OBJECT
private slots:
    // Across indices 0 to 7, Word Search sizes run from 10 to 24 and Criss Cross sizes from 11 to
    // 25. The last row selects no size, and 13 is the grid size expected in that case.
    void startsEachPuzzleFromThePage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("sizeIndex");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Word Search 10") << int(PuzzleWordSearch) << 0 << 10 << QStringLiteral("Word Search");
        QTest::newRow("Word Search 24") << int(PuzzleWordSearch) << 7 << 24 << QStringLiteral("Word Search");
        QTest::newRow("Criss Cross 11") << int(PuzzleCrissCross) << 0 << 11 << QStringLiteral("Criss Cross");
        QTest::newRow("Criss Cross 25") << int(PuzzleCrissCross) << 7 << 25 << QStringLiteral("Criss Cross");
        QTest::newRow("Criss Cross none") << int(PuzzleCrissCross) << -1 << 13 << QStringLiteral("Criss Cross");
    }
    void startsEachPuzzleFromThePage()
    {
        QFETCH(int, mode);
        QFETCH(int, sizeIndex);
        QFETCH(int, size);
        QFETCH(QString, caption);
        Session s;
        // Starts from the form's current settings and overlays what the page shows, so only the
        // size flags set below differ.
        DrillSettings d = s.form->currentSettings();
        s.page->readInto(d);
        auto& sizes = mode == PuzzleWordSearch ? d.WSSize : d.CCSize;
        // Clearing every flag first means exactly one size is chosen, or none when sizeIndex is
        // -1.
        sizes.fill(false);
        if (sizeIndex >= 0)
            sizes[size_t(sizeIndex)] = true;
        s.page->apply(d);
        // Set only inside the body, so a window that never showed, or showed as another type,
        // fails the test.
        bool ran = false;
        s.start(mode, [&](TCrissCrossBox* b) {
            ran = true;
            QCOMPARE(b->PuzzleMode, mode);
            QCOMPARE(b->windowTitle(), caption);
            QCOMPARE(b->grid().size, size);
            // This is integer division: a 25-cell grid gets kImageHeight / 25, rounded down.
            QCOMPARE(b->cellSize(), TCrissCrossBox::kImageHeight / size);
            QVERIFY(!b->grid().words.empty());
            QCOMPARE(b->ToolBar2->isVisibleTo(b), mode == PuzzleCrissCross);
            QVERIFY(b->letterFontSize() >= 9 && b->letterFontSize() <= 20);
            // Clues of words not yet found are on yellow, empty slots on aqua.
            const int words = int(b->grid().words.size());
            QCOMPARE(b->image().pixelColor(b->clueRect(0).topLeft() + QPoint(1, 1)), TCrissCrossBox::kYellow);
            // clueRect(words) is the slot just past the last word, which holds no clue.
            QCOMPARE(b->image().pixelColor(b->clueRect(words).topLeft() + QPoint(1, 1)), TCrissCrossBox::kAqua);
            // The panels print counts in a field three characters wide, so zero shows as "Letters:
            // 0".
            QCOMPARE(b->statusPanel(1), QStringLiteral("Letters:   0"));
            QCOMPARE(b->statusPanel(3), QStringLiteral("PerCent:  0.0"));
        });
        QVERIFY(ran);
        // Both puzzle kinds are shown in the same window class.
        QCOMPARE(s.dialogs.windowsShown.last(), QStringLiteral("CrissCrossBox"));
        QCOMPARE(s.form->statusPanel(5), caption);
    }

    void startRefusesWithoutActiveCards()
    {
        Session s;
        // With the active list empty, start must refuse before any window appears.
        s.study.active.all.clear();
        const int shown = s.dialogs.windowsShown.size();
        s.page->WSStart->click();
        QCOMPARE(s.dialogs.windowsShown.size(), shown);
        QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Error"));
        QVERIFY(s.dialogs.lastText().startsWith(QStringLiteral("No card available in current \"Active List\"")));
    }

    void settingsRoundTrip()
    {
        Session s;
        DrillSettings d;
        d.WSSize[3] = true;
        d.CCSize[6] = true;
        d.MatchSize[0] = true;
        d.cbCC_SLet = false;
        d.cbCC_ELet = true;
        d.cbCC_CLet = true;
        d.cbCC_ALet = true;
        d.cbCC_Arts = false;
        d.cbCCSide = 1;
        d.cbWSSide = 0;
        s.page->apply(d);
        DrillSettings back;
        s.page->readInto(back);
        QCOMPARE(back.WSSize, d.WSSize);
        QCOMPARE(back.CCSize, d.CCSize);
        QCOMPARE(back.MatchSize, d.MatchSize);
        QCOMPARE(back.cbCC_CLet, true);
        QCOMPARE(back.cbCC_Arts, false);
        QCOMPARE(back.cbCCSide, 1);
        // These options are derived from the applied flags: size index 6 gives an 11 + 2·6 =
        // 23-cell Criss Cross, and index 3 gives a 10 + 2·3 = 16-cell Word Search.
        QCOMPARE(s.page->crissCrossOptions().size, 23);
        QCOMPARE(s.page->wordSearchOptions().size, 16);
        int matching = -1;
        // The matching start reports its chosen size index through this hook instead of opening a
        // window, so MatchSize[0] yields 0.
        s.page->onStartMatching = [&](int i) { matching = i; };
        s.page->btnStartMat->click();
        QCOMPARE(matching, 0);
    }

    void wordSearchWordFoundByClicksInAnyOrder()
    {
        Session s;
        s.start(PuzzleWordSearch, [&](TCrissCrossBox* b) {
            // Copied, because the grid's own entry changes once the word is found.
            const PuzzleWord w = b->grid().words[0];
            // Last letter first, then the rest in reading order.
            std::vector<CellPos> order{w.cells[size_t(w.length - 1)]};
            // Clicks the word's last cell first, then the rest from the front; for a 4-letter word
            // that is cells 3, 0, 1, 2. Each click counts one try, one correct and one beep. The
            // fourth click completes the word: the selection is cleared, one outline is drawn and
            // sound slot 2 plays once.
            for (int k = 0; k < w.length - 1; ++k)
                order.push_back(w.cells[size_t(k)]);
            for (CellPos p : order)
                s.click(p);
            QVERIFY(b->grid().words[0].found);
            QCOMPARE(b->tries(), w.length);
            QCOMPARE(b->correct(), w.length);
            QVERIFY(b->selection().empty());
            QCOMPARE(int(b->outlines().size()), 1);
            QCOMPARE(s.sounds.count(2), 1);
            QCOMPARE(s.beeps, w.length);
            // Found cells turn green, and the word's clue slot turns aqua, the same as an empty
            // slot.
            QCOMPARE(b->drawnBackground(w.cells[0]), TCrissCrossBox::kGreen);
            QCOMPARE(b->image().pixelColor(b->clueRect(w.clueSlot).topLeft() + QPoint(1, 1)), TCrissCrossBox::kAqua);
            // %3i pads the count to three columns, matching the box's panel text.
            QCOMPARE(b->statusPanel(1), QString::asprintf("Letters: %3i", w.length));
            QCOMPARE(b->statusPanel(3), QStringLiteral("PerCent: 100.0"));
            // The running totals reach the main window.
            QCOMPARE(s.form->statusPanel(1), QString::asprintf("Questions: %3i", w.length));
            QCOMPARE(s.form->statusPanel(5), QStringLiteral("Word Search"));
        });
        // The page keeps the totals after the window closes. Every click hit the word, so correct
        // equals tries.
        QCOMPARE(s.page->Totals[PuzzleWordSearch].correct, int(s.page->Totals[PuzzleWordSearch].tries));
        QVERIFY(s.page->Totals[PuzzleWordSearch].tries > 0);
    }

    void wordSearchDeselectWithdrawsTheCount()
    {
        Session s;
        s.start(PuzzleWordSearch, [&](TCrissCrossBox* b) {
            const CellPos p = b->grid().words[0].cells[1];
            s.click(p);
            QCOMPARE(b->correct(), 1);
            QCOMPARE(b->drawnBackground(p), TCrissCrossBox::kYellow);
            // A second click on the same cell deselects it. Tries stay at 1, correct drops back to
            // 0, and the page totals follow.
            s.click(p);
            QCOMPARE(b->tries(), 1);
            QCOMPARE(b->correct(), 0);
            QVERIFY(b->selection().empty());
            QCOMPARE(b->drawnBackground(p), TCrissCrossBox::kAqua);
            QCOMPARE(s.page->Totals[PuzzleWordSearch].correct, 0);
            QCOMPARE(s.page->Totals[PuzzleWordSearch].tries, 1);
        });
    }

    void wordSearchAllWordsCompleteThePuzzle()
    {
        Session s;
        s.start(PuzzleWordSearch, [&](TCrissCrossBox* b) {
            // Copied before clicking, so the loop works on fixed word data while the grid's own
            // entries change.
            const std::vector<PuzzleWord> words = b->grid().words;
            // Each word is clicked from its last letter back. The puzzleDone check stops clicking
            // as soon as the box reports completion.
            for (const PuzzleWord& w : words)
                for (int k = w.length - 1; k >= 0; --k)
                    if (!b->puzzleDone())
                        s.click(w.cells[size_t(k)]);
            QVERIFY(b->puzzleDone());
            QCOMPARE(s.sounds.count(3), 1);
            // Tries are recorded here so the extra click below can be shown to count nothing.
            const int tries = b->tries();
            s.click(words[0].cells[0]); // no longer acts
            QCOMPARE(b->tries(), tries);
        });
    }

    void wordSearchHintIsNotCountedCorrect()
    {
        Session s;
        s.start(PuzzleWordSearch, [&](TCrissCrossBox* b) {
            // The hint moves the cursor to a cell and marks that cell as shown. Clicking it counts
            // a try but no correct answer, and clears the pending hint.
            b->tbHint->trigger();
            QVERIFY(b->hintPending());
            const CellPos h = b->cursor().cell;
            QVERIFY(b->grid().at(h).clueShown);
            s.click(h);
            QCOMPARE(b->tries(), 1);
            QCOMPARE(b->correct(), 0);
            QVERIFY(!b->hintPending());
        });
    }

    void crissCrossAccentComposition()
    {
        Session s;
        s.noClueLetters();
        s.start(PuzzleCrissCross, [&](TCrissCrossBox* b) {
            // Prefers a cell whose letter is the accented byte. If there is none, another hidden
            // cell is used, and `right` below is then false.
            const CellPos p = s.hiddenCell('\xE9');
            QVERIFY(p.x >= 0);
            QVERIFY(b->MoveCursorTo(p));
            // The apostrophe alone only arms the accent: it is drawn in the cell but not counted
            // as a try.
            QTest::keyClick(b, Qt::Key_Apostrophe);
            QCOMPARE(b->tries(), 0); // accent marks are no tries
            QCOMPARE(b->drawnChar(p), '\'');
            // The following E combines with the armed accent into the accented byte, which is
            // entered and counted as one try.
            QTest::keyClick(b, Qt::Key_E);
            QCOMPARE(b->grid().at(p).entered, '\xE9');
            QCOMPARE(b->tries(), 1);
            // Whether the entry is right depends on which cell hiddenCell found, so solved and
            // correct are checked against the cell's real letter.
            const bool right = b->grid().at(p).letter == '\xE9';
            QCOMPARE(b->grid().at(p).solved, right);
            QCOMPARE(b->correct(), right ? 1 : 0);
        });
    }

    void crissCrossWrongLetterKeepsTheCursor()
    {
        Session s;
        s.noClueLetters();
        s.start(PuzzleCrissCross, [&](TCrissCrossBox* b) {
            const CellPos p = s.hiddenCell();
            QVERIFY(b->MoveCursorTo(p));
            const char right = b->grid().at(p).letter;
            // The wrong letter is 'z', unless the answer is 'z', in which case it is 'q', so the
            // key never matches the answer.
            const char wrong = right == 'z' ? 'q' : 'z';
            // Qt::Key_A to Qt::Key_Z are consecutive, so adding a letter's offset from 'a' gives
            // its key.
            QTest::keyClick(b, Qt::Key(Qt::Key_A + (wrong - 'a')));
            QCOMPARE(b->cursor().cell, p);
            QCOMPARE(b->grid().at(p).entered, wrong);
            QVERIFY(!b->grid().at(p).solved);
            QCOMPARE(b->drawnBackground(p), TCrissCrossBox::kYellow);
            QCOMPARE(b->tries(), 1);
            QCOMPARE(b->correct(), 0);
            // No beep for a wrong letter; the beep comes only with a right one.
            QCOMPARE(s.beeps, 0);
            // The right letter turns the cell green and moves on.
            if (right >= 'a' && right <= 'z') {
                QTest::keyClick(b, Qt::Key(Qt::Key_A + (right - 'a')));
                QVERIFY(b->grid().at(p).solved);
                QCOMPARE(b->drawnBackground(p), TCrissCrossBox::kGreen);
                QVERIFY(!(b->cursor().cell == p));
                QCOMPARE(b->correct(), 1);
                QCOMPARE(s.beeps, 1);
            }
            QCOMPARE(s.form->statusPanel(5), QStringLiteral("Criss Cross"));
        });
    }

    void crissCrossLetterButtonsWithAccent()
    {
        Session s;
        s.noClueLetters();
        s.start(PuzzleCrissCross, [&](TCrissCrossBox* b) {
            const CellPos p = s.hiddenCell();
            QVERIFY(b->MoveCursorTo(p));
            // The Accent button stays checked until a letter button uses it. The e button then
            // enters the accented byte, after which the Blank button is checked again.
            b->btnCC_Accent->click();
            QVERIFY(b->btnCC_Accent->isChecked());
            b->btnCC_Letter[size_t('e' - 'a')]->click();
            QCOMPARE(b->grid().at(p).entered, '\xE9');
            QVERIFY(b->btnCC_Blank->isChecked());
        });
    }

    // The accent keys of the answer boxes work in the Criss Cross grid as well,
    // and the main window's menus do not take them.
    void crissCrossAltAccentKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("letter");
        // Each row pairs a key and its modifiers with the byte expected in the cell. The Alt+Shift
        // rows expect different bytes from the plain Alt rows, and Ctrl+U is the only row that
        // uses Control.
        const int alt = Qt::AltModifier, altShift = Qt::AltModifier | Qt::ShiftModifier;
        QTest::newRow("Alt+A") << int(Qt::Key_A) << alt << 0xE1;
        QTest::newRow("Alt+U") << int(Qt::Key_U) << alt << 0xFA;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << alt << 0xE7;
        QTest::newRow("Alt+Shift+A") << int(Qt::Key_A) << altShift << 0xC1;
        QTest::newRow("Alt+Shift+U") << int(Qt::Key_U) << altShift << 0xDA;
        QTest::newRow("Alt+Shift+C") << int(Qt::Key_C) << altShift << 0xC7;
        QTest::newRow("Alt+N") << int(Qt::Key_N) << alt << 0xF1;
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << int(Qt::ControlModifier) << 0xFC;
    }
    void crissCrossAltAccentKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, letter);
        Session s;
        s.noClueLetters();
        // The main form is shown so that its menus are on screen and could take the Alt keys.
        s.form->show();
        s.start(PuzzleCrissCross, [&](TCrissCrossBox* b) {
            b->activateWindow();
            // Keys reach the box only once it is the active window; without this wait, the key
            // could go to the form.
            QVERIFY(QTest::qWaitForWindowActive(b));
            const CellPos p = s.hiddenCell();
            QVERIFY(b->MoveCursorTo(p));
            QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            // Compared as unsigned char, because where char is signed a byte above 0x7F is
            // negative and would not equal the int from the row.
            QCOMPARE(static_cast<unsigned char>(b->grid().at(p).entered), static_cast<unsigned char>(letter));
            QCOMPARE(b->tries(), 1);
            // No menu of the main window has opened a popup in response to the key.
            QVERIFY(!QApplication::activePopupWidget());
        });
    }

    // The letters are entered when their key comes up. A key that went down
    // elsewhere (the Y answering "Start New Puzzle?", the Alt+S of the page's
    // "&Start") enters nothing when it comes up in the grid.
    void crissCrossKeyUpWithoutKeyDownEntersNothing_data()
    {
        // Each key is only released in the grid, as if it had been pressed somewhere else.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Y") << int(Qt::Key_Y) << int(Qt::NoModifier);
        QTest::newRow("N") << int(Qt::Key_N) << int(Qt::NoModifier);
        QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier);
        QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << int(Qt::NoModifier);
    }
    void crissCrossKeyUpWithoutKeyDownEntersNothing()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Session s;
        s.noClueLetters();
        s.start(PuzzleCrissCross, [&](TCrissCrossBox* b) {
            const CellPos p = s.hiddenCell();
            QVERIFY(b->MoveCursorTo(p));
            const char drawn = b->drawnChar(p);
            // Only the release is sent. The ' ' that marks an empty cell must stay, and the drawn
            // character and the tries must not change.
            QTest::keyRelease(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(b->grid().at(p).entered, ' ');
            QCOMPARE(b->drawnChar(p), drawn);
            QCOMPARE(b->tries(), 0);
            // The same key pressed in the grid is entered.
            QTest::keyClick(b, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QVERIFY(b->grid().at(p).entered != ' ');
        });
    }

    void crissCrossArrowKeysStayOnLetters()
    {
        Session s;
        s.start(PuzzleCrissCross, [&](TCrissCrossBox* b) {
            const PuzzleGrid& g = b->grid();
            // Six moves from the starting cursor, two of them repeated. After each one, the cursor
            // must still sit on a letter cell.
            for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}) {
                QTest::keyClick(b, k);
                QVERIFY(g.holdsLetter(b->cursor().cell.x, b->cursor().cell.y));
            }
        });
    }

    void crissCrossHintThenClickEntersTheLetter()
    {
        Session s;
        s.noClueLetters();
        s.start(PuzzleCrissCross, [&](TCrissCrossBox* b) {
            // In Criss Cross the hint draws the answer letter in the cell. Clicking the cell then
            // enters that letter as solved, counted as a try but not as correct.
            b->tbHint->trigger();
            const CellPos h = b->cursor().cell;
            QVERIFY(b->hintPending());
            QVERIFY(b->grid().at(h).clueShown);
            QCOMPARE(b->drawnChar(h), b->grid().at(h).letter);
            s.click(h);
            QVERIFY(b->grid().at(h).solved);
            QCOMPARE(b->tries(), 1);
            QCOMPARE(b->correct(), 0);
            QVERIFY(!b->hintPending());
        });
    }

    // Criss Cross letter cells carry their borders, so that the words' lengths
    // and directions show; the Word Search grid stays a plain block of letters.
    void letterCellBorders_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Word Search") << int(PuzzleWordSearch);
        QTest::newRow("Criss Cross") << int(PuzzleCrissCross);
    }
    void letterCellBorders()
    {
        QFETCH(int, mode);
        Session s;
        s.start(mode, [&](TCrissCrossBox* b) {
            const PuzzleGrid& g = b->grid();
            const QImage& image = b->image();
            // For each letter cell, the sampled points are corner + (2,2) inside the cell and the
            // middles of the left and top edges, plus the middles of the right and bottom edges
            // where another column or row follows. With 40-pixel cells, cell (3,2) has corner
            // (120,80) and is sampled at (122,82), (120,100), (140,80), (160,100) and (140,120).
            const int cell = b->cellSize();
            // Criss Cross draws black lines. Word Search draws its lines in the background aqua,
            // so no borders show.
            const QColor line = mode == PuzzleCrissCross ? QColor(Qt::black) : TCrissCrossBox::kAqua;
            int letters = 0;
            for (int y = 0; y < g.size; ++y)
                for (int x = 0; x < g.size; ++x) {
                    if (!g.holdsLetter(x, y))
                        continue;
                    ++letters;
                    const QPoint corner(x * cell, y * cell);
                    // Only Criss Cross marks the cursor cell yellow.
                    const bool cursor = mode == PuzzleCrissCross && b->cursor().cell == CellPos{x, y};
                    QCOMPARE(image.pixelColor(corner + QPoint(2, 2)), cursor ? TCrissCrossBox::kYellow : TCrissCrossBox::kAqua);
                    QCOMPARE(image.pixelColor(corner + QPoint(0, cell / 2)), line);
                    QCOMPARE(image.pixelColor(corner + QPoint(cell / 2, 0)), line);
                    // The right and bottom edges are checked only when another column or row
                    // follows, since the last column and row have nothing beyond them.
                    if (x + 1 < g.size)
                        QCOMPARE(image.pixelColor(corner + QPoint(cell, cell / 2)),
                                 mode == PuzzleCrissCross ? QColor(Qt::black) : TCrissCrossBox::kAqua);
                    if (y + 1 < g.size)
                        QCOMPARE(image.pixelColor(corner + QPoint(cell / 2, cell)),
                                 mode == PuzzleCrissCross ? QColor(Qt::black) : TCrissCrossBox::kAqua);
                }
            // Requiring more than ten letter cells makes sure the checks above ran over a real
            // grid.
            QVERIFY(letters > 10);
        });
    }

    void solveShowsEverything_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("Word Search") << int(PuzzleWordSearch);
        QTest::newRow("Criss Cross") << int(PuzzleCrissCross);
    }
    void solveShowsEverything()
    {
        QFETCH(int, mode);
        Session s;
        s.start(mode, [&](TCrissCrossBox* b) {
            // Answering No to "Show Solution" leaves the puzzle open. The Yes below completes it
            // with every word found.
            s.dialogs.answers.enqueue(MsgResult::No);
            b->tbSolve->trigger();
            QCOMPARE(s.dialogs.lastCaption(), QStringLiteral("Show Solution"));
            QVERIFY(!b->puzzleDone());
            s.dialogs.answers.enqueue(MsgResult::Yes);
            b->tbSolve->trigger();
            QVERIFY(b->puzzleDone());
            QVERIFY(b->grid().allFound());
            if (mode == PuzzleWordSearch)
                QCOMPARE(b->outlines().size(), b->grid().words.size());
            for (const PuzzleWord& w : b->grid().words) {
                QCOMPARE(b->image().pixelColor(b->clueRect(w.clueSlot).topLeft() + QPoint(1, 1)),
                         TCrissCrossBox::kAqua);
                // Criss Cross also draws each word's first letter in its cell.
                if (mode == PuzzleCrissCross)
                    QCOMPARE(b->drawnChar(w.cells[0]), b->grid().at(w.cells[0]).letter);
            }
        });
    }

    void newAsksOnlyAfterAFoundWord()
    {
        Session s;
        s.start(PuzzleWordSearch, [&](TCrissCrossBox* b) {
            // Before any word is found, New starts over without asking, so no message is added.
            const int asked = s.dialogs.messages.size();
            b->tbNew->trigger();
            QCOMPARE(s.dialogs.messages.size(), asked);
            const PuzzleWord w = b->grid().words[0];
            for (int k = 0; k < w.length; ++k)
                s.click(w.cells[size_t(k)]);
            s.dialogs.answers.enqueue(MsgResult::No);
            b->tbNew->trigger();
            QCOMPARE(s.dialogs.lastText(), QStringLiteral("Start New Puzzle?"));
            QCOMPARE(b->grid().foundCount(), 1);
            s.dialogs.answers.enqueue(MsgResult::Yes);
            b->tbNew->trigger();
            // Answering Yes resets the found words, the tries and the letters panel.
            QCOMPARE(b->grid().foundCount(), 0);
            QCOMPARE(b->tries(), 0);
            QCOMPARE(b->statusPanel(1), QStringLiteral("Letters:   0"));
            // The running totals live on.
            QCOMPARE(b->statusPanel(5), QString::asprintf("Letters: %3i", w.length));
        });
    }

    void beepSoundsOffIsSilent()
    {
        Session s;
        s.start(PuzzleWordSearch, [&](TCrissCrossBox* b) {
            // With sounds off, both the sound slots and the per-letter beeps stay silent.
            b->mnuBeep->trigger();
            QVERIFY(!b->soundsOn());
            const PuzzleWord w = b->grid().words[0];
            for (int k = 0; k < w.length; ++k)
                s.click(w.cells[size_t(k)]);
            QVERIFY(b->grid().words[0].found);
            QVERIFY(s.sounds.isEmpty());
            QCOMPARE(s.beeps, 0);
            b->mnuBeep->trigger();
        });
    }

    void closeAsksFirst()
    {
        Session s;
        s.start(PuzzleCrissCross, [&](TCrissCrossBox* b) {
            // Answering No keeps the window visible; answering Yes hides it.
            s.dialogs.answers.enqueue(MsgResult::No);
            b->tbClose->trigger();
            QCOMPARE(s.dialogs.lastText(), QStringLiteral("Close This Activity Window?"));
            QVERIFY(b->isVisible());
            s.dialogs.answers.enqueue(MsgResult::Yes);
            b->tbClose->trigger();
            QVERIFY(!b->isVisible());
        });
    }

    void printingLeavesTheScreenAsItWas_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("accept");
        QTest::newRow("Word Search") << int(PuzzleWordSearch) << true;
        QTest::newRow("Criss Cross") << int(PuzzleCrissCross) << true;
        QTest::newRow("cancelled") << int(PuzzleCrissCross) << false;
    }
    void printingLeavesTheScreenAsItWas()
    {
        QFETCH(int, mode);
        QFETCH(bool, accept);
        Session s;
        const QString pdf = s.folder.path(QStringLiteral("Text/puzzle.pdf"));
        // printFile sends the print dialog's output to this PDF in the temp folder. printAnswers
        // decides whether the dialog is accepted.
        s.dialogs.printFile = pdf;
        s.start(mode, [&](TCrissCrossBox* b) {
            // Something on screen worth keeping: a found word, a selection or typed letters.
            if (mode == PuzzleWordSearch) {
                const PuzzleWord w = b->grid().words[0];
                for (int k = 0; k < w.length; ++k)
                    s.click(w.cells[size_t(k)]);
                // After the first word is found, one cell of the last word is left selected.
                s.click(b->grid().words.back().cells[0]);
            } else {
                // For Criss Cross, the state to keep is a typed Q and a pending hint.
                QTest::keyClick(b, Qt::Key_Q);
                b->tbHint->trigger();
            }
            // copy() takes a deep copy, so later painting on the box's image cannot change the
            // snapshot.
            const QImage before = b->image().copy();
            const CellPos cursor = b->cursor().cell;
            const QString panel = b->statusPanel(1);
            const QString title = b->windowTitle();
            s.dialogs.printAnswers.enqueue(accept);
            b->tbPrint->trigger();
            QCOMPARE(s.dialogs.printCalls, 1);
            // The PDF is written only when the dialog is accepted.
            QCOMPARE(QFileInfo(pdf).exists(), accept);
            if (accept)
                QVERIFY(QFileInfo(pdf).size() > 0);
            // Whether printing was accepted or cancelled, the screen image, cursor, status text,
            // title and bar visibility must match the state saved above, and the print notice must
            // be hidden.
            QVERIFY(b->image() == before);
            QCOMPARE(b->cursor().cell, cursor);
            QCOMPARE(b->statusPanel(1), panel);
            QCOMPARE(b->windowTitle(), title);
            QVERIFY(b->ToolBar1->isVisibleTo(b));
            QCOMPARE(b->ToolBar2->isVisibleTo(b), mode == PuzzleCrissCross);
            QVERIFY(b->StatusBar->isVisibleTo(b));
            QVERIFY(!b->PrnNotice1->isVisibleTo(b));
        });
    }

    void groupBoxClicksShowTheTotals_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("Word Search") << int(PuzzleWordSearch) << QStringLiteral("Word Search");
        QTest::newRow("Criss Cross") << int(PuzzleCrissCross) << QStringLiteral("Criss Cross");
        QTest::newRow("Matching") << int(PuzzleMatching) << QStringLiteral("Matching");
    }
    void groupBoxClicksShowTheTotals()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        Session s;
        // Totals of {8, 6} mean 8 questions and 6 correct. Clicking a size button in that group
        // shows them on the main status bar, with 6/8 giving 75.0.
        s.page->Totals[size_t(mode)] = {8, 6};
        const auto& sizes = mode == PuzzleWordSearch ? s.page->WSSize
                            : mode == PuzzleCrissCross ? s.page->CCSize
                                                       : s.page->MatchSize;
        sizes[4]->click();
        QCOMPARE(s.form->statusPanel(5), name);
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   8"));
        QCOMPARE(s.form->statusPanel(2), QStringLiteral("Correct:   6"));
        QCOMPARE(s.form->statusPanel(3), QStringLiteral("PerCent: 75.0"));
    }
};

QL_GUI_TEST_MAIN(TestPuzzleWindow)
#include "tst_puzzlewindow.moc"
