// Typed answers: accent entry, completion, comparison, hints, rewards and the
// judging of conjugation rows; the verb-card form choice and its labels.
#include "data/Lang.h"
#include "drills/Answers.h"
#include "platform/Cp1252.h"
#include "platform/Random.h"
#include "support/TestMain.h"

#include <QStringList>
#include <QTest>

#include <string>
#include <vector>

using namespace ql;

namespace {

// Converts a UTF-8 literal to code page 1252 bytes and stops the whole run if that fails, so no
// test compares against a half-converted value.
std::string cp(const char* utf8)
{
    std::string out;
    if (!utf8ToCp1252(utf8, out))
        qFatal("not code page 1252: %s", utf8);
    return out;
}

// One code page 1252 byte from a single UTF-8 character; "-" gives 0.
unsigned char cpChar(const char* utf8)
{
    // "-" marks an empty cell in the tables and is checked before conversion.
    if (std::string_view(utf8) == "-")
        return 0;
    const std::string s = cp(utf8);
    if (s.size() != 1)
        qFatal("not a single character: %s", utf8);
    return static_cast<unsigned char>(s[0]);
}

// A QByteArray lets QCOMPARE print both sides, and the explicit size keeps any bytes after a zero
// byte.
QByteArray bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

// Replays a fixed sequence of values.
class SequenceRandom final : public RandomSource {
public:
    explicit SequenceRandom(std::vector<uint32_t> values) : values_(std::move(values)) {}
    uint32_t below(uint32_t bound) override
    {
        // Counts every call, so drawForm can check how many tries a draw took.
        ++draws;
        // Values repeat from the start once used up, so {3} gives 3 on every draw; an empty list
        // always gives 0.
        const uint32_t v = values_.empty() ? 0 : values_[next_++ % values_.size()];
        // A bound of 0 gives 0 instead of a division by zero.
        return bound ? v % bound : 0;
    }
    void seed(uint32_t) override { next_ = 0; }
    int draws = 0;

private:
    std::vector<uint32_t> values_;
    size_t next_ = 0;
};

// Row i of the result holds forms[i] converted to code page 1252; each form has to fit its
// fixed-size row.
ConjResult resultWith(const std::vector<const char*>& forms)
{
    ConjResult r;
    for (size_t i = 0; i < forms.size(); ++i) {
        const std::string f = cp(forms[i]);
        std::copy(f.begin(), f.end(), r.Forms[i].begin());
    }
    return r;
}

using Flags = std::array<bool, kConjRows>;
// One character per row, row 0 first, so flags read like "000101000" and compare as text.
QByteArray flagText(const Flags& f)
{
    QByteArray s;
    for (bool b : f)
        s += b ? '1' : '0';
    return s;
}
// Reads exactly kConjRows characters; any character other than '1' clears its row.
Flags flags(const char* ones)
{
    Flags f{};
    for (int i = 0; i < kConjRows; ++i)
        f[size_t(i)] = ones[i] == '1';
    return f;
}

} // namespace

