// The tagged text export of a card store and its import.
#include "data/CardFile.h"
#include "platform/Random.h"

#include "support/TestMain.h"

#include <QTest>

#include <cstring>

using namespace ql;

namespace {

// Tests the tagged text form of a card store in both directions: cardTagLine, exportCardsText and
// importCardsText. The helpers build expected text in the same layout the exporter writes: 32
// list-name lines, then for each card an empty line, a tag line, side 1 and side 2. Successful
// imports are checked by exporting the store again and comparing bytes. Failing imports are
// checked for the reported line, a part of the message and an unchanged sentinel store. The
// message tests also check that control bytes in the input never reach the message text.
QByteArray qb(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
std::string_view view(const QByteArray& a) { return std::string_view(a.constData(), static_cast<size_t>(a.size())); }

// The 32 list-name lines of a store with the factory names.
QByteArray defaultNameLines()
{
    // Each line is 14 bytes, for example ">Unused - 01\r\n", so the tests cut whole lines with
    // mid(n * 14) and left(n * 14).
    QByteArray out;
    for (int i = 1; i <= 32; ++i)
        out += ">Unused - " + QByteArray::number(i).rightJustified(2, '0') + "\r\n";
    return out;
}

QByteArray cardLines(const QByteArray& tags, const QByteArray& side1, const QByteArray& side2)
{
    // The leading empty line separates cards from each other and from the list names, so each card
    // takes four lines.
    return "\r\n" + tags + "\r\n" + side1 + "\r\n" + side2 + "\r\n";
}

CardRecord makeCard(uint32_t no, std::string_view side1, std::string_view side2, uint32_t lists, uint8_t attrs = 0,
                    std::string_view clue = "")
{
    CardRecord c;
    c.CardNo = no;
    setField(c.Side1, side1);
    setField(c.Side2, side2);
    c.ListBits = lists;
    c.AttrBits = attrs;
    setField(c.Clue, clue);
    return c;
}

// A store that differs from every imported text, holding one card numbered 9 and a named list 1. A
// failed import must leave it as it is, and a successful one must replace it.
CardStore sentinelStore()
{
    CardStore s;
    s.Cards.push_back(makeCard(9, "perro", "dog", 1));
    s.LastCardNo = 9;
    setListName(s.ListNames[0], "Animals");
    return s;
}

} // namespace

// Qt Test runs each private slot as a test, and runs a slot's _data companion first to supply its
// rows.
class TestCardText : public QObject {
    Q_OBJECT
private slots:
    void tagLine_data();
    void tagLine();
    void exportSmallStore();
    void importExportRoundTrip();
    void importDetails();
    void importLfAndAnyTagOrder();
    void importManyCards_data();
    void importManyCards();
    void importErrors_data();
    void importErrors();
    void importTextEnds_data();
    void importTextEnds();
    void importMessagesShowInputSafely_data();
    void importMessagesShowInputSafely();
};

// Tags come out in a fixed order: attributes f, m, t, u, s, p, n, i, then the clue, then the
// lists. Bit k of ListBits is list k+1, written with two digits, so 0x300 (bits 8 and 9) gives
// "[g:09,10]". No lists gives "[g:00]".
void TestCardText::tagLine_data()
{
    QTest::addColumn<int>("attrs");
    QTest::addColumn<QByteArray>("clue");
    QTest::addColumn<uint>("lists");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("feminine singular, clue, lists 1 and 12")
        << int(AttrFeminine | AttrSingular) << QByteArray("b") << ((1u << 0) | (1u << 11)) << QByteArray("[f][s][c:b][g:01,12]");
    QTest::newRow("nothing") << 0 << QByteArray() << 0u << QByteArray("[g:00]");
    QTest::newRow("every attribute in bit order") << 0xFF << QByteArray() << 0u << QByteArray("[f][m][t][u][s][p][n][i][g:00]");
    QTest::newRow("verb") << int(AttrVerb) << QByteArray() << 1u << QByteArray("[i][g:01]");
    QTest::newRow("three-letter clue") << 0 << QByteArray("abc") << 0u << QByteArray("[c:abc][g:00]");
    QTest::newRow("lists 9 and 10") << 0 << QByteArray() << 0x300u << QByteArray("[g:09,10]");
    QTest::newRow("list 32") << 0 << QByteArray() << 0x80000000u << QByteArray("[g:32]");
    QByteArray all = "[g:01";
    for (int k = 2; k <= 32; ++k)
        all += "," + QByteArray::number(k).rightJustified(2, '0');
    QTest::newRow("every list") << 0 << QByteArray() << 0xFFFFFFFFu << all + "]";
}

void TestCardText::tagLine()
{
    QFETCH(int, attrs);
    QFETCH(QByteArray, clue);
    QFETCH(uint, lists);
    QFETCH(QByteArray, line);
    // Only attributes, clue and lists affect the tag line, so the card number and sides here are
    // placeholders.
    const CardRecord c = makeCard(1, "x", "y", lists, static_cast<uint8_t>(attrs), view(clue));
    QCOMPARE(qb(cardTagLine(c)), line);
}

void TestCardText::exportSmallStore()
{
    CardStore s;
    setListName(s.ListNames[0], "Nouns");
    setListName(s.ListNames[1], "");
    // 0x801 sets bits 0 and 11, which are lists 01 and 12, matching the first tagLine row.
    s.Cards.push_back(makeCard(5, "la ni\xF1" "a", "the girl", 0x801, AttrFeminine | AttrSingular, "b"));
    // Card 2 is exported after card 5, so export follows the store's order, and its text holds no
    // card numbers.
    s.Cards.push_back(makeCard(2, "\xBFqu\xE9?", "what?", 0));

    // An empty list name is still written as a line holding only ">".
    QByteArray expected = ">Nouns\r\n>\r\n";
    expected += defaultNameLines().mid(2 * 14); // lists 3-32 keep their factory names
    expected += "\r\n[f][s][c:b][g:01,12]\r\nla ni\xF1" "a\r\nthe girl\r\n";
    expected += "\r\n[g:00]\r\n\xBFqu\xE9?\r\nwhat?\r\n";
    QCOMPARE(qb(exportCardsText(s)), expected);

    CardStore empty;
    // A default store exports just the 32 factory names and no card lines.
    QCOMPARE(qb(exportCardsText(empty)), defaultNameLines());
}

void TestCardText::importExportRoundTrip()
{
    // The third name line replaces "Unused - 03", so the factory lines are resumed after skipping
    // 3 * 14 bytes.
    QByteArray text = ">Nouns\r\n>\r\n>A list named 15\r\n";
    text += defaultNameLines().mid(3 * 14);
    text += cardLines("[f][s][c:b][g:01,12]", "la ni\xF1" "a", "the girl");
    // A side of one space counts as not empty, and side 2 keeps its trailing spaces through the
    // round trip.
    text += cardLines("[g:00]", " ", "blank side 1");
    // A 35-character side is the longest accepted, and a two-character clue stays within the limit
    // of 3.
    text += cardLines("[m][t][u][p][n][i][c:x!][g:24,25,32]", QByteArray(35, 'z'), "\xE9t\xE9  ");

    CardStore s;
    ImportError err;
    QVERIFY2(importCardsText(view(text), s, err), err.message.c_str());
    QCOMPARE(s.cardCount(), 3);
    // Byte-for-byte equality means import keeps every name, tag and side exactly as written.
    QCOMPARE(qb(exportCardsText(s)), text);
}

void TestCardText::importDetails()
{
    const QByteArray text = defaultNameLines() + cardLines("[f][g:02]", "El ni\xF1o", "the boy") +
                            cardLines("[c:ab][g:01]", "la casa", "the house");
    // The sentinel's card 9 and list name must be gone after the import, while its languages and
    // dirty flag show what the import changes.
    CardStore s = sentinelStore();
    s.Side1Lang = Spanish;
    s.Side2Lang = English;
    s.CardsDirty = false;
    ImportError err;
    QVERIFY2(importCardsText(view(text), s, err), err.message.c_str());

    QCOMPARE(s.cardCount(), 2);
    // Imported cards are numbered from 1 in text order, and LastCardNo becomes the count, not the
    // sentinel's 9.
    QCOMPARE(s.LastCardNo, 2u);
    QVERIFY(s.CardsDirty);
    QCOMPARE(qb(listNameText(s.ListNames[0])), QByteArray("Unused - 01")); // replaced by the text's names
    QCOMPARE(s.Side1Lang, int32_t(Spanish)); // languages are the store's own
    QCOMPARE(s.Side2Lang, int32_t(English));

    const CardRecord& a = s.Cards[0];
    QCOMPARE(a.CardNo, 1u);
    QCOMPARE(a.TextMark, 0u);
    QCOMPARE(a.AttrBits, uint8_t(AttrFeminine));
    QCOMPARE(a.ListBits, 2u);
    QCOMPARE(qb(fieldText(a.Clue)), QByteArray());
    // Sort keys are not in the text, so these fixed expected values pin the keys the import
    // derives for each card.
    QCOMPARE(qb(fieldText(a.SortKey1)), QByteArray("YTZa&1001"));
    QCOMPARE(qb(fieldText(a.SortKey2)), QByteArray("Mal$1001"));

    const CardRecord& b = s.Cards[1];
    QCOMPARE(b.CardNo, 2u);
    QCOMPARE(qb(fieldText(b.Side1)), QByteArray("la casa"));
    QCOMPARE(qb(fieldText(b.Side2)), QByteArray("the house"));
    QCOMPARE(qb(fieldText(b.Clue)), QByteArray("ab"));
    QCOMPARE(b.ListBits, 1u);
    QCOMPARE(qb(fieldText(b.SortKey1)), QByteArray("NLeL$1002"));
    QCOMPARE(qb(fieldText(b.SortKey2)), QByteArray("SaheP$1002"));

    // A text with no cards empties the store.
    QVERIFY(importCardsText(view(defaultNameLines()), s, err));
    // An import without cards resets the counter to 0 as well, dropping the 2 from the import
    // above.
    QCOMPARE(s.cardCount(), 0);
    QCOMPARE(s.LastCardNo, 0u);
}

void TestCardText::importLfAndAnyTagOrder()
{
    QByteArray canonical = defaultNameLines() + cardLines("[f][s][c:b][g:01,12]", "uno", "one");
    QByteArray lf = canonical;
    lf.replace("\r\n", "\n");
    // Single-digit list numbers and any tag order are accepted, but the export below writes them
    // in the canonical form.
    lf.replace("[f][s][c:b][g:01,12]", "[g:12,1][c:b][s][f]");
    // Only the final "\n" is removed, so the text ends right after side 2.
    lf.chop(1); // the last line end is optional

    CardStore s;
    ImportError err;
    QVERIFY2(importCardsText(view(lf), s, err), err.message.c_str());
    QCOMPARE(qb(exportCardsText(s)), canonical);
}

void TestCardText::importManyCards_data()
{
    QTest::addColumn<int>("cards");
    QTest::addColumn<bool>("accepted");
    // 10000 cards is the largest count accepted.
    QTest::newRow("10000") << 10000 << true;
    QTest::newRow("10001") << 10001 << false;
}

void TestCardText::importManyCards()
{
    QFETCH(int, cards);
    QFETCH(bool, accepted);
    QByteArray text = defaultNameLines();
    for (int i = 0; i < cards; ++i)
        text += cardLines("[g:01]", "uno", "one");
    CardStore s = sentinelStore();
    ImportError err;
    QCOMPARE(importCardsText(view(text), s, err), accepted);
    if (accepted) {
        QCOMPARE(s.cardCount(), cards);
        // The last card's number equals the count, so numbering runs from 1 without gaps.
        QCOMPARE(s.Cards.back().CardNo, uint32_t(cards));
    } else {
        QCOMPARE(err.line, 32 + 4 * 10000 + 1);
        QVERIFY(err.message.find("10000") != std::string::npos);
        // A rejected text leaves the sentinel's single card in place.
        QCOMPARE(s.cardCount(), 1);
    }
}

void TestCardText::importErrors_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message"); // a part of the message

