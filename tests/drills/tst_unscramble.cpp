// The UnScramble word: set-up, placing letters, hints, Show, the tallies of
// questions and correct answers, and the keys of the answer tiles.
#include "drills/UnScramble.h"
#include "platform/Random.h"
#include "support/TestMain.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace ql;

namespace {

// Always draws 0: the shuffle swaps every letter with the first.
class ZeroRandom final : public RandomSource {
public:
    uint32_t below(uint32_t) override { return 0; }
    // Seeding does nothing, so every Word built from the same text gets the same letter order on
    // every run.
    void seed(uint32_t) override {}
};

// Bundles the state one drill needs. Members are built in declaration order, so tally is
// constructed after the store, active set and counters it is built from.
struct Word {
    CardStore store;
    ActiveSet active;
    Counters counters;
    UnScramble word;
    // The tally reports into this Word's own counters under SlotUnScramble;
    // finishedWordGoesIntoTheHistory later points tally.card at a card it adds.
    UnTally tally{store, active, counters, -1, SlotUnScramble, KnownRule{}};
    explicit Word(const std::string& text)
    {
        ZeroRandom random;
        word.setUp(text, random);
    }
    // These three accessors read this drill's slot of the counters: questions, correct answers and
    // hints.
    int q() const { return counters.questions[SlotUnScramble]; }
    int c() const { return counters.correct[SlotUnScramble]; }
    int h() const { return counters.hints[SlotUnScramble]; }
    // Letters type themselves, '+' takes a hint, '*' shows the word.
    void run(const std::string& script)
    {
        // Typed letters go to placeLetter with tile -1, unlike a tile click, which passes ch 0 and
        // a tile index. The cast to unsigned char keeps bytes above 127 from turning negative.
        for (char ch : script) {
            if (ch == '+')
                word.hintLetter(tally);
            else if (ch == '*')
                word.showWord(tally);
            else
                word.placeLetter(static_cast<unsigned char>(ch), -1, false, tally);
        }
    }
};

// Copies n bytes starting at position from; the explicit length keeps the zero bytes that mark
// gaps in solution.
std::string text(const std::array<unsigned char, UnScramble::kTiles>& a, int from, int n)
{
    return std::string(a.begin() + from, a.begin() + from + n);
}

} // namespace

// Test cases are defined inline; each _data slot feeds the slot of the same name without the
// suffix.
class TestUnScramble : public QObject {
    Q_OBJECT
private slots:
    void twoWordsShowAGapAndSixLetters()
    {
        // "el gato" takes seven tiles starting at 14. The gap at 16 stays hidden, which leaves six
        // answer tiles: 14, 15 and 17 to 20.
        Word d("el gato");
        QCOMPARE(d.word.answerStart(), 14);
        for (int i = 0; i < UnScramble::kTiles; ++i)
            QCOMPARE(d.word.answerVisible[size_t(i)], i == 14 || i == 15 || (i >= 17 && i <= 20));
        // The gap is stored as a zero byte, hence the explicit length of 7.
        QCOMPARE(text(d.word.solution, 14, 7), std::string("el\0gato", 7));
        QCOMPARE(d.word.total(), 6);
        QCOMPARE(d.word.letterStart(), 14);
        // Only six letter tiles show, all Aqua. The letters are compared after sorting, so the
        // check does not depend on the shuffle.
        int shown = 0;
        std::string letters;
        for (int i = 0; i < UnScramble::kTiles; ++i)
            if (d.word.letterVisible[size_t(i)]) {
                ++shown;
                letters += char(d.word.letters[size_t(i)]);
                QCOMPARE(d.word.letterColour[size_t(i)], TileColour::Aqua);
            }
        QCOMPARE(shown, 6);
        std::sort(letters.begin(), letters.end());
        QCOMPARE(letters, std::string("aeglot"));
        // The cursor starts on the first answer tile, which is marked Yellow.
        QCOMPARE(d.word.cursor(), 14);
        QCOMPARE(d.word.answerColour[14], TileColour::Yellow);
    }

