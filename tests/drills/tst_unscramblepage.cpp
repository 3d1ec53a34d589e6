// The UnScramble page: solving a word by keys and by clicking letter tiles,
// hints, Show, Check, the beeps, the status bar and the side box.
#include "drills/UnScramblePage.h"
#include "platform/Audio.h"
#include "platform/Text.h"
#include "speech/AgentServer.h"
#include "support/Fixtures.h"
#include "support/TimeScale.h"
#include "support/TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>

using namespace ql;
using namespace ql::test;

namespace {

using Cards = std::vector<std::pair<std::string, std::string>>;

// Session builds a logged-in form whose only card file is written from `cards`, opens the
// UnScramble page and routes the page's beeper into `beeps`. Each test makes its own Session, so
// the counters and the beep list start empty.
struct Session : FormSession {
    UnScramblePage* page = nullptr;
    // Each beep the page asks for, as the (hz, ms) pair passed to the beeper, kept in call order.
    QList<QPair<int, int>> beeps;
    explicit Session(const Cards& cards = {{"el gato", "the cat"}})
    {
        // Sound is switched off and time is scaled by 0.01 before the form starts.
        Audio::setSilent(true);
        ql::test::scaleTime(0.01);
        // The card file is written and the login answer is queued before FormActivate runs.
        writeCards(folder.path(QStringLiteral("CardList/SpnEngCards.qlc")), cards);
        queueLogin(dialogs, QStringLiteral("Administrator"));
        form->FormActivate();
        page = form->Un;
        // The beeper is replaced after activation, so `beeps` records every beep from the page
        // that the test itself causes.
        page->beeper = [this](int hz, int ms) { beeps.append({hz, ms}); };
        // Side 0 shows side 1 of the card and asks for side 2 on the tiles. With the default card
        // the prompt is "el gato" and the answer is "the cat".
        DrillSettings d = form->currentSettings();
        d.cbUnSide = 0; // the Spanish side shown first
        form->applySettings(d);
        form->PageControl1->setCurrentIndex(PageUn);
        form->show();
        // Rebuilding the lists and telling the page about it sets up the first word. StatsDirty is
        // cleared afterwards so a test can see whether solving sets it again.
        form->RebuildActiveLists();
        page->candidatesRebuilt();
        study.StatsDirty = false;
    }
    // The counters are indexed by the page's slot, which follows the chosen side: side 1 gives
    // slot 1 in sideChange.
    int slot() const { return page->slot(); }
    int questions() const { return study.counters.questions[size_t(slot())]; }
    int correct() const { return study.counters.correct[size_t(slot())]; }
    int hints() const { return study.counters.hints[size_t(slot())]; }
    // This is the answer tile at the word's cursor. Key clicks are sent to it, so they land
    // wherever the cursor is at that moment.
    QLineEdit* cursorTile() const { return page->answerTiles[size_t(page->word().cursor())]; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(cursorTile(), k, m); }
    void typeLetters(const char* letters)
    {
        // Each letter is mapped to Qt::Key_A plus its offset from 'a', so only 'a'..'z' can be
        // typed this way. For example, "hecat" sends H, E, C, A, T.
        for (const char* p = letters; *p; ++p)
            key(Qt::Key(Qt::Key_A + (*p - 'a')));
    }
    // The letter tile that holds `c`, -1 when none.
    int letterTile(char c) const
    {
        // This returns the lowest tile index whose letter matches, comparing as unsigned char.
        // "thecat" holds two t's, and solveByMouse still finds both: a clicked tile turns to " ",
        // so the next search for 't' reaches the other t.
        for (int i = 0; i < UnScramblePage::kTiles; ++i)
            if (page->word().letters[size_t(i)] == static_cast<unsigned char>(c))
                return i;
        return -1;
    }
    QString answerRow() const
    {
        QString s;
        // Only visible tiles are joined, so the hidden gap tile drops out and "the cat" reads back
        // as "thecat".
        for (QLineEdit* t : page->answerTiles)
            if (t->isVisible())
                s += t->text();
        return s;
    }
};

} // namespace

