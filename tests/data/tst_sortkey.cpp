// Alphabetical sort keys of card texts and the three orderings of the card table.
#include "data/CardFile.h"
#include "platform/Random.h"

#include "support/TestMain.h"

#include <QTest>

#include <cstring>

using namespace ql;

namespace {

// Hands out fixed values and remembers the bound it was asked for.
class FixedRandom final : public RandomSource {
public:
    explicit FixedRandom(uint32_t value) : value_(value) {}
    // The returned value ignores the bound. The bound and a draw count are recorded so tests can
    // check whether, and with what range, the key builder asked for randomness.
    uint32_t below(uint32_t bound) override
    {
        lastBound = bound;
        ++draws;
        return value_;
    }
    // Seeding has no effect, so the value stays fixed.
    void seed(uint32_t) override {}
    uint32_t lastBound = 0;
    int draws = 0;

private:
    uint32_t value_;
};

// Reads the key up to its first NUL, bounded by the array size, so a key with no terminator stops
// at the array end.
QByteArray keyText(const SortKey& k) { return QByteArray(k.data(), static_cast<qsizetype>(strnlen(k.data(), k.size()))); }
// Views the raw bytes, including any embedded NUL, so the builder itself decides where the text
// ends.
std::string_view view(const QByteArray& a) { return std::string_view(a.constData(), static_cast<size_t>(a.size())); }

// Builds a card with preset keys, so the sort tests do not depend on key building.
CardRecord keyedCard(uint32_t no, const char* key1, const char* key2)
{
    CardRecord c;
    c.CardNo = no;
    setField(c.SortKey1, key1);
    setField(c.SortKey2, key2);
    return c;
}

// Lists the card numbers in table order, for comparing orderings.
QList<uint> numbers(const std::vector<CardRecord>& cards)
{
    QList<uint> n;
    for (const CardRecord& c : cards)
        n << c.CardNo;
    return n;
}

} // namespace

class TestSortKey : public QObject {
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void unnumberedCardTakesRandomTail_data();
    void unnumberedCardTakesRandomTail();
    void collationOrder_data();
    void collationOrder();
    void rebuildAndAlphabetize();
    void orderings_data();
    void orderings();
};

