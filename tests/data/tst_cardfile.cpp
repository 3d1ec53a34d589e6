// Card file reading and writing, list names, base names and data paths.
#include "data/CardFile.h"

#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sys/resource.h>

using namespace ql;
namespace fs = std::filesystem;

namespace {

// Builds an in-memory card whose sort keys are always "KEY1" and "KEY2", so tests vary only the
// texts, lists and attributes; the default lists value 1 sets bit 0, which the private-list rows
// treat as list 1.
CardRecord makeCard(uint32_t no, std::string_view side1, std::string_view side2, uint32_t lists = 1,
                    uint8_t attrs = 0, std::string_view clue = "")
{
    CardRecord c;
    c.CardNo = no;
    setField(c.Side1, side1);
    setField(c.Side2, side2);
    setField(c.SortKey1, "KEY1");
    setField(c.SortKey2, "KEY2");
    c.ListBits = lists;
    c.AttrBits = attrs;
    setField(c.Clue, clue);
    return c;
}

// A header as a card file stores it.
std::string rawHeader(int32_t side1Lang, int32_t side2Lang, uint32_t lastCardNo)
{
    // Starts from kCardHeaderSize zero bytes, so everything not written below stays zero. The 32
    // default names fill the first 512 bytes at 16 bytes each. The languages go at 512 and 516 and
    // the last card number at 520, all in host byte order. The "539 bytes" damage message shows
    // the header is 540 bytes, so bytes 524 to 539 stay zero.
    std::string h(kCardHeaderSize, '\0');
    const ListNameTable names = defaultListNames();
    std::memcpy(h.data(), names.data(), sizeof names);
    std::memcpy(h.data() + 512, &side1Lang, 4);
    std::memcpy(h.data() + 516, &side2Lang, 4);
    std::memcpy(h.data() + 520, &lastCardNo, 4);
    return h;
}

// A record as a card file stores it: texts scrambled with key CardNo and the
// mark set, or (an older file) with key 0 and no mark.
std::string rawRecord(CardStored rec, bool marked = true)
{
    // rec arrives by value, so the caller's card keeps its plain texts; a CardRecord passed here
    // is cut down to its CardStored part, the part a file holds.
    rec.TextMark = marked ? kTextMark : 0;
    // Only the two sides are scrambled; the clue, sort keys and bit fields are copied as they are,
    // which fileLayout relies on when it reads the clue directly.
    scrambleText(rec.Side1, marked ? rec.CardNo : 0);
    scrambleText(rec.Side2, marked ? rec.CardNo : 0);
    // The struct's bytes are the record's bytes in the file, so CardStored's layout must match the
    // file layout exactly.
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

// Builds a valid file of count cards numbered 1 to count, with the header's last number equal to
// count, so every number is in range.
std::string rawFile(int count)
{
    std::string f = rawHeader(Spanish, English, static_cast<uint32_t>(count));
    f.reserve(f.size() + static_cast<size_t>(count) * kCardRecordSize);
    for (int i = 1; i <= count; ++i)
        f += rawRecord(makeCard(static_cast<uint32_t>(i), "uno", "one"));
    return f;
}

// Reads every byte in binary mode; a file that cannot be opened yields an empty string, not an
// error.
std::string fileBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Truncates first, so the file holds exactly bytes even if it was longer before.
void putFile(const fs::path& p, std::string_view bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

fs::path dirPath(const QTemporaryDir& d) { return fs::path(d.path().toStdString()); }

// Latin-1 maps each byte to one character, so accented bytes such as \xF1 compare as single
// characters and failures print readably.
QString q(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

// Counts what a directory holds; tests use it to show that a write left no extra file beside its
// target.
int entriesIn(const fs::path& dir)
{
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
        ++n;
    return n;
}

// A store that every failed read must leave exactly as it was.
CardStore sentinelStore()
{
    // Each value here differs from what the damaged or missing files would supply: other
    // languages, a named list, a card and the dirty flag set. Any field that a failed read touched
    // therefore shows up in compareToSentinel.
    CardStore s;
    s.Cards.push_back(makeCard(9, "perro", "dog"));
    s.Side1Lang = French;
    s.Side2Lang = German;
    s.LastCardNo = 9;
    setListName(s.ListNames[0], "Animals");
    s.CardsDirty = true;
    return s;
}

// Checks every field sentinelStore set, including CardsDirty, which a successful read clears.
void compareToSentinel(const CardStore& s)
{
    QCOMPARE(s.cardCount(), 1);
    QCOMPARE(q(fieldText(s.Cards[0].Side1)), QString("perro"));
    QCOMPARE(s.Side1Lang, int32_t(French));
    QCOMPARE(s.Side2Lang, int32_t(German));
    QCOMPARE(s.LastCardNo, 9u);
    QCOMPARE(q(listNameText(s.ListNames[0])), QString("Animals"));
    QVERIFY(s.CardsDirty);
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data supplies the rows for the slot of
// the same name.
class TestCardFile : public QObject {
    Q_OBJECT
private slots:
    void listNames();
    void scrambling_data();
    void scrambling();
    void roundTrip();
    void fileLayout();
    void missingFile();
    void directoryCannotOpen();
    void damagedFiles_data();
    void damagedFiles();
    void acceptedOddities();
    void largeFileRefused();
    void headerAlone();
    void truncatedLastRecord();
    void olderFileWithoutMark();
    void blanksAndEmptySides();
    void fieldsForcedAndCleared();
    void headerLanguages_data();
    void headerLanguages();
    void privateLists_data();
    void privateLists();
    void maximumCards_data();
    void maximumCards();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void writeFailsWhenFileTooLarge();
    void baseNames_data();
    void baseNames();
    void dataPaths_data();
    void dataPaths();
};

// Default names are numbered from 1, so names[31] is "Unused - 32". setListName keeps at most 15
// characters and puts a NUL in byte 15.
void TestCardFile::listNames()
{
    const ListNameTable names = defaultListNames();
    QCOMPARE(q(listNameText(names[0])), QString("Unused - 01"));
    QCOMPARE(q(listNameText(names[9])), QString("Unused - 10"));
    QCOMPARE(q(listNameText(names[31])), QString("Unused - 32"));
    ListName n = names[0];
    setListName(n, "A very long list name");
    QCOMPARE(q(listNameText(n)), QString("A very long lis")); // 15 characters
    QCOMPARE(n[15], '\0');
    setListName(n, "Verbs");
    QCOMPARE(q(listNameText(n)), QString("Verbs"));
    // After the 15-character name, writing "Verbs" must zero bytes 5 onward, so no tail of the
    // longer name survives.
    QVERIFY(std::all_of(n.begin() + 5, n.end(), [](char c) { return c == '\0'; }));
}

// The table index is (i + key) % kTextField, so key 36 picks the same entries as key 0. The
// largest key checks that the addition does not wrap in 32 bits before the remainder is taken.
void TestCardFile::scrambling_data()
{
    QTest::addColumn<uint>("key");
    QTest::newRow("0") << 0u;
    QTest::newRow("1") << 1u;
    QTest::newRow("35") << 35u;
    QTest::newRow("36 wraps to 0") << 36u;
    QTest::newRow("largest") << 0xFFFFFFFFu;
}

// Every byte gets a distinct value, and byte 5 is a NUL in the middle. Scrambling must therefore
// change bytes after a NUL as well, not stop at the end of the text.
void TestCardFile::scrambling()
{
    QFETCH(uint, key);
    char field[kTextField];
    for (int i = 0; i < kTextField; ++i)
        field[i] = static_cast<char>(i * 7 + 200); // bytes after a NUL count too
    field[5] = '\0';
    char original[kTextField];
    std::memcpy(original, field, kTextField);

    scrambleText(field, key);
    for (int i = 0; i < kTextField; ++i)
        QCOMPARE(uint8_t(field[i]), uint8_t(uint8_t(original[i]) + ScrambleTable[(uint64_t(i) + key) % kTextField]));
    unscrambleText(field, key);
    // Unscrambling with the same key must restore every byte, the ones after the NUL included.
    QCOMPARE(std::memcmp(field, original, kTextField), 0);
}

// Writes a store with accented texts, full-length sides and list bits at both ends, then reads it
// back and checks that nothing changed.
void TestCardFile::roundTrip()
{
    QTemporaryDir dir;
    const fs::path file = dirPath(dir) / "Spain.qlc";

    CardStore out;
    out.Side1Lang = French;
    out.Side2Lang = German;
    out.LastCardNo = 57;
    setListName(out.ListNames[0], "Nouns");
    setListName(out.ListNames[31], "Mine");
    // The literals are split after \xF1 and \xE4 so the hex escape does not swallow the following
    // letter. List bits 0x801 put this card in lists 1 and 12.
    out.Cards.push_back(makeCard(3, "la ni\xF1" "a", "das M\xE4" "dchen", 0x00000801, AttrFeminine | AttrSingular, "b"));
    out.Cards.push_back(makeCard(57, "\xBF" "qu\xE9" " tal?", "wie geht's?", 0x80000001));
    // Thirty-five characters is the longest side text, one byte short of the field.
    out.Cards.push_back(makeCard(12, std::string(35, 'x'), "y", 0x00FFFFFF, AttrVerb, "abc"));
    out.CardsDirty = true;

    // A successful write clears CardsDirty and stamps the scramble mark on the cards in memory.
    QVERIFY(writeCardFile(file, out));
    QVERIFY(!out.CardsDirty);
    for (const CardRecord& c : out.Cards)
        QCOMPARE(c.TextMark, kTextMark); // set in memory as well

    const std::string bytes = fileBytes(file);
    // The file holds exactly one header and three records. The plain side texts cannot be found in
    // it, which shows the sides are scrambled.
    QCOMPARE(bytes.size(), size_t(kCardHeaderSize + 3 * kCardRecordSize));
    QVERIFY(bytes.find("dchen") == std::string::npos && bytes.find("wie geht") == std::string::npos);
    QCOMPARE(entriesIn(dirPath(dir)), 1); // no temporary file left behind

    CardStore in;
    in.CardsDirty = true;
    // Reading as administrator keeps list 32 on card 57 (bit 31 in 0x80000001), so the cards
    // compare equal. The Spanish default is unused because both file languages are kept.
    const CardReadResult r = readCardFile(file, in, {Spanish, true});
    QCOMPARE(r.status, CardReadStatus::Ok);
    QVERIFY(!r.reachedMax);
    QVERIFY(!in.CardsDirty);
    QCOMPARE(in.Side1Lang, int32_t(French));
    QCOMPARE(in.Side2Lang, int32_t(German));
    QCOMPARE(in.LastCardNo, 57u);
    QVERIFY(in.ListNames == out.ListNames);
    QCOMPARE(in.cardCount(), 3);
    // Only the CardStored part is compared; CardRecord's further in-memory fields are not stored
    // in the file.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(std::memcmp(static_cast<const CardStored*>(&in.Cards[i]), static_cast<const CardStored*>(&out.Cards[i]),
                             sizeof(CardStored)), 0);

    // Writing what was read gives the same bytes again.
    QCOMPARE(encodeCardFile(in), bytes);
}

// Encodes a store without touching the disk and checks each byte offset a file uses: names,
// languages, last number, zero padding, then the first record right after the header.
void TestCardFile::fileLayout()
{
    CardStore s;
    s.Side1Lang = Italian;
    s.Side2Lang = English;
    s.LastCardNo = 0x01020304;
    s.Cards.push_back(makeCard(40, "gatto", "cat", 0x11223344, AttrMasculine, "g"));
    const std::string bytes = encodeCardFile(s);
    QCOMPARE(bytes.size(), size_t(kCardHeaderSize + kCardRecordSize));

    QCOMPARE(QByteArray(bytes.data(), 11), QByteArray("Unused - 01"));
    // List 32's name begins at 31 * 16, the last of the 16-byte name slots.
    QCOMPARE(QByteArray(bytes.data() + 31 * 16, 11), QByteArray("Unused - 32"));
    int32_t l1, l2;
    uint32_t last;
    std::memcpy(&l1, bytes.data() + 512, 4);
    std::memcpy(&l2, bytes.data() + 516, 4);
    std::memcpy(&last, bytes.data() + 520, 4);
    QCOMPARE(l1, int32_t(Italian));
    QCOMPARE(l2, int32_t(English));
    QCOMPARE(last, 0x01020304u);
    // Bytes 524 up to the 540-byte header size must stay zero.
    QCOMPARE(bytes.substr(524, 16), std::string(16, '\0'));

    CardStored rec;
    std::memcpy(&rec, bytes.data() + kCardHeaderSize, sizeof rec);
    QCOMPARE(rec.CardNo, 40u);
    QCOMPARE(rec.TextMark, kTextMark);
    QCOMPARE(rec.ListBits, 0x11223344u);
    QCOMPARE(rec.AttrBits, uint8_t(AttrMasculine));
    // The clue is stored unscrambled, so it reads directly from the bytes.
    QCOMPARE(q(fieldText(rec.Clue)), QString("g"));
    // Side 1 is scrambled with the card number 40 as key, so its stored bytes differ from the
    // text.
    QVERIFY(std::memcmp(rec.Side1, "gatto", 6) != 0);
    unscrambleText(rec.Side1, 40);
    unscrambleText(rec.Side2, 40);
    QCOMPARE(q(fieldText(rec.Side1)), QString("gatto"));
    QCOMPARE(q(fieldText(rec.Side2)), QString("cat"));
}

// A read of a missing path reports NotExist and must leave the store exactly as it was.
void TestCardFile::missingFile()
{
    QTemporaryDir dir;
    CardStore s = sentinelStore();
    const CardReadResult r = readCardFile(dirPath(dir) / "Nothing.qlc", s);
    QCOMPARE(r.status, CardReadStatus::NotExist);
    compareToSentinel(s);
}

// A directory at the path exists but cannot be read as a file, so it is expected to give
// CannotOpen rather than NotExist.
void TestCardFile::directoryCannotOpen()
{
    QTemporaryDir dir;
    fs::create_directory(dirPath(dir) / "Folder.qlc");
    CardStore s = sentinelStore();
    QCOMPARE(readCardFile(dirPath(dir) / "Folder.qlc", s).status, CardReadStatus::CannotOpen);
    compareToSentinel(s);
}

// Each row pairs the bytes of a file with the exact problem text the read must report; the header
// claims a last card number of 3.
void TestCardFile::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    const std::string header = rawHeader(Spanish, English, 3);
    const auto bytes = [](const std::string& b) { return QByteArray(b.data(), static_cast<qsizetype>(b.size())); };
    const auto file = [&](std::string h, std::initializer_list<CardRecord> cards) {
        for (const CardRecord& c : cards)
            h += rawRecord(c);
        return bytes(h);
    };
    QTest::newRow("empty") << QByteArray() << "it is shorter than the header of a card file (0 bytes)";
    // One byte short of the 540-byte header.
    QTest::newRow("short header") << bytes(header.substr(0, kCardHeaderSize - 1))
                                  << "it is shorter than the header of a card file (539 bytes)";
    std::string badName = header;
    // Offset 16 * 4 + 2 is the third byte of the fifth name slot, so list 5 is reported.
    badName[16 * 4 + 2] = '\x1b';
    QTest::newRow("list name with ESC") << bytes(badName) << "the name of list 5 is not text";
    QTest::newRow("language no code") << bytes(rawHeader(0x12345678, English, 3))
                                      << "the languages of its header are not language codes";
    // The headerLanguages rows accept -1 in a header, but -2 must be refused as damage.
    QTest::newRow("negative language") << bytes(rawHeader(Spanish, -2, 3))
                                       << "the languages of its header are not language codes";
    // The \a in card 2's side is a control character. Card 1 is valid, so the check must run past
    // it and name record 2.
    QTest::newRow("control character in a side")
        << file(header, {makeCard(1, "uno", "one"), makeCard(2, "do\as", "two")})
        << "the texts of record 2 are not card texts";
    // Cards 2 and 3 are valid; the third record repeats number 2.
    QTest::newRow("number twice") << file(header, {makeCard(2, "uno", "one"), makeCard(3, "dos", "two"),
                                                   makeCard(2, "tres", "three")})
                                  << "card number 2 is used twice";
    // 4 exceeds the header's last number 3; cards numbered up to 3 pass.
    QTest::newRow("number above the last")
        << file(header, {makeCard(1, "uno", "one"), makeCard(4, "cuatro", "four")})
        << "card number 4 is higher than the last number handed out (3)";
    // Random bytes: the names of the header are not text.
    std::string noise(kCardHeaderSize + 40 * kCardRecordSize, '\0');
    // A fixed-seed shift-and-xor generator, so every run feeds the same 40 records' worth of
    // bytes.
    uint32_t x = 2463534242u;
    for (char& c : noise) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    // The first check to fail on random bytes is the first name slot.
    QTest::newRow("random bytes") << bytes(noise) << "the name of list 1 is not text";
    // Random records behind a good header: their texts are not card texts.
    QTest::newRow("random records") << bytes(header + noise.substr(kCardHeaderSize))
                                    << "the texts of record 1 are not card texts";
}

// Writes each damaged file to disk and reads it through readCardFile, so the file-level path is
// tested and not only the parser.
void TestCardFile::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    QTemporaryDir dir;
    const fs::path path = dirPath(dir) / "Damaged.qlc";
    putFile(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    CardStore s = sentinelStore();
    const CardReadResult r = readCardFile(path, s);
    QCOMPARE(r.status, CardReadStatus::Damaged);
    QCOMPARE(QString::fromStdString(r.problem), problem);
    compareToSentinel(s); // nothing of the file was taken
}

// Card 5 has an empty side 1, so it is dropped, and its control characters must not count as
// damage. Card 10 equals the header's last number, which is allowed. The numbers are out of order
// and have gaps, and a side of one blank is accepted. The count of 2 shows that only card 5 was
// dropped.
void TestCardFile::acceptedOddities()
{
    // What damage checks must not refuse: a dropped record may hold anything,
    // a removed card leaves a gap in the numbers, accented texts, a lone blank.
    std::string f = rawHeader(Spanish, English, 10);
    CardRecord dropped = makeCard(5, "", "\x1b\x07");
    f += rawRecord(dropped);
    f += rawRecord(makeCard(10, "ni\xF1o \xBFqu\xE9?", "child"));
    f += rawRecord(makeCard(1, " ", "blank"));
    CardStore s;
    QCOMPARE(parseCardFile(f, s).status, CardReadStatus::Ok);
    QCOMPARE(s.cardCount(), 2);
}

// resize_file pads a valid one-card file with zero bytes to one byte over kMaxCardFileBytes. Its
// size is therefore the only reason for refusal.
void TestCardFile::largeFileRefused()
{
    QTemporaryDir dir;
    const fs::path path = dirPath(dir) / "Huge.qlc";
    putFile(path, rawFile(1));
    fs::resize_file(path, kMaxCardFileBytes + 1);
    CardStore s = sentinelStore();
    const CardReadResult r = readCardFile(path, s);
    QCOMPARE(r.status, CardReadStatus::Damaged);
    QCOMPARE(QString::fromStdString(r.problem), QString("it is larger than any card file"));
    compareToSentinel(s);
}

// The sentinel's card is gone after the parse, so a read replaces the store's cards rather than
// adding to them.
void TestCardFile::headerAlone()
{
    CardStore s = sentinelStore();
    const std::string header = rawHeader(Spanish, English, 0);

    // A header alone is an empty card file.
    QCOMPARE(parseCardFile(header, s).status, CardReadStatus::Ok);
    QCOMPARE(s.cardCount(), 0);
}

// The third record lacks its last byte and is skipped without error. LastCardNo still comes from
// the header (3), not from the last card read.
void TestCardFile::truncatedLastRecord()
{
    QTemporaryDir dir;
    const fs::path file = dirPath(dir) / "Short.qlc";
    std::string bytes = rawFile(3);
    bytes.resize(bytes.size() - 1);
    putFile(file, bytes);

    CardStore s;
    const CardReadResult r = readCardFile(file, s);
    QCOMPARE(r.status, CardReadStatus::Ok);
    QCOMPARE(s.cardCount(), 2);
    QCOMPARE(s.Cards[1].CardNo, 2u);
    QCOMPARE(s.LastCardNo, 3u);
}

// A record without the mark is unscrambled with key 0. Its mark stays 0 in memory until the store
// is written again.
void TestCardFile::olderFileWithoutMark()
{
    QTemporaryDir dir;
    const fs::path file = dirPath(dir) / "Old.qlc";
    const CardRecord card = makeCard(77, "la casa", "the house");
    putFile(file, rawHeader(Spanish, English, 77) + rawRecord(card, false));

    CardStore s;
    QCOMPARE(readCardFile(file, s).status, CardReadStatus::Ok);
    QCOMPARE(s.cardCount(), 1);
    QCOMPARE(q(fieldText(s.Cards[0].Side1)), QString("la casa"));
    QCOMPARE(q(fieldText(s.Cards[0].Side2)), QString("the house"));
    QCOMPARE(s.Cards[0].TextMark, 0u);

    QVERIFY(writeCardFile(file, s));
    QCOMPARE(s.Cards[0].TextMark, kTextMark);
    // After rewriting, the record's bytes equal those of a marked record scrambled with its own
    // number 77 as key.
    QCOMPARE(fileBytes(file).substr(kCardHeaderSize), rawRecord(card, true)); // now key 77 and the mark
}

// Cards 3 and 4, each with one empty side, are dropped, leaving cards 1, 2, 5 and 6. Trailing
// blanks are cut ("casa  " becomes "casa", " a b " becomes " a b"), and a side of only blanks is
// kept as a single blank.
void TestCardFile::blanksAndEmptySides()
{
    std::string bytes = rawHeader(Spanish, English, 6);
    bytes += rawRecord(makeCard(1, "   ", "three blanks"));
    bytes += rawRecord(makeCard(2, "casa  ", "house "));
    bytes += rawRecord(makeCard(3, "sin reverso", ""));
    bytes += rawRecord(makeCard(4, "", "no front"));
    bytes += rawRecord(makeCard(5, " a b ", "x"));
    bytes += rawRecord(makeCard(6, "y", " "));

    CardStore s;
    QCOMPARE(parseCardFile(bytes, s).status, CardReadStatus::Ok);
    QCOMPARE(s.cardCount(), 4);
    QCOMPARE(s.Cards[0].CardNo, 1u);
    QCOMPARE(q(fieldText(s.Cards[0].Side1)), QString(" "));
    QCOMPARE(q(fieldText(s.Cards[1].Side1)), QString("casa"));
    QCOMPARE(q(fieldText(s.Cards[1].Side2)), QString("house"));
    QCOMPARE(s.Cards[2].CardNo, 5u);
    QCOMPARE(q(fieldText(s.Cards[2].Side1)), QString(" a b"));
    QCOMPARE(s.Cards[3].CardNo, 6u);
    QCOMPARE(q(fieldText(s.Cards[3].Side2)), QString(" "));
}

// Every byte of each text field is filled with no NUL at all. The read must end each side and sort
// key at 35 characters, cut the clue to "ccc", and zero OffBits and Reserved1, while AttrBits 0xA5
// is kept as stored.
void TestCardFile::fieldsForcedAndCleared()
{
    CardRecord card = makeCard(8, "", "");
    std::memset(card.Side1, 'a', kTextField);
    std::memset(card.Side2, 'b', kTextField);
    std::memset(card.SortKey1, 'K', kTextField);
    std::memset(card.SortKey2, 'L', kTextField);
    std::memset(card.Clue, 'c', sizeof card.Clue);
    card.OffBits = 0xFF;
    card.Reserved1[0] = 0x12;
    card.Reserved1[1] = 0x34;
    card.AttrBits = 0xA5;

    CardStore s;
    // The store starts with a card whose History and WorkBits are set. The zero checks below show
    // that the read card does not inherit them.
    s.Cards.push_back(makeCard(1, "stale", "card"));
    s.Cards[0].History[4] = 0xFFFF;
    s.Cards[0].WorkBits = 2;
    std::string header = rawHeader(Spanish, English, 8);
    // List 2's name has no terminating NUL; it must read as 15 'N's without running into list 3's
    // name.
    std::memset(header.data() + 16, 'N', 16); // list 2's name fills its 16 bytes
    QCOMPARE(parseCardFile(header + rawRecord(card), s).status, CardReadStatus::Ok);
    QCOMPARE(q(listNameText(s.ListNames[1])), QString(15, 'N'));
    QCOMPARE(q(listNameText(s.ListNames[2])), QString("Unused - 03"));
    QCOMPARE(s.cardCount(), 1);
    const CardRecord& c = s.Cards[0];
    QCOMPARE(q(fieldText(c.Side1)), QString(35, 'a'));
    QCOMPARE(q(fieldText(c.Side2)), QString(35, 'b'));
    QCOMPARE(q(fieldText(c.SortKey1)), QString(35, 'K'));
    QCOMPARE(q(fieldText(c.SortKey2)), QString(35, 'L'));
    QCOMPARE(q(fieldText(c.Clue)), QString("ccc"));
    QCOMPARE(c.OffBits, uint8_t(0));
    QCOMPARE(c.Reserved1[0], uint8_t(0));
    QCOMPARE(c.Reserved1[1], uint8_t(0));
    QCOMPARE(c.AttrBits, uint8_t(0xA5));
    QVERIFY(std::all_of(c.History.begin(), c.History.end(), [](uint32_t h) { return h == 0; }));
    QCOMPARE(c.WorkBits, 0u);
}

// In the first three rows, side 1 takes defaultLang and side 2 becomes English. The last two rows
// show a pair of valid, different languages kept as the file has it.
void TestCardFile::headerLanguages_data()
{
    QTest::addColumn<int>("fileSide1");
    QTest::addColumn<int>("fileSide2");
    QTest::addColumn<int>("defaultLang");
    QTest::addColumn<int>("side1");
    QTest::addColumn<int>("side2");
    QTest::newRow("7 and -1") << 7 << -1 << int(Spanish) << int(Spanish) << int(English);
    QTest::newRow("-1 and 7, default French") << -1 << 7 << int(French) << int(French) << int(English);
    QTest::newRow("5 and 5") << 5 << 5 << int(German) << int(German) << int(English);
    QTest::newRow("valid kept") << int(Italian) << int(French) << int(German) << int(Italian) << int(French);
    QTest::newRow("English and Spanish") << int(English) << int(Spanish) << int(French) << int(English) << int(Spanish);
}

// Parses a header with no records, so only the language handling decides the outcome.
void TestCardFile::headerLanguages()
{
    QFETCH(int, fileSide1);
    QFETCH(int, fileSide2);
    QFETCH(int, defaultLang);
    QFETCH(int, side1);
    QFETCH(int, side2);
    CardStore s;
    CardReadOptions opt;
    opt.defaultLang = defaultLang;
    QCOMPARE(parseCardFile(rawHeader(fileSide1, fileSide2, 0), s, opt).status, CardReadStatus::Ok);
    QCOMPARE(int(s.Side1Lang), side1);
    QCOMPARE(int(s.Side2Lang), side2);
}

// Without administrator, bits 24 to 31 (lists 25 to 32) are cleared, so 0xFF00FF01 reads as
// 0x0000FF01; the administrator keeps all 32 bits.
void TestCardFile::privateLists_data()
{
    QTest::addColumn<bool>("administrator");
    QTest::addColumn<uint>("inFile");
    QTest::addColumn<uint>("read");
    QTest::newRow("user drops 25-32") << false << 0xFF00FF01u << 0x0000FF01u;
    QTest::newRow("administrator keeps 25-32") << true << 0xFF00FF01u << 0xFF00FF01u;
    QTest::newRow("user keeps 1-24") << false << 0x00FFFFFFu << 0x00FFFFFFu;
    // With only list 32 set, a user reads 0, and the card must still be kept.
    QTest::newRow("only private lists") << false << 0x80000000u << 0u;
}

void TestCardFile::privateLists()
{
    QFETCH(bool, administrator);
    QFETCH(uint, inFile);
    QFETCH(uint, read);
    CardStore s;
    CardReadOptions opt;
    opt.administrator = administrator;
    const std::string bytes = rawHeader(Spanish, English, 1) + rawRecord(makeCard(1, "a", "b", inFile));
    QCOMPARE(parseCardFile(bytes, s, opt).status, CardReadStatus::Ok);
    QCOMPARE(s.cardCount(), 1); // a card in no list is still read
    QCOMPARE(uint(s.Cards[0].ListBits), read);
}

// At most 10000 cards are taken, and reachedMax is set only when that many are actually taken. A
// dropped record (empty side 2) does not count, so 10001 records with one dropped still fill 10000
// places, with card 10001 last.
void TestCardFile::maximumCards_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("emptyAt"); // 1-based record with an empty side 2, 0 for none
    QTest::addColumn<int>("cards");
    QTest::addColumn<bool>("reachedMax");
    QTest::addColumn<uint>("lastCardNo");
    QTest::newRow("9999") << 9999 << 0 << 9999 << false << 9999u;
    QTest::newRow("exactly 10000") << 10000 << 0 << 10000 << true << 10000u;
    QTest::newRow("10005, rest ignored") << 10005 << 0 << 10000 << true << 10000u;
    QTest::newRow("10001 with one dropped") << 10001 << 17 << 10000 << true << 10001u;
    QTest::newRow("10000 with one dropped") << 10000 << 17 << 9999 << false << 10000u;
}

// The header's last number equals the record count, so no record fails the number check.
void TestCardFile::maximumCards()
{
    QFETCH(int, records);
    QFETCH(int, emptyAt);
    QFETCH(int, cards);
    QFETCH(bool, reachedMax);
    QFETCH(uint, lastCardNo);
    std::string bytes = rawHeader(Spanish, English, static_cast<uint32_t>(records));
    for (int i = 1; i <= records; ++i)
        bytes += rawRecord(makeCard(static_cast<uint32_t>(i), "uno", i == emptyAt ? "" : "one"));

    QTemporaryDir dir;
    const fs::path file = dirPath(dir) / "Big.qlc";
    putFile(file, bytes);
    CardStore s;
    const CardReadResult r = readCardFile(file, s);
    QCOMPARE(r.status, CardReadStatus::Ok);
    QCOMPARE(r.reachedMax, reachedMax);
    QCOMPARE(s.cardCount(), cards);
    // The last card's number shows which records were taken: 10000 when the extra records are
    // ignored, 10001 when record 17 was dropped.
    QCOMPARE(s.Cards.back().CardNo, lastCardNo);
}

// Three targets the write cannot create: a path under a missing folder, an existing folder, and an
// empty path.
void TestCardFile::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("parent folder missing") << "Missing/Spain.qlc";
    QTest::newRow("target is a folder") << "Folder.qlc";
    QTest::newRow("empty path") << "";
}

