// Candidate lists of the drills and the Known List rule.
#include "drills/Selection.h"
#include "support/TestMain.h"

#include <QTest>

using namespace ql;

class TestSelection : public QObject {
    Q_OBJECT
private slots:
    void knownRule_data()
    {
        QTest::addColumn<uint32_t>("history");
        QTest::addColumn<int>("cor");
        QTest::addColumn<int>("tries");
        QTest::addColumn<bool>("known");
        // Newest answer in bit 0.
        QTest::newRow("1,1,0,1,1 with 4 of 5") << 0b11011u << 4 << 5 << true;
        QTest::newRow("1,0,1,0,1 with 4 of 5") << 0b10101u << 4 << 5 << false;
        QTest::newRow("old answers beyond Try do not count") << 0b111100000u << 3 << 5 << false;
        QTest::newRow("empty history") << 0u << 3 << 3 << false;
        QTest::newRow("all sixteen") << 0xFFFFu << 16 << 16 << true;
    }
    void knownRule()
    {
        QFETCH(uint32_t, history);
        QFETCH(int, cor);
        QFETCH(int, tries);
        QFETCH(bool, known);
        QCOMPARE(isKnown(history, KnownRule{cor, tries}), known);
    }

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
        rebuildActiveLists(st, 0x3, {0, 0, 1, 0}, KnownRule{4, 6}, a);
        QCOMPARE(a.all, (std::vector<int>{0, 1, 3, 4}));
        QCOMPARE(a.drill[DrillUnScramble], (std::vector<int>{0, 1, 3}));
        QCOMPARE(a.drill[DrillPopUp], (std::vector<int>{0, 1, 3, 4}));
        QCOMPARE(a.drill[DrillFlash], (std::vector<int>{0, 1, 4}));
        QCOMPARE(a.drill[DrillConj], (std::vector<int>{1, 3}));
        // Card 3 is known but disabled for the slot: only card 0 counts.
        QCOMPARE(a.known[SlotFlash + 1], 1);
        QCOMPARE(a.known[SlotFlash], 0);
    }
};

QL_CORE_TEST_MAIN(TestSelection)
#include "tst_selection.moc"