void TestSortKey::keys_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QByteArray>("text"); // code page 1252
    QTest::addColumn<uint>("cardNo");
    QTest::addColumn<QByteArray>("key");

    // Worked examples.
    QTest::newRow("El ni\xC3\xB1o") << int(Spanish) << QByteArray("El ni\xF1o") << 1u << QByteArray("YTZa&1001");
    // The same text with a plain n gets $ before the tail instead of &. The separator is & when a
    // byte above 127 remains after the skipped leading marks, and $ otherwise.
    QTest::newRow("El nino") << int(Spanish) << QByteArray("El nino") << 1u << QByteArray("YTYa$1001");

    // Leading articles of each language.
    QTest::newRow("en a") << int(English) << QByteArray("a cat") << 1u << QByteArray("NLg$1001");
    QTest::newRow("en an") << int(English) << QByteArray("an apple") << 1u << QByteArray("LbbWP$1001");
    QTest::newRow("en to") << int(English) << QByteArray("to go") << 1u << QByteArray("Ra$1001");
    QTest::newRow("en the, capital") << int(English) << QByteArray("The End") << 1u << QByteArray("PYO$1001");
    // An article is dropped only when a blank follows it, so "ant" and a lone "a" keep their first
    // letter.
    QTest::newRow("en article needs its blank") << int(English) << QByteArray("ant") << 1u << QByteArray("LYg$1001");
    QTest::newRow("en article alone") << int(English) << QByteArray("a") << 1u << QByteArray("L$1001");
    QTest::newRow("fr s'") << int(French) << QByteArray("s'il") << 1u << QByteArray("TW$1001");
    QTest::newRow("fr l'") << int(French) << QByteArray("l'eau") << 1u << QByteArray("PLh$1001");
    QTest::newRow("fr la") << int(French) << QByteArray("la mer") << 1u << QByteArray("XPd$1001");
    QTest::newRow("fr le") << int(French) << QByteArray("Le chat") << 1u << QByteArray("NSLg$1001");
    QTest::newRow("fr se") << int(French) << QByteArray("se laver") << 1u << QByteArray("WLiPd$1001");
    QTest::newRow("fr un") << int(French) << QByteArray("un chien") << 1u << QByteArray("NSTPY$1001");
    QTest::newRow("fr les") << int(French) << QByteArray("les amis") << 1u << QByteArray("LXTe$1001");
    QTest::newRow("de der") << int(German) << QByteArray("der Hund") << 1u << QByteArray("ShYO$1001");
    QTest::newRow("de das") << int(German) << QByteArray("das Haus") << 1u << QByteArray("SLhe$1001");
    QTest::newRow("de die") << int(German) << QByteArray("die Frau") << 1u << QByteArray("QdLh$1001");
    QTest::newRow("it la") << int(Italian) << QByteArray("la casa") << 1u << QByteArray("NLeL$1001");
    QTest::newRow("it il") << int(Italian) << QByteArray("il libro") << 1u << QByteArray("WTMda$1001");
    QTest::newRow("it l'") << int(Italian) << QByteArray("l'acqua") << 1u << QByteArray("LNchL$1001");
    QTest::newRow("es la") << int(Spanish) << QByteArray("la casa") << 1u << QByteArray("NLeL$1001");
    QTest::newRow("es el") << int(Spanish) << QByteArray("el perro") << 1u << QByteArray("bPdda$1001");
    QTest::newRow("es un") << int(Spanish) << QByteArray("un gato") << 1u << QByteArray("RLga$1001");
    QTest::newRow("es las") << int(Spanish) << QByteArray("las casas") << 1u << QByteArray("NLeLe$1001");
    QTest::newRow("es los") << int(Spanish) << QByteArray("LOS gatos") << 1u << QByteArray("RLgae$1001");
    QTest::newRow("es una") << int(Spanish) << QByteArray("una casa") << 1u << QByteArray("NLeL$1001");
    // Only one leading article is removed, so the second "la" stays in the key.
    QTest::newRow("es only one article") << int(Spanish) << QByteArray("la la") << 1u << QByteArray("WL$1001");
    // Articles are looked up in the card's own language only. Spanish does not treat l' as one,
    // and a language number outside the known ones removes nothing.
    QTest::newRow("other language's article kept") << int(English) << QByteArray("la casa") << 1u << QByteArray("WLANLeL$1001");
    QTest::newRow("es l' is no article") << int(Spanish) << QByteArray("l'eau") << 1u << QByteArray("WPLh$1001");
    QTest::newRow("invalid language, no article") << 9 << QByteArray("the end") << 1u << QByteArray("gSPAPYO$1001");

    // Collation classes.
    QTest::newRow("blank and digits") << int(English) << QByteArray("0 189") << 1u << QByteArray("BACJK$1001");
    // Hyphens and apostrophes vanish while the blank stays in the key.
    QTest::newRow("hyphen, apostrophe dropped") << int(English) << QByteArray("it's a-b") << 1u << QByteArray("TgeALM$1001");
    QTest::newRow("other ASCII is #") << int(English) << QByteArray("x!y?(z)") << 1u << QByteArray("k#l##m#$1001");
    // Accents and letter case collapse to the base letter, so this row and the next build the same
    // key.
    QTest::newRow("accented vowels") << int(French) << QByteArray("\xE0\xE9\xEE\xF4\xFC\xFD\xFF") << 1u << QByteArray("LPTahll&1001");
    QTest::newRow("accented capitals") << int(French) << QByteArray("\xC0\xC9\xCE\xD4\xDC\xDD\x9F") << 1u << QByteArray("LPTahll&1001");
    QTest::newRow("c cedilla") << int(French) << QByteArray("gar\xE7on") << 1u << QByteArray("RLdNaY&1001");
    QTest::newRow("n tilde both cases") << int(Spanish) << QByteArray("\xD1" "and\xFA") << 1u << QByteArray("ZLYOh&1001");
    QTest::newRow("sharp s") << int(German) << QByteArray("Stra\xDF" "e") << 1u << QByteArray("egdLfP&1001");
    // Letters with no place in the collation are dropped, yet they still turn the separator into
    // &.
    QTest::newRow("letters without a place dropped") << int(English) << QByteArray("\xC6\xE6\xD0\xF0\xD7\xF7\xD8\xF8\xDE\xFE") << 1u << QByteArray("&1001");
    QTest::newRow("codes 128-191 dropped") << int(English) << QByteArray("a\x80\xA9\xBF" "b") << 1u << QByteArray("LM&1001");
    QTest::newRow("control characters dropped") << int(English) << QByteArray("a\tb\x7F") << 1u << QByteArray("LM$1001");
    // The byte array holds five bytes; the builder stops at the embedded NUL.
    QTest::newRow("stops at NUL") << int(English) << QByteArray("ab\0cd", 5) << 1u << QByteArray("LM$1001");
    QTest::newRow("empty text") << int(Spanish) << QByteArray("") << 1u << QByteArray("$1001");

    // Leading punctuation.
    QTest::newRow("inverted question") << int(Spanish) << QByteArray("\xBFqu\xE9 tal?") << 1u << QByteArray("chPAgLW#&1001");
    // The leading inverted mark is skipped and does not count as high, so the separator is $,
    // while the closing ! becomes #.
    QTest::newRow("skipped mark does not count as high") << int(Spanish) << QByteArray("\xA1Hola!") << 1u << QByteArray("SaWL#$1001");
    QTest::newRow("dots") << int(English) << QByteArray("...y") << 1u << QByteArray("l$1001");
    QTest::newRow("marks, then article") << int(Spanish) << QByteArray("\xBF\xA1.el gato") << 1u << QByteArray("RLga$1001");
    // Marks are skipped only at the start; later ones become #.
    QTest::newRow("only leading marks skipped") << int(English) << QByteArray("a.b") << 1u << QByteArray("L#M$1001");
    QTest::newRow("only marks") << int(English) << QByteArray("...") << 1u << QByteArray("$1001");

    // Length limit of 35 characters.
    QTest::newRow("35 letters: no terminator, no tail") << int(English) << QByteArray(35, 'a') << 1u << QByteArray(35, 'L');
    QTest::newRow("longer text cut to 35") << int(English) << QByteArray(40, 'b') << 1u << QByteArray(35, 'M');
    QTest::newRow("34 letters: terminator only") << int(English) << QByteArray(34, 'a') << 1u << QByteArray(34, 'L') + "$";
    // 33 letters plus $ leave one slot, so only the first hex digit of 1001 fits.
    QTest::newRow("33 letters: one hex digit") << int(English) << QByteArray(33, 'a') << 1u << QByteArray(33, 'L') + "$1";
    QTest::newRow("30 letters: whole tail") << int(English) << QByteArray(30, 'a') << 1u << QByteArray(30, 'L') + "$1001";
    // The 35-character cut applies to the source text. Here the text is exactly 35 characters, and
    // dropping its 17 hyphens leaves 18 letters with room for the whole tail.
    QTest::newRow("dropped characters leave room") << int(English) << QByteArray("a-") .repeated(17) + "a" << 1u << QByteArray(18, 'L') + "$1001";
    // The cut counts the article too. "the " plus 31 letters fill the first 35 characters, leaving
    // 31 letters, $ and three tail digits.
    QTest::newRow("article counts in the 35") << int(English) << QByteArray("the ") + QByteArray(33, 'a') << 1u << QByteArray(31, 'L') + "$100";

    // Tail: hex of the card number + 4096, lower case, at most 4 digits.
    QTest::newRow("card 255") << int(English) << QByteArray("x") << 255u << QByteArray("k$10ff");
    QTest::newRow("card 2748") << int(English) << QByteArray("x") << 2748u << QByteArray("k$1abc");
    // 61439 + 4096 = 65535, the largest four-digit hex value.
    QTest::newRow("card 61439") << int(English) << QByteArray("x") << 61439u << QByteArray("k$ffff");
    // 61440 + 4096 = 65536 = 10000 hex; only its first four digits, 1000, are kept.
    QTest::newRow("card 61440 cut") << int(English) << QByteArray("x") << 61440u << QByteArray("k$1000");
    // 0x12345678 + 0x1000 = 0x12346678, cut to its first four digits.
    QTest::newRow("large card cut") << int(English) << QByteArray("x") << 0x12345678u << QByteArray("k$1234");
}

