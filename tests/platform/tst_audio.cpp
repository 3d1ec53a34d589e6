// The audio layer, silent and a hundred times faster: every sound reports its
// end exactly once, on the GUI thread, also when stopped.
#include "platform/Audio.h"

#include "support/TestMain.h"
#include "support/TimeScale.h"

#include <QFile>
#include <QAudioDevice> // before QMediaDevices, which needs it complete
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

using namespace ql;

namespace {

std::shared_ptr<const Pcm> silenceOf(int ms)
{
    auto pcm = std::make_shared<Pcm>();
    // Multiplying before dividing in size_t keeps short lengths and avoids int overflow. At a rate
    // r, 3000 ms gives 3r samples, and 10 ms gives r/100 rather than 0.
    pcm->samples.assign(static_cast<size_t>(pcm->rate) * static_cast<size_t>(ms) / 1000, 0);
    return pcm;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only if the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Sounds here are silent sample buffers. Each test counts done callbacks to check when and how
// often they arrive.
class TestAudio : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void playReportsOnce();
    void doneComesLaterEvenForNothing();
    void doneOnGuiThread();
    void stopReportsAtOnce();
    void stopAllReportsEach();
    void doneMayPlayAndStop();
    void stopAllKeepsSoundsStartedByDone();
    void handlesAreDistinct();
    void playFile_data();
    void playFile();
    void beep();
    void elapsed();
    void withoutDeviceNeverFails();
};

void TestAudio::initTestCase()
{
    Audio::setSilent(true);
    ql::test::scaleTime(0.01);
    // Whatever the machine has, asking does no harm.
    QCOMPARE(Audio::instance().hasDevice(), !QMediaDevices::audioOutputs().isEmpty());
}

// Stops every sound left over, so no callback lands in the next test. Also restores the silent
// mode and time scale, since withoutDeviceNeverFails turns silent mode off.
void TestAudio::cleanup()
{
    Audio::instance().stopAll();
    Audio::setSilent(true);
    ql::test::scaleTime(0.01);
}

void TestAudio::playReportsOnce()
{
    int calls = 0;
    const int h = Audio::instance().play(silenceOf(3000), [&] { ++calls; }); // 30 ms here
    QVERIFY(h > 0);
    QCOMPARE(calls, 0);
    // While a sound plays, elapsedMs is at least 0. Once it has ended, elapsedMs gives -1.
    QVERIFY(Audio::instance().elapsedMs(h) >= 0);
    QTRY_COMPARE(calls, 1);
    QCOMPARE(Audio::instance().elapsedMs(h), -1);
    // 60 ms is twice the scaled length, so a second callback would have had time to arrive.
    QTest::qWait(60);
    QCOMPARE(calls, 1);
    Audio::instance().stop(h); // finished: nothing more
    QCOMPARE(calls, 1);
}

void TestAudio::doneComesLaterEvenForNothing()
{
    int calls = 0;
    // A null buffer and an empty one both still report done, two calls in all.
    Audio::instance().play(nullptr, [&] { ++calls; });
    Audio::instance().play(std::make_shared<const Pcm>(), [&] { ++calls; });
    QCOMPARE(calls, 0); // never from inside play()
    QTRY_COMPARE(calls, 2);
    Audio::instance().play(silenceOf(10)); // no callback at all
    QTest::qWait(20);
}

void TestAudio::doneOnGuiThread()
{
    QThread* seen = nullptr;
    Audio::instance().play(silenceOf(500), [&] { seen = QThread::currentThread(); });
    QTRY_VERIFY(seen != nullptr);
    QCOMPARE(seen, QCoreApplication::instance()->thread());
}

void TestAudio::stopReportsAtOnce()
{
    int calls = 0;
    const int h = Audio::instance().play(silenceOf(60000), [&] { ++calls; }); // 600 ms here
    Audio::instance().stop(h);
    // stop calls the callback before it returns, not later from the event loop.
    QCOMPARE(calls, 1);
    QCOMPARE(Audio::instance().elapsedMs(h), -1);
    // Stopping the same handle again, a negative handle or an unknown one does nothing.
    Audio::instance().stop(h);
    Audio::instance().stop(-5);
    Audio::instance().stop(123456);
    QTest::qWait(50);
    QCOMPARE(calls, 1);
}

void TestAudio::stopAllReportsEach()
{
    int calls[3] = {0, 0, 0};
    int handles[3];
    for (int i = 0; i < 3; ++i)
        handles[i] = Audio::instance().play(silenceOf(60000), [&calls, i] { ++calls[i]; });
    Audio::instance().stopAll();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(calls[i], 1);
        QCOMPARE(Audio::instance().elapsedMs(handles[i]), -1);
    }
    Audio::instance().stopAll(); // nothing left
    int later = 0;
    Audio::instance().play(silenceOf(100), [&] { ++later; });
    QTRY_COMPARE(later, 1);
    for (int c : calls)
        QCOMPARE(c, 1);
}