class TestAnswers : public QObject {
    Q_OBJECT
private slots:
    // Every cell of the two-key table, dashes included.
    void accentTable_data()
    {
        QTest::addColumn<char>("accent");
        QTest::addColumn<char>("base");
        QTest::addColumn<int>("expected");
        // The accent keys, in the order of the cell columns. ',' gives the cedilla, ':' and '"'
        // give the same diaeresis, and "'" also turns b and s into ß.
        const char accents[] = {',', '`', '\'', '^', '~', ':', '"'};
        struct Row {
            const char* bases;
            const char* cells[7];
        };
        const Row rows[] = {
            {"a", {"-", "à", "á", "â", "ã", "ä", "ä"}},
            {"A", {"-", "À", "Á", "Â", "Ã", "Ä", "Ä"}},
            {"bBsS", {"-", "-", "ß", "-", "-", "-", "-"}},
            {"c", {"ç", "-", "ç", "-", "-", "-", "-"}},
            {"C", {"Ç", "-", "Ç", "-", "-", "-", "-"}},
            {"e", {"-", "è", "é", "ê", "-", "ë", "ë"}},
            {"E", {"-", "È", "É", "Ê", "-", "Ë", "Ë"}},
            {"i", {"-", "ì", "í", "î", "-", "ï", "ï"}},
            {"I", {"-", "Ì", "Í", "Î", "-", "Ï", "Ï"}},
            {"n", {"-", "-", "ñ", "-", "ñ", "-", "-"}},
            {"N", {"-", "-", "Ñ", "-", "Ñ", "-", "-"}},
            {"o", {"-", "ò", "ó", "ô", "õ", "ö", "ö"}},
            {"O", {"-", "Ò", "Ó", "Ô", "Õ", "Ö", "Ö"}},
            {"u", {"-", "ù", "ú", "û", "-", "ü", "ü"}},
            {"U", {"-", "Ù", "Ú", "Û", "-", "Ü", "Ü"}},
            {"y", {"-", "-", "ý", "-", "-", "ÿ", "ÿ"}},
            {"Y", {"-", "-", "Ý", "-", "-", "-", "-"}},
            {"!", {"-", "-", "¡", "-", "-", "-", "-"}},
            {"?", {"-", "-", "¿", "-", "-", "-", "-"}},
            {"xzd1 ", {"-", "-", "-", "-", "-", "-", "-"}}, // not base characters
        };
        // Each character of a row's bases gets all seven columns, so "bBsS" alone adds 28 rows; "'
        // then a" expects the byte for "á".
        for (const Row& row : rows)
            for (const char* b = row.bases; *b; ++b)
                for (int k = 0; k < 7; ++k)
                    QTest::addRow("%c then %c", accents[k], *b) << accents[k] << *b << int(cpChar(row.cells[k]));
        // A key outside the seven, or an accent key typed as the base, gives 0.
        QTest::newRow("not an accent key") << '*' << 'a' << 0;
        QTest::newRow("accent twice") << '\'' << '\'' << 0;
    }
    void accentTable()
    {
        QFETCH(char, accent);
        QFETCH(char, base);
        QFETCH(int, expected);
        QCOMPARE(int(accentPair(accent, base)), expected);
    }

    void shortcuts_data()
    {
        QTest::addColumn<char>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QByteArray>("expected"); // UTF-8, empty for none
        // Alt gives the acute letter and Alt+Shift its capital; the marks and ß come out the same
        // with or without Shift.
        const struct {
            char key;
            const char* plain;
            const char* shifted;
        } keys[] = {{'1', "¡", "¡"}, {'a', "á", "Á"}, {'b', "ß", "ß"}, {'c', "ç", "Ç"}, {'e', "é", "É"}, {'i', "í", "Í"},
                    {'n', "ñ", "Ñ"}, {'o', "ó", "Ó"}, {'s', "ß", "ß"}, {'u', "ú", "Ú"}, {'/', "¿", "¿"}};
        for (const auto& k : keys) {
            QTest::addRow("Alt+%c", k.key) << k.key << false << true << false << QByteArray(k.plain);
            QTest::addRow("Alt+Shift+%c", k.key) << k.key << true << true << false << QByteArray(k.shifted);
        }
        QTest::newRow("Ctrl+U") << 'u' << false << false << true << QByteArray("ü");
        QTest::newRow("Ctrl+Shift+U") << 'u' << true << false << true << QByteArray("Ü");
        // Ctrl+U turns u into ü, and when Alt is also held Ctrl still decides.
        QTest::newRow("Ctrl+Alt+U: Ctrl wins") << 'u' << false << true << true << QByteArray("ü");
        QTest::newRow("Ctrl+Alt+Shift+U: Ctrl wins") << 'u' << true << true << true << QByteArray("Ü");
        // Keys with no shortcut, or pressed without Alt or Ctrl, give 0.
        QTest::newRow("plain a") << 'a' << false << false << false << QByteArray();
        QTest::newRow("Shift+a") << 'a' << true << false << false << QByteArray();
        QTest::newRow("Ctrl+a") << 'a' << false << false << true << QByteArray();
        QTest::newRow("Alt+x") << 'x' << false << true << false << QByteArray();
    }
    void shortcuts()
    {
        QFETCH(char, key);
        QFETCH(bool, shift);
        QFETCH(bool, alt);
        QFETCH(bool, ctrl);
        QFETCH(QByteArray, expected);
        // An empty expectation stands for no character, compared as 0.
        const int want = expected.isEmpty() ? 0 : int(cpChar(expected.constData()));
        QCOMPARE(int(accentShortcut(key, shift, alt, ctrl)), want);
    }