void TestSortKey::keys()
{
    QFETCH(int, lang);
    QFETCH(QByteArray, text);
    QFETCH(uint, cardNo);
    QFETCH(QByteArray, key);
    FixedRandom random(0);
    const SortKey k = buildSortKey(lang, view(text), cardNo, random);
    QCOMPARE(keyText(k), key);
    // A numbered card never asks for a random draw.
    QCOMPARE(random.draws, 0);
    // The last byte of the key array is always NUL, and everything after the key text is
    // zero-filled.
    QCOMPARE(k[35], '\0');
    QVERIFY(std::all_of(k.begin() + key.size(), k.end(), [](char c) { return c == '\0'; }));
}

void TestSortKey::unnumberedCardTakesRandomTail_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QByteArray>("key");
    // Card number 0 takes a random value below 61439 and adds 4096. A value of 0 gives 1000 and
    // 61438 gives fffe, so the tail always has four digits.
    QTest::newRow("lowest") << 0u << QByteArray("NLeL$1000");
    QTest::newRow("highest") << 61438u << QByteArray("NLeL$fffe");
    // 0x2345 + 0x1000 = 0x3345.
    QTest::newRow("middle") << 0x2345u << QByteArray("NLeL$3345");
}

void TestSortKey::unnumberedCardTakesRandomTail()
{
    QFETCH(uint, value);
    QFETCH(QByteArray, key);
    FixedRandom random(value);
    QCOMPARE(keyText(buildSortKey(Spanish, "la casa", 0, random)), key);
    // Exactly one draw is made per key of an unnumbered card.
    QCOMPARE(random.draws, 1);
    QCOMPARE(random.lastBound, 61439u); // 0..61438
}

