// Speech synthesis through espeak-ng: the five card languages, speed and pitch,
// the speaker table, word events, utterances with pauses, and parallel callers.
#include "speech/Voice.h"

#include "data/Lang.h"
#include "speech/SpeechText.h"

#include "support/TestMain.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace ql;

namespace {

// Builds the byte array from the view's pointer and length rather than relying on a terminating
// null, so a substring cut out of a longer text compares as exactly those bytes.
QByteArray qbytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// Largest absolute sample value in [from, to), with `to` clamped to the sample count and `from`
// clamped to that end; a start past the end gives an empty range and 0.
int peak(const Pcm& pcm, size_t from = 0, size_t to = SIZE_MAX)
{
    int p = 0;
    const size_t end = std::min(to, pcm.samples.size());
    for (auto it = pcm.samples.begin() + static_cast<std::ptrdiff_t>(std::min(from, end));
         it != pcm.samples.begin() + static_cast<std::ptrdiff_t>(end); ++it)
        p = std::max(p, std::abs(static_cast<int>(*it)));
    return p;
}

// The median fundamental frequency of the loud parts, by autocorrelation.
double medianPitchHz(const Pcm& pcm)
{
    // Frames last 40 ms: at 22050 Hz that is 22050 * 40 / 1000 = 882 samples.
    const size_t frame = static_cast<size_t>(pcm.rate) * 40 / 1000;
    // Lags cover periods for about 70 to 450 Hz: at 22050 Hz, minLag = 22050 / 450 = 49 and maxLag
    // = 22050 / 70 = 315.
    const int minLag = pcm.rate / 450, maxLag = pcm.rate / 70;
    // Frames whose own peak is under a quarter of the whole clip's peak are skipped as pauses or
    // quiet consonants.
    const int loud = peak(pcm) / 4;
    std::vector<double> found;
    // Frames do not overlap, and the bound keeps `i + lag` inside the buffer for the largest lag;
    // a tail shorter than frame + maxLag is never examined.
    for (size_t start = 0; start + frame + static_cast<size_t>(maxLag) < pcm.samples.size(); start += frame) {
        if (peak(pcm, start, start + frame) < loud)
            continue;
        double best = 0.0;
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag) {
            double num = 0, a = 0, b = 0;
            for (size_t i = start; i < start + frame; ++i) {
                const double x = pcm.samples[i], y = pcm.samples[i + static_cast<size_t>(lag)];
                num += x * y;
                a += x * x;
                b += y * y;
            }
            // Normalised correlation runs from -1 to 1; the tiny constant keeps an all-zero frame
            // from dividing by zero.
            const double r = num / std::sqrt(a * b + 1e-9);
            if (r > best) {
                best = r;
                bestLag = lag;
            }
        }
        // Only clearly periodic frames count. The period in samples becomes a frequency, e.g. a
        // best lag of 147 at 22050 Hz gives 150 Hz.
        if (best > 0.6)
            found.push_back(static_cast<double>(pcm.rate) / bestLag);
    }
    // 0 means no voiced frame was found; the pitch tests treat 0 as a failure.
    if (found.empty())
        return 0.0;
    std::sort(found.begin(), found.end());
    // With an even count this takes the upper of the two middle values.
    return found[found.size() / 2];
}

// Logs the failure reason and returns whatever the Pcm holds, so a failed call shows up in the
// caller's own duration or word checks.
Pcm speak(std::string_view text, const VoiceParams& params)
{
    Pcm pcm;
    std::string error;
    if (!Voice::instance().synthesize(text, params, pcm, &error))
        qWarning("synthesis failed: %s", error.c_str());
    return pcm;
}

} // namespace

class TestVoice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void languages_data();
    void languages();
    void wordOffsetsAreBytes();
    void speedChangesDuration_data();
    void speedChangesDuration();
    void pitchChangesVoice();
    void pitchMap_data();
    void pitchMap();
    void rateMap_data();
    void rateMap();
    void voiceNames_data();
    void voiceNames();
    void speakerRows_data();
    void speakerRows();
    void speakersSpeakTheirLanguage();
    void speakerSex();
    void badRequests();
    void emptyText();
    void sampleHookCanStop();
    void utterancePauses();
    void utteranceSettings();
    void repeatOnlyUtterance();
    void parallelCallers();
};