    void answerLetters()
    {
        int count = 0;
        // Counting over all 256 byte values shows that only the 52 ASCII letters and the 14
        // Spanish accented letters count as letters.
        for (int c = 0; c < 256; ++c)
            count += isAnswerLetter(static_cast<unsigned char>(c)) ? 1 : 0;
        QCOMPARE(count, 52 + 14);
        for (const char* l : {"Á", "É", "Í", "Ñ", "Ó", "Ú", "Ü", "á", "é", "í", "ñ", "ó", "ú", "ü"})
            QVERIFY2(isAnswerLetter(cpChar(l)), l);
        // Other accented letters, Spanish marks, blanks, quotes and digits are not answer letters.
        for (const char* l : {"à", "ç", "ö", "ß", "¿", "¡", " ", "'", "0"})
            QVERIFY2(!isAnswerLetter(cpChar(l)), l);
    }

    void completion_data()
    {
        QTest::addColumn<QByteArray>("typed");    // UTF-8
        QTest::addColumn<QByteArray>("expected"); // UTF-8
        QTest::addColumn<QByteArray>("completed");
        QTest::addColumn<bool>("accepted");
        // What the expected answer has before its first letter and after its last letter is added
        // around the typed text. The typed case stays, so "HOLA" becomes "\"HOLA\"" and is
        // accepted.
        QTest::newRow("leading and trailing marks") << QByteArray("Qué hora es") << QByteArray("¿Qué hora es?")
                                                   << QByteArray("¿Qué hora es?") << true;
        QTest::newRow("trailing mark") << QByteArray("hola") << QByteArray("hola!") << QByteArray("hola!") << true;
        // A blank typed after the letters stops the trailing mark from being added, so the answer
        // fails.
        QTest::newRow("blank after the letters") << QByteArray("hola ") << QByteArray("hola!")
                                                 << QByteArray("hola ") << false;
        QTest::newRow("marks keep their order") << QByteArray("hola") << QByteArray("hola?!\"")
                                                << QByteArray("hola?!\"") << true;
        QTest::newRow("quotes and case") << QByteArray("HOLA") << QByteArray("\"hola\"") << QByteArray("\"HOLA\"")
                                         << true;
        QTest::newRow("leading blank") << QByteArray("gato") << QByteArray(" gato") << QByteArray(" gato") << true;
        // Only the outer marks are added; "¡Hola Qué tal?" lacks the inner ones and is rejected.
        QTest::newRow("inner marks are not completed") << QByteArray("Hola Qué tal")
                                                       << QByteArray("¡Hola! ¿Qué tal?")
                                                       << QByteArray("¡Hola Qué tal?") << false;
        // A typed leading mark is kept even though it differs, the trailing mark is still added,
        // and the answer fails.
        QTest::newRow("typed mark stops leading completion") << QByteArray("¡hola") << QByteArray("¿hola?")
                                                             << QByteArray("¡hola?") << false;
        // Empty input stays empty and is not accepted.
        QTest::newRow("nothing typed") << QByteArray("") << QByteArray("¿sí?") << QByteArray("") << false;
        QTest::newRow("accented last letter") << QByteArray("está") << QByteArray("¿está?") << QByteArray("¿está?")
                                              << true;
        // à does not count as a letter, so "voilà" gets no trailing "!" and is rejected.
        QTest::newRow("à is no letter here") << QByteArray("voilà") << QByteArray("voilà!") << QByteArray("voilà")
                                             << false;
        // 34 letters: the leading mark still fits, the trailing one no longer does.
        QTest::newRow("completion stops at 35")
            << QByteArray(34, 'a') << (QByteArray("¿") + QByteArray(34, 'a') + "?") << (QByteArray("¿") + QByteArray(34, 'a'))
            << false;
        // With 35 letters typed nothing is added. In this row and the one before, the result stays
        // at 35 bytes.
        QTest::newRow("35 typed: no completion") << QByteArray(35, 'a') << (QByteArray(35, 'a') + "!")
                                                 << QByteArray(35, 'a') << false;
    }
    void completion()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, completed);
        QFETCH(bool, accepted);
        const std::string e = cp(expected.constData());
        // The typed text is completed first, and the completed text is then judged against the
        // expected answer.
        const std::string t = completeAnswer(cp(typed.constData()), e);
        QCOMPARE(bytes(t), bytes(cp(completed.constData())));
        QCOMPARE(sameAnswer(t, e), accepted);
    }

    void comparison_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("same");
        // Case folds only for A-Z: an accented capital differs from its small letter, though the
        // plain letters beside it still fold.
        QTest::newRow("A-Z case ignored") << QByteArray("HoLa") << QByteArray("hola") << true;
        QTest::newRow("accented case counts") << QByteArray("QUÉ") << QByteArray("qué") << false;
        QTest::newRow("accented letters match") << QByteArray("QUé") << QByteArray("qué") << true;
        QTest::newRow("accent missing") << QByteArray("que") << QByteArray("qué") << false;
        // Blanks and punctuation are compared byte for byte.
        QTest::newRow("blank counts") << QByteArray("hola ") << QByteArray("hola") << false;
        QTest::newRow("punctuation exact") << QByteArray("hola.") << QByteArray("hola!") << false;
        QTest::newRow("both empty") << QByteArray("") << QByteArray("") << true;
        // '@' and '`' differ from 'A' and 'a' by 0x20 in ASCII, like case pairs, yet must not
        // match.
        QTest::newRow("@ and ` are not letters") << QByteArray("@") << QByteArray("`") << false;
    }
    void comparison()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, expected);
        QFETCH(bool, same);
        QCOMPARE(sameAnswer(cp(typed.constData()), cp(expected.constData())), same);
    }

    void hints_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("caret");
        // showHint keeps the longest prefix of the typed text that matches the answer exactly,
        // adds the answer's next character, drops the rest and puts the caret after it. For
        // example, "abx" against "abc" keeps "ab", adds "c" and sets the caret to 3.
        QTest::newRow("empty box") << QByteArray("") << QByteArray("abc") << QByteArray("a") << 1;
        QTest::newRow("wrong letter replaced, rest cut") << QByteArray("abx") << QByteArray("abc") << QByteArray("abc") << 3;
        QTest::newRow("wrong letter early") << QByteArray("xbcdef") << QByteArray("abc") << QByteArray("a") << 1;
        QTest::newRow("next letter appended") << QByteArray("ab") << QByteArray("abcd") << QByteArray("abc") << 3;
        // When the typed text already holds the whole answer, the answer alone comes back with the
        // caret at its end.
        QTest::newRow("already equal") << QByteArray("abc") << QByteArray("abc") << QByteArray("abc") << 3;
        // The prefix match is exact, so 'A' against 'a' fails at the first character.
        QTest::newRow("case is exact") << QByteArray("Abc") << QByteArray("abc") << QByteArray("a") << 1;
        // ñ is one byte in code page 1252, so the caret counts it as one position.
        QTest::newRow("accented letter") << QByteArray("ma") << QByteArray("mañana") << QByteArray("mañ") << 3;
        QTest::newRow("typed beyond the answer") << QByteArray("abcde") << QByteArray("abc") << QByteArray("abc") << 3;
    }
    void hints()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, expected);
        QFETCH(QByteArray, text);
        QFETCH(int, caret);
        const HintResult h = showHint(cp(typed.constData()), cp(expected.constData()));
        QCOMPARE(bytes(h.text), bytes(cp(text.constData())));
        QCOMPARE(int(h.caret), caret);
    }

    void rewards_data()
    {
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("questions");
        QTest::addColumn<int>("previousCorrect");
        QTest::addColumn<bool>("animate");
        QTest::addColumn<QList<int>>("sounds");
        QTest::addColumn<QStringList>("animations");
        // In these rows, correct counts 25, 50 and 100 play sounds 7, 7 and 8, with an animation
        // pair only when animate is set. Questions 25, 100, 400 and 800 play sounds 4, 5, 6 and 6.
        QTest::newRow("24th correct") << 24 << 30 << 23 << true << QList<int>{} << QStringList{};
        QTest::newRow("25th correct") << 25 << 30 << 24 << true << QList<int>{7}
                                      << QStringList{"GetAttention", "Wave"};
        QTest::newRow("50th correct") << 50 << 60 << 49 << true << QList<int>{7} << QStringList{"Surprised", "Pleased"};
        QTest::newRow("100th correct") << 100 << 110 << 99 << true << QList<int>{8}
                                       << QStringList{"Announce", "Congratulate"};
        QTest::newRow("100th correct, no animation") << 100 << 110 << 99 << false << QList<int>{8} << QStringList{};
        // The correct count equals the one remembered, so its milestone at 100 does not play
        // again.
        QTest::newRow("correct unchanged") << 100 << 111 << 100 << true << QList<int>{} << QStringList{};
        QTest::newRow("question 25") << 20 << 25 << 19 << true << QList<int>{4} << QStringList{};
        QTest::newRow("question 100") << 90 << 100 << 89 << true << QList<int>{5} << QStringList{};
        QTest::newRow("question 400") << 390 << 400 << 389 << true << QList<int>{6} << QStringList{};
        QTest::newRow("question 800") << 790 << 800 << 789 << true << QList<int>{6} << QStringList{};
        // A question milestone still plays when the correct count did not move.
        QTest::newRow("question 25, nothing new correct") << 20 << 25 << 20 << true << QList<int>{4} << QStringList{};
        // When both milestones fall on one call, the correct-count sound comes first, then the
        // question sound.
        QTest::newRow("both milestones") << 100 << 200 << 99 << true << QList<int>{8, 5}
                                         << QStringList{"Announce", "Congratulate"};
        QTest::newRow("nothing yet") << 0 << 0 << 0 << true << QList<int>{} << QStringList{};
    }
    void rewards()
    {
        QFETCH(int, correct);
        QFETCH(int, questions);
        QFETCH(int, previousCorrect);
        QFETCH(bool, animate);
        QFETCH(QList<int>, sounds);
        QFETCH(QStringList, animations);
        // The memory holds the counts of the previous call, one question back, as after answering
        // one more question.
        RewardMemory memory{previousCorrect, questions - 1};
        const Rewards r = rewardsFor(correct, questions, memory, animate);
        QCOMPARE(QList<int>(r.sounds.begin(), r.sounds.end()), sounds);
        QStringList names;
        for (const std::string& a : r.animations)
            names << QString::fromStdString(a);
        QCOMPARE(names, animations);
        // rewardsFor leaves the memory at the counts just passed in, which is what blocks a repeat
        // on the next call.
        QCOMPARE(memory.correct, correct);
        QCOMPARE(memory.questions, questions);
    }

    void rewardsOnlyOncePerCorrectCount()
    {
        // A default memory lets the first call at 25 correct play sound 7.
        RewardMemory memory;
        QCOMPARE(rewardsFor(25, 26, memory, true).sounds, std::vector<int>{7});
        // A wrong answer later: the correct count did not change.
        const Rewards again = rewardsFor(25, 27, memory, true);
        QVERIFY(again.sounds.empty());
        QVERIFY(again.animations.empty());
    }

    void judgeConj_data()
    {
        QTest::addColumn<QStringList>("typed"); // nine rows, UTF-8
        QTest::addColumn<QByteArray>("judged");
        QTest::addColumn<QByteArray>("wrong");
        QTest::addColumn<int>("tab");
        // A row is judged only when something is typed in it. A judged row is wrong when
        // sameAnswer rejects it, so "HABLAN" passes through A-Z folding.
        QTest::newRow("only 1st and 3rd plural") << QStringList{"", "", "", "hablamos", "", "HABLAN", "", "", ""}
                                                 << QByteArray("000101000") << QByteArray("000000000") << 1;
        QTest::newRow("plural wrong") << QStringList{"", "", "", "hablamos", "", "hablen", "", "", ""}
                                      << QByteArray("000101000") << QByteArray("000001000") << 1;
        // "hablás" differs from "hablas" only by its accent and is marked wrong.
        QTest::newRow("singular typed") << QStringList{"", "hablás", "", "", "", "", "", "", ""}
                                        << QByteArray("010000000") << QByteArray("010000000") << 0;
        // In these rows tab is 0 for a judged singular row and 1 for a plural one. It is 2 for the
        // last three rows, and also when nothing is typed.
        QTest::newRow("nominal forms only") << QStringList{"", "", "", "", "", "", "hablado", "", "hablar"}
                                            << QByteArray("000000101") << QByteArray("000000000") << 2;
        // Á is not folded, so "HABLÁR" is wrong against "hablar".
        QTest::newRow("accent case counts") << QStringList{"", "", "", "", "", "", "", "", "HABLÁR"}
                                            << QByteArray("000000001") << QByteArray("000000001") << 2;
        QTest::newRow("nothing typed") << QStringList{"", "", "", "", "", "", "", "", ""} << QByteArray("000000000")
                                       << QByteArray("000000000") << 2;
    }
    void judgeConj()
    {
        QFETCH(QStringList, typed);
        QFETCH(QByteArray, judged);
        QFETCH(QByteArray, wrong);
        QFETCH(int, tab);
        // The expected forms by row: six persons, then the past participle, the present participle
        // and the infinitive.
        const ConjResult expected = resultWith(
            {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan", "hablado", "hablando", "hablar"});
        std::array<std::string, kConjRows> rows;
        for (int i = 0; i < kConjRows; ++i)
            rows[size_t(i)] = cp(typed[i].toUtf8().constData());
        const ConjJudgement j = judgeConjRows(rows, expected);
        QCOMPARE(flagText(j.judged), judged);
        QCOMPARE(flagText(j.wrong), wrong);
        // The summary flags must agree with the per-row arrays.
        QCOMPARE(j.anyTyped, judged.contains('1'));
        QCOMPARE(j.anyWrong, wrong.contains('1'));
        QCOMPARE(j.tab, tab);
    }

    void verbForms_data()
    {
        QTest::addColumn<int>("tense");
        QTest::addColumn<int>("front");
        QTest::addColumn<QByteArray>("boxes");
        QTest::addColumn<QByteArray>("allowed");
        // Only the imperative with a French or English front side removes rows 0, 2 and 5; the
        // Spanish imperative keeps all nine.
        QTest::newRow("present, French") << int(TensePresent) << int(French) << QByteArray("111111111")
                                         << QByteArray("111111111");
        QTest::newRow("imperative, French") << int(TenseImperative) << int(French) << QByteArray("111111111")
                                            << QByteArray("010110111");
        QTest::newRow("imperative, English") << int(TenseImperative) << int(English) << QByteArray("111111111")
                                             << QByteArray("010110111");
        QTest::newRow("imperative, Spanish") << int(TenseImperative) << int(Spanish) << QByteArray("111111111")
                                             << QByteArray("111111111");
        // The removal applies to the ticked boxes: of rows 0, 1, 5 and 6, only 1 and 6 remain.
        QTest::newRow("imperative, French, some boxes") << int(TenseImperative) << int(French) << QByteArray("110001100")
                                                        << QByteArray("010000100");
        // When nothing remains, the infinitive row alone is allowed; the same holds when no box is
        // ticked.
        QTest::newRow("imperative, French, only 1st singular") << int(TenseImperative) << int(French)
                                                               << QByteArray("100000000") << QByteArray("000000001");
        QTest::newRow("nothing allowed") << int(TensePresent) << int(Spanish) << QByteArray("000000000")
                                         << QByteArray("000000001");
    }
    void verbForms()
    {
        QFETCH(int, tense);
        QFETCH(int, front);
        QFETCH(QByteArray, boxes);
        QFETCH(QByteArray, allowed);
        VerbFormChoice choice;
        choice.tense = tense;
        choice.allowed = flags(boxes.constData());
        QCOMPARE(flagText(allowedVerbForms(choice, front)), allowed);
    }

    void drawForm()
    {
        SequenceRandom random({0, 2, 5, 13, 4});
        const Flags allowed = flags("010110111");
        QCOMPARE(drawVerbForm(allowed, random), 4); // 0, 2, 5 are not allowed; 13 mod 9 = 4
        // One draw for each rejected value and one for the value taken, with no further draws.
        QCOMPARE(random.draws, 4);
        SequenceRandom single({8});
        // The lone allowed row is returned.
        QCOMPARE(drawVerbForm(flags("000000001"), single), 8);
        SequenceRandom none({3});
        // With no row allowed, the infinitive row 8 comes back.
        QCOMPARE(drawVerbForm(flags("000000000"), none), 8);
    }

    void labels_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("imperative");
        QTest::addColumn<QByteArray>("label");
        const char* plain[] = {"1st Singular", "2nd Singular", "3rd Singular", "1st Plural",     "2nd Plural",
                               "3rd Plural",   "Past Participle", "Pres Participle", "Infinitive"};
        const char* imperative[] = {"2nd No Sing.", "2nd Singular", "3rd Singular",
                                    "1st Plural",   "2nd Plural",   "3rd Plural",
                                    "Past Participle", "Pres Participle", "Infinitive"};
        // Only row 0 has a different label in the imperative; all other rows share their labels.
        for (int r = 0; r < kConjRows; ++r) {
            QTest::addRow("row %d", r) << r << false << QByteArray(plain[r]);
            QTest::addRow("imperative row %d", r) << r << true << QByteArray(imperative[r]);
        }
        // Rows outside 0 to 8 give an empty label, in either mode.
        QTest::newRow("row 9") << 9 << false << QByteArray();
        QTest::newRow("row -1") << -1 << true << QByteArray();
    }
    void labels()
    {
        QFETCH(int, row);
        QFETCH(bool, imperative);
        QFETCH(QByteArray, label);
        QCOMPARE(bytes(personLabel(row, imperative)), label);
    }

    void tenseLabels_data()
    {
        QTest::addColumn<int>("tense");
        QTest::addColumn<QByteArray>("label");
        const char* names[] = {"Present",    "Imperfect",     "Future",          "Preterite",   "Conditional",
                               "Imperative", "Present Subj.", "Imperfect Subj.", "Future Subj."};
        // The nine tense names in order; tenses outside that range give an empty label.
        for (int t = 0; t < kConjTenses; ++t)
            QTest::addRow("tense %d", t) << t << QByteArray(names[t]);
        QTest::newRow("tense 9") << 9 << QByteArray();
        QTest::newRow("tense -1") << -1 << QByteArray();
    }
    void tenseLabels()
    {
        QFETCH(int, tense);
        QFETCH(QByteArray, label);
        QCOMPARE(bytes(tenseLabel(tense)), label);
    }
};

QL_CORE_TEST_MAIN(TestAnswers)
#include "tst_answers.moc"
