// WAV reading and writing and the beep tone.
#include "platform/Pcm.h"

#include "support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <string>

using namespace ql;

namespace {

// Two bytes, low byte first.
std::string le16(int v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

// Four bytes, low byte first.
std::string le32(uint32_t v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
            static_cast<char>((v >> 24) & 0xFF)};
}

// Writes the id, the 32-bit body size, then the body. The size excludes the pad byte, so the body
// "abc" gives 4 + 4 + 3 + 1 = 12 bytes.
std::string chunk(const std::string& id, const std::string& body, bool pad = true)
{
    std::string c = id + le32(static_cast<uint32_t>(body.size())) + body;
    if (pad && body.size() % 2)
        c.push_back('\0');
    return c;
}

// The 16-byte fmt body. For example, 2 channels at 16 bits give a block align of 4 and a byte rate
// of 22050 × 4 = 88200.
std::string fmtBody(int format, int channels, int rate, int bits)
{
    const int align = channels * bits / 8;
    return le16(format) + le16(channels) + le32(static_cast<uint32_t>(rate)) +
           le32(static_cast<uint32_t>(rate * align)) + le16(align) + le16(bits);
}

// The RIFF size counts the 4 bytes of "WAVE" plus all the chunks.
std::string riff(const std::string& chunks)
{
    return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// v & 0xFFFF turns a negative value into its 16-bit two's complement, so -1 is written as FF FF.
std::string samples16(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += le16(v & 0xFFFF);
    return s;
}

// Copies the samples into a QList so that QCOMPARE can print both sides when they differ.
QList<int> toList(const Pcm& pcm)
{
    return QList<int>(pcm.samples.begin(), pcm.samples.end());
}

} // namespace

class TestPcm : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void encodedHeader();
    void formats_data();
    void formats();
    void rejected_data();
    void rejected();
    void oddChunkPadding();
    void dataBeforeFormat();
    void truncatedData();
    void everyPrefixIsSafe();
    void garbageIsSafe();
    void failureLeavesOutput();
    void toneShape();
    void toneEdges_data();
    void toneEdges();
};

void TestPcm::roundTrip_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<QList<int>>("values");
    QTest::newRow("empty") << 22050 << QList<int>{};
    QTest::newRow("one sample") << 8000 << QList<int>{-1};
    QTest::newRow("extremes") << 44100 << QList<int>{0, 32767, -32768, 1, -1, 12345, -12345};
    QTest::newRow("odd count") << 11025 << QList<int>{5, 6, 7};
}

void TestPcm::roundTrip()
{
    QFETCH(int, rate);
    QFETCH(QList<int>, values);
    Pcm pcm;
    pcm.rate = rate;
    for (int v : values)
        pcm.samples.push_back(static_cast<int16_t>(v));
    const std::string wav = encodeWav(pcm);
    // 44 bytes is 12 for the RIFF header, 24 for the fmt chunk and 8 for the data header, plus 2
    // bytes per mono 16-bit sample. Three samples are 6 bytes, so no pad is needed.
    QCOMPARE(wav.size(), size_t(44) + 2 * pcm.samples.size());
    Pcm back;
    QVERIFY(decodeWav(wav, back));
    QCOMPARE(back.rate, rate);
    QCOMPARE(toList(back), values);
    // A decoded Pcm is expected to come back with no words.
    QVERIFY(back.words.empty());
}

void TestPcm::encodedHeader()
{
    Pcm pcm;
    pcm.rate = 22050;
    pcm.samples = {1, 2};
    const std::string wav = encodeWav(pcm);
    const std::string expected =
        riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("data", samples16({1, 2})));
    // The whole file must match the hand-built bytes exactly, header included.
    QCOMPARE(QByteArray::fromStdString(wav), QByteArray::fromStdString(expected));
}