void TestSortKey::collationOrder_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("blank before digits") << int(German) << QByteArray("a b") << QByteArray("a0");
    QTest::newRow("digits before letters") << int(English) << QByteArray("9") << QByteArray("a");
    // Ñ and ß sit between their neighbouring plain letters rather than being folded into n or s.
    QTest::newRow("n before \xC3\xB1") << int(Spanish) << QByteArray("nz") << QByteArray("\xF1" "a");
    QTest::newRow("\xC3\xB1 before o") << int(Spanish) << QByteArray("\xF1z") << QByteArray("oa");
    QTest::newRow("s before \xC3\x9F") << int(German) << QByteArray("sz") << QByteArray("\xDF" "a");
    QTest::newRow("\xC3\x9F before t") << int(German) << QByteArray("\xDFz") << QByteArray("ta");
    QTest::newRow("case ignored") << int(English) << QByteArray("Apple") << QByteArray("apricot");
    QTest::newRow("accent ignored") << int(French) << QByteArray("\xE9t\xE9") << QByteArray("etf");
    // The Spanish articles are ignored, so zorra sorts before zorro whatever article comes first.
    QTest::newRow("article ignored") << int(Spanish) << QByteArray("la zorra") << QByteArray("el zorro");
    // A key that is a prefix of another sorts first, because its $ separator sorts below any
    // letter.
    QTest::newRow("shorter first") << int(English) << QByteArray("ab") << QByteArray("abc");
}

void TestSortKey::collationOrder()
{
    QFETCH(int, lang);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    FixedRandom random(0);
    const SortKey a = buildSortKey(lang, view(before), 1, random);
    const SortKey b = buildSortKey(lang, view(after), 1, random);
    // Keys compare as plain C strings, so the alphabet order must come from the key bytes alone.
    QVERIFY2(std::strcmp(a.data(), b.data()) < 0, qPrintable(keyText(a) + " vs " + keyText(b)));
}

