// Candidate lists of the drills and the Known List rule.
#include "drills/Selection.h"
#include "platform/Random.h"
#include "support/TestMain.h"

#include <QTest>

#include <string>
#include <vector>

using namespace ql;

namespace {

// A generator that replays a fixed sequence; seeding starts it over, so two
// draws seeded with the same second see the same values.
class SequenceRandom final : public RandomSource {
public:
    explicit SequenceRandom(std::vector<uint32_t> values) : values_(std::move(values)) {}
    // Hands out the values in order, wrapping around, each reduced modulo bound: with {3, 7},
    // below(5) gives 3, then 2, then 3 again. A zero bound or no values gives 0.
    uint32_t below(uint32_t bound) override
    {
        if (bound == 0 || values_.empty())
            return 0;
        const uint32_t v = values_[next_ % values_.size()];
        ++next_;
        return v % bound;
    }
    // The seed value is only stored and counted; the replay restarts from the first value whatever
    // it is.
    void seed(uint32_t value) override
    {
        lastSeed = value;
        ++seeds;
        next_ = 0;
    }
    // Last value passed to seed, so checks can see which second a draw used.
    uint32_t lastSeed = 0;
    // Number of seed calls; 0 shows a draw that never seeded.
    int seeds = 0;

private:
    std::vector<uint32_t> values_;
    // Position of the next value; it keeps growing and is reduced modulo the value count on use.
    size_t next_ = 0;
};

// `count` cards in list 1; the first `known` of them carry a full Flash Cards
// history for side 1 (known under the default rule).
CardStore makeCards(int count, int known = 0)
{
    CardStore st;
    for (int i = 0; i < count; ++i) {
        CardRecord c;
        // Card numbers start at 1 while the store is indexed from 0.
        c.CardNo = uint32_t(i + 1);
        c.ListBits = 1;
        if (i < known)
            c.History[SlotFlash] = 0xFFFF;
        st.Cards.push_back(c);
    }
    return st;
}

// Builds the lists with only list 1 active, which holds every card makeCards creates; the
// four-value argument is all zeros.
ActiveSet rebuilt(const CardStore& st, const KnownRule& rule = {})
{
    ActiveSet a;
    rebuildActiveLists(st, 1, {0, 0, 0, 0}, rule, a);
    return a;
}

// Indices 0 to n-1, the candidate list expected when every card qualifies.
std::vector<int> iota(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

} // namespace

// Covers the candidate rules, the Known rule and its counts, the random walk of nextCard,
// recording tries and picking puzzle cards.
class TestSelection : public QObject {
    Q_OBJECT
private slots:
    // A history is known when at least cor of its newest tries bits are set; bits above that are
    // ignored.
    void knownRule_data()
    {
        QTest::addColumn<uint32_t>("history");
        QTest::addColumn<int>("cor");
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("known");
        // Newest answer in bit 0.
        QTest::newRow("1,1,0,1,1 with 4 of 5") << 0b11011u << 4 << 5 << true;
        // Only three 1s among the five.
        QTest::newRow("1,0,1,0,1 with 4 of 5") << 0b10101u << 4 << 5 << false;
        // The low five bits are all 0; the set bits lie beyond Try.
        QTest::newRow("old answers beyond Try do not count") << 0b111100000u << 3 << 5 << false;
        QTest::newRow("empty history") << 0u << 3 << 3 << false;
        QTest::newRow("all sixteen") << 0xFFFFu << 16 << 16 << true;
        QTest::newRow("exactly Cor of Try") << 0b1111u << 4 << 6 << true;
        QTest::newRow("one short of Cor") << 0b0111u << 4 << 6 << false;
        // Every bit is set, but 7 right out of 6 tries can never be reached.
        QTest::newRow("Cor above Try never known") << 0xFFFFFFFFu << 7 << 6 << false;
        // The low six bits 111100 hold four 1s, so two recent misses do not prevent known.
        QTest::newRow("newest answers wrong") << 0b111100u << 4 << 6 << true;
        // The low six bits 000111 hold three 1s; the bit at position 6 does not count.
        QTest::newRow("bit just beyond Try") << 0b1000111u << 4 << 6 << false;
    }
    void knownRule()
    {
        QFETCH(uint32_t, history);
        QFETCH(int, cor);
        QFETCH(int, tries);
        QFETCH(bool, known);
        QCOMPARE(isKnown(history, KnownRule{cor, tries}), known);
    }

