// The Flash Cards drill without a window: the verdicts of the Corrections
// dialog, hints, Show, Skip and disabling as (state, events) -> (recorded try,
// counters) tables; drawing, verb cards and the side change; and the outcome
// shared by the drills with typed answers.
#include "DrillFixtures.h"
#include "drills/FlashMachine.h"
#include "support/TestMain.h"

#include <QStringList>
#include <QTest>

using namespace ql;
using namespace ql::test;

namespace {

// Two cards so that the second draw in drawAlternatesAndStartsTheCountersAnew has a card other
// than the one just asked.
const CardPairs kCards = {{"el libro", "the book"}, {"la casa", "the house"}};

// Bundles a Study, a counting random source, a fixed clock and a FlashMachine built on them. The
// page's window is not used.
struct Session {
    Study study;
    CountingRandom random;
    FixedClock clock;
    // Members are built in the order they are declared, so study, random and clock already exist
    // when the machine takes them. m must stay declared after them.
    FlashMachine m{study, &random, &clock};
    // side picks the card side that is asked first. verbs marks the cards as verb cards. side2Lang
    // is the language of the second side; the first side is always Spanish here.
    explicit Session(const CardPairs& cards = kCards, int side = 0, bool verbs = false, int side2Lang = English)
    {
        fillStudy(study, cards, verbs, Spanish, side2Lang);
        // The side setting is written before the candidate list is built, and that list is built
        // for the same side.
        m.settings.cbFcSide = side;
        rebuild(study, side);
    }
    // What the page does before every draw.
    bool next()
    {
        // A pending Disable request takes its card out only here, just before a draw. When a card
        // was taken out, the candidates are rebuilt for the current side so that the next draw
        // cannot pick it. disableWithoutACardWaits checks that this call returns true.
        if (m.dropDisabledCard())
            rebuild(study, m.side());
        // Returns false when no card can be drawn; withoutCandidatesNothingIsAskedOrRecorded
        // relies on that.
        return m.drawCard();
    }
    // Counter arrays are indexed by size_t, so the machine's int slot is converted once here.
    size_t slot() const { return size_t(m.slot()); }
    const Counters& counters() const { return study.counters; }
};

// One event as the page sends it.
void send(Session& d, const QString& e)
{
    // Each event calls the machine the way the page does. A failed QVERIFY here leaves only this
    // helper, not the test, but the failure is still recorded.
    FlashMachine& m = d.m;
    if (e == QLatin1String("right")) {
        // "right" types the card's own answer, so the check must succeed before the try is settled
        // as Accepted without Disable.
        const FlashMachine::Check c = m.check(m.answer());
        QVERIFY(c.right);
        m.settle(Verdict::Accepted, false);
    } else if (e.startsWith(QLatin1String("wrong"))) {
        // "wrong:7" the Corrections dialog's result; "wrongD:7" with "Disable" checked.
        QVERIFY(!m.check("no idea").right);
        // A wrong text is checked first, so the try counts as wrong before the dialog's verdict is
        // applied. For "wrong:7" the part after the colon gives 7. Text with no colon gives 0.
        // Because "wrongD" also starts with "wrong", this one branch handles both events, and only
        // the D form passes Disable.
        m.settle(verdictOf(e.section(QLatin1Char(':'), 1).toInt()), e.startsWith(QLatin1String("wrongD")));
    } else if (e == QLatin1String("hint")) {
        // The empty typed text asks for the first letter. A hint must always be available on a
        // drawn card.
        QVERIFY(m.hint("").has_value());
    } else if (e == QLatin1String("show")) {
        QVERIFY(m.show());
    } else if (e == QLatin1String("skip")) {
        // A Skip is always followed by the page's draw, which is why every skip row of the table
        // expects a different card.
        m.skip();
        d.next();
    } else if (e == QLatin1String("disable")) {
        // Only records the request. The card is taken out at the next draw in Session::next.
        m.setDisableRequested(true);
    } else {
        // Stops the test on a misspelt event, so a table row cannot pass by doing nothing.
        QFAIL(qPrintable(QStringLiteral("unknown event ") + e));
    }
}

} // namespace

