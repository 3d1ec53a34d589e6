// Finding the translation of an infinitive among the verb cards, and the short
// texts of the Spanish verb models.
#include "conjugation/ModelChanges.h"
#include "data/CardFile.h"
#include "drills/VerbLookup.h"
#include "platform/Cp1252.h"
#include "support/TestMain.h"

#include <QTest>

#include <string>
#include <utility>
#include <vector>

using namespace ql;

namespace {

// This converts a UTF-8 literal to code page 1252 bytes, the form written into the card fields. If
// the text cannot be converted, the test run stops through qFatal.
std::string cp(const char* utf8)
{
    std::string out;
    if (!utf8ToCp1252(utf8, out))
        qFatal("not code page 1252: %s", utf8);
    return out;
}

// Card holds the two side texts of one test card and whether it is marked as a verb.
struct Card {
    const char* side1;
    const char* side2;
    bool verb;
};

// This builds a store with the given side languages, numbering the cards from LastCardNo upward.
// AttrBits is AttrVerb for verb cards and 0 for the others.
CardStore store(const std::vector<Card>& cards, int lang1 = Spanish, int lang2 = English)
{
    CardStore st;
    st.Side1Lang = lang1;
    st.Side2Lang = lang2;
    for (const Card& c : cards) {
        CardRecord r;
        r.CardNo = ++st.LastCardNo;
        setField(r.Side1, cp(c.side1));
        setField(r.Side2, cp(c.side2));
        r.AttrBits = c.verb ? AttrVerb : 0;
        st.Cards.push_back(r);
    }
    return st;
}

// Order matters here. The "to speak" card of "hablar" comes before the "to talk" one, which is why
// the first card wins. "comer" lacks the verb mark, so it is never found.
const std::vector<Card> kCards = {
    {"el libro", "the book", false},
    {"hablar", "to speak", true},
    {"ser, estar", "to be", true},
    {"correr;huir", "to run", true},
    {"comer", "to eat", false}, // not marked as a verb
    {"hablar", "to talk", true}, // a later card of the same verb
    {"tener que", "to have to", true},
};

} // namespace

class TestVerbLookup : public QObject {
    Q_OBJECT
private slots:
    // The rows show the matching rules. Card text splits into items at ',' or ';', with a leading
    // blank dropped, and a match must be a whole item with the same case. An empty text never
    // matches, while the whole text, separators included, does.
    void entries_data()
    {
        QTest::addColumn<QString>("cardText");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("holds");
        QTest::newRow("whole text") << "hablar" << "hablar" << true;
        QTest::newRow("first item") << "ser, estar" << "ser" << true;
        QTest::newRow("item after blank") << "ser, estar" << "estar" << true;
        QTest::newRow("item without blank") << "correr;huir" << "huir" << true;
        QTest::newRow("three items") << "a; b, c" << "c" << true;
        QTest::newRow("part of a word") << "hablar" << "habla" << false;
        QTest::newRow("item with its blank") << "ser, estar" << " estar" << false;
        QTest::newRow("case counts") << "Hablar" << "hablar" << false;
        QTest::newRow("empty text") << "hablar" << "" << false;
        QTest::newRow("whole text with list") << "ser, estar" << "ser, estar" << true;
    }
    void entries()
    {
        QFETCH(QString, cardText);
        QFETCH(QString, text);
        QFETCH(bool, holds);
        QCOMPARE(holdsVerbEntry(cardText.toStdString(), text.toStdString()), holds);
    }