    // Cards are rebuilt with lists 1 and 2 active and a 4-of-6 rule; the history is stored for
    // Flash Cards side 2.
    void candidateLists()
    {
        CardStore st;
        auto add = [&st](uint32_t lists, uint8_t attr, uint8_t off, uint32_t flashHistory) {
            CardRecord c;
            c.CardNo = uint32_t(st.Cards.size() + 1);
            c.ListBits = lists;
            c.AttrBits = attr;
            c.OffBits = off;
            c.History[SlotFlash + 1] = flashHistory;
            st.Cards.push_back(c);
        };
        add(0x1, 0, 0, 0xF);                   // 0: list 1, known for Flash Cards side 2
        add(0x2, AttrVerb, 0, 0);              // 1: list 2, a verb
        add(0x4, AttrVerb, 0, 0);              // 2: list 3 (inactive)
        add(0x1, AttrVerb, 1 << (SlotFlash + 1), 0xF); // 3: disabled for Flash Cards side 2
        add(0x1, 0, 1 << SlotUnScramble, 0);   // 4: disabled for UnScramble side 1
        ActiveSet a;
        // Card 2 drops out of every list since list 3 (0x4) is not in the mask 0x3.
        rebuildActiveLists(st, 0x3, {0, 0, 1, 0}, KnownRule{4, 6}, a);
        // UnScramble loses card 4, disabled for its side 1; PopUp keeps all; Flash Cards loses
        // card 3, disabled for its side 2; conjugation keeps only the active verbs 1 and 3.
        QCOMPARE(a.all, (std::vector<int>{0, 1, 3, 4}));
        QCOMPARE(a.drill[DrillUnScramble], (std::vector<int>{0, 1, 3}));
        QCOMPARE(a.drill[DrillPopUp], (std::vector<int>{0, 1, 3, 4}));
        QCOMPARE(a.drill[DrillFlash], (std::vector<int>{0, 1, 4}));
        QCOMPARE(a.drill[DrillConj], (std::vector<int>{1, 3}));
        // Card 3 is known but disabled for the slot: only card 0 counts.
        QCOMPARE(a.known[SlotFlash + 1], 1);
        QCOMPARE(a.known[SlotFlash], 0);
    }

    // The repeat window: a card among the newest w draws is skipped (unless the
    // walk has come back to its start). The walk starts at card 0; card 0 sits
    // at position `zeroAt` of the recent draws, cards 1.. in front of it.
    void repeatWindow_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("zeroAt");
        QTest::addColumn<bool>("zeroDrawn");
        QTest::newRow("4 candidates: window 3, just outside") << 4 << 3 << true;
        QTest::newRow("4 candidates: window 3, just inside") << 4 << 2 << false;
        QTest::newRow("5 candidates: window 3, just outside") << 5 << 3 << true;
        QTest::newRow("5 candidates: window 3, just inside") << 5 << 2 << false;
        QTest::newRow("12 candidates: window 7, just outside") << 12 << 7 << true;
        QTest::newRow("12 candidates: window 7, just inside") << 12 << 6 << false;
        QTest::newRow("13 candidates: window 7, just outside") << 13 << 7 << true;
        QTest::newRow("13 candidates: window 7, just inside") << 13 << 6 << false;
        QTest::newRow("200 candidates: window 7, just outside") << 200 << 7 << true;
        QTest::newRow("200 candidates: window 7, just inside") << 200 << 6 << false;
    }
    void repeatWindow()
    {
        QFETCH(int, candidates);
        QFETCH(int, zeroAt);
        QFETCH(bool, zeroDrawn);
        const CardStore st = makeCards(candidates);
        const ActiveSet a = rebuilt(st);
        RecentDraws recent = noRecentDraws();
        for (int p = 0; p < zeroAt; ++p)
            recent[size_t(p)] = p + 1;
        recent[size_t(zeroAt)] = 0;
        const RecentDraws before = recent;
        // The drawn value picks the start card; the walk checks the cards after it and the start
        // last, so starting on the last card makes card 0 the first one checked.
        SequenceRandom random({uint32_t(candidates - 1)}); // start on the last card
        const int x = nextCard(a.drill[DrillFlash], -1, SlotFlash, st, a, KnownRule{}, recent, random, 1234);
        QCOMPARE(x == 0, zeroDrawn);
        // nextCard seeds the generator with the second it is given.
        QCOMPARE(random.lastSeed, 1234u);
        // The draw went to the front; the oldest one dropped off.
        QCOMPARE(recent[0], x);
        // Every older entry moved one place back.
        for (size_t i = 1; i < recent.size(); ++i)
            QCOMPARE(recent[i], before[i - 1]);
    }