void TestVoice::initTestCase()
{
    // Without voice data the failure path is still checked, then QSKIP skips every remaining test.
    if (!Voice::instance().available()) {
        // Without espeak-ng's data every request fails with a reason.
        Pcm pcm;
        std::string error;
        QVERIFY(!Voice::instance().synthesize("hola", VoiceParams{Spanish}, pcm, &error));
        QVERIFY(!error.empty());
        QVERIFY(!Voice::instance().hasLanguage(Spanish));
        QSKIP("espeak-ng data is not installed");
    }
    // Later tests compute sample positions from this rate, e.g. 22050 / 2 samples for half a
    // second.
    QCOMPARE(Voice::instance().sampleRate(), 22050);
}

void TestVoice::languages_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("words");
    QTest::newRow("English") << int(English) << QByteArray("the black dog") << QList<QByteArray>{"the", "black", "dog"};
    QTest::newRow("French") << int(French) << QByteArray("le chien noir") << QList<QByteArray>{"le", "chien", "noir"};
    QTest::newRow("German") << int(German) << QByteArray("der schwarze Hund")
                            << QList<QByteArray>{"der", "schwarze", "Hund"};
    QTest::newRow("Italian") << int(Italian) << QByteArray("il cane nero") << QList<QByteArray>{"il", "cane", "nero"};
    QTest::newRow("Spanish") << int(Spanish) << QByteArray("el perro negro")
                             << QList<QByteArray>{"el", "perro", "negro"};
}

void TestVoice::languages()
{
    QFETCH(int, lang);
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, words);
    QVERIFY(Voice::instance().hasLanguage(lang));

    VoiceParams params;
    params.lang = lang;
    Pcm pcm;
    std::string error;
    QVERIFY2(Voice::instance().synthesize(text.toStdString(), params, pcm, &error), error.c_str());
    QCOMPARE(pcm.rate, 22050);
    // Loose bounds for three short words: the clip must be neither nearly empty nor runaway long.
    QVERIFY2(pcm.durationMs() >= 300 && pcm.durationMs() <= 10000, qPrintable(QString::number(pcm.durationMs())));
    // A peak above 3000 rules out a buffer of silence or near-silence.
    QVERIFY(peak(pcm) > 3000);

    QCOMPARE(pcm.words.size(), size_t(words.size()));
    size_t lastSample = 0;
    for (size_t i = 0; i < pcm.words.size(); ++i) {
        const Pcm::Word& w = pcm.words[i];
        // Each word event's offset and length must cut exactly that word out of the input bytes,
        // and word start samples must rise strictly and stay inside the buffer.
        QCOMPARE(text.mid(static_cast<qsizetype>(w.textOffset), static_cast<qsizetype>(w.textLength)), words[i]);
        QVERIFY(i == 0 || w.sample > lastSample);
        QVERIFY(w.sample < pcm.samples.size());
        lastSample = w.sample;
    }
}

void TestVoice::wordOffsetsAreBytes()
{
    // espeak-ng counts characters; the offsets are bytes of the UTF-8 text.
    const std::string text = "\xC3\xA9t\xC3\xA9 \xC3\xA0 c\xC3\xB4t\xC3\xA9"; // été à côté
    // Byte and character positions differ here: the second word starts at character 4 but at byte
    // 6, since each of the first word's two accented letters takes two bytes.
    const Pcm pcm = speak(text, VoiceParams{French});
    QCOMPARE(pcm.words.size(), size_t(3));
    const char* expected[] = {"\xC3\xA9t\xC3\xA9", "\xC3\xA0", "c\xC3\xB4t\xC3\xA9"};
    for (size_t i = 0; i < 3; ++i)
        QCOMPARE(qbytes(std::string_view(text).substr(pcm.words[i].textOffset, pcm.words[i].textLength)),
                 QByteArray(expected[i]));
}

