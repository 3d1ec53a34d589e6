// Per-user statistics files: merging into the card table, saving and loading.
#include "data/UserStats.h"
#include "platform/FileIO.h"

#include "support/FileSizeLimit.h"
#include "support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace ql;
using ql::test::FileSizeLimit;

namespace {

// ListBits bits 0-23 are the shared lists that the card file owns, and bits 24-31 the private ones
// that a statistics file carries. Each constant sits wholly on one side of kPrivateListMask, as
// the merge test relies on.
constexpr uint32_t kShared = 0x00000005u;  // lists 1 and 3
constexpr uint32_t kPrivate = 0x81000000u; // lists 25 and 32

// A store of cards with the given numbers, each carrying shared and private
// lists, disabled flags and a history as a previous account would leave them.
CardStore makeStore(std::initializer_list<uint32_t> numbers)
{
    CardStore store;
    for (uint32_t no : numbers) {
        CardRecord card;
        card.CardNo = no;
        // Every card starts with both kinds of list bits set, so a test can see which bits a load
        // keeps and which it clears.
        card.ListBits = kShared | kPrivate;
        // Nonzero disabled flags and a filled history let the tests tell a card that the loader
        // reset to zero from one it never touched.
        card.OffBits = 0x33;
        card.History.fill(0xDEAD);
        store.Cards.push_back(card);
    }
    // The names read "Card 1" to "Card 32", while statsBytes writes "Stat 1" onward, so each name
    // shows which source it came from.
    for (int k = 0; k < kListCount; ++k)
        setListName(store.ListNames[k], "Card " + std::to_string(k + 1));
    return store;
}

// One record of a hand-built file. The list and disabled words are written as given, so a test can
// set bits that the loader has to mask off.
struct StatRec {
    uint32_t cardNo;
    uint32_t historyBase; // History[h] = base + h
    uint32_t listWord;
    uint32_t offWord;
};

// Appends the four bytes in the machine's native order, the same order that encodedLayout expects
// encodeStats to write.
void put32(std::string& s, uint32_t v)
{
    s.append(reinterpret_cast<const char*>(&v), 4);
}

// A statistics file assembled by hand, so the layout is checked independently of the encoder.
std::string statsBytes(uint32_t activeLists, const std::vector<StatRec>& recs)
{
    // The header holds kListCount fixed-size names, the active-lists word and 12 zero bytes. Each
    // record then takes 60 bytes: card number, 11 history words, a zero word, the list word and
    // the disabled word.
    std::string s;
    for (int k = 0; k < kListCount; ++k) {
        // The zeroed buffer pads each name with zeros after the text that snprintf writes and
        // terminates.
        char name[kListNameSize] = {};
        std::snprintf(name, sizeof name, "Stat %d", k + 1);
        s.append(name, sizeof name);
    }
    put32(s, activeLists);
    s.append(12, '\0');
    for (const StatRec& r : recs) {
        put32(s, r.cardNo);
        for (uint32_t h = 0; h < 11; ++h)
            put32(s, r.historyBase + h);
        put32(s, 0);
        put32(s, r.listWord);
        put32(s, r.offWord);
    }
    return s;
}

// A base of 0 means all eleven entries must be 0 rather than 0 to 10, so data records here use
// nonzero bases; base 200 expects 200, 201, ..., 210.
bool historyIs(const CardRecord& card, uint32_t base)
{
    for (uint32_t h = 0; h < 11; ++h)
        if (card.History[h] != (base ? base + h : 0))
            return false;
    return true;
}


} // namespace

class TestUserStats : public QObject {
    Q_OBJECT

private slots:
    void init();

    void merge_data();
    void merge();
    void partialLastRecordIgnored();
    void shortHeader_data();
    void shortHeader();
    void missingFile_data();
    void missingFile();
    void encodedLayout();
    void saveLoadRoundTrip();
    void filesPerAccount();
    void failedSaveKeepsOldFile();

private:
    // Replaced by init before every test slot, so no test sees files left by another.
    std::unique_ptr<QTemporaryDir> dir_;
};

// Replacing the previous QTemporaryDir deletes its folder, since QTemporaryDir removes its
// contents by default.
void TestUserStats::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // failedSaveKeepsOldFile counts the files in UserList, so statsPath is expected to place its
    // files there.
    QVERIFY(QDir(dir_->path()).mkdir("UserList"));
}

void TestUserStats::merge_data()
{
    QTest::addColumn<int>("account");
    QTest::newRow("user") << 2;
    // Only kAdministrator takes the other branch in merge, so account 0 is expected to load like
    // an ordinary user.
    QTest::newRow("template account") << 0;
    QTest::newRow("administrator") << kAdministrator;
}