class TestUnScramblePage : public QObject {
    Q_OBJECT
private slots:
    // Tag 1000+i names letter tile i and tag 1100+i names answer tile i. Object names do not
    // follow tag order: 1029 is Memo30 but 1030 is Memo62. Asking for tag 1035 gives null.
    void tilesAreFoundByTag()
    {
        Session s;
        QCOMPARE(s.page->objectName(), QStringLiteral("TabSheetUn"));
        QCOMPARE(s.page->tileByTag(1000)->objectName(), QStringLiteral("Memo1"));
        QCOMPARE(s.page->tileByTag(1029)->objectName(), QStringLiteral("Memo30"));
        QCOMPARE(s.page->tileByTag(1030)->objectName(), QStringLiteral("Memo62"));
        QCOMPARE(s.page->tileByTag(1034)->objectName(), QStringLiteral("Memo70"));
        QCOMPARE(s.page->tileByTag(1100)->objectName(), QStringLiteral("Memo31"));
        QCOMPARE(s.page->tileByTag(1129)->objectName(), QStringLiteral("Memo60"));
        QCOMPARE(s.page->tileByTag(1130)->objectName(), QStringLiteral("Memo63"));
        QCOMPARE(s.page->tileByTag(1134)->objectName(), QStringLiteral("Memo71"));
        QVERIFY(!s.page->tileByTag(1035));
        for (int i = 0; i < UnScramblePage::kTiles; ++i) {
            QCOMPARE(s.page->tileByTag(1000 + i), s.page->letterTiles[size_t(i)]);
            QCOMPARE(s.page->tileByTag(1100 + i), s.page->answerTiles[size_t(i)]);
        }
    }

    // The seven characters of "the cat" sit on answer tiles 14..20. The blank falls on tile 17,
    // which stays hidden, so six answer tiles and six letter tiles show. The cursor starts on the
    // first tile, 14.
    void wordIsSetUp()
    {
        Session s;
        QCOMPARE(s.page->UnScrEng->text(), QStringLiteral("el gato"));
        QCOMPARE(s.page->answer(), std::string("the cat"));
        int answers = 0, letters = 0;
        for (int i = 0; i < UnScramblePage::kTiles; ++i) {
            answers += s.page->answerTiles[size_t(i)]->isVisible();
            letters += s.page->letterTiles[size_t(i)]->isVisible();
        }
        QCOMPARE(answers, 6); // the gap's tile stays hidden
        QCOMPARE(letters, 6);
        QVERIFY(!s.page->answerTiles[17]->isVisible());
        QCOMPARE(s.cursorTile(), s.page->answerTiles[14]);
        QCOMPARE(s.cursorTile()->property("colour").toString(), QStringLiteral("#ffff00"));
        QVERIFY(s.page->LfPanel->isVisible());
        QCOMPARE(s.page->LfPanel->width(), 10 * 17);
        QCOMPARE(s.page->RtPanel->width(), 9 * 17);
        QCOMPARE(s.page->RtPanel->geometry().right() + 1, UnScramblePage::kFrameRight);
        QVERIFY(s.page->btnUnCheck->isEnabled());
    }

