// The Conjugation Cards drill without a window: checking typed forms and the
// Corrections dialog's verdicts, hints, Show, Skip, disabling and the tense
// change as (state, events) -> (recorded try, counters) tables; the rows asked,
// infinitives of one's own, the answers spoken and when a new card is due.
#include "DrillFixtures.h"
#include "drills/ConjMachine.h"
#include "support/TestMain.h"

#include <QStringList>
#include <QTest>

using namespace ql;
using namespace ql::test;

namespace {

// Drives ConjMachine directly through the steps the page performs, with a counting random source
// and a fixed clock, then checks the drilled slot's counters, the card shown, the disabled bits
// and the dirty flag. Session builds a small verb study and offers next(), which mirrors how the
// page draws a card. send() turns one event word into the machine calls that a button or a
// Corrections dialog outcome makes. The events table lists each sequence beside the state it must
// leave, and smaller tests cover the rows asked, hints, own infinitives, spoken answers and when a
// new card is due.
const CardPairs kVerbs = {{"hablar", "to speak"}, {"comer", "to eat"}};

// Owns the study, the two injected sources and the machine; the members are declared in this order
// so study, random and clock exist before m is built from them, since members initialise in
// declaration order.
struct Session {
    Study study;
    CountingRandom random;
    FixedClock clock;
    ConjMachine m{study, &random, &clock};
    // Status of the most recent check made by send(); Nothing until a check runs.
    ConjMachine::CheckStatus lastStatus = ConjMachine::CheckStatus::Nothing;
    // The side is stored in the machine's settings and passed to rebuild as well, so the machine
    // and the candidate lists agree on which side is drilled.
    explicit Session(const CardPairs& cards = kVerbs, int side = 0, int side1Lang = Spanish, int side2Lang = English)
    {
        fillStudy(study, cards, true, side1Lang, side2Lang);
        m.settings.cbVbSide = side;
        rebuild(study, 0, side);
    }
    // What the page does for a new card.
    bool next()
    {
        // A card flagged for disabling is dropped and the lists rebuilt for the current side
        // before drawing, so the draw cannot pick that card again.
        if (m.dropDisabledCard())
            rebuild(study, 0, m.side());
        // The draw's result is returned rather than checked, so a test with no verb candidates can
        // see false.
        const bool drawn = m.drawCard();
        // Expected forms are cleared before any conjugation, so an unsupported language or a
        // missing verb leaves them empty instead of holding the previous card's forms.
        m.clearExpected();
        if (m.supported() && m.hasVerb())
            m.conjugate(nullptr);
        return drawn;
    }
    // Builds a fully right answer: the expected form in each asked row and an empty string in each
    // row not asked, such as the rows left out of the French imperative.
    std::array<std::string, kConjRows> rightForms() const
    {
        std::array<std::string, kConjRows> typed;
        for (int r = 0; r < kConjRows; ++r)
            if (m.asked(r))
                typed[size_t(r)] = std::string(m.expected().form(r));
        return typed;
    }
    // The machine's slot as an index into the counters arrays.
    size_t slot() const { return size_t(m.slot()); }
    const Counters& counters() const { return study.counters; }
};

// Plays one event against the machine as the page would, and on the way checks that right forms
// pass and a single spoiled row leads to Corrections.
void send(Session& d, const QString& e)
{
    ConjMachine& m = d.m;
    if (e == QLatin1String("right")) {
        const ConjMachine::Check c = m.check(d.rightForms(), nullptr);
        d.lastStatus = c.status;
        QCOMPARE(c.status, ConjMachine::CheckStatus::Right);
        // Accepted settles the check as a correct try; false means the disable box was not
        // checked.
        m.settle(Verdict::Accepted, false);
    } else if (e.startsWith(QLatin1String("wrong"))) {
        // "wrong:7" the Corrections dialog's result; "wrongD:7" with "Disable" checked.
        std::array<std::string, kConjRows> typed = d.rightForms();
        // Only row 3 is spoiled, so the check must go to the Corrections dialog rather than pass.
        typed[3] = "nada";
        const ConjMachine::Check c = m.check(typed, nullptr);
        d.lastStatus = c.status;
        QCOMPARE(c.status, ConjMachine::CheckStatus::Corrections);
        // The number after the colon is the dialog's result, turned into a verdict by verdictOf;
        // in the table 6 ends as a correct try, 7 keeps a miss until the card is left, and 2 and 5
        // record a not-correct try only at the following skip.
        m.settle(verdictOf(e.section(QLatin1Char(':'), 1).toInt()), e.startsWith(QLatin1String("wrongD")));
    } else if (e == QLatin1String("empty")) {
        // An empty typed array is checked; when the machine answers Empty the page moves on as for
        // a skip, which with nothing done before leaves no trace.
        d.lastStatus = m.check({}, nullptr).status;
        if (d.lastStatus == ConjMachine::CheckStatus::Empty)
            send(d, QStringLiteral("skip"));
    } else if (e == QLatin1String("hint")) {
        // Row 8 with nothing typed must still give a hint.
        QVERIFY(m.hint(8, "").has_value());
    } else if (e == QLatin1String("show")) {
        QVERIFY(m.show(nullptr));
    } else if (e == QLatin1String("skip")) {
        // skip settles the card and next draws another, as the Skip button does.
        m.skip();
        d.next();
    } else if (e == QLatin1String("tense")) {
        // The change is announced before the new tense is stored and the verb conjugated again, so
        // a pending miss is recorded for the old question while the card stays.
        m.tenseChanged();
        m.settings.cbVbTense = 2;
        m.conjugate(nullptr);
    } else if (e == QLatin1String("disable")) {
        m.setDisableRequested(true);
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown event ") + e));
    }
}

} // namespace