void TestSortKey::rebuildAndAlphabetize()
{
    CardStore s;
    s.Side1Lang = Spanish;
    s.Side2Lang = English;
    const char* words[][2] = {
        {"zapato", "shoe"}, {"\xF1u", "gnu"}, {"\xBFQu\xE9?", "What?"}, {"el \xE1rbol", "the tree"},
        {"ola", "wave"}, {"nube", "cloud"}, {"la ola", "the wave"},
    };
    uint32_t no = 1;
    for (const auto& w : words) {
        CardRecord c;
        c.CardNo = no++;
        setField(c.Side1, w[0]);
        setField(c.Side2, w[1]);
        s.Cards.push_back(c);
    }
    // The last card gets number 0, so both of its keys draw 0x10 for the tail 1010, and
    // random.draws reaches 2.
    s.Cards.back().CardNo = 0; // not yet numbered: random tail
    FixedRandom random(0x10);
    rebuildSortKeys(s, random);
    QCOMPARE(random.draws, 2);
    // Card 2 (ñu) gets & from its high byte and the tail 1002.
    QCOMPARE(QByteArray(s.Cards[1].SortKey1), QByteArray("Zh&1002"));
    // The English side 2 "the tree" loses its article, and the tail is 1004 from card 4.
    QCOMPARE(QByteArray(s.Cards[3].SortKey2), QByteArray("gdPP$1004"));
    QCOMPARE(QByteArray(s.Cards[6].SortKey1), QByteArray("aWL$1010"));

    sortBySide1(s.Cards);
    // By side 1 the order is el árbol, nube, ñu, ola, la ola, ¿Qué?, zapato. Ola and la ola share
    // the same text key, so their tails 1005 and 1010 decide.
    QCOMPARE(numbers(s.Cards), (QList<uint>{4, 6, 2, 5, 0, 3, 1}));
    sortBySide2(s.Cards);
    QCOMPARE(numbers(s.Cards), (QList<uint>{6, 2, 1, 4, 5, 0, 3}));
    sortByCardNo(s.Cards);
    QCOMPARE(numbers(s.Cards), (QList<uint>{0, 1, 2, 3, 4, 5, 6}));
}

void TestSortKey::orderings_data()
{
    QTest::addColumn<int>("ordering"); // 1 side 1, 2 side 2, 0 card number
    QTest::addColumn<QList<uint>>("order");
    QTest::newRow("by side 1") << 1 << QList<uint>{5, 3, 1, 4, 7, 6, 2};
    QTest::newRow("by side 2") << 2 << QList<uint>{6, 3, 1, 2, 4, 7, 5};
    QTest::newRow("by card number") << 0 << QList<uint>{1, 2, 3, 4, 5, 6, 7};
}

void TestSortKey::orderings()
{
    QFETCH(int, ordering);
    QFETCH(QList<uint>, order);
    // The expected orders need ties to keep their input order: 3 stays before 1, and 4 before 7,
    // when their keys are equal.
    std::vector<CardRecord> cards = {
        keyedCard(4, "M$1004", "Y$1004"),
        keyedCard(2, "\xE9", "Y"),          // bytes sort unsigned: above any ASCII
        keyedCard(3, "L$1003", "L"),
        keyedCard(7, "M$1004", "Z"),        // ties with 4 on side 1
        keyedCard(5, "", "\xF1"),           // empty key first
        keyedCard(1, "L$1003", "L"),        // full tie with 3: stays after it
        keyedCard(6, "z", ""),
    };
    // Any value other than 1 or 2 sorts by card number.
    switch (ordering) {
    case 1: sortBySide1(cards); break;
    case 2: sortBySide2(cards); break;
    default: sortByCardNo(cards); break;
    }
    QCOMPARE(numbers(cards), order);
}

QL_CORE_TEST_MAIN(TestSortKey)
#include "tst_sortkey.moc"