    // Side 0 looks the text up among first sides and returns the second side; side 1 does the
    // reverse. Cards without the verb mark, unknown verbs and a search on the wrong side all give
    // kNoTranslationFound.
    void translations_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("translation");
        QTest::newRow("first card wins") << 0 << "hablar" << "to speak";
        QTest::newRow("list item") << 0 << "estar" << "to be";
        QTest::newRow("other side") << 1 << "to run" << "correr;huir";
        QTest::newRow("not a verb card") << 0 << "comer" << QString::fromLatin1(kNoTranslationFound.data());
        QTest::newRow("unknown verb") << 0 << "bailar" << QString::fromLatin1(kNoTranslationFound.data());
        QTest::newRow("wrong side") << 1 << "hablar" << QString::fromLatin1(kNoTranslationFound.data());
        QTest::newRow("verb with more words") << 0 << "tener que" << "to have to";
    }
    void translations()
    {
        QFETCH(int, side);
        QFETCH(QString, text);
        QFETCH(QString, translation);
        const CardStore st = store(kCards);
        QCOMPARE(QString::fromStdString(verbTranslationOrNone(st, side, text.toStdString())), translation);
    }

    // The exact text is pinned, including its two leading blanks.
    void noTranslationText() { QCOMPARE(std::string(kNoTranslationFound), std::string("  - No Translation Found -")); }

    // Matching compares code page bytes exactly, so the spelling without the accent finds nothing.
    void accentedVerb()
    {
        const CardStore st = store({{"oír", "to hear", true}});
        const auto found = findVerbTranslation(st, 0, cp("oír"));
        QVERIFY(found.has_value());
        QCOMPARE(*found, std::string("to hear"));
        QVERIFY(!findVerbTranslation(st, 0, "oir").has_value());
    }

    // `lang` chooses which side's text is searched. A language on neither side finds nothing. When
    // both sides share one language, the second side is searched too, so "to speak" is found for
    // Spanish.
    void byLanguage_data()
    {
        QTest::addColumn<int>("lang1");
        QTest::addColumn<int>("lang2");
        QTest::addColumn<int>("lang");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("side 1 language") << int(Spanish) << int(English) << int(Spanish) << "hablar" << true;
        QTest::newRow("side 2 language") << int(Spanish) << int(English) << int(English) << "to speak" << true;
        QTest::newRow("text of the other language") << int(Spanish) << int(English) << int(English) << "hablar"
                                                    << false;
        QTest::newRow("language not in the file") << int(Spanish) << int(English) << int(French) << "hablar"
                                                  << false;
        QTest::newRow("both sides one language") << int(Spanish) << int(Spanish) << int(Spanish) << "to speak"
                                                 << true;
    }
    void byLanguage()
    {
        QFETCH(int, lang1);
        QFETCH(int, lang2);
        QFETCH(int, lang);
        QFETCH(QString, text);
        QFETCH(bool, found);
        const CardStore st = store(kCards, lang1, lang2);
        QCOMPARE(findVerbTranslationByLang(st, lang, text.toStdString()).has_value(), found);
    }

    // An empty store gives the no-translation text rather than an empty result.
    void emptyStore()
    {
        const CardStore st;
        QCOMPARE(verbTranslationOrNone(st, 0, "hablar"), std::string(kNoTranslationFound));
    }

    // Each row gives a model and a tense index. An unchanged tense, a regular model, model 88 and
    // tense 9 all give an empty text.
    void modelChanges_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("tense");
        QTest::addColumn<QString>("text");
        QTest::newRow("pensar present") << 5 << 0 << "e>ie";
        QTest::newRow("pensar future") << 5 << 2 << "";
        QTest::newRow("model 9 shares 87") << 87 << 6 << QString::fromUtf8("i>í");
        QTest::newRow("decir preterite") << 28 << 3 << "dij-, e, o";
        QTest::newRow("decir impf subj") << 28 << 7 << "dij-, -i";
        QTest::newRow("every tense") << 56 << 8 << "o>u";
        QTest::newRow("imperfect of model 78") << 78 << 1 << "v>ve";
        QTest::newRow("regular model") << 1 << 0 << "";
        QTest::newRow("out of range model") << 88 << 0 << "";
        QTest::newRow("out of range tense") << 5 << 9 << "";
    }
    void modelChanges()
    {
        QFETCH(int, model);
        QFETCH(int, tense);
        QFETCH(QString, text);
        std::string expected;
        // The expected text is converted to code page 1252 first, so that rows holding characters
        // outside plain ASCII compare byte for byte with spanishModelChange.
        QVERIFY(utf8ToCp1252(text.toStdString(), expected));
        QCOMPARE(std::string(spanishModelChange(model, tense)), expected);
    }
};

QL_CORE_TEST_MAIN(TestVerbLookup)
#include "tst_verblookup.moc"
