// Packed drill and puzzle settings of an account record.
#include "data/Settings.h"

#include "support/TestMain.h"

#include <QTest>

using namespace ql;

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void factoryWordsDecode();
    void factoryWordsRoundTrip();
    void knownListClamps_data();
    void knownListClamps();
    void verbTenseClamp_data();
    void verbTenseClamp();
    void roundTrip();
    void packKeepsFieldsApart();
};

void TestSettings::factoryWordsDecode()
{
    const DrillSettings s = unpackSettings(factoryRecord(0));

    // UnScramble: side 2 first, solution spoken twice.
    QCOMPARE(s.cbUnSide, 1);
    QCOMPARE(s.cbUnSpeak, 2);
    // Flash Cards: side 2 first, both sides, front never spoken, back twice.
    QCOMPARE(s.cbFcSide, 1);
    QCOMPARE(s.cbFcText, 0);
    QCOMPARE(s.cbFcEngSpk, 0);
    QCOMPARE(s.cbFcSpnSpk, 2);
    // Conjugation Cards: side 1 first, Present, each word spoken once.
    QCOMPARE(s.cbVbSide, 0);
    QCOMPARE(s.cbVbTense, 0);
    QCOMPARE(s.cbVbSpeak, 1);
    // Corrections default: Correct.
    QVERIFY(!s.rbSkip);
    QVERIFY(s.rbCorrect);
    QVERIFY(!s.rbWrong);
    // PopUp: Present, side 1 first, both sides, front twice, back never.
    QCOMPARE(s.cbUpTense, 0);
    QCOMPARE(s.cbUpSide, 0);
    QCOMPARE(s.cbUpEngDisp, 0);
    QCOMPARE(s.cbUpEngSpk, 2);
    QCOMPARE(s.cbUpSpnSpk, 0);
    // Only the infinitive chosen.
    QVERIFY(s.cbUpInf);
    QVERIFY(!s.cbUpPsPart && !s.cbUpPrPart);
    QVERIFY(!s.cbUp1sing && !s.cbUp2sing && !s.cbUp3sing);
    QVERIFY(!s.cbUp1plur && !s.cbUp2plur && !s.cbUp3plur);
    // Not minimised, automatic mode off.
    QVERIFY(!s.cbCloseUp);
    QVERIFY(!s.cbPopUpMode);
    // 45 s between popups, 3 s front alone, 3 s reverse.
    QCOMPARE(s.udUpBetween, 45);
    QCOMPARE(s.udUpBefore, 3);
    QCOMPARE(s.udUpAfter, 3);
    // Puzzles: the third size in all three.
    const std::array<bool, 8> third{false, false, true, false, false, false, false, false};
    QVERIFY(s.WSSize == third);
    QVERIFY(s.CCSize == third);
    QVERIFY(s.MatchSize == third);
    // Criss Cross clues: starting, containing, all letters and articles; no ending letters.
    QVERIFY(s.cbCC_SLet);
    QVERIFY(!s.cbCC_ELet);
    QVERIFY(s.cbCC_CLet);
    QVERIFY(s.cbCC_ALet);
    QVERIFY(s.cbCC_Arts);
    // Word Search and Criss Cross show side 2 first.
    QCOMPARE(s.cbCCSide, 1);
    QCOMPARE(s.cbWSSide, 1);
    // Known List.
    QCOMPARE(s.Cor, 4);
    QCOMPARE(s.Try, 6);
    QCOMPARE(s.Rate, 10);
}

void TestSettings::factoryWordsRoundTrip()
{
    const AccountRecord factory = factoryRecord(1);
    AccountRecord rec{};
    packSettings(unpackSettings(factory), rec);
    QCOMPARE(rec.PackedA, 1180693u);
    QCOMPARE(rec.PackedB, 2304u);
    QCOMPARE(rec.PackedC, 3148845u);
    QCOMPARE(rec.PackedD, 2097415172u);
    QCOMPARE(rec.Cor, factory.Cor);
    QCOMPARE(rec.Try, factory.Try);
    QCOMPARE(rec.Rate, factory.Rate);
}