void TestUserStats::merge()
{
    QFETCH(int, account);
    const bool admin = account == kAdministrator;
    // Both the file's records and the store's cards are in ascending number order. The records mix
    // matches and misses at the start, in the middle and past the end.
    CardStore store = makeStore({5, 10, 20, 30, 31});
    // 1: smaller than every card; 15: a removed card; 20 and 10 hold data;
    // 30 is absent; 40: beyond the last card.
    const std::string bytes = statsBytes(0x80000003u, {
                                                          {1, 100, 0xFF000000u, 0xFF00u},
                                                          {10, 200, 0x02FFFFFFu, 0x0A00u},
                                                          {15, 300, 0x01000000u, 0x0100u},
                                                          {20, 400, 0x40000000u, 0xFFFF00FFu},
                                                          {31, 500, 0, 0},
                                                          {40, 600, 0x01000000u, 0x0100u},
                                                      });
    uint32_t active = 0;
    QCOMPARE(parseStats(bytes, account, store, active), StatsLoadStatus::Loaded);
    // The active-lists word comes back exactly as stored, with no masking.
    QCOMPARE(active, 0x80000003u);

    const auto& c = store.Cards;
    // Cards without a record lose the filled history and get all zeros.
    QVERIFY(historyIs(c[0], 0));   // card 5: no record
    QVERIFY(historyIs(c[1], 200)); // card 10
    QVERIFY(historyIs(c[2], 400)); // card 20
    QVERIFY(historyIs(c[3], 0));   // card 30: no record
    QVERIFY(historyIs(c[4], 500)); // card 31

    // Card 10's record sets every shared bit (0x02FFFFFF), yet the shared bits keep the card
    // file's value kShared.
    for (const CardRecord& card : c)
        QCOMPARE(card.ListBits & ~kPrivateListMask, kShared); // lists 1-24 stay the card file's

    // For the administrator the record's list and disabled words are ignored; only the history is
    // taken.
    if (admin) {
        // Private lists and their names come from the card file; no disabled flags.
        for (const CardRecord& card : c) {
            QCOMPARE(card.ListBits, kShared | kPrivate);
            QCOMPARE(card.OffBits, uint8_t(0));
        }
        QCOMPARE(listNameText(store.ListNames[24]), std::string_view("Card 25"));
        QCOMPARE(listNameText(store.ListNames[31]), std::string_view("Card 32"));
    } else {
        QCOMPARE(c[0].ListBits, kShared);
        QCOMPARE(c[0].OffBits, uint8_t(0));
        // 0x02FFFFFF masked to the private bits leaves 0x02000000 beside the kept shared bits.
        QCOMPARE(c[1].ListBits, kShared | 0x02000000u);
        // The disabled word 0x0A00 gives its bits 8-15, that is 0x0A.
        QCOMPARE(c[1].OffBits, uint8_t(0x0A));
        QCOMPARE(c[2].ListBits, kShared | 0x40000000u);
        // 0xFFFF00FF has zeros in exactly those bits, so every set bit it has is dropped.
        QCOMPARE(c[2].OffBits, uint8_t(0x00)); // only bits 8-15 count
        QCOMPARE(c[3].ListBits, kShared);
        QCOMPARE(c[3].OffBits, uint8_t(0));
        // Card 31's record holds zero words, which clear its private bits just as a missing record
        // does.
        QCOMPARE(c[4].ListBits, kShared);
        // For other accounts the private list names are replaced by the file's names.
        QCOMPARE(listNameText(store.ListNames[24]), std::string_view("Stat 25"));
        QCOMPARE(listNameText(store.ListNames[31]), std::string_view("Stat 32"));
    }
    // Names of the shared lists always stay the card file's.
    QCOMPARE(listNameText(store.ListNames[0]), std::string_view("Card 1"));
    QCOMPARE(listNameText(store.ListNames[23]), std::string_view("Card 24"));
}

void TestUserStats::partialLastRecordIgnored()
{
    CardStore store = makeStore({1, 2});
    std::string bytes = statsBytes(1, {{1, 10, 0, 0}, {2, 20, 0x01000000u, 0x0100u}});
    // Dropping one byte leaves the last record 59 bytes long. It is skipped, so card 2 ends up as
    // if it had no record.
    bytes.resize(bytes.size() - 1);
    uint32_t active = 0;
    QCOMPARE(parseStats(bytes, 2, store, active), StatsLoadStatus::Loaded);
    QVERIFY(historyIs(store.Cards[0], 10));
    QVERIFY(historyIs(store.Cards[1], 0));
    QCOMPARE(store.Cards[1].ListBits, kShared);
    QCOMPARE(store.Cards[1].OffBits, uint8_t(0));
}