void TestPcm::formats_data()
{
    QTest::addColumn<QByteArray>("wav");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QList<int>>("samples");

    // 8-bit samples are unsigned around 128 and scaled by 256: 0x80 gives 0, 0xFF gives 127 × 256
    // = 32512, 0x00 gives -32768 and 0x81 gives 256.
    const std::string mono8 = riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + chunk("data", std::string("\x80\xFF\x00\x81", 4)));
    QTest::newRow("8-bit mono") << QByteArray::fromStdString(mono8) << 8000 << QList<int>{0, 127 * 256, -32768, 256};

    // Left and right are averaged; 8-bit samples are unsigned around 128.
    const std::string stereo8 = riff(chunk("fmt ", fmtBody(1, 2, 11025, 8)) +
                                     chunk("data", std::string("\x80\x80\xFF\x01\x00\x00\xC0\x80", 8)));
    // The frames (80,80), (FF,01), (00,00) and (C0,80) give 0, (32512 - 32512) / 2 = 0, -32768 and
    // (16384 + 0) / 2 = 8192.
    QTest::newRow("8-bit stereo") << QByteArray::fromStdString(stereo8) << 11025
                                  << QList<int>{0, (127 * 256 + -127 * 256) / 2, -32768, 64 * 256 / 2};

    const std::string stereo16 =
        riff(chunk("fmt ", fmtBody(1, 2, 48000, 16)) + chunk("data", samples16({1000, 3000, -32768, -32768, 32767, -32767})));
    // The frame averages are (1000 + 3000) / 2 = 2000, then -32768 and 0.
    QTest::newRow("16-bit stereo") << QByteArray::fromStdString(stereo16) << 48000 << QList<int>{2000, -32768, 0};

    // WAVE_FORMAT_EXTENSIBLE with the PCM sub-format.
    std::string ext = fmtBody(0xFFFE, 1, 22050, 16) + le16(22) + le16(16) + le32(4) + le16(1) +
                      std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // The extension adds a size of 22, 16 valid bits, a channel mask of 4, the sub-format code 1
    // and the 14 bytes given. The decoder must read the code from this sub-format.
    const std::string extensible = riff(chunk("fmt ", ext) + chunk("data", samples16({7, -7})));
    QTest::newRow("extensible PCM") << QByteArray::fromStdString(extensible) << 22050 << QList<int>{7, -7};

    const std::string empty = riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("data", ""));
    QTest::newRow("no samples") << QByteArray::fromStdString(empty) << 22050 << QList<int>{};

    const std::string unknown = riff(chunk("fmt ", fmtBody(1, 1, 16000, 16)) + chunk("fact", le32(2)) +
                                     chunk("LIST", "INFOISFT\x04\0\0\0abc\0") + chunk("data", samples16({3, 4})));
    QTest::newRow("unknown chunks skipped") << QByteArray::fromStdString(unknown) << 16000 << QList<int>{3, 4};

    // A larger fmt chunk (cbSize 0) is fine.
    const std::string fmt18 = riff(chunk("fmt ", fmtBody(1, 1, 22050, 16) + le16(0)) + chunk("data", samples16({9})));
    QTest::newRow("18-byte fmt") << QByteArray::fromStdString(fmt18) << 22050 << QList<int>{9};

    // Streaming writers leave the RIFF length 0 or 0xFFFFFFFF.
    std::string zeroLength = riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("data", samples16({1, 2})));
    // Bytes 4 to 7 hold the RIFF size, so a size of 0 must not stop the decoder from walking the
    // chunks.
    zeroLength.replace(4, 4, le32(0));
    QTest::newRow("RIFF length 0") << QByteArray::fromStdString(zeroLength) << 22050 << QList<int>{1, 2};
    std::string hugeData = riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("data", samples16({1, 2})));
    hugeData.replace(4, 4, le32(0xFFFFFFFF));
    // Offset 40 is the data size field: 12 for the RIFF header, 24 for the fmt chunk and 4 for
    // "data". The decoder must take only the samples that are present.
    hugeData.replace(40, 4, le32(0xFFFFFFFF));
    QTest::newRow("data length unknown") << QByteArray::fromStdString(hugeData) << 22050 << QList<int>{1, 2};

    const std::string twoData = riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("data", samples16({1})) +
                                     chunk("data", samples16({2})));
    // Only the first data chunk is used; the second one is ignored.
    QTest::newRow("first data chunk") << QByteArray::fromStdString(twoData) << 22050 << QList<int>{1};
}