    // Each keystroke counts as one question, and a right letter also counts as correct and beeps.
    // Finishing the word marks bit 0 of the card's history for the slot, sets StatsDirty and
    // disables Check, Hint, Show and Skip.
    void solveByKeys()
    {
        Session s;
        const int card = s.page->current();
        // Shift+T still places a lowercase "t", and the filled tile changes from the cursor colour
        // to "#00ffff".
        s.key(Qt::Key_T, Qt::ShiftModifier); // capitals place small letters
        QCOMPARE(s.questions(), 1);
        QCOMPARE(s.correct(), 1);
        QCOMPARE(s.page->answerTiles[14]->text(), QStringLiteral("t"));
        QCOMPARE(s.page->answerTiles[14]->property("colour").toString(), QStringLiteral("#00ffff"));
        s.typeLetters("hecat");
        QVERIFY(s.page->word().finished());
        QCOMPARE(s.answerRow(), QStringLiteral("thecat"));
        QCOMPARE(s.questions(), 6);
        QCOMPARE(s.correct(), 6);
        QCOMPARE(s.study.store.Cards[size_t(card)].History[size_t(s.slot())] & 1u, 1u);
        QVERIFY(s.study.StatsDirty);
        QVERIFY(!s.page->btnUnCheck->isEnabled());
        QVERIFY(!s.page->btnUnHint->isEnabled());
        QVERIFY(!s.page->btnUnShow->isEnabled());
        QVERIFY(!s.page->btnUnSkip->isEnabled());
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   6"));
        QCOMPARE(s.form->statusPanel(2), QStringLiteral("Correct:   6"));
        // The percentage is correct over questions: 6 of 6 gives 100.0.
        QCOMPARE(s.form->statusPanel(3), QStringLiteral("PerCent: 100.0"));
        QCOMPARE(s.beeps.size(), 6);
        QCOMPARE(s.beeps.first(), qMakePair(1000, 50));
        // Enter checks the word and sets up the next one.
        s.key(Qt::Key_Return);
        // Enter adds a seventh beep and sets up a new word. With one card that is the same card
        // again, so six blank tiles show. Enter does not count as a question, so the count stays
        // at 6.
        QCOMPARE(s.beeps.size(), 7);
        QVERIFY(s.page->btnUnCheck->isEnabled());
        QCOMPARE(s.answerRow(), QStringLiteral("      "));
        QCOMPARE(s.questions(), 6);
    }

    // Clicking a letter tile moves its letter to the cursor and blanks the tile to " " with colour
    // "#ffffff". Each click is counted the same way as a keystroke.
    void solveByMouse()
    {
        Session s;
        for (char c : std::string("thecat")) {
            const int t = s.letterTile(c);
            QVERIFY(t >= 0);
            QTest::mouseClick(s.page->letterTiles[size_t(t)], Qt::LeftButton);
            QCOMPARE(s.page->letterTiles[size_t(t)]->text(), QStringLiteral(" "));
            QCOMPARE(s.page->letterTiles[size_t(t)]->property("colour").toString(), QStringLiteral("#ffffff"));
        }
        QVERIFY(s.page->word().finished());
        QCOMPARE(s.questions(), 6);
        QCOMPARE(s.correct(), 6);
        // Finishing the word disabled Check, so it is enabled by hand here. Clicking it starts the
        // next word, which is why finished() turns false.
        s.page->btnUnCheck->setEnabled(true); // Check also runs from the context menu and Enter
        s.page->btnUnCheck->click();
        QVERIFY(!s.page->word().finished());
    }

    // Placing a letter at tile 20 sends the cursor round to 14, the first open tile. Left from 14
    // skips the filled tile 20 and wraps to 19. Right from 19 skips 20 and wraps back to 14.
    void clickingAnAnswerTileMovesTheCursor()
    {
        Session s;
        QTest::mouseClick(s.page->answerTiles[20], Qt::LeftButton);
        QCOMPARE(s.page->word().cursor(), 20);
        QCOMPARE(s.page->answerTiles[20]->property("colour").toString(), QStringLiteral("#ffff00"));
        QCOMPARE(s.page->answerTiles[14]->property("colour").toString(), QStringLiteral("#ffffff"));
        QTest::mouseClick(s.page->letterTiles[size_t(s.letterTile('t'))], Qt::LeftButton);
        QCOMPARE(s.page->answerTiles[20]->text(), QStringLiteral("t"));
        QCOMPARE(s.page->word().cursor(), 14); // on round to the next tile to solve
        s.key(Qt::Key_Left);
        QCOMPARE(s.page->word().cursor(), 19);
        s.key(Qt::Key_Right);
        QCOMPARE(s.page->word().cursor(), 14);
    }

