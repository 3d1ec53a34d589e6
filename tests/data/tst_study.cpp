// The study session's file operations, without any window: what they change and
// the status they return.
#include "data/Study.h"

#include "support/TestMain.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace ql;

namespace {

// Builds three cards numbered 1 to 3 by advancing LastCardNo; each is on list 1 and private list
// 32.
CardStore threeCards()
{
    CardStore st;
    for (const char* side1 : {"uno", "dos", "tres"}) {
        CardRecord c;
        c.CardNo = ++st.LastCardNo;
        setField(c.Side1, side1);
        setField(c.Side2, "x");
        c.ListBits = 1u | 0x80000000u; // list 1 and the private list 32
        st.Cards.push_back(c);
    }
    return st;
}

} // namespace

class TestStudy : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before every test function, so each one starts with a fresh temporary
    // folder, the CardList and UserList subfolders, and a Words card file of three cards.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        for (const char* sub : {"CardList", "UserList"})
            QVERIFY(QDir(dir_->path()).mkpath(QLatin1String(sub)));
        study_ = std::make_unique<Study>();
        study_->ProgramFolder = dir_->path().toStdString();
        CardStore cards = threeCards();
        QVERIFY(writeCardFile(study_->cardPathOf("Words"), cards));
    }

    void openAccountsMakesTheFolder()
    {
        // Removing the whole folder and recreating it empty makes openAccounts create the accounts
        // file itself; the new file holds two records.
        QVERIFY(QDir(dir_->path()).removeRecursively());
        QVERIFY(QDir().mkpath(dir_->path()));
        QCOMPARE(study_->openAccounts().status, AccountFile::OpenStatus::Created);
        QVERIFY(study_->AccountsFileCreated);
        QCOMPARE(study_->Accounts.recordCount(), 2);
    }

    void useAccountFallsBackToFactory()
    {
        QVERIFY(study_->openAccounts());
        // Record 1 exists and is the administrator.
        study_->useAccount(1);
        QCOMPARE(study_->CurrentAccount, 1);
        QCOMPARE(fieldText(study_->Account.Name), std::string_view("Administrator"));
        // A missing record still becomes the current account number, but its settings come from
        // the new-account default record.
        study_->useAccount(7); // no such record
        QCOMPARE(study_->CurrentAccount, 7);
        QCOMPARE(fieldText(study_->Account.Name), std::string_view("New Account Settings"));
    }

    void readCards_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("account");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("cards");
        QTest::addColumn<bool>("privateLists");
        QTest::newRow("administrator keeps private lists") << "Words" << 1 << int(CardReadStatus::Ok) << 3 << true;
        QTest::newRow("user does not") << "Words" << 2 << int(CardReadStatus::Ok) << 3 << false;
        QTest::newRow("missing") << "None" << 1 << int(CardReadStatus::NotExist) << 0 << false;
        // An empty path reads as NotExist.
        QTest::newRow("no name") << "" << 1 << int(CardReadStatus::NotExist) << 0 << false;
        QTest::newRow("damaged") << "Damaged" << 1 << int(CardReadStatus::Damaged) << 0 << false;
    }
    void readCards()
    {
        QFETCH(QString, file);
        QFETCH(int, account);
        QFETCH(int, status);
        QFETCH(int, cards);
        QFETCH(bool, privateLists);
        // The damaged file is rewritten for every row because init replaces the folder.
        QVERIFY(writeFileAtomically(study_->cardPathOf("Damaged"), "too short"));
        study_->CurrentAccount = account;
        // Setting the flag first shows that only a successful read clears it.
        study_->store.CardsDirty = true;
        const std::filesystem::path path = file.isEmpty() ? std::filesystem::path() : study_->cardPathOf(file.toStdString());
        const CardReadResult r = study_->readCards(path);
        QCOMPARE(int(r.status), status);
        QCOMPARE(study_->store.cardCount(), cards);
        QCOMPARE(study_->store.CardsDirty, status != int(CardReadStatus::Ok)); // only a read clears it
        // The top list bit survives the read only for account 1; account 2 loses it.
        if (cards > 0)
            QCOMPARE((study_->store.Cards[0].ListBits & 0x80000000u) != 0, privateLists);
    }

    void writeCards_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("maySave");
        QTest::addColumn<bool>("blocked"); // a folder where the file goes
        QTest::addColumn<int>("status");
        // Accounts 0 and 1 save without MaySave, while account 2 needs it.
        QTest::newRow("administrator") << 1 << false << false << int(SaveStatus::Saved);
        QTest::newRow("user with the right") << 2 << true << false << int(SaveStatus::Saved);
        QTest::newRow("user without the right") << 2 << false << false << int(SaveStatus::NotAllowed);
        QTest::newRow("new-account settings") << 0 << false << false << int(SaveStatus::Saved);
        QTest::newRow("cannot write") << 1 << false << true << int(SaveStatus::Failed);
    }
    void writeCards()
    {
        QFETCH(int, account);
        QFETCH(bool, maySave);
        QFETCH(bool, blocked);
        QFETCH(int, status);
        study_->CurrentAccount = account;
        study_->Account.MaySave = maySave ? 1 : 0;
        study_->store = threeCards();
        study_->store.CardsDirty = true;
        const std::filesystem::path path = study_->cardPathOf("Out");
        // A folder at the target path makes the write fail with is_a_directory.
        if (blocked)
            QVERIFY(QDir().mkpath(QString::fromStdString(path.string())));
        const SaveResult r = study_->writeCards(path);
        QCOMPARE(int(r.status), status);
        // The result names the target path whatever the status.
        QCOMPARE(r.path, path);
        // Only a successful save clears the dirty flag.
        QCOMPARE(study_->store.CardsDirty, status != int(SaveStatus::Saved));
        if (status == int(SaveStatus::Failed))
            QCOMPARE(r.error, std::make_error_code(std::errc::is_a_directory));
    }

    void statisticsRoundTrip()
    {
        study_->CurrentAccount = 2;
        QVERIFY(study_->readCards(study_->cardPathOf("Words")).status == CardReadStatus::Ok);
        // The statistics path is built from CardFileName and the account, which gives
        // UserList/Words.002 for account 2.
        study_->store.CardFileName = "Words"; // the window names the open file
        // No statistics yet: due on the next save.
        QCOMPARE(study_->loadStats(2), StatsLoadStatus::Missing);
        QVERIFY(study_->StatsDirty);
        QCOMPARE(study_->ActiveLists, 1u);
        study_->store.Cards[1].History[4] = 0b1011;
        study_->ActiveLists = 3;
        const SaveResult saved = study_->saveStats();
        QVERIFY(saved.saved());
        QCOMPARE(saved.path, study_->ProgramFolder / "UserList" / "Words.002");
        QVERIFY(!study_->StatsDirty);

        // Clearing the history first shows that loadStats restores it from the file.
        study_->store.Cards[1].History[4] = 0;
        QCOMPARE(study_->loadStats(2), StatsLoadStatus::Loaded);
        QVERIFY(!study_->StatsDirty);
        QCOMPARE(study_->store.Cards[1].History[4], 0b1011u);
        QCOMPARE(study_->ActiveLists, 3u);
        // Another account has its own file.
        QCOMPARE(study_->loadStats(3), StatsLoadStatus::Missing);
        QCOMPARE(study_->store.Cards[1].History[4], 0u);
    }

    void failedStatisticsSaveKeepsThemDue()
    {
        study_->CurrentAccount = 2;
        QVERIFY(study_->readCards(study_->cardPathOf("Words")).status == CardReadStatus::Ok);
        study_->StatsDirty = true;
        // A folder where the statistics file belongs makes the save fail.
        QVERIFY(QDir().mkpath(QString::fromStdString(study_->currentStatsPath().string())));
        const SaveResult r = study_->saveStats();
        QCOMPARE(r.status, SaveStatus::Failed);
        QCOMPARE(r.error, std::make_error_code(std::errc::is_a_directory));
        // A failed save leaves the statistics due for the next save.
        QVERIFY(study_->StatsDirty);
    }

private:
    // Replaced in init for each test; QTemporaryDir removes the old folder when it is destroyed.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Study> study_;
};

QL_CORE_TEST_MAIN(TestStudy)
#include "tst_study.moc"