    // An empty list returns the current card as it is (3, or -1 when there is none); a one-card
    // list returns that card. None of these touches the recent draws or seeds the generator.
    void smallLists()
    {
        const CardStore st = makeCards(5);
        const ActiveSet a = rebuilt(st);
        RecentDraws recent = noRecentDraws();
        SequenceRandom random({0});
        QCOMPARE(nextCard({}, 3, SlotFlash, st, a, KnownRule{}, recent, random, 0), 3);
        QCOMPARE(nextCard({}, -1, SlotFlash, st, a, KnownRule{}, recent, random, 0), -1);
        QCOMPARE(nextCard({4}, 2, SlotFlash, st, a, KnownRule{}, recent, random, 0), 4);
        QCOMPARE(recent, noRecentDraws());
        QCOMPARE(random.seeds, 0);
    }

    // Rate 10, 100 candidates, 50 known: t = 10 * 100 * 10 / 50 = 200.
    void knownRate_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("candidates");
        QTest::addColumn<int>("knownCards");
        QTest::addColumn<uint32_t>("draw");
        QTest::addColumn<bool>("knownTaken");
        // Draws below the threshold 200 take the known card; 200 and above pass over it.
        QTest::newRow("100/50: draw 0") << 10 << 100 << 50 << 0u << true;
        QTest::newRow("100/50: draw 199") << 10 << 100 << 50 << 199u << true;
        QTest::newRow("100/50: draw 200") << 10 << 100 << 50 << 200u << false;
        QTest::newRow("100/50: draw 999") << 10 << 100 << 50 << 999u << false;
        // With rate 0 a known card is never taken while an unknown one remains.
        QTest::newRow("rate 0: draw 0") << 0 << 100 << 50 << 0u << false;
        QTest::newRow("nothing known") << 0 << 100 << 0 << 999u << false;
        // When every card is known, the first card checked is taken whatever the draw or rate.
        QTest::newRow("all known: draw 999") << 10 << 10 << 10 << 999u << true;
        QTest::newRow("all known, rate 0") << 0 << 10 << 10 << 999u << true;
        QTest::newRow("one unknown left, rate 0") << 0 << 10 << 9 << 999u << false;
    }
    // The first value is the start card, the second the draw compared with the threshold.
    void knownRate()
    {
        QFETCH(int, rate);
        QFETCH(int, candidates);
        QFETCH(int, knownCards);
        QFETCH(uint32_t, draw);
        QFETCH(bool, knownTaken);
        // Cards from makeCards with 0xFFFF in their history are known under 4 of 6.
        const KnownRule rule{4, 6, rate};
        const CardStore st = makeCards(candidates, knownCards);
        const ActiveSet a = rebuilt(st, rule);
        QCOMPARE(a.known[SlotFlash], knownCards);
        RecentDraws recent = noRecentDraws();
        // Start on the last card, so that the walk meets card 0 (known) first.
        SequenceRandom random({uint32_t(candidates - 1), draw});
        const int x = nextCard(a.drill[DrillFlash], -1, SlotFlash, st, a, rule, recent, random, 7);
        if (knownTaken)
            QCOMPARE(x, 0);
        else
            QCOMPARE(x, knownCards); // the first card that is not known
    }

    // The first card of the walk is taken when everything else is known.
    void knownWalkReturnsToStart()
    {
        const KnownRule rule{4, 6, 0};
        const CardStore st = makeCards(4, 3);
        const ActiveSet a = rebuilt(st, rule);
        RecentDraws recent = noRecentDraws();
        // Seeding restarts the sequence, so each call below starts on card 2 again.
        SequenceRandom random({2, 999}); // first = card 2 (known), card 3 is the only unknown
        // The walk passes card 3, unknown, before it would come back to the start.
        QCOMPARE(nextCard(a.drill[DrillFlash], -1, SlotFlash, st, a, rule, recent, random, 0), 3);
        recent = noRecentDraws();
        recent[0] = 3; // card 3 asked just now: only the start remains
        // Card 3 is in the window, and cards 0 and 1 are known with rate 0, so the walk returns to
        // card 2 and takes it although it is known.
        QCOMPARE(nextCard(a.drill[DrillFlash], -1, SlotFlash, st, a, rule, recent, random, 0), 2);
    }

    // Both draws use the same seed, yet the second passes x as the current card and shares the
    // recent draws, so it must land elsewhere.
    void sameSecondDrawsDiffer()
    {
        const CardStore st = makeCards(10);
        const ActiveSet a = rebuilt(st);
        for (uint32_t second = 1000; second < 1100; ++second) {
            DefaultRandom random;
            RecentDraws recent = noRecentDraws();
            const int x = nextCard(a.drill[DrillFlash], -1, SlotFlash, st, a, KnownRule{}, recent, random, second);
            const int y = nextCard(a.drill[DrillFlash], x, SlotFlash, st, a, KnownRule{}, recent, random, second);
            QVERIFY(x >= 0 && y >= 0);
            QVERIFY2(x != y, qPrintable(QString::number(second)));
        }
        // The fixed generator gives the same start twice.
        SequenceRandom random({4});
        RecentDraws recent = noRecentDraws();
        const int x = nextCard(a.drill[DrillFlash], -1, SlotFlash, st, a, KnownRule{}, recent, random, 5);
        const int y = nextCard(a.drill[DrillFlash], x, SlotFlash, st, a, KnownRule{}, recent, random, 5);
        QCOMPARE(x, 5);
        QCOMPARE(y, 6);
    }

    void disablingLeavesNextDraw()
    {
        CardStore st = makeCards(3);
        ActiveSet a = rebuilt(st);
        RecentDraws recent = noRecentDraws();
        // Starting on card 0, the walk takes card 1.
        SequenceRandom random({0});
        const int current = nextCard(a.drill[DrillFlash], -1, SlotFlash, st, a, KnownRule{}, recent, random, 0);
        QCOMPARE(current, 1);
        // "Disable This Card" was checked: the card goes before the next draw.
        st.Cards[size_t(current)].OffBits |= uint8_t(1u << SlotFlash);
        a = rebuilt(st);
        recent = noRecentDraws();
        for (uint32_t second = 0; second < 50; ++second) {
            DefaultRandom r;
            // Fifty different seeds never return the disabled card, even with it passed as
            // current.
            const int x = nextCard(a.drill[DrillFlash], current, SlotFlash, st, a, KnownRule{}, recent, r, second);
            QVERIFY(x != current);
        }
        // The card is disabled only for side 1; it is still a candidate for side 2.
        QVERIFY(!isCandidate(st, 1, current, DrillFlash, 0));
        QVERIFY(isCandidate(st, 1, current, DrillFlash, 1));
    }

    // The off bits count only for the drill and side asked for; PopUp ignores them all (0xF3), and
    // conjugation also needs the verb attribute.
    void isCandidateRules_data()
    {
        QTest::addColumn<uint32_t>("lists");
        QTest::addColumn<int>("attr");
        QTest::addColumn<int>("off");
        QTest::addColumn<int>("drill");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("candidate");
        QTest::newRow("active flash card") << 0x1u << 0 << 0 << int(DrillFlash) << 0 << true;
        QTest::newRow("inactive list") << 0x2u << 0 << 0 << int(DrillFlash) << 0 << false;
        QTest::newRow("disabled for this side") << 0x1u << 0 << (1 << SlotFlash) << int(DrillFlash) << 0 << false;
        QTest::newRow("disabled for the other side") << 0x1u << 0 << (1 << SlotFlash) << int(DrillFlash) << 1 << true;
        QTest::newRow("UnScramble side 2 disabled") << 0x1u << 0 << (1 << (SlotUnScramble + 1)) << int(DrillUnScramble) << 1 << false;
        QTest::newRow("PopUp ignores other drills") << 0x1u << 0 << 0xF3 << int(DrillPopUp) << 0 << true;
        QTest::newRow("conjugation needs a verb") << 0x1u << 0 << 0 << int(DrillConj) << 0 << false;
        QTest::newRow("conjugation verb") << 0x1u << int(AttrVerb) << 0 << int(DrillConj) << 1 << true;
        QTest::newRow("conjugation verb disabled") << 0x1u << int(AttrVerb) << (1 << (SlotConj + 1)) << int(DrillConj) << 1 << false;
    }
    void isCandidateRules()
    {
        QFETCH(uint32_t, lists);
        QFETCH(int, attr);
        QFETCH(int, off);
        QFETCH(int, drill);
        QFETCH(int, side);
        QFETCH(bool, candidate);
        CardStore st;
        CardRecord c;
        c.ListBits = lists;
        c.AttrBits = uint8_t(attr);
        c.OffBits = uint8_t(off);
        st.Cards.push_back(c);
        QCOMPARE(isCandidate(st, 0x1, 0, drill, side), candidate);
        // Indices before the start or past the end of the one-card store are never candidates.
        QVERIFY(!isCandidate(st, 0x1, -1, drill, side));
        QVERIFY(!isCandidate(st, 0x1, 1, drill, side));
    }

    // An answer counts as correct with at most 2 hints and neither missed nor shown.
    void recordTryOutcome_data()
    {
        QTest::addColumn<int>("hints");
        QTest::addColumn<bool>("missed");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("correct");
        QTest::newRow("clean answer") << 0 << false << false << true;
        QTest::newRow("2 hints") << 2 << false << false << true;
        QTest::newRow("3 hints") << 3 << false << false << false;
        QTest::newRow("missed") << 0 << true << false << false;
        QTest::newRow("shown") << 0 << false << true << false;
    }
    // The history 0b10 moves up one bit and the new answer enters bit 0: 0b101 if correct, 0b100
    // if not. Counts for the slot go up, its hints, missed and shown flags are cleared, and other
    // slots keep their values.
    void recordTryOutcome()
    {
        QFETCH(int, hints);
        QFETCH(bool, missed);
        QFETCH(bool, shown);
        QFETCH(bool, correct);
        CardStore st = makeCards(2);
        st.Cards[1].History[SlotFlash] = 0b10;
        ActiveSet a = rebuilt(st);
        Counters n;
        n.questions[SlotFlash] = 4;
        n.correct[SlotFlash] = 3;
        n.hints[SlotFlash] = hints;
        n.missed[SlotFlash] = missed;
        n.shown[SlotFlash] = shown;
        n.hints[SlotFlash + 1] = 5; // another slot is left alone
        recordTry(st, a, n, 1, SlotFlash, KnownRule{});
        QCOMPARE(n.questions[SlotFlash], 5);
        QCOMPARE(n.correct[SlotFlash], correct ? 4 : 3);
        QCOMPARE(st.Cards[1].History[SlotFlash], correct ? 0b101u : 0b100u);
        QCOMPARE(st.Cards[0].History[SlotFlash], 0u);
        QCOMPARE(n.hints[SlotFlash], 0);
        QVERIFY(!n.missed[SlotFlash]);
        QVERIFY(!n.shown[SlotFlash]);
        QCOMPARE(n.hints[SlotFlash + 1], 5);
        QCOMPARE(n.questions[SlotFlash + 1], 0);
    }

    // With no card (-1) the counts still go up, here as correct since no hint or miss is set, but
    // no history changes.
    void recordTryWithoutCard()
    {
        CardStore st = makeCards(1);
        ActiveSet a = rebuilt(st);
        Counters n;
        recordTry(st, a, n, -1, SlotConj, KnownRule{});
        QCOMPARE(n.questions[SlotConj], 1);
        QCOMPARE(n.correct[SlotConj], 1);
        QCOMPARE(st.Cards[0].History[SlotConj], 0u);
    }

    // The known count follows each try instead of a rebuild, under a 2-of-2 rule.
    void recordTryKnownCounts()
    {
        const KnownRule rule{2, 2, 10};
        CardStore st = makeCards(2);
        st.Cards[0].History[SlotFlash] = 0b01; // one of the last two right: not known
        ActiveSet a = rebuilt(st, rule);
        QCOMPARE(a.known[SlotFlash], 0);
        Counters n;
        recordTry(st, a, n, 0, SlotFlash, rule); // 0b11: known now
        QCOMPARE(a.known[SlotFlash], 1);
        recordTry(st, a, n, 0, SlotFlash, rule); // 0b111: stays known
        QCOMPARE(a.known[SlotFlash], 1);
        n.missed[SlotFlash] = true;
        recordTry(st, a, n, 0, SlotFlash, rule); // 0b1110: out again
        QCOMPARE(st.Cards[0].History[SlotFlash], 0b1110u);
        QCOMPARE(a.known[SlotFlash], 0);
        // A count that is already 0 does not go below it.
        st.Cards[1].History[SlotFlash] = 0b11;
        n.shown[SlotFlash] = true;
        // 0b11 becomes 0b110, no longer known; the count would fall but stays at 0.
        recordTry(st, a, n, 1, SlotFlash, rule);
        QCOMPARE(a.known[SlotFlash], 0);
        QCOMPARE(n.questions[SlotFlash], 4);
        // Four tries: two correct, then one missed and one shown.
        QCOMPARE(n.correct[SlotFlash], 2);
    }

    // The history keeps 32 answers: the top bit shifts out and the missed answer enters as 0,
    // leaving 0.
    void historyOldestBitFallsOff()
    {
        CardStore st = makeCards(1);
        st.Cards[0].History[SlotPopUp] = 0x80000000u;
        ActiveSet a = rebuilt(st);
        Counters n;
        n.missed[SlotPopUp] = true;
        recordTry(st, a, n, 0, SlotPopUp, KnownRule{});
        QCOMPARE(st.Cards[0].History[SlotPopUp], 0u);
    }

    void puzzleCard_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<uint32_t>("start");
        QTest::addColumn<int>("expected");
        // Cards: 0 "sol"/"sun", 1 "casa"/"house", 2 "ventana"/"window" (used by a
        // puzzle already), 3 "perro"/"dog", 4 in no active list.
        QTest::newRow("next after the start") << 0 << 3 << 10 << 0u << 1;
        // From start 3 the walk wraps to card 0, sol, which has 3 letters.
        QTest::newRow("walk wraps around") << 0 << 3 << 10 << 3u << 0;
        // Sol is too short for 4, so casa comes next.
        QTest::newRow("too short skipped") << 0 << 4 << 10 << 3u << 1;
        // Ventana fits 6 to 10 but has the puzzle bit; every other side 1 text is shorter than 6.
        QTest::newRow("puzzle bit skipped") << 0 << 6 << 10 << 1u << -1;
        // Only perro has 5 letters, and it is the start, checked after all the others.
        QTest::newRow("start itself is checked last") << 0 << 5 << 5 << 3u << 3;
        QTest::newRow("nothing fits") << 0 << 8 << 20 << 2u << -1;
        // Dog is the only 3-letter side 2 text; window has the puzzle bit.
        QTest::newRow("side 2 lengths") << 1 << 3 << 3 << 0u << 3;
        QTest::newRow("side 2 start checked last") << 1 << 5 << 5 << 1u << 1;
    }
    void puzzleCard()
    {
        QFETCH(int, side);
        QFETCH(int, minLength);
        QFETCH(int, maxLength);
        QFETCH(uint32_t, start);
        QFETCH(int, expected);
        CardStore st;
        const char* texts[][2] = {{"sol", "sun"}, {"casa", "house"}, {"ventana", "window"}, {"perro", "dog"},
                                  {"ab", "cd"}};
        for (int i = 0; i < 5; ++i) {
            CardRecord c;
            c.CardNo = uint32_t(i + 1);
            c.ListBits = i < 4 ? 1 : 2;
            setField(c.Side1, texts[i][0]);
            setField(c.Side2, texts[i][1]);
            st.Cards.push_back(c);
        }
        // Marks card 2 as already used by a puzzle.
        st.Cards[2].WorkBits = 4;
        const ActiveSet a = rebuilt(st);
        QCOMPARE(a.all, (std::vector<int>{0, 1, 2, 3}));
        SequenceRandom random({start});
        // The draw seeds with the second given, 99, before walking.
        QCOMPARE(pickPuzzleCard(st, a, side, minLength, maxLength, random, 99), expected);
        QCOMPARE(random.lastSeed, 99u);
    }

    void puzzleCardOneOrNone()
    {
        CardStore st;
        CardRecord c;
        c.ListBits = 1;
        c.WorkBits = 4;
        setField(c.Side1, "muy largo de verdad");
        st.Cards.push_back(c);
        SequenceRandom random({0});
        ActiveSet a = rebuilt(st);
        // One active card: taken without looking at its length or puzzle bit.
        QCOMPARE(pickPuzzleCard(st, a, 0, 3, 5, random, 0), 0);
        st.Cards[0].ListBits = 2;
        a = rebuilt(st);
        // With no active card the result is -1.
        QCOMPARE(pickPuzzleCard(st, a, 0, 0, 100, random, 0), -1);
    }

    // reenableSlot clears only the Flash Cards side 1 off bit; resetKnown clears that slot's
    // history and counters and leaves side 2 alone.
    void reenableAndResetKnown()
    {
        CardStore st = makeCards(3);
        st.Cards[0].OffBits = uint8_t((1u << SlotFlash) | (1u << SlotConj));
        st.Cards[2].OffBits = uint8_t(1u << SlotFlash);
        st.Cards[1].History[SlotFlash] = 0xFF;
        st.Cards[1].History[SlotFlash + 1] = 0x0F;
        reenableSlot(st, SlotFlash);
        QCOMPARE(st.Cards[0].OffBits, uint8_t(1u << SlotConj));
        QCOMPARE(st.Cards[2].OffBits, uint8_t(0));
        QCOMPARE(rebuilt(st).drill[DrillFlash], iota(3));
        // Only card 1 has a history (0xFF, eight right), and it counts as known under the default
        // rule.
        QCOMPARE(rebuilt(st).known[SlotFlash], 1);

        Counters n;
        n.questions[SlotFlash] = 9;
        n.correct[SlotFlash] = 7;
        n.hints[SlotFlash] = 2;
        n.missed[SlotFlash] = true;
        n.shown[SlotFlash] = true;
        n.questions[SlotFlash + 1] = 4;
        resetKnown(st, n, SlotFlash);
        QCOMPARE(st.Cards[1].History[SlotFlash], 0u);
        QCOMPARE(st.Cards[1].History[SlotFlash + 1], 0x0Fu);
        QCOMPARE(n.questions[SlotFlash], 0);
        QCOMPARE(n.correct[SlotFlash], 0);
        QCOMPARE(n.hints[SlotFlash], 0);
        QVERIFY(!n.missed[SlotFlash]);
        QVERIFY(!n.shown[SlotFlash]);
        QCOMPARE(n.questions[SlotFlash + 1], 4);
        QCOMPARE(rebuilt(st).known[SlotFlash], 0);
    }
};

QL_CORE_TEST_MAIN(TestSelection)
#include "tst_selection.moc"