void TestPcm::formats()
{
    QFETCH(QByteArray, wav);
    QFETCH(int, rate);
    QFETCH(QList<int>, samples);
    Pcm pcm;
    QVERIFY(decodeWav(wav.toStdString(), pcm));
    QCOMPARE(pcm.rate, rate);
    QCOMPARE(toList(pcm), samples);
}

void TestPcm::rejected_data()
{
    QTest::addColumn<QByteArray>("wav");
    const std::string data = chunk("data", samples16({1, 2}));
    auto row = [](const char* name, const std::string& bytes) { QTest::newRow(name) << QByteArray::fromStdString(bytes); };
    row("empty", "");
    row("RIFF only", "RIFF");
    row("header only", riff(""));
    row("not RIFF", "RIFX" + le32(4) + "WAVE");
    row("not WAVE", "RIFF" + le32(4) + "AVI ");
    row("no fmt", riff(data));
    row("no data", riff(chunk("fmt ", fmtBody(1, 1, 22050, 16))));
    row("float", riff(chunk("fmt ", fmtBody(3, 1, 22050, 32)) + data));
    row("A-law", riff(chunk("fmt ", fmtBody(6, 1, 8000, 8)) + data));
    row("24-bit", riff(chunk("fmt ", fmtBody(1, 1, 22050, 24)) + data));
    row("three channels", riff(chunk("fmt ", fmtBody(1, 3, 22050, 16)) + data));
    row("no channels", riff(chunk("fmt ", fmtBody(1, 0, 22050, 16)) + data));
    row("rate 0", riff(chunk("fmt ", fmtBody(1, 1, 0, 16)) + data));
    std::string badAlign = fmtBody(1, 2, 22050, 16);
    // Block align sits at offset 12 of the fmt body; it is set to 3 instead of 2 × 16 / 8 = 4.
    badAlign.replace(12, 2, le16(3));
    row("wrong block align", riff(chunk("fmt ", badAlign) + data));
    // Cutting the body to 14 bytes drops the bits-per-sample field.
    row("short fmt", riff(chunk("fmt ", fmtBody(1, 1, 22050, 16).substr(0, 14)) + data));
    // Sub-format code 3, rather than 1, under the extensible format.
    std::string ext = fmtBody(0xFFFE, 1, 22050, 16) + le16(22) + le16(16) + le32(4) + le16(3) + std::string(14, '\0');
    row("extensible float", riff(chunk("fmt ", ext) + data));
    // The extension size claims 22 bytes, but none follow.
    row("extensible cut", riff(chunk("fmt ", fmtBody(0xFFFE, 1, 22050, 16) + le16(22)) + data));
    std::string cutFmt = riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)));
    // Dropping the last 5 bytes ends the file in the middle of the fmt body.
    row("fmt cut", cutFmt.substr(0, cutFmt.size() - 5));
}

void TestPcm::rejected()
{
    QFETCH(QByteArray, wav);
    Pcm pcm;
    QVERIFY(!decodeWav(wav.toStdString(), pcm));
}

void TestPcm::oddChunkPadding()
{
    // An odd-sized chunk is followed by one pad byte before the next chunk.
    const std::string wav = riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("junk", "abc") +
                                 chunk("data", samples16({10, 20, 30})));
    Pcm pcm;
    QVERIFY(decodeWav(wav, pcm));
    QCOMPARE(toList(pcm), (QList<int>{10, 20, 30}));

    // An 8-bit data chunk of odd length, padded, followed by another chunk.
    const std::string odd8 = riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + chunk("data", std::string("\x80\x80\x80", 3)) +
                                  chunk("LIST", "xx"));
    // pcm is reused from the first decode, so the size of 3 shows that the earlier samples were
    // replaced, not appended to.
    QVERIFY(decodeWav(odd8, pcm));
    QCOMPARE(pcm.samples.size(), size_t(3));
}