void TestAudio::doneMayPlayAndStop()
{
    int first = 0, second = 0, third = 0;
    int thirdHandle = Audio::instance().play(silenceOf(60000), [&] { ++third; });
    Audio::instance().play(silenceOf(100), [&] {
        ++first;
        // third is reported once, from inside this callback, before the new sound starts.
        Audio::instance().stop(thirdHandle); // stopping another sound from a callback
        Audio::instance().play(silenceOf(100), [&] { ++second; });
    });
    QTRY_COMPARE(first, 1);
    QCOMPARE(third, 1);
    QTRY_COMPARE(second, 1);
    QTest::qWait(20);
    QCOMPARE(first, 1);
    QCOMPARE(second, 1);
}

void TestAudio::stopAllKeepsSoundsStartedByDone()
{
    int stopped = 0, follow = 0;
    Audio::instance().play(silenceOf(60000), [&] {
        ++stopped;
        Audio::instance().play(silenceOf(100), [&] { ++follow; });
    });
    // The sound started by the callback during stopAll is not stopped. It plays on and reports
    // later.
    Audio::instance().stopAll();
    QCOMPARE(stopped, 1);
    QCOMPARE(follow, 0);
    QTRY_COMPARE(follow, 1);
}

void TestAudio::handlesAreDistinct()
{
    const int a = Audio::instance().play(silenceOf(100));
    const int b = Audio::instance().play(silenceOf(100));
    QVERIFY(a > 0 && b > 0 && a != b);
    Audio::instance().stop(a);
    // A stopped handle is not handed out again.
    const int c = Audio::instance().play(silenceOf(100));
    QVERIFY(c != a && c != b);
}

void TestAudio::playFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plays");
    QTest::newRow("generated WAV") << "tone.wav" << QByteArray::fromStdString(encodeWav(tone(880, 300))) << true;
    // An empty name makes playFile point at absent.wav, which is never written.
    QTest::newRow("missing file") << QString() << QByteArray() << false;
    QTest::newRow("empty file") << "empty.wav" << QByteArray() << false;
    // The length 24 is given explicitly because the literal holds NUL bytes.
    QTest::newRow("garbage") << "garbage.wav" << QByteArray("RIFF\x10\0\0\0WAVEjunkjunkjunk", 24) << false;
    QTest::newRow("text") << "notes.wav" << QByteArray("this is no sound at all\n") << false;
}

void TestAudio::playFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plays);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name.isEmpty() ? QStringLiteral("absent.wav") : name);
    if (!name.isEmpty())
        QVERIFY(writeFile(path, bytes));
    int calls = 0;
    // playFile returns false for files it cannot play and then never calls done, unlike play with
    // a null buffer.
    QCOMPARE(Audio::instance().playFile(path, [&] { ++calls; }), plays);
    if (plays) {
        QTRY_COMPARE(calls, 1);
    } else {
        QTest::qWait(20);
        QCOMPARE(calls, 0); // nothing was played
    }
}

void TestAudio::beep()
{
    int calls = 0;
    Audio::instance().beep(1000, 200, [&] { ++calls; });
    QTRY_COMPARE(calls, 1);
    Audio::instance().beep(0, 0, [&] { ++calls; }); // nothing to hear still reports
    QTRY_COMPARE(calls, 2);
}

void TestAudio::elapsed()
{
    // Handle 0 is never a playing sound.
    QCOMPARE(Audio::instance().elapsedMs(0), -1);
    const int h = Audio::instance().play(silenceOf(60000)); // 600 ms here
    int last = Audio::instance().elapsedMs(h);
    QVERIFY(last >= 0);
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(10);
        const int now = Audio::instance().elapsedMs(h);
        if (now < 0)
            break; // a very slow machine may have finished it
        QVERIFY(now >= last);
        // 60000 is the sound's own length in sound time, the upper bound for elapsed.
        QVERIFY(now <= 60000);
        last = now;
    }
    QVERIFY(last > 0); // sound time runs a hundred times faster than the clock
    Audio::instance().stop(h);
    QCOMPARE(Audio::instance().elapsedMs(h), -1);
}

void TestAudio::withoutDeviceNeverFails()
{
    if (Audio::instance().hasDevice())
        QSKIP("this machine has a sound device");
    // Not silent: the layer finds no device and waits silently by itself.
    Audio::setSilent(false);
    int calls = 0;
    Audio::instance().play(silenceOf(1000), [&] { ++calls; });
    Audio::instance().beep(440, 500, [&] { ++calls; });
    // Stopping at once gives the first call. The played and beeped sounds report later, for 3 in
    // all.
    const int h = Audio::instance().play(silenceOf(60000), [&] { ++calls; });
    Audio::instance().stop(h);
    QCOMPARE(calls, 1);
    QTRY_COMPARE(calls, 3);
}

QL_GUI_TEST_MAIN(TestAudio)
#include "tst_audio.moc"