void TestUserStats::shortHeader_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<int>("size");
    QTest::newRow("user, empty file") << 2 << 0;
    QTest::newRow("user, one byte short") << 2 << kStatsHeaderSize - 1;
    QTest::newRow("administrator, one byte short") << kAdministrator << kStatsHeaderSize - 1;
}

void TestUserStats::shortHeader()
{
    QFETCH(int, account);
    QFETCH(int, size);
    CardStore store = makeStore({1, 2});
    // Cut to 0 bytes or to one byte less than the header, so the records never count.
    const std::string bytes = statsBytes(0xF0, {{1, 10, 0x01000000u, 0x0100u}}).substr(0, size);
    uint32_t active = 0x55;
    QCOMPARE(parseStats(bytes, account, store, active), StatsLoadStatus::ShortHeader);
    // The active-lists word is left untouched on a short header, while the cards are still reset
    // below.
    QCOMPARE(active, 0x55u);
    // After a short header only the administrator keeps the private bits; other accounts lose
    // them, as with an absent file.
    const uint32_t lists = account == kAdministrator ? (kShared | kPrivate) : kShared;
    for (const CardRecord& card : store.Cards) {
        QVERIFY(historyIs(card, 0));
        QCOMPARE(card.OffBits, uint8_t(0));
        QCOMPARE(card.ListBits, lists);
    }
    QCOMPARE(listNameText(store.ListNames[24]), std::string_view("Card 25"));
}

void TestUserStats::missingFile_data()
{
    QTest::addColumn<int>("account");
    QTest::addColumn<bool>("folder"); // a folder where the file should be: unreadable
    QTest::newRow("user, missing") << 2 << false;
    QTest::newRow("user, unreadable") << 2 << true;
    QTest::newRow("administrator, missing") << kAdministrator << false;
}

void TestUserStats::missingFile()
{
    QFETCH(int, account);
    QFETCH(bool, folder);
    // The path is built from the data folder, the card file name and the account.
    const std::filesystem::path path = statsPath(dir_->path().toStdString(), "Spain", account);
    // A folder at the file's path makes reading fail, and the test expects the same result as an
    // absent file.
    if (folder)
        std::filesystem::create_directory(path);
    CardStore store = makeStore({1, 2});
    uint32_t active = 0xF0;
    QCOMPARE(loadStats(path, account, store, active), StatsLoadStatus::Missing);
    // On Missing the active lists fall back to 1, list 1 alone.
    QCOMPARE(active, 1u);
    const uint32_t lists = account == kAdministrator ? (kShared | kPrivate) : kShared;
    for (const CardRecord& card : store.Cards) {
        QVERIFY(historyIs(card, 0));
        QCOMPARE(card.OffBits, uint8_t(0));
        QCOMPARE(card.ListBits, lists);
    }
    // Until a statistics file brings its own, the names stay the card file's.
    QCOMPARE(listNameText(store.ListNames[24]), std::string_view("Card 25"));
}

void TestUserStats::encodedLayout()
{
    CardStore store = makeStore({7, 9});
    // Card 7's history 100 to 110 and its disabled flags 0xA5 check the word order and the shift
    // into bits 8-15.
    for (uint32_t h = 0; h < 11; ++h)
        store.Cards[0].History[h] = 100 + h;
    store.Cards[0].OffBits = 0xA5;
    store.Cards[1].History.fill(0);
    store.Cards[1].OffBits = 0;
    // Card 9 is all zeros, so its record is its number followed by 56 zero bytes.
    store.Cards[1].ListBits = kShared;

    const std::string bytes = encodeStats(store, 0x12345678u);
    // Exactly one header and two records, with nothing after them.
    QCOMPARE(bytes.size(), size_t(kStatsHeaderSize + 2 * kStatsRecordSize));

    std::string expected;
    for (const ListName& name : store.ListNames)
        expected.append(name.data(), name.size());
    put32(expected, 0x12345678u);
    expected.append(12, '\0');
    put32(expected, 7);
    for (uint32_t h = 0; h < 11; ++h)
        put32(expected, 100 + h);
    put32(expected, 0);
    put32(expected, kPrivate); // only lists 25-32
    put32(expected, 0xA500);   // disabled flags in bits 8-15
    put32(expected, 9);
    // Card 9's 44 history bytes, zero word, list word and disabled word, all zero.
    expected.append(44 + 4 + 4 + 4, '\0');
    QCOMPARE(bytes, expected);
}