    void lettersAreFoldedAndCentred_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<int>("answerStart");
        QTest::addColumn<int>("letterStart");
        QTest::addColumn<QByteArray>("solution");
        // The tested starts match (35 - length) / 2 rounded down: two or three letters give 16,
        // four give 15, seven give 14 and thirty-five give 0.
        QTest::newRow("El") << QByteArray("El") << 16 << 16 << QByteArray("el");
        // Upper-case ASCII letters are stored in lower case, while the non-ASCII first byte in the
        // next row is stored unchanged.
        QTest::newRow("CASA") << QByteArray("CASA") << 15 << 15 << QByteArray("casa");
        QTest::newRow("accent kept") << QByteArray("\xC9xito") << 15 << 15 << QByteArray("\xC9xito");
        // A space becomes a zero byte in the solution, as in "el gato".
        QTest::newRow("odd gap") << QByteArray("a b") << 16 << 16 << QByteArray("a\0b", 3);
    }
    void lettersAreFoldedAndCentred()
    {
        QFETCH(QByteArray, word);
        QFETCH(int, answerStart);
        QFETCH(int, letterStart);
        QFETCH(QByteArray, solution);
        Word d(word.toStdString());
        QCOMPARE(d.word.answerStart(), answerStart);
        QCOMPARE(d.word.letterStart(), letterStart);
        // The solution bytes are compared from answerStart, only for the length of the expected
        // text.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(d.word.solution.data()) + answerStart, int(solution.size())),
                 solution);
    }

    void longWordsAreCut()
    {
        // Forty letters are cut to 35, which fills the whole row, so the start and the cursor are
        // both 0.
        Word d(std::string(40, 'x'));
        QCOMPARE(d.word.length(), 35);
        QCOMPARE(d.word.total(), 35);
        QCOMPARE(d.word.answerStart(), 0);
        QCOMPARE(d.word.cursor(), 0);
    }

    // Every letter counts as a question, every letter typed right as a correct
    // answer; the finished word replaces the last letter's count.
    void tallies_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("correct");
        QTest::addColumn<bool>("finished");
        QTest::newRow("one letter right") << QByteArray("ab") << QByteArray("a") << 1 << 1 << false;
        QTest::newRow("wrong letter") << QByteArray("ab") << QByteArray("x") << 1 << 0 << false;
        // A letter of the word typed where it does not belong, here "b" at the first tile, counts
        // as wrong like any other letter.
        QTest::newRow("letter of the word, wrong place") << QByteArray("ab") << QByteArray("b") << 1 << 0 << false;
        QTest::newRow("typed word") << QByteArray("ab") << QByteArray("ab") << 2 << 2 << true;
        // The wrong "x" adds a question but no correct answer, and the two right letters still
        // finish the word.
        QTest::newRow("wrong then typed word") << QByteArray("ab") << QByteArray("xab") << 3 << 2 << true;
        QTest::newRow("hint then typed") << QByteArray("ab") << QByteArray("+b") << 2 << 2 << true;
        QTest::newRow("two hints then typed") << QByteArray("abc") << QByteArray("++c") << 3 << 2 << true;
        // When hints fill every letter, the word still finishes, with no correct answers.
        QTest::newRow("three hints") << QByteArray("abc") << QByteArray("+++") << 3 << 0 << true;
        // Showing the word at once counts neither a question nor a correct answer.
        QTest::newRow("show at once") << QByteArray("ab") << QByteArray("*") << 0 << 0 << true;
        QTest::newRow("one typed then show") << QByteArray("abc") << QByteArray("a*") << 1 << 1 << true;
        QTest::newRow("hint then show") << QByteArray("abc") << QByteArray("+*") << 1 << 1 << true;
        // Letters typed after the word is finished are not counted: "aaa" on "a" leaves one
        // question.
        QTest::newRow("letters after the end") << QByteArray("a") << QByteArray("aaa") << 1 << 1 << true;
        // The gap needs no key, so six letters finish "el gato".
        QTest::newRow("two words") << QByteArray("el gato") << QByteArray("elgato") << 6 << 6 << true;
        // Lower-case typing solves a word given with a capital, since the solution is stored
        // folded.
        QTest::newRow("capitals typed small") << QByteArray("El") << QByteArray("el") << 2 << 2 << true;
    }
    void tallies()
    {
        QFETCH(QByteArray, word);
        QFETCH(QByteArray, script);
        QFETCH(int, questions);
        QFETCH(int, correct);
        QFETCH(bool, finished);
        Word d(word.toStdString());
        d.run(script.toStdString());
        QCOMPARE(d.q(), questions);
        QCOMPARE(d.c(), correct);
        QCOMPARE(d.word.finished(), finished);
        if (finished)
            QCOMPARE(d.h(), 0); // recording the try clears the hints
    }

    void finishedWordGoesIntoTheHistory_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<unsigned>("bit");
        QTest::newRow("typed") << QByteArray("abc") << 1u;
        QTest::newRow("two hints") << QByteArray("++c") << 1u;
        // Three hints on "abc" leave bit 0 clear. Typing the word, taking two hints and then
        // typing a letter, or showing the word without hints all set it.
        QTest::newRow("three hints") << QByteArray("+++") << 0u;
        QTest::newRow("shown without hints") << QByteArray("*") << 1u;
        QTest::newRow("shown after three hints") << QByteArray("+++") << 0u;
    }
    // One card with ListBits 1 is added and tally.card points at it, so the finished try is
    // written into that card's History for this slot, and bit 0 is read back.
    void finishedWordGoesIntoTheHistory()
    {
        QFETCH(QByteArray, script);
        QFETCH(unsigned, bit);
        Word d("abc");
        CardRecord card;
        card.ListBits = 1;
        d.store.Cards.push_back(card);
        d.tally.card = 0;
        d.run(script.toStdString());
        QCOMPARE(d.store.Cards[0].History[SlotUnScramble] & 1u, bit);
    }

    void repeatedLettersInAnyOrder()
    {
        // "aab" has two 'a' tiles; clicking them from right to left must still fill the answer so
        // that it reads "aab".
        Word d("aab");
        // Place every letter by clicking the letter tiles from the right.
        std::vector<int> tiles;
        // Letter tiles are searched from the right, so the 'a' tiles are clicked in reverse row
        // order.
        for (int i = UnScramble::kTiles - 1; i >= 0; --i)
            if (d.word.letterVisible[size_t(i)] && d.word.letters[size_t(i)] == 'a')
                tiles.push_back(i);
        QCOMPARE(tiles.size(), size_t(2));
        for (int t : tiles) {
            // A click passes ch 0 with the tile index, so the letter comes from the tile itself.
            const auto r = d.word.placeLetter(0, t, false, d.tally);
            QVERIFY(r.matched);
            // A used tile turns White and shows a blank.
            QCOMPARE(d.word.letterColour[size_t(t)], TileColour::White);
            QCOMPARE(d.word.letterText[size_t(t)], static_cast<unsigned char>(' '));
        }
        QCOMPARE(d.word.placed(), 2);
        // Typing the last letter finishes the word, and checkWord accepts it.
        d.run("b");
        QVERIFY(d.word.finished());
        QCOMPARE(text(d.word.answerText, d.word.answerStart(), 3), std::string("aab"));
        QVERIFY(d.word.checkWord());
    }

    void usedLetterTileDoesNothing()
    {
        // The loop keeps the last 'a' tile found, and "ab" has only one.
        Word d("ab");
        int a = -1;
        for (int i = 0; i < UnScramble::kTiles; ++i)
            if (d.word.letters[size_t(i)] == 'a')
                a = i;
        // Clicking the same used tile a second time counts neither a question nor a placed letter.
        d.word.placeLetter(0, a, false, d.tally);
        d.word.placeLetter(0, a, false, d.tally);
        QCOMPARE(d.q(), 1);
        QCOMPARE(d.word.placed(), 1);
    }

    void wrongLetterShowsUntilTheCursorMoves()
    {
        Word d("ab");
        const int start = d.word.cursor();
        // A wrong letter stays on the cursor tile and makes checkWord fail.
        const auto r = d.word.placeLetter('z', -1, false, d.tally);
        QVERIFY(!r.matched);
        QCOMPARE(d.word.answerText[size_t(start)], static_cast<unsigned char>('z'));
        QVERIFY(!d.word.checkWord());
        // Moving the cursor clears the wrong letter back to a blank White tile and marks the next
        // tile Yellow.
        d.word.moveCursor(+1);
        QCOMPARE(d.word.answerText[size_t(start)], static_cast<unsigned char>(' '));
        QCOMPARE(d.word.answerColour[size_t(start)], TileColour::White);
        QCOMPARE(d.word.cursor(), start + 1);
        QCOMPARE(d.word.answerColour[size_t(start + 1)], TileColour::Yellow);
        d.word.moveCursor(+1); // wraps round to the first letter
        QCOMPARE(d.word.cursor(), start);
        // Moving left from the first tile wraps to the last one, here the second.
        d.word.moveCursor(-1);
        QCOMPARE(d.word.cursor(), start + 1);
    }

    void cursorSkipsSolvedTilesAndGaps()
    {
        // In "a bc", tile s holds 'a', s+1 the gap, s+2 'b' and s+3 'c'.
        Word d("a bc");
        const int s = d.word.answerStart();
        d.run("a");
        // Solving 'a' turns its tile Aqua and moves the cursor past the gap to s+2.
        QCOMPARE(d.word.cursor(), s + 2);
        QCOMPARE(d.word.answerColour[size_t(s)], TileColour::Aqua);
        d.word.moveCursor(+1);
        QCOMPARE(d.word.cursor(), s + 3);
        // Moving right from s+3 wraps to s+2, skipping both the solved tile and the gap.
        d.word.moveCursor(+1);
        QCOMPARE(d.word.cursor(), s + 2);
        d.word.selectTile(s); // solved: not selectable
        QCOMPARE(d.word.cursor(), s + 2);
        d.word.leaveTile();
        d.word.selectTile(s + 3);
        QCOMPARE(d.word.cursor(), s + 3);
        QCOMPARE(d.word.answerColour[size_t(s + 3)], TileColour::Yellow);
        // After 'c', the cursor moves back to s+2, the only tile still unsolved.
        d.run("c");
        QCOMPARE(d.word.cursor(), s + 2);
        d.run("b");
        QVERIFY(d.word.finished());
    }

    void hintFillsTheCurrentTile()
    {
        Word d("abc");
        const int s = d.word.answerStart();
        // The hint goes to the selected tile, not to the first unsolved one.
        d.word.selectTile(s + 1);
        d.word.hintLetter(d.tally);
        QCOMPARE(d.word.answerText[size_t(s + 1)], static_cast<unsigned char>('b'));
        // A hint counts one hint and one question but no correct answer, and it moves the cursor
        // on.
        QCOMPARE(d.h(), 1);
        QCOMPARE(d.q(), 1);
        QCOMPARE(d.c(), 0);
        QCOMPARE(d.word.cursor(), s + 2);
    }

    void nothingAfterTheEnd()
    {
        // Once the one-letter word is finished, a hint returns unmatched, and Show adds neither a
        // question nor a hint.
        Word d("a");
        d.run("a");
        const auto r = d.word.hintLetter(d.tally);
        QVERIFY(!r.matched);
        d.word.showWord(d.tally);
        QCOMPARE(d.q(), 1);
        QCOMPARE(d.h(), 0);
    }

    void usKeyboard_data()
    {
        QTest::addColumn<int>("vk");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<int>("ch");
        // A letter key gives the lower-case letter, with or without Shift.
        QTest::newRow("a") << int('A') << false << int('a');
        QTest::newRow("A") << int('A') << true << int('a');
        QTest::newRow("z") << int('Z') << true << int('z');
        const char* digits = "0123456789";
        const char* shifted = ")!@#$%^&*(";
        // Each digit key gives the digit, and with Shift the symbol at the same position in the
        // second string.
        for (int i = 0; i < 10; ++i) {
            QTest::addRow("%c", digits[i]) << int(digits[i]) << false << int(digits[i]);
            QTest::addRow("%c", shifted[i]) << int(digits[i]) << true << int(shifted[i]);
        }
        struct P {
            int vk;
            char plain, shift;
        };
        // Punctuation keys are named by their Vk constants, each with its plain and its shifted
        // character.
        for (P p : {P{VkSemicolon, ';', ':'}, P{VkEquals, '=', '+'}, P{VkComma, ',', '<'}, P{VkMinus, '-', '_'},
                    P{VkPeriod, '.', '>'}, P{VkSlash, '/', '?'}, P{VkGrave, '`', '~'}, P{VkLBracket, '[', '{'},
                    P{VkRBracket, ']', '}'}, P{VkQuote, '\'', '"'}}) {
            QTest::addRow("%c", p.plain) << p.vk << false << int(p.plain);
            QTest::addRow("%c", p.shift) << p.vk << true << int(p.shift);
        }
        // Keys outside the table return 0.
        QTest::newRow("space") << 0x20 << false << 0;
        QTest::newRow("backslash") << 0xDC << false << 0;
        QTest::newRow("F1") << 0x70 << false << 0;
        QTest::newRow("tab") << 0x09 << false << 0;
    }
    void usKeyboard()
    {
        QFETCH(int, vk);
        QFETCH(bool, shift);
        QFETCH(int, ch);
        QCOMPARE(int(usKeyChar(vk, shift)), ch);
    }

    // unScrambleKey turns a virtual key, its modifiers and the byte on the current answer tile
    // into an action and, for Place, the character to place.
    void keys_data()
    {
        QTest::addColumn<int>("vk");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<int>("tile");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("ch");
        const int place = UnKeyAction::Place;
        // Enter checks, Escape asks for a new word, the arrows move the cursor, and a letter is
        // placed folded to lower case even with Shift.
        QTest::newRow("Enter") << int(VkReturn) << false << false << false << 0 << int(UnKeyAction::Check) << 0;
        QTest::newRow("Escape") << int(VkEscape) << false << false << false << 0 << int(UnKeyAction::NewWord) << 0;
        QTest::newRow("Left") << int(VkLeft) << false << false << false << 0 << int(UnKeyAction::Left) << 0;
        QTest::newRow("Right") << int(VkRight) << false << false << false << 0 << int(UnKeyAction::Right) << 0;
        QTest::newRow("E") << int('E') << true << false << false << 0 << place << int('e');
        QTest::newRow("space ignored") << 0x20 << false << false << false << 0 << int(UnKeyAction::Ignore) << 0;
        // Alt and Ctrl shortcuts.
        QTest::newRow("Alt+A") << int('A') << false << true << false << 0 << place << 0xE1;
        QTest::newRow("Alt+Shift+A") << int('A') << true << true << false << 0 << place << 0xC1;
        QTest::newRow("Alt+N") << int('N') << false << true << false << 0 << place << 0xF1;
        QTest::newRow("Alt+Shift+N") << int('N') << true << true << false << 0 << place << 0xD1;
        QTest::newRow("Alt+1") << int('1') << false << true << false << 0 << place << 0xA1;
        QTest::newRow("Alt+/") << int(VkSlash) << false << true << false << 0 << place << 0xBF;
        QTest::newRow("Alt+S") << int('S') << false << true << false << 0 << place << 0xDF;
        QTest::newRow("Ctrl+U") << int('U') << false << false << true << 0 << place << 0xFC;
        QTest::newRow("Ctrl+Shift+U") << int('U') << true << false << true << 0 << place << 0xDC;
        QTest::newRow("Alt+Ctrl+U") << int('U') << false << true << true << 0 << place << 0xFC;
        QTest::newRow("Alt+X ignored") << int('X') << false << true << false << 0 << int(UnKeyAction::Ignore) << 0;
        QTest::newRow("Ctrl+A ignored") << int('A') << false << false << true << 0 << int(UnKeyAction::Ignore) << 0;
        // Two-key accents: the tile holds the accent key.
        QTest::newRow("' n") << int('N') << false << false << false << int('\'') << place << 0xF1;
        QTest::newRow("~ n") << int('N') << false << false << false << int('~') << place << 0xF1;
        QTest::newRow("~ a") << int('A') << false << false << false << int('~') << place << 0xE3;
        QTest::newRow("` e") << int('E') << false << false << false << int('`') << place << 0xE8;
        QTest::newRow("^ o") << int('O') << false << false << false << int('^') << place << 0xF4;
        QTest::newRow(": u") << int('U') << false << false << false << int(':') << place << 0xFC;
        QTest::newRow("\" u") << int('U') << false << false << false << int('"') << place << 0xFC;
        QTest::newRow(", c") << int('C') << false << false << false << int(',') << place << 0xE7;
        // A tile byte that is not an accent for that letter, or not an accent at all, leaves the
        // plain letter, and so does a blank tile.
        QTest::newRow(", e no accent") << int('E') << false << false << false << int(',') << place << int('e');
        QTest::newRow("' s") << int('S') << false << false << false << int('\'') << place << 0xDF;
        // With Shift, the digit and slash keys combine with the apostrophe too.
        QTest::newRow("' !") << int('1') << true << false << false << int('\'') << place << 0xA1;
        QTest::newRow("' ?") << int(VkSlash) << true << false << false << int('\'') << place << 0xBF;
        QTest::newRow("x a no accent") << int('A') << false << false << false << int('x') << place << int('a');
        QTest::newRow("blank a") << int('A') << false << false << false << int(' ') << place << int('a');
    }
    void keys()
    {
        QFETCH(int, vk);
        QFETCH(bool, shift);
        QFETCH(bool, alt);
        QFETCH(bool, ctrl);
        QFETCH(int, tile);
        QFETCH(int, kind);
        QFETCH(int, ch);
        // tile is cast back to the single byte that unScrambleKey takes.
        const UnKeyAction a = unScrambleKey(vk, shift, alt, ctrl, static_cast<unsigned char>(tile));
        QCOMPARE(int(a.kind), kind);
        QCOMPARE(int(a.ch), ch);
    }

    void accentedLetterSolvesTheTile()
    {
        // The word's third byte is non-ASCII and is entered as the apostrophe key followed by N.
        Word d("ni\xF1o");
        // The apostrophe is placed as a wrong letter and stays on the cursor tile, which is where
        // the next call reads the accent from.
        d.run("ni'");
        const auto a = unScrambleKey('N', false, false, false, d.word.answerText[size_t(d.word.cursor())]);
        // The combined byte is placed as a correct letter and solves the tile.
        d.word.placeLetter(a.ch, -1, false, d.tally);
        d.run("o");
        QVERIFY(d.word.finished());
        QCOMPARE(d.q(), 5); // the accent key counted as a question
        QCOMPARE(d.c(), 4);
    }

    // Margins come in steps of 17. A one-letter word gives 13 and 12 steps, seven letters give 10
    // and 9, and twenty-four letters give 1 and 1. From 25 letters on, the frame is hidden and
    // both margins are 0.
    void frame_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("m");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("1") << 1 << 1 << true << 13 * 17 << 12 * 17;
        QTest::newRow("el gato") << 7 << 6 << true << 10 * 17 << 9 * 17;
        QTest::newRow("24") << 24 << 22 << true << 17 << 17;
        QTest::newRow("25") << 25 << 24 << false << 0 << 0;
        QTest::newRow("35") << 35 << 35 << false << 0 << 0;
    }
    void frame()
    {
        QFETCH(int, n);
        QFETCH(int, m);
        QFETCH(bool, visible);
        QFETCH(int, left);
        QFETCH(int, right);
        const UnFrame f = unScrambleFrame(n, m);
        QCOMPARE(f.visible, visible);
        QCOMPARE(f.left, left);
        QCOMPARE(f.right, right);
    }
};

QL_CORE_TEST_MAIN(TestUnScramble)
#include "tst_unscramble.moc"