    const QByteArray names = defaultNameLines();
    const QByteArray good = cardLines("[g:01]", "uno", "one");

    QTest::newRow("empty text") << QByteArray() << 1 << "32 list names";
    QTest::newRow("31 names") << names.left(31 * 14) << 32 << "32 list names";
    QByteArray noMark = names;
    noMark.replace(">Unused - 05", "Unused - 05");
    QTest::newRow("name without >") << noMark << 5 << "list 5";
    QByteArray longName = names;
    longName.replace(">Unused - 03", ">Sixteen chars!!!");
    // ">Sixteen chars!!!" holds 16 characters after the mark, one past the 15 allowed.
    QTest::newRow("name of 16 characters") << longName << 3 << "longer than 15";
    QTest::newRow("no empty line before card") << names + "[g:01]\r\nuno\r\none\r\n" << 33 << "empty line";
    QTest::newRow("empty tag line") << names + cardLines("", "uno", "one") << 34 << "tag line";
    QTest::newRow("unknown tag") << names + cardLines("[q][g:01]", "uno", "one") << 34 << "Unknown tag [q]";
    QTest::newRow("unknown long tag") << names + cardLines("[x:1][g:01]", "uno", "one") << 34 << "Unknown tag [x:1]";
    QTest::newRow("no list tag") << names + cardLines("[f]", "uno", "one") << 34 << "no list tag";
    QTest::newRow("list 33") << names + cardLines("[g:33]", "uno", "one") << 34 << "\"33\"";
    // The rejected list number is quoted in the message. "0" and "001" fail, while "1" is accepted
    // in importLfAndAnyTagOrder.
    QTest::newRow("list 0") << names + cardLines("[g:0]", "uno", "one") << 34 << "\"0\"";
    QTest::newRow("00 with others") << names + cardLines("[g:00,01]", "uno", "one") << 34 << "\"00\"";
    QTest::newRow("list not a number") << names + cardLines("[g:1a]", "uno", "one") << 34 << "\"1a\"";
    QTest::newRow("three digits") << names + cardLines("[g:001]", "uno", "one") << 34 << "\"001\"";
    QTest::newRow("list twice") << names + cardLines("[g:01,1]", "uno", "one") << 34 << "twice";
    // An empty list part is rejected, and the message names "[g:00]", the form for a card on no
    // list.
    QTest::newRow("no list number") << names + cardLines("[g:]", "uno", "one") << 34 << "[g:00]";
    QTest::newRow("trailing comma") << names + cardLines("[g:01,]", "uno", "one") << 34 << "\"\"";
    QTest::newRow("clue of 4") << names + cardLines("[c:abcd][g:01]", "uno", "one") << 34 << "longer than 3";
    QTest::newRow("empty clue") << names + cardLines("[c:][g:01]", "uno", "one") << 34 << "empty";
    QTest::newRow("tag twice") << names + cardLines("[f][f][g:01]", "uno", "one") << 34 << "[f] appears twice";
    QTest::newRow("list tag twice") << names + cardLines("[g:01][g:02]", "uno", "one") << 34 << "appears twice";
    QTest::newRow("blank between tags") << names + cardLines("[f] [g:01]", "uno", "one") << 34 << "brackets";
    QTest::newRow("unclosed tag") << names + cardLines("[f][g:01", "uno", "one") << 34 << "closing";
    QTest::newRow("empty side 1") << names + cardLines("[g:01]", "", "one") << 35 << "Side 1";
    QTest::newRow("side 1 of 36") << names + cardLines("[g:01]", QByteArray(36, 'a'), "one") << 35 << "longer than 35";
    QTest::newRow("empty side 2") << names + cardLines("[g:01]", "uno", "") << 36 << "Side 2";
    QTest::newRow("side 2 of 36") << names + cardLines("[g:01]", "uno", QByteArray(36, 'a')) << 36 << "longer than 35";
    QTest::newRow("tab in side") << names + cardLines("[g:01]", "u\tno", "one") << 35 << "control character";
    // When the text ends early, the error names the line where the missing side would have been.
    QTest::newRow("ends before side 1") << names + "\r\n[g:01]\r\n" << 35 << "side 1";
    QTest::newRow("ends before side 2") << names + "\r\n[g:01]\r\nuno\r\n" << 36 << "side 2";
    QTest::newRow("fault in second card") << names + good + cardLines("[g:01]", "dos", "") << 40 << "Side 2";
    QTest::newRow("extra line after a card") << names + good + "extra\r\n" << 37 << "\"extra\"";
    // Two empty lines put an empty line (38) where the tag line belongs.
    QTest::newRow("two empty lines between cards") << names + good + "\r\n" + good << 38 << "tag line";
    // A line holding only spaces is rejected between cards, though importTextEnds accepts such
    // lines at the end of the text.
    QTest::newRow("blank line then a card") << names + good + "  " + good << 37 << "\"  \"";
    QByteArray crOnly = names + good;
    crOnly.replace("\r\n", "\r");
    QTest::newRow("bare CR line ends") << crOnly << 1 << "bare CR line ends; use LF or CR LF";
    QTest::newRow("bare CR line ends, final LF") << crOnly + "\n" << 1 << "bare CR line ends";
    const QByteArray crCards = names + QByteArray(good + good).replace("\r\n", "\r");
    QTest::newRow("bare CR line ends after the list names") << crCards << 33 << "bare CR line end";
    QTest::newRow("CR inside side 1") << names + cardLines("[g:01]", "u\rno", "one") << 35 << "bare CR";
    // "uno\r" followed by the card's "\r\n" gives CR CR LF, and the first CR is a bare CR inside
    // side 1.
    QTest::newRow("CR CR LF") << names + cardLines("[g:01]", "uno\r", "one") << 35 << "bare CR";
    QByteArray crName = names;
    crName.replace(">Unused - 07", ">Unused\r- 07");
    QTest::newRow("CR inside a list name") << crName << 7 << "bare CR";
}