void TestPcm::dataBeforeFormat()
{
    // A data chunk before the fmt chunk must still decode, using the format that follows it.
    const std::string wav = riff(chunk("data", samples16({-5, 5})) + chunk("fmt ", fmtBody(1, 1, 32000, 16)));
    Pcm pcm;
    QVERIFY(decodeWav(wav, pcm));
    QCOMPARE(pcm.rate, 32000);
    QCOMPARE(toList(pcm), (QList<int>{-5, 5}));
}

void TestPcm::truncatedData()
{
    // A cut file gives the whole frames that are there.
    const std::string full = riff(chunk("fmt ", fmtBody(1, 2, 22050, 16)) + chunk("data", samples16({2, 4, 6, 8, 10, 12})));
    Pcm pcm;
    // The frames (2,4), (6,8) and (10,12) average to 3, 7 and 11. Removing 3 bytes leaves one byte
    // of the last frame, so that frame is dropped.
    QVERIFY(decodeWav(full.substr(0, full.size() - 3), pcm)); // half of the last frame gone
    QCOMPARE(toList(pcm), (QList<int>{3, 7}));
    // The first 44 bytes end right after the data header, which gives success with no samples.
    QVERIFY(decodeWav(full.substr(0, 44), pcm)); // the data header alone
    QVERIFY(pcm.samples.empty());
}

void TestPcm::everyPrefixIsSafe()
{
    // 440 Hz for 20 ms at 8000 Hz. substr(44) keeps only the encoded sample bytes.
    Pcm src = tone(440, 20, 8000);
    const std::string wav = riff(chunk("fmt ", fmtBody(1, 1, 8000, 16)) + chunk("LIST", "odd") +
                                 chunk("data", encodeWav(src).substr(44)));
    // 56 bytes is 12 for the RIFF header, 24 for the fmt chunk, 12 for LIST ("odd" plus its pad)
    // and 8 for the data header. For example, n = 61 gives (61 - 56) / 2 = 2 samples.
    const size_t dataStart = 12 + 24 + 12 + 8;
    for (size_t n = 0; n <= wav.size(); ++n) {
        // Copy into an exactly sized buffer so that a read past the end would
        // be seen by memory checkers.
        std::unique_ptr<char[]> buf(new char[n ? n : 1]);
        // Only the first n bytes are copied, so the decoder sees a prefix in a buffer no larger
        // than that.
        std::copy_n(wav.data(), n, buf.get());
        Pcm pcm;
        const bool ok = decodeWav(std::string_view(buf.get(), n), pcm);
        QCOMPARE(ok, n >= dataStart);
        if (ok)
            QCOMPARE(pcm.samples.size(), (n - dataStart) / 2);
    }
}

void TestPcm::garbageIsSafe()
{
    // The fixed seed makes the 3000 inputs the same on every run.
    QRandomGenerator gen(1234);
    const std::string header = riff(chunk("fmt ", fmtBody(1, 2, 22050, 8)));
    int decoded = 0;
    for (int round = 0; round < 3000; ++round) {
        // Lengths range from 0 to 199 random bytes.
        const int len = static_cast<int>(gen.bounded(200));
        std::string bytes(static_cast<size_t>(len), '\0');
        for (char& c : bytes)
            c = static_cast<char>(gen.bounded(256));
        // Half of the inputs start like a WAV file, so that the chunk walk is reached.
        if (round % 2)
            bytes = header.substr(0, gen.bounded(static_cast<quint32>(header.size() + 1))) + bytes;
        // In rounds 1, 5, 9 and so on, "data" is written at offset 36, where a data id follows a
        // complete header, so random bytes become the chunk size and the samples.
        if (round % 4 == 1 && bytes.size() >= 40)
            bytes.replace(36, 4, "data");
        std::unique_ptr<char[]> buf(new char[bytes.size() + 1]);
        std::copy(bytes.begin(), bytes.end(), buf.get());
        Pcm pcm;
        if (decodeWav(std::string_view(buf.get(), bytes.size()), pcm)) {
            ++decoded;
            // Any successful decode must have a positive rate and no more samples than input
            // bytes.
            QVERIFY(pcm.rate > 0);
            QVERIFY(pcm.samples.size() <= bytes.size());
        }
    }
    // Requires at least one success, so the checks inside the if were actually run.
    QVERIFY(decoded > 0);
}