void TestVoice::speedChangesDuration_data()
{
    QTest::addColumn<int>("slow");
    QTest::addColumn<int>("fast");
    QTest::newRow("100 and 200") << 100 << 200;
    QTest::newRow("156 and 250") << 156 << 250;
    // Below 80 the rate stays at 80 (see rateMap_data), so here the slower run can only be longer
    // through the gaps between words.
    QTest::newRow("below espeak's range: 56 and 81") << 56 << 81;
    QTest::newRow("assistant 0's default 67 and 106") << 67 << 106;
}

void TestVoice::speedChangesDuration()
{
    QFETCH(int, slow);
    QFETCH(int, fast);
    VoiceParams params{Spanish};
    params.wordsPerMinute = slow;
    const Pcm slowPcm = speak("uno dos tres cuatro", params);
    params.wordsPerMinute = fast;
    const Pcm fastPcm = speak("uno dos tres cuatro", params);
    QVERIFY(!fastPcm.samples.empty());
    // Integer arithmetic: the slow run must exceed the fast one by more than 10 %, e.g. more than
    // 2200 ms against 2000 ms.
    QVERIFY2(slowPcm.durationMs() > fastPcm.durationMs() * 11 / 10,
             qPrintable(QStringLiteral("%1 ms at %2, %3 ms at %4")
                            .arg(slowPcm.durationMs())
                            .arg(slow)
                            .arg(fastPcm.durationMs())
                            .arg(fast)));
}

void TestVoice::pitchChangesVoice()
{
    VoiceParams params{English};
    // The two requested pitches are four times apart; the check below only demands a 30 %
    // difference in the measured pitch.
    params.pitchHz = 60;
    const double low = medianPitchHz(speak("hello there my friend", params));
    params.pitchHz = 240;
    const double high = medianPitchHz(speak("hello there my friend", params));
    QVERIFY2(low > 0 && high > low * 1.3, qPrintable(QStringLiteral("%1 Hz and %2 Hz").arg(low).arg(high)));
}

void TestVoice::pitchMap_data()
{
    QTest::addColumn<int>("hertz");
    QTest::addColumn<int>("espeak");
    // The rows fit (hertz - 50) / 2 clamped to 0..100: 130 Hz gives 40, 10 Hz clamps to 0 and 400
    // Hz clamps to 100.
    QTest::newRow("50") << 50 << 0;
    QTest::newRow("130") << 130 << 40;
    QTest::newRow("150 is espeak's default") << 150 << 50;
    QTest::newRow("250") << 250 << 100;
    QTest::newRow("below") << 10 << 0;
    QTest::newRow("above") << 400 << 100;
}

void TestVoice::pitchMap()
{
    QFETCH(int, hertz);
    QFETCH(int, espeak);
    QCOMPARE(espeakPitchFor(hertz), espeak);
}

void TestVoice::rateMap_data()
{
    QTest::addColumn<int>("wpm");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("gap");
    // The rows fit a rate clamped to 80..450 and, below 80 words a minute, a gap of (60000 / wpm -
    // 750) / 10: at 50 that is (1200 - 750) / 10 = 45, and 0, taken as 20, gives (3000 - 750) / 10
    // = 225.
    QTest::newRow("156") << 156 << 156 << 0;
    QTest::newRow("80") << 80 << 80 << 0;
    QTest::newRow("75: 800 ms a word") << 75 << 80 << 5;
    QTest::newRow("50: 1200 ms a word") << 50 << 80 << 45;
    QTest::newRow("0 is taken as 20") << 0 << 80 << 225;
    QTest::newRow("450") << 450 << 450 << 0;
    QTest::newRow("1000") << 1000 << 450 << 0;
}

void TestVoice::rateMap()
{
    QFETCH(int, wpm);
    QFETCH(int, rate);
    QFETCH(int, gap);
    QCOMPARE(espeakRateFor(wpm), rate);
    QCOMPARE(espeakWordGapFor(wpm), gap);
}