class TestFlashMachine : public QObject {
    Q_OBJECT
private slots:
    // Maps each result of the Corrections dialog, with and without Disable, to the outcome it must
    // give. Results 0 and 1 both fall back to verdict 2, which is the verdict of the Skip row.
    // Disable never changes the verdict, recordNow or missed.
    void correctionsOutcome_data()
    {
        QTest::addColumn<int>("dialogResult");
        QTest::addColumn<bool>("disable");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<bool>("recordNow");
        QTest::addColumn<bool>("missed");
        // clang-format off
        QTest::newRow("Correct")                << 6 << false << 6 << true  << false;
        QTest::newRow("Wrong")                  << 7 << false << 7 << false << true;
        QTest::newRow("Skip")                   << 2 << false << 2 << false << true;
        QTest::newRow("closed otherwise: Skip") << 0 << false << 2 << false << true;
        QTest::newRow("unknown result: Skip")   << 1 << false << 2 << false << true;
        QTest::newRow("Correct, disable")       << 6 << true  << 6 << true  << false;
        QTest::newRow("Wrong, disable")         << 7 << true  << 7 << false << true;
        // clang-format on
    }
    void correctionsOutcome()
    {
        QFETCH(int, dialogResult);
        QFETCH(bool, disable);
        QFETCH(int, verdict);
        QFETCH(bool, recordNow);
        QFETCH(bool, missed);
        // The pure mapping is tested first; applying it to the counters comes afterwards.
        const TryOutcome o = ql::correctionsOutcome(dialogResult, disable);
        QCOMPARE(int(o.verdict), verdict);
        QCOMPARE(o.recordNow, recordNow);
        QCOMPARE(o.missed, missed);
        // The Disable box passes through unchanged for every result.
        QCOMPARE(o.disable, disable);

        // Applied: a try recorded now counts as correct unless help was taken.
        CardStore store;
        // One card, so that card index 0 in applyOutcome exists.
        store.Cards.resize(1);
        ActiveSet active;
        Counters counters;
        // applyOutcome reports whether it recorded a try, and that must match recordNow. For
        // example, the "Wrong" row records nothing now: questions and correct stay 0, while missed
        // and helpTaken become true.
        QCOMPARE(applyOutcome(o, store, active, counters, 0, SlotFlash, KnownRule{}), recordNow);
        QCOMPARE(counters.questions[SlotFlash], recordNow ? 1 : 0);
        QCOMPARE(counters.correct[SlotFlash], recordNow ? 1 : 0);
        QCOMPARE(counters.missed[SlotFlash], missed);
        QCOMPARE(helpTaken(counters, SlotFlash), missed);
    }

    // Each row starts from a freshly drawn card, plays the comma-separated events through send,
    // and then reads the counters of the asked side's slot and the first card. The pattern in the
    // rows: up to two hints still allow a correct answer, while a third hint, Show or a Wrong
    // verdict turn it into a recorded miss. A Wrong verdict is written only when the card is left
    // by right or skip.
    void events_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("events"); // comma-separated
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("history");   // the first card's history in the slot
        QTest::addColumn<bool>("missed");   // counter flag afterwards
        QTest::addColumn<bool>("sameCard");
        QTest::addColumn<bool>("disabled"); // the first card left the slot
        QTest::addColumn<bool>("dirty");