class TestConjMachine : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a comma-separated event list and what the first card's slot must show
    // afterwards: tries and correct answers counted, the missed flag, whether the same card is
    // still shown, whether the card was disabled in that slot, and whether statistics were marked
    // changed.
    void events_data()
    {
        QTest::addColumn<QString>("events"); // comma-separated
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("correct");
        QTest::addColumn<bool>("missed");
        QTest::addColumn<bool>("sameCard");
        QTest::addColumn<bool>("disabled"); // the first card left the slot
        QTest::addColumn<bool>("dirty");

        // clang-format off
        //                                                  events                 q    c   missed sameCard disabled dirty
        QTest::newRow("all typed forms right")            << "right"             << 1 << 1 << false << true  << false << true;
        QTest::newRow("Correct in Corrections")           << "wrong:6"           << 1 << 1 << false << true  << false << true;
        // A wrong answer marks the statistics changed at once.
        QTest::newRow("Wrong: recorded when left")        << "wrong:7"           << 0 << 0 << true  << true  << false << true;
        // Leaving the card after Wrong records one try that is not correct and clears missed.
        QTest::newRow("Wrong, then skip")                 << "wrong:7,skip"      << 1 << 0 << false << false << false << true;
        // Once missed, a later fully right answer still counts the try as not correct.
        QTest::newRow("Wrong, then right: not correct")   << "wrong:7,right"     << 1 << 0 << false << true  << false << true;
        QTest::newRow("Skip verdict, then the skip")      << "wrong:2,skip"      << 1 << 0 << false << false << false << true;
        QTest::newRow("closed dialog, then the skip")     << "wrong:5,skip"      << 1 << 0 << false << false << false << true;
        // An empty check draws a new verb, yet dirty stays false because nothing was recorded.
        QTest::newRow("nothing typed: new verb, no trace") << "empty"            << 0 << 0 << false << false << false << false;
        QTest::newRow("plain skip leaves no trace")       << "skip"              << 0 << 0 << false << false << false << false;
        // After Show, leaving the card records a not-correct try.
        QTest::newRow("shown, skip: recorded")            << "show,skip"         << 1 << 0 << false << false << false << true;
        QTest::newRow("shown, right: not correct")        << "show,right"        << 1 << 0 << false << true  << false << true;
        // Hints count on the Flash Cards slot: they never make a conjugation wrong.
        QTest::newRow("three hints, skip: no trace")      << "hint,hint,hint,skip" << 0 << 0 << false << false << false << false;
        QTest::newRow("tense change after Wrong records") << "wrong:7,tense"     << 1 << 0 << false << true  << false << true;
        // A tense change with no miss, show or hint records nothing and keeps the card.
        QTest::newRow("tense change without help")        << "tense"             << 0 << 0 << false << true  << false << false;
        // Disabling with no answer sets the card's bit in the slot and marks statistics changed,
        // though no try is counted.
        QTest::newRow("disable, skip")                    << "disable,skip"      << 0 << 0 << false << false << true  << true;
        QTest::newRow("Wrong with disable, skip")         << "wrongD:7,skip"     << 1 << 0 << false << false << true  << true;
        // clang-format on
    }
    // Draws the first card, then runs the events and compares each column on the drilled slot.
    void events()
    {
        QFETCH(QString, events);
        QFETCH(int, questions);
        QFETCH(int, correct);
        QFETCH(bool, missed);
        QFETCH(bool, sameCard);
        QFETCH(bool, disabled);
        QFETCH(bool, dirty);

        Session d;
        QVERIFY(d.next());
        const int first = d.m.current();
        // Reset after the draw so the dirty column reflects only the events.
        d.study.StatsDirty = false;
        for (const QString& e : events.split(QLatin1Char(',')))
            send(d, e);
        QCOMPARE(d.counters().questions[d.slot()], questions);
        QCOMPARE(d.counters().correct[d.slot()], correct);
        QCOMPARE(d.counters().missed[d.slot()], missed);
        QCOMPARE(d.m.current() == first, sameCard);
        // OffBits holds one bit per slot; this slot's bit tells whether the first card was
        // disabled for it.
        QCOMPARE(bool(d.study.store.Cards[size_t(first)].OffBits & (1u << d.slot())), disabled);
        QCOMPARE(d.study.StatsDirty, dirty);
    }

    // The dialog opens on the tab of the lowest wrong row: rows 0 and 4 give tab 0, rows 3 and 5
    // tab 1, and row 6 or row 8 alone the third tab.
    void judgementOpensTheFirstTabWithATypedRow_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("tab");
        QTest::newRow("singular") << "0,4" << 0;
        QTest::newRow("plural only") << "3,5" << 1;
        QTest::newRow("participle only") << "6" << 2;
        QTest::newRow("infinitive only") << "8" << 2;
    }
    void judgementOpensTheFirstTabWithATypedRow()
    {
        QFETCH(QString, rows);
        QFETCH(int, tab);
        Session d(CardPairs{{"hablar", "to speak"}});
        QVERIFY(d.next());
        // Every other row stays empty, so only the listed rows can be judged wrong.
        std::array<std::string, kConjRows> typed;
        for (const QString& r : rows.split(QLatin1Char(',')))
            typed[size_t(r.toInt())] = "mal";
        const ConjMachine::Check c = d.m.check(typed, nullptr);
        QCOMPARE(c.status, ConjMachine::CheckStatus::Corrections);
        QCOMPARE(c.judgement.tab, tab);
        for (const QString& r : rows.split(QLatin1Char(',')))
            QVERIFY(c.judgement.wrong[size_t(r.toInt())]);
    }

    // Only the French imperative, tense index 7, leaves rows out: 0, 2 and 5; both languages ask
    // every row in the present.
    void rowsAsked_data()
    {
        QTest::addColumn<int>("side1Lang");
        QTest::addColumn<int>("listTense");
        QTest::addColumn<QString>("notAsked");
        QTest::newRow("Spanish present") << int(Spanish) << 0 << "";
        QTest::newRow("Spanish imperative") << int(Spanish) << 7 << "";
        QTest::newRow("French imperative") << int(French) << 7 << "0,2,5";
        QTest::newRow("French present") << int(French) << 0 << "";
    }
    void rowsAsked()
    {
        QFETCH(int, side1Lang);
        QFETCH(int, listTense);
        QFETCH(QString, notAsked);
        Session d(CardPairs{{"parler", "to speak"}}, 0, side1Lang);
        // The tense is set without drawing a card; asked is read from the settings and the side's
        // language.
        d.m.settings.cbVbTense = listTense;
        for (int r = 0; r < kConjRows; ++r)
            QCOMPARE(d.m.asked(r), !notAsked.split(QLatin1Char(',')).contains(QString::number(r)));
        // Indexes outside 0 to kConjRows - 1 are not asked.
        QVERIFY(!d.m.asked(-1));
        QVERIFY(!d.m.asked(kConjRows));
    }

    // For a language the machine does not support, checking gives Nothing, Show fails, and neither
    // the shown flag nor the dirty flag changes.
    void unsupportedLanguageChecksNothing()
    {
        Session d(CardPairs{{"sprechen", "to speak"}}, 0, German);
        QVERIFY(d.next());
        QVERIFY(!d.m.supported());
        QCOMPARE(d.m.check(d.rightForms(), nullptr).status, ConjMachine::CheckStatus::Nothing);
        QVERIFY(!d.m.show(nullptr));
        QVERIFY(!d.counters().shown[d.slot()]);
        QVERIFY(!d.study.StatsDirty);
    }

    void hintsCountOnTheFlashCardsSide_data()
    {
        QTest::addColumn<int>("flashSide");
        QTest::newRow("Flash Cards side 1") << 0;
        QTest::newRow("Flash Cards side 2") << 1;
    }
    // A hint on a conjugation row counts on the Flash Cards slot of the Flash Cards side,
    // SlotFlash plus cbFcSide, and not on the conjugation slot.
    void hintsCountOnTheFlashCardsSide()
    {
        QFETCH(int, flashSide);
        Session d(CardPairs{{"hablar", "to speak"}});
        d.m.settings.cbFcSide = flashSide;
        QVERIFY(d.next());
        // With ha typed in row 0, whose form is hablo, the hint adds one letter to the right
        // prefix: ha becomes hab.
        const auto h = d.m.hint(0, "ha");
        QVERIFY(h);
        QCOMPARE(h->text, std::string("hab"));
        QCOMPARE(d.counters().hints[size_t(SlotFlash + flashSide)], 1);
        QCOMPARE(d.counters().hints[d.slot()], 0);
        // Rows outside the range give no hint.
        QVERIFY(!d.m.hint(kConjRows, ""));
        QVERIFY(!d.m.hint(-1, ""));
    }

    // An infinitive in the file takes the matching card's meaning; any other gives none, and a
    // 40-character entry keeps only its first 35 characters.
    void ownInfinitive_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("meaning");
        QTest::addColumn<bool>("found");
        QTest::newRow("a verb of the file") << QByteArray("comer") << QByteArray("to eat") << true;
        QTest::newRow("unknown verb") << QByteArray("bailar") << QByteArray() << false;
        QTest::newRow("cut to 35 characters") << QByteArray(40, 'a') << QByteArray() << false;
    }
    void ownInfinitive()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, meaning);
        QFETCH(bool, found);
        Session d;
        QVERIFY(d.next());
        // A pending disable is set first to check that choosing an own verb clears it.
        d.m.setDisableRequested(true);
        QCOMPARE(d.m.setOwnVerb(typed.toStdString()), found);
        // Found or not, an own verb is tied to no card, so current is -1.
        QCOMPARE(d.m.current(), -1);
        QCOMPARE(QByteArray::fromStdString(d.m.verb()), typed.left(35));
        QCOMPARE(QByteArray::fromStdString(d.m.meaning()), meaning);
        QVERIFY(!d.m.disableRequested());
        // Nothing is recorded for a verb of one's own but the counters of the slot.
        QVERIFY(!d.m.dropDisabledCard());
    }

    void answersAreSpokenWithTheirTranslation()
    {
        Session d(CardPairs{{"hablar", "to speak"}});
        QVERIFY(d.next());
        std::array<bool, kConjRows> typed{};
        typed[0] = typed[8] = typed[6] = true;
        const auto spoken = d.m.answersToSpeak(typed);
        QCOMPARE(int(spoken.size()), 3);
        QCOMPARE(spoken[0].first, std::string("hablar"));
        QCOMPARE(spoken[1].first, std::string(d.m.expected().form(6)));
        QCOMPARE(spoken[2].first, std::string("hablo"));
        QCOMPARE(spoken[0].second, std::string("to speak"));
        QCOMPARE(spoken[2].second, std::string("I speak"));
    }

    // A new card is due before any draw, when the current card leaves the active lists, and when
    // it stops being a verb; only the last makes the current card invalid. resetCard keeps a card
    // due, while an own verb counts as the current question.
    void newCardIsDue()
    {
        Session d;
        QVERIFY(d.m.needsNewCard()); // nothing asked while there are verbs
        QVERIFY(d.next());
        QVERIFY(!d.m.needsNewCard());
        QVERIFY(!d.m.currentInvalid());
        Study& st = d.study;
        CardRecord& c = st.store.Cards[size_t(d.m.current())];
        c.ListBits = 2; // out of the active lists
        QVERIFY(d.m.needsNewCard());
        QVERIFY(!d.m.currentInvalid());
        c.ListBits = 1;
        c.AttrBits = 0; // no verb any more
        QVERIFY(d.m.needsNewCard());
        QVERIFY(d.m.currentInvalid());
        d.m.resetCard();
        QVERIFY(d.m.needsNewCard());
        d.m.setOwnVerb("bailar"); // an own verb stays
        QVERIFY(!d.m.needsNewCard());
    }

    // With only list bit 2 active no card is a candidate, so next draws nothing; still, the slot's
    // hints and missed flag are reset, skip reports nothing done and no new card is asked for.
    void withoutVerbCardsTheCountersStillStartAnew()
    {
        Session d;
        d.study.ActiveLists = 2;
        rebuild(d.study);
        d.study.counters.hints[d.slot()] = 5;
        d.study.counters.missed[d.slot()] = true;
        QVERIFY(!d.next());
        QCOMPARE(d.m.current(), -1);
        QVERIFY(!d.m.hasVerb());
        QCOMPARE(d.counters().hints[d.slot()], 0);
        QVERIFY(!d.counters().missed[d.slot()]);
        QVERIFY(!d.m.skip());
        QVERIFY(!d.m.needsNewCard());
    }

    // Side 1 conjugates the English text with the Spanish as its meaning, and the answer counts on
    // SlotConj + 1 only.
    void otherSideConjugatesTheEnglishVerb()
    {
        Session d(CardPairs{{"hablar", "to speak"}}, 1);
        QVERIFY(d.next());
        QCOMPARE(d.m.slot(), SlotConj + 1);
        QCOMPARE(d.m.verb(), std::string("to speak"));
        QCOMPARE(d.m.meaning(), std::string("hablar"));
        QCOMPARE(d.m.lang(), int(English));
        send(d, QStringLiteral("right"));
        QCOMPARE(d.counters().correct[size_t(SlotConj + 1)], 1);
        QCOMPARE(d.counters().questions[size_t(SlotConj)], 0);
    }
};

QL_CORE_TEST_MAIN(TestConjMachine)
#include "tst_conjmachine.moc"