    // A wrong letter is shown and counted as a question but not as correct, and it makes no beep.
    // Check then beeps (200, 50) and leaves placed() at 0. Moving the cursor away erases the wrong
    // letter from tile 14.
    void wrongLetterIsShownCountedAndErased()
    {
        Session s;
        s.key(Qt::Key_Z);
        QCOMPARE(s.page->answerTiles[14]->text(), QStringLiteral("z"));
        QCOMPARE(s.questions(), 1);
        QCOMPARE(s.correct(), 0);
        QVERIFY(s.beeps.isEmpty());
        s.page->btnUnCheck->click();
        QCOMPARE(s.beeps, (QList<QPair<int, int>>{{200, 50}}));
        QCOMPARE(s.page->word().placed(), 0);
        s.key(Qt::Key_Right);
        QCOMPARE(s.page->answerTiles[14]->text(), QStringLiteral(" "));
    }

    // Hint puts the right letter on the cursor tile and moves the cursor on to 15. It counts one
    // hint and one question but no correct answer.
    void hint()
    {
        Session s;
        s.page->btnUnHint->click();
        QCOMPARE(s.page->answerTiles[14]->text(), QStringLiteral("t"));
        QCOMPARE(s.hints(), 1);
        QCOMPARE(s.questions(), 1);
        QCOMPARE(s.correct(), 0);
        QCOMPARE(s.page->word().cursor(), 15);
        s.typeLetters("hecat");
        // Five typed letters after the hint take the question count from 1 to 6.
        QCOMPARE(s.questions(), 6);
        QCOMPARE(s.correct(), 6); // the hinted word still counts as right, as its last letter did
    }

    // Show fills the whole word without counting a question, a correct answer or a hint. It still
    // sets bit 0 of the card's history for the slot, as a solved word does.
    void showFillsTheWord()
    {
        Session s;
        const int card = s.page->current();
        s.page->btnUnShow->click();
        QVERIFY(s.page->word().finished());
        QCOMPARE(s.answerRow(), QStringLiteral("thecat"));
        QCOMPARE(s.questions(), 0);
        QCOMPARE(s.correct(), 0);
        QCOMPARE(s.hints(), 0);
        QCOMPARE(s.study.store.Cards[size_t(card)].History[size_t(s.slot())] & 1u, 1u);
        QCOMPARE(s.form->statusPanel(1), QStringLiteral("Questions:   0"));
    }

    // One wrong letter plus six right ones gives 7 questions and 6 correct. With the menu item
    // unchecked, neither Check nor the right letters beep.
    void noBeepsWhenSwitchedOff()
    {
        Session s;
        s.page->mnuUnBeepClick();
        QVERIFY(!s.page->mnuUnBeep->isChecked());
        s.key(Qt::Key_Z);
        s.key(Qt::Key_Return);
        s.typeLetters("thecat");
        s.key(Qt::Key_Return);
        QVERIFY(s.beeps.isEmpty());
        QCOMPARE(s.questions(), 7);
        QCOMPARE(s.correct(), 6);
    }

    void accentKeys_data()
    {
        QTest::addColumn<bool>("twoKeys");
        QTest::newRow("apostrophe then n") << true;
        QTest::newRow("Alt+N") << false;
    }
    // Side 1 makes the first side of the card the answer. In the apostrophe row, the apostrophe
    // shows on the tile and counts as a question of its own. That gives 5 questions against 4 for
    // Alt+N, while correct stays at 4 either way.
    void accentKeys()
    {
        QFETCH(bool, twoKeys);
        Session s(Cards{{"ni\xF1o", "child"}});
        s.page->cbUnSide->setCurrentIndex(1);
        QCOMPARE(s.page->answer(), std::string("ni\xF1o"));
        s.typeLetters("ni");
        if (twoKeys) {
            s.key(Qt::Key_Apostrophe);
            QCOMPARE(s.cursorTile()->text(), QStringLiteral("'"));
            s.key(Qt::Key_N);
        } else {
            s.key(Qt::Key_N, Qt::AltModifier);
        }
        s.typeLetters("o");
        QVERIFY(s.page->word().finished());
        QCOMPARE(s.answerRow(), QString::fromUtf8("ni\u00f1o"));
        QCOMPARE(s.correct(), 4);
        QCOMPARE(s.questions(), twoKeys ? 5 : 4);
    }