void TestVoice::voiceNames_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<int>("speaker");
    QTest::addColumn<bool>("female");
    QTest::addColumn<QByteArray>("name");
    // With speaker -1 the name is the language code, plus +f2 when female. A known speaker row
    // sets the variant and ignores the female flag (row 9 gives m8 though female is true), English
    // takes the row's en-us only for American rows, row 18 falls back to the flag, and a bad
    // language gives an empty name.
    QTest::newRow("English male") << int(English) << -1 << false << QByteArray("en");
    QTest::newRow("English female") << int(English) << -1 << true << QByteArray("en+f2");
    QTest::newRow("French") << int(French) << -1 << false << QByteArray("fr");
    QTest::newRow("German") << int(German) << -1 << false << QByteArray("de");
    QTest::newRow("Italian") << int(Italian) << -1 << false << QByteArray("it");
    QTest::newRow("Spanish female") << int(Spanish) << -1 << true << QByteArray("es+f2");
    QTest::newRow("American female 1") << int(English) << 0 << false << QByteArray("en-us+f1");
    QTest::newRow("American male 8") << int(English) << 9 << true << QByteArray("en-us+m8");
    QTest::newRow("Carmen") << int(Spanish) << 16 << false << QByteArray("es+f2");
    QTest::newRow("Pierre") << int(French) << 11 << true << QByteArray("fr+m1");
    QTest::newRow("American row on Spanish text") << int(Spanish) << 0 << false << QByteArray("es+f1");
    QTest::newRow("Julio on English text") << int(English) << 17 << false << QByteArray("en+m1");
    QTest::newRow("unknown row") << int(German) << 18 << true << QByteArray("de+f2");
    QTest::newRow("unknown language") << 5 << -1 << false << QByteArray();
    QTest::newRow("negative language") << -1 << 3 << false << QByteArray();
}

void TestVoice::voiceNames()
{
    QFETCH(int, lang);
    QFETCH(int, speaker);
    QFETCH(bool, female);
    QFETCH(QByteArray, name);
    QCOMPARE(QByteArray::fromStdString(espeakVoiceName(lang, speaker, female)), name);
}

void TestVoice::speakerRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("female");
    const char* const texts[kSpeakerRows] = {
        "1 -- American Female", "2 -- American Female", "1 -- American Male", "2 -- American Male",
        "3 -- American Male", "4 -- American Male", "5 -- American Male", "6 -- American Male",
        "7 -- American Male", "8 -- American Male", "V\xE9ronique -- French Female", "Pierre  --  French Male",
        "Anna  --  German Female", "Stefan  --  German Male", "Barbara  --  Italian Female",
        "Stefano  --  Italian Male", "Carmen  --  Spanish Female", "Julio  --  Spanish Male"};
    for (int row = 0; row < kSpeakerRows; ++row) {
        // Rows 0 to 9 are English; later rows pair up by language from French on, e.g. row 16
        // gives French + 3. This relies on French, German, Italian and Spanish having consecutive
        // values.
        const int lang = row < 10 ? English : French + (row - 10) / 2;
        // Among the American rows only the first two are female; from row 10 the even row of each
        // pair is female.
        const bool female = row < 10 ? row < 2 : row % 2 == 0;
        QTest::addRow("row %d", row) << row << QByteArray(texts[row]) << lang << female;
    }
}

void TestVoice::speakerRows()
{
    QFETCH(int, row);
    QFETCH(QByteArray, text);
    QFETCH(int, lang);
    QFETCH(bool, female);
    QCOMPARE(qbytes(speakerText(row)), text);
    QCOMPARE(speakerLang(row), lang);
    QCOMPARE(speakerFemale(row), female);
}

void TestVoice::speakersSpeakTheirLanguage()
{
    // Rows outside 0..kSpeakerRows-1 give empty text, language -1 and not female.
    QVERIFY(speakerText(-1).empty());
    QVERIFY(speakerText(kSpeakerRows).empty());
    QCOMPARE(speakerLang(kSpeakerRows), -1);
    QVERIFY(!speakerFemale(-1));
    for (int row = 0; row < kSpeakerRows; ++row) {
        VoiceParams params;
        params.lang = speakerLang(row);
        params.speaker = row;
        Pcm pcm;
        std::string error;
        // Every speaker gets the same Spanish text whatever its language, and must still report
        // two word events.
        QVERIFY2(Voice::instance().synthesize("uno dos", params, pcm, &error), error.c_str());
        QVERIFY2(pcm.durationMs() > 200, qPrintable(QString::number(row)));
        QCOMPARE(pcm.words.size(), size_t(2));
    }
}