void TestUserStats::saveLoadRoundTrip()
{
    const std::filesystem::path path = statsPath(dir_->path().toStdString(), "Spain", 2);
    CardStore store = makeStore({3, 4, 8});
    // The largest history value must survive the round trip.
    store.Cards[0].History[10] = 0xFFFFFFFFu;
    store.Cards[1].OffBits = 0x01;
    // Private lists 26 to 31, kept next to the shared bits that the load takes from the card file.
    store.Cards[2].ListBits = kShared | 0x7E000000u;
    setListName(store.ListNames[27], "Mine");
    const CardStore saved = store;
    QVERIFY(saveStats(path, store, 0x01000001u));

    // Another account's data on the cards, as after a card-file read for someone else.
    CardStore loaded = makeStore({3, 4, 8});
    uint32_t active = 0;
    // The fresh store has filled histories and set flags, so matching values prove that the load
    // overwrote each field.
    QCOMPARE(loadStats(path, 2, loaded, active), StatsLoadStatus::Loaded);
    QCOMPARE(active, 0x01000001u);
    for (size_t i = 0; i < saved.Cards.size(); ++i) {
        QCOMPARE(loaded.Cards[i].History, saved.Cards[i].History);
        QCOMPARE(loaded.Cards[i].OffBits, saved.Cards[i].OffBits);
        QCOMPARE(loaded.Cards[i].ListBits, saved.Cards[i].ListBits);
    }
    QCOMPARE(listNameText(loaded.ListNames[27]), std::string_view("Mine"));
}

void TestUserStats::filesPerAccount()
{
    const std::string folder = dir_->path().toStdString();
    // The file name is the card file name with the account as three digits.
    QCOMPARE(QString::fromStdString(statsPath(folder, "Spain", 2).filename().string()), QString("Spain.002"));
    QCOMPARE(QString::fromStdString(statsPath(folder, "Spain", 3).filename().string()), QString("Spain.003"));

    CardStore two = makeStore({1});
    two.Cards[0].History.fill(2);
    QVERIFY(saveStats(statsPath(folder, "Spain", 2), two, 2));
    CardStore three = makeStore({1});
    three.Cards[0].History.fill(3);
    QVERIFY(saveStats(statsPath(folder, "Spain", 3), three, 3));

    for (int account : {2, 3}) {
        CardStore store = makeStore({1});
        uint32_t active = 0;
        QCOMPARE(loadStats(statsPath(folder, "Spain", account), account, store, active), StatsLoadStatus::Loaded);
        QCOMPARE(active, uint32_t(account));
        QCOMPARE(store.Cards[0].History[0], uint32_t(account));
    }
    // Another card file of the same account has no statistics yet.
    CardStore store = makeStore({1});
    uint32_t active = 0;
    // The account number alone does not find a file; the card file name is part of the path.
    QCOMPARE(loadStats(statsPath(folder, "Mexico", 2), 2, store, active), StatsLoadStatus::Missing);
}

void TestUserStats::failedSaveKeepsOldFile()
{
    const std::filesystem::path path = statsPath(dir_->path().toStdString(), "Spain", 2);
    CardStore small = makeStore({1, 2});
    QVERIFY(saveStats(path, small, 1));
    const std::string old = encodeStats(small, 1);

    // Twenty records need far more than the 100 bytes the limit allows beyond the old file's size,
    // so the write fails partway.
    CardStore big = makeStore({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    {
        // The limit is lifted when the block ends, before the file is read back.
        FileSizeLimit limit(old.size() + 100);
        QVERIFY(!saveStats(path, big, 3));
    }
    std::string now;
    QCOMPARE(readWholeFile(path, now), FileReadStatus::Ok);
    // A failed save leaves the previous file byte for byte. Hidden files are counted next, so a
    // temporary file from the failed save must be gone too.
    QCOMPARE(now, old);
    // No temporary file is left behind.
    QCOMPARE(QDir(dir_->filePath("UserList")).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Nowhere to write at all.
    QVERIFY(!saveStats(dir_->filePath("missing/Spain.002").toStdString(), small, 1));
    // An empty path fails as well as a path inside a folder that does not exist.
    QVERIFY(!saveStats({}, small, 1));
}

QL_CORE_TEST_MAIN(TestUserStats)
#include "tst_userstats.moc"