    // With three cards, Escape and Skip each move to a different card, and neither counts a
    // question.
    void escapeAndSkipGiveANewWord()
    {
        Session s(Cards{{"uno", "one"}, {"dos", "two"}, {"tres", "three"}});
        const int first = s.page->current();
        s.key(Qt::Key_Escape);
        QVERIFY(s.page->current() != first);
        const int second = s.page->current();
        s.page->btnUnSkip->click();
        QVERIFY(s.page->current() != second);
        QCOMPARE(s.questions(), 0);
    }

    void sideChange()
    {
        Session s;
        // Changing the combo at once switches the slot, the prompt and the texts of the two speak
        // menu items.
        s.page->cbUnSide->setCurrentIndex(1);
        QCOMPARE(s.slot(), 1);
        QCOMPARE(s.page->UnScrEng->text(), QStringLiteral("the cat"));
        QCOMPARE(s.page->mnuUnSpkEng->text(), QStringLiteral("Speak English"));
        QCOMPARE(s.page->mnuUnSpkSpn->text(), QStringLiteral("Speak Spanish"));
        DrillSettings d;
        // readInto reports the side chosen through the combo. apply then takes the new speak index
        // from the settings.
        s.page->readInto(d);
        QCOMPARE(d.cbUnSide, 1);
        d.cbUnSide = 0;
        d.cbUnSpeak = 2;
        s.page->apply(d);
        QCOMPARE(s.page->cbUnSpeak->currentIndex(), 2);
        QCOMPARE(s.page->UnScrEng->text(), QStringLiteral("the cat")); // applying starts no new word
    }

    // Ticking the disable box and skipping sets bit 0 of the card's OffBits. With the only card
    // off, the page shows the no-card text and hides every tile in both rows.
    void disabledCardLeavesAndNoCardIsShown()
    {
        Session s;
        const int card = s.page->current();
        s.page->UnDisableCkBox->setChecked(true);
        s.page->btnUnSkip->click();
        QVERIFY(s.study.store.Cards[size_t(card)].OffBits & 1u);
        QCOMPARE(s.page->UnScrEng->text(), QStringLiteral("  No Card is Active in Current List"));
        for (int i = 0; i < UnScramblePage::kTiles; ++i) {
            QVERIFY(!s.page->answerTiles[size_t(i)]->isVisible());
            QVERIFY(!s.page->letterTiles[size_t(i)]->isVisible());
        }
        // ReEnable brings it back.
        s.dialogs.answers.enqueue(MsgResult::Yes);
        // ReEnable needs a queued Yes answer. candidatesRebuilt then brings the card back as the
        // current word.
        s.page->btnReEnableUn->click();
        s.page->candidatesRebuilt();
        QCOMPARE(s.page->UnScrEng->text(), QStringLiteral("el gato"));
    }

    // After a solved word, ReSetKnown with Yes sets the slot's question count to 0. It also clears
    // the card's whole history value for that slot, not just bit 0.
    void resetKnownClearsTheSlot()
    {
        Session s;
        s.typeLetters("thecat");
        s.dialogs.answers.enqueue(MsgResult::Yes);
        s.page->btnReSetKnownUn->click();
        QCOMPARE(s.questions(), 0);
        QCOMPARE(s.study.store.Cards[size_t(s.page->current())].History[size_t(s.slot())], 0u);
    }
};

QL_GUI_TEST_MAIN(TestUnScramblePage)
#include "tst_unscramblepage.moc"