void TestVoice::speakerSex()
{
    // Each female row speaks higher than the male row of its language.
    const int pairs[][2] = {{0, 2}, {10, 11}, {12, 13}, {14, 15}, {16, 17}};
    for (const auto& pair : pairs) {
        double hz[2];
        for (int k = 0; k < 2; ++k) {
            VoiceParams params;
            params.lang = speakerLang(pair[k]);
            params.speaker = pair[k];
            hz[k] = medianPitchHz(speak("hola amigo mio, buenos dias", params));
        }
        // The female row must measure over 20 % higher, and the male pitch must have been detected
        // at all.
        QVERIFY2(hz[1] > 0 && hz[0] > hz[1] * 1.2,
                 qPrintable(QStringLiteral("rows %1/%2: %3 Hz and %4 Hz").arg(pair[0]).arg(pair[1]).arg(hz[0]).arg(hz[1])));
    }
}

void TestVoice::badRequests()
{
    QVERIFY(!Voice::instance().hasLanguage(-1));
    QVERIFY(!Voice::instance().hasLanguage(kLangCount));
    Pcm pcm;
    pcm.samples = {1, 2, 3};
    std::string error;
    // Language 7 is outside the known languages, so the call fails with a reason and leaves the
    // earlier samples in pcm unchanged.
    QVERIFY(!Voice::instance().synthesize("hola", VoiceParams{7}, pcm, &error));
    QVERIFY(!error.empty());
    QCOMPARE(pcm.samples.size(), size_t(3)); // untouched
}

void TestVoice::emptyText()
{
    Pcm pcm;
    pcm.samples = {1};
    // Empty text is a success that clears earlier samples and words; the error pointer may be left
    // out.
    QVERIFY(Voice::instance().synthesize("", VoiceParams{Spanish}, pcm));
    QVERIFY(pcm.samples.empty());
    QVERIFY(pcm.words.empty());
}

void TestVoice::sampleHookCanStop()
{
    const Pcm full = speak("uno dos tres cuatro cinco seis siete", VoiceParams{Spanish});
    int calls = 0;
    size_t firstBlock = 0;
    Pcm cut;
    // A hook returning false stops synthesis after its first call, and the result keeps exactly
    // the samples that hook saw.
    QVERIFY(Voice::instance().synthesize("uno dos tres cuatro cinco seis siete", VoiceParams{Spanish}, cut, nullptr,
                                         [&](const Pcm& soFar) {
                                             ++calls;
                                             firstBlock = soFar.samples.size();
                                             return false;
                                         }));
    QCOMPARE(calls, 1);
    QVERIFY(firstBlock > 0);
    QCOMPARE(cut.samples.size(), firstBlock);
    QVERIFY(cut.samples.size() < full.samples.size());

    // A hook that lets it run sees the samples grow to the whole.
    size_t last = 0;
    bool growing = true;
    Pcm all;
    QVERIFY(Voice::instance().synthesize("uno dos tres cuatro cinco seis siete", VoiceParams{Spanish}, all, nullptr,
                                         [&](const Pcm& soFar) {
                                             // Every call must see strictly more samples than the
                                             // one before, and the last call must see the final
                                             // total.
                                             growing = growing && soFar.samples.size() > last;
                                             last = soFar.samples.size();
                                             return true;
                                         }));
    QVERIFY(growing);
    QCOMPARE(last, all.samples.size());
    // espeak-ng carries some state from text to text (even across a change of
    // language), so two runs of one text differ a little.
    QVERIFY(std::abs(static_cast<double>(all.samples.size()) - static_cast<double>(full.samples.size())) <
            full.samples.size() * 0.1);
}