void TestPcm::failureLeavesOutput()
{
    Pcm pcm;
    pcm.rate = 1234;
    pcm.samples = {1, 2, 3};
    // A failed decode must leave the earlier rate and samples untouched.
    QVERIFY(!decodeWav("garbage", pcm));
    QCOMPARE(pcm.rate, 1234);
    QCOMPARE(pcm.samples.size(), size_t(3));
}

void TestPcm::toneShape()
{
    const Pcm t = tone(1000, 200);
    QCOMPARE(t.rate, 22050);
    // The default rate of 22050 for 200 ms gives 22050 × 200 / 1000 = 4410 samples.
    QCOMPARE(t.samples.size(), size_t(4410));
    QCOMPARE(t.durationMs(), 200);
    QCOMPARE(t.samples.front(), int16_t(0)); // faded in
    QVERIFY(std::abs(t.samples.back()) < 200); // faded out
    const auto [lo, hi] = std::minmax_element(t.samples.begin(), t.samples.end());
    QVERIFY(*hi > 15000 && *hi < 17000);
    QVERIFY(*lo < -15000 && *lo > -17000);
    // 1000 Hz: 200 upward zero crossings in 200 ms.
    int crossings = 0;
    // Counts upward zero crossings, where a negative sample is followed by one that is zero or
    // above. The range 198 to 201 allows for the fades at both ends.
    for (size_t i = 1; i < t.samples.size(); ++i)
        if (t.samples[i - 1] < 0 && t.samples[i] >= 0)
            ++crossings;
    QVERIFY(crossings >= 198 && crossings <= 201);
}

void TestPcm::toneEdges_data()
{
    QTest::addColumn<int>("frequency");
    QTest::addColumn<int>("duration");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("expectedRate");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("silent");
    // The count is rate × duration / 1000, rounded down: 8000 × 100 / 1000 = 800, and 44100 × 1 /
    // 1000 gives 44. A rate of 0 falls back to 22050, which gives 220, and 5000 Hz is above half
    // of 8000, so it gives silence.
    QTest::newRow("zero duration") << 440 << 0 << 22050 << 22050 << 0 << true;
    QTest::newRow("negative duration") << 440 << -5 << 22050 << 22050 << 0 << true;
    QTest::newRow("zero frequency is silence") << 0 << 100 << 8000 << 8000 << 800 << true;
    QTest::newRow("above half the rate is silence") << 5000 << 10 << 8000 << 8000 << 80 << true;
    QTest::newRow("bad rate") << 440 << 10 << 0 << 22050 << 220 << false;
    QTest::newRow("one millisecond") << 440 << 1 << 44100 << 44100 << 44 << false;
}

void TestPcm::toneEdges()
{
    QFETCH(int, frequency);
    QFETCH(int, duration);
    QFETCH(int, rate);
    QFETCH(int, expectedRate);
    QFETCH(int, count);
    QFETCH(bool, silent);
    const Pcm t = tone(frequency, duration, rate);
    QCOMPARE(t.rate, expectedRate);
    QCOMPARE(t.samples.size(), size_t(count));
    // silent means every sample is zero; an empty result also counts as silent, because all_of is
    // true on an empty range.
    const bool allZero = std::all_of(t.samples.begin(), t.samples.end(), [](int16_t s) { return s == 0; });
    QCOMPARE(allZero, silent);
}

QL_CORE_TEST_MAIN(TestPcm)
#include "tst_pcm.moc"