void TestCardText::importErrors()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, message);
    CardStore s = sentinelStore();
    // The store is exported before the import so that any change made by a failed import shows up
    // as a byte difference.
    const QByteArray before = qb(exportCardsText(s));
    ImportError err;
    QVERIFY(!importCardsText(view(text), s, err));
    QCOMPARE(err.line, line);
    QVERIFY2(QString::fromStdString(err.message).contains(message), err.message.c_str());
    // The store is unchanged.
    QCOMPARE(qb(exportCardsText(s)), before);
    // Card numbers and the counter are not part of the export, so they are checked directly.
    QCOMPARE(s.LastCardNo, 9u);
    QCOMPARE(s.Cards[0].CardNo, 9u);
}

// The end of the text is forgiving: an export saved with blank lines after it,
// or without its last line end, reads as the export itself.
void TestCardText::importTextEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("canonical"); // what the import exports again

    const QByteArray names = defaultNameLines();
    const QByteArray one = names + cardLines("[g:01]", "uno", "one");
    const QByteArray two = one + cardLines("[i][g:02]", "hablar", "to speak");
    QTest::newRow("as exported") << two << two;
    // Lines that are empty or hold only spaces and tabs after the last card are ignored, whatever
    // their line ends.
    QTest::newRow("one empty line after the last card") << two + "\r\n" << two;
    QTest::newRow("three empty lines") << two + "\r\n\r\n\r\n" << two;
    QTest::newRow("LF line ends, empty lines") << QByteArray(two).replace("\r\n", "\n") + "\n\n" << two;
    QTest::newRow("blank lines of spaces and tabs") << two + "  \r\n\t\r\n \t" << two;
    // chopped(2) removes the final CR LF, and chopped(1) below keeps a lone CR, which is accepted
    // only at the very end.
    QTest::newRow("no line end after side 2") << two.chopped(2) << two;
    QTest::newRow("only a CR after side 2") << two.chopped(1) << two;
    QTest::newRow("stray CR at the very end") << two + "\r" << two;
    QTest::newRow("empty line, then no line end") << two + "\r\n " << two;
    // A text of list names alone, with or without trailing empty lines, imports as a store with no
    // cards.
    QTest::newRow("list names, then an empty line") << names + "\r\n" << names;
    QTest::newRow("list names without the last line end") << names.chopped(2) << names;
    QTest::newRow("list names, then empty lines") << names + "\n\r\n\n" << names;
}

