// Event sounds: names, the folders they come from, and the Sounds Options window.
#include "platform/Audio.h"
#include "platform/Pcm.h"
#include "platform/Text.h"
#include "speech/Sounds.h"
#include "speech/TSoundsBox.h"
#include "support/Fixtures.h"
#include "support/TimeScale.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>

using namespace ql;
using namespace ql::test;

namespace {

// Writes a short valid wave file, a 440 tone encoded by encodeWav. A failed QVERIFY here returns
// only from this helper; the calling test goes on.
void writeWav(const QString& path)
{
    const std::string bytes = encodeWav(tone(440, 50));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), qint64(bytes.size()));
}

// Per-test setup. It points the system media folder at a temporary directory, silences audio,
// scales time by 0.001, resets the media player and installs account record 1 as the current
// account.
struct Session : FormSession {
    QTemporaryDir system;
    Session()
    {
        qputenv("QUILLORY_SYSTEM_MEDIA", system.path().toUtf8());
        Audio::setSilent(true);
        ql::test::scaleTime(0.001);
        // Each test starts from a fresh player, so a test that leaves it unusable does not affect
        // the next one.
        resetMediaPlayer();
        study.Account = factoryRecord(1);
        study.CurrentAccount = 1;
    }
    // The variable is cleared again so that it does not leak into later tests.
    ~Session() { qunsetenv("QUILLORY_SYSTEM_MEDIA"); }
};

} // namespace

class TestSounds : public QObject {
    Q_OBJECT
private slots:
    // The rows expect words split at blanks: first letter upper case, the rest lower case, digits
    // left as they are. From the accent row on, the text is left unchanged.
    void wordCapitals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("upper") << "CHIMES.WAV" << "Chimes.wav";
        QTest::newRow("blanks") << "my BIG sound.wav" << "My Big Sound.wav";
        QTest::newRow("digits") << "2ding.wav" << "2ding.wav";
        QTest::newRow("stops at accents") << QString::fromUtf8("caf\u00c9 BAR.wav") << QString::fromUtf8("Caf\u00c9 BAR.wav");
    }
    void wordCapitals()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        // The name goes through the toCp/fromCp code-page conversion both ways, so the rows test
        // the byte form wordCapitals works on.
        QCOMPARE(fromCp(ql::wordCapitals(toCp(name))), shown);
    }

    // Captions keep a leading blank and pad the count to three places, which gives two blanks
    // before 25 and one before 100.
    void slotCaptions()
    {
        QCOMPARE(soundSlotCaption(0), QStringLiteral(" User Start Up"));
        QCOMPARE(soundSlotCaption(4), QStringLiteral(" Every  25 Questions"));
        QCOMPARE(soundSlotCaption(8), QStringLiteral(" Every 100 Correct"));
    }

    // A missing file and a name with a path part are both skipped and leave the player usable.
    // Only a file that exists but is not a valid wave makes MediaPlayerUsable() false.
    void aFileThatCannotBeOpenedTurnsLaterSoundsIntoBeeps()
    {
        Session s;
        writeWav(s.folder.path(QStringLiteral("Media/Ding.wav")));
        PlaySoundFile("Ding.wav");
        QVERIFY(MediaPlayerUsable());
        PlaySoundFile("Nothing.wav"); // missing: silence, no change
        PlaySoundFile("../Ding.wav"); // a name is never a path
        QVERIFY(MediaPlayerUsable());
        QFile bad(s.folder.path(QStringLiteral("Media/Bad.wav")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a wave file");
        bad.close();
        PlaySoundFile("Bad.wav");
        QVERIFY(!MediaPlayerUsable());
    }

    // Expected list: the two pseudo names first, then the names from the account's Media folder
    // and the system folder, with word capitals applied, sorted, and each listed once. CHIMES.WAV
    // and Chimes.wav give one entry.
    void listOffersPseudoNamesThenBothFoldersOnce()
    {
        Session s;
        writeWav(s.folder.path(QStringLiteral("Media/CHIMES.WAV")));
        writeWav(s.folder.path(QStringLiteral("Media/tada.wav")));
        writeWav(s.system.filePath(QStringLiteral("Chimes.wav")));
        writeWav(s.system.filePath(QStringLiteral("Alarm.wav")));
        TSoundsBox box(*s.form);
        QCOMPARE(box.availableSounds(), (QStringList{"--- None ---", "--- Tone ---", "Alarm.wav", "Chimes.wav", "Tada.wav"}));
    }

    void acceptKeepsAndCancelDropsTheChanges_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("accept") << true;
        QTest::newRow("cancel") << false;
    }
    // btnChangeClick edits only the grid. Accept writes the account's SoundNames; cancel keeps the
    // defaults, Notify.wav in slot 1 and Tada.wav in slot 3.
    void acceptKeepsAndCancelDropsTheChanges()
    {
        QFETCH(bool, accept);
        Session s;
        writeWav(s.folder.path(QStringLiteral("Media/Chimes.wav")));
        TSoundsBox box(*s.form);
        box.show();
        QCOMPARE(box.SndGrid->item(1, 1)->text(), QStringLiteral("Notify.wav"));
        box.SndGrid->selectRow(1);
        box.SndList->setCurrentText(QStringLiteral("--- Tone ---"));
        box.btnChangeClick();
        box.SndGrid->selectRow(3);
        box.SndList->setCurrentText(QStringLiteral("Chimes.wav"));
        box.btnChangeClick();
        (accept ? box.btnAccept : box.Button1)->click();
        const AccountRecord& rec = s.study.Account;
        QCOMPARE(QString::fromLatin1(rec.SoundNames[1]), accept ? QStringLiteral("--- Tone ---") : QStringLiteral("Notify.wav"));
        QCOMPARE(QString::fromLatin1(rec.SoundNames[3]), accept ? QStringLiteral("Chimes.wav") : QStringLiteral("Tada.wav"));
        // The next opening starts from the account's names again.
        box.show();
        // Reopening fills the grid from the account again, so after a cancel the edited grid text
        // is gone.
        QCOMPARE(box.SndGrid->item(1, 1)->text(), QString::fromLatin1(rec.SoundNames[1]));
        box.reject();
    }

    // A grid click selects the cell's name in the list only when the list offers it; for Gone.wav
    // the list keeps index 1.
    void gridClickSelectsKnownNamesOnly()
    {
        Session s;
        TSoundsBox box(*s.form);
        box.show();
        box.SndGrid->item(2, 1)->setText(QStringLiteral("Gone.wav"));
        box.SndList->setCurrentIndex(1);
        box.SndGrid->setCurrentCell(2, 1);
        box.SndGridClick();
        QCOMPARE(box.SndList->currentIndex(), 1);
        box.SndGrid->item(2, 1)->setText(QStringLiteral("--- None ---"));
        box.SndGridClick();
        QCOMPARE(box.SndList->currentText(), QStringLiteral("--- None ---"));
        box.reject();
    }
};

QL_GUI_TEST_MAIN(TestSounds)
#include "tst_sounds.moc"