        // clang-format off
        //                                                side  events                 q    c   hist  missed sameCard disabled dirty
        QTest::newRow("right answer")                   << 0 << "right"               << 1 << 1 << 1 << false << true  << false << true;
        QTest::newRow("right answer, other side")       << 1 << "right"               << 1 << 1 << 1 << false << true  << false << true;
        QTest::newRow("Correct in Corrections")         << 0 << "wrong:6"             << 1 << 1 << 1 << false << true  << false << true;
        // After Wrong, only the missed flag is set. Questions stay 0 and the stats stay clean
        // until the card is left.
        QTest::newRow("Wrong: nothing recorded yet")    << 0 << "wrong:7"             << 0 << 0 << 0 << true  << true  << false << false;
        QTest::newRow("Wrong, then skip records")       << 0 << "wrong:7,skip"        << 1 << 0 << 0 << false << false << false << true;
        QTest::newRow("Wrong, then right: not correct") << 0 << "wrong:7,right"       << 1 << 0 << 0 << false << true  << false << true;
        QTest::newRow("Skip verdict marks missed")      << 0 << "wrong:2"             << 0 << 0 << 0 << true  << true  << false << false;
        QTest::newRow("Skip verdict, then the skip")    << 0 << "wrong:2,skip"        << 1 << 0 << 0 << false << false << false << true;
        QTest::newRow("closed dialog is Skip")          << 0 << "wrong:0,skip"        << 1 << 0 << 0 << false << false << false << true;
        QTest::newRow("plain skip leaves no trace")     << 0 << "skip"                << 0 << 0 << 0 << false << false << false << false;
        // Two hints alone do not count as help, so skipping afterwards leaves the card as if it
        // had never been asked.
        QTest::newRow("two hints, skip: no trace")      << 0 << "hint,hint,skip"      << 0 << 0 << 0 << false << false << false << false;
        QTest::newRow("three hints, skip: recorded")    << 0 << "hint,hint,hint,skip" << 1 << 0 << 0 << false << false << false << true;
        QTest::newRow("two hints, right: correct")      << 0 << "hint,hint,right"     << 1 << 1 << 1 << false << true  << false << true;
        QTest::newRow("three hints, right: not")        << 0 << "hint,hint,hint,right" << 1 << 0 << 0 << false << true << false << true;
        QTest::newRow("shown, right: not correct")      << 0 << "show,right"          << 1 << 0 << 0 << false << true  << false << true;
        QTest::newRow("shown, skip: recorded")          << 0 << "show,skip"           << 1 << 0 << 0 << false << false << false << true;
        // Disabling alone records no question but still marks the stats dirty, because the next
        // draw changes the card's OffBits.
        QTest::newRow("disable, skip")                  << 0 << "disable,skip"        << 0 << 0 << 0 << false << false << true  << true;
        QTest::newRow("Wrong with disable, skip")       << 0 << "wrongD:7,skip"       << 1 << 0 << 0 << false << false << true  << true;
        // No skip follows here, so no draw takes the card out. It stays current with its OffBits
        // clear, and the correct try is already recorded.
        QTest::newRow("Correct with disable")           << 0 << "wrongD:6"            << 1 << 1 << 1 << false << true  << false << true;
        // clang-format on
    }
    void events()
    {
        QFETCH(int, side);
        QFETCH(QString, events);
        QFETCH(int, questions);
        QFETCH(int, correct);
        QFETCH(int, history);
        QFETCH(bool, missed);
        QFETCH(bool, sameCard);
        QFETCH(bool, disabled);
        QFETCH(bool, dirty);

        // The side changes only the slot; the rows expect the same numbers on both sides.
        Session d(kCards, side);
        QVERIFY(d.next());
        const int first = d.m.current();
        // Cleared after the first draw, so the dirty column reflects only what the events did.
        d.study.StatsDirty = false;
        for (const QString& e : events.split(QLatin1Char(',')))
            send(d, e);
        QCOMPARE(d.counters().questions[d.slot()], questions);
        QCOMPARE(d.counters().correct[d.slot()], correct);
        // The first card's history for this slot is 1 after a recorded correct try and 0
        // otherwise.
        QCOMPARE(int(d.study.store.Cards[size_t(first)].History[d.slot()]), history);
        QCOMPARE(d.counters().missed[d.slot()], missed);
        QCOMPARE(d.m.current() == first, sameCard);
        // Each slot owns one bit of OffBits: bit 1u << slot is set when the card is disabled for
        // that slot.
        QCOMPARE(bool(d.study.store.Cards[size_t(first)].OffBits & (1u << d.slot())), disabled);
        QCOMPARE(d.study.StatsDirty, dirty);
        // The other side's slot is never touched.
        const size_t other = size_t(SlotFlash + 1 - side);
        QCOMPARE(d.counters().questions[other], 0);
    }

    void drawAlternatesAndStartsTheCountersAnew()
    {
        Session d;
        QVERIFY(d.next());
        const int first = d.m.current();
        // On side 0, the question is the card's Side1 text and the answer is its Side2 text.
        QCOMPARE(d.m.question(), std::string(fieldText(d.study.store.Cards[size_t(first)].Side1)));
        QCOMPARE(d.m.answer(), std::string(fieldText(d.study.store.Cards[size_t(first)].Side2)));
        // A card that is not a verb card has no verb row, shown as -1.
        QCOMPARE(d.m.verbRow(), -1);
        // A hint and Show are taken on the first card so that the next draw can be seen to clear
        // them.
        d.m.hint("");
        d.m.show();
        QVERIFY(d.next());
        // With two cards, the recently asked card is not drawn again, so the other card must come.
        QVERIFY(d.m.current() != first); // the recent card is not drawn again
        // Hints and Shown are per card and start again at zero with each draw.
        QCOMPARE(d.counters().hints[d.slot()], 0);
        QVERIFY(!d.counters().shown[d.slot()]);
        QCOMPARE(d.counters().questions[d.slot()], 0); // a draw records nothing
    }

    void otherSideAsksTheOtherText()
    {
        // With a single card the draw is certain, so only the swap of the two texts is tested.
        Session d(CardPairs{{"el libro", "the book"}}, 1);
        QVERIFY(d.next());
        QCOMPARE(d.m.question(), std::string("the book"));
        QCOMPARE(d.m.answer(), std::string("el libro"));
        // Side 1 asks in the slot after SlotFlash.
        QCOMPARE(d.m.slot(), SlotFlash + 1);
    }

    // Each row gives a card's answer, the typed text, the text after completion and cutting, and
    // whether it counts as right. The punctuation row gets the answer's leading and trailing marks
    // added to what was typed. Case differences are accepted and the learner's case is kept. A
    // missing accent is wrong. Empty input is wrong. Typed text longer than 64 characters is read
    // only up to 64.
    void typedAnswersAreCompletedAndCut_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("completed");
        QTest::addColumn<bool>("right");
        QTest::newRow("punctuation completed") << QByteArray("\xBFQu\xE9 hora es?") << QByteArray("Qu\xE9 hora es")
                                               << QByteArray("\xBFQu\xE9 hora es?") << true;
        QTest::newRow("case of plain letters") << QByteArray("the book") << QByteArray("The Book")
                                               << QByteArray("The Book") << true;
        QTest::newRow("accent missing") << QByteArray("caf\xE9") << QByteArray("cafe") << QByteArray("cafe") << false;
        QTest::newRow("empty") << QByteArray("the book") << QByteArray("") << QByteArray("") << false;
        QTest::newRow("more than 64 characters read")
            << QByteArray("x") << QByteArray(70, 'y') << QByteArray(64, 'y') << false;
    }
    // Checks the typed text on side 0 of a one-card deck, so the answer is the row's text.
    void typedAnswersAreCompletedAndCut()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, completed);
        QFETCH(bool, right);
        Session d(CardPairs{{"x", answer.toStdString()}});
        QVERIFY(d.next());
        // check returns both the completed text and the verdict.
        const FlashMachine::Check c = d.m.check(typed.toStdString());
        QCOMPARE(QByteArray::fromStdString(c.typed), completed);
        QCOMPARE(c.right, right);
        // A check alone never settles a try; recording is left to settle.
        QCOMPARE(d.counters().questions[d.slot()], 0); // checking alone records nothing
    }

    void hintRevealsOneLetterAndCounts()
    {
        Session d(CardPairs{{"el libro", "the book"}});
        QVERIFY(d.next());
        // The typed "th" matches the answer's start, so one more letter is revealed, giving "the",
        // and the caret goes after it at position 3.
        auto h = d.m.hint("th");
        QVERIFY(h);
        QCOMPARE(h->text, std::string("the"));
        QCOMPARE(h->caret, size_t(3));
        // With "tha", only "th" matches, so the wrong letter is replaced by the next right one,
        // again giving "the". Each hint adds one to the card's hint counter, making 2 here.
        h = d.m.hint("tha");
        QCOMPARE(h->text, std::string("the"));
        QCOMPARE(d.counters().hints[d.slot()], 2);
    }

    void withoutCandidatesNothingIsAskedOrRecorded()
    {
        Session d;
        // Active list 2 leaves no candidates, as the failed draw then confirms.
        d.study.ActiveLists = 2;
        rebuild(d.study);
        QVERIFY(!d.next());
        // With nothing drawn, current is -1 and every text is empty. Hint, Show and Skip refuse
        // without touching the counters.
        QCOMPARE(d.m.current(), -1);
        QVERIFY(d.m.question().empty());
        QVERIFY(d.m.answer().empty());
        QVERIFY(!d.m.asking());
        QVERIFY(!d.m.hint(""));
        QVERIFY(!d.m.show());
        QVERIFY(!d.m.skip());
        QCOMPARE(d.counters().hints[d.slot()], 0);
        QVERIFY(!d.counters().shown[d.slot()]);
    }

    void cardsLeavingTheListsAreNoticed()
    {
        Session d;
        QVERIFY(d.next());
        QVERIFY(!d.m.currentGone());
        // Moving the card into list 2 takes it out of the active lists while it is being asked;
        // the machine sees this without a redraw.
        d.study.store.Cards[size_t(d.m.current())].ListBits = 2;
        QVERIFY(d.m.currentGone());
        // After a reset no card is current, and having no card also counts as gone.
        d.m.resetCard();
        QCOMPARE(d.m.current(), -1);
        QVERIFY(d.m.currentGone());
    }

    void disableWithoutACardWaits()
    {
        Session d;
        d.m.setDisableRequested(true);
        // With no card asked, nothing can be dropped, and the request stays pending.
        QVERIFY(!d.m.dropDisabledCard()); // nothing asked yet
        QVERIFY(d.m.disableRequested());
        // The request is carried over to the card drawn next, and the following drop takes exactly
        // that card out.
        QVERIFY(d.next()); // the request is kept for the card now asked
        const int card = d.m.current();
        QVERIFY(d.m.dropDisabledCard());
        QVERIFY(!d.m.disableRequested());
        // Only the Flash Cards slot's bit is set, and the stats are marked dirty.
        QCOMPARE(int(d.study.store.Cards[size_t(card)].OffBits), 1 << SlotFlash);
        QVERIFY(d.study.StatsDirty);
    }

    // Each row sets the side, the second side's language, the tense's position in the list and the
    // allowed form rows, then expects the asked texts with their row and tense. With no row
    // allowed, or with a German second side, the infinitive, row 8, is asked. In the imperative
    // with the English side first, only row 1 of the allowed rows 0 to 2 comes up.
    void verbCards_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("side2Lang");
        QTest::addColumn<int>("listTense"); // position in the tense list
        QTest::addColumn<QString>("allowed"); // rows allowed, e.g. "0" or "0,2,8"
        QTest::addColumn<QByteArray>("question");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tense");
        // clang-format off
        QTest::newRow("1st singular present")  << 0 << int(English) << 0 << "0" << QByteArray("yo hablo") << QByteArray("I speak") << 0 << int(TensePresent);
        QTest::newRow("English side first")    << 1 << int(English) << 0 << "0" << QByteArray("I speak") << QByteArray("yo hablo") << 0 << int(TensePresent);
        QTest::newRow("nothing allowed")       << 0 << int(English) << 0 << ""  << QByteArray("hablar") << QByteArray("to speak") << 8 << int(TensePresent);
        QTest::newRow("German side: infinitive") << 0 << int(German) << 2 << "0" << QByteArray("hablar") << QByteArray("to speak") << 8 << int(TensePresent);
        // English front, imperative: 1st and 3rd persons are not asked, the 2nd singular comes up.
        QTest::newRow("imperative, English front") << 1 << int(English) << 7 << "0,1,2" << QByteArray("you speak") << QByteArray("t\xFA habla") << 1 << int(TenseImperative);
        // clang-format on
    }
    void verbCards()
    {
        QFETCH(int, side);
        QFETCH(int, side2Lang);
        QFETCH(int, listTense);
        QFETCH(QString, allowed);
        QFETCH(QByteArray, question);
        QFETCH(QByteArray, answer);
        QFETCH(int, row);
        QFETCH(int, tense);
        Session d(CardPairs{{"hablar", "to speak"}}, side, true, side2Lang);
        // The tense setting is a position in the tense list, not a tense value; the expected tense
        // is compared separately.
        d.m.settings.cbUpTense = listTense;
        // The infinitive box is cleared, so row 8 appears only where the machine falls back to it.
        d.m.settings.cbUpInf = false;
        // The position in this array is the row number. Rows 0 to 5 are the six persons, 6 and 7
        // the past and present participles, and 8 the infinitive.
        bool* const boxes[9] = {&d.m.settings.cbUp1sing, &d.m.settings.cbUp2sing, &d.m.settings.cbUp3sing,
                                &d.m.settings.cbUp1plur, &d.m.settings.cbUp2plur, &d.m.settings.cbUp3plur,
                                &d.m.settings.cbUpPsPart, &d.m.settings.cbUpPrPart, &d.m.settings.cbUpInf};
        // SkipEmptyParts makes an empty allowed string tick no box at all.
        for (const QString& r : allowed.split(QLatin1Char(','), Qt::SkipEmptyParts))
            *boxes[r.toInt()] = true;
        QVERIFY(d.next());
        QCOMPARE(QByteArray::fromStdString(d.m.question()), question);
        QCOMPARE(QByteArray::fromStdString(d.m.answer()), answer);
        QCOMPARE(d.m.verbRow(), row);
        QCOMPARE(d.m.verbTense(), tense);
    }
};

QL_CORE_TEST_MAIN(TestFlashMachine)
#include "tst_flashmachine.moc"