void TestCardText::importTextEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, canonical);
    CardStore s = sentinelStore();
    ImportError err;
    QVERIFY2(importCardsText(view(text), s, err),
             (std::to_string(err.line) + ": " + err.message).c_str());
    QCOMPARE(qb(exportCardsText(s)), canonical);
}

// Text in messages is quoted with its control characters escaped and cut
// after 60 characters, whatever the line holds.
void TestCardText::importMessagesShowInputSafely_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("shown"); // a part of the message (code page 1252)

    const QByteArray names = defaultNameLines();
    // 5 MiB of 'x' is far longer than any limit, so each row shows that the message stays short
    // however long the offending text is.
    const QByteArray huge(5 * 1024 * 1024, 'x');
    const QByteArray x60(60, 'x');

    QByteArray title = names;
    title.replace(">Unused - 02", ">\x1b]0;owned\x07");
    QTest::newRow("window title in a list name") << title << 2 << QByteArray("\"\\x1b]0;owned\\x07\" holds a control");
    QByteArray huge1 = names;
    huge1.replace(">Unused - 04", ">" + huge);
    // The quoted text stops after 60 characters, and "..." follows outside the closing quote.
    QTest::newRow("huge list name") << huge1 << 4 << "\"" + x60 + "\"... is longer than 15";
    QByteArray noMark = names;
    noMark.replace(">Unused - 04", huge);
    QTest::newRow("huge line for a list name") << noMark << 4 << "found \"" + x60 + "\"....";
    QTest::newRow("clear screen in a tag") << names + cardLines("[\x1b[2J][g:01]", "uno", "one") << 34
                                           << QByteArray("Unknown tag [\\x1b[2J].");
    QTest::newRow("huge tag") << names + cardLines("[" + huge + "][g:01]", "uno", "one") << 34
                              << "Unknown tag [" + x60 + "...].";
    QTest::newRow("huge tag line") << names + cardLines(huge, "uno", "one") << 34 << "Tag line \"" + x60 + "\"... must";
    QTest::newRow("huge list number") << names + cardLines("[g:" + huge + "]", "uno", "one") << 34
                                      << "holds \"" + x60 + "\"..., which";
    QTest::newRow("bell in side 2") << names + cardLines("[g:01]", "uno", "o\x07ne") << 36
                                    << QByteArray("Side 2 \"o\\x07ne\" holds a control character.");
    QTest::newRow("escape in a clue") << names + cardLines("[c:\x1b][g:01]", "uno", "one") << 34
                                      << QByteArray("\"\\x1b\" holds a control");
    QTest::newRow("huge side 1") << names + cardLines("[g:01]", huge, "one") << 35
                                 << "Side 1 \"" + x60 + "\"... is longer than 35";
    QTest::newRow("huge line after a card") << names + cardLines("[g:01]", "uno", "one") + huge << 37
                                            << "found \"" + x60 + "\"....";
    QTest::newRow("accented letters stay") << names + cardLines("[g:01]", QByteArray(36, '\xE9'), "one") << 35
                                           << "\"" + QByteArray(36, '\xE9') + "\"";
    QTest::newRow("unassigned code is escaped") << names + cardLines("[g:01]", "\x9D" + QByteArray(35, 'a'), "one") << 35
                                                << QByteArray("\"\\u009daaa");
}

void TestCardText::importMessagesShowInputSafely()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QByteArray, shown);
    CardStore s;
    ImportError err;
    QVERIFY(!importCardsText(view(text), s, err));
    QCOMPARE(err.line, line);
    const QByteArray message = qb(err.message);
    QVERIFY2(message.contains(shown), message.left(300).constData());
    // Even a 5 MiB line yields a message under 200 bytes, because quoted input is cut at 60
    // characters.
    QVERIFY2(message.size() < 200, message.left(300).constData());
    // Every message byte must be printable: none below 0x20 and no 0x7F. Bytes from 0x80 up are
    // allowed so accented letters can appear.
    for (const char c : message)
        QVERIFY2(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F, message.constData());
}

QL_CORE_TEST_MAIN(TestCardText)
#include "tst_cardtext.moc"