void TestVoice::utterancePauses()
{
    // The pause splits the text into two synthesised pieces with silence between them.
    const Utterance u = parseSpeech("uno\\pau=500\\dos \\emp\\tres");
    Pcm pcm;
    std::string error;
    QVERIFY2(Voice::instance().synthesizeUtterance(u, VoiceParams{Spanish}, pcm, &error), error.c_str());
    const Pcm uno = speak("uno", VoiceParams{Spanish});
    // The whole must last at least the first word alone plus the 500 ms pause.
    QVERIFY(pcm.durationMs() >= uno.durationMs() + 500);

    // Words point into the joined spoken text "unodos tres".
    const std::string spoken = u.spokenText();
    QCOMPARE(pcm.words.size(), size_t(3));
    const char* expected[] = {"uno", "dos", "tres"};
    for (size_t i = 0; i < 3; ++i)
        QCOMPARE(qbytes(std::string_view(spoken).substr(pcm.words[i].textOffset, pcm.words[i].textLength)),
                 QByteArray(expected[i]));
    // Half a second of silence comes before the second piece, whose first word
    // starts where its synthesis starts.
    const size_t dos = pcm.words[1].sample;
    // 22050 / 2 = 11025 samples is the half-second pause at the fixed rate.
    QVERIFY(dos > pcm.words[0].sample + 22050 / 2);
    // The pause is exact digital silence, so its peak is 0, not merely quiet.
    QCOMPARE(peak(pcm, dos - 22050 / 2, dos), 0);
    QVERIFY(peak(pcm, dos, pcm.words[2].sample) > 1000);
}

void TestVoice::utteranceSettings()
{
    VoiceParams params{Spanish};
    params.wordsPerMinute = 150;
    Pcm slow, plain;
    // The text from agentSpeakText must come out over 20 % longer than the plain text at the same
    // 150 words a minute, so settings carried inside the utterance win over params.
    QVERIFY(Voice::instance().synthesizeUtterance(parseSpeech(agentSpeakText("uno dos tres cuatro", 80, 130)), params,
                                                  slow));
    QVERIFY(Voice::instance().synthesizeUtterance(parseSpeech("uno dos tres cuatro"), params, plain));
    QVERIFY(slow.durationMs() > plain.durationMs() * 12 / 10);
}

void TestVoice::repeatOnlyUtterance()
{
    Pcm pcm;
    // An utterance made only of this command has nothing to speak; it succeeds with no samples.
    QVERIFY(Voice::instance().synthesizeUtterance(parseSpeech("\\lst\\"), VoiceParams{English}, pcm));
    QVERIFY(pcm.samples.empty());
}

void TestVoice::parallelCallers()
{
    // espeak-ng is not re-entrant; the voice serialises its callers, so every
    // thread gets what a single caller gets (give or take the few per cent that
    // espeak-ng's carried state changes from run to run).
    const int langs[] = {English, French, German, Italian};
    const char* texts[] = {"good morning to you", "bonjour mon ami", "guten Morgen mein Freund", "buongiorno amico mio"};
    // The reference results are made one at a time, before any thread starts.
    std::vector<Pcm> expected;
    for (int i = 0; i < 4; ++i)
        expected.push_back(speak(texts[i], VoiceParams{langs[i]}));
    std::vector<int> mismatches(4, 0);
    // Four threads run five rounds each; each thread counts only into its own slot of mismatches,
    // so the counters need no lock.
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            const Pcm& want = expected[static_cast<size_t>(t)];
            for (int round = 0; round < 5; ++round) {
                Pcm pcm;
                const bool ok = Voice::instance().synthesize(texts[t], VoiceParams{langs[t]}, pcm);
                const double diff = std::abs(static_cast<double>(pcm.samples.size()) - static_cast<double>(want.samples.size()));
                // A round counts as a mismatch if it fails, differs in length by more than 10 %,
                // or reports a different number of words.
                if (!ok || diff > want.samples.size() * 0.1 || pcm.words.size() != want.words.size())
                    ++mismatches[static_cast<size_t>(t)];
            }
        });
    for (std::thread& th : threads)
        th.join();
    QCOMPARE(mismatches, (std::vector<int>{0, 0, 0, 0}));
}

QL_GUI_TEST_MAIN(TestVoice)
#include "tst_voice.moc"