// An unrelated file and a non-empty folder sit beside the target. A failed write must leave both
// as they were, keep CardsDirty set, and add no entry, so the folder still holds 2 entries.
void TestCardFile::failedWriteKeepsOldFile()
{
    QFETCH(QString, target);
    QTemporaryDir dir;
    const fs::path base = dirPath(dir);
    const fs::path existing = base / "Spain.qlc";
    putFile(existing, "old content");
    fs::create_directory(base / "Folder.qlc");
    putFile(base / "Folder.qlc" / "inside", "x");

    CardStore s;
    s.Cards.push_back(makeCard(1, "uno", "one"));
    s.CardsDirty = true;
    // An empty target becomes an empty path; base / "" would instead name the temporary directory
    // itself.
    const fs::path path = target.isEmpty() ? fs::path() : base / target.toStdString();
    QVERIFY(!writeCardFile(path, s));
    QVERIFY(s.CardsDirty);
    QCOMPARE(fileBytes(existing), std::string("old content"));
    QVERIFY(fs::is_directory(base / "Folder.qlc"));
    QCOMPARE(fileBytes(base / "Folder.qlc" / "inside"), std::string("x"));
    QCOMPARE(entriesIn(base), 2); // no temporary file left behind
}

void TestCardFile::writeFailsWhenFileTooLarge()
{
    // A write that breaks off part-way (here: the file size limit) must leave
    // the file being replaced byte for byte as it was.
    QTemporaryDir dir;
    const fs::path file = dirPath(dir) / "Spain.qlc";
    CardStore old;
    old.Cards.push_back(makeCard(1, "viejo", "old"));
    QVERIFY(writeCardFile(file, old));
    const std::string before = fileBytes(file);

    CardStore big;
    for (uint32_t i = 1; i <= 50; ++i)
        big.Cards.push_back(makeCard(i, "nuevo", "new"));

    bool written = true;
    {
        // The limit applies only inside this block, so the file is read back and compared after it
        // has ended. The old file is written before the limit, and a 540-byte header plus 50
        // records of four 36-byte text fields each is larger than 4096 bytes.
        const ql::test::FileSizeLimit limit(4096);
        written = writeCardFile(file, big);
    }

    QVERIFY(!written);
    // The failed write must leave the old one-card file byte for byte intact and no temporary file
    // beside it.
    QCOMPARE(fileBytes(file), before);
    QCOMPARE(entriesIn(dirPath(dir)), 1);
}