void TestSettings::knownListClamps_data()
{
    QTest::addColumn<int>("cor");
    QTest::addColumn<int>("tryCount");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("expectCor");
    QTest::addColumn<int>("expectTry");
    QTest::addColumn<int>("expectRate");

    QTest::newRow("in range, low ends") << 3 << 3 << 0 << 3 << 3 << 0;
    QTest::newRow("in range, high ends") << 16 << 16 << 25 << 16 << 16 << 25;
    QTest::newRow("Try 20") << 5 << 20 << 7 << 5 << 6 << 7;
    QTest::newRow("just outside") << 2 << 17 << 26 << 4 << 6 << 10;
    QTest::newRow("negative") << -1 << -5 << -1 << 4 << 6 << 10;
    QTest::newRow("zeros") << 0 << 0 << 0 << 4 << 6 << 0;
}

void TestSettings::knownListClamps()
{
    QFETCH(int, cor);
    QFETCH(int, tryCount);
    QFETCH(int, rate);
    AccountRecord rec = factoryRecord(0);
    rec.Cor = cor;
    rec.Try = tryCount;
    rec.Rate = rate;
    const DrillSettings s = unpackSettings(rec);
    QTEST(s.Cor, "expectCor");
    QTEST(s.Try, "expectTry");
    QTEST(s.Rate, "expectRate");
}

void TestSettings::verbTenseClamp_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("expected");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("7") << 7 << 7;
    QTest::newRow("8") << 8 << 0;
    QTest::newRow("15") << 15 << 0;
}

void TestSettings::verbTenseClamp()
{
    QFETCH(int, field);
    AccountRecord rec = factoryRecord(0);
    rec.PackedA = (rec.PackedA & ~(0xFu << 13)) | (static_cast<uint32_t>(field) << 13);
    const DrillSettings s = unpackSettings(rec);
    QTEST(s.cbVbTense, "expected");
    QCOMPARE(s.cbVbSpeak, 1); // the neighbours are unaffected
    QCOMPARE(s.cbVbSide, 0);
}

void TestSettings::roundTrip()
{
    DrillSettings s;
    s.cbUnSide = 1;
    s.cbUnSpeak = 3;
    s.cbFcSide = 1;
    s.cbFcText = 1;
    s.cbFcEngSpk = 3;
    s.cbFcSpnSpk = 1;
    s.cbVbSide = 1;
    s.cbVbTense = 7;
    s.cbVbSpeak = 3;
    s.rbWrong = true;
    s.cbUpTense = 8;
    s.cbUpSide = 1;
    s.cbUpEngDisp = 1;
    s.cbUpEngSpk = 3;
    s.cbUpSpnSpk = 2;
    s.cbUpPsPart = s.cbUpPrPart = s.cbUp2sing = s.cbUp3plur = true;
    s.cbCloseUp = s.cbPopUpMode = true;
    s.udUpBetween = 1023;
    s.udUpBefore = 1;
    s.udUpAfter = 600;
    s.WSSize[0] = s.WSSize[7] = true;
    s.CCSize[3] = true;
    s.MatchSize[6] = true;
    s.cbCC_ELet = s.cbCC_Arts = true;
    s.cbCCSide = 0;
    s.cbWSSide = 1;
    s.Cor = 16;
    s.Try = 3;
    s.Rate = 25;

    AccountRecord rec = factoryRecord(0);
    packSettings(s, rec);
    QVERIFY(unpackSettings(rec) == s);
}

void TestSettings::packKeepsFieldsApart()
{
    // A value too wide for its field must not spill into the next one.
    DrillSettings s = unpackSettings(factoryRecord(0));
    s.cbUnSpeak = 0xFF; // 3-bit field
    s.udUpBetween = 1024 + 45; // 10-bit field
    AccountRecord rec = factoryRecord(0);
    packSettings(s, rec);
    const DrillSettings back = unpackSettings(rec);
    QCOMPARE(back.cbUnSpeak, 7);
    QCOMPARE(back.cbFcSide, 1);
    QCOMPARE(back.udUpBetween, 45);
    QCOMPARE(back.udUpBefore, 3);
}

QL_CORE_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