// Both separator kinds end the folder part. The rows drop ".qlc" and ".txt" but keep "notes.md"
// whole. A name that is only ".qlc" yields an empty base.
void TestCardFile::baseNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("base");
    QTest::newRow("Windows path") << "C:\\Data\\Spain.qlc" << "Spain";
    QTest::newRow("no extension") << "C:/x/Lista" << "Lista";
    QTest::newRow("dot in name") << "a.b.qlc" << "a.b";
    QTest::newRow("plain name") << "Spain.qlc" << "Spain";
    QTest::newRow("Linux path") << "/home/ana/CardList/Verbs.qlc" << "Verbs";
    QTest::newRow("short extension kept") << "/x/notes.md" << "notes.md";
    QTest::newRow("other extension dropped") << "Cards.txt" << "Cards";
    QTest::newRow("mixed separators") << "C:\\a/b\\Mix.qlc" << "Mix";
    QTest::newRow("extension only") << ".qlc" << "";
    QTest::newRow("empty") << "" << "";
}

void TestCardFile::baseNames()
{
    QFETCH(QString, path);
    QFETCH(QString, base);
    QCOMPARE(QString::fromStdString(baseNameOf(path.toStdString())), base);
}

// A valid name gives a card path under CardList with .qlc and a stats path under UserList ending
// in the number in three digits (3 gives .003). Names that could climb, contain a separator, are
// empty or hold a NUL give empty paths for both.
void TestCardFile::dataPaths_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("cards");
    QTest::addColumn<QString>("stats");
    QTest::newRow("plain") << QByteArray("Spain") << "/prog/CardList/Spain.qlc" << "/prog/UserList/Spain.003";
    QTest::newRow("dots inside") << QByteArray("a.b") << "/prog/CardList/a.b.qlc" << "/prog/UserList/a.b.003";
    QTest::newRow("blank inside") << QByteArray("My Cards") << "/prog/CardList/My Cards.qlc" << "/prog/UserList/My Cards.003";
    QTest::newRow("parent") << QByteArray("..") << "" << "";
    QTest::newRow("current") << QByteArray(".") << "" << "";
    QTest::newRow("climbing") << QByteArray("../x") << "" << "";
    QTest::newRow("slash") << QByteArray("a/b") << "" << "";
    QTest::newRow("backslash") << QByteArray("a\\b") << "" << "";
    QTest::newRow("empty") << QByteArray("") << "" << "";
    // The explicit length keeps the NUL inside the QByteArray; without it the array would end at
    // "a".
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << "" << "";
}

void TestCardFile::dataPaths()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, cards);
    QFETCH(QString, stats);
    // The view carries the explicit size, so an embedded NUL reaches the functions under test.
    const std::string_view n(name.constData(), static_cast<size_t>(name.size()));
    // isSafeBaseName must agree with whether the expected card path is non-empty.
    QCOMPARE(isSafeBaseName(n), !cards.isEmpty());
    QCOMPARE(QString::fromStdString(cardPath("/prog", n).string()), cards);
    QCOMPARE(QString::fromStdString(statsPath("/prog", n, 3).string()), stats);
}

// The moc output is included at the end because TestCardFile, declared with Q_OBJECT, is defined
// in this source file.
QL_CORE_TEST_MAIN(TestCardFile)
#include "tst_cardfile.moc"
